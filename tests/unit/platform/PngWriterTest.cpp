/*
 * Encodes 16-bit 565 pictures to PNG in memory and decodes them with libpng, so an independent
 * reader judges the encoder. A tiny picture is compared byte for byte, a larger one by the source
 * bits each widened channel must still hold, and a path that cannot be opened must raise.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "platform/headless/PngWriter.h"

namespace qw {
namespace {

struct TDecoded {
  uint32_t Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;
};

TDecoded DecodeWithLibpng(const std::vector<uint8_t>& file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng's simplified reader needs a zeroed structure with its version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  EXPECT_NE(png_image_begin_read_from_memory(&image, file.data(), file.size()), 0) << image.message;
  image.format = PNG_FORMAT_RGB;
  TDecoded decoded;
  decoded.Width = image.width;
  decoded.Height = image.height;
  decoded.Rgb.resize(PNG_IMAGE_SIZE(image));
  EXPECT_NE(png_image_finish_read(&image, nullptr, decoded.Rgb.data(), 0, nullptr), 0) << image.message;
  return decoded;
}

TEST(EncodePng565, DecodesToTheWidenedPixels) {
  // A padded stride, and the extremes of every channel.
  const int32_t width = 3;
  const int32_t height = 2;
  const int32_t stridePixels = 4;
  std::vector<uint16_t> bits{0xF800, 0x07E0, 0x001F, 0xDEAD, 0x0000, 0xFFFF, 0x8410, 0xBEEF};
  // The stride is in bytes: 4 pixels make 8, so 0xDEAD and 0xBEEF are padding and must not reach
  // the picture.
  const TPixels565 pixels{bits.data(), width, height, stridePixels * 2};
  const TDecoded decoded = DecodeWithLibpng(EncodePng565(pixels));
  ASSERT_EQ(decoded.Width, 3u);
  ASSERT_EQ(decoded.Height, 2u);
  // 0x8410 holds 16, 32, 16; repeating the top bits below gives 16<<3 | 16>>2 = 132 and 32<<2 |
  // 32>>4 = 130.
  const std::vector<uint8_t> expected{255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 132, 130, 132};
  EXPECT_EQ(decoded.Rgb, expected);
}

TEST(EncodePng565, BoardSizedPictureRoundTrips) {
  std::vector<uint16_t> bits(320 * 240);
  for (size_t i = 0; i < bits.size(); ++i) {
    bits[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
  }
  const TDecoded decoded = DecodeWithLibpng(EncodePng565({bits.data(), 320, 240, 640}));
  ASSERT_EQ(decoded.Rgb.size(), bits.size() * 3);
  for (size_t i = 0; i < bits.size(); ++i) {
    const uint16_t c = bits[i];
    ASSERT_EQ(decoded.Rgb[i * 3] >> 3, c >> 11) << i;
    ASSERT_EQ(decoded.Rgb[i * 3 + 1] >> 2, (c >> 5) & 0x3F) << i;
    ASSERT_EQ(decoded.Rgb[i * 3 + 2] >> 3, c & 0x1F) << i;
  }
}

TEST(WritePng565, UnwritablePathIsAnOpenError) {
  uint16_t pixel = 0;
  EXPECT_THROW(WritePng565("/nonexistent/folder/x.png", {&pixel, 1, 1, 2}), EFOpenError);
}

}  // namespace
}  // namespace qw
