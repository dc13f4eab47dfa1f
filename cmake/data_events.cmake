# Switch and variable names, common events, map events with their pages, troops with their battle pages.
target_sources(qwcore PRIVATE
  src/data/VD_Switch.h src/data/VD_Switch.cpp
  src/data/VD_Variable.h src/data/VD_Variable.cpp
  src/data/VD_CmnEvent.h src/data/VD_CmnEvent.cpp
  src/data/VD_Event.h src/data/VD_Event.cpp
)
if(QW_TESTS)
  qw_add_test(test_data_events SOURCES
    tests/unit/data/CommonEventTest.cpp
    tests/unit/data/MapEventTest.cpp
    LIBS qwfixture
  )
endif()
