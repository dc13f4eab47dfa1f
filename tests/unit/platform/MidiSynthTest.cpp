/*
 * Runs the synth without an audio device: music is rendered into memory, so time is simply the
 * number of frames asked for, and Tick, Looped and Ended are read between the renders. The clock
 * tests use a synth without a sound font, because the time has to run in silence too. Tests that
 * listen for sound look for an installed font and skip, or leave out the loudness check, when
 * there is none.
 */
#include <chrono>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/MidiFile.h"
#include "platform/MidiSynth.h"
#include "support/TempFolder.h"
#include "unit/platform/AudioTestFiles.h"

namespace qw {
namespace {

constexpr int32_t kRate = 22050;

// Renders seconds of the music; returns the loudest sample.
float RenderSeconds(TMusicSource& music, double seconds) {
  std::vector<float> buffer(2 * 512);
  float peak = 0.0f;
  // Each frame has two samples, and the last block is cut to what is left. Half a second is 11025
  // frames: 21 blocks of 512 and one of 273.
  for (int64_t left = static_cast<int64_t>(seconds * kRate); left > 0; left -= 512) {
    const int32_t frames = static_cast<int32_t>(std::min<int64_t>(left, 512));
    music.Render(buffer.data(), frames);
    for (int32_t i = 0; i < 2 * frames; ++i) {
      peak = std::max(peak, std::fabs(buffer[static_cast<size_t>(i)]));
    }
  }
  return peak;
}

// One bar of 384 ticks lasts one second.
class MidiSynthClock : public ::testing::Test {
 protected:
  // The notice is written while the synth is constructed, so stderr is captured around that step
  // alone and kept for the test that reads it.
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    FSynth = std::make_unique<TMidiSynth>(kRate, "");
    FNotice = ::testing::internal::GetCapturedStderr();
  }
  std::unique_ptr<TMidiSynth> FSynth;
  std::string FNotice;
};

TEST_F(MidiSynthClock, WithoutASoundFontSaysSoOnceAndStaysSilent) {
  EXPECT_FALSE(FSynth->HasSoundFont());
  EXPECT_EQ(std::count(FNotice.begin(), FNotice.end(), '\n'), 1);
  EXPECT_NE(FNotice.find("sound font"), std::string::npos);
  auto music = FSynth->CreateMusic(test::OneBarMidi());
  EXPECT_EQ(RenderSeconds(*music, 0.5), 0.0f);
  EXPECT_GT(music->Tick(), 0);  // the time still runs
}

TEST_F(MidiSynthClock, TickFollowsTheRenderedTime) {
  auto music = FSynth->CreateMusic(test::OneBarMidi());
  EXPECT_EQ(music->Tick(), 0);
  RenderSeconds(*music, 0.5);
  // Half a second is half the bar, 192 of 384 ticks. The tolerance of 8 ticks is about 21 ms.
  EXPECT_NEAR(music->Tick(), 192, 8);
  RenderSeconds(*music, 0.25);
  EXPECT_NEAR(music->Tick(), 288, 8);
}

TEST_F(MidiSynthClock, TickRunsFasterAtAHigherSpeed) {
  auto music = FSynth->CreateMusic(test::OneBarMidi());
  // The speed is a percentage. A quarter second is 96 ticks at normal speed, so 192 at 200; the
  // quarter second at 50 then adds 48, which makes 240.
  music->SetSpeed(200);
  RenderSeconds(*music, 0.25);
  EXPECT_NEAR(music->Tick(), 192, 8);
  music->SetSpeed(50);
  RenderSeconds(*music, 0.25);
  EXPECT_NEAR(music->Tick(), 240, 10);
}

TEST_F(MidiSynthClock, StartsOverAtTheEndAndSaysItHasLooped) {
  auto music = FSynth->CreateMusic(test::OneBarMidi());
  RenderSeconds(*music, 0.9);
  EXPECT_FALSE(music->Looped());
  RenderSeconds(*music, 0.3);
  EXPECT_TRUE(music->Looped());
  // After 1.2 s the second pass is 0.2 s old, near tick 77. A clock that ran on without starting
  // over would be far above 192.
  EXPECT_LT(music->Tick(), 192);
}

TEST_F(MidiSynthClock, StartsOverOnTimeWhateverTheBufferSize) {
  auto music = FSynth->CreateMusic(test::OneBarMidi());
  std::vector<float> buffer(2 * 2048);
  for (int64_t done = 0; done < kRate * 5 / 4; done += 2048) {  // 1.25 s in buffers of 93 ms
    music->Render(buffer.data(), 2048);
  }
  ASSERT_TRUE(music->Looped());
  // The loop renders whole buffers: 27562 frames round up to 14 buffers, 28672 frames or 1.3 s,
  // which puts the second pass near tick 115. A restart put off to the next buffer edge, at frame
  // 22528 instead of 22050, would be 8 ticks late and miss the tolerance of 6.
  const double seconds = static_cast<double>((kRate * 5 / 4 + 2047) / 2048 * 2048) / kRate;
  EXPECT_NEAR(music->Tick(), (seconds - 1.0) * 384, 6);
}

TEST_F(MidiSynthClock, AFileTheSynthCannotReadPlaysNothing) {
  std::vector<uint8_t> badTempo = test::OneBarMidi();
  badTempo[25] = 0x0F;  // a tempo event of 15 bytes
  for (const std::vector<uint8_t>& file : {std::vector<uint8_t>{'M', 'T', 'h', 'd', 0, 0}, badTempo}) {
    auto music = FSynth->CreateMusic(file);
    EXPECT_FALSE(music->Ended());  // not known before it is handed to the synth
    EXPECT_EQ(RenderSeconds(*music, 0.1), 0.0f);
    EXPECT_EQ(music->Tick(), 0);
    EXPECT_FALSE(music->Looped());
    // Ended without Looped marks music that never played; music that starts over reports Looped
    // and not Ended.
    EXPECT_TRUE(music->Ended());
  }
}

TEST(MidiSynth, PlaysAudiblyWithTheSoundFont) {
  const std::string soundFont = FindSoundFont(SoundFontCandidates());
  if (soundFont.empty()) {
    GTEST_SKIP() << "no General MIDI sound font installed";
  }
  TMidiSynth synth(kRate, soundFont);
  ASSERT_TRUE(synth.HasSoundFont());
  auto music = synth.CreateMusic(test::OneBarMidi());
  EXPECT_GT(RenderSeconds(*music, 0.3), 0.01f);
}

TEST(MidiSynth, AFileThatIsNoSoundFontGivesASilentSynth) {
  test::TTempFolder folder;
  const std::string path = folder.Path() + "/fake.sf2";
  // The first four letters are those of a real sound font, so looking at them alone would not
  // reveal the fake.
  test::WriteFile(path, {'R', 'I', 'F', 'F', 0, 0, 0, 0});
  ::testing::internal::CaptureStderr();
  TMidiSynth synth(kRate, path);
  const std::string notice = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(synth.HasSoundFont());
  EXPECT_NE(notice.find(path), std::string::npos);
}

// Each flawed file, tidied, plays (audibly, with a sound font) and starts over at its own length.
class MidiSynthFlawedFiles : public ::testing::TestWithParam<test::TFlawedMidi> {};

TEST_P(MidiSynthFlawedFiles, PlayAndStartOverAtTheirLength) {
  const std::string soundFont = FindSoundFont(SoundFontCandidates());
  ::testing::internal::CaptureStderr();
  TMidiSynth synth(kRate, soundFont);
  ::testing::internal::GetCapturedStderr();
  auto music = synth.CreateMusic(TidyMidi(GetParam().File));
  // Stops 0.1 s before the stated length; the 0.2 s rendered below then cross it. The restart is
  // thus pinned to within 0.1 s on either side.
  const float peak = RenderSeconds(*music, GetParam().Seconds - 0.1);
  EXPECT_FALSE(music->Looped());
  EXPECT_FALSE(music->Ended());
  // Without a sound font the timing is still checked, only the loudness is not.
  if (synth.HasSoundFont()) {
    EXPECT_GT(peak, 0.01f);
  }
  RenderSeconds(*music, 0.2);
  EXPECT_TRUE(music->Looped());
  EXPECT_FALSE(music->Ended());
}

INSTANTIATE_TEST_SUITE_P(Midi, MidiSynthFlawedFiles, ::testing::ValuesIn(test::FlawedMidiFiles()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MidiSynth, TheFreezingFileRendersAndEndsWithinASecond) {
  ::testing::internal::CaptureStderr();
  TMidiSynth synth(kRate, FindSoundFont(SoundFontCandidates()));
  ::testing::internal::GetCapturedStderr();
  const auto started = std::chrono::steady_clock::now();
  // The raw bytes are rendered as well as the tidied ones, so the synth has to cope with the file
  // even when TidyMidi was not called. Each gets 6400 frames, about 0.29 s of music.
  for (const std::vector<uint8_t>& file : {test::FreezingMidi(), TidyMidi(test::FreezingMidi())}) {
    auto music = synth.CreateMusic(file);
    std::vector<float> block(2 * 64);
    for (int i = 0; i < 100; ++i) {
      music->Render(block.data(), 64);
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST(FindSoundFont, TakesTheFirstRegularFile) {
  test::TTempFolder folder;
  const std::string first = folder.Path() + "/first.sf2";
  const std::string second = folder.Path() + "/second.sf2";
  test::WriteFile(first, {1});
  test::WriteFile(second, {1});
  std::filesystem::create_directory(folder.Path() + "/folder.sf2");
  // The second file is listed before the first, so the order of the list has to decide, not the
  // name. The missing path and the folder with a fitting name are passed over.
  EXPECT_EQ(FindSoundFont({folder.Path() + "/none.sf2", folder.Path() + "/folder.sf2", second, first}),
            second);
  EXPECT_EQ(FindSoundFont({folder.Path() + "/none.sf2"}), "");
  EXPECT_EQ(FindSoundFont({}), "");
}

TEST(SoundFontCandidates, EndWithTheSystemSoundFont) {
  const std::vector<std::string> candidates = SoundFontCandidates();
  ASSERT_FALSE(candidates.empty());
  // FindSoundFont takes the first match, so the last place makes the system font the fallback.
  EXPECT_EQ(candidates.back(), "/usr/share/sounds/sf2/default-GM.sf2");
}

}  // namespace
}  // namespace qw
