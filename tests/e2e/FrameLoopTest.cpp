// The frame loop of the real main form on a clock that falls behind: passes that lag present nothing,
// yet every pass still updates, so the game keeps its 60 updates a second.
#include <gtest/gtest.h>

#include "SampleGame.h"
#include "app/GameMain.h"
#include "e2e/GameRun.h"
#include "media/Sonvara.h"
#include "platform/GlyphFreeType.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/GameFolderGuard.h"
#include "support/TempFolder.h"

namespace qw::test {
namespace {

// The headless clock, running late by lateMs more at every frame wait.
class TLateClock : public IClock {
 public:
  TLateClock(IClock& inner, int64_t lateMs) : FInner(inner), FLateMs(lateMs) {}
  int64_t NowMs() override { return FInner.NowMs() + FExtra; }
  void SleepMs(int32_t ms) override {
    FExtra += FLateMs;  // each frame wait starts with a 1 ms sleep
    FInner.SleepMs(ms);
  }

 private:
  IClock& FInner;
  int64_t FLateMs;
  int64_t FExtra = 0;
};

class TLatePlatform : public IPlatform {
 public:
  TLatePlatform(const THeadlessOptions& options, int64_t lateMs)
      : FInner(options), FClock(FInner.Clock(), lateMs) {}
  IClock& Clock() override { return FClock; }
  IDisplay& Display() override { return FInner.Display(); }
  IInputDevices& InputDevices() override { return FInner.InputDevices(); }
  IPeriodicSource& InputTimer() override { return FInner.InputTimer(); }

 private:
  THeadlessPlatform FInner;
  TLateClock FClock;
};

struct TLoopRun {
  int64_t Presents = 0;
  int64_t Passes = 0;
};

TLoopRun RunTitle(int64_t lateMs) {
  TTempFolder temp;
  TUserFoldersGuard user(temp.Path());
  const std::string game = temp.Path() + "/game";
  sample::WriteSampleGame(game);
  TGameFolderGuard folder(game);
  const TCommandLine line = ParseCommandLine({"--game", game, "--headless", "--frames", "400", "--state-dump",
                                              temp.Path() + "/dump.txt", "TestPlay"});
  THeadlessOptions options;
  options.FrameLimit = 400;
  TBackEnds backEnds;
  backEnds.Platform = std::make_unique<TLatePlatform>(options, lateMs);
  backEnds.Display = std::make_unique<TGameDisplay>(backEnds.Platform->Display(), backEnds.Platform->Clock());
  backEnds.Glyphs = CreateGlyphSource();
  LoadSonvara();
  SetupAudio(line, backEnds);
  TLoopRun run;
  {
    TFormVekGameMain form(backEnds, line);
    EXPECT_EQ(form.Run(), 0);
  }
  backEnds.Display->AudioClock = nullptr;
  FreeSonvara();
  run.Presents = backEnds.Display->Presents();
  run.Passes = DumpValue(ReadWholeFile(temp.Path() + "/dump.txt"), "frame");
  return run;
}

TEST(FrameLoop, LaggingPassesPresentNothing) {
  const TLoopRun onTime = RunTitle(0);
  // Two frame periods late at every frame: the lag climbs by about two frames a frame until the draw
  // component gives up and starts its schedule again past 20, so about half the frames lag 10 or more.
  const TLoopRun late = RunTitle(33);
  EXPECT_GT(onTime.Passes, 300);
  EXPECT_EQ(late.Passes, onTime.Passes);
  EXPECT_LT(late.Presents, onTime.Presents * 3 / 4) << late.Presents << " of " << onTime.Presents;
  EXPECT_GT(late.Presents, onTime.Presents / 4);
  RecordProperty("presents", std::to_string(late.Presents) + " of " + std::to_string(onTime.Presents));
}

}  // namespace
}  // namespace qw::test
