// The character sprite cache: loading by name, case, failures, the purge rule; and the drawing of
// walking cells per character, facing and pattern, with colour key, transparency, grey and bush depth.
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "data/RuntimeData.h"
#include "fixtures/GraphicsFixture.h"
#include "media/GR_CharSet.h"
#include "platform/Exceptions.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

// Checks the character sprite cache with sheets written to a temporary game folder, and compares
// drawn pixels with the picture's palette indexes or with reference draws. The fixture redirects
// GameFolder and owns the cache, picture and board. The drawing tests first call AcquireWritten,
// which creates the entry that DrawCharacter then addresses by index. The purge tests push bare
// entries straight into the cache's lists instead. Drawing settings are fields of the cache that
// reach a sheet at the next DrawCharacter, so they are set before that call.
TEST(TVekCharSetGraphic, PicksTheCellOfCharacterPatternAndFacing) {
  EXPECT_EQ(CharacterCellRect(5, 2, 3), Rect(96, 192, 120, 224));
  EXPECT_EQ(CharacterCellRect(0, 0, 0), Rect(0, 0, 24, 32));
  EXPECT_EQ(CharacterCellRect(3, 3, 2), Rect(264, 96, 288, 128));
  EXPECT_EQ(CharacterCellRect(7, 1, 1), Rect(240, 160, 264, 192));
  // Facings outside 0..3 show the first row, patterns outside 0..3 the standing column.
  EXPECT_EQ(CharacterCellRect(1, 4, 0), Rect(72, 0, 96, 32));
  EXPECT_EQ(CharacterCellRect(1, -1, 0), Rect(72, 0, 96, 32));
  EXPECT_EQ(CharacterCellRect(1, 0, 4), Rect(96, 0, 120, 32));
  EXPECT_EQ(CharacterCellRect(1, 0, -1), Rect(96, 0, 120, 32));
}

// Gives each test its own game folder and an empty cache. GameFolder is global, so the destructor
// must put the saved value back or later tests would look in a deleted folder.
class CharSetGame : public ::testing::Test {
 protected:
  CharSetGame() : FUsers(FRoot.Path()), FSavedGameFolder(GameFolder) {
    GameFolder = FRoot.Path() + "/game/";
    fixture::MakeCharSetPicture(Picture);
    Board.SetSize(96, 96);
  }
  ~CharSetGame() override { GameFolder = FSavedGameFolder; }

