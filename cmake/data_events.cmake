# Switch and variable names, common events, map events with their pages, troops with their battle pages.
target_sources(qw_data PRIVATE
  src/data/VD_Switch.h src/data/VD_Switch.cpp
  src/data/VD_Variable.h src/data/VD_Variable.cpp
  src/data/VD_CmnEvent.h src/data/VD_CmnEvent.cpp
  src/data/VD_Event.h src/data/VD_Event.cpp
  src/data/VD_MonGroup.h src/data/VD_MonGroup.cpp
)
if(QW_TESTS)
  qw_add_test(test_data_events SOURCES
    tests/unit/data/CommonEventTest.cpp
    tests/unit/data/MapEventTest.cpp
    tests/unit/data/TroopTest.cpp
    tests/unit/data/ScriptPagesTest.cpp
    LIBS qwfixture
  )
endif()
qw_add_fuzz_target(fuzz_event_records SOURCES tests/fuzz/EventRecordFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/event_records)
