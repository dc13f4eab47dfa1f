/*
 * Checks the memory, window and file streams at their bounds, then the small file helpers. The
 * streams share one rule: a read that asks for more than remains raises, and in the memory stream
 * it leaves buffer and position as they were.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/Streams.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

using TBytes = std::vector<uint8_t>;

TEST(TMemoryStream, ReadBufferRaisesBeforeCopyingWhenShort) {
  TMemoryStream stream(TBytes{1, 2, 3});
  uint8_t out[4] = {9, 9, 9, 9};
  EXPECT_THROW(stream.ReadBuffer(out, 4), EReadError);
  EXPECT_EQ(out[0], 9);
  // The position has not moved either, so the three bytes can still be read next.
  EXPECT_EQ(stream.Position(), 0);
  stream.ReadBuffer(out, 3);
  EXPECT_EQ(out[2], 3);
  EXPECT_THROW(stream.ReadByte(), EReadError);
}

TEST(TMemoryStream, PositionPastTheEndReadsNothing) {
  TMemoryStream stream(TBytes{1, 2});
  stream.SetPosition(100);
  EXPECT_EQ(stream.Remaining(), 0);
  EXPECT_THROW(stream.ReadByte(), EReadError);
  // From position 100 a check written as position plus count would overflow; the count has to be
  // compared with what remains.
  EXPECT_THROW(stream.RequireBytes(INT64_MAX), EReadError);
}

TEST(TMemoryStream, WriteGrowsAndOverwrites) {
  TMemoryStream stream;
  stream.WriteBuffer("abcd", 4);
  stream.SetPosition(2);
  // Three bytes at position 2 of 4 replace c and d and add one more.
  stream.WriteBuffer("XYZ", 3);
  EXPECT_EQ(stream.Bytes(), (TBytes{'a', 'b', 'X', 'Y', 'Z'}));
}

TEST(TStreamView, IsBoundedByItsWindow) {
  TMemoryStream base(TBytes{0, 1, 2, 3, 4, 5});
  TStreamView view(base, 2, 3);
  EXPECT_EQ(view.Size(), 3);
  uint8_t out[3];
  view.ReadBuffer(out, 3);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[2], 4);
  EXPECT_THROW(view.ReadByte(), EReadError);
  // Only 2 of the 6 base bytes lie beyond offset 4, so the window shrinks to them.
  TStreamView clipped(base, 4, 100);
  EXPECT_EQ(clipped.Size(), 2);
}

TEST(TFileStream, ReadsAWholeFileAndRefusesFolders) {
  test::TTempFolder folder;
  const std::string path = folder.Path() + "/data.bin";
  std::ofstream(path, std::ios::binary) << "hello";
  TFileStream file(path);
  EXPECT_EQ(file.Size(), 5);
  char out[5];
  file.ReadBuffer(out, 5);
  EXPECT_EQ(std::string(out, 5), "hello");
  // A stream opened by path alone is for reading.
  EXPECT_THROW(file.WriteByte(1), EWriteError);
  EXPECT_THROW(TFileStream(folder.Path()), EFOpenError);
  EXPECT_THROW(TFileStream(folder.Path() + "/missing"), EFOpenError);
}

TEST(Files, ExistsAgeAndDelete) {
  test::TTempFolder folder;
  const std::string path = folder.Path() + "/f";
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(FileAge(path), -1);
  // Deleting a file that is not there counts as success.
  EXPECT_TRUE(DeleteFile(path));
  TMemoryStream(TBytes{1}).SaveToFile(path);
  EXPECT_TRUE(FileExists(path));
  EXPECT_GT(FileAge(path), 0);
  EXPECT_TRUE(DeleteFile(path));
  EXPECT_FALSE(FileExists(path));
  EXPECT_FALSE(FileExists(folder.Path()));
  EXPECT_TRUE(DirectoryExists(folder.Path()));
}

}  // namespace
}  // namespace qw
