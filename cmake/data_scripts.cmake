# Stored event scripts and move routes: the packed codecs and the classes that hold them decoded.
target_sources(qw_data PRIVATE
  src/data/EventScript.h src/data/EventScript.cpp
)
if(QW_TESTS OR QW_FUZZ)
  target_sources(qwfixture PRIVATE tests/fixtures/EventFixture.h tests/fixtures/EventFixture.cpp)
endif()
if(QW_TESTS)
  qw_add_test(test_data_scripts SOURCES
    tests/unit/data/EventScriptTest.cpp
    LIBS qwfixture
  )
endif()
qw_add_fuzz_target(fuzz_event_script SOURCES tests/fuzz/EventScriptFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/event_script)
