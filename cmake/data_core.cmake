# Stream utilities, helpers, catalogs and the chunk format, error messages.
target_sources(qw_data PRIVATE
  src/data/StreamUtils.h src/data/StreamUtils.cpp
  src/data/HelperUtils.h src/data/HelperUtils.cpp
  src/data/ErrorMessage.h src/data/ErrorMessage.cpp
  src/data/Catalog.h src/data/Catalog.cpp
  src/data/CatalogFields.h
)
if(QW_TESTS)
  qw_add_test(test_data_core SOURCES
    tests/unit/data/StreamUtilsTest.cpp
    tests/unit/data/HelperUtilsTest.cpp
    tests/unit/data/ErrorMessageTest.cpp
    tests/unit/data/CatalogTest.cpp
    tests/unit/data/CatalogFieldsTest.cpp
  )
endif()
qw_add_fuzz_target(fuzz_catalog_record SOURCES tests/fuzz/CatalogRecordFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/catalog_record)
qw_add_corpus_runner_checks(fuzz_catalog_record)
if(QW_BENCH)
  qw_add_bench(bench_catalog SOURCES bench/CatalogBench.cpp)
endif()
