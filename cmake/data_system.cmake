# The system record and the vocabulary, with the music and sound settings.
target_sources(qwcore PRIVATE
  src/data/VD_System.h src/data/VD_System.cpp
)
if(QW_TESTS)
  qw_add_test(test_data_system SOURCES
    tests/unit/data/SoundSettingsTest.cpp
    LIBS qwfixture
  )
endif()
