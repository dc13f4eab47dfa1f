# The battle scene: flow, commands, actions, the end of a battle and drawing.
target_sources(qw_scenes PRIVATE
  src/scenes/VS_Battle.h
  src/scenes/VS_BattleFlow.cpp
  src/scenes/VS_BattleCommands.cpp
  src/scenes/VS_BattleActions.cpp
  src/scenes/VS_BattleEnd.cpp
  src/scenes/VS_BattleDraw.cpp
)

# Battles played through the real qwgame, and the battle rules as tables.
function(qw_add_battle_tests)
  if(NOT QW_TESTS OR NOT TARGET qwsamplegame)
    return()
  endif()
  if(QW_BENCH)
    qw_add_bench(bench_battle SOURCES bench/BattleBench.cpp LIBS qwapp qwsamplegame)
    target_include_directories(bench_battle PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  endif()
  qw_add_test(test_e2e_battle LABEL e2e SOURCE_DIR SOURCES tests/e2e/BattleSceneTest.cpp
    LIBS qwsamplegame qwapp)
  if(TARGET test_e2e_battle)
    target_compile_definitions(test_e2e_battle PRIVATE QW_QWGAME="$<TARGET_FILE:qwgame>")
    add_dependencies(test_e2e_battle qwgame)
  endif()
  qw_add_test(test_scenes_battle SOURCES tests/unit/scenes/BattleRulesTest.cpp LIBS qwapp)
endfunction()
cmake_language(DEFER CALL qw_add_battle_tests)
