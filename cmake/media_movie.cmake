# Movie playback: the FFmpeg decoder of the platform layer and the player over the draw component.

target_sources(qw_platform PRIVATE
  src/platform/MovieDecoder.h src/platform/MovieDecoder.cpp
  src/platform/MovieSound.h src/platform/MovieSound.cpp
)
target_sources(qw_media PRIVATE
  src/media/TavlenMovie.h src/media/TavlenMovie.cpp
)

if(QW_TESTS OR QW_FUZZ)
  target_sources(qwfixture PRIVATE tests/fixtures/MovieFixture.h tests/fixtures/MovieFixture.cpp)
endif()

if(QW_TESTS)
  qw_add_test(test_platform_movie SOURCES
    tests/unit/platform/MovieDecoderTest.cpp
    tests/unit/platform/MovieSoundTest.cpp
    LIBS qwfixture
  )
  qw_add_test(test_media_movie SOURCES tests/unit/media/MoviePlaybackTest.cpp tests/unit/media/MovieSdlTest.cpp
              LIBS qwfixture PkgConfig::PNG)
endif()

qw_add_fuzz_target(fuzz_movie_container SOURCES tests/fuzz/MovieContainerFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/movie_container)
# Writes the seed corpus of fuzz_movie_container from the clip fixture (run by hand).
if(QW_TESTS AND NOT QW_FUZZ)
  add_executable(make_movie_corpus tests/fuzz/MakeMovieCorpus.cpp)
  target_link_libraries(make_movie_corpus PRIVATE qwfixture)
endif()

if(QW_BENCH AND TARGET qwfixture)
  qw_add_bench(bench_movie SOURCES bench/MovieBench.cpp LIBS qwfixture)
endif()
