#!/usr/bin/env bash
# Runs tools/check-layers on one fixture tree and compares what it says, and its
# exit status, with the tree's `expected` file.
#   CheckLayersTest.sh CHECK_LAYERS FIXTURE_DIR
set -uo pipefail
check="$1" fixture="$2"
actual="$("$check" --root "$fixture" 2>&1; echo "exit $?")"
if ! diff -u "$fixture/expected" - <<< "$actual"; then
    echo "check-layers on $fixture: output differs from $fixture/expected (- expected, + actual)" >&2
    exit 1
fi
