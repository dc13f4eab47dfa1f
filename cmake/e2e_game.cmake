# The whole game under faults and load: the real qwgame, headless, on damaged game folders our own writers
# build, killed while it saves, and in a loop for a while (scripts/soak.sh).
function(qw_add_e2e_game_test name)
  qw_add_test(${name} LABEL e2e SOURCES ${ARGN} LIBS qwsamplegame qwapp)
  if(TARGET ${name})
    target_compile_definitions(${name} PRIVATE QW_QWGAME="$<TARGET_FILE:qwgame>")
    add_dependencies(${name} qwgame)
  endif()
endfunction()

if(QW_TESTS AND TARGET qwsamplegame)
  qw_add_e2e_game_test(test_e2e_faults tests/e2e/BadFolderTest.cpp)
  qw_add_e2e_game_test(test_e2e_kill tests/e2e/KillTest.cpp)
  # The long form of the kill test, a command of its own: `cmake --build <dir> --target kill_long`.
  if(TARGET test_e2e_kill)
    add_custom_target(kill_long COMMAND ${CMAKE_COMMAND} -E env QW_KILLS=1000 $<TARGET_FILE:test_e2e_kill>
                      DEPENDS test_e2e_kill USES_TERMINAL COMMENT "1,000 kills of the player while it saves")
  endif()
endif()
