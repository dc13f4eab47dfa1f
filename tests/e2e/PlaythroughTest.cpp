// The sample game played from the title through the real command line with the key script kept in
// tests/e2e/keys/playthrough.keys: state dumps at the checkpoints, captures of the moments that matter
// compared with pictures checked by eye (QW_UPDATE_GOLDEN=1 writes them again).
#include <string>

#include <gtest/gtest.h>

#include "e2e/GameRun.h"

namespace qw::test {
namespace {

const std::string kKeys = ReadWholeFile(std::string(QW_SOURCE_DIR) + "/tests/e2e/keys/playthrough.keys");
const std::string kGolden = std::string(QW_SOURCE_DIR) + "/tests/e2e/golden/";

bool Holds(const std::string& dump, const std::string& line) {
  return dump.find("\n" + line + "\n") != std::string::npos;
}

TEST(Playthrough, TalksToTheElderThenMeetsMonstersOnTheWayEast) {
  ASSERT_FALSE(kKeys.empty());
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();

  // Checkpoint 1: the elder has talked, the party chose to help and holds his gold.
  const TGameRunResult talked = runner.RunHeadless(game, 900, {600, 760}, {}, kKeys);
  ASSERT_EQ(talked.ExitCode, 0) << talked.Err;
  EXPECT_EQ(DumpValue(talked.Dump, "scene"), 0) << talked.Dump;
  EXPECT_TRUE(Holds(talked.Dump, "map 1 6 6")) << talked.Dump;
  EXPECT_EQ(DumpValue(talked.Dump, "gold"), 50);
  EXPECT_TRUE(Holds(talked.Dump, "variable 1 1")) << talked.Dump;  // one talk
  EXPECT_TRUE(Holds(talked.Dump, "variable 2 1")) << talked.Dump;  // "Of course!"
  EXPECT_TRUE(Holds(talked.Dump, "party 1 2")) << talked.Dump;
  EXPECT_TRUE(Holds(talked.Dump, "hero 1 level 1 hp 44 sp 6 exp 0")) << talked.Dump;
  EXPECT_TRUE(SamePicture(runner.CapturePath(600), kGolden + "playthrough_elder_welcome.png"));
  EXPECT_TRUE(SamePicture(runner.CapturePath(760), kGolden + "playthrough_elder_thanks.png"));

  // Checkpoint 2: on the road east a random encounter of the meadow starts a battle.
  const TGameRunResult met = runner.RunHeadless(game, 1500, {}, {}, kKeys);
  ASSERT_EQ(met.ExitCode, 0) << met.Err;
  EXPECT_EQ(DumpValue(met.Dump, "scene"), 2) << met.Dump;
  EXPECT_TRUE(Holds(met.Dump, "map 1 24 7")) << met.Dump;
  EXPECT_EQ(DumpValue(met.Dump, "gold"), 50);
  EXPECT_NE(met.AudioLog.find("Battle"), std::string::npos) << met.AudioLog;
}

}  // namespace
}  // namespace qw::test
