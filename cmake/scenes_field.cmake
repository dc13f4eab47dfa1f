# The field scene, the save and load scene, name entry, the shop and the debug scene.
target_sources(qw_scenes PRIVATE
  src/scenes/VS_Field.h src/scenes/VS_Field.cpp
  src/scenes/VS_SaveFile.h src/scenes/VS_SaveFile.cpp
  src/scenes/VS_Name.h src/scenes/VS_Name.cpp
  src/scenes/VS_Shop.h src/scenes/VS_Shop.cpp
  src/scenes/VS_Debug.h src/scenes/VS_Debug.cpp
)

# The field frame's benchmark runs on the sample game, whose list file comes later.
function(qw_add_field_bench)
  if(QW_BENCH AND TARGET qwsamplegame)
    qw_add_bench(bench_field SOURCES bench/FieldBench.cpp LIBS qwsamplegame)
    target_include_directories(bench_field PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL qw_add_field_bench)
