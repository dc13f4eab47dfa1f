// A movie with sound on the SDL back ends, on the real clock: SDL's dummy video and audio drivers unless
// the environment names others, so the sound card's own thread pulls the movie's sound.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "fixtures/MovieFixture.h"
#include "media/TavlenMovie.h"
#include "platform/sdl/AudioSdlDevice.h"
#include "platform/sdl/SdlPlatform.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

TEST(MovieOnSdl, PlaysWithItsSoundOnTheRealClock) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  test::TTempFolder folder;
  fixture::TMovieClip clip;
  clip.Audio = true;
  const std::string path = folder.Path() + "/clip.mpg";
  fixture::WriteMovieClip(path, clip);

  auto platform = std::make_unique<TSdlPlatform>();
  // The dummy driver's window never gets the focus by itself.
  platform->Devices().SetActive(true);
  auto audio = CreateSdlAudioDevice();
  {
    TTavlenDraw draw(platform->Display(), platform->Clock());
    draw.SetFrameRate(60);
    draw.SetScreenMode(smWindow);
    draw.Setup();
    TTavlenMovie movie(draw, platform->Display(), platform->Clock(), audio.get());
    int pictures = 0;
    movie.OnPicture = [&](int64_t) { ++pictures; };
    const int64_t start = platform->Clock().NowMs();
    movie.PlayMovie(path, 20, 20, 128, 96);
    const int64_t took = platform->Clock().NowMs() - start;
    EXPECT_GE(took, 1000);
    EXPECT_LT(took, 4000);
    EXPECT_GT(pictures, 10);
    EXPECT_FALSE(draw.MoviePlaying());
  }
  audio.reset();
}

}  // namespace
}  // namespace qw
