# The game database object and its file "QWGAME.vkd".
target_sources(qw_data PRIVATE src/data/DataBaseObj.h src/data/DataBaseObj.cpp)
if(TARGET qwfixture)
  target_sources(qwfixture PRIVATE tests/fixtures/DatabaseFixture.h tests/fixtures/DatabaseFixture.cpp)
endif()
if(QW_TESTS)
  qw_add_test(test_data_database SOURCES
    tests/unit/data/DataBaseLoadTest.cpp
    tests/unit/data/DataBaseFileTest.cpp
    tests/unit/data/FileCeilingTest.cpp
    LIBS qwfixture
  )
endif()
qw_add_fuzz_target(fuzz_database SOURCES tests/fuzz/DatabaseFuzz.cpp LIBS qwfixture
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/database)
if(QW_TESTS AND NOT QW_FUZZ)
  # Writes the seed corpus from the fixture: make_database_corpus tests/fuzz/corpus/database. A test also
  # runs the fuzz target on a seed written fresh, so the current fixture's file is always checked too.
  add_executable(make_database_corpus tests/fuzz/DatabaseCorpus.cpp)
  target_link_libraries(make_database_corpus PRIVATE qwfixture)
  add_test(NAME fuzz_database.fresh_seed.write
           COMMAND make_database_corpus ${CMAKE_CURRENT_BINARY_DIR}/database_seed)
  add_test(NAME fuzz_database.fresh_seed COMMAND fuzz_database ${CMAKE_CURRENT_BINARY_DIR}/database_seed)
  set_tests_properties(fuzz_database.fresh_seed.write PROPERTIES FIXTURES_SETUP database_seed
                       LABELS fuzz-corpus)
  set_tests_properties(fuzz_database.fresh_seed PROPERTIES FIXTURES_REQUIRED database_seed
                       LABELS fuzz-corpus)
endif()
if(QW_BENCH AND TARGET qwfixture)
  qw_add_bench(bench_database SOURCES bench/DatabaseBench.cpp LIBS qwfixture)
endif()
