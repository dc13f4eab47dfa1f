# Items, skills, heroes, job classes, battle settings and placement, hero battle animations, monsters.
target_sources(qw_data PRIVATE
  src/data/VD_ByteSet.h src/data/VD_ByteSet.cpp
  src/data/VD_Animation2.h src/data/VD_Animation2.cpp
  src/data/VD_Item.h src/data/VD_Item.cpp
  src/data/VD_Skill.h src/data/VD_Skill.cpp
  src/data/VD_Growth.h src/data/VD_Growth.cpp
  src/data/VD_Player.h src/data/VD_Player.cpp
  src/data/VD_Job.h src/data/VD_Job.cpp
  src/data/VD_Battle.h src/data/VD_Battle.cpp
  src/data/VD_Monster.h src/data/VD_Monster.cpp
)
if(QW_TESTS OR QW_FUZZ)
  target_sources(qwfixture PRIVATE tests/fixtures/ActorsFixture.h tests/fixtures/ActorsFixture.cpp)
endif()
if(QW_TESTS)
  qw_add_test(test_data_actors SOURCES
    tests/unit/data/ByteSetTest.cpp
    tests/unit/data/ItemSkillTest.cpp
    tests/unit/data/PlayerJobTest.cpp
    tests/unit/data/BattleTest.cpp
    tests/unit/data/Animation2Test.cpp
    tests/unit/data/MonsterTest.cpp
    tests/unit/data/ActorListsReadTest.cpp
    LIBS qwfixture
  )
endif()
qw_add_fuzz_target(fuzz_actor_lists SOURCES tests/fuzz/ActorListsFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/actor_lists)
# Rewrites the seed corpus above from the fixtures: make_actor_lists_corpus tests/fuzz/corpus/actor_lists
if(QW_TESTS AND NOT QW_FUZZ)
  add_executable(make_actor_lists_corpus tests/fuzz/ActorListsCorpus.cpp)
  target_link_libraries(make_actor_lists_corpus PRIVATE qwfixture)
endif()
