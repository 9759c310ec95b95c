# The level checker as CI and a level author run it: the shipped levels pass, and a
# folder with faults fails with one line per fault, naming file and field.
#   cmake -DEXE=<levelcheck> -DDATA=<data dir> -DBAD=<faulty folder> -P LevelCheckRun.cmake
execute_process(COMMAND ${EXE} ${DATA}/levels RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "levelcheck ${DATA}/levels exited ${rc}:\n${out}${err}")
endif()
execute_process(COMMAND ${EXE} ${BAD} --config ${DATA}/config/const.json RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "levelcheck on the faulty folder exited ${rc}, expected 1:\n${out}${err}")
endif()
foreach(expected
    "first.json: field 'pieces\\[2\\].offset': expected 'Helium' on the road \\(at most 2 either side for 1 racer\\), but it stands at 2.5"
    "second.json: field 'pieces\\[1\\].distance': expected a place on the road for 'Lava', not 54 inside gaps\\[0\\] \\[50, 58\\]"
    "levelcheck: 2 level files in .*, 2 errors, 0 warnings")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "levelcheck output lacks '${expected}':\n${out}")
  endif()
endforeach()
