# The whole game under faults and load: the real qwgame, headless, on damaged game folders our own writers
# build, killed while it saves, and in a loop for a while (scripts/soak.sh).
if(QW_TESTS AND TARGET qwsamplegame)
  qw_add_test(test_e2e_faults LABEL e2e SOURCES
    tests/e2e/BadFolderTest.cpp
    LIBS qwsamplegame qwapp)
  if(TARGET test_e2e_faults)
    target_compile_definitions(test_e2e_faults PRIVATE QW_QWGAME="$<TARGET_FILE:qwgame>")
    add_dependencies(test_e2e_faults qwgame)
  endif()
endif()
