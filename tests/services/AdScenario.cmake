# The game itself, headless on a simulated phone. First a rewarded video asked for
# with the developer key once one has loaded; a scripted click closes the stand-in ad
# after its countdown (the reward arrives) or halfway through (nothing arrives). Then
# the level-completed dialog (the developer key W wins the level with 100 gems
# collected, 200 earned): its multiplier button shows the video; closed after the end
# it pays the multiplied earnings, closed early nothing. Run by CTest with EXE,
# SCRIPTS and WORK set.
function(play name out)
    set(dir "${WORK}/${name}")
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}")
    execute_process(
        COMMAND "${EXE}" --headless --developer --platform android --frames 1000 --seed 1
                --script "${SCRIPTS}/${name}.json" --data-dir "${dir}/data" --dump "${dir}/dump.json"
        RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${name}: the game exited with ${rc}:\n${log}")
    endif()
    file(READ "${dir}/dump.json" dump)
    set(${out} "${dump}" PARENT_SCOPE)
endfunction()

function(expect dump name path want)
    separate_arguments(keys UNIX_COMMAND "${path}")
    string(JSON got ERROR_VARIABLE err GET "${dump}" ${keys})
    if(err)
        message(FATAL_ERROR "${name}: no ${path} in the dump (${err})")
    endif()
    if(NOT got STREQUAL want)
        message(FATAL_ERROR "${name}: ${path} is '${got}', expected '${want}'")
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
expect("${watched}" watched "ads shown" 1)
expect("${watched}" watched "ads rewarded" 1)
expect("${watched}" watched "ads closed" 1)
expect("${watched}" watched "ads granted" 1)
logged("${watched}" watched "Developer video: reward granted" TRUE)

play(video_closed_early early)
expect("${early}" early "ads shown" 1)
expect("${early}" early "ads rewarded" 0)
expect("${early}" early "ads closed" 1)
expect("${early}" early "ads granted" 0)
logged("${early}" early "Developer video: reward granted" FALSE)

play(multiplier_watched paid)
expect("${paid}" paid "ads shown" 1)
expect("${paid}" paid "ads granted" 1)
expect("${paid}" paid "levelCompleted earnings total" 200)
expect("${paid}" paid "levelCompleted earnings multiplierPaid" 2)
expect("${paid}" paid "levelCompleted earnings paid" 400)
expect("${paid}" paid "levelCompleted gems" 400)

play(multiplier_early unpaid)
expect("${unpaid}" unpaid "ads shown" 1)
expect("${unpaid}" unpaid "ads closed" 1)
expect("${unpaid}" unpaid "ads granted" 0)
expect("${unpaid}" unpaid "levelCompleted earnings paid" 0)
expect("${unpaid}" unpaid "levelCompleted gems" 0)
