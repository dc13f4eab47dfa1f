# The file resolver for game names, ini files and the settings store that stands in for the registry.
target_sources(qw_platform PRIVATE
  src/platform/Resolver.h src/platform/Resolver.cpp
  src/platform/IniFile.h src/platform/IniFile.cpp
  src/platform/Settings.h src/platform/Settings.cpp
)
if(QW_TESTS)
  qw_add_test(test_platform_files SOURCES
    tests/unit/platform/ResolverTest.cpp
    tests/unit/platform/IniFileTest.cpp
    tests/unit/platform/SettingsTest.cpp
  )
endif()
qw_add_fuzz_target(fuzz_ini_file SOURCES tests/fuzz/IniFileFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/ini_file)
