# The commands that scripts give the map, the screen, the pictures and the sound, and the ones that open
# scenes or act in battle; the pictures and the screen effects themselves are in world_state.
target_sources(qw_world PRIVATE
  src/world/EffectMath.h
  src/world/ScriptCommandArgs.h
  src/world/ScriptMapWorld.h src/world/ScriptMapWorld.cpp
  src/world/ScriptBattle.h src/world/ScriptBattle.cpp
)
if(QW_TESTS OR QW_FUZZ)
  target_sources(qwfixture PRIVATE tests/fixtures/EffectsFixture.h tests/fixtures/EffectsFixture.cpp)
endif()
if(QW_TESTS)
  qw_add_test(test_world_effects SOURCE_DIR SOURCES
    tests/unit/world/PictureTest.cpp
    tests/unit/world/ScreenTest.cpp
    tests/unit/world/EffectsGoldenTest.cpp
    tests/unit/world/MapAnimationTest.cpp
    tests/unit/world/ScriptCommandsTest.cpp
    tests/unit/world/ScriptScenesTest.cpp
    LIBS qwfixture
  )
endif()
if(QW_BENCH)
  qw_add_bench(bench_effects SOURCES bench/EffectsBench.cpp)
endif()
