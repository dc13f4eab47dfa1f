# Terrains, attributes, conditions, battle animations and tile sets.
target_sources(qw_data PRIVATE
  src/data/VD_Ground.h src/data/VD_Ground.cpp
  src/data/VD_Attrib.h src/data/VD_Attrib.cpp
  src/data/VD_Status.h src/data/VD_Status.cpp
  src/data/VD_Animation.h src/data/VD_Animation.cpp
  src/data/VD_ChipSet.h src/data/VD_ChipSet.cpp
)
if(TARGET qwfixture)
  target_sources(qwfixture PRIVATE tests/fixtures/BattleDefsFixture.h tests/fixtures/BattleDefsFixture.cpp)
endif()
if(QW_TESTS)
  qw_add_test(test_data_battledefs SOURCES
    tests/unit/data/TerrainTest.cpp
    tests/unit/data/AttributeTest.cpp
    tests/unit/data/ConditionTest.cpp
    tests/unit/data/BattleAnimationTest.cpp
    tests/unit/data/TileSetTest.cpp
    LIBS qwfixture
  )
endif()
qw_add_fuzz_target(fuzz_battle_defs SOURCES tests/fuzz/BattleDefsFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/battle_defs)
# Writes the seed corpora of fuzz_system_records and fuzz_battle_defs from the fixtures (run by hand).
if(QW_TESTS AND NOT QW_FUZZ)
  add_executable(make_records_corpus tests/fuzz/MakeRecordsCorpus.cpp)
  target_link_libraries(make_records_corpus PRIVATE qwfixture)
endif()
