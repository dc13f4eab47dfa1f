/*
 * Checks how the music and sound settings are stored as chunk records, compared and assigned. The
 * first tests pin exact bytes and the rules a table can't express, and a parameterized suite then
 * runs one shared check over a table of chunk id, field and default. Both records use ids 1, 3, 4
 * and 5 alike, but id 2 is the fade-in of music and has no field in a sound.
 */
#include <gtest/gtest.h>

#include "data/VD_System.h"
#include "fixtures/Fixture.h"
#include "unit/data/ChunkTableTesting.h"

namespace qw {
namespace {

using TBytes = std::vector<uint8_t>;

TEST(TVekMusic, DefaultsSaveOnlyTheName) {
  TVekMusic music;
  // Chunk 1 with length 5 holds the name, and the last 0 ends the record. Fade-in, volume, tempo
  // and balance equal their defaults and so are left out.
  EXPECT_EQ(fixture::RecordBytes(music), (TBytes{1, 5, '(', 'O', 'F', 'F', ')', 0}));
}

TEST(TVekSound, ChunkTwoIsSkipped) {
  TVekSound sound;
  // Chunk 2 carries one byte, 9, which must be stepped over by its length; otherwise chunk 3, the
  // volume of 40, would be read from the wrong place.
  TMemoryStream stream(TBytes{2, 1, 9, 3, 1, 40, 0});
  sound.LoadFromStream(stream);
  EXPECT_EQ(sound.Volume, 40);
  EXPECT_EQ(sound.Name, "(OFF)");
}

TEST(TVekMusic, AssignFromASoundChangesNothing) {
  TVekMusic music;
  music.Name = "Field";
  music.FadeIn = 500;
  TVekSound sound;
  sound.Name = "Bell";
  // A source of another record type leaves the target as it was, even for fields both types have,
  // such as the name.
  music.Assign(sound);
  EXPECT_EQ(music.Name, "Field");
  EXPECT_EQ(music.FadeIn, 500);
  TVekMusic copy;
  copy.Assign(music);
  EXPECT_TRUE(copy.Equals(music));
  // Equals compares names with case, so "field" differs from "Field".
  copy.Name = "field";
  EXPECT_FALSE(copy.Equals(music));
}

class TSoundSettingChunks : public testing::TestWithParam<test::TChunkCase> {};

TEST_P(TSoundSettingChunks, FollowTheirTables) {
  test::CheckChunk(GetParam());
}

// The names are marked kNever because they are written even at their default, while the integers
// are left out when they equal the default given last.
INSTANTIATE_TEST_SUITE_P(Table, TSoundSettingChunks,
                         testing::Values(test::Chunk<TVekMusic>("MusicName", 1, test::TChunkKind::String,
                                                                &TVekMusic::Name, "(OFF)", test::kNever),
                                         test::IntAt<TVekMusic>("MusicFadeIn", 2, &TVekMusic::FadeIn, 0),
                                         test::IntAt<TVekMusic>("MusicVolume", 3, &TVekMusic::Volume, 100),
                                         test::IntAt<TVekMusic>("MusicTempo", 4, &TVekMusic::Tempo, 100),
                                         test::IntAt<TVekMusic>("MusicBalance", 5, &TVekMusic::Balance, 50),
                                         test::Chunk<TVekSound>("SoundName", 1, test::TChunkKind::String,
                                                                &TVekSound::Name, "(OFF)", test::kNever),
                                         test::IntAt<TVekSound>("SoundVolume", 3, &TVekSound::Volume, 100),
                                         test::IntAt<TVekSound>("SoundTempo", 4, &TVekSound::Tempo, 100),
                                         test::IntAt<TVekSound>("SoundBalance", 5, &TVekSound::Balance, 50)),
                         test::ChunkCaseName);

}  // namespace
}  // namespace qw
