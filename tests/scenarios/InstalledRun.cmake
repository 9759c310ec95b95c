# Installs the build into WORK/prefix and runs the installed program headless.
file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})\n${out}\n${err}")
endif()

foreach(f bin/heliumdash share/heliumdash/levels/index.json share/heliumdash/config/const.json
          share/heliumdash/fonts/DejaVuSans.ttf share/applications/heliumdash.desktop
          share/icons/hicolor/256x256/apps/heliumdash.png)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()
if(EXISTS "${prefix}/share/heliumdash/desktop")
  message(FATAL_ERROR "the desktop entry's sources were installed as content")
endif()
file(READ "${prefix}/share/applications/heliumdash.desktop" entry)
if(NOT entry MATCHES "Exec=heliumdash" OR NOT entry MATCHES "Icon=heliumdash")
  message(FATAL_ERROR "the desktop entry does not start heliumdash with its icon:\n${entry}")
endif()

# The installed program, without the variable: its content is the prefix's.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=HELIUMDASH_CONTENT
          "${prefix}/bin/heliumdash" --headless --frames 300 --seed 1 --data-dir "${WORK}/save" --dump "${WORK}/dump.json"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program exited ${rc}\n${out}\n${err}")
endif()
file(READ "${WORK}/dump.json" dump)
string(JSON level ERROR_VARIABLE bad GET "${dump}" level template)
string(JSON file ERROR_VARIABLE bad GET "${dump}" level file)
if(NOT level STREQUAL "level_01")
  message(FATAL_ERROR "the installed program built no first level (${level}${bad})\n${out}\n${err}")
endif()
string(FIND "${file}" "${prefix}/share/heliumdash/levels/" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "the installed program read its level from ${file}, not from the prefix")
endif()

# The variable, when set, is the content folder; a wrong one is reported by name.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "HELIUMDASH_CONTENT=${WORK}/no-such-folder"
          "${prefix}/bin/heliumdash" --headless --frames 1 --data-dir "${WORK}/save"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "no-such-folder" OR NOT err MATCHES "HELIUMDASH_CONTENT")
  message(FATAL_ERROR "a missing HELIUMDASH_CONTENT folder was not reported (exit ${rc})\n${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
