/*
 * Keeps pictures as 8-bit palette indices and turns their palette into a table of 16-bit colours.
 * Loading from a file, stream or resource first clears the sheet, then decodes into a temporary
 * bitmap and copies pixels and palette from it. The table is worked out from the palette, the tone
 * and flash of the object and of the screen, and the brightness, so after a change to one of these
 * it has to be rebuilt before it shows. Index 0 counts as transparent in the rectangle tests and
 * in keyed copies.
 */
#include "media/TavlenSheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "data/StreamUtils.h"
#include "media/Resources.h"
#include "media/TavlenPng.h"
#include "media/TavlenXyz.h"

namespace qw {

namespace {

// Highest channel values of a 16-bit pixel with 5 bits of red, 6 of green and 5 of blue.
constexpr int32_t MaxRed = 31;
constexpr int32_t MaxGreen = 63;
constexpr int32_t MaxBlue = 31;

// Values from game data may be anything: the channel rules compute in 64 bits.
int64_t Clamp64(int64_t value, int64_t lo, int64_t hi) {
  return value < lo ? lo : value > hi ? hi : value;
}

struct TChannels {
  int64_t R, G, B;
};

struct TCombinedTone {
  int64_t Red, Green, Blue, Saturation;
};

// Both tones are percentages with 100 as neutral, so their offsets from 100 add up: 150 and 80
// give 130, while 150 and 170 would give 220 and stop at 200.
int64_t CombineTone(int32_t a, int32_t b) {
  return Clamp64(int64_t{a} + b - 100, 0, 200);
}

// Below 100 the channel is scaled towards 0, above it moves towards max, which it reaches at 200.
// With c 10, max 31 and tone 150 the result is 10 + 50 * 21 / 100 = 20.
int64_t ApplyChannelTone(int64_t c, int64_t tone, int64_t max) {
  if (tone > 100) {
    return c + (tone - 100) * (max - c) / 100;
  }
  if (tone < 100) {
    return c * tone / 100;
  }
  return c;
}

void ApplyTone(TChannels& c, const TCombinedTone& t) {
  const int64_t s = t.Saturation;
  // Grey level on the 0 to 31 scale of red and blue. Green runs to 63, so its weight of 3 counts
  // double, and its own grey below is 2 * e. White (31, 63, 31) gives 313 / 10 = 31.
  const int64_t e = (3 * c.R + 3 * c.G + c.B) / 10;
  if (s < 100) {
    c.R = (e * (100 - s) + c.R * s) / 100;
    c.G = (2 * e * (100 - s) + c.G * s) / 100;
    c.B = (e * (100 - s) + c.B * s) / 100;
  } else if (s > 100) {
    // Above 100 the channel is pushed away from grey, up to 3 * c - 2 * e at 200. Red 20 with grey
    // 15 becomes 25 at 150 and 30 at 200. Strong colours would leave the channel's range, hence
    // the clamp, which the tone step after it relies on.
    c.R = Clamp64((c.R * (200 - s) + (s - 100) * (3 * c.R - 2 * e)) / 100, 0, MaxRed);
    c.G = Clamp64((c.G * (200 - s) + (s - 100) * (3 * c.G - 4 * e)) / 100, 0, MaxGreen);
    c.B = Clamp64((c.B * (200 - s) + (s - 100) * (3 * c.B - 2 * e)) / 100, 0, MaxBlue);
  }
  c.R = ApplyChannelTone(c.R, t.Red, MaxRed);
  c.G = ApplyChannelTone(c.G, t.Green, MaxGreen);
  c.B = ApplyChannelTone(c.B, t.Blue, MaxBlue);
}

void ApplyFlash(TChannels& c, const TTavlenColorControl& control) {
  // The flash is mixed in by 32nds, so at 32 it replaces the colour. Strength 16 with flash red 31
  // over red 11 gives (496 + 176) / 32 = 21. Green is doubled because flash colours use the 0 to
  // 31 scale for all three channels.
  const int64_t f = control.FlashStrength;
  if (f <= 0) {
    return;
  }
  c.R = (f * control.FlashRed + (32 - f) * c.R) / 32;
  c.G = (f * 2 * control.FlashGreen + (32 - f) * c.G) / 32;
  c.B = (f * control.FlashBlue + (32 - f) * c.B) / 32;
}

// The same curve as the tone: 20 at brightness 50 becomes 10, and at 150 with max 31 it becomes
// 25.
int64_t ApplyChannelBrightness(int64_t c, int64_t brightness, int64_t max) {
  if (brightness < 100) {
    return c * brightness / 100;
  }
  if (brightness > 100) {
    return c + (brightness - 100) * (max - c) / 100;
  }
  return c;
}

void ApplyBrightness(TChannels& c, int64_t brightness) {
  c.R = ApplyChannelBrightness(c.R, brightness, MaxRed);
  c.G = ApplyChannelBrightness(c.G, brightness, MaxGreen);
  c.B = ApplyChannelBrightness(c.B, brightness, MaxBlue);
}

struct THsv {
  double H;
  int32_t S, V;
};

// Hue comes out in degrees from 0 to below 360, saturation and value in 0 to 255. Orange (255,
// 128, 0) gives a hue of about 30.1 with both others at 255.
THsv RgbToHsv(int32_t r, int32_t g, int32_t b) {
  const int32_t max = std::max({r, g, b});
  const int32_t min = std::min({r, g, b});
  THsv hsv{0.0, max == 0 ? 0 : (max - min) * 255 / max, max};
  // Greys leave here with hue 0; max equals min for them and the divisions below would be by zero.
  if (hsv.S == 0) {
    return hsv;
  }
  const double d = max - min;
  if (r == max) {
    hsv.H = ((g - b) / d) * 60;
  } else if (g == max) {
    hsv.H = ((b - r) / d + 2) * 60;
  } else {
    hsv.H = ((r - g) / d + 4) * 60;
  }
  // Happens when red is highest and blue exceeds green: (255, 0, 128) gives about -30.1, which
  // becomes 329.9.
  if (hsv.H < 0) {
    hsv.H += 360;
  }
  return hsv;
}

uint8_t RoundToByte(double value) {
  // Clamped before the cast, as converting a double outside the byte's range is undefined.
  return static_cast<uint8_t>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

TPaletteEntry HsvToRgb(int32_t h, int32_t s, int32_t v) {
  const double value = v;
  if (s > 0) {
    const double x = h / 60.0;
    // The hue circle has six sectors of 60 degrees; in each, one channel is at v, one at the low
    // level lo and one in between. Hue 90, saturation 255, value 200 falls in sector 1 halfway,
    // with m 100 and lo 0, and gives (100, 200, 0).
    const int32_t sector = static_cast<int32_t>(std::trunc(x));
    const double f = x - sector;
    const double l = static_cast<double>(s) * v / 255;
    const double m = std::nearbyint(f * l);
    const double lo = v - l;
    double r = value, g = value, b = value;
    switch (sector) {
      case 0:
        r = v, g = m + lo, b = lo;
        break;
      case 1:
        r = v - m, g = v, b = lo;
        break;
      case 2:
        r = lo, g = v, b = m + lo;
        break;
      case 3:
        r = lo, g = v - m, b = v;
        break;
      case 4:
        r = m + lo, g = lo, b = v;
        break;
      case 5:
        r = v, g = lo, b = v - m;
        break;
      default:
        break;
    }
    return TPaletteEntry{RoundToByte(r), RoundToByte(g), RoundToByte(b), 0};
  }
  return TPaletteEntry{RoundToByte(value), RoundToByte(value), RoundToByte(value), 0};
}

// Cuts one axis to both pictures, shifting the other start by the same amount so that pixels keep
// their partners. With src -2, dst 5, length 10 and limits 16 and 10, the source side gives src 0,
// dst 7, length 8, and the target side then cuts the length to 3. A length of 0 or less means
// nothing is left; the caller tests for it.
void ClipAxis(int64_t& src, int64_t& dst, int64_t& length, int64_t srcLimit, int64_t dstLimit) {
  if (src < 0) {
    length += src;
    dst -= src;
    src = 0;
  }
  if (src + length > srcLimit) {
    length = srcLimit - src;
  }
  if (dst < 0) {
    length += dst;
    src -= dst;
    dst = 0;
  }
  if (dst + length > dstLimit) {
    length = dstLimit - dst;
  }
}

// rect clipped to a width x height picture; empty (Left >= Right or Top >= Bottom) when outside.
TRect Intersect(const TRect& rect, int32_t width, int32_t height) {
  return Rect(std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, width),
              std::min(rect.Bottom, height));
}

bool Inside(const TRect& rect, int32_t width, int32_t height) {
  return rect.Left >= 0 && rect.Top >= 0 && rect.Right <= width && rect.Bottom <= height;
}

}  // namespace

TBlitSpan ClipOneToOne(int32_t x, int32_t y, const TRect& srcRect, int32_t srcWidth, int32_t srcHeight,
                       int32_t dstWidth, int32_t dstHeight) {
  // Held in 64 bits so that extreme positions cannot overflow while ClipAxis adds to them.
  int64_t sx = srcRect.Left, sy = srcRect.Top, dx = x, dy = y;
  int64_t w = srcRect.Width(), h = srcRect.Height();
  ClipAxis(sx, dx, w, srcWidth, dstWidth);
  ClipAxis(sy, dy, h, srcHeight, dstHeight);
  if (w <= 0 || h <= 0) {
    return TBlitSpan{};
  }
  return TBlitSpan{static_cast<int32_t>(sx), static_cast<int32_t>(sy), static_cast<int32_t>(dx),
                   static_cast<int32_t>(dy), static_cast<int32_t>(w),  static_cast<int32_t>(h)};
}

// --- TTavlenColorControl ---

TTavlenColorControl::TTavlenColorControl(TTavlenSheet* sheet) : Sheet(sheet) {
  Reset(false);
}

void TTavlenColorControl::Reset(bool rebuild) {
  SetToneAndFlash(100, 100, 100, 100, 0, 0, 0, 0, rebuild);
}

void TTavlenColorControl::SetTone(int32_t red, int32_t green, int32_t blue, int32_t saturation,
                                  bool rebuild) {
  // Passes the current flash along, so tone and flash can be set apart from each other.
  SetToneAndFlash(red, green, blue, saturation, FlashRed, FlashGreen, FlashBlue, FlashStrength, rebuild);
}

void TTavlenColorControl::SetFlash(int32_t red, int32_t green, int32_t blue, int32_t strength, bool rebuild) {
  SetToneAndFlash(ToneRed, ToneGreen, ToneBlue, Saturation, red, green, blue, strength, rebuild);
}

void TTavlenColorControl::SetToneAndFlash(int32_t red, int32_t green, int32_t blue, int32_t saturation,
                                          int32_t flashRed, int32_t flashGreen, int32_t flashBlue,
                                          int32_t flashStrength, bool rebuild) {
  // Unchanged values return before the rebuild, even when it is asked for. After a change made
  // with rebuild off, repeating the same values does not bring the table up to date; that takes a
  // direct UpdateColorTable.
  if (red == ToneRed && green == ToneGreen && blue == ToneBlue && saturation == Saturation &&
      flashRed == FlashRed && flashGreen == FlashGreen && flashBlue == FlashBlue &&
      flashStrength == FlashStrength) {
    return;
  }
  ToneRed = red;
  ToneGreen = green;
  ToneBlue = blue;
  Saturation = saturation;
  FlashRed = flashRed;
  FlashGreen = flashGreen;
  FlashBlue = flashBlue;
  FlashStrength = flashStrength;
  if (rebuild && Sheet != nullptr) {
    Sheet->UpdateColorTable();
  }
}

// --- TTavlenSheet ---

TTavlenSheet::TTavlenSheet() = default;

void TTavlenSheet::SetSize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // With the same size the pixels are kept; any other size drops them and starts with index 0
  // everywhere.
  if (width == FWidth && height == FHeight) {
    return;
  }
  FWidth = width;
  FHeight = height;
  FPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

// Keeps the size. The table is set to black directly, without tone or flash, until the next
// UpdateColorTable.
void TTavlenSheet::Clear() {
  std::fill(FPixels.begin(), FPixels.end(), uint8_t{0});
  Palette.fill(TPaletteEntry{});
  ColorTable.fill(0);
}

void TTavlenSheet::FreePixels() {
  FPixels.clear();
  // clear alone would keep the memory reserved. Palette and colour table stay as they are.
  FPixels.shrink_to_fit();
  FWidth = 0;
  FHeight = 0;
}

void TTavlenSheet::SetPaletteEntry(int32_t index, uint8_t red, uint8_t green, uint8_t blue) {
  // An index out of range is ignored. A valid change shows in ColorTable only after
  // UpdateColorTable, so many entries can be set for one rebuild.
  if (index < 0 || index > 255) {
    return;
  }
  Palette[index].Red = red;
  Palette[index].Green = green;
  Palette[index].Blue = blue;
}

void TTavlenSheet::UpdateColorTable() {
  const TCombinedTone tone{CombineTone(ObjectColor.ToneRed, ScreenColor.ToneRed),
                           CombineTone(ObjectColor.ToneGreen, ScreenColor.ToneGreen),
                           CombineTone(ObjectColor.ToneBlue, ScreenColor.ToneBlue),
                           CombineTone(ObjectColor.Saturation, ScreenColor.Saturation)};
  for (size_t i = 0; i < 256; ++i) {
    // Reduces the 8-bit palette channels to 5, 6 and 5 bits. The steps after it do not commute, as
    // each works on the rounded result of the one before: tone, object flash, screen flash, then
    // brightness.
    TChannels c{Palette[i].Red >> 3, Palette[i].Green >> 2, Palette[i].Blue >> 3};
    ApplyTone(c, tone);
    ApplyFlash(c, ObjectColor);
    ApplyFlash(c, ScreenColor);
    ApplyBrightness(c, Brightness);
    // Packs red into the top 5 bits, green into the middle 6 and blue into the low 5: (31, 63, 31)
    // gives 65535.
    ColorTable[i] = static_cast<uint16_t>(c.R * 2048 + c.G * 32 + c.B);
  }
}

void TTavlenSheet::ShiftHue(int32_t degrees) {
  if (degrees != 0) {
    // Leaves out index 0, the transparent one. The palette itself is changed, so repeated calls
    // add up, and hues wrap at a full turn: 90 shifted by 300 becomes 30.
    for (size_t i = 1; i < 256; ++i) {
      const THsv hsv = RgbToHsv(Palette[i].Red, Palette[i].Green, Palette[i].Blue);
      const int64_t turned = static_cast<int64_t>(std::nearbyint(degrees + hsv.H)) % 360;
      Palette[i] = HsvToRgb(static_cast<int32_t>(turned), hsv.S, hsv.V);
    }
  }
  UpdateColorTable();
}

void TTavlenSheet::LoadFromBitmap(const TBitmap& bitmap, const TPoint& srcPoint) {
  if (bitmap.PixelFormat() != pf8bit) {
    throw EInvalidGraphic("Inavlid image format");
  }
  if (AutoSize) {
    SetSize(bitmap.Width(), bitmap.Height());
  }
  // A negative source point copies no pixels, but the palette below is still taken over.
  if (srcPoint.X >= 0 && srcPoint.Y >= 0) {
    // Limited by what the bitmap has right of the point and by the sheet: a bitmap 100 wide read
    // from X 90 into a sheet 32 wide copies 10 columns. The rest of the sheet keeps its pixels. A
    // point beyond the bitmap makes w or h negative and the loop does not run.
    const int64_t w = std::min<int64_t>(int64_t{bitmap.Width()} - srcPoint.X, FWidth);
    const int64_t h = std::min<int64_t>(int64_t{bitmap.Height()} - srcPoint.Y, FHeight);
    for (int64_t i = 0; w > 0 && i < h; ++i) {
      std::memcpy(ScanLine(static_cast<int32_t>(i)),
                  bitmap.ScanLine(static_cast<int32_t>(srcPoint.Y + i)) + srcPoint.X, static_cast<size_t>(w));
    }
  }
  const size_t colours = std::min<size_t>(bitmap.Palette.size(), 256);
  std::copy_n(bitmap.Palette.begin(), colours, Palette.begin());
  UpdateColorTable();
}

// Runs load and, with raiseErrors off, swallows its standard exceptions; the callers have cleared
// the sheet before, so an unreadable picture leaves it blank. Exceptions not derived from
// std::exception pass through in either case.
template <typename TLoad>
void TTavlenSheet::LoadGuarded(bool raiseErrors, TLoad load) {
  try {
    load();
  } catch (const std::exception&) {
    if (raiseErrors) {
      throw;
    }
  }
}

void TTavlenSheet::LoadFromFileAt(const std::string& fileName, const TPoint& srcPoint, bool raiseErrors) {
  Clear();
  // An empty name is a way to blank the sheet and raises nothing, even with raiseErrors on.
  if (fileName.empty()) {
    return;
  }
  LoadGuarded(raiseErrors, [&] {
    TBitmap bitmap;
    LoadGraphicFile(bitmap, fileName);
    LoadFromBitmap(bitmap, srcPoint);
  });
}

void TTavlenSheet::LoadFromFile(const std::string& fileName, bool raiseErrors) {
  LoadFromFileAt(fileName, Point(0, 0), raiseErrors);
}

void TTavlenSheet::LoadFromStreamAt(TStream& stream, const TPoint& srcPoint, bool raiseErrors) {
  Clear();
  LoadGuarded(raiseErrors, [&] {
    TBitmap bitmap;
    LoadGraphicStream(bitmap, stream);
    LoadFromBitmap(bitmap, srcPoint);
  });
}

void TTavlenSheet::LoadFromResource(const std::string& resName, bool raiseErrors) {
  Clear();
  LoadGuarded(raiseErrors, [&] {
    TResourceStream stream(resName, RT_BITMAP);
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    LoadFromBitmap(bitmap, Point(0, 0));
  });
}

void TTavlenSheet::LoadFromXyzResource(const std::string& resName, bool raiseErrors) {
  Clear();
  LoadGuarded(raiseErrors, [&] {
    TResourceStream stream(resName, RT_XYZ);
    TTavlenXyz bitmap;
    bitmap.LoadFromStream(stream);
    LoadFromBitmap(bitmap, Point(0, 0));
  });
}

void TTavlenSheet::FlipHorizontal() {
  for (int32_t y = 0; y < FHeight; ++y) {
    std::reverse(ScanLine(y), ScanLine(y) + FWidth);
  }
}

bool TTavlenSheet::SamePixels(const TRect& rectA, const TRect& rectB) const {
  if (rectA.Width() != rectB.Width() || rectA.Height() != rectB.Height()) {
    return false;
  }
  // Empty rectangles of equal size match wherever they lie, as this comes before the bounds test.
  // What is compared is indices, not colours.
  if (rectA.Height() <= 0 || rectA.Width() <= 0) {
    return true;
  }
  // Rectangles outside the sheet are a caller's mistake; they compare unequal rather than read outside.
  if (!Inside(rectA, FWidth, FHeight) || !Inside(rectB, FWidth, FHeight)) {
    return false;
  }
  for (int32_t i = 0; i < rectA.Height(); ++i) {
    if (std::memcmp(ScanLine(rectA.Top + i) + rectA.Left, ScanLine(rectB.Top + i) + rectB.Left,
                    static_cast<size_t>(rectA.Width())) != 0) {
      return false;
    }
  }
  return true;
}

bool TTavlenSheet::RectAllTransparent(const TRect& rect) const {
  // Parts outside the sheet are ignored, so a rectangle wholly outside counts as transparent, and
  // in RectAllOpaque as opaque too.
  const TRect r = Intersect(rect, FWidth, FHeight);
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    const uint8_t* row = ScanLine(y);
    // The test of Left against Right keeps a reversed range away from any_of, which would run past
    // the row.
    if (r.Left < r.Right && std::any_of(row + r.Left, row + r.Right, [](uint8_t p) { return p != 0; })) {
      return false;
    }
  }
  return true;
}

