// The script pictures: show, move and its easing, the effect transitions, drawing, scrolling with the
// map, loading and saving.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "unit/data/RecordTesting.h"
#include "unit/world/EffectsTestSupport.h"

namespace qw {
namespace {

using test::TEffectsGame;

// Adds shortcuts to the effects fixture, which owns the picture list, the screen and the board
// they draw on.
class PictureTest : public TEffectsGame {
 protected:
  // Dereferences without a test, so number must lie in 1 to 40; outside that GetPicture returns
  // null.
  TVekgPictureItem& Picture(int32_t number) { return *Pictures.GetPicture(number); }
  // Shows the sample picture as number 3 at (x, y) with the given effect and power, neutral otherwise.
  TVekgPictureItem& ShowSample(int32_t x, int32_t y, int32_t effect = 0, int32_t power = 0,
                               uint8_t colorKey = 0) {
    TVekgPictureItem& p = Picture(3);
    // The 0 after the coordinates makes the picture stay put when the map scrolls; tests that need
    // a scrolling one call Show themselves with 1.
    p.Show("Sample", x, y, 0, 100, 0, 0, colorKey, 100, 100, 100, 100, effect, power);
    return p;
  }
};

TEST_F(PictureTest, ListAlwaysHoldsFortyPictures) {
  EXPECT_EQ(Pictures.Count(), 40);
  EXPECT_EQ(Pictures.GetPicture(0), nullptr);
  EXPECT_EQ(Pictures.GetPicture(41), nullptr);
  EXPECT_EQ(Pictures.GetPicture(-3), nullptr);
  ASSERT_NE(Pictures.GetPicture(40), nullptr);
  EXPECT_EQ(Pictures.GetPicture(40)->Id, 40);
}

TEST_F(PictureTest, ShowWithoutEffectStoresNoPower) {
  // A power of 5 is passed along with effect 0 and must be discarded. Position, origin and target
  // all start at the same point, so a picture that has just been shown has nowhere to go.
  TVekgPictureItem& p = ShowSample(100, 80, 0, 5);
  EXPECT_EQ(p.Power, 0);
  EXPECT_EQ(p.TargetPower, 0);
  EXPECT_EQ(p.X, 100);
  EXPECT_EQ(p.OriginY, 80);
  EXPECT_EQ(p.TargetX, 100);
  EXPECT_EQ(p.TopSheet.Width(), 48);
  EXPECT_EQ(p.BottomSheet.Height(), 32);
}

TEST_F(PictureTest, MoveReachesItsTargetsInEqualStepsOnItsLastFrame) {
  TVekgPictureItem& p = ShowSample(0, 0);
  // Zoom starts at 0 like X, so both run from 0 to 100 and share one list of expected values. The
  // comparison is exact, which requires whole steps of 10 and the target itself on the tenth
  // update.
  p.Zoom = 0;
  p.Move(100, 50, 100, 40, 60, 0, 200, 100, 50, 0, 0, 10);
  std::vector<double> xs, zooms;
  for (int i = 0; i < 10; ++i) {
    p.Update();
    xs.push_back(p.X);
    zooms.push_back(p.Zoom);
  }
  const std::vector<double> expected{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  EXPECT_EQ(xs, expected);
  EXPECT_EQ(zooms, expected);
  EXPECT_EQ(p.Y, 50);
  EXPECT_EQ(p.TopTransparency, 40);
  EXPECT_EQ(p.BottomTransparency, 60);
  EXPECT_EQ(p.Red, 0);
  EXPECT_EQ(p.Green, 200);
  EXPECT_EQ(p.Saturation, 50);
  EXPECT_EQ(p.Frames, 0);
}

TEST_F(PictureTest, MoveWithoutFramesJumpsAtTheNextUpdate) {
  TVekgPictureItem& p = ShowSample(0, 0);
  p.Move(30, 40, 200, 10, 20, 50, 60, 70, 80, 0, 0, 0);
  // Move only records the targets, even with zero frames; the jump belongs to the next Update.
  EXPECT_EQ(p.X, 0);
  p.Update();
  EXPECT_EQ(p.X, 30);
  EXPECT_EQ(p.Y, 40);
  EXPECT_EQ(p.Zoom, 200);
  EXPECT_EQ(p.Blue, 70);
}

TEST_F(PictureTest, MoveOfAPictureThatScrollsAddsWhatIsStillOutstanding) {
  TVekgPictureItem& p = Picture(5);
  p.Show("Sample", 0, 0, 1, 100, 0, 0, 0, 100, 100, 100, 100, 0, 0);
  p.Move(100, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 4);
  p.Update();  // x 25, 75 still to go
  p.Move(10, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 2);
  // A second move starts from where the picture is now, 25, and adds the 75 pixels the first had
  // not yet covered: 10 + 75 = 85.
  EXPECT_EQ(p.OriginX, 25);
  EXPECT_EQ(p.TargetX, 85);
}

// One change of effect by Move, with the state expected straight after the call and before an
// update. ExpectedPower is the current value and ExpectedTargetPower the one it is heading for.
struct TTransition {
  int32_t CurrentEffect;
  int32_t NewEffect;
  int32_t ExpectedEffect;
  double ExpectedPower;
  int32_t ExpectedTargetPower;
};

class PictureEffectTransition : public PictureTest, public ::testing::WithParamInterface<TTransition> {};

// The picture is shown with power 4 (0 without an effect) and moved with power 9.
TEST_P(PictureEffectTransition, FollowsTheOrderOfTests) {
  // Showing with effect 0 stores power 0 in spite of the 4 passed in, so a 9 in those rows can
  // only come from Move.
  const TTransition& t = GetParam();
  TVekgPictureItem& p = ShowSample(0, 0, t.CurrentEffect, 4);
  p.Move(0, 0, 100, 0, 0, 100, 100, 100, 100, t.NewEffect, 9, 10);
  EXPECT_EQ(p.Effect, t.ExpectedEffect);
  EXPECT_EQ(p.Power, t.ExpectedPower);
  EXPECT_EQ(p.TargetPower, t.ExpectedTargetPower);
}

// Switching off treats the two effects differently: the wave keeps its effect number and heads for
// power 0, while the rotation loses its number at once but keeps power 4 to finish its turn. A
// number other than 0, 1 or 2 is taken over like a new effect.
INSTANTIATE_TEST_SUITE_P(Table, PictureEffectTransition,
                         ::testing::Values(TTransition{1, 1, 1, 4, 9},  // same effect eases to the new power
                                           TTransition{2, 2, 2, 4, 9},
                                           TTransition{2, 0, 2, 4, 0},  // the wave fades out
                                           TTransition{1, 0, 0, 4, 4},  // the rotation winds down
                                           TTransition{0, 1, 1, 9, 9},  // a new effect at full power
                                           TTransition{0, 2, 2, 9, 9}, TTransition{1, 2, 2, 9, 9},
                                           TTransition{2, 1, 1, 9, 9}, TTransition{0, 0, 0, 0, 0},
                                           TTransition{0, 7, 7, 9, 9}));

TEST_F(PictureTest, RotationSwitchedOffCompletesItsTurnAndStandsUpright) {
  TVekgPictureItem& p = ShowSample(0, 0, 1, 8);
  for (int i = 0; i < 5; ++i) {
    p.Update();
  }
  // Power is the angle added per update, so five updates of 8 give 40. A full turn is 256, which
  // leaves 216 and so 27 updates.
  EXPECT_EQ(p.Angle, 40);
  p.Move(0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 0);
  int updates = 0;
  while (p.Angle != 0 && updates < 100) {
    p.Update();
    ++updates;
  }
  EXPECT_EQ(updates, 27);  // 48, 56, ..., 248, then 256 becomes 0
  // Further updates must not set the picture turning again, although its power was kept.
  for (int i = 0; i < 50; ++i) {
    p.Update();
  }
  EXPECT_EQ(p.Angle, 0);
  EXPECT_EQ(p.Effect, 0);
}

TEST_F(PictureTest, RotationSwitchedOffDuringALongMoveTurnsFreelyUntilTheFramesFitOneTurn) {
  TVekgPictureItem& p = ShowSample(0, 0, 1, 8);  // a turn takes 32 frames
  p.Move(0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 100);
  std::vector<double> angles;
  for (int i = 0; i < 100; ++i) {
    p.Update();
    angles.push_back(p.Angle);
  }
  // Free turning keeps the angle within one turn and never stops while more than 32 frames are left.
  for (int i = 0; i < 67; ++i) {
    EXPECT_NE(angles[static_cast<size_t>(i)], 0) << i;
    EXPECT_LE(angles[static_cast<size_t>(i)], 256) << i;
  }
  EXPECT_EQ(angles.back(), 0);
}

TEST_F(PictureTest, WaveSwitchedOffShrinksToNothingAndKeepsItsEffect) {
  TVekgPictureItem& p = ShowSample(0, 0, 2, 4);
  p.Move(0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 4);
  std::vector<double> powers;
  for (int i = 0; i < 4; ++i) {
    p.Update();
    powers.push_back(p.Power);
  }
  // Four frames take the power from 4 to 0 in steps of 1. The phase goes on advancing meanwhile, 8
  // an update, so the wave keeps moving as it shrinks.
  EXPECT_EQ(powers, (std::vector<double>{3, 2, 1, 0}));
  EXPECT_EQ(p.Effect, 2);
  EXPECT_EQ(p.WavePhase, 32);
}

TEST_F(PictureTest, ColorKeySplitsThePictureIntoHalvesWithTheirOwnTransparency) {
  TVekgPictureItem& p = ShowSample(160, 120, 0, 0, 1);
  // The upper half becomes invisible and the lower fully visible, so the two counts show that a
  // half obeys its own value.
  p.TopTransparency = 100;
  p.BottomTransparency = 0;
  p.Draw(Board);
  // The picture covers 136..183 x 104..135; its upper half is rows 104..119.
  EXPECT_EQ(LitPixels(136, 104, 184, 120), 0);
  // The half has 48 * 16 pixels; the lower bound leaves room for those the color key makes
  // transparent.
  EXPECT_GT(LitPixels(136, 120, 184, 136), 40 * 16);
  // The middle row of an odd height belongs to the lower half.
  TVekgPictureItem& odd = Picture(4);
  odd.Show("Odd", 0, 0, 0, 100, 0, 0, 1, 100, 100, 100, 100, 0, 0);
  // Row 2 is the middle row here: empty in the upper sheet and filled in the lower, with row 1 the
  // other way round. Neither sheet may repeat a row of the other.
  EXPECT_EQ(odd.TopSheet.ScanLine(2)[4], 0);
  EXPECT_NE(odd.BottomSheet.ScanLine(2)[4], 0);
  EXPECT_NE(odd.TopSheet.ScanLine(1)[4], 0);
  EXPECT_EQ(odd.BottomSheet.ScanLine(1)[4], 0);
}

TEST_F(PictureTest, WithoutColorKeyTheWholePictureIsOpaqueAndBottomTransparencyDoesNothing) {
  TVekgPictureItem& p = ShowSample(160, 120);
  // With the color key off the lower half has no transparency of its own, so even 100 must not
  // hide it and the full 48 * 32 pixels count as lit.
  p.BottomTransparency = 100;
  p.Draw(Board);
  // Every pixel of the picture, its index-0 corners too, is drawn.
  EXPECT_EQ(LitPixels(136, 104, 184, 136), 48 * 32);
}

TEST_F(PictureTest, PositionsRoundHalvesToEven) {
  struct TCase {
    int32_t From;
    int32_t To;
    int32_t ExpectedLeft;  // left column drawn: rounded x - 24
  };
  // Half the way of one pixel gives 100.5 and 101.5, which round to the even 100 and 102. Rounding
  // halves up would turn the first into 101 and leave its expected left column dark.
  for (const TCase c : {TCase{100, 101, 100 - 24}, TCase{101, 102, 102 - 24}}) {
    Board.Clear();
    TVekgPictureItem& p = ShowSample(c.From, 120);
    p.Move(c.To, 120, 100, 0, 0, 100, 100, 100, 100, 0, 0, 2);
    p.Update();
    ASSERT_EQ(p.X, c.From + 0.5);
    p.Draw(Board);
    EXPECT_NE(At(c.ExpectedLeft, 120), 0) << c.From;
    EXPECT_EQ(At(c.ExpectedLeft - 1, 120), 0) << c.From;
  }
}

TEST_F(PictureTest, ZoomOfZeroOrLessDrawsNothing) {
  // A NaN fails every ordered comparison, so a check for zoom at or below zero would let it
  // through; it has to draw nothing as well.
  for (const double zoom : {0.0, -50.0, std::numeric_limits<double>::quiet_NaN()}) {
    TVekgPictureItem& p = ShowSample(160, 120);
    p.Zoom = zoom;
    p.Draw(Board);
    EXPECT_EQ(LitPixels(0, 0, 320, 240), 0) << zoom;
  }
}

TEST_F(PictureTest, ScreenFlashChangesPicturesAndScreenTintDoesNot) {
  ShowSample(160, 120).Draw(Board);
  const uint16_t plain = At(150, 110);
  Board.Clear();
  // The board is cleared between drawings so that the pixel compared is one drawn afresh and not
  // left from before.
  Screen.StartTint(0, 0, 0, 0, 0);
  Picture(3).Draw(Board);
  EXPECT_EQ(At(150, 110), plain);
  Board.Clear();
  Screen.StartFlash(31, 31, 31, 31, 10, 0);
  Picture(3).Draw(Board);
  EXPECT_NE(At(150, 110), plain);
}

TEST_F(PictureTest, ShakeMovesTheDrawing) {
  ShowSample(160, 120);
  Screen.ShakeX = 5;
  // The left edge of the picture moves from 136 to 141, so column 140 has to stay empty.
  Picture(3).Draw(Board);
  EXPECT_NE(At(136 + 5, 120), 0);
  EXPECT_EQ(At(136 + 4, 120), 0);
}

TEST_F(PictureTest, ScrollingMovesOnlyPicturesThatScrollWithTheMap) {
  TVekgPictureItem& fixed = ShowSample(100, 100);
  TVekgPictureItem& scrolling = Picture(7);
  scrolling.Show("Sample", 100, 100, 1, 100, 0, 0, 0, 100, 100, 100, 100, 0, 0);
  Pictures.ScrollRight(32);
  EXPECT_EQ(fixed.X, 100);
  // Scroll amounts are sixteenths of a pixel: 32 moves the picture by 2 and 8 by half a pixel,
  // against the direction of the scroll. Origin and target shift with the position, so a move
  // under way keeps its remaining distance.
  EXPECT_EQ(scrolling.X, 98);
  EXPECT_EQ(scrolling.TargetX, 98);
  EXPECT_EQ(scrolling.OriginX, 98);
  Pictures.ScrollLeft(8);
  EXPECT_EQ(scrolling.X, 98.5);
  Pictures.ScrollDown(16);
  EXPECT_EQ(scrolling.Y, 99);
  Pictures.ScrollUp(48);
  EXPECT_EQ(scrolling.TargetY, 102);
}

TEST_F(PictureTest, EraseStopsTheDrawingAndKeepsTheOtherFields) {
  TVekgPictureItem& p = ShowSample(160, 120);
  // Erasing clears the name and releases the sheets, which is what stops the drawing; the position
  // stays readable for a later use of the number.
  Pictures.EraseAll();
  EXPECT_TRUE(p.FileName.empty());
  EXPECT_EQ(p.BottomSheet.Width(), 0);
  EXPECT_EQ(p.X, 160);
  p.Draw(Board);
  EXPECT_EQ(LitPixels(0, 0, 320, 240), 0);
}

TEST_F(PictureTest, NamesThatLeaveThePictureFolderShowNothing) {
  for (const char* name :
       {"..\\..\\Sample", "..\\Picture\\Sample", "Picture\\Sample", "/etc/passwd", "C:Sample", "\\Sample"}) {
    // A good picture is shown first, so the empty sheet proves that the refused name also removed
    // what was there. Unlike a missing file, such a name does not raise.
    TVekgPictureItem& p = ShowSample(160, 120);
    EXPECT_NO_THROW(p.Show(name, 160, 120, 0, 100, 0, 0, 0, 100, 100, 100, 100, 0, 0)) << name;
    EXPECT_EQ(p.BottomSheet.Width(), 0) << name;
    p.Draw(Board);
    EXPECT_EQ(LitPixels(0, 0, 320, 240), 0) << name;
  }
}

TEST_F(PictureTest, AMissingPictureFileRaises) {
  EXPECT_THROW(Picture(1).Show("Nowhere", 0, 0, 0, 100, 0, 0, 0, 100, 100, 100, 100, 0, 0), EFOpenError);
}

TEST_F(PictureTest, SaveDuringAMoveAndLoadGoesOnAsWithoutTheSave) {
  TVekgPictureItem& p = ShowSample(10, 20, 1, 3, 1);
  p.Move(200, 150, 150, 30, 70, 50, 150, 120, 80, 1, 7, 20);
  // Saves with 7 of 20 frames done. The later twenty updates run through the 13 that remain and 7
  // beyond, so the end of the move is compared too.
  for (int i = 0; i < 7; ++i) {
    Pictures.Update();
  }
  TVekgPicture loaded;
  test::Load(loaded, test::Saved(Pictures));
  // Saving the loaded list must give identical bytes, which shows that loading changed no stored
  // value. The sheet width shows that the image is usable after loading as well.
  EXPECT_EQ(test::Saved(loaded), test::Saved(Pictures));
  TVekgPictureItem& q = *loaded.GetPicture(3);
  EXPECT_EQ(q.BottomSheet.Width(), 48);
  for (int i = 0; i < 20; ++i) {
    Pictures.Update();
    loaded.Update();
  }
  EXPECT_EQ(test::Saved(loaded), test::Saved(Pictures));
  TTavlenBoard other;
  other.SetSize(320, 240);
  Pictures.Draw(Board);
  loaded.Draw(other);
  EXPECT_EQ(std::vector<uint16_t>(Board.Bits(), Board.Bits() + 320 * 240),
            std::vector<uint16_t>(other.Bits(), other.Bits() + 320 * 240));
}

TEST_F(PictureTest, LoadKeepsExactlyThePicturesOneToForty) {
  TVekgPicture saved;
  // Clear drops the forty usual entries, so the saved list holds only 0, 3 and 77. Loading has to
  // discard 0 and 77 and put back the missing numbers.
  saved.Clear();
  saved.GetOrCreate(3).X = 5;
  saved.GetOrCreate(77).X = 6;
  saved.GetOrCreate(0);
  TVekgPicture loaded;
  test::Load(loaded, test::Saved(saved));
  EXPECT_EQ(loaded.Count(), 40);
  EXPECT_EQ(loaded.GetPicture(3)->X, 5);
  EXPECT_EQ(loaded.FindById(77), nullptr);
  // A list that ends early raises, and the list still holds its pictures.
  test::TBytes bytes = test::Saved(Pictures);
  // Half the data ends inside the list. The read error reaches the caller, but only after the list
  // has its forty entries again, so later lookups still find their pictures.
  bytes.resize(bytes.size() / 2);
  EXPECT_THROW(test::Load(loaded, bytes), EReadError);
  EXPECT_EQ(loaded.Count(), 40);
}

TEST_F(PictureTest, LoadedValuesThatCannotBeUsedAreMadeSafe) {
  TVekgPictureItem& p = ShowSample(10, 20);
  // Saving writes these values as they are and loading replaces them: a negative frame count, a
  // NaN position and an infinite angle become 0, an infinite zoom becomes 100. Update and Draw
  // then run on the replaced values.
  p.Frames = -5;
  p.X = std::numeric_limits<double>::quiet_NaN();
  p.Zoom = std::numeric_limits<double>::infinity();
  p.Angle = -std::numeric_limits<double>::infinity();
  TVekgPicture loaded;
  test::Load(loaded, test::Saved(Pictures));
  TVekgPictureItem& q = *loaded.GetPicture(3);
  EXPECT_EQ(q.Frames, 0);
  EXPECT_EQ(q.X, 0);
  EXPECT_EQ(q.Zoom, 100);
  EXPECT_EQ(q.Angle, 0);
  q.Update();
  q.Draw(Board);
}

TEST_F(PictureTest, ExtremeValuesDrawWithoutFault) {
  // Converting a double outside the range of an integer type is undefined in C++, so positions,
  // angles and sizes like these must be limited before they become pixel numbers. There are no
  // expectations; the test passes if every call returns.
  const double big = 1e12;
  for (const int32_t effect : {0, 1, 2}) {
    TVekgPictureItem& p = ShowSample(160, 120, effect, 2000000000);
    p.Zoom = 100000;
    p.X = -big;
    p.Update();
    p.Draw(Board);
    p.Zoom = 0.001;
    p.X = big;
    p.Angle = big;
    p.Draw(Board);
    p.Zoom = 5000;
    p.X = 160;
    p.Draw(Board);
  }
  // The distances to both ends of the 32-bit range, as well as the largest frame count, must be
  // worked out without integer overflow.
  Picture(3).Move(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 100, 0, 0, 100,
                  100, 100, 100, 0, 0, std::numeric_limits<int32_t>::max());
  Picture(3).Update();
}

}  // namespace
}  // namespace qw
