#include "media/TavlenBoard.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace qw {

namespace {

struct TSineTables {
  std::array<double, 256> Sin;
  std::array<double, 256> Cos;
  TSineTables() {
    for (int i = 0; i < 256; ++i) {
      Sin[i] = std::sin(i * std::numbers::pi / 128);
      Cos[i] = std::cos(i * std::numbers::pi / 128);
    }
  }
};

const TSineTables& SineTables() {
  static const TSineTables tables;
  return tables;
}

// Conversions of computed coordinates: saturating, so that no value from data can overflow a cast.
constexpr double CoordinateLimit = 0x1p61;

int64_t TruncSat(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  return static_cast<int64_t>(std::clamp(std::trunc(value), -CoordinateLimit, CoordinateLimit));
}

int32_t ToInt32Sat(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t RoundToInt32(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  return ToInt32Sat(
      static_cast<int64_t>(std::clamp(std::nearbyint(value), -CoordinateLimit, CoordinateLimit)));
}

// a x b div c truncated toward zero without overflow; c is not 0.
int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
  const __int128 q = static_cast<__int128>(a) * b / c;
  return q > INT64_MAX ? INT64_MAX : q < INT64_MIN ? INT64_MIN : static_cast<int64_t>(q);
}

// --- the pixel rule ---

// Each channel of an RGB565 colour in its own 16-bit lane (blue, green, red from the bottom), so that
// one 64-bit multiply blends all three and no lane carries into the next.
constexpr uint64_t Spread(uint16_t c) {
  return static_cast<uint64_t>(c & 0x1Fu) | (static_cast<uint64_t>((c >> 5) & 0x3Fu) << 16) |
         (static_cast<uint64_t>(c >> 11) << 32);
}

struct TOpaque {
  const uint16_t* Table;
  void operator()(uint16_t& d, uint8_t k) const { d = Table[k]; }
};

struct TOpaqueKeyed {
  const uint16_t* Table;
  void operator()(uint16_t& d, uint8_t k) const {
    if (k != 0) {
      d = Table[k];
    }
  }
};

// (a x source + n x destination) div 256 per channel, with a = opacity + 1 and n = 256 - opacity. No
// sum passes 63 x 257, so every channel fits a 16-bit lane.
inline uint16_t BlendPixel(uint16_t s, uint16_t d, uint32_t a, uint32_t n) {
  const uint32_t blue = (a * (s & 0x1Fu) + n * (d & 0x1Fu)) >> 8;
  const uint32_t green = (a * ((s >> 5) & 0x3Fu) + n * ((d >> 5) & 0x3Fu)) >> 8;
  const uint32_t red = (a * (s >> 11) + n * (d >> 11)) >> 8;
  return static_cast<uint16_t>((red << 11) | (green << 5) | blue);
}

// Eight pixels at once, one per 16-bit lane: the same sums as BlendPixel.
using TLanes = uint16_t __attribute__((vector_size(16)));
using TByteLanes = uint8_t __attribute__((vector_size(8)));
// Eight indexes read from memory into a uint64_t keep their order from the low byte up.
static_assert(std::endian::native == std::endian::little);

inline TLanes BlendLanes(TLanes s, TLanes d, TLanes a, TLanes n) {
  const TLanes blue = ((s & 0x1F) * a + (d & 0x1F) * n) >> 8;
  const TLanes green = (((s >> 5) & 0x3F) * a + ((d >> 5) & 0x3F) * n) >> 8;
  const TLanes red = ((s >> 11) * a + (d >> 11) * n) >> 8;
  return (red << 11) | (green << 5) | blue;
}

constexpr uint64_t LowBits = 0x0101010101010101ull;
constexpr uint64_t HighBits = 0x8080808080808080ull;

inline bool HasZeroByte(uint64_t v) {
  return ((v - LowBits) & ~v & HighBits) != 0;
}

template <bool Keyed>
struct TBlend {
  const uint16_t* Table;
  uint16_t A;
  uint16_t N;
  void operator()(uint16_t& d, uint8_t k) const {
    if (Keyed && k == 0) {
      return;
    }
    d = BlendPixel(Table[k], d, A, N);
  }
  // The pixels to[0..7] from eight indexes, index j in byte j of bits (the lowest first); passed in a
  // register, so that indexes gathered one by one need no round trip through memory.
  void Group(uint16_t* to, uint64_t bits) const {
    if (Keyed && bits == 0) {
      return;
    }
    auto at = [bits](int j) { return static_cast<uint8_t>(bits >> (8 * j)); };
    const TLanes s = {Table[at(0)], Table[at(1)], Table[at(2)], Table[at(3)],
                      Table[at(4)], Table[at(5)], Table[at(6)], Table[at(7)]};
    TLanes d;
    std::memcpy(&d, to, sizeof d);
    TLanes blended = BlendLanes(s, d, TLanes{} + A, TLanes{} + N);
    if (Keyed && HasZeroByte(bits)) {
      TByteLanes indexes;
      std::memcpy(&indexes, &bits, sizeof indexes);
      const auto keep = reinterpret_cast<TLanes>(__builtin_convertvector(indexes, TLanes) == 0);
      blended = (d & keep) | (blended & ~keep);
    }
    std::memcpy(to, &blended, sizeof blended);
  }
};

template <typename T>
constexpr bool IsBlend = false;
template <bool Keyed>
constexpr bool IsBlend<TBlend<Keyed>> = true;

}  // namespace

