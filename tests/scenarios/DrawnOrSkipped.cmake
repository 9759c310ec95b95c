# Headless, the render frame and the widgets' draw lists are built only when --stats
# or a screenshot reads them. Whether they are built must change nothing the game
# does: three levels played by the bot, once drawn to the null backend (--stats)
# and once not, leave dumps equal byte for byte. Separate processes, as a person
# runs them: two runs in one process share the game's statics.
# Run by CTest with EXE and WORK set.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(play name)
    execute_process(
        COMMAND "${EXE}" --headless --autoplay --levels 3 --seed 2 --data-dir "${WORK}/${name}"
                --dump "${WORK}/${name}.json" ${ARGN}
        RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the ${name} run exited with ${rc}:\n${log}")
    endif()
    set(log "${log}" PARENT_SCOPE)
endfunction()

play(drawn --stats)
# Every frame was built and handed to the null backend.
string(REGEX MATCH "heliumdash: ([0-9]+) frames" frames "${log}")
set(frames "${CMAKE_MATCH_1}")
if(frames STREQUAL "" OR NOT log MATCHES "stats: ${frames} frames drawn \\(null backend\\)")
    message(FATAL_ERROR "the --stats run did not draw every frame:\n${log}")
endif()
play(skipped)
if(log MATCHES "stats:")
    message(FATAL_ERROR "the run without --stats printed statistics:\n${log}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/drawn.json" "${WORK}/skipped.json" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
    file(READ "${WORK}/drawn.json" a)
    file(READ "${WORK}/skipped.json" b)
    message(FATAL_ERROR "the dumps differ\n--- drawn (--stats):\n${a}\n--- skipped:\n${b}")
endif()
