# The main menu scene and its windows.
target_sources(qw_scenes PRIVATE
  src/scenes/VS_Menu.h src/scenes/VS_Menu.cpp src/scenes/VS_MenuUse.cpp
  src/scenes/VS_MenuText.h
  src/scenes/VS_MenuWindows.h src/scenes/VS_MenuWindows.cpp src/scenes/VS_MenuWindowsEquip.cpp
)