// The weighted colours of a colour table at an opacity, kept for the tables a board last blended with:
// most translucent blits repeat the table and opacity of the one before (a window, a sprite's frames).
const uint64_t* TTavlenBoard::WeightedColors(const std::array<uint16_t, 256>& table, int32_t opacity) {
  for (TWeightedColors& entry : FWeighted) {
    if (entry.Opacity == opacity && entry.Table == table) {
      return entry.Weighted.data();
    }
  }
  TWeightedColors& entry = FWeighted[FWeightedNext];
  FWeightedNext = (FWeightedNext + 1) % FWeighted.size();
  entry.Opacity = opacity;
  entry.Table = table;
  for (size_t k = 0; k < 256; ++k) {
    entry.Weighted[k] = static_cast<uint64_t>(opacity + 1) * Spread(table[k]);
  }
  return entry.Weighted.data();
}

namespace {

// The rule of one blit, prepared once per call from the sheet's table, key and opacity.
class TPixelRule {
 public:
  explicit TPixelRule(const TTavlenSheet& sheet)
      : FTable(sheet.ColorTable.data()),
        FKeyed(sheet.ColorKey),
        FOpacity(std::clamp(sheet.Opacity, 0, 255)) {}

  // Calls draw with the functor of this blit's case; opacity 0 changes nothing and draws nothing.
  template <typename TDraw>
  void Dispatch(TDraw draw) const {
    if (FOpacity <= 0) {
      return;
    }
    if (FOpacity >= 255) {
      if (FKeyed) {
        draw(TOpaqueKeyed{FTable});
      } else {
        draw(TOpaque{FTable});
      }
      return;
    }
    const auto a = static_cast<uint16_t>(FOpacity + 1);
    const auto n = static_cast<uint16_t>(256 - FOpacity);
    if (FKeyed) {
      draw(TBlend<true>{FTable, a, n});
    } else {
      draw(TBlend<false>{FTable, a, n});
    }
  }

