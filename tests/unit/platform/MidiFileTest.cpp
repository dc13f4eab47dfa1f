/*
 * Checks two stages of preparing MIDI bytes for playing: ExtractStandardMidi finds the standard
 * file and corrects its chunk structure, and TidyMidi rewrites the events themselves. What
 * TidyMidi returns is read back by ReadClean, a strict parser that fails the test on whatever a
 * clean file must not contain. LengthOf and NotesOf then reduce the parsed tracks to the length
 * and the notes that each flawed fixture states.
 */
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/MidiFile.h"
#include "unit/platform/AudioTestFiles.h"

namespace qw {
namespace {

TEST(ExtractStandardMidi, KeepsAStandardFileAsItIs) {
  const std::vector<uint8_t> midi = test::OneBarMidi();
  EXPECT_TRUE(IsMidiFile(midi));
  EXPECT_EQ(ExtractStandardMidi(midi), midi);
}

TEST(ExtractStandardMidi, UnwrapsTheDataChunkOfARiffFile) {
  const std::vector<uint8_t> midi = test::OneBarMidi();
  const std::vector<uint8_t> riff = test::WrapRiffMidi(midi);
  EXPECT_TRUE(IsMidiFile(riff));
  EXPECT_EQ(ExtractStandardMidi(riff), midi);
}

TEST(ExtractStandardMidi, CorrectsATrackCutShortAndTheTrackCount) {
  std::vector<uint8_t> midi = test::OneBarMidi();
  midi[11] = 3;  // three tracks announced, one there
  midi.resize(midi.size() - 4);
  const std::vector<uint8_t> out = ExtractStandardMidi(midi);
  ASSERT_EQ(out.size(), midi.size());
  EXPECT_EQ(out[11], 1);
  // The track chunk starts at byte 14 with four bytes of name, then its big-endian length in bytes
  // 18 to 21. The body begins at 22 and has to reach exactly to the end of the shortened file.
  const uint32_t trackLength = (out[18] << 24) | (out[19] << 16) | (out[20] << 8) | out[21];
  EXPECT_EQ(trackLength, out.size() - 22);
}

TEST(ExtractStandardMidi, RefusesFilesWithoutAHeaderOrATrack) {
  std::vector<uint8_t> noTrack = test::OneBarMidi();
  // Fourteen bytes are the header chunk alone: four of name, four of length and six of data.
  noTrack.resize(14);
  std::vector<uint8_t> longHeader = test::OneBarMidi();
  // This is the top byte of the big-endian header length, which now claims about 2 GiB, far more
  // than the file holds.
  longHeader[4] = 0x7F;
  std::vector<uint8_t> riffWithoutData = test::WrapRiffMidi(test::OneBarMidi());
  riffWithoutData[24] = 'x';  // the data chunk renamed
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{'M', 'T', 'h', 'd'},
                                            noTrack, longHeader, riffWithoutData, test::SineWav(4, 8000)}) {
    EXPECT_THROW(ExtractStandardMidi(bytes), EReadError);
  }
}

// One event of a clean file, read strictly: every event carries its status.
struct TCleanEvent {
  // Counted from the start of the track, as the sum of the delta times so far.
  uint32_t Tick;
  // From the status byte to the last data byte; the delta time is left out.
  std::vector<uint8_t> Bytes;
};

// The tracks of a clean file, each read strictly: explicit status bytes, delta times of at most four
// bytes, tempo, time and key signatures at their usual lengths, and an end of track closing each.
std::vector<std::vector<TCleanEvent>> ReadClean(const std::vector<uint8_t>& file) {
  std::vector<std::vector<TCleanEvent>> tracks;
  // MIDI numbers are big-endian: the bytes 0x01 0x80 give 1 * 256 + 128 = 384. The checked at()
  // turns a read past the end into an exception, which fails the test.
  auto be = [&](size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      value = (value << 8) | file.at(at + i);
    }
    return value;
  };
  EXPECT_EQ(be(4, 4), 6u);
  const uint32_t count = be(10, 2);
  size_t at = 14;
  for (uint32_t t = 0; t < count; ++t) {
    EXPECT_EQ(std::string(file.begin() + at, file.begin() + at + 4), "MTrk");
    // The stored length leaves out the eight bytes of chunk name and length.
    const size_t end = at + 8 + be(at + 4, 4);
    EXPECT_LE(end, file.size());
    at += 8;
    std::vector<TCleanEvent>& events = tracks.emplace_back();
    uint32_t tick = 0;
    bool closed = false;
    // Seven bits a byte, the high bit set on all bytes but the last: 0x83 0x00 gives 3 * 128 + 0 =
    // 384.
    auto varLen = [&] {
      uint32_t value = 0;
      for (int n = 0;; ++n) {
        EXPECT_LT(n, 4);
        const uint8_t byte = file.at(at++);
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0 || n >= 3) {
          return value;
        }
      }
    };
    while (at < end && !closed) {
      tick += varLen();
      const uint8_t status = file.at(at);
      // With running status a data byte below 0x80 would stand here.
      EXPECT_GE(status, 0x80);
      const size_t start = at++;
      if (status == 0xFF) {
        const uint8_t type = file.at(at++);
        const uint32_t length = varLen();
        const std::map<uint8_t, uint32_t> usual = {{0x2F, 0}, {0x51, 3}, {0x58, 4}, {0x59, 2}};
        EXPECT_TRUE(usual.contains(type)) << int{type};
        // A type outside the map is compared with its own length, so it is reported once, by the
        // line above, and usual.at() does not throw.
        EXPECT_EQ(length, usual.contains(type) ? usual.at(type) : length);
        at += length;
        closed = type == 0x2F;
      } else if (status == 0xF0) {
        at += varLen();
      } else {
        EXPECT_LT(status, 0xF0);
        // Program change (0xC0) and channel pressure (0xD0) have one data byte, the other channel
        // messages two.
        at += (status & 0xE0) == 0xC0 ? 1 : 2;
      }
      events.push_back({tick, std::vector<uint8_t>(file.begin() + start, file.begin() + at)});
    }
    EXPECT_TRUE(closed);
    // The end of track has to be the last thing in its chunk. Setting the position to the end
    // afterwards keeps one bad track from upsetting the reading of the next.
    EXPECT_EQ(at, end);
    at = end;
  }
  EXPECT_EQ(at, file.size());
  return tracks;
}

