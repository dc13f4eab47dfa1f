# The map tree, the map files with their tile layers and tile ids, the random dungeon generator, and
# the shared random generator.
target_sources(qw_data PRIVATE
  src/data/RandomUtils.h src/data/RandomUtils.cpp
  src/data/MapEditUtils.h src/data/MapEditUtils.cpp
  src/data/MapGenerator.h src/data/MapGenerator.cpp
  src/data/VD_Map.h src/data/VD_Map.cpp
  src/data/VD_MapTree.h src/data/VD_MapTree.cpp
)
if(QW_TESTS OR QW_FUZZ)
  target_sources(qwfixture PRIVATE tests/fixtures/MapFixture.h tests/fixtures/MapFixture.cpp)
endif()
if(QW_TESTS)
  qw_add_test(test_data_maps SOURCES
    tests/unit/data/RandomUtilsTest.cpp
    tests/unit/data/MapEditUtilsTest.cpp
    tests/unit/data/MapTreeTest.cpp
    tests/unit/data/MapTest.cpp
    tests/unit/data/MapGeneratorTest.cpp
    LIBS qwfixture
  )
endif()
qw_add_fuzz_target(fuzz_map_tree SOURCES tests/fuzz/MapTreeFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/map_tree)
qw_add_fuzz_target(fuzz_map SOURCES tests/fuzz/MapFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/map)
if(QW_BENCH)
  qw_add_bench(bench_maps SOURCES bench/MapBench.cpp)
endif()