 private:
  const uint16_t* FTable;
  bool FKeyed;
  int32_t FOpacity;
};

// count pixels from indexAt(0), indexAt(1), ... (called once each, in that order) onto to[0..count-1].
// Blends go eight pixels at a time.
template <typename TPut, typename TIndexAt>
void PutSpan(uint16_t* __restrict to, int64_t count, TPut put, TIndexAt indexAt) {
  int64_t i = 0;
  if constexpr (IsBlend<TPut>) {
    for (; i + 8 <= count; i += 8) {
      uint64_t bits = 0;
#pragma GCC unroll 8
      for (int64_t j = 0; j < 8; ++j) {
        bits |= static_cast<uint64_t>(indexAt(i + j)) << (8 * j);
      }
      put.Group(to + i, bits);
    }
  }
  for (; i < count; ++i) {
    put(to[i], indexAt(i));
  }
}

// One row of a 1:1 blit. The board and the sheet never overlap, which lets the compiler keep the
// source in registers across the stores.
template <typename TPut>
void DrawRow(uint16_t* __restrict to, const uint8_t* __restrict from, int32_t count, TPut put) {
#pragma GCC unroll 4
  for (int32_t i = 0; i < count; ++i) {
    put(to[i], from[i]);
  }
}

template <bool Keyed>
void DrawRow(uint16_t* __restrict to, const uint8_t* __restrict from, int32_t count, TBlend<Keyed> put) {
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t bits;
    std::memcpy(&bits, from + i, sizeof bits);
    put.Group(to + i, bits);
  }
  for (; i < count; ++i) {
    put(to[i], from[i]);
  }
}

// Keyed rows go eight indexes at a time: sprites and upper-layer tiles are mostly long runs of index 0
// or of opaque pixels, which then cost no test per pixel.
template <>
void DrawRow(uint16_t* __restrict to, const uint8_t* __restrict from, int32_t count, TOpaqueKeyed put) {
  const uint16_t* table = put.Table;
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t group;
    std::memcpy(&group, from + i, sizeof group);
    if (group == 0) {
      continue;
    }
    if (!HasZeroByte(group)) {
      for (int32_t k = 0; k < 8; ++k) {
        to[i + k] = table[from[i + k]];
      }
      continue;
    }
#pragma GCC unroll 8
    for (int32_t k = 0; k < 8; ++k) {
      put(to[i + k], from[i + k]);
    }
  }
  for (; i < count; ++i) {
    put(to[i], from[i]);
  }
}

// --- scaled clipping ---

// One axis of a scaled blit: a source span and the destination span it maps to.
struct TScaledSpan {
  int64_t Src, SrcLength, Dst, DstLength;
};

// Clips the source span to [0, srcLimit) and the destination span to [0, dstLimit); a cut of one span
// scales the other by the fraction kept. False when nothing is left to draw.
bool ClipScaled(TScaledSpan& s, int64_t srcLimit, int64_t dstLimit) {
  if (s.SrcLength <= 0 || s.DstLength <= 0) {
    return false;
  }
  if (s.Src < 0) {
    const int64_t move = MulDiv(-s.Src, s.DstLength, s.SrcLength);
    s.Dst += move;
    s.DstLength -= move;
    s.SrcLength += s.Src;
    s.Src = 0;
  }
  if (s.SrcLength <= 0 || s.DstLength <= 0) {
    return false;
  }
  if (s.Src + s.SrcLength > srcLimit) {
    const int64_t kept = srcLimit - s.Src;
    if (kept <= 0) {
      return false;
    }
    s.DstLength = std::max<int64_t>(1, MulDiv(s.DstLength, kept, s.SrcLength));
    s.SrcLength = kept;
  }
  if (s.Dst < 0) {
    const int64_t move = MulDiv(-s.Dst, s.SrcLength, s.DstLength);
    s.Src += move;
    s.SrcLength -= move;
    s.DstLength += s.Dst;
    s.Dst = 0;
  }
  if (s.SrcLength <= 0 || s.DstLength <= 0) {
    return false;
  }
  if (s.Dst + s.DstLength > dstLimit) {
    const int64_t kept = dstLimit - s.Dst;
    if (kept <= 0) {
      return false;
    }
    s.SrcLength = std::max<int64_t>(1, MulDiv(s.SrcLength, kept, s.DstLength));
    s.DstLength = kept;
  }
  return s.SrcLength > 0 && s.DstLength > 0;
}

