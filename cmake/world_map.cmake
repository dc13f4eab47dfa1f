# The map world: map state, characters and move routes, the party, map events, vehicles, the host
# interface toward the scenes, and the world's share of the field frame and of a teleport. The units'
# main files are listed in world_state.cmake; these are the rest.
target_sources(qw_world PRIVATE
  src/world/MapHost.h src/world/MapHost.cpp
  src/world/MapWorld.h src/world/MapWorld.cpp
  src/world/VGD_MoveRoute.cpp
  src/world/VGD_CharacterDraw.cpp
  src/world/VGD_PartyVehicle.cpp
)
if(QW_TESTS OR QW_FUZZ)
  target_sources(qwfixture PRIVATE tests/fixtures/MapWorldFixture.h tests/fixtures/MapWorldFixture.cpp)
endif()
if(QW_TESTS)
  qw_add_test(test_world_map SOURCE_DIR LIBS qwfixture SOURCES
    tests/unit/world/MapStateTest.cpp
    tests/unit/world/CharacterTest.cpp
    tests/unit/world/MapEventTest.cpp
    tests/unit/world/PartyTest.cpp
    tests/unit/world/VehicleTest.cpp
    tests/unit/world/MapSaveTest.cpp
  )
endif()
qw_add_fuzz_target(fuzz_map_world_save SOURCES tests/fuzz/MapWorldSaveFuzz.cpp LIBS qwfixture
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/map_world_save)
if(QW_BENCH)
  qw_add_bench(bench_world_map SOURCES bench/MapWorldBench.cpp LIBS qwfixture)
endif()
