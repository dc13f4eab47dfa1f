// Battlers drawn onto the board and compared with pictures checked by eye (tests/unit/world/golden): a
// hero swinging with the weapon in front, a monster under its own flash, and a damage number at timer
// 63. After an intended change of the drawing, regenerate them and look at them again:
//   QW_UPDATE_GOLDEN=1 build/dev/test_world_battlers --gtest_filter='BattlerCapture.*'
#include <cmath>

#include <gtest/gtest.h>

#include "data/VD_Animation2.h"
#include "data/VD_Item.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "data/VD_System.h"
#include "fixtures/SystemGraphicFixture.h"
#include "support/GameFolderGuard.h"
#include "support/GoldenPicture.h"
#include "support/TempFolder.h"
#include "unit/world/BattlerTestSupport.h"
#include "world/SaveData.h"
#include "world/VGD_Monster.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_System.h"

namespace qw {
namespace {

std::string Golden(const char* name) {
  return std::string(QW_SOURCE_DIR) + "/tests/unit/world/golden/" + name;
}

// An 8-bit picture whose index i is a colour of its own; index 0 (the key) is magenta.
void Picture(TBitmap& bitmap, int32_t width, int32_t height) {
  bitmap.SetFormat(pf8bit, width, height);
  bitmap.Palette.assign(256, TPaletteEntry{});
  bitmap.Palette[0] = TPaletteEntry{255, 0, 255, 0};
  bitmap.Palette[1] = TPaletteEntry{40, 40, 60, 0};     // outline
  bitmap.Palette[2] = TPaletteEntry{230, 190, 150, 0};  // skin
  bitmap.Palette[3] = TPaletteEntry{40, 90, 200, 0};    // tunic
  bitmap.Palette[4] = TPaletteEntry{200, 200, 220, 0};  // blade
  bitmap.Palette[5] = TPaletteEntry{120, 70, 20, 0};    // hilt
  bitmap.Palette[6] = TPaletteEntry{60, 180, 80, 0};    // slime
  bitmap.Palette[7] = TPaletteEntry{240, 250, 240, 0};  // eyes
}

void Fill(TBitmap& bitmap, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index) {
  for (int32_t y = std::max(0, y0); y < std::min(bitmap.Height(), y1); ++y) {
    for (int32_t x = std::max(0, x0); x < std::min(bitmap.Width(), x1); ++x) {
      bitmap.ScanLine(y)[x] = index;
    }
  }
}

// Three 48x48 cells of a figure facing left, its arm lower in each cell.
void HeroStrip(TBitmap& bitmap) {
  Picture(bitmap, 144, 48);
  for (int32_t cell = 0; cell < 3; ++cell) {
    const int32_t x = cell * 48;
    Fill(bitmap, x + 18, 6, x + 30, 18, 2);   // head
    Fill(bitmap, x + 17, 5, x + 31, 7, 1);    // hair line
    Fill(bitmap, x + 16, 18, x + 32, 36, 3);  // body
    Fill(bitmap, x + 18, 36, x + 22, 46, 1);  // legs
    Fill(bitmap, x + 26, 36, x + 30, 46, 1);
    Fill(bitmap, x + 8, 20 + cell * 5, x + 16, 24 + cell * 5, 2);  // arm
  }
}

// Three 64x64 cells of a sword swung down to the left.
void SwordStrip(TBitmap& bitmap) {
  Picture(bitmap, 192, 64);
  for (int32_t cell = 0; cell < 3; ++cell) {
    const int32_t x = cell * 64;
    for (int32_t i = 0; i < 22; ++i) {
      const int32_t px = x + 22 - i + cell * 4;
      const int32_t py = 26 - i + cell * 9;
      Fill(bitmap, px, py, px + 3, py + 3, 4);
    }
    Fill(bitmap, x + 20 + cell * 4, 26 + cell * 9, x + 27 + cell * 4, 30 + cell * 9, 5);
  }
}

void SlimePicture(TBitmap& bitmap) {
  Picture(bitmap, 64, 48);
  for (int32_t y = 0; y < 48; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = (x - 31.5) / 30.0;
      const double dy = (y - 30.0) / 18.0;
      if (dx * dx + dy * dy < 1 && y > 10) {
        bitmap.ScanLine(y)[x] = dx * dx + dy * dy > 0.8 ? 1 : 6;
      }
    }
  }
  Fill(bitmap, 20, 24, 26, 30, 7);
  Fill(bitmap, 38, 24, 44, 30, 7);
}

// Digit glyphs of seven segments in a 6x12 cell.
TGlyphCell DigitGlyph(char digit) {
  static const char* segments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                     "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
  TGlyphCell cell;
  cell.Width = 6;
  for (const char* s = segments[digit - '0']; *s; ++s) {
    for (int32_t i = 1; i <= 3; ++i) {
      switch (*s) {
        case 'a':
          cell.SetInk(i, 1);
          break;
        case 'b':
          cell.SetInk(4, i + 1);
          break;
        case 'c':
          cell.SetInk(4, i + 5);
          break;
        case 'd':
          cell.SetInk(i, 9);
          break;
        case 'e':
          cell.SetInk(0, i + 5);
          break;
        case 'f':
          cell.SetInk(0, i + 1);
          break;
        default:
          cell.SetInk(i, 5);
          break;
      }
    }
  }
  return cell;
}

class BattlerCapture : public testing::Test {
 protected:
  BattlerCapture() : Guard(Folder.Path()), Save(Glyphs) {
    TBitmap hero, sword, slime;
    HeroStrip(hero);
    SwordStrip(sword);
    SlimePicture(slime);
    fixture::WritePicture(hero, Folder.Path() + "/BattleCharSet/Hero.bmp");
    fixture::WritePicture(sword, Folder.Path() + "/BattleWeapon/Sword.bmp");
    fixture::WritePicture(slime, Folder.Path() + "/Monster/Slime.bmp");
    Board.SetSize(320, 240);
    Board.FillRect(Board.BoundsRect(), 0x503020);
  }

