/*
 * Checks how error text is made ready for display, with carriage returns turned into newlines and
 * Shift-JIS bytes into UTF-8, and how caption and text reach stderr as one line.
 */
#include <gtest/gtest.h>

#include "platform/ErrorText.h"

namespace qw {
namespace {

TEST(ErrorTextForDisplay, CarriageReturnsBreakTheLine) {
  EXPECT_EQ(ErrorTextForDisplay("DirectDraw Error\r(DDERR_SURFACELOST)"),
            "DirectDraw Error\n(DDERR_SURFACELOST)");
  EXPECT_EQ(ErrorTextForDisplay("a\r\nb"), "a\nb");
}

TEST(ErrorTextForDisplay, GameBytesBecomeUtf8) {
  EXPECT_EQ(ErrorTextForDisplay("\x82\xA0!"), "\xE3\x81\x82!");  // hiragana a
}

TEST(ErrorTextForDisplay, CutOffCharacterIsMarked) {
  // 0x82 is a lead byte with nothing after it, so there is no character to convert.
  EXPECT_EQ(ErrorTextForDisplay("ok\x82"), "ok?");
}

TEST(WriteErrorToStderr, WritesCaptionAndText) {
  ::testing::internal::CaptureStderr();
  WriteErrorToStderr("My Game", "Insufficient memory.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "My Game: Insufficient memory.\n");
}

}  // namespace
}  // namespace qw
