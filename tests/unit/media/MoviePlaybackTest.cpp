// Movies played over the game on the headless back ends, as the interpreter's play-movie command plays
// them: the video in its rectangle over the last board, on the virtual clock.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <png.h>

#include "data/RuntimeData.h"
#include "fixtures/MovieFixture.h"
#include "media/DirectShow.h"
#include "media/TavlenMovie.h"
#include "platform/headless/AudioSilentSink.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TempFolder.h"
#include "unit/media/FakeDisplay.h"

namespace qw {
namespace {

constexpr uint16_t kBoardColour = 0x8410;  // mid grey

struct TRgb {
  int R = 0, G = 0, B = 0;
};

// Scales each channel to the full 0 to 255 range, rounding down. The board's 0x8410 holds 16, 32
// and 16, which gives 131, 129 and 131.
TRgb Unpack(uint16_t pixel) {
  return {(pixel >> 11) * 255 / 31, ((pixel >> 5) & 63) * 255 / 63, (pixel & 31) * 255 / 31};
}

// The clip's colours come back near, not at, what was encoded.
bool Near(TRgb c, int r, int g, int b) {
  // The colours compared in these tests lie much further apart than 40 in at least one channel:
  // the grey board has a red of 131 where the green and blue pictures have 0.
  return std::abs(c.R - r) < 40 && std::abs(c.G - g) < 40 && std::abs(c.B - b) < 40;
}

// The same 16-bit colour, whichever way it was widened to 8 bits.
bool Same(TRgb c, TRgb d) {
  // Shifting a 5-bit 31 up gives 248 and scaling it gives 255. That difference of 7 is the largest
  // between the two ways, so the limit is 8.
  return std::abs(c.R - d.R) < 8 && std::abs(c.G - d.G) < 8 && std::abs(c.B - d.B) < 8;
}

// A captured frame as 8-bit RGB.
struct TCapture {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;
  // The rows are packed without padding, three bytes to a pixel. There is no range check, so x and
  // y must lie inside a capture that was read.
  TRgb At(int x, int y) const {
    const uint8_t* p = &Rgb[(static_cast<size_t>(y) * Width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

TCapture ReadCapture(const std::string& folder, int64_t frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(frame));
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  TCapture capture;
  if (png_image_begin_read_from_file(&image, (folder + name).c_str()) == 0) {
    // A fatal GoogleTest assertion cannot be used in a function that returns a value, so this
    // records the failure and hands back an empty capture, whose width of 0 the caller can assert
    // on.
    ADD_FAILURE() << "no capture " << name;
    return capture;
  }
  image.format = PNG_FORMAT_RGB;
  capture.Width = static_cast<int>(image.width);
  capture.Height = static_cast<int>(image.height);
  capture.Rgb.resize(PNG_IMAGE_SIZE(image));
  EXPECT_NE(png_image_finish_read(&image, nullptr, capture.Rgb.data(), 0, nullptr), 0);
  return capture;
}

// The game's draw component on the headless back ends, with the last board painted grey.
class MoviePlayback : public ::testing::Test {
 protected:
  // Builds the platform, the draw component and the movie player in the order in which they depend
  // on each other, and shows the grey board once. The captures go to the test's own folder,
  // whatever the options say; CaptureFrames still picks the frames.
  void Start(THeadlessOptions options = {}, bool zoom = false) {
    options.CaptureFolder = FFolder.Path();
    FPlatform = std::make_unique<THeadlessPlatform>(options);
    FDraw = std::make_unique<TTavlenDraw>(FPlatform->Display(), FPlatform->Clock());
    FDraw->SetFrameRate(60);
    FDraw->SetMaxLag(20);
    FDraw->SetScreenZoom(zoom);
    FDraw->SetScreenMode(smWindow);
    FDraw->Setup();
    std::fill(FDraw->Board().Bits(), FDraw->Board().Bits() + 320 * 240, kBoardColour);
    FDraw->Present();
    // The player gets whatever sink exists now, so a test with sound must create FAudio before it
    // calls Start. Otherwise the pointer is null.
    FMovie = std::make_unique<TTavlenMovie>(*FDraw, FPlatform->Display(), FPlatform->Clock(), FAudio.get());
  }

  std::string Clip(fixture::TMovieClip clip = {}, const std::string& name = "clip.mpg") {
    const std::string path = FFolder.Path() + "/" + name;
    fixture::WriteMovieClip(path, clip);
    return path;
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = FFolder.Path() + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Returns the report's text, or a marker that no report equals when the movie played. Exceptions
  // of other types pass through and fail the test.
  std::string PlayFailure(const std::string& path) {
    try {
      FMovie->PlayMovie(path, 0, 0, 64, 48);
    } catch (const EDirectShowError& e) {
      return e.what();
    }
    return "(played)";
  }

  // Holds after a normal end, a failed open and a movie cut short by F12 or a close alike, so the
  // player has to clear its state while unwinding too.
  void ExpectNoMovieLeft() {
    EXPECT_FALSE(FDraw->MoviePlaying());
    EXPECT_EQ(FDraw->MovieRect, TDisplayRect{});
    EXPECT_EQ(FMovie->WindowRect(), TDisplayRect{});
  }

  // Virtual milliseconds. The clock still stands at 0 after Start, which some tests rely on.
  int64_t Now() { return FPlatform->Clock().NowMs(); }

  // Members are destroyed in reverse order, so the movie goes before the draw component, the
  // platform and the sink that it was given.
  test::TTempFolder FFolder;
  std::unique_ptr<THeadlessAudioSink> FAudio;
  std::unique_ptr<THeadlessPlatform> FPlatform;
  std::unique_ptr<TTavlenDraw> FDraw;
  std::unique_ptr<TTavlenMovie> FMovie;
};

TEST_F(MoviePlayback, PlaysToItsEndInItsRectangleOverTheLastBoard) {
  THeadlessOptions options;
  // At 60 frames a second, frame 5 comes about 83 ms into the clip and frame 45 at 750 ms, on
  // either side of its change of colour.
  options.CaptureFrames = {5, 45};
  Start(options);
  const std::string clip = Clip();
  const int64_t start = Now();
  FMovie->PlayMovie(clip, 100, 50, 64, 48);
  const int64_t took = Now() - start;
  EXPECT_GE(took, 1000) << "the clip lasts a second";
  EXPECT_LE(took, 1050);

  const TCapture early = ReadCapture(FFolder.Path(), 5);
  ASSERT_EQ(early.Width, 320);
  ASSERT_EQ(early.Height, 240);
  const TRgb grey = Unpack(kBoardColour);
  // The movie covers columns 100 to 163 and rows 50 to 97. The first four points lie just outside
  // one edge each, and the last two are corners of the board.
  for (const auto& [x, y] : {std::pair{99, 60}, {164, 60}, {130, 49}, {130, 98}, {0, 0}, {319, 239}}) {
    const TRgb c = early.At(x, y);
    EXPECT_TRUE(Same(c, grey)) << "board outside the movie at " << x << "," << y;
  }
  EXPECT_TRUE(Near(early.At(100 + 40, 50 + 30), 0, 200, 0)) << "the early colour inside the rectangle";
  // The last column and row that still belong to the movie.
  EXPECT_TRUE(Near(early.At(163, 97), 0, 200, 0));
  EXPECT_TRUE(Near(early.At(100 + 14, 50 + 2), 255, 255, 255)) << "the square near the left";
  const TCapture late = ReadCapture(FFolder.Path(), 45);
  EXPECT_TRUE(Near(late.At(100 + 40, 50 + 30), 0, 0, 200)) << "the late colour three quarters in";
  EXPECT_TRUE(Same(late.At(99, 60), grey));

  ExpectNoMovieLeft();
  const TPixels565 after = FPlatform->Screen().LastPicture();
  // The pixel at 140,80 lies inside the rectangle where the movie was, so grey here means that the
  // board was presented again.
  EXPECT_EQ(after.Bits[140 + 80 * 320], kBoardColour) << "the board shows again afterwards";
}

TEST_F(MoviePlayback, ScalesTheMovieIntoItsRectangleAndClipsItToTheBoard) {
  Start();
  const std::string clip = Clip();
  std::vector<uint16_t> seen;
  FMovie->OnPicture = [&](int64_t ms) {
    // Keeps a copy of one picture only, the first from 100 ms on. The copy is needed because the
    // screen goes on changing while the movie plays.
    if (ms >= 100 && seen.empty()) {
      const TPixels565 picture = FPlatform->Screen().LastPicture();
      seen.assign(picture.Bits, picture.Bits + 320 * 240);
    }
  };
  // Twice the clip's size, half of it past the right edge.
  FMovie->PlayMovie(clip, 256, 0, 128, 96);
  ASSERT_EQ(seen.size(), 320u * 240u);
  // Column 255 is the last one left of the movie, which starts at 256.
  EXPECT_EQ(seen[255 + 50 * 320], kBoardColour);
  // At twice the size, the board's 300,90 shows the clip's 22,45.
  EXPECT_TRUE(Near(Unpack(seen[300 + 90 * 320]), 0, 200, 0));
  // The last column of the board and the last row of the movie, so clipping must not shrink the
  // picture. Row 96, checked next, is board again.
  EXPECT_TRUE(Near(Unpack(seen[319 + 95 * 320]), 0, 200, 0));
  EXPECT_EQ(seen[300 + 96 * 320], kBoardColour);
}

TEST_F(MoviePlayback, TheVideoWindowFollowsTheZoom) {
  THeadlessOptions options;
  options.Keys = ParseKeyScript("10 F5\n");
  Start(options, true);
  std::vector<TDisplayRect> windows;
  FMovie->OnPicture = [&](int64_t) { windows.push_back(FMovie->WindowRect()); };
  // F5 works only inside the game's frame loop.
  FDraw->OnMain = [&] {
    FMovie->PlayMovie(Clip(), 0, 0, 160, 120);
    // Close only asks. The pump inside WaitFrame acts on it and unwinds the endless loop, after
    // which Run returns 0.
    FDraw->Close();
    for (;;) {
      FDraw->WaitFrame();
    }
  };
  EXPECT_EQ(FDraw->Run(), 0);
  ASSERT_GT(windows.size(), 20u);
  // F5 comes in frame 10, so the first picture is shown before the switch and the last one after
  // it.
  EXPECT_EQ(windows.front(), (TDisplayRect{0, 0, 320, 240})) << "doubled in the zoomed window";
  EXPECT_EQ(windows.back(), (TDisplayRect{0, 0, 160, 120}));
}

TEST_F(MoviePlayback, F12EndsTheMovieAndReturnsToTheTitle) {
  THeadlessOptions options;
  options.Keys = ParseKeyScript("10 F12\n");
  options.FrameLimit = 30;
  Start(options);
  const std::string clip = Clip();
  int entries = 0;
  std::vector<int64_t> startedAt;
  FDraw->OnMain = [&] {
    ++entries;
    startedAt.push_back(FPlatform->Screen().Frame());
    FMovie->PlayMovie(clip, 0, 0, 64, 48);
    // Reached only if PlayMovie returns. Both F12 and the close have to unwind through it, since
    // the clip needs about 60 frames and neither run gets that many.
    ADD_FAILURE() << "the movie was not cut short";
  };
  EXPECT_EQ(FDraw->Run(), 0) << "the close at frame 30 ends the second movie";
  EXPECT_EQ(entries, 2);
  ASSERT_EQ(startedAt.size(), 2u);
  // The frame count goes on across the restart, so the second entry starts at the frame of the
  // key.
  EXPECT_EQ(startedAt[1], 10);
  ExpectNoMovieLeft();
}

TEST_F(MoviePlayback, ClosingTheWindowEndsTheProgramFromInsideTheMovie) {
  THeadlessOptions options;
  options.FrameLimit = 12;
  Start(options);
  const std::string clip = Clip();
  FDraw->OnMain = [&] { FMovie->PlayMovie(clip, 0, 0, 64, 48); };
  EXPECT_EQ(FDraw->Run(), 0);
  EXPECT_TRUE(FDraw->Terminated());
  // Twelve frames at 60 a second take about 200 ms, well short of the clip's one second.
  EXPECT_LT(Now(), 500);
  ExpectNoMovieLeft();
}

TEST_F(MoviePlayback, TheSoundGoesToTheAudioDeviceWhileTheMoviePlays) {
  // Must come before Start, which hands the sink to the movie player.
  FAudio = std::make_unique<THeadlessAudioSink>();
  Start();
  fixture::TMovieClip clip;
  clip.Audio = true;
  const std::string path = Clip(clip);
  bool openWhilePlaying = true;
  FMovie->OnPicture = [&](int64_t) {
    // Brings the sink up to the virtual time at each picture, so that the sound whose length and
    // peaks are checked below gets rendered.
    FAudio->AdvanceTo(Now());
    // Once false it stays false, so a single picture without an open output fails the test.
    openWhilePlaying = openWhilePlaying && FAudio->IsOpen();
  };
  FMovie->PlayMovie(path, 0, 0, 64, 48);
  EXPECT_TRUE(openWhilePlaying);
  EXPECT_FALSE(FAudio->IsOpen()) << "the output is given back for the wave output";
  EXPECT_GT(FAudio->FramesRendered(), 40000);
  EXPECT_GT(FAudio->PeakLeft(), 0.1f);
  EXPECT_GT(FAudio->PeakRight(), 0.1f);
}

TEST_F(MoviePlayback, NothingPlaysWithoutUseMovie) {
  Start();
  FDraw->SetUseMovie(false);
  // Counted after Start, which has already presented the board once.
  const int64_t presents = FPlatform->Screen().PresentCount();
  FMovie->PlayMovie(Clip(), 0, 0, 64, 48);
  // Even a missing file raises nothing, so the setting is checked before the file is opened.
  FMovie->PlayMovie(FFolder.Path() + "/missing.mpg", 0, 0, 64, 48);
  EXPECT_EQ(Now(), 0);
  EXPECT_EQ(FPlatform->Screen().PresentCount(), presents);
}

TEST_F(MoviePlayback, FilesThatCannotBePlayedRaiseTheMovieReport) {
  Start();
  const std::string missing = PlayFailure(FFolder.Path() + "/missing.mpg");
  EXPECT_EQ(missing, "DirectShow Error\r(open: No such file or directory)");
  const std::string text = PlayFailure(Write("text.avi", {'n', 'o', ' ', 'm', 'o', 'v', 'i', 'e'}));
  // The words after the function's name come from FFmpeg and can differ between its versions, so
  // only the start and the closing bracket are compared.
  EXPECT_EQ(text.rfind("DirectShow Error\r(avformat_open_input: ", 0), 0u) << text;
  EXPECT_EQ(text.back(), ')');
  ExpectNoMovieLeft();
}

// FFmpeg reads such prefixes as protocols, and the clip they point to exists, so "concat:" and
// "file:" would play if the name reached it unchanged. Taken as plain file names, they do not
// exist.
TEST_F(MoviePlayback, SpecialNamesAreNeverOpened) {
  Start();
  const std::string clip = Clip();
  for (const std::string& name :
       std::vector<std::string>{"concat:" + clip + "|" + clip, "pipe:0", "file:" + clip}) {
    EXPECT_EQ(PlayFailure(name), "DirectShow Error\r(open: No such file or directory)") << name;
  }
  EXPECT_EQ(Now(), 0) << "nothing was played";
}

TEST_F(MoviePlayback, TheDrawComponentPlaysWhatTheAssetLookupFindsAndNothingElse) {
  Start();
  // GameFolder is shared by the whole program, so it is put back at the end for the tests that
  // follow.
  const std::string savedGameFolder = GameFolder;
  GameFolder = FFolder.Path() + "/";
  std::filesystem::create_directory(FFolder.Path() + "/Movie");
  Clip({}, "Movie/Opening.mpg");
  FDraw->SetMoviePlayer(FMovie.get());
  const int64_t start = Now();
  // The lookup gets neither the extension nor the capital letter of Opening.mpg and still has to
  // find it.
  FDraw->PlayMovie(FindAsset("opening", "Movie", MovieExts), 0, 0, 64, 48);
  EXPECT_GE(Now() - start, 1000);

  test::TTempFolder elsewhere;
  // This clip exists and could be played, so the refusal below comes from where it lies. The bare
  // name "opening" is refused because PlayMovie expects a path that the lookup has already
  // resolved.
  fixture::WriteMovieClip(elsewhere.Path() + "/clip.mpg", {});
  for (const std::string& name : {elsewhere.Path() + "/clip.mpg", std::string("opening"), std::string()}) {
    try {
      FDraw->PlayMovie(name, 0, 0, 64, 48);
      ADD_FAILURE() << name << " played";
    } catch (const EDirectShowError& e) {
      EXPECT_STREQ(e.what(), "DirectShow Error\r(open: No such file or directory)");
    }
  }
  GameFolder = savedGameFolder;
  ExpectNoMovieLeft();
}

TEST_F(MoviePlayback, ACutMovieEndsWhereItIsCut) {
  Start();
  fixture::TMovieClip clip;
  clip.Audio = true;
  std::ifstream in(Clip(clip), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Half of the file keeps the headers at its start, so the movie opens and then runs out of data.
  // That must count as an ordinary end, with no error report.
  bytes.resize(bytes.size() / 2);
  const std::string cut = Write("cut.mpg", bytes);
  try {
    FMovie->PlayMovie(cut, 0, 0, 64, 48);
  } catch (const EDirectShowError& e) {
    ADD_FAILURE() << "a cut movie with its headers plays what it has: " << e.what();
  }
  EXPECT_GT(Now(), 100);
  EXPECT_LE(Now(), 1050);
  ExpectNoMovieLeft();
}

// The focus and the screen mode, on a display whose focus the test moves.
class MovieFocus : public ::testing::Test {
 protected:
  // The members below are initialised in the order of their declaration before this body runs, so
  // the folder, the clock and the display exist before whatever uses them.
  MovieFocus() {
    fixture::WriteMovieClip(FPath, {});
    FDraw.SetFrameRate(60);
    FDraw.SetScreenMode(smWindow);
    FDraw.Setup();
  }

  test::TTempFolder FFolder;
  const std::string FPath = FFolder.Path() + "/clip.mpg";
  THeadlessClock FClock;
  test::TFakeDisplay FDisplay{FClock};
  TTavlenDraw FDraw{FDisplay, FClock};
  // Without an audio sink the movie plays silently on the clock alone.
  TTavlenMovie FMovie{FDraw, FDisplay, FClock, nullptr};
};

TEST_F(MovieFocus, LosingTheFocusPausesTheMovieWithTheCursorShown) {
  int64_t lostAt = -1;
  std::vector<int64_t> after;
  // Takes the focus away at the first picture from 300 ms on, then notes the time of the next
  // picture only.
  FMovie.OnPicture = [&](int64_t ms) {
    if (lostAt < 0 && ms >= 300) {
      lostAt = ms;
      FDisplay.IsActive = false;
    } else if (lostAt >= 0 && after.empty()) {
      after.push_back(ms);
    }
  };
  bool cursorShown = false;
  // Looks at the cursor before it gives the focus back, then lets five seconds pass. Without the
  // return of the focus the player would have nothing to wait for.
  FDisplay.OnBlockingWait = [&] {
    cursorShown = FDisplay.CursorVisible;
    FClock.AdvanceTo(FClock.NowMs() + 5000);
    FDisplay.IsActive = true;
  };
  FMovie.PlayMovie(FPath, 0, 0, 64, 48);
  EXPECT_EQ(FDisplay.BlockingWaits, 1);
  EXPECT_TRUE(cursorShown);
  EXPECT_FALSE(FDisplay.CursorVisible) << "hidden again over the game";
  ASSERT_EQ(after.size(), 1u);
  // Picture times count the movie's own time, so the next picture follows at the usual step
  // although the clock jumped by 5000 ms.
  EXPECT_LE(after[0] - lostAt, 40) << "the five seconds away are no movie time";
  // One second of movie and five seconds away, with 60 ms to spare.
  EXPECT_GE(FClock.NowMs(), 6000);
  EXPECT_LE(FClock.NowMs(), 6060);
}

TEST_F(MovieFocus, TheCursorIsHiddenOverAPlayingMovieOnly) {
  FDisplay.IsActive = false;
  // A failed open must not hide the cursor on its way out.
  EXPECT_THROW(FMovie.PlayMovie(FFolder.Path() + "/missing.mpg", 0, 0, 64, 48), EDirectShowError);
  EXPECT_TRUE(FDisplay.CursorVisible) << "without the focus the cursor stays the normal arrow";
  EXPECT_FALSE(FDraw.MoviePlaying());
  FDisplay.IsActive = true;

  bool hiddenWhilePlaying = true;
  FMovie.OnPicture = [&](int64_t) { hiddenWhilePlaying = hiddenWhilePlaying && !FDisplay.CursorVisible; };
  FMovie.PlayMovie(FPath, 0, 0, 64, 48);
  EXPECT_TRUE(hiddenWhilePlaying);
}

TEST_F(MovieFocus, AScreenModeChangeKeepsTheMovieGoing) {
  bool pressed = false;
  bool fullScreenAtEnd = false;
  FMovie.OnPicture = [&](int64_t ms) {
    // Overwritten at each picture, so after the movie it holds the state at the last one.
    fullScreenAtEnd = FDisplay.FullScreen && FDraw.MoviePlaying();
    if (!pressed && ms >= 300) {
      pressed = true;
      // Queued from inside a picture, the key reaches the draw component at the next event pump,
      // while the movie is still playing. The fake display offers modes that the switch can use.
      FDisplay.Keys.push_back({vkF4, {}});
    }
  };
  FDraw.OnMain = [&] {
    FMovie.PlayMovie(FPath, 10, 20, 64, 48);
    FDraw.Close();
    for (;;) {
      FDraw.WaitFrame();
    }
  };
  EXPECT_EQ(FDraw.Run(), 0);
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(fullScreenAtEnd) << "the movie played on in full screen";
  EXPECT_GE(FClock.NowMs(), 1000);
  EXPECT_LE(FClock.NowMs(), 1100);
  EXPECT_FALSE(FDraw.MoviePlaying());
}

// Dest is where the whole board appears on the screen, Movie is a rectangle in board pixels, and
// Expected is that rectangle on the screen. The four numbers are left, top, right and bottom.
struct TWindowCase {
  const char* Name;
  TDisplayRect Dest, Movie, Expected;
};

class MovieWindowRectTest : public ::testing::TestWithParam<TWindowCase> {};

TEST_P(MovieWindowRectTest, PlacesTheVideoOverTheMovieRectangle) {
  EXPECT_EQ(MovieWindowRect(GetParam().Dest, GetParam().Movie), GetParam().Expected);
}

// Each edge is scaled by the size of Dest over the board's 320x240 and then moved by its corner.
// In the doubled window 10 becomes 20 and 74 becomes 148; in the centred one the scale is 1, so 10
// becomes 170 and 68 becomes 188. Doubling 2000000000 exceeds 32 bits, so the result has to be
// clamped, not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Screens, MovieWindowRectTest,
    ::testing::Values(
        TWindowCase{"ZoomedWindowDoubles", {0, 0, 640, 480}, {0, 0, 160, 120}, {0, 0, 320, 240}},
        TWindowCase{"ZoomedWindowDoublesTheOffset", {0, 0, 640, 480}, {10, 20, 74, 68}, {20, 40, 148, 136}},
        TWindowCase{"PlainWindow", {0, 0, 320, 240}, {10, 20, 74, 68}, {10, 20, 74, 68}},
        TWindowCase{"HugeRectanglesStayInRange",
                    {0, 0, 640, 480},
                    {2000000000, -2000000000, 2000000001, -1999999999},
                    {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}},
        TWindowCase{"CentredFullScreen", {160, 120, 480, 360}, {10, 20, 74, 68}, {170, 140, 234, 188}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace qw
