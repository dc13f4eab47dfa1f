// The command line and the start-up failures of the real qwgame: exact texts and exit codes.
#include <filesystem>

#include <gtest/gtest.h>

#include "e2e/GameRun.h"

namespace qw::test {
namespace {

// Where the table's case runs: the sample game, a folder with only an ini, or a folder with nothing.
enum class TFolder { Sample, IniOnly, Empty, BadDataBase };

// One row of the table below. The expected exit codes fall in three groups: 2 for a command line
// that is refused, 1 for a start-up that fails after the options were accepted, 0 for the help
// text and for runs that reach their end.
struct TStartCase {
  const char* Name;
  TFolder Folder;
  std::vector<std::string> Arguments;  // after --game DIR
  int ExitCode;
  const char* ErrText;  // a line that standard error holds; "" for an empty standard error
  const char* OutText;  // text that standard output holds
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TStartCase. Without it a failing case would be reported as the raw bytes of the struct.
void PrintTo(const TStartCase& c, std::ostream* out) {
  *out << c.Name;
}

class StartUp : public ::testing::TestWithParam<TStartCase> {};

// The title matters to the expected texts: errors raised once this ini is present begin with
// "Sample Quest:", while the folder without an ini gives "Questwright:".
const char* const kIni = "[QWGAME]\r\nGameTitle=Sample Quest\r\nFullPackageFlag=1\r\n";

TEST_P(StartUp, ExitsWithItsCodeAndText) {
  const TStartCase& c = GetParam();
  TGameRunner runner;
  // The path for the cases that build their folder by hand; the two that start from the sample
  // game replace it with the path the runner returns.
  std::string game = runner.Root() + "/game";
  switch (c.Folder) {
    case TFolder::Sample:
      game = runner.WriteSampleGame();
      break;
    case TFolder::IniOnly:
      std::filesystem::create_directories(game);
      WriteWholeFile(game + "/QWGAME.ini", kIni);
      break;
    case TFolder::Empty:
      std::filesystem::create_directories(game);
      break;
    case TFolder::BadDataBase:
      // A complete sample game first, then one file overwritten, so that the database is the only
      // thing that can make this case differ from a normal start.
      game = runner.WriteSampleGame();
      WriteWholeFile(game + "/QWGAME.vkd", "VekDataBasX\x01\x02");
      break;
  }
  std::vector<std::string> arguments{"--game", game};
  // Taken by copy because the parameter is const and the placeholder is replaced in place. The
  // table is built before any runner exists, so it cannot name the runner's folder itself:
  // "@ROOT/none.txt" becomes the root path followed by "/none.txt". Only the first "@ROOT" of an
  // argument is replaced, and 5 is its length.
  for (std::string argument : c.Arguments) {
    const size_t at = argument.find("@ROOT");
    if (at != std::string::npos) {
      argument.replace(at, 5, runner.Root());
    }
    arguments.push_back(argument);
  }
  // Run gets the arguments as the table spells them, since some cases depend on --headless being
  // absent or standing late in the line.
  const TGameRunResult result = runner.Run(arguments);
  EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Err;
  // An empty text needs its own branch: find("") succeeds at position 0 of any string, so the
  // search below would accept every error output.
  if (std::string(c.ErrText).empty()) {
    EXPECT_EQ(result.Err, "");
  } else {
    EXPECT_NE(result.Err.find(c.ErrText), std::string::npos) << result.Err;
  }
  // For the same reason a case whose OutText is "" puts no condition on standard output.
  EXPECT_NE(result.Out.find(c.OutText), std::string::npos) << result.Out;
}

// The option errors run in the empty folder and still expect their own text, not the one about the
// runtime package, which pins that options are judged before the game folder. 4294967296 is one
// more than the largest 32-bit seed. The battle test cases each spoil one thing: six words where a
// working call has seven, "0x1" for a decimal number, and 99999999999, which does not fit 32 bits.
// The lambda at the end makes Name part of the test's name, so names must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartUp,
    ::testing::Values(
        TStartCase{"Help", TFolder::Empty, {"--help"}, 0, "", "usage: qwgame"},
        TStartCase{"UnknownOption", TFolder::Empty, {"--bogus"}, 2, "qwgame: unknown option --bogus\n", ""},
        TStartCase{"FramesNotANumber",
                   TFolder::Empty,
                   {"--headless", "--frames", "12x"},
                   2,
                   "qwgame: --frames needs a whole number of frames, not \"12x\"\n",
                   ""},
        TStartCase{"FramesNegative",
                   TFolder::Empty,
                   {"--headless", "--frames=-3"},
                   2,
                   "qwgame: --frames needs a whole number of frames, not \"-3\"\n",
                   ""},
        TStartCase{"SeedTooLarge",
                   TFolder::Empty,
                   {"--headless", "--seed", "4294967296"},
                   2,
                   "qwgame: --seed needs a number from 0 to 4294967295, not \"4294967296\"\n",
                   ""},
        TStartCase{"OptionWithoutValue",
                   TFolder::Empty,
                   {"--headless", "--frames"},
                   2,
                   "qwgame: --frames needs a value\n",
                   ""},
        TStartCase{"KeysNeedHeadless",
                   TFolder::Empty,
                   {"--keys", "k.txt"},
                   2,
                   "qwgame: --keys needs --headless\n",
                   ""},
        TStartCase{"CaptureNeedsFrames",
                   TFolder::Empty,
                   {"--headless", "--capture", "@ROOT"},
                   2,
                   "qwgame: --capture and --capture-at go together\n",
                   ""},
        TStartCase{"BadCaptureList",
                   TFolder::Empty,
                   {"--headless", "--capture", "@ROOT", "--capture-at", "1,x"},
                   2,
                   "qwgame: --capture-at: ",
                   ""},
        TStartCase{"MissingKeyScript",
                   TFolder::Sample,
                   {"--headless", "--keys", "@ROOT/none.txt"},
                   1,
                   "qwgame: ",
                   ""},
        TStartCase{"NoRuntimePackage",
                   TFolder::Empty,
                   {"--headless", "--frames", "5"},
                   1,
                   "Questwright: The Questwright Runtime Package is not present or not registered.\n",
                   ""},
        TStartCase{"MissingMapTree",
                   TFolder::IniOnly,
                   {"--headless", "--frames", "5"},
                   1,
                   "Sample Quest: Cannot open file \"",
                   ""},
        TStartCase{"DamagedDataBase",
                   TFolder::BadDataBase,
                   {"--headless", "--frames", "5"},
                   1,
                   "Sample Quest: Event script referenced a \"shigunichi\" that does not exist.\n",
                   ""},
        TStartCase{"RunsItsFrames", TFolder::Sample, {"--headless", "--frames", "30"}, 0, "", ""},
        TStartCase{"NoFrames", TFolder::Sample, {"--headless", "--frames", "0"}, 0, "", ""},
        TStartCase{"BattleTestMissingArgument",
                   TFolder::Sample,
                   {"--headless", "--frames", "30", "BattleTest", "x", "Window", "1", "0", "0"},
                   1,
                   "Sample Quest: Event script referenced a monster group that does not exist.\n",
                   ""},
        TStartCase{"BattleTestNotDecimal",
                   TFolder::Sample,
                   {"--headless", "--frames", "30", "BattleTest", "x", "Window", "1", "0x1", "0", "0"},
                   1,
                   "Sample Quest: Event script referenced a monster group that does not exist.\n",
                   ""},
        TStartCase{
            "BattleTestOutOfRange",
            TFolder::Sample,
            {"--headless", "--frames", "30", "BattleTest", "x", "Window", "99999999999", "0", "0", "0"},
            1,
            "Sample Quest: Event script referenced a monster group that does not exist.\n",
            ""},
        TStartCase{"OptionsAfterTheGameArguments",
                   TFolder::Sample,
                   {"TestPlay", "HideTitle", "--headless", "Window", "--frames", "30"},
                   0,
                   "",
                   ""}),
    [](const ::testing::TestParamInfo<TStartCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace qw::test

namespace qw::test {
namespace {

// Starts straight into a battle from the command line and reads the outcome from the state dump
// and the audio log. The same battle is then run to two later limits to check the pace of the
// frame loop.
TEST(BattleTest, StartsTheBattleWithTheTestPartyAndEveryBattleItem) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  const TGameRunResult result =
      runner.RunHeadless(game, 40, {}, {"BattleTest", "x", "Window", "1", "0", "0", "1"});
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 2);
  // The line breaks on both sides make this a whole-line match, so a longer party such as "1 2 3 4
  // 5" would fail.
  EXPECT_NE(result.Dump.find("\nparty 1 2 3 4\n"), std::string::npos) << result.Dump;
  // The sample game's test party stands at level 3 with full HP and SP.
  EXPECT_NE(result.Dump.find("\nhero 1 level 3 hp 72 sp 8 exp 135\n"), std::string::npos) << result.Dump;
  EXPECT_NE(result.Dump.find("\nitem 1 99\n"), std::string::npos) << result.Dump;
  EXPECT_NE(result.AudioLog.find("BattleStart.wav"), std::string::npos) << result.AudioLog;
  // No logo, no title: the battle's first pass comes after the reset's 20 frames and holds the
  // battle's opening transition; from then on each frame is one pass of the battle scene.
  EXPECT_GE(DumpValue(result.Dump, "frame"), 1);
  // Both limits lie after the opening transition, so its length cancels out in the difference: 120
  // - 100 = 20 more frames must give exactly 20 more passes.
  const TGameRunResult later =
      runner.RunHeadless(game, 100, {}, {"BattleTest", "x", "Window", "1", "0", "0", "1"});
  const TGameRunResult last =
      runner.RunHeadless(game, 120, {}, {"BattleTest", "x", "Window", "1", "0", "0", "1"});
  EXPECT_EQ(DumpValue(later.Dump, "scene"), 2);
  EXPECT_GT(DumpValue(later.Dump, "frame"), 1);
  EXPECT_EQ(DumpValue(last.Dump, "frame"), DumpValue(later.Dump, "frame") + 20);
}

TEST(StateDump, TwoRunsWithTheSameKeysAreTheSame) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  // ENTER at frame 200 picks New Game on the title, so the dumps compared at frame 400 describe a
  // started game and not just the title.
  const std::string keys = "200 ENTER\n";
  const TGameRunResult first = runner.RunHeadless(game, 400, {}, {}, keys);
  // Runs in the same folder as the first, so a file left behind by that run must not change the
  // outcome either.
  const TGameRunResult second = runner.RunHeadless(game, 400, {}, {}, keys);
  ASSERT_EQ(first.ExitCode, 0) << first.Err;
  EXPECT_EQ(first.Dump, second.Dump);
  EXPECT_EQ(first.AudioLog, second.AudioLog);
  // rfind with position 0 can match only at the very start, which makes this a prefix test: scene
  // must be the first line of the dump and frame the second.
  EXPECT_EQ(first.Dump.rfind("scene 0\nframe ", 0), 0u) << first.Dump;
}

}  // namespace
}  // namespace qw::test
