# The main menu scene and its windows.
target_sources(qw_scenes PRIVATE
  src/scenes/VS_Menu.h src/scenes/VS_Menu.cpp src/scenes/VS_MenuUse.cpp
  src/scenes/VS_MenuText.h
  src/scenes/VS_MenuWindows.h src/scenes/VS_MenuWindows.cpp src/scenes/VS_MenuWindowsEquip.cpp
)

# The menu through the real qwgame (the sample game builder's list file comes later, hence the deferred
# call).
function(qw_add_menu_e2e_tests)
  if(NOT QW_TESTS OR NOT TARGET qwsamplegame)
    return()
  endif()
  qw_add_test(test_e2e_menu LABEL e2e SOURCE_DIR SOURCES tests/e2e/MenuTest.cpp tests/e2e/MenuWindowTest.cpp
    tests/e2e/MenuRulesTest.cpp LIBS qwsamplegame qwapp)
  if(TARGET test_e2e_menu)
    target_compile_definitions(test_e2e_menu PRIVATE QW_QWGAME="$<TARGET_FILE:qwgame>")
    add_dependencies(test_e2e_menu qwgame)
  endif()
endfunction()
cmake_language(DEFER CALL qw_add_menu_e2e_tests)
