# The game itself, headless on a simulated phone, asks for a rewarded video with the
# developer key once one has loaded; a scripted click closes the stand-in ad after
# its countdown (the reward arrives) or halfway through (nothing arrives). Run by
# CTest with EXE, SCRIPTS and WORK set.
function(play name out)
    set(dir "${WORK}/${name}")
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}")
    execute_process(
        COMMAND "${EXE}" --headless --platform android --frames 700 --seed 1
                --script "${SCRIPTS}/${name}.json" --data-dir "${dir}/data" --dump "${dir}/dump.json"
        RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${name}: the game exited with ${rc}:\n${log}")
    endif()
    file(READ "${dir}/dump.json" dump)
    set(${out} "${dump}" PARENT_SCOPE)
endfunction()

function(expect dump name key want)
    string(JSON got ERROR_VARIABLE err GET "${dump}" ads ${key})
    if(err)
        message(FATAL_ERROR "${name}: no ads.${key} in the dump (${err})")
    endif()
    if(NOT got STREQUAL want)
        message(FATAL_ERROR "${name}: ads.${key} is '${got}', expected '${want}'")
    endif()
endfunction()

function(logged dump name text want)
    string(FIND "${dump}" "\"${text}\"" at)
    if(want AND at EQUAL -1)
        message(FATAL_ERROR "${name}: the log lacks '${text}'")
    elseif(NOT want AND NOT at EQUAL -1)
        message(FATAL_ERROR "${name}: the log has '${text}'")
    endif()
endfunction()

play(video_watched watched)
expect("${watched}" watched shown 1)
expect("${watched}" watched rewarded 1)
expect("${watched}" watched closed 1)
expect("${watched}" watched granted 1)
logged("${watched}" watched "Developer video: reward granted" TRUE)

play(video_closed_early early)
expect("${early}" early shown 1)
expect("${early}" early rewarded 0)
expect("${early}" early closed 1)
expect("${early}" early granted 0)
logged("${early}" early "Developer video: reward granted" FALSE)
