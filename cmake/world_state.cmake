# The run-time state of a game in progress and its save files: the save data with the table of the
# run-time singletons, the system state, party info, teleports, common events, panorama, and the other
# singletons' units, which their own list files extend.
target_sources(qw_world PRIVATE
  src/world/WorldGlobals.h src/world/WorldGlobals.cpp
  src/world/SaveData.h src/world/SaveData.cpp
  src/world/VGD_System.h src/world/VGD_System.cpp
  src/world/VGD_Screen.h src/world/VGD_Screen.cpp
  src/world/VGD_Picture.h src/world/VGD_Picture.cpp
  src/world/VGD_Character.h src/world/VGD_Character.cpp
  src/world/VGD_Party.h src/world/VGD_Party.cpp
  src/world/VGD_Ship.h src/world/VGD_Ship.cpp
  src/world/VGD_Unit.h src/world/VGD_Unit.cpp
  src/world/VGD_Player.h src/world/VGD_Player.cpp
  src/world/VGD_PartyInfo.h src/world/VGD_PartyInfo.cpp
  src/world/VGD_Teleport.h src/world/VGD_Teleport.cpp
  src/world/VGD_Event.h src/world/VGD_Event.cpp
  src/world/VGD_Map.h src/world/VGD_Map.cpp
  src/world/VGD_Panorama.h src/world/VGD_Panorama.cpp
  src/world/VGD_Scripter.h src/world/VGD_Scripter.cpp
  src/world/VGD_CmnEvent.h src/world/VGD_CmnEvent.cpp
  src/world/VGD_Monster.h src/world/VGD_Monster.cpp
)
target_sources(qw_platform PRIVATE
  src/platform/FileWrites.h src/platform/FileWrites.cpp
  src/platform/LocalTime.h src/platform/LocalTime.cpp
)

if(TARGET qwfixture)
  target_sources(qwfixture PRIVATE tests/fixtures/WorldFixture.h tests/fixtures/WorldFixture.cpp)
endif()
if(QW_TESTS)
  qw_add_test(test_world_state LIBS qwfixture SOURCES
    tests/unit/world/SystemStateTest.cpp
    tests/unit/world/SaveDataTest.cpp
    tests/unit/world/PartyInfoTest.cpp
    tests/unit/world/TeleportEventsPanoramaTest.cpp
  )
endif()
qw_add_fuzz_target(fuzz_save_file SOURCES tests/fuzz/SaveFileFuzz.cpp LIBS qwfixture
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/save_file)
if(QW_BENCH)
  qw_add_bench(bench_save_data SOURCES bench/SaveDataBench.cpp LIBS qwfixture)
endif()
