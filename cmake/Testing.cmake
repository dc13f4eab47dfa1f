# Test helpers shared by every group's list file.
find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()

# qw_add_test(NAME LABEL <unit|e2e> SOURCES ... [LIBS ...])
function(qw_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(QW_FUZZ)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE qwcore ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${T_LABEL}
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# qw_add_fuzz_target(NAME SOURCES ... CORPUS <dir> [LIBS ...])
# A normal build runs the checked-in corpus through the target as a test (label fuzz-corpus);
# with QW_FUZZ it is linked with libFuzzer for long runs (scripts/fuzz.sh).
function(qw_add_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(QW_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/CorpusMain.cpp)
    add_test(NAME ${name}.corpus COMMAND ${name} ${F_CORPUS})
    set_tests_properties(${name}.corpus PROPERTIES LABELS fuzz-corpus)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE qwcore ${F_LIBS})
endfunction()

# The layering rule: forbidden calls and includes outside src/platform/, and the module order.
add_test(NAME layering COMMAND ${PROJECT_SOURCE_DIR}/tests/unit/layering.sh ${PROJECT_SOURCE_DIR}/src)
set_tests_properties(layering PROPERTIES LABELS unit)
