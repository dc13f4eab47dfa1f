#include <gtest/gtest.h>

#include "data/VD_System.h"
#include "fixtures/Fixture.h"

namespace qw {
namespace {

using TBytes = std::vector<uint8_t>;

TEST(TVekMusic, DefaultsSaveOnlyTheName) {
  TVekMusic music;
  EXPECT_EQ(fixture::RecordBytes(music), (TBytes{1, 5, '(', 'O', 'F', 'F', ')', 0}));
}

TEST(TVekSound, ChunkTwoIsSkipped) {
  TVekSound sound;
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
  music.Assign(sound);
  EXPECT_EQ(music.Name, "Field");
  EXPECT_EQ(music.FadeIn, 500);
  TVekMusic copy;
  copy.Assign(music);
  EXPECT_TRUE(copy.Equals(music));
  copy.Name = "field";
  EXPECT_FALSE(copy.Equals(music));
}

}  // namespace
}  // namespace qw
