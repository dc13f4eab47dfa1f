# The sample game builder qwsample and its test. qwsample writes the player's own sample game folder
# (scripts/sample.sh) with the fixture writers, so it is there when qwfixture is (QW_TESTS); the test loads
# back everything the builder writes with the player's readers and graphics.
if(TARGET qwfixture AND NOT QW_FUZZ)
  add_library(qwsamplegame STATIC
    tools/qwsample/SampleGame.h tools/qwsample/SampleGame.cpp
    tools/qwsample/SampleDataBase.cpp
    tools/qwsample/SampleMaps.cpp
    tools/qwsample/SamplePictures.cpp
    tools/qwsample/SampleAudio.cpp
  )
  target_include_directories(qwsamplegame PUBLIC ${PROJECT_SOURCE_DIR}/tools/qwsample)
  target_link_libraries(qwsamplegame PUBLIC qwfixture)

  add_executable(qwsample tools/qwsample/main.cpp)
  target_link_libraries(qwsample PRIVATE qwsamplegame)
endif()

if(QW_TESTS)
  qw_add_test(test_tools_sample SOURCES tests/unit/tools/SampleGameTest.cpp LIBS qwsamplegame)
endif()
