# The draw component, input and the display error reports, with the platform's display, input and clock
# interfaces and their SDL and headless back ends.

target_sources(qw_platform PRIVATE
  src/platform/VirtualKeys.h
  src/platform/Clock.h
  src/platform/Display.h
  src/platform/InputDevices.h
  src/platform/KeyEvent.h
  src/platform/ErrorText.h src/platform/ErrorText.cpp
  src/platform/SystemClock.h src/platform/SystemClock.cpp
  src/platform/Platform.h src/platform/Platform.cpp
)
target_sources(qw_backend PRIVATE src/platform/PlatformFactory.cpp)
target_sources(qw_sdl PRIVATE
  src/platform/sdl/SdlKeyMap.h src/platform/sdl/SdlKeyMap.cpp
  src/platform/sdl/SdlInput.h src/platform/sdl/SdlInput.cpp
  src/platform/sdl/SdlDisplay.h src/platform/sdl/SdlDisplay.cpp
  src/platform/sdl/SdlPlatform.h src/platform/sdl/SdlPlatform.cpp
)
target_sources(qw_headless PRIVATE
  src/platform/headless/KeyScript.h src/platform/headless/KeyScript.cpp
  src/platform/headless/PngWriter.h src/platform/headless/PngWriter.cpp
  src/platform/headless/HeadlessPlatform.h src/platform/headless/HeadlessPlatform.cpp
)
target_sources(qw_media PRIVATE
  src/media/DirectDraw.h src/media/DirectDraw.cpp
  src/media/DirectShow.h src/media/DirectShow.cpp
  src/media/TavlenDraw.h src/media/TavlenDraw.cpp
  src/media/MultiInput.h src/media/MultiInput.cpp
)

if(QW_TESTS)
  qw_add_test(test_media_draw SOURCES
    tests/unit/media/TavlenDrawTest.cpp
    tests/unit/media/MultiInputTest.cpp
    tests/unit/media/DirectDrawTest.cpp
    tests/unit/media/HeadlessRunTest.cpp
    tests/unit/media/InputThreadTest.cpp
    LIBS PkgConfig::PNG
  )
  qw_add_test(test_platform_headless SOURCES
    tests/unit/platform/KeyScriptTest.cpp
    tests/unit/platform/PngWriterTest.cpp
    tests/unit/platform/HeadlessPlatformTest.cpp
    tests/unit/platform/ErrorTextTest.cpp
    LIBS PkgConfig::PNG
  )
  # The poll thread against the main thread under ThreadSanitizer, built apart from the other sanitizers.
  if(NOT QW_FUZZ)
    add_executable(test_input_tsan tests/unit/media/InputThreadTest.cpp
                   src/media/MultiInput.cpp src/platform/SystemClock.cpp
                   src/platform/sdl/SdlInput.cpp src/platform/sdl/SdlKeyMap.cpp)
    target_include_directories(test_input_tsan PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_compile_options(test_input_tsan PRIVATE -fsanitize=thread -g)
    target_link_options(test_input_tsan PRIVATE -fsanitize=thread)
    target_link_libraries(test_input_tsan PRIVATE qw_warnings PkgConfig::SDL2 Threads::Threads
                          GTest::gtest GTest::gtest_main)
    add_test(NAME test_input_tsan COMMAND test_input_tsan)
    set_tests_properties(test_input_tsan PROPERTIES LABELS unit ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
  endif()
  # The SDL back end under SDL's dummy video driver, and in a real X window when xvfb-run is there.
  qw_add_test(test_platform_sdl SOURCES tests/unit/platform/SdlDisplayTest.cpp tests/unit/platform/SdlInputTest.cpp)
  if(QW_XVFB_RUN AND TARGET test_platform_sdl)
    add_test(NAME test_platform_sdl.xvfb
             COMMAND ${PROJECT_SOURCE_DIR}/tests/unit/platform/RunUnderXvfb.sh ${QW_XVFB_RUN}
                     $<TARGET_FILE:test_platform_sdl>)
    # The X and GL libraries keep allocations of their own until exit. Alone, so that the frame timing
    # is measured on a quiet machine; skipped (77) when no X server can start; a hang ends as a failure.
    set_tests_properties(test_platform_sdl.xvfb PROPERTIES LABELS unit RUN_SERIAL TRUE TIMEOUT 180
                         SKIP_RETURN_CODE 77 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()

if(QW_BENCH)
  qw_add_bench(bench_present SOURCES bench/PresentBench.cpp)
endif()

qw_add_fuzz_target(fuzz_key_script SOURCES tests/fuzz/KeyScriptFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/key_script)
