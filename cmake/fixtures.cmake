# qwfixture: code that builds game files and folders with our own writers, for tests and tools.
# Each group adds its fixture sources with target_sources(qwfixture PRIVATE ...) in its own list file.
add_library(qwfixture STATIC tests/fixtures/Fixture.h tests/fixtures/Fixture.cpp)
target_include_directories(qwfixture PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(qwfixture PUBLIC qwcore)
