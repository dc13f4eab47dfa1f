// Every sample character in its four facings at each bush depth, on grass, compared with a picture
// checked by eye.
#include <gtest/gtest.h>

#include "fixtures/GraphicsFixture.h"
#include "media/GR_CharSet.h"
#include "unit/media/ChipSetTestSupport.h"

namespace qw {
namespace {

// Draws a sample sheet through the character cache and compares the whole 448 by 320 board with
// the stored picture CharSetSprites. Board rows are characters, groups of four columns are depths,
// and the columns within a group are facings. GameFolder is global, so it is redirected before the
// sheet is written and restored after the last draw.
TEST(CharSetGolden, EveryCharacterFacingAndBushDepth) {
  test::TTempFolder root;
  test::TUserFoldersGuard users(root.Path());
  const std::string savedGameFolder = GameFolder;
  GameFolder = root.Path() + "/game/";
  TBitmap picture;
  fixture::MakeSampleCharSetPicture(picture);
  fixture::WriteGamePicture(GameFolder, "CharSet", "People", picture);
  TVekCharSetGraphic cache;
  const int32_t sheet = cache.Acquire("People");
  cache.ColorKey = true;
  TTavlenBoard board;
  board.SetSize(16 * 28, 8 * 40);
  board.FillRect(board.BoundsRect(), 0x3C9050);
  for (int32_t character = 0; character < 8; ++character) {
    for (int32_t depth = 0; depth < 4; ++depth) {
      for (int32_t facing = 0; facing < 4; ++facing) {
        // The foot point is the cell's bottom centre, so a 24x32 cell leaves 2 pixels free at each
        // side of its 28x40 slot and 4 above and below.
        const int32_t x = 28 * (4 * depth + facing) + 14;
        const int32_t y = 40 * character + 36;
        cache.DrawCharacter(board, x, y, sheet, character, facing, (character + facing) % 4, depth, 0);
      }
    }
  }
  GameFolder = savedGameFolder;
  EXPECT_TRUE(test::MatchesGolden(board, "CharSetSprites"));
}

}  // namespace
}  // namespace qw
