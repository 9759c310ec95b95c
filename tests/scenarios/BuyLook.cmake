# The game itself, headless, opens the shop from the second level's main screen,
# rolls a balloon look for gems and closes the shop: the look is unlocked and worn,
# the page counts one look bought and the balance fell by the page's first price.
# Run by CTest with EXE, SCRIPT and WORK set.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
    COMMAND "${EXE}" --headless --platform editor --level-total 1 --frames 480 --seed 3
            --script "${SCRIPT}" --data-dir "${WORK}/data" --dump "${WORK}/dump.json"
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game exited with ${rc}:\n${log}")
endif()
file(READ "${WORK}/dump.json" dump)

function(get out)
    string(JSON value ERROR_VARIABLE err GET "${dump}" ${ARGN})
    if(err)
        message(FATAL_ERROR "no ${ARGN} in the dump (${err})")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

get(worn skins BALLOON worn)
get(unlocked skins BALLOON unlocked)
get(bought shop pages 0 bought)
get(open shop open)
get(balance hud balance)
if(worn EQUAL 0)
    message(FATAL_ERROR "the classic balloon is still worn: nothing was bought")
endif()
string(JSON count LENGTH "${unlocked}")
if(NOT count EQUAL 2)
    message(FATAL_ERROR "expected the classic and the bought balloon unlocked, got ${unlocked}")
endif()
if(NOT unlocked MATCHES "${worn}")
    message(FATAL_ERROR "the worn balloon ${worn} is not among the unlocked ${unlocked}")
endif()
if(NOT bought EQUAL 1)
    message(FATAL_ERROR "the balloon page counts ${bought} looks bought, expected 1")
endif()
if(NOT open STREQUAL "OFF" AND NOT open STREQUAL "false")
    message(FATAL_ERROR "the shop is still open")
endif()
# The editor platform starts with a million gems; the first balloon costs 150.
if(NOT balance STREQUAL "999850")
    message(FATAL_ERROR "the balance reads ${balance}, expected 999850")
endif()
