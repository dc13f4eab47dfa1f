# The system graphic with the text renderer, and the battle animation graphic.
target_sources(qw_media PRIVATE
  src/media/GR_System.h src/media/GR_System.cpp
  src/media/GR_Animation.h src/media/GR_Animation.cpp
)
# The special glyphs that "$A".."$z" draw in text.
qw_embed_resource(EXFONT assets/EXFONT.bmp)

if(QW_TESTS OR QW_FUZZ)
  target_sources(qwfixture PRIVATE tests/fixtures/SystemGraphicFixture.h tests/fixtures/SystemGraphicFixture.cpp)
endif()

if(QW_TESTS)
  qw_add_test(test_media_sysgraphic SOURCE_DIR SOURCES
    tests/unit/media/SystemGraphicTest.cpp
    tests/unit/media/SystemGraphicTextTest.cpp
    tests/unit/media/BattleAnimTest.cpp
    tests/unit/media/SystemGraphicGoldenTest.cpp
    LIBS qwfixture
  )
endif()
if(QW_BENCH)
  qw_add_bench(bench_text SOURCES bench/TextBench.cpp)
endif()
