# Sheets, palettes and colour control, the board and its blits, the picture readers, built-in resources.
target_sources(qwcore PRIVATE
  src/media/TavlenBoard.h src/media/TavlenBoard.cpp
)
