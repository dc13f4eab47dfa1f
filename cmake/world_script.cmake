# The event interpreter's commands by kind, its dispatch table, the scene interfaces it reaches and what it
# reads of the rest of the world. VGD_Scripter itself is listed with the run-time state.
target_sources(qw_world PRIVATE
  src/world/ScriptHost.h src/world/ScriptHost.cpp
  src/world/ScriptWorld.h src/world/ScriptWorld.cpp
  src/world/ScriptState.h
  src/world/VGD_ScriptTable.cpp
  src/world/VGD_CmdFlow.cpp
  src/world/VGD_CmdMessage.cpp
  src/world/VGD_CmdState.cpp
  src/world/VGD_CmdParty.cpp
  src/world/VGD_CmdMap.cpp
  src/world/VGD_CmdScreen.cpp
  src/world/VGD_CmdAudio.cpp
  src/world/VGD_CmdScenes.cpp
  src/world/VGD_CmdBattle.cpp
)
target_sources(qw_data PRIVATE
  src/data/EventCodes.h
)
if(QW_TESTS)
  qw_add_test(test_world_script SOURCES
    tests/unit/world/ScriptTableTest.cpp
    tests/unit/world/ScriptRunTest.cpp
    tests/unit/world/ScriptStateTest.cpp
    tests/unit/world/ScriptSaveTest.cpp
    tests/unit/world/ScriptPartyTest.cpp
    tests/unit/world/ScriptDriverTest.cpp
    tests/unit/world/ScriptInputTest.cpp
    LIBS qwfixture
  )
endif()
if(QW_BENCH AND TARGET qwfixture)
  qw_add_bench(bench_script SOURCES bench/ScriptBench.cpp LIBS qwfixture)
  target_include_directories(bench_script PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
qw_add_fuzz_target(fuzz_script_state SOURCES tests/fuzz/ScriptStateFuzz.cpp LIBS qwfixture
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/script_state)
# The interpreter with the real message window: built once the scenes and the sample game are there.
function(qw_add_script_e2e_tests)
  if(QW_TESTS AND TARGET qwapp AND TARGET qwsamplegame)
    qw_add_test(test_e2e_script LABEL e2e SOURCE_DIR SOURCES tests/e2e/ScriptChoiceTest.cpp
                LIBS qwsamplegame qwapp)
  endif()
endfunction()
cmake_language(DEFER CALL qw_add_script_e2e_tests)
