# Asset lookup, the game folder, the runtime package and the opening of game files.
target_sources(qw_data PRIVATE
  src/data/RuntimeData.h src/data/RuntimeData.cpp
)
if(QW_TESTS)
  qw_add_test(test_data_assets SOURCES
    tests/unit/data/RuntimeDataTest.cpp
  )
endif()
