# The field scene, the save and load scene, name entry, the shop and the debug scene.
target_sources(qw_scenes PRIVATE
  src/scenes/VS_Field.h src/scenes/VS_Field.cpp
  src/scenes/VS_SaveFile.h src/scenes/VS_SaveFile.cpp
  src/scenes/VS_Name.h src/scenes/VS_Name.cpp
  src/scenes/VS_Shop.h src/scenes/VS_Shop.cpp
  src/scenes/VS_Debug.h src/scenes/VS_Debug.cpp
)