// Source positions of the destination positions [dst, dst + length): srcStart + (p - dstOrigin) x
// srcSize div dstSize. Positions that fall outside [0, srcLimit) are cut from the ends (the mapping only
// grows, so they can only be there); first becomes the first destination position kept.
// The quotient is stepped with its remainder (p - dstOrigin never falls below 0 here, and both sizes
// are positive), so only the first entry divides.
void BuildSampleTable(std::vector<int32_t>& table, int64_t& first, int64_t dst, int64_t length,
                      int64_t dstOrigin, int64_t srcStart, int64_t srcSize, int64_t dstSize,
                      int64_t srcLimit) {
  table.clear();
  first = dst;
  if (length <= 0) {
    return;
  }
  table.reserve(static_cast<size_t>(std::min<int64_t>(length, srcLimit <= 0 ? 0 : length)));
  const __int128 start = static_cast<__int128>(dst - dstOrigin) * srcSize;
  int64_t quotient = MulDiv(dst - dstOrigin, srcSize, dstSize);
  int64_t remainder = static_cast<int64_t>(start % dstSize);
  const int64_t whole = srcSize / dstSize;
  const int64_t part = srcSize % dstSize;
  for (int64_t p = dst; p < dst + length; ++p) {
    const int64_t source = srcStart + quotient;
    if (source < 0) {
      first = p + 1;
    } else if (source >= srcLimit) {
      break;
    } else {
      table.push_back(static_cast<int32_t>(source));
    }
    quotient += whole;
    remainder += part;
    if (remainder >= dstSize) {
      remainder -= dstSize;
      ++quotient;
    }
  }
}

// The steps [First, Last) of a run.
struct TSteps {
  int64_t First, Last;
  TSteps Meet(const TSteps& other) const {
    return {std::max(First, other.First), std::min(Last, other.Last)};
  }
};

// Floor and ceiling of a div b for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t CeilDiv(int64_t a, int64_t b) {
  return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

// The steps k of [0, count) at which the 16.16 coordinate fixed + k x step has its whole part in
// [lo, hi). Coordinates and steps stay within 2^61 and lo and hi are 32-bit, so nothing overflows.
TSteps StepsInside(int64_t fixed, int64_t step, int64_t lo, int64_t hi, int64_t count) {
  const int64_t low = lo * 65536;
  const int64_t high = hi * 65536;
  TSteps s{0, count};
  if (step == 0) {
    return fixed >= low && fixed < high ? s : TSteps{0, 0};
  }
  if (step > 0) {
    s.First = std::max<int64_t>(s.First, CeilDiv(low - fixed, step));
    s.Last = std::min<int64_t>(s.Last, CeilDiv(high - fixed, step));
  } else {
    s.First = std::max<int64_t>(s.First, FloorDiv(fixed - high, -step) + 1);
    s.Last = std::min<int64_t>(s.Last, FloorDiv(fixed - low, -step) + 1);
  }
  return s;
}

// The smallest box within [left, right) x [top, bottom) of the sheet (all inside it) that holds every
// index other than 0; empty (Left >= Right) when there is none. Under the key nothing outside it is
// drawn, so the scaled, turned and waved blits of pictures with wide see-through margins skip them.
struct TInk {
  int64_t Left, Top, Right, Bottom;
  bool Empty() const { return Left >= Right || Top >= Bottom; }
};

bool BlankRun(const uint8_t* p, int64_t count) {
  uint64_t any = 0;
  int64_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t group;
    std::memcpy(&group, p + i, sizeof group);
    any |= group;
  }
  for (; i < count; ++i) {
    any |= p[i];
  }
  return any == 0;
}

TInk InkBounds(const TTavlenSheet& sheet, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  auto row = [&](int64_t y) { return sheet.ScanLine(static_cast<int32_t>(y)); };
  while (top < bottom && BlankRun(row(top) + left, right - left)) {
    ++top;
  }
  while (bottom > top && BlankRun(row(bottom - 1) + left, right - left)) {
    --bottom;
  }
  if (top >= bottom) {
    return {0, 0, 0, 0};
  }
  // Each row only needs looking at up to the widest extent found so far.
  int64_t inkLeft = right;
  int64_t inkRight = left;
  for (int64_t y = top; y < bottom && (inkLeft > left || inkRight < right); ++y) {
    const uint8_t* p = row(y);
    for (int64_t x = left; x < inkLeft; ++x) {
      if (p[x] != 0) {
        inkLeft = x;
        break;
      }
    }
    for (int64_t x = right - 1; x >= inkRight; --x) {
      if (p[x] != 0) {
        inkRight = x + 1;
        break;
      }
    }
  }
  return {inkLeft, top, inkRight, bottom};
}

}  // namespace

