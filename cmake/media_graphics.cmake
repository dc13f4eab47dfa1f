# Sources, tests and libraries of this group.

# --- Glyphs: the platform's glyph source (FreeType, fontconfig, CP932 through iconv, zlib for .pcf.gz) ---
target_sources(qw_platform PRIVATE
  src/platform/Glyphs.h src/platform/Glyphs.cpp
  src/platform/GlyphFontFiles.h src/platform/GlyphFontFiles.cpp
  src/platform/GlyphFreeType.h src/platform/GlyphFreeType.cpp
)

# --- EXFONT: the special glyphs, drawn as text pictures in tools/exfont/ and committed as assets/EXFONT.bmp.
# `cmake --build <dir> --target exfont` writes the picture again after a change of the pictures.
add_executable(qw_make_exfont tools/exfont/MakeExFont.cpp tools/exfont/ExFontBitmap.cpp)
target_include_directories(qw_make_exfont PRIVATE ${PROJECT_SOURCE_DIR}/tools)
target_link_libraries(qw_make_exfont PRIVATE qw_warnings qw_sanitize)
add_custom_target(exfont COMMAND qw_make_exfont ${PROJECT_SOURCE_DIR}/assets/EXFONT.bmp
                  COMMENT "Writing assets/EXFONT.bmp")

if(QW_TESTS)
  qw_add_test(test_glyphs SOURCES
    tests/unit/platform/GlyphCodesTest.cpp
    tests/unit/platform/GlyphSourceTest.cpp
    tests/unit/platform/GlyphFontFilesTest.cpp
    tests/unit/platform/GlyphExFontTest.cpp
    tools/exfont/ExFontBitmap.cpp
  )
  if(TARGET test_glyphs)
    target_include_directories(test_glyphs PRIVATE ${PROJECT_SOURCE_DIR}/tools)
    target_compile_definitions(test_glyphs PRIVATE QW_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  endif()
endif()
if(QW_BENCH)
  qw_add_bench(bench_glyphs SOURCES bench/GlyphBench.cpp)
endif()
