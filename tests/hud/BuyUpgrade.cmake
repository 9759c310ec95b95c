# The game itself, headless, clicks the balloon upgrade on the second level's
# before-battle screen (the first level hides the upgrades): with plenty of gems the
# level rises and the balance falls by the price; with none it says so and nothing
# changes. Run by CTest with EXE, SCRIPT and WORK set.
function(play name platform out)
    set(dir "${WORK}/${name}")
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}")
    execute_process(
        COMMAND "${EXE}" --headless --platform ${platform} --level-total 1 --frames 240 --seed 1
                --script "${SCRIPT}" --data-dir "${dir}/data" --dump "${dir}/dump.json"
        RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${name}: the game exited with ${rc}:\n${log}")
    endif()
    file(READ "${dir}/dump.json" dump)
    set(${out} "${dump}" PARENT_SCOPE)
endfunction()

function(expect dump name path want)
    separate_arguments(keys UNIX_COMMAND "${path}")
    string(JSON got ERROR_VARIABLE err GET "${dump}" hud ${keys})
    if(err)
        message(FATAL_ERROR "${name}: no hud.${path} in the dump (${err})")
    endif()
    if(NOT got STREQUAL want)
        message(FATAL_ERROR "${name}: hud.${path} is '${got}', expected '${want}'")
    endif()
endfunction()

# The editor platform starts with a million gems; a phone starts with none.
play(rich editor rich)
expect("${rich}" rich "balance" "999994")
expect("${rich}" rich "balloonUpgrade level" "2 Helium")

play(poor android poor)
expect("${poor}" poor "balance" "0")
expect("${poor}" poor "balloonUpgrade level" "1 Helium")
expect("${poor}" poor "message" "Not enough gems!")
