// The player's options are taken out wherever they stand; the game's own arguments keep their order.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace qw {
namespace {

TEST(CommandLine, OptionsNeverShiftTheGamesArguments) {
  // Values may follow an equals sign or stand as the next word, so "90" and "/g" are consumed and
  // "3" becomes the fourth game argument. After the bare "--", even a word with leading dashes
  // counts as the game's.
  const TCommandLine line = ParseCommandLine({"TestPlay", "--headless", "HideTitle", "--seed=12", "--frames",
                                              "90", "Window", "--game", "/g", "3", "--", "--not-an-option"});
  EXPECT_TRUE(line.Headless);
  EXPECT_EQ(line.Seed, 12u);
  EXPECT_EQ(line.Frames, 90);
  EXPECT_EQ(line.GameFolder, "/g");
  EXPECT_EQ(line.Param(1), "TestPlay");
  EXPECT_EQ(line.Param(2), "HideTitle");
  EXPECT_EQ(line.Param(3), "Window");
  EXPECT_EQ(line.Param(4), "3");
  EXPECT_EQ(line.Param(5), "--not-an-option");
  // Five arguments remain and counting starts at 1, so 6 and 0 both fall outside and give an empty
  // string instead of an exception.
  EXPECT_EQ(line.Param(6), "");
  EXPECT_EQ(line.Param(0), "");
}

TEST(CommandLine, CaptureFramesAndFiles) {
  const TCommandLine line =
      ParseCommandLine({"--headless", "--capture", "out", "--capture-at", "1,20,300", "--keys", "k.txt",
                        "--audio-log", "a.txt", "--state-dump", "d.txt"});
  EXPECT_EQ(line.CaptureFolder, "out");
  EXPECT_EQ(line.CaptureFrames, (std::vector<int64_t>{1, 20, 300}));
  EXPECT_EQ(line.KeysFile, "k.txt");
  EXPECT_EQ(line.AudioLog, "a.txt");
  EXPECT_EQ(line.StateDump, "d.txt");
  EXPECT_TRUE(line.Args.empty());
}

TEST(CommandLine, RefusesWhatItCannotUse) {
  // The rows cover malformed or empty values, a value given to a plain switch, an unknown option,
  // a missing value, output options without --headless, and --capture-at without --capture.
  const std::vector<std::vector<std::string>> bad = {{"--frames", "1e3"}, {"--frames", ""},
                                                     {"--seed", "-1"},    {"--seed", "0x10"},
                                                     {"--game", ""},      {"--headless=yes"},
                                                     {"--what"},          {"--audio-log", "a"},
                                                     {"--capture", "c"},  {"--headless", "--capture-at", "5"},
                                                     {"--keys"}};
  for (const auto& arguments : bad) {
    EXPECT_THROW(ParseCommandLine(arguments), ECommandLineError) << arguments[0];
  }
}

TEST(StrictInteger, WholeDecimalInRange) {
  int64_t value = 0;
  EXPECT_TRUE(ParseStrictInteger("42", 0, 100, value));
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(ParseStrictInteger("-7", -10, 10, value));
  EXPECT_EQ(value, -7);
  // 101 and -11 lie one step outside the range; the twenty-digit number exceeds int64_t and must
  // be refused, not wrapped.
  for (const char* text : {"", "-", "+3", " 3", "3 ", "3x", "0x3", "101", "-11", "99999999999999999999"}) {
    EXPECT_FALSE(ParseStrictInteger(text, -10, 100, value)) << text;
  }
  // Well formed, and refused only because the minimum here is 0.
  EXPECT_FALSE(ParseStrictInteger("-1", 0, 100, value));
}

}  // namespace
}  // namespace qw
