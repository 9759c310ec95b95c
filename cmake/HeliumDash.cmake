# Every subfolder with its own CMakeLists.txt joins the build, so a new engine
# module, test suite or benchmark never has to touch a shared list.
function(hd_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# hd_add_test(<name> SOURCES ... LIBS ...): one GoogleTest executable, registered with CTest.
function(hd_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE HD_SOURCE_DATA_DIR="${HD_SOURCE_DATA_DIR}")
  hd_test_program(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# What every test program shares: the test framework's headers, precompiled once
# (tests/CMakeLists.txt), and in optimised builds no optimisation of the tests' own
# code. A test body runs once; optimising it costs more compile time than the whole
# suite runs (the release suite runs in seconds), while the game's code under test
# keeps the build's full optimisation from its own libraries.
function(hd_test_program name)
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O0>)
  if(TARGET hd_test_pch)
    target_precompile_headers(${name} REUSE_FROM hd_test_pch)
  endif()
endfunction()

# hd_add_bench(<name> SOURCES ... LIBS ...): one Google Benchmark executable.
function(hd_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE HD_SOURCE_DATA_DIR="${HD_SOURCE_DATA_DIR}")
endfunction()
