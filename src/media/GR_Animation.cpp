/*
 * Draws the frames of a battle animation and supplies the flashes, shakes and sounds that go with
 * them. SetAnimation comes first: it loads the cell sheet with a mirrored copy and spreads the
 * animation's timings over per-frame arrays. The drawing methods then all end in DrawCellWith,
 * which picks one of the two sheets, sets its colours and draws one cell, while the getters read
 * the arrays. Frames passed in count from 0, but the timings count theirs from 1.
 */
#include "media/GR_Animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "data/RuntimeData.h"
#include "media/Sonvara.h"

namespace qw {

namespace {

// Narrows a 64-bit result by pinning it to the nearest 32-bit limit, so that extreme coordinates
// from the data do not wrap round: 2147483650 becomes 2147483647.
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A strength from the caller rounded halves to even, kept inside the 32-bit range.
int32_t RoundStrength(double strength) {
  // Has to be caught first: clamp passes NaN through, and converting it to an integer is
  // undefined.
  if (std::isnan(strength)) {
    return 0;
  }
  // Clamped while still a double, because converting an out-of-range value is undefined as well.
  // 2.5 becomes 2 and 3.5 becomes 4.
  return static_cast<int32_t>(std::clamp(std::nearbyint(strength), -2147483648.0, 2147483647.0));
}

int32_t CellSizeFor(bool large) {
  return large ? TVekAnimationGraphic::LargeCellSize : TVekAnimationGraphic::CellSize;
}

}  // namespace

// Both sheets get the same settings, since DrawCellWith uses either one depending on Mirror.
TVekAnimationGraphic::TVekAnimationGraphic() {
  Sheet.AutoSize = true;
  Sheet.ColorKey = true;
  MirrorSheet.AutoSize = true;
  MirrorSheet.ColorKey = true;
}

// Emptying FileName matters as much as emptying the sheets: LoadGraphic skips a name equal to
// FileName, so the same graphic could not be loaded again otherwise. Animation and the effect
// arrays are kept.
void TVekAnimationGraphic::Clear() {
  FileName.clear();
  Mirror = 0;
  Sheet.Clear();
  MirrorSheet.Clear();
}

// Animation must be set before the two calls, as both read it. Only the pointer is kept, so the
// item has to stay alive until another one is set. With nullptr the empty name makes LoadGraphic
// drop the old sheets.
void TVekAnimationGraphic::SetAnimation(TVekAnimationItem* animation, int32_t mirror, bool noEffects) {
  Animation = animation;
  Mirror = mirror;
  LoadGraphic(animation != nullptr ? animation->GraphicName : std::string());
  BuildEffects(noEffects);
}

void TVekAnimationGraphic::LoadGraphic(const std::string& fileName) {
  if (fileName == FileName) {
    return;
  }
  // Remembered even when no file turns up, so a missing graphic is not searched for again until
  // the name changes or Clear is called.
  FileName = fileName;
  Sheet.Clear();
  MirrorSheet.Clear();
  if (Animation == nullptr || fileName.empty()) {
    return;
  }
  const bool large = Animation->Large != 0;
  const std::string path = FindAsset(fileName, large ? "Battle2" : "Battle", ImageExts);
  // FindAsset gives the bare name back when no file exists: nothing to draw then.
  if (path == fileName) {
    return;
  }
  Sheet.LoadFromStreamAt(*OpenGameFile(path), Point(0, 0), true);
  // Must follow the loading, because the copy takes its size, palette and pixels from Sheet.
  BuildMirror(CellSizeFor(large));
}

// Each cell of the mirror copy is the mirror image of the cell at the same place, so that a pattern
// number finds its own cell in both sheets.
void TVekAnimationGraphic::BuildMirror(int32_t cellSize) {
  const int32_t width = Sheet.Width();
  MirrorSheet.SetSize(width, Sheet.Height());
  // The copied pixels are palette indexes, so the copy needs the same palette and a colour table
  // built from it.
  MirrorSheet.Palette = Sheet.Palette;
  MirrorSheet.UpdateColorTable();
  for (int32_t y = 0; y < Sheet.Height(); ++y) {
    const uint8_t* from = Sheet.ScanLine(y);
    uint8_t* to = MirrorSheet.ScanLine(y);
    for (int32_t left = 0; left < width; left += cellSize) {
      // The last cell is cut at the sheet's edge and reversed within what is left. With cells of
      // 96 and a width of 250, pixel 0 goes to 95 and pixel 96 to 191, while the last cell covers
      // only 192 to 249.
      const int32_t right = std::min(width, left + cellSize);
      std::reverse_copy(from + left, from + right, to + left);
    }
  }
}

void TVekAnimationGraphic::BuildEffects(bool noEffects) {
  if (Animation == nullptr) {
    return;  // no animation: its owner steps no frames, and the arrays stay as they are
  }
  // The extra frames leave room for a flash that starts near the last pattern to fade out. The
  // three arrays share this length, so one range check on the frame serves them all.
  const size_t count = static_cast<size_t>(Animation->PatternCount()) + ExtraFrames;
  TargetFlash.assign(count, TAnimationFlash{});
  ScreenFlash.assign(count, TAnimationFlash{});
  Shake.assign(count, 0);
  // Checked after the arrays are reset, so that switching effects off also removes those of the
  // previous animation.
  if (noEffects) {
    return;
  }
  for (const auto& item : Animation->Timings.Items()) {
    const auto& timing = static_cast<const TVekAnimationTimingItem&>(*item);
    // With a power of 30 the levels run 31 (35 capped), 30, 25, 20, 15, 10.
    for (int32_t k = 0; k < FlashFrames; ++k) {
      // A timing on frame 1 starts at index 0. The 64-bit sum keeps extreme frame numbers from
      // overflowing.
      const int64_t frame = int64_t{timing.Frame} - 1 + k;
      if (frame < 0 || frame >= static_cast<int64_t>(count)) {
        continue;
      }
      const size_t j = static_cast<size_t>(frame);
      // The level fades from 7/6 of the power on the timing's frame to 2/6 five frames later.
      const TAnimationFlash flash{timing.FlashRed, timing.FlashGreen, timing.FlashBlue,
                                  Saturate(std::min<int64_t>(31, int64_t{timing.FlashPower} * (7 - k) / 6))};
      // Where timings overlap, the later one in the list replaces the earlier one's level; they
      // are not added up. A scope other than 1 or 2 sets no flash.
      if (timing.FlashScope == 1) {
        TargetFlash[j] = flash;
      } else if (timing.FlashScope == 2) {
        ScreenFlash[j] = flash;
      }
      // Written for every scope, so a timing without a flash can still shake, and the shake lasts
      // as long as a flash would.
      Shake[j] = static_cast<int16_t>(timing.Shake);
    }
  }
}

void TVekAnimationGraphic::DrawFrame(TTavlenBoard& board, int32_t x, int32_t y, int32_t frame, bool large) {
  DrawFrameWith(board, x, y, frame, large, nullptr);
}

void TVekAnimationGraphic::DrawFrameFlashed(TTavlenBoard& board, int32_t x, int32_t y, int32_t frame,
                                            int32_t red, int32_t green, int32_t blue, double strength,
                                            bool large) {
  const TAnimationFlash cellFlash{red, green, blue, RoundStrength(strength)};
  DrawFrameWith(board, x, y, frame, large, &cellFlash);
}

void TVekAnimationGraphic::DrawFrameWith(TTavlenBoard& board, int32_t x, int32_t y, int32_t frame, bool large,
                                         const TAnimationFlash* cellFlash) {
  if (Animation == nullptr || frame < 0) {
    return;
  }
  // The frame is an index into the patterns. Frames in the extra range can have effects but no
  // pattern, and then nothing is drawn.
  const TVekAnimationPatternItem* pattern = Animation->Patterns.ItemByIndex(frame);
  if (pattern == nullptr) {
    return;
  }
  for (int32_t i = 0; i < pattern->Cells.Count(); ++i) {
    // Hidden cells are filtered only here; DrawCell draws the cell it is asked for even when it is
    // not visible. Cells are drawn in list order, so later ones lie on top.
    if (pattern->Cells.ItemByIndex(i)->Visible != 0) {
      DrawCellWith(board, x, y, frame, i, true, large, cellFlash);
    }
  }
}

void TVekAnimationGraphic::DrawCell(TTavlenBoard& board, int32_t x, int32_t y, int32_t frame, int32_t cell,
                                    bool useFlash, bool large) {
  DrawCellWith(board, x, y, frame, cell, useFlash, large, nullptr);
}

void TVekAnimationGraphic::DrawCellFlashed(TTavlenBoard& board, int32_t x, int32_t y, int32_t frame,
                                           int32_t cell, int32_t red, int32_t green, int32_t blue,
                                           double strength, bool useFlash, bool large) {
  const TAnimationFlash cellFlash{red, green, blue, RoundStrength(strength)};
  DrawCellWith(board, x, y, frame, cell, useFlash, large, &cellFlash);
}

void TVekAnimationGraphic::DrawCellWith(TTavlenBoard& board, int32_t x, int32_t y, int32_t frame,
                                        int32_t cell, bool useFlash, bool large,
                                        const TAnimationFlash* cellFlash) {
  if (Animation == nullptr || frame < 0 || cell < 0) {
    return;
  }
  const TVekAnimationPatternItem* pattern = Animation->Patterns.ItemByIndex(frame);
  const TVekAnimationCellItem* c = pattern != nullptr ? pattern->Cells.ItemByIndex(cell) : nullptr;
  if (c == nullptr) {
    return;
  }
  const bool mirrored = Mirror == 1;
  // Mirroring flips the cell's offset around x, and the mirrored sheet flips its picture. With x
  // 160 and an offset of 20 the cell goes to 180, or to 140 when mirrored; the height stays the
  // same.
  const int32_t cellX = Saturate(mirrored ? int64_t{x} - c->X : int64_t{x} + c->X);
  const int32_t cellY = Saturate(int64_t{y} + c->Y);
  // The size comes from the caller, while BuildMirror used the animation's own Large setting. The
  // two must agree, or a mirrored cell is cut from the wrong place.
  const int32_t size = CellSizeFor(large);
  const int64_t left = int64_t{size} * c->SheetColumn();
  const int64_t top = int64_t{size} * c->SheetRow();
  // For a size of 96, column 2 and row 1 give the rectangle 192, 96, 288, 192. It fits both sheets
  // because mirroring keeps each cell in its place.
  const TRect source = Rect(Saturate(left), Saturate(top), Saturate(left + size), Saturate(top + size));
  TTavlenSheet& sheet = mirrored ? MirrorSheet : Sheet;
  // The colour controls are all set first and the table rebuilt once when any of them changed: the
  // same table as rebuilding after each, at a third of the cost.
  const auto controls = [&sheet] {
    const TTavlenColorControl& s = sheet.ScreenColor;
    const TTavlenColorControl& o = sheet.ObjectColor;
    return std::array<int32_t, 16>{s.ToneRed,  s.ToneGreen,  s.ToneBlue,  s.Saturation,
                                   s.FlashRed, s.FlashGreen, s.FlashBlue, s.FlashStrength,
                                   o.ToneRed,  o.ToneGreen,  o.ToneBlue,  o.Saturation,
                                   o.FlashRed, o.FlashGreen, o.FlashBlue, o.FlashStrength};
  };
  // Has to be taken before the first setter below, or a change would go unnoticed and the cell
  // would be drawn with an outdated colour table.
  const std::array<int32_t, 16> before = controls();
  // A flash of the screen colours the animation too.
  if (useFlash && InEffects(frame)) {
    const TAnimationFlash& flash = ScreenFlash[static_cast<size_t>(frame)];
    sheet.ScreenColor.SetFlash(flash.Red, flash.Green, flash.Blue, flash.Level, false);
  } else {
    // The sheet keeps its colours between draws, so the flash of an earlier frame must be removed
    // explicitly.
    sheet.ScreenColor.Reset(false);
  }
  if (cellFlash != nullptr) {
    sheet.ObjectColor.SetFlash(cellFlash->Red, cellFlash->Green, cellFlash->Blue, cellFlash->Level, false);
  }
  sheet.ObjectColor.SetTone(c->Red, c->Green, c->Blue, c->Saturation, false);
  if (controls() != before) {
    sheet.UpdateColorTable();
  }
  // Not among the compared controls, so it is set on each draw.
  sheet.Opacity = c->Opacity();
  // Zoom is a percentage: 150 becomes a factor of 1.5. Half the cell size gives the middle of the
  // cell as the reference point.
  board.ZoomDraw(cellX, cellY, sheet, source, size / 2, size / 2, c->Zoom / 100.0);
}

void TVekAnimationGraphic::PlayFrameSounds(int32_t frame) {
  if (Animation == nullptr) {
    return;
  }
  for (const auto& item : Animation->Timings.Items()) {
    const auto& timing = static_cast<const TVekAnimationTimingItem&>(*item);
    const TVekSound& sound = timing.Sound;
    // Timings count from 1, so a sound on frame 1 plays when frame 0 is shown. Several timings on
    // one frame each play their sound. SetAnimation's noEffects has no influence here.
    if (int64_t{timing.Frame} != int64_t{frame} + 1 || sound.Name == kSoundOff) {
      continue;
    }
    SonvaraPlaySoundEx(FindAsset(sound.Name, "Sound", SoundExts).c_str(), sound.Volume, sound.Tempo,
                       sound.Balance);
  }
}

// A frame outside the effect arrays yields a default flash instead of an error, so callers may
// step past the end.
void TVekAnimationGraphic::GetTargetFlash(int32_t frame, TAnimationFlash& flash) const {
  flash = InEffects(frame) ? TargetFlash[static_cast<size_t>(frame)] : TAnimationFlash{};
}

void TVekAnimationGraphic::GetScreenFlash(int32_t frame, TAnimationFlash& flash) const {
  flash = InEffects(frame) ? ScreenFlash[static_cast<size_t>(frame)] : TAnimationFlash{};
}

TAnimationFlash TVekAnimationGraphic::GetTargetFlash(int32_t frame) const {
  TAnimationFlash flash;
  GetTargetFlash(frame, flash);
  return flash;
}

TAnimationFlash TVekAnimationGraphic::GetScreenFlash(int32_t frame) const {
  TAnimationFlash flash;
  GetScreenFlash(frame, flash);
  return flash;
}

int16_t TVekAnimationGraphic::GetShake(int32_t frame) const {
  return InEffects(frame) ? Shake[static_cast<size_t>(frame)] : int16_t{0};
}

int32_t TVekAnimationGraphic::TimingLength() const {
  if (Animation == nullptr || Animation->Timings.Count() == 0) {
    return 0;
  }
  // Reads only the last timing, so the result is the latest frame only if the list is in frame
  // order. As frames count from 1, a last timing on frame 12 gives a length of 12, unless the
  // limit is lower; the fade after it is not included.
  const auto* last = Animation->Timings.ItemByIndex(Animation->Timings.Count() - 1);
  return std::min(MaxTimingLength, last->Frame);
}

}  // namespace qw