  test::TTempFolder Folder;
  test::TGameFolderGuard Guard;
  test::TBattlerDataBase Db;
  fixture::TTestGlyphSource Glyphs;
  TVekgSaveData Save;
  TTavlenBoard Board;
};

TEST_F(BattlerCapture, HeroSwingsWithTheWeaponInFront) {
  TVekPlayerItem& record = VekPlayer->Add();
  record.BattlerAnimation = 1;
  VekAnimation2->Clear();
  TVekAnimation2Item& set = VekAnimation2->Add();
  set.Poses.Clear();
  for (int32_t pose = 0; pose < 32; ++pose) {
    set.Poses.Add().FileName = "Hero";
  }
  set.Weapons.Clear();
  set.Weapons.Add().FileName = "Sword";
  TVekItemItem& sword = VekItem->Add();
  sword.Kind = ikWeapon;
  TVekCBADataItem& entry = sword.BattleAnimations.GetOrCreate(1);
  entry.EntryKind = 0;
  entry.WeaponIndex = 0;
  VekgPlayer->Reset();
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  hero.SetEquipment(0, sword.Id);
  hero.BuildBattleSprites();
  hero.Motion = bmFirstHand;
  hero.Facing = 1;
  hero.CurrentHand = 0;
  hero.X = 100;
  hero.Y = 120;
  hero.PoseCell = 1;
  hero.DrawBattler(Board);
  hero.Facing = 0;
  hero.X = 200;
  hero.PoseCell = 2;
  hero.DrawBattler(Board);  // facing left: the weapon behind the figure
  EXPECT_TRUE(test::MatchesGoldenPicture(Board, Golden("HeroWeaponInFront.png")));
}

TEST_F(BattlerCapture, AMonsterUnderItsOwnFlash) {
  TVekMonsterItem& record = VekMonster->Add();
  record.GraphicName = "Slime";
  TVekgMonsterItem plain(1);
  plain.SetMonster(record.Id);
  plain.X = 100;
  plain.Y = 120;
  plain.DrawBattler(Board);
  TVekgMonsterItem flashed(2);
  flashed.SetMonster(record.Id);
  flashed.X = 220;
  flashed.Y = 120;
  flashed.Facing = 1;
  flashed.StartFlash(31, 31, 0, 20, 10);
  flashed.DrawBattler(Board);
  EXPECT_TRUE(test::MatchesGoldenPicture(Board, Golden("MonsterFlashed.png")));
}

TEST_F(BattlerCapture, ADamageNumberAtTimerSixtyThree) {
  TBitmap system;
  fixture::MakeSystemPicture(system);
  fixture::WritePicture(system, Folder.Path() + "/System/Sys.bmp");
  for (char c = '0'; c <= '9'; ++c) {
    Glyphs.Glyphs[std::string(1, c)] = DigitGlyph(c);
  }
  VekgSystem->SetSystemGraphic("Sys", 0, 0);
  test::TTestUnit unit;
  unit.X = 160;
  unit.Y = 120;
  unit.RenderDamage(1234, 0);
  unit.DamageTimer = 63;
  unit.DrawDamage(Board, 0, 0);
  unit.X = 100;
  unit.RenderDamage(56, 9);
  unit.DamageTimer = 127;
  unit.DrawDamage(Board, 0, 0);  // the top of the rise at 127 is where it began
  unit.DamageTimer = 128;
  unit.X = 40;
  unit.DrawDamage(Board, 0, 0);  // still waiting: nothing
  EXPECT_TRUE(test::MatchesGoldenPicture(Board, Golden("DamageNumber.png")));
}

}  // namespace
}  // namespace qw
