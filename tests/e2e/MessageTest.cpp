// The message window driven frame by frame on the headless display with scripted keys: every text code,
// the typing speeds, choices, number input, the inn check, the edge texts, and pictures checked by eye.
#include <gtest/gtest.h>

#include "e2e/GameRun.h"
#include "e2e/SceneHarness.h"
#include "scenes/VS_Message.h"
#include "scenes/VS_MessageCodes.h"
#include "scenes/VS_MessageHost.h"
#include "world/VGD_PartyInfo.h"

namespace qw::test {
namespace {

std::string Golden(const std::string& name) {
  return std::string(QW_SOURCE_DIR) + "/tests/e2e/golden/messages/" + name + ".png";
}

// A message window outside the field (no opening animation) with one frame a step.
class TMessageRun {
 public:
  explicit TMessageRun(const std::string& keys = "", std::vector<int64_t> captures = {},
                       int32_t scene = scTitle)
      : Harness(keys, std::move(captures)) {
    VekgSystem->SceneId = static_cast<uint8_t>(scene);
    VekMessageWindow = &Window;
  }
  ~TMessageRun() { VekMessageWindow = nullptr; }

  void Step(int32_t count = 1) {
    for (int32_t i = 0; i < count; ++i) {
      Input->Update();
      Window.Update();
      TTavlenBoard& board = Harness.Board();
      board.FillRect(board.BoundsRect(), 0x402010);
      Window.Draw();
      Harness.Draw().Present();
      Harness.Draw().WaitFrame();
    }
  }
  // Steps until every line is out; the number of steps taken.
  int32_t TypeAll(int32_t limit = 500) {
    int32_t steps = 0;
    while (Window.LineIndex < Window.LineCount() && steps < limit) {
      Step();
      ++steps;
    }
    return steps;
  }

