/*
 * Checks the lookup of files built into the program and the loading of sheets from them. A
 * resource is found by type and name together, and the sheet tests compare sizes, pixels and
 * palette entries with the two small test pictures.
 */
#include <gtest/gtest.h>

#include "media/Resources.h"
#include "media/TavlenSheet.h"

namespace qw {
namespace {

// assets/test/QWTEST.bmp: 4x3, 4 colours; assets/test/QWTEST.xyz: 3x2.
TEST(Resources, FindsBuiltInFilesByTypeAndName) {
  // The lower-case name must find the same entry as the upper-case one.
  const TEmbeddedResource* bmp = FindResource(RT_BITMAP, "qwtestbmp");
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->Data[0], 'B');
  // The name exists, but under another type, so the lookup gives null. The stream constructor
  // below throws for a missing resource instead.
  EXPECT_EQ(FindResource(RT_XYZ, "QWTESTBMP"), nullptr);
  EXPECT_EQ(FindResource(RT_BITMAP, "NOSUCH"), nullptr);
  TResourceStream stream("QWTESTXYZ", RT_XYZ);
  EXPECT_EQ(stream.ReadByte(), 'X');
  EXPECT_THROW(TResourceStream("NOSUCH", RT_XYZ), EResNotFound);
}

TEST(TTavlenSheet, LoadsABitmapResource) {
  TTavlenSheet sheet;
  sheet.AutoSize = true;
  sheet.LoadFromResource("QWTESTBMP", true);
  ASSERT_EQ(sheet.Width(), 4);
  ASSERT_EQ(sheet.Height(), 3);
  EXPECT_EQ(sheet.ScanLine(0)[0], 1);
  EXPECT_EQ(sheet.ScanLine(2)[0], 3);
  EXPECT_EQ(sheet.Palette[1], (TPaletteEntry{255, 0, 0, 0}));
  EXPECT_EQ(sheet.ColorTable[3], 31);
}

TEST(TTavlenSheet, LoadsAnXyzResource) {
  TTavlenSheet sheet;
  sheet.AutoSize = true;
  sheet.LoadFromXyzResource("QWTESTXYZ", true);
  ASSERT_EQ(sheet.Width(), 3);
  EXPECT_EQ(sheet.ScanLine(1)[2], 0);
  EXPECT_EQ(sheet.ScanLine(1)[1], 1);
  EXPECT_EQ(sheet.Palette[1], (TPaletteEntry{200, 100, 50, 0}));
}

TEST(TTavlenSheet, MissingResourceRaisesOnlyWhenAsked) {
  TTavlenSheet sheet;
  try {
    sheet.LoadFromXyzResource("LOGO0", true);
    FAIL();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource LOGO0 not found");
  }
  sheet.SetSize(2, 2);
  // Filling with 3 first makes the check meaningful: the failed load itself has to leave the sheet
  // transparent.
  sheet.FillRect(sheet.BoundsRect(), 3);
  sheet.LoadFromResource("NOSUCH", false);
  EXPECT_TRUE(sheet.RectAllTransparent(sheet.BoundsRect()));
  sheet.LoadFromResource("QWTESTXYZ", false);  // an XYZ is not a bitmap resource
  EXPECT_TRUE(sheet.RectAllTransparent(sheet.BoundsRect()));
}

}  // namespace
}  // namespace qw