double AngleSin(uint8_t angle) {
  return SineTables().Sin[angle];
}

double AngleCos(uint8_t angle) {
  return SineTables().Cos[angle];
}

void TTavlenBoard::SetSize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width != FWidth || height != FHeight) {
    FPixels.clear();
    FWidth = width;
    FHeight = height;
    FPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  }
  Clear();
}

void TTavlenBoard::Clear() {
  std::fill(FPixels.begin(), FPixels.end(), uint16_t{0});
}

void TTavlenBoard::HandOverBrightness(TTavlenSheet& sheet) const {
  if (sheet.Brightness != Brightness) {
    sheet.Brightness = Brightness;
    sheet.UpdateColorTable();
  }
}

void TTavlenBoard::FillRect(const TRect& rect, uint32_t color) {
  auto channel = [this](int64_t c) {
    if (Brightness < 100) {
      c = c * Brightness / 100;
    } else if (Brightness > 100) {
      c = c + (int64_t{Brightness} - 100) * (255 - c) / 100;
    }
    return static_cast<uint16_t>(std::clamp<int64_t>(c, 0, 255));
  };
  const uint16_t r = channel(color & 0xFF);
  const uint16_t g = channel((color >> 8) & 0xFF);
  const uint16_t b = channel((color >> 16) & 0xFF);
  const uint16_t pixel = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  const int32_t left = std::max(rect.Left, 0);
  const int32_t right = std::min(rect.Right, FWidth);
  for (int32_t y = std::max(rect.Top, 0); y < std::min(rect.Bottom, FHeight) && left < right; ++y) {
    std::fill(ScanLine(y) + left, ScanLine(y) + right, pixel);
  }
}

void TTavlenBoard::CopyRect(int32_t x, int32_t y, const TTavlenBoard& source, const TRect& srcRect) {
  const TBlitSpan span = ClipOneToOne(x, y, srcRect, source.FWidth, source.FHeight, FWidth, FHeight);
  if (span.Empty()) {
    return;
  }
  // Within one board, rows are copied in the order that never overwrites a row still to be read.
  const bool bottomUp = &source == this && span.DstY > span.SrcY;
  for (int32_t n = 0; n < span.Height; ++n) {
    const int32_t j = bottomUp ? span.Height - 1 - n : n;
    std::memmove(ScanLine(span.DstY + j) + span.DstX, source.ScanLine(span.SrcY + j) + span.SrcX,
                 static_cast<size_t>(span.Width) * sizeof(uint16_t));
  }
}

void TTavlenBoard::Draw(int32_t x, int32_t y, TTavlenSheet& sheet, const TRect& srcRect) {
  const TBlitSpan span = ClipOneToOne(x, y, srcRect, sheet.Width(), sheet.Height(), FWidth, FHeight);
  if (span.Empty()) {
    return;
  }
  HandOverBrightness(sheet);
  TPixelRule(sheet).Dispatch([&](auto put) {
    for (int32_t j = 0; j < span.Height; ++j) {
      DrawRow(ScanLine(span.DstY + j) + span.DstX, sheet.ScanLine(span.SrcY + j) + span.SrcX, span.Width,
              put);
    }
  });
}

