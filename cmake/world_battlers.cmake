# Battlers: the battler base with its conditions and damage rules, run-time heroes, monsters in battle
# and their choice of action, automatic hero actions, battle set-up and animations, hero motion.
target_sources(qw_world PRIVATE
  src/world/BattleHost.h src/world/BattleHost.cpp
  src/world/BattleRandom.h
  src/world/UnitContext.h src/world/UnitContext.cpp
  src/world/BattleAnimation.h src/world/BattleAnimation.cpp
  src/world/AutoBattle.h src/world/VGD_PlayerAuto.cpp
  src/world/BattleSetup.h src/world/VGD_BattleSetup.cpp
  src/world/VGD_HeroMotion.cpp
  src/world/TroopPages.h src/world/VGD_TroopPages.cpp
)
if(QW_TESTS)
  qw_add_test(test_world_battlers SOURCE_DIR SOURCES
    tests/unit/world/BattlerTestSupport.h
    tests/unit/world/UnitRulesTest.cpp
    tests/unit/world/PlayerTest.cpp
    tests/unit/world/BattleRulesTest.cpp
    tests/unit/world/BattleWorldTest.cpp
    tests/unit/world/TroopPagesTest.cpp
    tests/unit/world/BattlerCaptureTest.cpp
    LIBS qwfixture
  )
endif()
if(QW_BENCH)
  qw_add_bench(bench_battlers SOURCES bench/BattlerBench.cpp LIBS qwfixture)
endif()
