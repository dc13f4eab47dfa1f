# Test helpers shared by every group's list file. The functions do nothing when tests are off.
if(QW_TESTS)
  include(GoogleTest)
  enable_testing()
endif()

# qw_add_test(NAME LABEL <unit|e2e> [SOURCE_DIR] SOURCES ... [LIBS ...])
# SOURCE_DIR defines QW_SOURCE_DIR, for tests that compare with pictures kept in the source folder.
function(qw_add_test name)
  cmake_parse_arguments(T "SOURCE_DIR" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(QW_FUZZ OR NOT QW_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE qwcore ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(T_SOURCE_DIR)
    target_compile_definitions(${name} PRIVATE QW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${T_LABEL}
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# qw_add_fuzz_target(NAME SOURCES ... CORPUS <dir> [LIBS ...])
# A normal build runs the checked-in corpus through the target as a test (label fuzz-corpus);
# with QW_FUZZ it is linked with libFuzzer for long runs (scripts/fuzz.sh).
function(qw_add_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT QW_FUZZ AND NOT QW_TESTS)
    return()
  endif()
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

# The corpus runner refuses a corpus folder that is missing or empty, so that a moved folder cannot turn
# a corpus test into an empty run. Checked once, on the first fuzz target.
function(qw_add_corpus_runner_checks target)
  if(QW_FUZZ OR NOT QW_TESTS)
    return()
  endif()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/empty_corpus)
  add_test(NAME corpus_runner.missing_folder COMMAND ${target} ${CMAKE_BINARY_DIR}/no_such_corpus)
  add_test(NAME corpus_runner.empty_folder COMMAND ${target} ${CMAKE_BINARY_DIR}/empty_corpus)
  add_test(NAME corpus_runner.no_folder COMMAND ${target})
  set_tests_properties(corpus_runner.missing_folder corpus_runner.empty_folder corpus_runner.no_folder
                       PROPERTIES LABELS unit WILL_FAIL TRUE)
endfunction()

# The layering rule: forbidden calls and includes outside src/platform/, and the module order.
if(QW_TESTS)
  add_test(NAME layering COMMAND ${PROJECT_SOURCE_DIR}/tests/unit/layering.sh ${PROJECT_SOURCE_DIR}/src)
  set_tests_properties(layering PROPERTIES LABELS unit)
  add_test(NAME layering.refuses COMMAND ${PROJECT_SOURCE_DIR}/tests/unit/layering_refuses.sh
                                         ${PROJECT_SOURCE_DIR}/tests/unit/layering.sh)
  set_tests_properties(layering.refuses PROPERTIES LABELS unit)
endif()
