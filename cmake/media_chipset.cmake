# The tile set graphic of a map (chips, water, animated tiles, autotiles, layers) and the character
# sprite sheets with their cache.
target_sources(qw_media PRIVATE
  src/media/GR_ChipSet.h src/media/GR_ChipSet.cpp
  src/media/GR_CharSet.h src/media/GR_CharSet.cpp
)
if(QW_TESTS OR QW_FUZZ)
  target_sources(qwfixture PRIVATE tests/fixtures/GraphicsFixture.h tests/fixtures/GraphicsFixture.cpp)
endif()
if(QW_TESTS)
  qw_add_test(test_media_chipset SOURCE_DIR SOURCES
    tests/unit/media/ChipSetGraphicTest.cpp
    tests/unit/media/ChipSetDrawTest.cpp
    tests/unit/media/ChipSetLayersTest.cpp
    tests/unit/media/CharSetGraphicTest.cpp
    tests/unit/media/ChipSetGoldenTest.cpp
    tests/unit/media/CharSetGoldenTest.cpp
    LIBS qwfixture
  )
endif()
if(QW_BENCH)
  qw_add_bench(bench_chipset SOURCES bench/ChipSetBench.cpp)
endif()