void TTavlenBoard::StretchDraw(const TRect& destRect, TTavlenSheet& sheet, const TRect& srcRect) {
  if (destRect.Width() == srcRect.Width() && destRect.Height() == srcRect.Height()) {
    Draw(destRect.Left, destRect.Top, sheet, srcRect);
    return;
  }
  TScaledSpan h{srcRect.Left, srcRect.Width(), destRect.Left, destRect.Width()};
  TScaledSpan v{srcRect.Top, srcRect.Height(), destRect.Top, destRect.Height()};
  if (!ClipScaled(h, sheet.Width(), FWidth) || !ClipScaled(v, sheet.Height(), FHeight)) {
    return;
  }
  int64_t left = 0;
  int64_t top = 0;
  BuildSampleTable(FColumns, left, h.Dst, h.DstLength, destRect.Left, srcRect.Left, srcRect.Width(),
                   destRect.Width(), sheet.Width());
  BuildSampleTable(FRows, top, v.Dst, v.DstLength, destRect.Top, srcRect.Top, srcRect.Height(),
                   destRect.Height(), sheet.Height());
  // The clipping left something to draw, so the sheet takes the board's brightness even when every
  // sample of it falls outside the sheet and is skipped.
  HandOverBrightness(sheet);
  if (FColumns.empty() || FRows.empty()) {
    return;
  }
  TPixelRule(sheet).Dispatch([&](auto put) {
    const int32_t* columns = FColumns.data();
    const size_t width = FColumns.size();
    for (size_t j = 0; j < FRows.size(); ++j) {
      const uint8_t* from = sheet.ScanLine(FRows[j]);
      uint16_t* to = ScanLine(static_cast<int32_t>(top + static_cast<int64_t>(j))) + left;
      if constexpr (IsBlend<decltype(put)>) {
        PutSpan(to, static_cast<int64_t>(width), put, [&](int64_t i) { return from[columns[i]]; });
      } else {
        for (size_t i = 0; i < width; ++i) {
          put(to[i], from[columns[i]]);
        }
      }
    }
  });
}

void TTavlenBoard::ZoomDraw(int32_t x, int32_t y, TTavlenSheet& sheet, const TRect& srcRect,
                            int32_t halfWidth, int32_t halfHeight, double scale) {
  if (scale != 1.0) {
    StretchDraw(Rect(RoundToInt32(x - scale * halfWidth), RoundToInt32(y - scale * halfHeight),
                     RoundToInt32(x + scale * halfWidth), RoundToInt32(y + scale * halfHeight)),
                sheet, srcRect);
  } else {
    Draw(ToInt32Sat(int64_t{x} - halfWidth), ToInt32Sat(int64_t{y} - halfHeight), sheet, srcRect);
  }
}

