# The battle scene: flow, commands, actions, the end of a battle and drawing.
target_sources(qw_scenes PRIVATE
  src/scenes/VS_Battle.h
  src/scenes/VS_BattleFlow.cpp
  src/scenes/VS_BattleCommands.cpp
  src/scenes/VS_BattleActions.cpp
  src/scenes/VS_BattleEnd.cpp
  src/scenes/VS_BattleDraw.cpp
)
