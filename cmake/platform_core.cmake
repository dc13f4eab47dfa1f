# Streams, exceptions and the user's folders.
target_sources(qw_platform PRIVATE
  src/platform/Exceptions.h
  src/platform/PosixFiles.h src/platform/PosixFiles.cpp
  src/platform/Streams.h src/platform/Streams.cpp
  src/platform/Folders.h src/platform/Folders.cpp
)
if(QW_TESTS)
  qw_add_test(test_platform_core SOURCES
    tests/unit/platform/StreamsTest.cpp
    tests/unit/platform/FoldersTest.cpp
    tests/unit/platform/PosixFilesTest.cpp
  )
endif()
