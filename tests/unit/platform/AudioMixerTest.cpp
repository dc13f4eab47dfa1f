/*
 * Checks the mixer by rendering short sounds held in memory and comparing single output samples
 * with values worked out by hand. A typical test starts music or sounds, asks for some frames and
 * reads the interleaved result, where index 2 * f is the left side of frame f and 2 * f + 1 the
 * right. Rendering moves playback on, so a second Render continues where the first stopped, and
 * the order of calls matters. At the rate of 1000 used by most tests, frame numbers are also
 * milliseconds.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/AudioMixer.h"

namespace qw {
namespace {

constexpr int32_t kRate = 1000;  // one frame a millisecond keeps the arithmetic readable

// A mono sound holding one value for frames frames.
std::shared_ptr<const TWavSound> Constant(int32_t frames, int16_t value, int32_t rate = kRate) {
  auto sound = std::make_shared<TWavSound>();
  sound->SampleRate = rate;
  sound->Channels = 1;
  sound->Samples.assign(static_cast<size_t>(frames), value);
  return sound;
}

// The buffer starts at 7.0, far outside the range of samples, so a frame that the mixer left
// unwritten, or added to instead of overwriting, shows up in the comparisons.
std::vector<float> Render(TAudioMixer& mixer, int32_t frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames), 7.0f);
  mixer.Render(out.data(), frames);
  return out;
}

constexpr int16_t kHalf = 16384;  // 0.5 of full scale

TEST(AudioMixerGains, VolumeIsLinearAndBalanceSilencesTheFarSide) {
  EXPECT_FLOAT_EQ(VolumeGain(100), 1.0f);
  EXPECT_FLOAT_EQ(VolumeGain(50), 0.5f);
  EXPECT_FLOAT_EQ(VolumeGain(0), 0.0f);
  EXPECT_FLOAT_EQ(VolumeGain(150), 1.0f);
  EXPECT_FLOAT_EQ(VolumeGain(-5), 0.0f);
  // The side away from the balance falls in a straight line: 25 gives the right side 25 / 50 =
  // 0.5, and 75 gives the left (100 - 75) / 50 = 0.5. Values outside 0 to 100 count as the nearest
  // end.
  struct {
    int32_t Balance;
    float Left, Right;
  } const cases[] = {{0, 1, 0},   {25, 1, 0.5f}, {50, 1, 1}, {75, 0.5f, 1},
                     {100, 0, 1}, {-9, 1, 0},    {300, 0, 1}};
  for (const auto& c : cases) {
    const TStereoGain gain = BalanceGain(c.Balance);
    EXPECT_FLOAT_EQ(gain.Left, c.Left) << c.Balance;
    EXPECT_FLOAT_EQ(gain.Right, c.Right) << c.Balance;
  }
}

TEST(AudioMixer, RendersSilenceWithNothingPlaying) {
  TAudioMixer mixer(kRate);
  for (const float sample : Render(mixer, 64)) {
    EXPECT_EQ(sample, 0.0f);
  }
}

TEST(AudioMixer, MusicVolumeScalesAndBalanceZeroSilencesTheRightChannel) {
  TAudioMixer mixer(kRate);
  mixer.PlayMusic(std::make_unique<TWavMusic>(Constant(100, kHalf), kRate));
  mixer.SetMusicVolume(50);
  std::vector<float> out = Render(mixer, 10);
  // Half scale at volume 50 is 0.5 * 0.5 = 0.25, on both sides because no balance has been set
  // yet.
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);
  mixer.SetMusicBalance(0);
  out = Render(mixer, 10);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
}

TEST(AudioMixer, WavMusicLoopsAndSetsTheLoopedFlag) {
  TAudioMixer mixer(kRate);
  mixer.PlayMusic(std::make_unique<TWavMusic>(Constant(100, kHalf), kRate));
  // 99 of the 100 frames leave the first pass unfinished; two more cross the end and set the flag,
  // which new music then clears.
  Render(mixer, 99);
  EXPECT_FALSE(mixer.MusicLooped());
  Render(mixer, 2);
  EXPECT_TRUE(mixer.MusicLooped());
  EXPECT_TRUE(mixer.MusicPlaying());
  EXPECT_EQ(mixer.MusicTick(), 0);
  mixer.PlayMusic(std::make_unique<TWavMusic>(Constant(100, kHalf), kRate));
  EXPECT_FALSE(mixer.MusicLooped());
}

TEST(AudioMixer, MusicSpeedResamplesSoTheMusicLoopsSooner) {
  TAudioMixer mixer(kRate);
  mixer.SetMusicSpeed(200);  // set before the music: it applies to the next one
  mixer.PlayMusic(std::make_unique<TWavMusic>(Constant(100, kHalf), kRate));
  // At speed 200 each output frame uses up two source frames, so the music lasts 50 frames: 49
  // stop just short of its end and 51 pass it.
  Render(mixer, 49);
  EXPECT_FALSE(mixer.MusicLooped());
  Render(mixer, 2);
  EXPECT_TRUE(mixer.MusicLooped());
}

TEST(AudioMixer, FadeOutReachesSilenceInItsTimeAndStopsTheMusic) {
  TAudioMixer mixer(kRate);
  mixer.PlayMusic(std::make_unique<TWavMusic>(Constant(1000, kHalf), kRate));
  mixer.FadeOutMusic(100);  // 100 frames
  const std::vector<float> out = Render(mixer, 200);
  // The gain of frame f is 1 - f / 100, so frame 50 gives 0.5 * 0.5 = 0.25 and frame 99 gives 0.5
  // * 0.01 = 0.005.
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_NEAR(out[2 * 50], 0.25f, 1e-6);
  EXPECT_NEAR(out[2 * 99], 0.005f, 1e-6);
  EXPECT_EQ(out[2 * 100], 0.0f);
  EXPECT_FALSE(mixer.MusicPlaying());
}

TEST(AudioMixer, FadeInRisesFromSilenceToFullLevel) {
  TAudioMixer mixer(kRate);
  mixer.PlayMusic(std::make_unique<TWavMusic>(Constant(1000, kHalf), kRate));
  mixer.FadeInMusic(200);
  const std::vector<float> out = Render(mixer, 300);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_NEAR(out[2 * 100], 0.25f, 1e-6);
  EXPECT_FLOAT_EQ(out[2 * 250], 0.5f);
  EXPECT_TRUE(mixer.MusicPlaying());
}

TEST(AudioMixer, FadeOutDuringAFadeInStartsFromTheLevelReached) {
  TAudioMixer mixer(kRate);
  mixer.PlayMusic(std::make_unique<TWavMusic>(Constant(1000, kHalf), kRate));
  mixer.FadeInMusic(100);
  Render(mixer, 50);
  // The fade-in is half done, at gain 50 / 100, so the fade-out has to begin at 0.5 * 0.5 = 0.25.
  // Starting from full level would make a jump to 0.5.
  mixer.FadeOutMusic(50);
  const std::vector<float> out = Render(mixer, 60);
  EXPECT_NEAR(out[0], 0.25f, 1e-6);
  EXPECT_EQ(out[2 * 50], 0.0f);
  EXPECT_FALSE(mixer.MusicPlaying());
}

TEST(AudioMixer, FadeOutOfZeroStopsAtOnce) {
  TAudioMixer mixer(kRate);
  mixer.PlayMusic(std::make_unique<TWavMusic>(Constant(1000, kHalf), kRate));
  mixer.FadeOutMusic(0);
  EXPECT_FALSE(mixer.MusicPlaying());
}

TEST(AudioMixer, SoundsMixWithTheirOwnVolumeAndBalanceAndEnd) {
  TAudioMixer mixer(kRate);
  // The numbers are volume, tempo and balance. This sound gives 0.25 on both sides and the next
  // one 0.5 on the right only, hence 0.25 + 0.5 = 0.75 there.
  mixer.PlaySound(Constant(10, kHalf), 50, 100, 50);
  mixer.PlaySound(Constant(20, kHalf), 100, 100, 100);
  EXPECT_EQ(mixer.SoundsPlaying(), 2);
  const std::vector<float> out = Render(mixer, 30);
  EXPECT_FLOAT_EQ(out[0], 0.25f);  // the first, left only; the second is on the right
  EXPECT_FLOAT_EQ(out[1], 0.75f);
  EXPECT_FLOAT_EQ(out[2 * 15 + 1], 0.5f);  // the first has ended
  EXPECT_EQ(out[2 * 25 + 1], 0.0f);
  EXPECT_EQ(mixer.SoundsPlaying(), 0);
}

TEST(AudioMixer, SoundTempoAndRateResample) {
  struct {
    int32_t SourceRate, Tempo, ExpectedFrames;
  } const cases[] = {
      {kRate, 100, 100}, {kRate, 200, 50}, {kRate, 50, 200}, {kRate / 2, 100, 200}, {kRate * 2, 50, 100}};
  // The expected length is 100 * (kRate / SourceRate) * (100 / Tempo); in the last case the
  // doubled rate and the halved tempo cancel out.
  for (const auto& c : cases) {
    TAudioMixer mixer(kRate);
    mixer.PlaySound(Constant(100, kHalf, c.SourceRate), 100, c.Tempo, 50);
    const std::vector<float> out = Render(mixer, 400);
    int32_t heard = 0;
    // The sound is constant and not zero, so the first silent left sample marks its end.
    while (heard < 400 && out[2 * heard] != 0.0f) {
      ++heard;
    }
    EXPECT_EQ(heard, c.ExpectedFrames) << c.SourceRate << " " << c.Tempo;
  }
}

TEST(AudioMixer, ResamplingInterpolatesBetweenSamples) {
  auto ramp = std::make_shared<TWavSound>();
  ramp->SampleRate = kRate;
  ramp->Channels = 1;
  ramp->Samples = {0, 8192, 16384, 24576};
  TAudioMixer mixer(kRate);
  // Tempo 50 moves half a source frame at a time, so output frame 1 lies midway between 0 and
  // 8192: 4096 / 32768 = 0.125.
  mixer.PlaySound(ramp, 100, 50, 50);
  const std::vector<float> out = Render(mixer, 4);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[2], 0.125f);
  EXPECT_FLOAT_EQ(out[4], 0.25f);
  EXPECT_FLOAT_EQ(out[6], 0.375f);
}

TEST(AudioMixer, StopSoundsSilencesEverySoundButNotTheMusic) {
  TAudioMixer mixer(kRate);
  mixer.PlayMusic(std::make_unique<TWavMusic>(Constant(100, 3277), kRate));
  mixer.PlaySound(Constant(100, kHalf), 100, 100, 50);
  mixer.StopSounds();
  EXPECT_EQ(mixer.SoundsPlaying(), 0);
  // 3277 / 32768 is about 0.1, the music alone; a sound still playing would add 0.5.
  EXPECT_NEAR(Render(mixer, 1)[0], 0.1f, 1e-4);
}

TEST(AudioMixer, TooManySoundsPushOutTheOldestAndTheMixIsClipped) {
  TAudioMixer mixer(kRate);
  for (size_t i = 0; i < TAudioMixer::kMaxVoices + 5; ++i) {
    mixer.PlaySound(Constant(100, kHalf), 100, 100, 50);
  }
  EXPECT_EQ(mixer.SoundsPlaying(), static_cast<int32_t>(TAudioMixer::kMaxVoices));
  EXPECT_EQ(Render(mixer, 1)[0], 1.0f);
}

// Fifteen sines that together reach three times full scale: the limiter turns the mix down instead of
// flattening its peaks, and lets it back to full level when the loud part is over.
TEST(AudioMixer, ALoudMixIsLimitedNotClipped) {
  constexpr int32_t kLoudRate = 22050;
  TAudioMixer mixer(kLoudRate);
  for (int32_t track = 0; track < 15; ++track) {
    auto sound = std::make_shared<TWavSound>();
    sound->SampleRate = kLoudRate;
    sound->Channels = 1;
    for (int32_t f = 0; f < kLoudRate; ++f) {
      // Each sine peaks at 6553 / 32768, about 0.2, and all fifteen are in phase, so their peaks
      // add up to about 3.
      sound->Samples.push_back(static_cast<int16_t>(6553.0 * std::sin(f * 2 * M_PI * 220.0 / kLoudRate)));
    }
    mixer.PlaySound(sound, 100, 100, 50);
  }
  std::vector<float> out(2 * kLoudRate);
  mixer.Render(out.data(), kLoudRate);
  // After the first peaks the output is the sine itself at full scale, turned down by a third; hard
  // clipping would be off by up to two thirds of full scale at the flattened peaks.
  double worst = 0.0;
  float peak = 0.0f;
  // The first half second is left out, which gives the limiter time to settle.
  for (int32_t f = kLoudRate / 2; f < kLoudRate; ++f) {
    peak = std::max(peak, std::fabs(out[2 * f]));
    worst = std::max(worst, std::fabs(out[2 * f] - std::sin(f * 2 * M_PI * 220.0 / kLoudRate)));
  }
  EXPECT_LE(peak, 1.0f);
  EXPECT_LT(worst, 0.01);
  // Once the loud part is over, a quiet sound plays at its own level again.
  mixer.StopSounds();
  // A second of silence lets the limiter return to full gain; without it the next sound could come
  // out too quiet.
  Render(mixer, kLoudRate);
  mixer.PlaySound(Constant(10, kHalf, kLoudRate), 100, 100, 50);
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.5f);
}

TEST(AudioMixer, EmptySoundsPlayNothing) {
  TAudioMixer mixer(kRate);
  mixer.PlaySound(nullptr, 100, 100, 50);
  mixer.PlaySound(Constant(0, 0), 100, 100, 50);
  EXPECT_EQ(mixer.SoundsPlaying(), 0);
  mixer.PlayMusic(std::make_unique<TWavMusic>(Constant(0, 0), kRate));
  EXPECT_FALSE(mixer.MusicPlaying());
  EXPECT_EQ(Render(mixer, 8)[0], 0.0f);
}

}  // namespace
}  // namespace qw