void TTavlenBoard::RotateDraw(int32_t x, int32_t y, TTavlenSheet& sheet, const TRect& srcRect, int32_t pivotX,
                              int32_t pivotY, uint8_t angle, double scale) {
  if (!(scale > 0)) {
    return;
  }
  HandOverBrightness(sheet);
  const double sn = AngleSin(angle);
  const double cs = AngleCos(angle);
  const double w = static_cast<double>(srcRect.Width());
  const double h = static_cast<double>(srcRect.Height());
  const int64_t x0 = TruncSat(x - scale * (pivotX * cs - pivotY * sn));
  const int64_t y0 = TruncSat(y - scale * (pivotX * sn + pivotY * cs));
  const int64_t x1 = TruncSat(x0 + scale * w * cs);
  const int64_t y1 = TruncSat(y0 + scale * w * sn);
  const int64_t x2 = TruncSat(x0 - scale * h * sn);
  const int64_t y2 = TruncSat(y0 + scale * h * cs);
  const int64_t x3 = TruncSat(x2 + scale * w * cs);
  const int64_t y3 = TruncSat(y2 + scale * w * sn);
  const int64_t left = std::max<int64_t>(std::min({x0, x1, x2, x3}), 0);
  const int64_t top = std::max<int64_t>(std::min({y0, y1, y2, y3}), 0);
  const int64_t right = std::min<int64_t>(std::max({x0, x1, x2, x3}), FWidth);
  const int64_t bottom = std::min<int64_t>(std::max({y0, y1, y2, y3}), FHeight);
  if (bottom - 1 < top) {
    return;
  }
  // Only the part of srcRect inside the sheet is ever read.
  int64_t clipLeft = std::max(srcRect.Left, 0);
  int64_t clipTop = std::max(srcRect.Top, 0);
  int64_t clipRight = std::min(srcRect.Right, sheet.Width());
  int64_t clipBottom = std::min(srcRect.Bottom, sheet.Height());
  if (clipLeft >= clipRight || clipTop >= clipBottom) {
    return;
  }
  if (sheet.ColorKey) {
    const TInk ink = InkBounds(sheet, clipLeft, clipTop, clipRight, clipBottom);
    if (ink.Empty()) {
      return;
    }
    clipLeft = ink.Left;
    clipTop = ink.Top;
    clipRight = ink.Right;
    clipBottom = ink.Bottom;
  }
  const int64_t du = TruncSat(cs * 65536 / scale);
  const int64_t dv = TruncSat(-sn * 65536 / scale);
  const double dx = static_cast<double>(left) - x;
  const uint8_t* pixels = sheet.Pixels();
  const int64_t sheetWidth = sheet.Width();
  const int64_t width = right - left;
  TPixelRule(sheet).Dispatch([&](auto put) {
    for (int64_t row = top; row < bottom; ++row) {
      const double dy = static_cast<double>(row) - y;
      const int64_t u = TruncSat(((dx * cs + dy * sn) / scale + pivotX + srcRect.Left) * 65536);
      const int64_t v = TruncSat(((-dx * sn + dy * cs) / scale + pivotY + srcRect.Top) * 65536);
      // The source point moves along a line, so the pixels inside the picture are one run.
      const TSteps inside =
          StepsInside(u, du, clipLeft, clipRight, width).Meet(StepsInside(v, dv, clipTop, clipBottom, width));
      if (inside.First >= inside.Last) {
        continue;
      }
      int64_t su = u + inside.First * du;
      int64_t sv = v + inside.First * dv;
      PutSpan(ScanLine(static_cast<int32_t>(row)) + left + inside.First, inside.Last - inside.First, put,
              [&](int64_t) {
                const uint8_t k = pixels[(sv >> 16) * sheetWidth + (su >> 16)];
                su += du;
                sv += dv;
                return k;
              });
    }
  });
}

