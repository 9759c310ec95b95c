# The game itself, headless, on a phone: the sample level is won with 12 gems, 23
# helium and a 145.6 m flight; a scripted click declines the video and another
# leaves the rankings. The dump must show the earnings paid once at x1 and the
# dialog closed with the next level asked for. Run by CTest with EXE, SCRIPT and WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
    COMMAND "${EXE}" --headless --platform android --scene LevelCompletedSample --frames 700 --seed 1
            --script "${SCRIPT}" --data-dir "${WORK}/data" --dump "${WORK}/dump.json"
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game exited with ${rc}:\n${log}")
endif()
file(READ "${WORK}/dump.json" dump)

function(expect path want)
    separate_arguments(keys UNIX_COMMAND "${path}")
    string(JSON got ERROR_VARIABLE err GET "${dump}" levelCompleted ${keys})
    if(err)
        message(FATAL_ERROR "no levelCompleted.${path} in the dump (${err})")
    endif()
    if(NOT got STREQUAL want)
        message(FATAL_ERROR "levelCompleted.${path} is '${got}', expected '${want}'")
    endif()
endfunction()

expect("earnings total" "42")
expect("earnings collected" "24")
expect("earnings balloons" "3")
expect("earnings height" "15")
expect("earnings multiplierPaid" "1")
expect("earnings paid" "42")
expect("earnings coinsFlown" "10")
expect("gems" "42")
expect("closed" "ON")
expect("nextLevelRequested" "ON")