bool TTavlenSheet::RectAllOpaque(const TRect& rect) const {
  const TRect r = Intersect(rect, FWidth, FHeight);
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    const uint8_t* row = ScanLine(y);
    if (r.Left < r.Right && std::find(row + r.Left, row + r.Right, uint8_t{0}) != row + r.Right) {
      return false;
    }
  }
  return true;
}

void TTavlenSheet::FillRect(const TRect& rect, uint8_t index) {
  const TRect r = Intersect(rect, FWidth, FHeight);
  // A negative width would turn into a huge size_t in memset. A reversed height needs no test,
  // since the loop then does not run.
  if (r.Left >= r.Right) {
    return;
  }
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    std::memset(ScanLine(y) + r.Left, index, static_cast<size_t>(r.Right - r.Left));
  }
}

void TTavlenSheet::CopyRect(int32_t x, int32_t y, const TTavlenSheet& source, const TRect& srcRect) {
  const TBlitSpan span = ClipOneToOne(x, y, srcRect, source.FWidth, source.FHeight, FWidth, FHeight);
  if (span.Empty()) {
    return;
  }
  for (int32_t j = 0; j < span.Height; ++j) {
    const uint8_t* from = source.ScanLine(span.SrcY + j) + span.SrcX;
    uint8_t* to = ScanLine(span.DstY + j) + span.DstX;
    // The source's ColorKey decides: index 0 then leaves the target pixel alone. Only indices are
    // copied, so they show in this sheet's own palette.
    if (source.ColorKey) {
      for (int32_t i = 0; i < span.Width; ++i) {
        if (from[i] != 0) {
          to[i] = from[i];
        }
      }
    } else {
      // memmove, because source may be this same sheet and the two spans of a row may overlap.
      std::memmove(to, from, static_cast<size_t>(span.Width));
    }
  }
}

