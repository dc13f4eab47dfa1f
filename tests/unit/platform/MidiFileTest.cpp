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
  const uint32_t trackLength = (out[18] << 24) | (out[19] << 16) | (out[20] << 8) | out[21];
  EXPECT_EQ(trackLength, out.size() - 22);
}

TEST(ExtractStandardMidi, RefusesFilesWithoutAHeaderOrATrack) {
  std::vector<uint8_t> noTrack = test::OneBarMidi();
  noTrack.resize(14);
  std::vector<uint8_t> longHeader = test::OneBarMidi();
  longHeader[4] = 0x7F;
  std::vector<uint8_t> riffWithoutData = test::WrapRiffMidi(test::OneBarMidi());
  riffWithoutData[24] = 'x';  // the data chunk renamed
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{'M', 'T', 'h', 'd'},
                                            noTrack, longHeader, riffWithoutData, test::SineWav(4, 8000)}) {
    EXPECT_THROW(ExtractStandardMidi(bytes), EReadError);
  }
}

}  // namespace
}  // namespace qw
