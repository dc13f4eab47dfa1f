/*
 * Pushes interleaved stereo float frames into a sound queue and renders them back, checking the
 * silence that fills a shortage, the pause and the queue limit. Push and Render count frames, so
 * each count is half the number of floats involved.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/MovieSound.h"

namespace qw {
namespace {

TEST(TMovieSound, RendersWhatWasPushedThenSilence) {
  TMovieSound sound(100);
  const std::vector<float> frames{0.1f, -0.1f, 0.2f, -0.2f};
  sound.Push(frames.data(), 2);
  // The 9.0 filler proves that Render writes the silence itself instead of leaving the buffer's
  // tail alone.
  std::vector<float> out(8, 9.0f);
  sound.Render(out.data(), 4);
  EXPECT_EQ(out, (std::vector<float>{0.1f, -0.1f, 0.2f, -0.2f, 0, 0, 0, 0}));
  EXPECT_EQ(sound.QueuedFrames(), 0);
  EXPECT_EQ(sound.PlayedFrames(), 2) << "the silence after is not the movie's";
}

TEST(TMovieSound, PausedRendersSilenceAndKeepsTheQueue) {
  TMovieSound sound(100);
  const std::vector<float> frames{0.5f, 0.5f};
  sound.Push(frames.data(), 1);
  sound.SetPaused(true);
  std::vector<float> out(2, 9.0f);
  sound.Render(out.data(), 1);
  EXPECT_EQ(out, (std::vector<float>{0, 0}));
  sound.SetPaused(false);
  sound.Render(out.data(), 1);
  EXPECT_EQ(out, (std::vector<float>{0.5f, 0.5f}));
}

TEST(TMovieSound, DropsTheOldestBeyondItsLimit) {
  TMovieSound sound(2);
  // With a limit of 2, frame 1 is dropped and 2 and 3 stay in order.
  const std::vector<float> frames{1, 1, 2, 2, 3, 3};
  sound.Push(frames.data(), 3);
  EXPECT_EQ(sound.QueuedFrames(), 2);
  std::vector<float> out(4);
  sound.Render(out.data(), 2);
  EXPECT_EQ(out, (std::vector<float>{2, 2, 3, 3}));
}

}  // namespace
}  // namespace qw