// --- loading picture files ---

void LoadGraphicStream(TBitmap& bitmap, TStream& stream) {
  // Looks at the first four bytes and goes back, as the readers expect the signature still ahead.
  // Returning to start instead of 0 lets a picture lie in the middle of a stream. Anything that is
  // neither PNG nor XYZ goes to the BMP reader.
  const int64_t start = stream.Position();
  uint8_t signature[4];
  stream.ReadBuffer(signature, 4);
  stream.SetPosition(start);
  if (signature[0] == 0x89 && signature[1] == 'P' && signature[2] == 'N' && signature[3] == 'G') {
    ReadPng(bitmap, stream);
  } else if (std::memcmp(signature, "XYZ1", 4) == 0) {
    ReadXyz(bitmap, stream);
  } else {
    ReadBmp(bitmap, stream);
  }
  if (bitmap.Empty()) {
    throw EInvalidGraphic(SInvalidBitmap);
  }
}

void LoadGraphicFile(TBitmap& bitmap, const std::string& fileName) {
  TFileStream stream(fileName, GameFileCeiling(gfPicture));
  LoadGraphicStream(bitmap, stream);
}

void TTavlenSheet::LoadGraphicFile(TBitmap& bitmap, const std::string& fileName) {
  // Without the qualifier the name would find this method itself and recurse without end.
  qw::LoadGraphicFile(bitmap, fileName);
}

}  // namespace qw
