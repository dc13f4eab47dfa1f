# The system record and the vocabulary, with the music and sound settings.
target_sources(qw_data PRIVATE
  src/data/VD_System.h src/data/VD_System.cpp
  src/data/VD_Vocabulary.h src/data/VD_Vocabulary.cpp
)
if(TARGET qwfixture)
  target_sources(qwfixture PRIVATE tests/fixtures/SystemFixture.h tests/fixtures/SystemFixture.cpp)
endif()
if(QW_TESTS)
  qw_add_test(test_data_system SOURCES
    tests/unit/data/SoundSettingsTest.cpp
    tests/unit/data/SystemRecordTest.cpp
    tests/unit/data/VocabularyTest.cpp
    LIBS qwfixture
  )
endif()
qw_add_fuzz_target(fuzz_system_records SOURCES tests/fuzz/SystemRecordsFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/system_records)
