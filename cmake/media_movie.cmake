# Movie playback: the FFmpeg decoder of the platform layer and the player over the draw component.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)

target_sources(qwcore PRIVATE
  src/platform/MovieDecoder.h src/platform/MovieDecoder.cpp
)
target_link_libraries(qwcore PUBLIC PkgConfig::FFMPEG)

if(QW_TESTS OR QW_FUZZ)
  target_sources(qwfixture PRIVATE tests/fixtures/MovieFixture.h tests/fixtures/MovieFixture.cpp)
endif()

if(QW_TESTS)
  qw_add_test(test_platform_movie SOURCES
    tests/unit/platform/MovieDecoderTest.cpp
    LIBS qwfixture
  )
endif()
