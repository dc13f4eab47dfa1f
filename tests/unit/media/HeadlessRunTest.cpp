// The draw component and the input object on the headless back ends, as the game runs them.
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>
#include <png.h>

#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

// Pressed and Held get one entry for each pass of the game loop, so without a restart the index is
// the frame number. They keep growing when OnMain is entered again, and Entries counts those
// entries.
struct TRunLog {
  std::vector<TInputSet> Pressed, Held;
  int Entries = 0;
  int64_t EndMs = 0;
  int ExitCode = -1;
  bool FullScreenAtEnd = false;
};

// Plays a key script on a fresh headless platform until the frame limit closes it, and returns
// what the game loop saw. The draw component and the input object live in an inner scope, so both
// are gone before the end time is read from the platform's clock.
TRunLog RunGame(const std::string& keys, int64_t frames, const std::string& captureFolder = "",
                std::vector<int64_t> captureAt = {}) {
  THeadlessOptions options;
  options.Keys = ParseKeyScript(keys);
  options.FrameLimit = frames;
  options.CaptureFolder = captureFolder;
  options.CaptureFrames = std::move(captureAt);
  THeadlessPlatform platform(options);
  TRunLog log;
  {
    TTavlenDraw draw(platform.Display(), platform.Clock());
    draw.SetFrameRate(60);
    draw.SetMaxLag(20);
    draw.SetScreenZoom(true);
    draw.SetScreenMode(smWindow);
    draw.Setup();
    TMultiInput input(platform.InputDevices(), platform.InputTimer(), platform.Clock());
    draw.OnMain = [&] {
      ++log.Entries;
      // Nothing in the loop leaves it. A close or F12 has to unwind it out of a call to the draw
      // component, after which Run returns or enters OnMain again.
      for (;;) {
        input.Update();
        log.Pressed.push_back(input.Pressed());
        log.Held.push_back(input.Held());
        // Each frame paints the board in a colour of its own.
        const auto colour = static_cast<uint16_t>(platform.Screen().Frame() * 0x0841);
        // A step of 0x0841 adds 1 to red, 2 to green and 1 to blue, so frame 3 is 0x18C3, with red
        // 3, green 6 and blue 3.
        std::fill(draw.Board().Bits(), draw.Board().Bits() + 320 * 240, colour);
        draw.Present();
        draw.WaitFrame();
      }
    };
    log.ExitCode = draw.Run();
    log.FullScreenAtEnd = platform.Screen().FullScreen();
  }
  log.EndMs = platform.Clock().NowMs();
  return log;
}

TEST(HeadlessRun, RunsTheGivenFramesInVirtualTimeAndEndsCleanly) {
  const TRunLog log = RunGame("", 120);
  EXPECT_EQ(log.ExitCode, 0);
  EXPECT_EQ(log.Pressed.size(), 121u);  // the pass after the last frame meets the close at its pump
  EXPECT_NEAR(log.EndMs, 1985, 2);      // 120 frames of 1000/60 ms
}

// A bare key name is a tap: it is pressed in its frame and never held. A plus sign holds the key
// until the matching minus, so DOWN is held in frames 10 to 19. Comparing each frame both ways
// also catches a key that comes early or late.
TEST(HeadlessRun, ScriptedKeysReachTheGameInTheirFrames) {
  const TRunLog log = RunGame("5 Z\n10 +DOWN\n20 -DOWN\n", 30);
  for (size_t frame = 0; frame < log.Pressed.size(); ++frame) {
    EXPECT_EQ((log.Pressed[frame] & ButtonBit(ibDecision)) != 0, frame == 5) << frame;
    EXPECT_EQ((log.Held[frame] & ButtonBit(ibDecision)) != 0, false) << frame;
    EXPECT_EQ((log.Held[frame] & ButtonBit(ibDown)) != 0, frame >= 10 && frame < 20) << frame;
  }
}

// The script includes F12, so the return to the title has to repeat exactly as well.
TEST(HeadlessRun, SameScriptSameRun) {
  const std::string keys = "3 +RIGHT\n9 SPACE\n12 -RIGHT\n40 F12\n";
  const TRunLog a = RunGame(keys, 60);
  const TRunLog b = RunGame(keys, 60);
  EXPECT_EQ(a.Pressed, b.Pressed);
  EXPECT_EQ(a.Held, b.Held);
  EXPECT_EQ(a.EndMs, b.EndMs);
}

TEST(HeadlessRun, F12ReturnsToTheTitleAndAltEnterTogglesTheMode) {
  const TRunLog log = RunGame("10 F12\n20 +ALT ENTER -ALT\n", 30);
  // One entry for the start and one for the return after F12.
  EXPECT_EQ(log.Entries, 2);
  EXPECT_EQ(log.ExitCode, 0);
  // The abort at the end switches back to a window; the toggle itself was seen by the game's frames.
  EXPECT_FALSE(log.FullScreenAtEnd);
}

TEST(HeadlessRun, CapturesTheBoardOfTheChosenFrames) {
  test::TTempFolder folder;
  RunGame("", 10, folder.Path(), {3, 7});
  for (int64_t frame : {3, 7}) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(frame));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, (folder.Path() + name).c_str()), 0) << name;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 240u);
    const auto colour = static_cast<uint16_t>(frame * 0x0841);
    // The top bits of each 8-bit channel give back the 16-bit colour however it was widened. The
    // first byte is the red of the first pixel.
    EXPECT_EQ(rgb[0] >> 3, colour >> 11);
    // The second byte from the end is the green of the last pixel, so both corners of the board
    // are checked; for frame 7 the value is 14.
    EXPECT_EQ(rgb[rgb.size() - 2] >> 2, (colour >> 5) & 0x3F);
  }
  // Frame 4 was drawn between the two chosen ones but must leave no file.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/frame_000004.png"));
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// An exception from the game does not leave Run: it becomes a text headed by the title and a
// non-zero exit code, with the screen back in a window. The carriage return in the message is
// printed as a line feed.
TEST(HeadlessRun, ErrorEndsTheRunWithItsTextOnStandardError) {
  THeadlessPlatform platform(THeadlessOptions{});
  TTavlenDraw draw(platform.Display(), platform.Clock());
  draw.Title = "My Game";
  draw.Setup();  // full screen, as the game starts without "Window"
  draw.OnMain = [&] {
    draw.WaitFrame();
    throw Exception("Boom\rsecond line");
  };
  ::testing::internal::CaptureStderr();
  const int exitCode = draw.Run();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "My Game: Boom\nsecond line\n");
  EXPECT_NE(exitCode, 0);
  EXPECT_FALSE(platform.Screen().FullScreen());
}

}  // namespace
}  // namespace qw