  // Writes the same Picture under whatever name is given, so sheets acquired this way differ only
  // by name and index.
  int32_t AcquireWritten(const std::string& name) {
    fixture::WriteGamePicture(GameFolder, "CharSet", name, Picture);
    return Cache.Acquire(name);
  }
  // Entries without pictures, for the purge rule.
  void AddEntries(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      // The three lists are parallel and must grow together. The name carries the index at which
      // the entry was added, which lets a purge test tell from a name which entries have moved.
      Cache.Names.push_back("Sheet" + std::to_string(Cache.Count()));
      Cache.Sheets.push_back(std::make_unique<TTavlenSheet>());
      Cache.UsedMarks.push_back(true);
    }
  }
  // Turns a board pixel back into a palette index. This only works for pixels drawn opaque and in
  // the sheet's plain colours, so the blended and grey tests compare 16-bit values instead.
  int32_t BoardIndex(int32_t x, int32_t y) const { return fixture::DecodeIndex(Board.ScanLine(y)[x]); }
  // The 24x32 cell with its bottom centre at (footX, footY) shows the picture's cell.
  ::testing::AssertionResult ShowsCell(int32_t footX, int32_t footY, const TRect& cell, int32_t firstRow = 0,
                                       int32_t rows = 32) const {
    for (int32_t j = firstRow; j < firstRow + rows; ++j) {
      // Columns 0 and 23 are left out of the comparison. Only Left and Top of the cell are read,
      // so callers may leave Right and Bottom at 0.
      for (int32_t i = 1; i < 23; ++i) {
        const int32_t expected = fixture::CharSetPixel(cell.Left + i, cell.Top + j);
        // Foot (40, 60) puts the cell's top left corner at (28, 28), so cell pixel (5, 5) is
        // looked up at board (33, 33).
        const int32_t shown = BoardIndex(footX - 12 + i, footY - 32 + j);
        if (shown != expected) {
          return ::testing::AssertionFailure()
                 << "cell pixel (" << i << ", " << j << ") shows " << shown << ", expected " << expected;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // FRoot has to stay the first member: FUsers is built from its path, and members are destroyed
  // in reverse order, so the folder outlives the guard.
  test::TTempFolder FRoot;
  test::TUserFoldersGuard FUsers;
  std::string FSavedGameFolder;
  TBitmap Picture;
  TVekCharSetGraphic Cache;
  TTavlenBoard Board;
};

TEST_F(CharSetGame, AcquireLoadsThePictureOnceAndFindsItAgainWithoutCase) {
  EXPECT_EQ(AcquireWritten("Hero"), 0);
  EXPECT_EQ(AcquireWritten("Monster"), 1);
  EXPECT_EQ(Cache.Acquire("HERO"), 0);
  EXPECT_EQ(Cache.IndexOf("monster"), 1);
  EXPECT_EQ(Cache.IndexOf("Nobody"), -1);
  EXPECT_EQ(Cache.Count(), 2);
  TTavlenSheet* sheet = Cache.GetSheet(0);
  ASSERT_NE(sheet, nullptr);
  // Four characters of 72 pixels across and two of 128 down give 288x256.
  EXPECT_EQ(sheet->Width(), 288);
  EXPECT_EQ(sheet->Height(), 256);
  // A sheet's scan line holds palette indexes, so it is compared directly, without the decoding
  // that a board pixel needs.
  EXPECT_EQ(sheet->ScanLine(200)[100], fixture::CharSetPixel(100, 200));
  EXPECT_EQ(Cache.GetSheet(2), nullptr);
  EXPECT_EQ(Cache.GetSheet(-1), nullptr);
}

TEST_F(CharSetGame, TheCacheReturnsTheSameSheetForTheSameName) {
  AcquireWritten("Hero");
  TTavlenSheet* first = Cache.GetSheet(Cache.Acquire("Hero"));
  Cache.ClearUsedMarks();
  // Clearing the marks drops no sheet: the next Acquire finds the entry by its folded name,
  // returns the same object and marks it used again.
  EXPECT_EQ(Cache.GetSheet(Cache.Acquire("hero")), first);
  EXPECT_TRUE(Cache.IsUsed(0));
}

TEST_F(CharSetGame, DoubleByteNamesAreNotFoldedInTheirTrailBytes) {
  // Two different Shift-JIS characters whose trail bytes are 'A' and 'a'.
  const std::string upper = "\x83\x41";
  const std::string lower = "\x83\x61";
  EXPECT_EQ(AcquireWritten(upper), 0);
  // Folding byte by byte would turn the trail byte 0x61 into 0x41 and wrongly find entry 0.
  EXPECT_EQ(Cache.IndexOf(lower), -1);
}

TEST_F(CharSetGame, AnUnreadablePictureRaisesOnceAndKeepsItsClearedEntry) {
  // The stream does not create folders. Without this line no file would be written, and the test
  // would meet a missing picture instead of a damaged one.
  std::filesystem::create_directories(GameFolder + "CharSet");
  std::ofstream(GameFolder + "CharSet/Broken.png") << "\x89PNG broken";
  EXPECT_THROW(Cache.Acquire("Broken"), Exception);
  ASSERT_EQ(Cache.Count(), 1);
  // The failed load still leaves an entry with a full-size sheet of index 0. That is why the
  // second Acquire returns index 0 without raising: it finds the name and does not load again.
  EXPECT_EQ(Cache.GetSheet(0)->Width(), 288);
  EXPECT_EQ(Cache.GetSheet(0)->ScanLine(10)[10], 0);
  EXPECT_EQ(Cache.Acquire("Broken"), 0);
  EXPECT_THROW(Cache.Acquire("Missing"), Exception);
  // A missing file leaves its entry in the same way, here at index 1.
  EXPECT_EQ(Cache.IndexOf("Missing"), 1);
  EXPECT_THROW(Cache.Acquire("..\\Escape"), Exception);
}

TEST_F(CharSetGame, PurgeFreesUnusedEntriesButNeverTheLast) {
  AddEntries(25);
  Cache.UsedMarks[3] = false;
  Cache.UsedMarks[24] = false;
  Cache.PurgeUnused();
  // Both entries 3 and 24 are unused, but only 3 goes. Entry 24 is the last, so it stays and moves
  // down to index 23 with its mark still false.
  ASSERT_EQ(Cache.Count(), 24);
  EXPECT_EQ(Cache.Names[3], "Sheet4");
  EXPECT_EQ(Cache.Names[23], "Sheet24");
  EXPECT_FALSE(Cache.IsUsed(23));
}

TEST_F(CharSetGame, PurgeStartsAtTwentyPicturesAndStopsBelowThem) {
  AddEntries(20);
  Cache.UsedMarks[5] = false;
  Cache.PurgeUnused();
  EXPECT_EQ(Cache.Count(), 19);
  EXPECT_EQ(Cache.IndexOf("Sheet5"), -1);

  // With 19 entries the purge does not start, so this unused entry survives and is still there for
  // the next step.
  Cache.UsedMarks[0] = false;
  Cache.PurgeUnused();
  EXPECT_EQ(Cache.Count(), 19);

  AddEntries(3);  // 22, of which the first six unused: three go, then the cache is small enough
  for (int32_t i = 0; i < 6; ++i) {
    Cache.UsedMarks[static_cast<size_t>(i)] = false;
  }
  // Removal runs from the front and checks the count as it goes: 22, 21, 20, then 19, where it
  // stops. Sheet0 to Sheet2 are gone, and Sheet3 is now first although it is unused too.
  Cache.PurgeUnused();
  EXPECT_EQ(Cache.Count(), 19);
  EXPECT_EQ(Cache.Names[0], "Sheet3");
}

TEST_F(CharSetGame, ClearEmptiesTheCacheAndResetsTheDrawingFields) {
  AddEntries(3);
  Cache.ColorKey = true;
  Cache.Transparency = 3;
  Cache.Grayscale = true;
  Cache.Clear();
  EXPECT_EQ(Cache.Count(), 0);
  EXPECT_TRUE(Cache.Sheets.empty());
  EXPECT_TRUE(Cache.UsedMarks.empty());
  EXPECT_FALSE(Cache.ColorKey);
  EXPECT_EQ(Cache.Transparency, 0);
  EXPECT_FALSE(Cache.Grayscale);
}

TEST_F(CharSetGame, TheMapsPreloadGoesThroughTheCacheInterface) {
  AcquireWritten("Hero");
  // Uses the cache only through the interface, in the order clear marks, acquire, purge. Clearing
  // must come first, or sheets from before would still count as used.
  IMapCharSetCache& asMap = Cache;
  asMap.ClearUsedMarks();
  EXPECT_FALSE(Cache.IsUsed(0));
  EXPECT_EQ(asMap.Acquire("Hero"), 0);
  asMap.PurgeUnused();
  EXPECT_EQ(Cache.Count(), 1);
}

struct TSpriteCase {
  int32_t CharIndex;
  int32_t Direction;
  int32_t Pattern;
};

// Each case is a new fixture with its own folder and cache, so the sheet drawn is always index 0.
class SpriteCells : public CharSetGame, public ::testing::WithParamInterface<TSpriteCase> {};

TEST_P(SpriteCells, DrawAtTheFootPoint) {
  const TSpriteCase& c = GetParam();
  AcquireWritten("Hero");
  Board.Clear();
  Cache.DrawCharacter(Board, 40, 60, 0, c.CharIndex, c.Direction, c.Pattern, 0, 0);
  // Works the cell out separately from CharacterCellRect, so that a mistake there cannot hide
  // itself. Pattern 3 is the standing column again, which makes the walk 0, 1, 2, 1.
  const int32_t column = c.Pattern == 3 ? 1 : c.Pattern;
  const TRect cell =
      Rect(72 * (c.CharIndex % 4) + 24 * column, 128 * (c.CharIndex / 4) + 32 * c.Direction, 0, 0);
  EXPECT_TRUE(ShowsCell(40, 60, cell));
  EXPECT_EQ(Board.ScanLine(27)[40], 0);  // nothing above the cell
  EXPECT_EQ(Board.ScanLine(60)[40], 0);  // nor below the foot
}

// Builds 8 * 4 * 4 = 128 cases.
std::vector<TSpriteCase> EverySprite() {
  std::vector<TSpriteCase> cases;
  for (int32_t n = 0; n < 8; ++n) {
    for (int32_t d = 0; d < 4; ++d) {
      for (int32_t p = 0; p < 4; ++p) {
        cases.push_back(TSpriteCase{n, d, p});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(TVekCharSetGraphic, SpriteCells, ::testing::ValuesIn(EverySprite()),
                         [](const auto& info) {
                           // Test names must be unique and free of punctuation, so the three
                           // numbers are joined with words, as in Char5Facing2Pattern3.
                           return "Char" + std::to_string(info.param.CharIndex) + "Facing" +
                                  std::to_string(info.param.Direction) + "Pattern" +
                                  std::to_string(info.param.Pattern);
                         });

TEST_F(CharSetGame, TheColourKeyShowsTheBoardThroughIndexZero) {
  AcquireWritten("Hero");
  Board.FillRect(Board.BoundsRect(), 0xFFFFFF);
  Cache.DrawCharacter(Board, 40, 60, 0, 0, 0, 0, 0, 0);
  // Board (28, 40) is column 0 of the cell and (51, 40) is column 23, both of which hold index 0
  // in this picture.
  EXPECT_EQ(Board.ScanLine(40)[28], 0);  // index 0 drawn black without the key
  Cache.ColorKey = true;
  Board.FillRect(Board.BoundsRect(), 0xFFFFFF);
  Cache.DrawCharacter(Board, 40, 60, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(Board.ScanLine(40)[28], 0xFFFF);
  EXPECT_EQ(Board.ScanLine(40)[51], 0xFFFF);
  EXPECT_TRUE(Cache.GetSheet(0)->ColorKey);
}

// Reference: the same rows drawn straight from the sheet at the given opacity.
void DrawReference(TTavlenBoard& board, TTavlenSheet& sheet, int32_t x, int32_t y, const TRect& rows,
                   int32_t opacity) {
  // The opacity stays on the sheet after the draw, so a reference draw changes what later code
  // finds there.
  sheet.Opacity = opacity;
  board.Draw(x, y, sheet, rows);
}

struct TBushCase {
  int32_t Depth;
  int32_t ClearRows;  // rows drawn at full opacity from the top; the rest at half
};

// Compares DrawCharacter with the same cell put together from one or two plain draws.
class BushDepths : public CharSetGame, public ::testing::WithParamInterface<TBushCase> {};

TEST_P(BushDepths, DrawTheLowerRowsHalfSeeThrough) {
  const TBushCase& c = GetParam();
  AcquireWritten("Hero");
  Cache.Transparency = 2;
  TTavlenSheet& sheet = *Cache.GetSheet(0);
  const TRect cell = CharacterCellRect(5, 2, 3);
  TTavlenBoard expected;
  expected.SetSize(96, 96);
  expected.FillRect(expected.BoundsRect(), 0x40C0FF);
  // Depth 1 splits the cell into rows 0 to 20 at opacity 195, drawn from y 28, and rows 21 to 31
  // at 97, drawn from y 49. Depth 3 has no upper part and depth 0 no lower one, and the two
  // conditions keep empty rectangles from being drawn.
  if (c.ClearRows > 0) {
    DrawReference(expected, sheet, 28, 28, Rect(cell.Left, cell.Top, cell.Right, cell.Top + c.ClearRows),
                  195);
  }
  if (c.ClearRows < 32) {
    DrawReference(expected, sheet, 28, 28 + c.ClearRows,
                  Rect(cell.Left, cell.Top + c.ClearRows, cell.Right, cell.Bottom), 97);
  }
  Board.FillRect(Board.BoundsRect(), 0x40C0FF);
  // Runs after the reference draws, so that the opacity checked at the end is the one this call
  // left behind.
  Cache.DrawCharacter(Board, 40, 60, 0, 5, 2, 3, c.Depth, 0);
  for (int32_t y = 0; y < 96; ++y) {
    for (int32_t x = 0; x < 96; ++x) {
      ASSERT_EQ(Board.ScanLine(y)[x], expected.ScanLine(y)[x]) << x << ", " << y;
    }
  }
  EXPECT_EQ(sheet.Opacity, c.ClearRows < 32 ? 97 : 195);  // the sheet keeps the last opacity
}

INSTANTIATE_TEST_SUITE_P(TVekCharSetGraphic, BushDepths,
                         ::testing::Values(TBushCase{0, 32}, TBushCase{1, 21}, TBushCase{2, 16},
                                           TBushCase{3, 0}),
                         [](const auto& info) { return "Depth" + std::to_string(info.param.Depth); });

TEST_F(CharSetGame, DrawsNothingForOtherDepthsSheetsAndCharacters) {
  AcquireWritten("Hero");
  Board.Clear();
  // The depths 4 and -1, the sheets 1 and -1 and the characters 8 and -1 each lie just outside
  // their range; only one sheet is loaded.
  Cache.DrawCharacter(Board, 40, 60, 0, 0, 0, 0, 4, 0);
  Cache.DrawCharacter(Board, 40, 60, 0, 0, 0, 0, -1, 0);
  Cache.DrawCharacter(Board, 40, 60, 1, 0, 0, 0, 0, 0);
  Cache.DrawCharacter(Board, 40, 60, -1, 0, 0, 0, 0, 0);
  Cache.DrawCharacter(Board, 40, 60, 0, 8, 0, 0, 0, 0);
  Cache.DrawCharacter(Board, 40, 60, 0, -1, 0, 0, 0, 0);
  for (int32_t y = 0; y < 96; ++y) {
    for (int32_t x = 0; x < 96; ++x) {
      ASSERT_EQ(Board.ScanLine(y)[x], 0) << x << ", " << y;
    }
  }
}

TEST_F(CharSetGame, ASheetTakesColourKeyAndToneEvenWhenNothingIsDrawn) {
  AcquireWritten("Hero");
  TTavlenSheet& sheet = *Cache.GetSheet(0);
  Cache.ColorKey = true;
  Cache.Grayscale = true;
  // Depth 4 draws nothing, yet the sheet's key and tone are updated, so both are set before the
  // depth is examined.
  Cache.DrawCharacter(Board, 40, 60, 0, 0, 0, 0, 4, 0);
  EXPECT_TRUE(sheet.ColorKey);
  EXPECT_EQ(sheet.ObjectColor.Saturation, 0);
  Cache.ColorKey = false;
  Cache.Grayscale = false;
  Cache.DrawCharacter(Board, 40, 60, 0, 0, 0, 0, -1, 0);
  EXPECT_FALSE(sheet.ColorKey);
  EXPECT_EQ(sheet.ObjectColor.Saturation, 100);
}

TEST_F(CharSetGame, GreyDrawsWithoutSaturationAndBackAgain) {
  AcquireWritten("Hero");
  Cache.Grayscale = true;
  Cache.DrawCharacter(Board, 40, 60, 0, 0, 0, 0, 0, 0);
  const TTavlenSheet& sheet = *Cache.GetSheet(0);
  EXPECT_EQ(sheet.ObjectColor.Saturation, 0);
  const uint8_t index = fixture::CharSetPixel(5, 5);
  // Copied now because the second draw restores the saturation and with it the colours in the
  // table.
  const uint16_t grey = sheet.ColorTable[index];
  EXPECT_EQ(Board.ScanLine(33)[33], grey);
  Cache.Grayscale = false;
  Cache.DrawCharacter(Board, 40, 60, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(sheet.ObjectColor.Saturation, 100);
  EXPECT_EQ(BoardIndex(33, 33), index);
}

TEST_F(CharSetGame, CellsAtTheBoardsEdgeAreClipped) {
  AcquireWritten("Hero");
  Board.Clear();
  // The cell's top left corner falls at (-10, -22). Facing 2 starts at picture row 64, hence the
  // 64 in the expected rows.
  Cache.DrawCharacter(Board, 2, 10, 0, 0, 2, 0, 0, 0);
  // Only the cell's bottom-right part is on the board: cell column 12 lands on x 2, row 22 on y 0.
  EXPECT_EQ(BoardIndex(2, 0), fixture::CharSetPixel(12, 64 + 22));
  EXPECT_EQ(BoardIndex(12, 9), fixture::CharSetPixel(22, 64 + 31));
}

}  // namespace
}  // namespace qw
