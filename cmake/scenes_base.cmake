# The scene base with its fades and transitions, the window base, the message window, the standard
# windows, the title and game-over scenes.
target_sources(qw_scenes PRIVATE
  src/scenes/VS_World.h src/scenes/VS_World.cpp
  src/scenes/VS_Base.h src/scenes/VS_Base.cpp
  src/scenes/GameWindows.h src/scenes/GameWindows.cpp
  src/scenes/VS_StdWindows.h src/scenes/VS_StdWindows.cpp
  src/scenes/VS_Message.h src/scenes/VS_Message.cpp
  src/scenes/VS_MessageCodes.h src/scenes/VS_MessageCodes.cpp
  src/scenes/VS_MessageHost.h src/scenes/VS_MessageHost.cpp
  src/scenes/VS_Title.h src/scenes/VS_Title.cpp
)

# The start-up logo of the title scene (drawn by tools/logo).
qw_embed_resource(LOGO1 assets/LOGO1.xyz)
