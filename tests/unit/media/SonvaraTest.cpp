/*
 * Drives the sound library through its public calls and judges the result by what reaches a silent
 * sink, what the getters return and what is written to the log and to stderr. The fixture gives
 * the library a sink and keeps a plain pointer to it, then moves an artificial clock by hand, so
 * no test waits in real time. Sounds are generated into a temporary folder that also serves as the
 * game folder. A test normally calls Start, issues calls, advances the clock and only then reads
 * peaks or ticks, because output is produced by the advance.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data/RuntimeData.h"
#include "media/Sonvara.h"
#include "platform/headless/AudioSilentSink.h"
#include "support/TempFolder.h"
#include "unit/platform/AudioTestFiles.h"

namespace qw {
namespace {

// The sink and the generated waves share this rate, so a frame count of kRate / 10 is 2205 frames
// or 100 ms, and a peak can be compared with the amplitude that was written.
constexpr int32_t kRate = 22050;

// Sets the library up on a silent sink with an audio log for one test and frees it afterwards.
class Sonvara : public ::testing::Test {
 protected:
  // GameFolder is a global that other tests use too, so it is saved before it is replaced. The
  // added slash matters because asset paths are built by appending straight to it.
  void SetUp() override {
    FSavedGameFolder = GameFolder;
    GameFolder = FFolder.Path() + "/";
    Setup(SoundFontCandidates());
  }
  void TearDown() override {
    // Freeing comes first so that the library is gone before the temporary folder with its log is
    // deleted along with the fixture. Loading again leaves the handle set, which the next test may
    // expect before it has loaded anything itself.
    FreeSonvara();
    LoadSonvara("");
    GameFolder = FSavedGameFolder;
  }

  // Gives the library a fresh device and list of sound fonts. A test may call it again before
  // Start to replace what SetUp chose; FSink then points to the new sink.
  void Setup(std::vector<std::string> soundFonts) {
    auto sink = std::make_unique<THeadlessAudioSink>(
        THeadlessAudioOptions{.SampleRate = kRate, .LogPath = FFolder.Path() + "/audio.log"});
    // The plain pointer has to be taken before the move, since the unique_ptr is empty afterwards.
    // The library owns the sink from then on, and FSink must not be deleted here.
    FSink = sink.get();
    SetupSonvara({.Device = std::move(sink), .SoundFonts = std::move(soundFonts)});
  }

  // Kept apart from SetUp so that a test can change the setup, or capture stderr, before the
  // library starts.
  void Start() {
    SonvaraCreate();
    SonvaraInitMidi();
    SonvaraInitWave();
  }

  std::string File(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = FFolder.Path() + "/" + name;
    test::WriteFile(path, bytes);
    return path;
  }

  // The sink wants an absolute time, so the steps are added up in FClock: Advance(500) followed by
  // Advance(600) moves the sink to 500 and then to 1100.
  void Advance(int64_t milliseconds) {
    FClock += milliseconds;
    FSink->AdvanceTo(FClock);
  }

  // Reads the log as it stands at this moment, one entry per line without the line end. A log that
  // cannot be opened gives an empty list.
  std::vector<std::string> LogLines() const {
    std::ifstream in(FFolder.Path() + "/audio.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  test::TTempFolder FFolder;
  std::string FSavedGameFolder;
  THeadlessAudioSink* FSink = nullptr;
  int64_t FClock = 0;
};

// Goes through free and load by hand: the handle is zero only between the two, and a null folder
// or one that does not exist still ends in a loaded library.
TEST_F(Sonvara, IsAlwaysLoadedWithEveryEntryBoundWhateverTheFolder) {
  EXPECT_NE(SonvaraHandle, 0);
  FreeSonvara();
  EXPECT_EQ(SonvaraHandle, 0);
  LoadSonvara(nullptr);
  EXPECT_NE(SonvaraHandle, 0);
  FreeSonvara();
  LoadSonvara(FFolder.Path() + "/nowhere/");
  EXPECT_NE(SonvaraHandle, 0);
  LoadSonvara(FFolder.Path());  // loaded already: nothing happens
  EXPECT_NE(SonvaraHandle, 0);
  // Checked after the reloads, so the entries are those of a library that has been freed and
  // loaded more than once.
  const void* entries[] = {reinterpret_cast<const void*>(SonvaraCreate),
                           reinterpret_cast<const void*>(SonvaraInitMidi),
                           reinterpret_cast<const void*>(SonvaraInitWave),
                           reinterpret_cast<const void*>(SonvaraTermWave),
                           reinterpret_cast<const void*>(SonvaraRelease),
                           reinterpret_cast<const void*>(SonvaraPlayMusic),
                           reinterpret_cast<const void*>(SonvaraStopMusic),
                           reinterpret_cast<const void*>(SonvaraFadeInMusic),
                           reinterpret_cast<const void*>(SonvaraFadeOutMusic),
                           reinterpret_cast<const void*>(SonvaraSetMusicVolume),
                           reinterpret_cast<const void*>(SonvaraSetMusicSpeed),
                           reinterpret_cast<const void*>(SonvaraSetMusicPanpot),
                           reinterpret_cast<const void*>(SonvaraGetMusicPlaying),
                           reinterpret_cast<const void*>(SonvaraGetMusicLooping),
                           reinterpret_cast<const void*>(SonvaraGetMidiTick),
                           reinterpret_cast<const void*>(SonvaraPlaySoundEx),
                           reinterpret_cast<const void*>(SonvaraStopSound),
                           reinterpret_cast<const void*>(SonvaraReserveSound),
                           reinterpret_cast<const void*>(SonvaraCancelSound),
                           reinterpret_cast<const void*>(SonvaraGetVersion),
                           reinterpret_cast<const void*>(SonvaraTermMidi),
                           reinterpret_cast<const void*>(SonvaraCheckValidMidi),
                           reinterpret_cast<const void*>(SonvaraCheckValidWave),
                           reinterpret_cast<const void*>(SonvaraPlaySound),
                           reinterpret_cast<const void*>(SonvaraCacheSound)};
  for (const void* entry : entries) {
    EXPECT_NE(entry, nullptr);
  }
}

TEST_F(Sonvara, MidiMusicTicksWithTheClockAndSaysWhenItHasStartedOver) {
  Start();
  SonvaraPlayMusic(File("bar.mid", test::OneBarMidi()).c_str());
  // A fade of 0 ms and the values 100, 100 and 50 are the neutral settings, so the tick below
  // still follows the file's own tempo.
  SonvaraFadeInMusic(0);
  SonvaraSetMusicVolume(100);
  SonvaraSetMusicSpeed(100);
  SonvaraSetMusicPanpot(50);
  EXPECT_NE(SonvaraGetMusicPlaying(), 0);
  Advance(500);
  // The bar runs at about 384 ticks a second, so 500 ms gives 192. The tolerance of 10 ticks is
  // about 26 ms.
  EXPECT_NEAR(SonvaraGetMidiTick(), 192, 10);
  EXPECT_EQ(SonvaraGetMusicLooping(), 0);
  Advance(600);
  // At 1100 ms the bar has ended and begun again. Looping reports that a restart has happened,
  // while playing stays set throughout.
  EXPECT_NE(SonvaraGetMusicLooping(), 0);
  EXPECT_NE(SonvaraGetMusicPlaying(), 0);
}

TEST_F(Sonvara, MidiTickRunsFasterAtAHigherSpeed) {
  Start();
  SonvaraPlayMusic(File("bar.mid", test::OneBarMidi()).c_str());
  SonvaraSetMusicSpeed(150);
  Advance(400);
  // At normal speed 400 ms would give about 154 ticks; one and a half times that is 230, well
  // outside the tolerance of the slower result.
  EXPECT_NEAR(SonvaraGetMidiTick(), 230, 10);
}

TEST_F(Sonvara, PlaysARiffWrappedMidiFile) {
  Start();
  SonvaraPlayMusic(File("bar.rmi", test::WrapRiffMidi(test::OneBarMidi())).c_str());
  Advance(250);
  EXPECT_NE(SonvaraGetMusicPlaying(), 0);
  // Half of the 192 ticks that the bare file reaches in 500 ms, so the wrapper neither delays the
  // music nor changes its tempo.
  EXPECT_NEAR(SonvaraGetMidiTick(), 96, 10);
}

TEST_F(Sonvara, MidiMusicIsAudibleWithASoundFont) {
  // Audible MIDI depends on what the machine has installed, so the test is skipped rather than
  // failed when no candidate is found.
  if (FindSoundFont(SoundFontCandidates()).empty()) {
    GTEST_SKIP() << "no General MIDI sound font installed";
  }
  Start();
  SonvaraPlayMusic(File("bar.mid", test::OneBarMidi()).c_str());
  Advance(300);
  EXPECT_GT(FSink->PeakLeft(), 0.01f);
}

TEST_F(Sonvara, WithoutASoundFontMidiIsSilentAndEverythingElseWorks) {
  // Replaces the fixture's setup with a single path at which no file was made. This has to come
  // before Start, where the notice is expected.
  Setup({FFolder.Path() + "/none.sf2"});
  ::testing::internal::CaptureStderr();
  Start();
  const std::string notice = ::testing::internal::GetCapturedStderr();
  // Counting line ends proves that there is exactly one line of notice, without tying the test to
  // its wording.
  EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 1);
  SonvaraPlayMusic(File("bar.mid", test::OneBarMidi()).c_str());
  Advance(300);
  EXPECT_EQ(FSink->PeakLeft(), 0.0f);
  // The tick must move even though nothing is heard, because game code can wait on it.
  EXPECT_GT(SonvaraGetMidiTick(), 0);
  SonvaraPlaySoundEx(File("beep.wav", test::SineWav(kRate / 10, kRate)).c_str(), 100, 100, 50);
  Advance(50);
  EXPECT_GT(FSink->PeakLeft(), 0.3f);
}

TEST_F(Sonvara, WavMusicLoopsAndFadesOutToAStop) {
  Start();
  // The checks at 150 ms and 250 ms lie on either side of the first restart at 200 ms.
  SonvaraPlayMusic(File("loop.wav", test::SineWav(kRate / 5, kRate)).c_str());  // 200 ms
  Advance(150);
  EXPECT_EQ(SonvaraGetMusicLooping(), 0);
  EXPECT_GT(FSink->PeakLeft(), 0.3f);
  Advance(100);
  EXPECT_NE(SonvaraGetMusicLooping(), 0);
  // The fade starts at 250 ms and is due to end at 1050 ms; the two checks fall at 1040 and 1060
  // ms.
  SonvaraFadeOutMusic(800);
  Advance(790);
  EXPECT_NE(SonvaraGetMusicPlaying(), 0);
  Advance(20);
  EXPECT_EQ(SonvaraGetMusicPlaying(), 0);
  // Peaks gather over time, so without this reset the loud part before the fade would still be
  // seen.
  FSink->ResetPeaks();
  Advance(100);
  EXPECT_EQ(FSink->PeakLeft(), 0.0f);
}

TEST_F(Sonvara, MusicVolumeScalesAndBalanceZeroSilencesTheRightChannel) {
  Start();
  SonvaraPlayMusic(File("loop.wav", test::SineWav(kRate / 5, kRate, 440.0, 16000.0)).c_str());
  SonvaraSetMusicVolume(50);
  SonvaraSetMusicPanpot(0);
  Advance(100);
  // An amplitude of 16000 at volume 50 leaves 8000, about 0.244 of full scale. Balance 0 does not
  // weaken the left channel further.
  EXPECT_NEAR(FSink->PeakLeft(), 8000.0f / 32768.0f, 0.01f);
  EXPECT_EQ(FSink->PeakRight(), 0.0f);
  SonvaraSetMusicPanpot(100);
  // The reset follows the change of balance, so the exact zero on the left is measured on the new
  // setting alone.
  FSink->ResetPeaks();
  Advance(100);
  EXPECT_EQ(FSink->PeakLeft(), 0.0f);
  EXPECT_NEAR(FSink->PeakRight(), 8000.0f / 32768.0f, 0.01f);
}

TEST_F(Sonvara, SoundsMixWithTheirBalance) {
  Start();
  const std::string beep = File("beep.wav", test::SineWav(kRate / 10, kRate, 440.0, 8000.0));
  SonvaraPlaySoundEx(beep.c_str(), 100, 100, 0);
  Advance(50);
  EXPECT_NEAR(FSink->PeakLeft(), 8000.0f / 32768.0f, 0.01f);
  EXPECT_EQ(FSink->PeakRight(), 0.0f);
  FSink->ResetPeaks();
  // The beep lasts 100 ms and 50 ms of it have played, so this lets it run out before the next two
  // start together.
  Advance(100);
  SonvaraPlaySoundEx(beep.c_str(), 100, 100, 50);
  SonvaraPlaySoundEx(beep.c_str(), 100, 100, 50);
  Advance(50);
  // Two beeps of 8000 in step add up to 16000, which also shows that the middle balance leaves a
  // channel at full strength. The first beep was silent on the right and cannot disturb this peak.
  EXPECT_NEAR(FSink->PeakRight(), 16000.0f / 32768.0f, 0.01f);
}

TEST_F(Sonvara, PlaysWhatTheAssetLookupFindsAndNothingOutsideTheGameFolder) {
  Start();
  std::filesystem::create_directory(FFolder.Path() + "/Sound");
  File("Sound/Bell.wav", test::SineWav(kRate / 10, kRate, 440.0, 8000.0));
  const std::string found = FindAsset("bell", "Sound", SoundExts);
  // The result keeps the spelling that was asked for and a backslash, while the file on disk is
  // Sound/Bell.wav. Playing it must therefore cope with both the letter case and the separator.
  ASSERT_EQ(found, GameFolder + "Sound\\bell.wav");
  SonvaraPlaySoundEx(found.c_str(), 100, 100, 50);
  Advance(50);
  EXPECT_GT(FSink->PeakLeft(), 0.1f);
  Advance(200);  // past the end of the bell

  // A second folder beside the game folder holds a perfectly playable wave, so its silence can
  // only come from where it lies.
  test::TTempFolder elsewhere;
  const std::string outside = elsewhere.Path() + "/beep.wav";
  test::WriteFile(outside, test::SineWav(kRate / 10, kRate));
  FSink->ResetPeaks();
  ::testing::internal::CaptureStderr();
  SonvaraPlaySoundEx(outside.c_str(), 100, 100, 50);
  SonvaraPlaySoundEx("bell", 100, 100, 50);
  Advance(50);
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(FSink->PeakLeft(), 0.0f);
}

TEST_F(Sonvara, LendsItsOutputToTheMoviePlayer) {
  EXPECT_EQ(SonvaraDevice(), FSink);
}

TEST_F(Sonvara, StopSoundSilencesEverySound) {
  Start();
  // One second long, so 980 ms are left when it is stopped and the silence cannot be the sound's
  // own end.
  SonvaraPlaySoundEx(File("long.wav", test::SineWav(kRate, kRate)).c_str(), 100, 100, 50);
  Advance(20);
  SonvaraStopSound();
  FSink->ResetPeaks();
  Advance(100);
  EXPECT_EQ(FSink->PeakLeft(), 0.0f);
}

TEST_F(Sonvara, AReservedSoundStaysDecodedUntilItsLastCancel) {
  Start();
  const std::string path = File("cursor.wav", test::SineWav(kRate / 10, kRate));
  SonvaraReserveSound(path.c_str());
  SonvaraReserveSound(path.c_str());  // two system sounds on one file
  // With the file gone, a sound that is still heard must come from the decoded copy.
  std::filesystem::remove(path);
  // Stops earlier sounds first, because 50 ms of the previous 100 ms beep would still be playing
  // and would make the check pass by itself.
  auto playsFromMemory = [&] {
    SonvaraStopSound();
    FSink->ResetPeaks();
    SonvaraPlaySoundEx(path.c_str(), 100, 100, 50);
    Advance(50);
    return FSink->PeakLeft() > 0.3f;
  };
  EXPECT_TRUE(playsFromMemory());
  SonvaraCancelSound(path.c_str());
  // Two reservations minus one cancel leave one, so the copy must still be there; only the second
  // cancel lets it go.
  EXPECT_TRUE(playsFromMemory());
  SonvaraCancelSound(path.c_str());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(playsFromMemory());
  ::testing::internal::GetCapturedStderr();
}

// A system sound whose file is missing is reported once, when it is reserved, not on every cursor move.
TEST_F(Sonvara, AReservedSoundThatDidNotLoadIsReportedOnce) {
  Start();
  const std::string missing = FFolder.Path() + "/cursor.wav";
  ::testing::internal::CaptureStderr();
  SonvaraReserveSound(missing.c_str());
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
  ::testing::internal::CaptureStderr();
  SonvaraPlaySoundEx(missing.c_str(), 100, 100, 50);
  SonvaraPlaySoundEx(missing.c_str(), 100, 100, 50);
  // This capture began after the one for the reservation, so an empty text means that both plays
  // stayed quiet.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  Advance(50);
  EXPECT_EQ(FSink->PeakLeft(), 0.0f);
}

TEST_F(Sonvara, WhatIsNotAPlayableFilePlaysNothing) {
  Start();
  // Opening a pipe for reading normally waits until someone writes to it, which would hang the
  // whole test run.
  const std::string fifo = FFolder.Path() + "/pipe.wav";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::testing::internal::CaptureStderr();
  SonvaraPlayMusic(File("junk.mid", {'M', 'T', 'h', 'd', 1, 2}).c_str());
  EXPECT_EQ(SonvaraGetMusicPlaying(), 0);
  std::vector<uint8_t> badTempo = test::OneBarMidi();
  badTempo[25] = 0x0F;  // passes the file check, but the synth refuses it
  SonvaraPlayMusic(File("bad.mid", badTempo).c_str());
  // Time moves before the check so that a refusal which shows only once playback gets going is
  // covered too.
  Advance(20);
  EXPECT_EQ(SonvaraGetMusicPlaying(), 0);
  SonvaraPlayMusic(FFolder.Path().c_str());
  SonvaraPlayMusic(fifo.c_str());  // must not block
  SonvaraPlayMusic(nullptr);
  EXPECT_EQ(SonvaraGetMusicPlaying(), 0);
  SonvaraPlaySoundEx(File("junk.wav", {'R', 'I', 'F', 'F'}).c_str(), 100, 100, 50);
  SonvaraReserveSound((FFolder.Path() + "/missing.wav").c_str());
  // Cancelling a reservation whose file did not load must be accepted as well.
  SonvaraCancelSound((FFolder.Path() + "/missing.wav").c_str());
  ::testing::internal::GetCapturedStderr();
  Advance(50);
  EXPECT_EQ(FSink->PeakLeft(), 0.0f);
}

TEST_F(Sonvara, MidiFilesWithTheFlawsOfPlayersFilesPlayAndStartOver) {
  Start();
  for (const test::TFlawedMidi& flawed : test::FlawedMidiFiles()) {
    SCOPED_TRACE(flawed.Name);
    SonvaraPlayMusic(File("flawed.mid", flawed.File).c_str());
    const auto milliseconds = static_cast<int64_t>(flawed.Seconds * 1000);
    // Looks 100 ms before and 100 ms after the expected end. A file of 2 seconds is checked at
    // 1900 and 2100 ms, so an end that is off by more than that fails.
    Advance(milliseconds - 100);
    EXPECT_NE(SonvaraGetMusicPlaying(), 0);
    // The file before this one ended with looping set, so a zero here also proves that new music
    // resets it.
    EXPECT_EQ(SonvaraGetMusicLooping(), 0);
    Advance(200);
    EXPECT_NE(SonvaraGetMusicLooping(), 0);
  }
}

TEST_F(Sonvara, AMidiFileThatCannotPlaySaysSoInOneLine) {
  Start();
  const std::string path = File("empty.mid", test::MakeMidi(1, 96, {{.Body = {0x00, 0x90, 0x3C}}}));
  ::testing::internal::CaptureStderr();
  SonvaraPlayMusic(path.c_str());
  const std::string notice = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 1);
  // The notice must name the file, so that a player can tell which one to replace.
  EXPECT_NE(notice.find(path), std::string::npos);
  EXPECT_EQ(SonvaraGetMusicPlaying(), 0);
  EXPECT_EQ(SonvaraCheckValidMidi(path.c_str()), 0);
}

TEST_F(Sonvara, TermWaveHoldsTheMusicUntilInitWave) {
  Start();
  SonvaraPlayMusic(File("bar.mid", test::OneBarMidi()).c_str());
  Advance(250);
  const int32_t tick = SonvaraGetMidiTick();
  SonvaraTermWave();
  Advance(500);
  // The clock runs on for 500 ms while the output is closed, yet the tick must match exactly.
  EXPECT_EQ(SonvaraGetMidiTick(), tick);
  SonvaraInitWave();
  Advance(250);
  // Only the 250 ms after reopening count. If the music caught up with the pause, the tick would
  // be about 288 further on instead of 96.
  EXPECT_NEAR(SonvaraGetMidiTick(), tick + 96, 10);
}

TEST_F(Sonvara, ReleaseTwiceIsHarmlessAndLeavesEveryEntryHarmless) {
  Start();
  SonvaraPlayMusic(File("loop.wav", test::SineWav(kRate / 5, kRate)).c_str());
  SonvaraRelease();
  SonvaraRelease();
  EXPECT_EQ(SonvaraGetMusicPlaying(), 0);
  EXPECT_EQ(SonvaraGetMusicLooping(), 0);
  EXPECT_EQ(SonvaraGetMidiTick(), 0);
  SonvaraPlaySoundEx("x.wav", 100, 100, 50);
  SonvaraFadeOutMusic(100);
  SonvaraReserveSound("x.wav");
  SonvaraCancelSound("x.wav");
  // The sink is still used after the release, so the device has to live on until the library
  // itself is freed.
  Advance(100);
  EXPECT_EQ(FSink->PeakLeft(), 0.0f);
}

TEST_F(Sonvara, LogsEveryOperationInOrderWithItsArguments) {
  Start();
  // The quotes in the file name are there to test how the log escapes them.
  const std::string music = File("a \"b\".wav", test::SineWav(kRate / 5, kRate));
  SonvaraPlayMusic(music.c_str());
  SonvaraFadeInMusic(300);
  SonvaraSetMusicVolume(80);
  SonvaraSetMusicSpeed(120);
  SonvaraSetMusicPanpot(30);
  SonvaraPlaySoundEx("/s/Cursor1.wav", 90, 110, 40);
  // The clock never advances in this test, so the answer, which the log records as well, is surely
  // 0.
  SonvaraGetMusicLooping();
  SonvaraFadeOutMusic(800);
  SonvaraStopSound();
  SonvaraStopMusic();
  // These files do not exist, and the calls are expected in the log all the same. The control
  // character must appear there as readable text.
  SonvaraReserveSound("/s/\x01.wav");
  SonvaraCancelSound("/s/\x01.wav");
  SonvaraTermWave();
  SonvaraRelease();
  const std::string quoted = "\"" + FFolder.Path() + "/a \\\"b\\\".wav\"";
  ::testing::internal::CaptureStderr();
  const std::vector<std::string> expected = {"SonvaraCreate",
                                             "SonvaraInitMidi",
                                             "SonvaraInitWave",
                                             "SonvaraPlayMusic " + quoted,
                                             "SonvaraFadeInMusic 300",
                                             "SonvaraSetMusicVolume 80",
                                             "SonvaraSetMusicSpeed 120",
                                             "SonvaraSetMusicPanpot 30",
                                             "SonvaraPlaySoundEx \"/s/Cursor1.wav\" 90 110 40",
                                             "SonvaraGetMusicLooping = 0",
                                             "SonvaraFadeOutMusic 800",
                                             "SonvaraStopSound",
                                             "SonvaraStopMusic",
                                             "SonvaraReserveSound \"/s/\\x01.wav\"",
                                             "SonvaraCancelSound \"/s/\\x01.wav\"",
                                             "SonvaraTermWave",
                                             "SonvaraRelease"};
  ::testing::internal::GetCapturedStderr();
  // Compares the whole list, so an extra line fails as much as a lost one. The sink is still open
  // at this point, so its lines must already have reached the file.
  EXPECT_EQ(LogLines(), expected);
}

}  // namespace
}  // namespace qw
