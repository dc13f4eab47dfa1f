/*
 * Pins down the text format of key scripts and frame lists by parsing short literals and comparing
 * whole results, so values and order are both checked. Text that does not parse has to throw
 * EKeyScriptError, whereas the lookup of a single name reports an unknown key by an empty
 * optional, and a file that cannot be opened throws EFOpenError.
 */
#include <gtest/gtest.h>

#include "platform/VirtualKeys.h"
#include "platform/headless/KeyScript.h"

namespace qw {
namespace {

// Frame 120 is written after frame 300 yet comes first in the result. Within frame 400 the written
// order has to survive, or ALT would be up before ENTER is tapped.
TEST(ParseKeyScript, PressesReleasesAndTapsInFrameOrder) {
  const auto events = ParseKeyScript(
      "# a run\n"
      "300 +down   # hold\n"
      "\n"
      "120 ENTER\n"
      "330 -DOWN\n"
      "400 +ALT ENTER -ALT\n");
  const std::vector<TKeyEvent> expected{
      {120, vkReturn, true}, {120, vkReturn, false}, {300, vkDown, true},    {330, vkDown, false},
      {400, vkMenu, true},   {400, vkReturn, true},  {400, vkReturn, false}, {400, vkMenu, false},
  };
  EXPECT_EQ(events, expected);
}

struct TNameCase {
  const char* Name;
  int32_t Code;
};

class TKeyNames : public ::testing::TestWithParam<TNameCase> {};

TEST_P(TKeyNames, MapToVirtualKeys) {
  EXPECT_EQ(VirtualKeyByName(GetParam().Name), GetParam().Code);
}

INSTANTIATE_TEST_SUITE_P(Names, TKeyNames,
                         ::testing::Values(TNameCase{"z", 90}, TNameCase{"7", 55}, TNameCase{"F1", 112},
                                           TNameCase{"f12", 123}, TNameCase{"F9", 120}, TNameCase{"NUM0", 96},
                                           TNameCase{"num9", 105}, TNameCase{"ESC", 27},
                                           TNameCase{"Escape", 27}, TNameCase{"insert", 45},
                                           TNameCase{"SHIFT", 16}, TNameCase{"ctrl", 17},
                                           TNameCase{"ALT", 18}, TNameCase{"ADD", 107},
                                           TNameCase{"decimal", 110}, TNameCase{"MouseLeft", 1},
                                           TNameCase{"VK200", 200}, TNameCase{"VK1", 1}));

TEST(VirtualKeyByName, RefusesWhatIsNoKey) {
  // Several names sit just past a range: F13 after F12, NUM10 after NUM9, VK256 after the largest
  // byte. F1X begins like a valid name, so the whole text has to match.
  for (const char* name : {"", "F0", "F13", "NUM10", "VK0", "VK256", "VK", "HELLO", "F1X"}) {
    EXPECT_FALSE(VirtualKeyByName(name).has_value()) << name;
  }
}

TEST(ParseKeyScript, ErrorsNameTheLine) {
  try {
    ParseKeyScript("10 Z\n20 +WOBBLE\n");
    FAIL() << "no error";
  } catch (const EKeyScriptError& error) {
    EXPECT_STREQ(error.what(), "Key script line 2: unknown key \"WOBBLE\"");
  }
  EXPECT_THROW(ParseKeyScript("x Z\n"), EKeyScriptError);
  EXPECT_THROW(ParseKeyScript("-5 Z\n"), EKeyScriptError);
  EXPECT_THROW(ParseKeyScript("12\n"), EKeyScriptError);
  // Twenty digits exceed 64 bits, so overflow must be reported and not wrapped.
  EXPECT_THROW(ParseKeyScript("99999999999999999999 Z\n"), EKeyScriptError);
}

TEST(LoadKeyScript, MissingFileIsAnOpenError) {
  EXPECT_THROW(LoadKeyScript("/nonexistent/keys.txt"), EFOpenError);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST(ParseFrameList, ReadsCommaSeparatedFrames) {
  EXPECT_EQ(ParseFrameList("0,15,300"), (std::vector<int64_t>{0, 15, 300}));
  EXPECT_EQ(ParseFrameList("7"), (std::vector<int64_t>{7}));
  EXPECT_THROW(ParseFrameList(""), EKeyScriptError);
  EXPECT_THROW(ParseFrameList("1,,2"), EKeyScriptError);
  EXPECT_THROW(ParseFrameList("1,x"), EKeyScriptError);
}

}  // namespace
}  // namespace qw