void TTavlenBoard::WaveDraw(int32_t x, int32_t y, TTavlenSheet& sheet, const TRect& srcRect,
                            int32_t halfWidth, int32_t halfHeight, int32_t amplitude, int32_t period,
                            uint8_t phase, double scale) {
  const int64_t w = srcRect.Width();
  const int64_t h = srcRect.Height();
  const int64_t halfW = ToInt32Sat(TruncSat(halfWidth * scale));
  const int64_t halfH = ToInt32Sat(TruncSat(halfHeight * scale));
  const int64_t left = x - halfW;
  const int64_t right = x + halfW;
  const int64_t top = y - halfH;
  const int64_t bottom = y + halfH;
  const int64_t dw = ToInt32Sat(TruncSat(scale * static_cast<double>(w)));
  const int64_t dh = ToInt32Sat(TruncSat(scale * static_cast<double>(h)));
  TScaledSpan v{srcRect.Top, h, top, dh};
  if (!ClipScaled(v, sheet.Height(), FHeight) || left >= right || top >= bottom) {
    return;
  }
  HandOverBrightness(sheet);
  if (period <= 0 || dw <= 0) {
    return;
  }
  const int64_t span = right - left;
  const double sway = scale * amplitude;
  // Column of i: Min(W - 1, W x i div span), which only grows with i; the i whose column lies inside
  // the sheet are one run [validFirst, validLast), found once for all rows.
  auto columnOf = [&](int64_t i) { return srcRect.Left + std::min(w - 1, MulDiv(w, i, span)); };
  auto firstWith = [&](auto test) {  // first i of [0, dw] passing a test that stays true once passed
    int64_t lo = 0;
    int64_t hi = dw;
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (test(mid)) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  };
  // Under the key only the rows and columns holding ink matter.
  TInk ink{0, 0, sheet.Width(), sheet.Height()};
  if (sheet.ColorKey && sheet.Width() > 0) {
    ink = InkBounds(sheet, 0, 0, sheet.Width(), sheet.Height());
    if (ink.Empty()) {
      return;
    }
  }
  const int64_t validFirst = w < 0 ? 0 : firstWith([&](int64_t i) { return columnOf(i) >= ink.Left; });
  const int64_t validLast = w < 0 ? 0 : firstWith([&](int64_t i) { return columnOf(i) >= ink.Right; });
  const int64_t whole = w / span;
  const int64_t part = w % span;
  // The columns of the valid run, when it is of a picture's size: looked up, they leave no chain of
  // dependent steps per pixel. Longer runs (huge scales) step through each row instead.
  constexpr int64_t ColumnTableLimit = 4096;
  const bool tabled = w > 0 && validLast - validFirst <= ColumnTableLimit;
  if (tabled) {
    FColumns.resize(static_cast<size_t>(std::max<int64_t>(0, validLast - validFirst)));
    int64_t quotient = MulDiv(w, validFirst, span);
    int64_t remainder = static_cast<int64_t>(static_cast<__int128>(w) * validFirst % span);
    for (int32_t& column : FColumns) {
      column = static_cast<int32_t>(srcRect.Left + std::min(w - 1, quotient));
      quotient += whole;
      remainder += part;
      if (remainder >= span) {
        remainder -= span;
        ++quotient;
      }
    }
  }
  TPixelRule(sheet).Dispatch([&](auto put) {
    for (int64_t j = 0; j < v.DstLength; ++j) {
      const int64_t sourceRow =
          v.Src + std::min(v.SrcLength - 1, MulDiv(h, j + v.Dst - top, bottom - top) + srcRect.Top - v.Src);
      if (sourceRow < 0 || sourceRow >= sheet.Height() || sourceRow < ink.Top || sourceRow >= ink.Bottom) {
        continue;
      }
      const int64_t step = MulDiv(v.SrcLength, j * 256, v.DstLength) / period;
      const auto waveAngle = static_cast<uint8_t>((phase + step) % 256);
      const int64_t start = left + TruncSat(sway * AngleSin(waveAngle));
      // Only the columns that land on the board and inside the sheet: i from first to last - 1.
      const int64_t first = std::max({int64_t{0}, -start, w < 0 ? 0 : validFirst});
      const int64_t last = std::min({dw, FWidth - start, w < 0 ? dw : validLast});
      if (first >= last) {
        continue;
      }
      const uint8_t* from = sheet.ScanLine(static_cast<int32_t>(sourceRow));
      uint16_t* to = ScanLine(static_cast<int32_t>(v.Dst + j));
      if (tabled) {
        const int32_t* columns = FColumns.data() + (first - validFirst);
        PutSpan(to + start + first, last - first, put, [&](int64_t i) { return from[columns[i]]; });
        continue;
      }
      // The column stepped without a division per pixel.
      int64_t quotient = MulDiv(w, first, span);
      int64_t remainder = static_cast<int64_t>(static_cast<__int128>(w) * first % span);
      if (w < 0) {
        // A negative width (with a negative scale and half width) steps its columns downward: each
        // is checked on its own.
        for (int64_t i = first; i < last; ++i) {
          const int64_t column = srcRect.Left + std::min(w - 1, quotient);
          if (column >= 0 && column < sheet.Width()) {
            put(to[start + i], from[column]);
          }
          quotient += whole;
        }
        continue;
      }
      PutSpan(to + start + first, last - first, put, [&](int64_t) {
        const uint8_t k = from[srcRect.Left + std::min(w - 1, quotient)];
        // Branch-free: the carry follows no pattern a predictor could learn.
        remainder += part;
        const int64_t carry = remainder >= span ? 1 : 0;
        remainder -= carry * span;
        quotient += whole + carry;
        return k;
      });
    }
  });
}

}  // namespace qw
