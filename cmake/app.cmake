# Start-up, the main form, the frame loop and the wiring of the back ends: qwapp, linked into qwgame and
# the tests of the command line.
add_library(qwapp STATIC
  src/app/CommandLine.h src/app/CommandLine.cpp
  src/app/BackEnds.h src/app/BackEnds.cpp
  src/app/GameScenes.h src/app/GameScenes.cpp
  src/app/ScriptScenes.h src/app/ScriptScenes.cpp
  src/app/GameMain.h src/app/GameMain.cpp
  src/app/StateDump.h src/app/StateDump.cpp
)
target_link_libraries(qwapp PUBLIC qwcore)
target_link_libraries(qwgame PRIVATE qwapp)
qw_add_test(test_app SOURCES tests/unit/app/CommandLineTest.cpp LIBS qwapp)

# --- LOGO1: the start-up logo, drawn by tools/logo and committed as assets/LOGO1.xyz.
# `cmake --build <dir> --target logo` writes the picture again after a change of the drawing.
add_executable(qw_make_logo tools/logo/MakeLogo.cpp)
target_link_libraries(qw_make_logo PRIVATE qwcore)
add_custom_target(logo COMMAND qw_make_logo ${PROJECT_SOURCE_DIR}/assets/LOGO1.xyz
                  COMMENT "Writing assets/LOGO1.xyz")

# --- End-to-end runs of the real qwgame, headless, on game folders our own code writes (the sample game
# builder's list file comes later, hence the deferred call).
function(qw_add_e2e_tests)
  if(NOT QW_TESTS OR NOT TARGET qwsamplegame)
    return()
  endif()
  if(QW_BENCH)
    qw_add_bench(bench_title SOURCES bench/TitleBench.cpp LIBS qwapp qwsamplegame)
    target_include_directories(bench_title PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  endif()
  qw_add_test(test_e2e_game LABEL e2e SOURCE_DIR SOURCES
    tests/e2e/StartUpTest.cpp
    tests/e2e/TitleTest.cpp
    tests/e2e/TransitionTest.cpp
    tests/e2e/MessageTest.cpp
    tests/e2e/SceneTest.cpp
    tests/e2e/FrameLoopTest.cpp
    tests/e2e/FieldTest.cpp
    tests/e2e/FieldScenesTest.cpp
    tests/e2e/FieldDrawTest.cpp
    LIBS qwsamplegame qwapp)
  if(TARGET test_e2e_game)
    target_compile_definitions(test_e2e_game PRIVATE QW_QWGAME="$<TARGET_FILE:qwgame>")
    add_dependencies(test_e2e_game qwgame)
  endif()
  qw_add_test(test_scenes_windows SOURCES tests/unit/scenes/WindowTest.cpp LIBS qwsamplegame)
  add_test(NAME e2e_play_no_display COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/PlayNoDisplay.sh ${PROJECT_SOURCE_DIR})
  set_tests_properties(e2e_play_no_display PROPERTIES LABELS e2e)
  # scripts/play.sh in a real X window: the window appears and presents the title.
  find_program(QW_XVFB_RUN_PLAY xvfb-run)
  find_program(QW_XWININFO xwininfo)
  if(QW_XVFB_RUN_PLAY AND QW_XWININFO)
    add_test(NAME e2e_play_window
             COMMAND ${PROJECT_SOURCE_DIR}/tests/unit/platform/RunUnderXvfb.sh ${QW_XVFB_RUN_PLAY}
                     ${PROJECT_SOURCE_DIR}/tests/e2e/PlayWindow.sh ${PROJECT_SOURCE_DIR} $<TARGET_FILE_DIR:qwgame>)
    set_tests_properties(e2e_play_window PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 180 SKIP_RETURN_CODE 77
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()
cmake_language(DEFER CALL qw_add_e2e_tests)
