# The whole game under faults and load: the real qwgame, headless, on damaged game folders our own writers
# build, killed while it saves, and in a loop for a while (scripts/soak.sh).
function(qw_add_e2e_game_test name)
  qw_add_test(${name} LABEL e2e SOURCE_DIR SOURCES ${ARGN} LIBS qwsamplegame qwapp)
  if(TARGET ${name})
    target_compile_definitions(${name} PRIVATE QW_QWGAME="$<TARGET_FILE:qwgame>")
    add_dependencies(${name} qwgame)
  endif()
endfunction()

if(QW_TESTS AND TARGET qwsamplegame)
  qw_add_e2e_game_test(test_e2e_faults tests/e2e/BadFolderTest.cpp)
  qw_add_e2e_game_test(test_e2e_kill tests/e2e/KillTest.cpp)
  qw_add_e2e_game_test(test_e2e_playthrough tests/e2e/PlaythroughTest.cpp)
  # The long form of the kill test, a command of its own: `cmake --build <dir> --target kill_long`.
  if(TARGET test_e2e_kill)
    add_custom_target(kill_long COMMAND ${CMAKE_COMMAND} -E env QW_KILLS=1000 $<TARGET_FILE:test_e2e_kill>
                      DEPENDS test_e2e_kill USES_TERMINAL COMMENT "1,000 kills of the player while it saves")
  endif()
endif()

# The soak's short form: a minute of play. The sanitizers' quarantine makes RSS grow by design, so in a
# sanitized build only crashes fail it; the release soak (scripts/soak.sh) judges growth.
if(QW_TESTS AND TARGET qwsample)
  set(QW_SOAK_GROWTH 4096)
  if(QW_SANITIZE)
    set(QW_SOAK_GROWTH 10000000)
  endif()
  add_test(NAME e2e_soak_short COMMAND ${PROJECT_SOURCE_DIR}/scripts/soak.sh 60)
  set_tests_properties(e2e_soak_short PROPERTIES LABELS e2e TIMEOUT 180 ENVIRONMENT
    "QW_SOAK_BIN=$<TARGET_FILE_DIR:qwgame>;QW_SOAK_FRAMES=6000;QW_SOAK_GROWTH_KB=${QW_SOAK_GROWTH}")
endif()