uint32_t LengthOf(const std::vector<std::vector<TCleanEvent>>& tracks) {
  uint32_t length = 0;
  for (const auto& track : tracks) {
    // Delta times are unsigned, so ticks never fall within a track and its last event is the
    // latest. The longest track decides.
    length = std::max(length, track.empty() ? 0 : track.back().Tick);
  }
  return length;
}

// (tick, key) of every note-on with a velocity.
std::vector<std::pair<uint32_t, uint8_t>> NotesOf(const std::vector<std::vector<TCleanEvent>>& tracks) {
  std::vector<std::pair<uint32_t, uint8_t>> notes;
  for (const auto& track : tracks) {
    for (const TCleanEvent& event : track) {
      // By the MIDI standard a note-on with velocity zero is a note-off, so it does not count as a
      // note.
      if ((event.Bytes[0] & 0xF0) == 0x90 && event.Bytes[2] > 0) {
        notes.emplace_back(event.Tick, event.Bytes[1]);
      }
    }
  }
  // The notes were gathered track by track; sorting makes the result independent of how they are
  // spread over the tracks.
  std::sort(notes.begin(), notes.end());
  return notes;
}

class TidyMidiFlaws : public ::testing::TestWithParam<test::TFlawedMidi> {};

TEST_P(TidyMidiFlaws, GiveACleanFileOfTheMusic) {
  const std::vector<uint8_t> clean = TidyMidi(GetParam().File);
  const auto tracks = ReadClean(clean);
  EXPECT_EQ(LengthOf(tracks), GetParam().Length);
  EXPECT_EQ(NotesOf(tracks), GetParam().Notes);
  EXPECT_EQ(TidyMidi(clean), clean);  // a clean file stays as it is
}

INSTANTIATE_TEST_SUITE_P(Midi, TidyMidiFlaws, ::testing::ValuesIn(test::FlawedMidiFiles()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TidyMidi, KeepsTheTempoOfAnOddLengthTempoEvent) {
  // The tempo event claims five bytes. The first three, 0x03D090, are 250000 microseconds a
  // quarter note; the result has to keep them, drop the two surplus bytes and state a length of
  // three.
  const std::vector<uint8_t> clean = TidyMidi(
      test::MakeMidi(0, 96, {{.Body = {0x00, 0xFF, 0x51, 0x05, 0x03, 0xD0, 0x90, 0x11, 0x22, 0x00, 0x90,
                                       0x3C, 0x64, 0x83, 0x00, 0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00}}}));
  const auto tracks = ReadClean(clean);
  ASSERT_FALSE(tracks.at(0).empty());
  EXPECT_EQ(tracks[0][0].Bytes, (std::vector<uint8_t>{0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}));
}

TEST(TidyMidi, EndsEachFormatTwoPatternsNotesAndStartsTheNextAtTheDefaultTempo) {
  const auto tracks = ReadClean(TidyMidi(test::FormatTwoMidi()));
  ASSERT_EQ(tracks.size(), 1u);
  std::vector<std::vector<uint8_t>> atJoin;
  for (const TCleanEvent& event : tracks[0]) {
    // Tick 192 is the join of the two patterns. Notes there are left out, so only meta events and
    // control changes are compared.
    if (event.Tick == 192 && (event.Bytes[0] == 0xFF || (event.Bytes[0] & 0xF0) == 0xB0)) {
      atJoin.push_back(event.Bytes);
    }
  }
  // Seventeen is sixteen channels with one all-notes-off (controller 0x7B) each, and one tempo.
  // The tempo comes last and is 0x07A120, 500000 microseconds a quarter note or 120 beats a
  // minute.
  ASSERT_EQ(atJoin.size(), 17u);
  EXPECT_EQ(atJoin[0], (std::vector<uint8_t>{0xB0, 0x7B, 0x00}));
  EXPECT_EQ(atJoin[16], (std::vector<uint8_t>{0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}));
}

TEST(TidyMidi, RefusesFilesWithNothingToPlay) {
  // Both events stand at tick 0, so the music has no length and could not be looped in time.
  const std::vector<uint8_t> noTimeAtAll =
      test::MakeMidi(0, 96, {{.Body = {0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00}}});
  const std::vector<uint8_t> onlyACutEvent = test::MakeMidi(1, 96, {{.Body = {0x00, 0x90, 0x3C}}});
  // After the delta time comes the data byte 0x3C, with no earlier status it could belong to.
  const std::vector<uint8_t> noStatus = test::MakeMidi(1, 96, {{.Body = {0x10, 0x3C, 0x64, 0x83, 0x00}}});
  for (const std::vector<uint8_t>& bytes :
       {noTimeAtAll, onlyACutEvent, noStatus, std::vector<uint8_t>{'M', 'T', 'h', 'd', 1, 2}}) {
    EXPECT_THROW(TidyMidi(bytes), EReadError);
  }
}

}  // namespace
}  // namespace qw