  TSceneHarness Harness;
  TVekMessageWindow Window;
};

TEST(MessageText, ExpandsNamesVariablesAndSpacesWhenAdded) {
  TMessageRun run;
  VekgSystem->SetVariable(5, -42);
  EXPECT_EQ(ExpandMessageLine("v=\\V[5] w=\\v[6]"), "v=-42 w=0");
  EXPECT_EQ(ExpandMessageLine("a\\_b"),
            "a\x01"
            "b");
  EXPECT_EQ(ExpandMessageLine("a\\\\b"), "a\\\\b");
  EXPECT_EQ(ExpandMessageLine("\\C[2]x\\!"), "\\C[2]x\\!");
  // A trail byte 0x5C is part of its character, never a code.
  EXPECT_EQ(ExpandMessageLine("\x95\x5C"
                              "V[5]"),
            "\x95\x5C"
            "V[5]");
  // A lone backslash or a cut double-byte character ends the line as it is.
  EXPECT_EQ(ExpandMessageLine("end\\"), "end\\");
  EXPECT_EQ(ExpandMessageLine("cut\x95"), "cut\x95");
  // A value that does not fit keeps the last one that did; an unterminated code ends with the line.
  VekgSystem->SetVariable(12, 7);
  EXPECT_EQ(ExpandMessageLine("\\V[12"), "7");
  EXPECT_EQ(ExpandMessageLine("\\V[12x]!"), "7!");
}

TEST(MessageText, AMissingHeroRaisesTheMissingHeroMessage) {
  TMessageRun run;
  for (const char* text : {"\\N", "\\N[]", "\\N[99]"}) {
    try {
      ExpandMessageLine(text);
      ADD_FAILURE() << text;
    } catch (const Exception& error) {
      EXPECT_STREQ(error.what(), "Event script referenced a hero that does not exist.") << text;
    }
  }
  // The leader of an empty party is missing too.
  while (VekgPartyInfo->MemberCount > 0) {
    VekgPartyInfo->RemoveMember(VekgPartyInfo->GetMemberId(0));
  }
  EXPECT_THROW(ExpandMessageLine("\\N[0]"), Exception);
  EXPECT_NO_THROW(ExpandMessageLine("\\N[1]"));
}

TEST(MessageText, ReadCodeNumberKeepsTheLastGoodValue) {
  struct TCase {
    const char* Text;
    int32_t Value;
    size_t End;
  } cases[] = {{"[12]x", 12, 4},
               {"x", -1, 0},
               {"[]", -1, 2},
               {"[-3]", -3, 4},
               {"[2147483647]", 2147483647, 12},
               {"[21474836470]", 2147483647, 13},
               {"[4a]", 4, 4},
               {"[7", 7, 2},
               {"[", -1, 1}};
  for (const TCase& c : cases) {
    size_t pos = 0;
    EXPECT_EQ(TVekMessageWindow::ReadCodeNumber(c.Text, pos), c.Value) << c.Text;
    EXPECT_EQ(pos, c.End) << c.Text;
  }
}

TEST(MessageText, PiecesAreOneCharacterOrTwoSingleBytesAtSpeedOne) {
  EXPECT_EQ(PieceLength("abc", 0, 1), 2u);
  EXPECT_EQ(PieceLength("abc", 0, 2), 1u);
  EXPECT_EQ(PieceLength("a", 0, 1), 1u);
  EXPECT_EQ(PieceLength("a\\", 0, 1), 1u);
  EXPECT_EQ(PieceLength("a\x95\x5C", 0, 1), 1u);
  EXPECT_EQ(PieceLength("\x95\x5C"
                        "a",
                        0, 1),
            2u);
  EXPECT_EQ(PieceLength("\x95", 0, 1), 1u);
  EXPECT_EQ(PieceLength("a$", 0, 1), 1u);
  EXPECT_EQ(PieceLength("$A", 0, 5), 2u);
  EXPECT_EQ(PieceLength("$$", 0, 1), 2u);
  EXPECT_EQ(PieceAdvance("ab"), 12);
  EXPECT_EQ(PieceAdvance("$$"), 6);
  EXPECT_EQ(PieceAdvance("\x01"
                         "a"),
            9);
}

TEST(MessageWindow, TypesTwoCharactersAFrameAtSpeedOneAndEndsTwoFramesLater) {
  TMessageRun run("12 ENTER\n");
  run.Window.Open();
  run.Window.AddLine("ABCDE");
  run.Step();
  EXPECT_EQ(run.Window.ByteIndex, 2);
  run.Step();
  EXPECT_EQ(run.Window.ByteIndex, 4);
  run.Step();
  EXPECT_EQ(run.Window.LineIndex, 1);
  EXPECT_EQ(run.Window.Wait, 1);
  run.Step(8);  // the wait, then end handling without a key
  EXPECT_TRUE(run.Window.IsOpen());
  run.Step();  // frame 11: the key of frame 12 comes next
  run.Step();
  EXPECT_FALSE(run.Window.IsOpen());
  run.Step(7);
  EXPECT_FALSE(run.Window.IsVisible());
  EXPECT_EQ(run.Window.LineCount(), 0);
}

TEST(MessageWindow, SpeedCodesSetTheWaitsBetweenPieces) {
  struct TCase {
    const char* Text;
    int32_t Steps;  // frames until every line is out
  } cases[] = {
      {"abcd", 2},                // two pieces of two
      {"\\S[2]abcd", 4 + 3},      // each byte a piece, one waiting frame after each but the last
      {"\\s[0]abcd", 2},          // 0 gives speed 1
      {"\\S[99]ab", 1 + 10 + 1},  // 99 gives 20: 10 waiting frames after a byte
      {"\\S[4]\x95\x5C"
       "a",
       1 + 4 + 1},                // a double-byte piece waits speed frames
      {"a\\.b", 1 + 1 + 15 + 1},  // the code ends its frame, 15 frames of waiting, then "b"
      {"a\\|b", 1 + 1 + 60 + 1},
      {"\\>abcdef\\<gh", 2},  // the rest of the line at once, then normal again
  };
  for (const auto& c : cases) {
    TMessageRun run;
    run.Window.Open();
    run.Window.AddLine(c.Text);
    EXPECT_EQ(run.TypeAll(), c.Steps) << c.Text;
  }
}

TEST(MessageWindow, ColourCodesTakeNoFrameAndIgnoreValuesOutOfRange) {
  TMessageRun run;
  run.Window.Open();
  run.Window.AddLine("\\C[3]ab\\c[20]cd\\C[19]");
  run.Step();
  EXPECT_EQ(run.Window.TextColor, 3);
  run.Step();
  EXPECT_EQ(run.Window.TextColor, 3);
  EXPECT_EQ(run.Window.LineIndex, 0);
  run.Step();
  EXPECT_EQ(run.Window.TextColor, 19);
  EXPECT_EQ(run.Window.LineIndex, 1);
}

TEST(MessageWindow, EdgeTextsEndTheirLinesCleanly) {
  for (const char* text : {"ab\\", "ab\\C[3", "ab\\S[", "ab\x95", "\\", "", "\\C", "ab\\V[1"}) {
    TMessageRun run;
    run.Window.Open();
    run.Window.AddLine(text);
    run.Window.AddLine("next");
    EXPECT_LT(run.TypeAll(), 10) << text;
    EXPECT_EQ(run.Window.LineIndex, 2) << text;
  }
}

TEST(MessageWindow, WaitForKeyHoldsTheTextUntilDecision) {
  TMessageRun run("20 ENTER\n");
  run.Window.Open();
  run.Window.AddLine("ab\\!cd");
  run.Step(5);
  EXPECT_TRUE(run.Window.WaitForKey);
  EXPECT_EQ(run.Window.ByteIndex, 4);
  run.Step(15);  // up to frame 19
  EXPECT_TRUE(run.Window.WaitForKey);
  run.Step();  // frame 20: the key releases it
  EXPECT_FALSE(run.Window.WaitForKey);
  EXPECT_EQ(run.Window.LineIndex, 1);
}

TEST(MessageWindow, CloseWithoutKeyClosesOnceTheTextIsOut) {
  TMessageRun run;
  run.Window.Open();
  run.Window.AddLine("ab\\^");
  // "ab", then the code, which ends the line; one frame of waiting; then the close.
  run.Step(3);
  EXPECT_EQ(run.Window.CloseStep, 0);
  run.Step();
  EXPECT_EQ(run.Window.CloseStep, 1);
}

TEST(MessageWindow, AFifthLineIsIgnoredButAChoiceStillCounts) {
  TMessageRun run;
  run.Window.Open();
  for (int i = 0; i < 5; ++i) {
    run.Window.AddLine("line " + std::to_string(i));
  }
  EXPECT_EQ(run.Window.LineCount(), 4);
  run.Window.AddChoice("late");
  EXPECT_EQ(run.Window.LineCount(), 4);
  EXPECT_EQ(run.Window.Count, 1);
}

TEST(MessageWindow, ChoicesAnswerTheChosenIndex) {
  TMessageRun run("30 +DOWN\n31 -DOWN\n40 ENTER\n");
  run.Window.Open();
  run.Window.AddLine("Which way?");
  run.Window.AddChoice("North");
  run.Window.AddChoice("South");
  run.Window.AddChoice("West");
  int answer = -1;
  run.Window.ResultPtr = [&](uint8_t index) { answer = index; };
  EXPECT_EQ(run.Window.MarginTop, 24);
  run.Step(41);
  EXPECT_EQ(answer, 1);
  EXPECT_GT(run.Window.CloseStep, 0);
}

TEST(MessageWindow, CancelGivesTheCancelChoice) {
  TMessageRun run("30 ESCAPE\n");
  run.Window.Open();
  run.Window.AddChoice("Yes");
  run.Window.AddChoice("No");
  run.Window.CancelChoice = 2;
  int answer = -1;
  run.Window.ResultPtr = [&](uint8_t index) { answer = index; };
  run.Step(31);
  EXPECT_EQ(answer, 1);
}

TEST(MessageWindow, TheInnRefusesAStayWithoutTheGoldThenCancelAnswers) {
  TMessageRun run("30 ENTER\n40 ESCAPE\n");
  run.Window.Open();
  run.Window.AddLine("A night is 50 gold.");
  run.Window.AddChoice("Stay");
  run.Window.AddChoice("Leave");
  run.Window.InnCheck = true;
  run.Window.InnPrice = 50;
  run.Window.CancelChoice = 2;
  VekgPartyInfo->Gold = 49;
  int answer = -1;
  run.Window.ResultPtr = [&](uint8_t index) { answer = index; };
  run.Step(31);
  EXPECT_EQ(answer, -1);
  EXPECT_TRUE(run.Window.IsOpen());
  run.Step(10);
  EXPECT_EQ(answer, 1);
}

TEST(MessageWindow, NumberInputSetsTheVariable) {
  // Digit 0 up twice (wrapping past 9 is tested by the down on digit 2), right, up, right, down, decision.
  TMessageRun run(
      "20 +UP\n21 -UP\n24 +UP\n25 -UP\n28 +RIGHT\n29 -RIGHT\n32 +UP\n33 -UP\n36 +RIGHT\n37 -RIGHT\n"
      "40 +DOWN\n41 -DOWN\n50 ENTER\n",
      {45});
  run.Window.Open();
  run.Window.AddLine("How many?");
  run.Window.NumberDigits = 3;
  run.Window.NumberVariable = 9;
  run.Step(51);
  EXPECT_EQ(run.Window.NumberValue, 219);
  EXPECT_EQ(VekgSystem->GetVariable(9), 219);
  EXPECT_TRUE(SamePicture(run.Harness.CapturePath(45), Golden("NumberInput")));
}

TEST(MessageWindow, EveryCodeOnScreen) {
  TMessageRun run("", {40, 200});
  VekgSystem->SetVariable(3, 1234);
  VekgPartyInfo->Gold = 250;
  run.Window.Open();
  run.Window.AddLine("\\C[1]Colour one\\C[0], \\C[2]two\\C[0] and variable \\V[3].");
  run.Window.AddLine("A narrow\\_space, a \\\\ backslash, $A$B special, $$5.");
  run.Window.AddLine("\\S[3]slow\\S[1] fast \\.wait\\|wait \\>all at once\\< done");
  run.Window.AddLine("This line runs on past the window's right edge and is cut there.");
  run.Step(201);
  EXPECT_TRUE(SamePicture(run.Harness.CapturePath(40), Golden("CodesTyping")));
  EXPECT_TRUE(SamePicture(run.Harness.CapturePath(200), Golden("Codes")));
}

TEST(MessageWindow, OpensInTheFieldWithTheGoldWindow) {
  TMessageRun run("", {4, 30}, scField);
  VekgPartyInfo->Gold = 250;
  VekgSystem->MessageAvoidParty = 0;
  run.Window.Open();
  run.Window.AddLine("\\$Your purse.");
  run.Window.AddChoice("Fine");
  run.Step(31);
  EXPECT_EQ(run.Window.Y, 160);
  EXPECT_TRUE(run.Window.GoldWindow.IsOpen());
  EXPECT_EQ(run.Window.GoldWindow.Y, 0);
  EXPECT_TRUE(SamePicture(run.Harness.CapturePath(4), Golden("FieldOpening")));
  EXPECT_TRUE(SamePicture(run.Harness.CapturePath(30), Golden("FieldGold")));
}

TEST(MessageWindow, AFaceMovesTheTextAndTheChoices) {
  for (const bool right : {false, true}) {
    TMessageRun run("", {39});
    VekgSystem->FaceName = "Faces";
    VekgSystem->FaceIndex = 1;
    VekgSystem->FaceInMessage = 1;
    VekgSystem->FaceRight = right ? 1 : 0;
    VekgSystem->LoadFace();
    run.Window.Open();
    run.Window.AddLine("A face beside the text and a line cut by it.");
    run.Window.AddChoice("Yes");
    run.Step(40);
    EXPECT_TRUE(run.Window.CursorActive);
    EXPECT_EQ(run.Window.CursorWidth, 320 - 100);
    EXPECT_EQ(run.Window.MarginLeft, right ? 14 : 86);
    EXPECT_TRUE(SamePicture(run.Harness.CapturePath(39), Golden(right ? "FaceRight" : "FaceLeft")));
    VekgSystem->FaceName.clear();
  }
}

TEST(MessagePool, IsFirstInFirstOut) {
  TVekMessagePool pool;
  EXPECT_EQ(pool.TakeFirst(), "");
  pool.Add("one");
  pool.Add("two");
  EXPECT_EQ(pool.Count(), 2);
  EXPECT_EQ(pool.TakeFirst(), "one");
  EXPECT_EQ(pool.Count(), 1);
  pool.Clear();
  EXPECT_EQ(pool.Count(), 0);
}

// The interpreter's view: a choice answered through a result handle lands in its script frame's byte,
// and a handle whose frame is gone writes nowhere.
TEST(MessageWindowHost, AnswersThroughTheScriptsResultHandle) {
  TMessageRun run("12 ENTER\n");
  TVekMessageWindowHost host(run.Window);
  host.Open();
  host.AddLine("Yes or no?");
  host.AddChoice("Yes");
  host.AddChoice("No");
  host.SetCancelChoice(2);
  int answered = -1;
  run.Window.ResultPtr = [&](uint8_t index) { answered = index; };
  host.SetResult(TScriptResultHandle());  // no frame: the write goes nowhere
  EXPECT_FALSE(host.Result().IsLive());
  EXPECT_TRUE(host.Visible());
  run.Step(13);
  EXPECT_EQ(answered, -1);
  EXPECT_EQ(host.CloseStep(), 1);
  host.SetInnCheck(true, 30);
  EXPECT_TRUE(host.InnCheck());
  EXPECT_EQ(host.InnPrice(), 30);
  host.SetNumberInput(4, 12);
  EXPECT_EQ(run.Window.NumberDigits, 4);
  EXPECT_EQ(run.Window.NumberVariable, 12);
}

}  // namespace
}  // namespace qw::test
