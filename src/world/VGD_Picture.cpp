#include "world/VGD_Picture.h"

#include <algorithm>
#include <memory>

#include "data/RuntimeData.h"
#include "media/TavlenBmp.h"
#include "media/TavlenDraw.h"
#include "platform/Resolver.h"
#include "world/EffectMath.h"
#include "world/VGD_Screen.h"

namespace qw {

namespace {

// 255 opaque .. 0 invisible for a transparency of 0 .. 100 percent, rounded halves to even.
int32_t OpacityOf(double transparency) {
  return std::clamp(RoundHalfEven(255 - transparency * 255 / 100), 0, 255);
}

}  // namespace

TVekgPictureItem::TVekgPictureItem(int32_t id) : TCatalogItem(id) {
  TopSheet.AutoSize = true;
  BottomSheet.AutoSize = true;
  SetDefaults();
}

void TVekgPictureItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&FileName, true);
      break;
    case 2:
      d.SetDouble(&OriginX, 0);
      break;
    case 3:
      d.SetDouble(&OriginY, 0);
      break;
    case 4:
      d.SetDouble(&X, 0);
      break;
    case 5:
      d.SetDouble(&Y, 0);
      break;
    case 6:
      d.SetByte(&ScrollsWithMap, 0);
      break;
    case 7:
      d.SetDouble(&Zoom, 100);
      break;
    case 8:
      d.SetDouble(&TopTransparency, 0);
      break;
    case 9:
      d.SetByte(&ColorKey, 0);
      break;
    case 11:
      d.SetDouble(&Red, 100);
      break;
    case 12:
      d.SetDouble(&Green, 100);
      break;
    case 13:
      d.SetDouble(&Blue, 100);
      break;
    case 14:
      d.SetDouble(&Saturation, 100);
      break;
    case 15:
      d.SetInteger(&Effect, 0);
      break;
    case 16:
      d.SetDouble(&Power, 0);
      break;
    case 18:
      d.SetDouble(&BottomTransparency, 0);
      break;
    case 31:
      d.SetDouble(&TargetX, 0);
      break;
    case 32:
      d.SetDouble(&TargetY, 0);
      break;
    case 33:
      d.SetInteger(&TargetZoom, 100);
      break;
    case 34:
      d.SetInteger(&TargetTop, 0);
      break;
    case 35:
      d.SetInteger(&TargetBottom, 0);
      break;
    case 41:
      d.SetInteger(&TargetRed, 100);
      break;
    case 42:
      d.SetInteger(&TargetGreen, 100);
      break;
    case 43:
      d.SetInteger(&TargetBlue, 100);
      break;
    case 44:
      d.SetInteger(&TargetSaturation, 100);
      break;
    case 46:
      d.SetInteger(&TargetPower, 0);
      break;
    case 51:
      d.SetInteger(&Frames, 0);
      break;
    case 52:
      d.SetDouble(&Angle, 0);
      break;
    case 53:
      d.SetInteger(&WavePhase, 0);
      break;
    default:
      break;
  }
}

void TVekgPictureItem::SetDefaults() {
  FileName.clear();
  OriginX = OriginY = X = Y = 0;
  ScrollsWithMap = 0;
  Zoom = 100;
  TopTransparency = BottomTransparency = 0;
  ColorKey = 0;
  Red = Green = Blue = Saturation = 100;
  Effect = 0;
  Power = 0;
  TargetX = TargetY = 0;
  TargetZoom = 100;
  TargetTop = TargetBottom = 0;
  TargetRed = TargetGreen = TargetBlue = TargetSaturation = 100;
  TargetPower = 0;
  Frames = 0;
  Angle = 0;
  WavePhase = 0;
}

void TVekgPictureItem::LoadFromStream(TStream& stream) {
  TCatalogItem::LoadFromStream(stream);
  KeepFinite(OriginX, 0);
  KeepFinite(OriginY, 0);
  KeepFinite(X, 0);
  KeepFinite(Y, 0);
  KeepFinite(Zoom, 100);
  KeepFinite(TopTransparency, 0);
  KeepFinite(BottomTransparency, 0);
  KeepFinite(Red, 100);
  KeepFinite(Green, 100);
  KeepFinite(Blue, 100);
  KeepFinite(Saturation, 100);
  KeepFinite(Power, 0);
  KeepFinite(TargetX, 0);
  KeepFinite(TargetY, 0);
  KeepFinite(Angle, 0);
  Frames = std::max(Frames, 0);
  LoadGraphic();
}

void TVekgPictureItem::LoadGraphic() {
  if (FileName.empty()) {
    return;
  }
  TopSheet.Clear();
  BottomSheet.Clear();
  TopSheet.SetSize(0, 0);
  BottomSheet.SetSize(0, 0);
  // A name that would leave the picture folder finds nothing and shows nothing.
  if (!IsPlainGameName(FileName)) {
    return;
  }
  const std::string path = FindAsset(FileName, "Picture", ImageExts);
  TBitmap bitmap;
  {
    std::unique_ptr<TStream> stream = OpenGameFile(path);
    LoadGraphicStream(bitmap, *stream);
  }
  TopSheet.LoadFromBitmap(bitmap, Point(0, 0));
  BottomSheet.LoadFromBitmap(bitmap, Point(0, 0));
  TopSheet.ColorKey = ColorKey != 0;
  BottomSheet.ColorKey = ColorKey != 0;
  if (ColorKey != 0) {
    const int32_t height = BottomSheet.Height();
    const int32_t width = BottomSheet.Width();
    BottomSheet.FillRect(Rect(0, 0, width, height / 2), 0);
    TopSheet.FillRect(Rect(0, height / 2, width, height), 0);
  }
  TopSheet.UpdateColorTable();
  BottomSheet.UpdateColorTable();
}

void TVekgPictureItem::Show(const std::string& name, int32_t x, int32_t y, uint8_t scrollsWithMap,
                            int32_t zoom, int32_t topTransparency, int32_t bottomTransparency,
                            uint8_t colorKey, int32_t red, int32_t green, int32_t blue, int32_t saturation,
                            int32_t effect, int32_t power) {
  FileName = name;
  OriginX = X = x;
  OriginY = Y = y;
  ScrollsWithMap = scrollsWithMap;
  Zoom = zoom;
  TopTransparency = topTransparency;
  BottomTransparency = bottomTransparency;
  ColorKey = colorKey;
  Red = red;
  Green = green;
  Blue = blue;
  Saturation = saturation;
  Effect = effect;
  Power = effect == 0 ? 0 : power;
  TargetX = X;
  TargetY = Y;
  TargetZoom = RoundHalfEven(Zoom);
  TargetTop = RoundHalfEven(TopTransparency);
  TargetBottom = RoundHalfEven(BottomTransparency);
  TargetRed = RoundHalfEven(Red);
  TargetGreen = RoundHalfEven(Green);
  TargetBlue = RoundHalfEven(Blue);
  TargetSaturation = RoundHalfEven(Saturation);
  TargetPower = RoundHalfEven(Power);
  Frames = 0;
  Angle = 0;
  WavePhase = 0;
  LoadGraphic();
}

void TVekgPictureItem::Move(int32_t x, int32_t y, int32_t zoom, int32_t topTransparency,
                            int32_t bottomTransparency, int32_t red, int32_t green, int32_t blue,
                            int32_t saturation, int32_t effect, int32_t power, int32_t frames) {
  if (ScrollsWithMap != 0) {
    // What an unfinished move still had to go is added to the new target.
    OriginX = X;
    OriginY = Y;
    TargetX = x + TargetX - X;
    TargetY = y + TargetY - Y;
  } else {
    TargetX = x;
    TargetY = y;
  }
  TargetZoom = zoom;
  TargetTop = topTransparency;
  TargetBottom = bottomTransparency;
  TargetRed = red;
  TargetGreen = green;
  TargetBlue = blue;
  TargetSaturation = saturation;
  if (effect == Effect && effect != 0) {
    TargetPower = power;
  } else if (Effect == peWave && effect == 0) {
    TargetPower = 0;
  } else if (Effect == peRotation && effect == 0) {
    Effect = 0;
  } else if (effect != 0) {
    Effect = effect;
    Power = power;
    TargetPower = power;
  }
  Frames = std::max(frames, 0);
}

void TVekgPictureItem::Erase() {
  FileName.clear();
  TopSheet.SetSize(0, 0);
  BottomSheet.SetSize(0, 0);
}

void TVekgPictureItem::Update() {
  if (Frames > 0) {
    --Frames;
  }
  const double d = static_cast<double>(Frames) + 1;
  X += (TargetX - X) / d;
  Y += (TargetY - Y) / d;
  Zoom += (TargetZoom - Zoom) / d;
  TopTransparency += (TargetTop - TopTransparency) / d;
  BottomTransparency += (TargetBottom - BottomTransparency) / d;
  Red += (TargetRed - Red) / d;
  Green += (TargetGreen - Green) / d;
  Blue += (TargetBlue - Blue) / d;
  Saturation += (TargetSaturation - Saturation) / d;
  switch (Effect) {
    case peNone: {
      // A rotation that was switched off turns on until it stands upright, once the frames left of the
      // move would not allow another full turn.
      const int32_t step = TruncSaturated(Power);
      if (step > 0) {
        const int32_t turnFrames = 256 / step;
        if (turnFrames < Frames || Angle > 0) {
          Angle = Angle - std::trunc(Angle / 256) * 256;
          Angle += Power;
          if (turnFrames >= Frames && Angle >= 256) {
            Angle = 0;
          }
        }
      }
      break;
    }
    case peRotation:
      Power += (TargetPower - Power) / d;
      Angle += Power;
      break;
    case peWave:
      Power += (TargetPower - Power) / d;
      WavePhase = static_cast<int32_t>(static_cast<uint32_t>(WavePhase) + 8u);
      break;
    default:
      break;
  }
}

void TVekgPictureItem::Draw(TTavlenBoard& board) {
  if (BottomSheet.Width() == 0) {
    return;
  }
  const double scale = Zoom / 100;
  if (!(scale > 0)) {
    return;
  }
  int32_t flashRed = 0, flashGreen = 0, flashBlue = 0, flashStrength = 0, shakeX = 0, shakeY = 0;
  if (VekgScreen != nullptr) {
    flashRed = VekgScreen->FlashRed;
    flashGreen = VekgScreen->FlashGreen;
    flashBlue = VekgScreen->FlashBlue;
    flashStrength = VekgScreen->GetFlashStrength();
    shakeX = VekgScreen->ShakeX;
    shakeY = VekgScreen->ShakeY;
  }
  // Pictures take their own tone and the screen's flash, never the screen's tint.
  for (TTavlenSheet* sheet : {&TopSheet, &BottomSheet}) {
    sheet->ScreenColor.SetToneAndFlash(RoundHalfEven(Red), RoundHalfEven(Green), RoundHalfEven(Blue),
                                       RoundHalfEven(Saturation), flashRed, flashGreen, flashBlue,
                                       flashStrength, true);
  }
  TopSheet.Opacity = OpacityOf(TopTransparency);
  BottomSheet.Opacity = OpacityOf(BottomTransparency);
  const int32_t x = SaturateInt32(int64_t{RoundHalfEven(X)} + shakeX);
  const int32_t y = SaturateInt32(int64_t{RoundHalfEven(Y)} + shakeY);
  const int32_t halfWidth = BottomSheet.Width() / 2;
  const int32_t halfHeight = BottomSheet.Height() / 2;
  const uint8_t angle = RoundedAngle(Angle);
  const int32_t amplitude = RoundHalfEven(Power * 4);
  const auto drawSheet = [&](TTavlenSheet& sheet) {
    const TRect source = sheet.BoundsRect();
    if ((Effect == peNone && angle == 0)) {
      board.ZoomDraw(x, y, sheet, source, halfWidth, halfHeight, scale);
    } else if (Effect == peNone || Effect == peRotation) {
      board.RotateDraw(x, y, sheet, source, halfWidth, halfHeight, angle, scale);
    } else if (Effect == peWave) {
      board.WaveDraw(x, y, sheet, source, halfWidth, halfHeight, amplitude, 32,
                     static_cast<uint8_t>(WavePhase & 255), scale);
    }
  };
  drawSheet(TopSheet);
  if (ColorKey != 0) {
    drawSheet(BottomSheet);
  }
}

void TVekgPictureItem::ScrollBy(double dx, double dy) {
  if (ScrollsWithMap == 0) {
    return;
  }
  X += dx;
  TargetX += dx;
  OriginX += dx;
  Y += dy;
  TargetY += dy;
  OriginY += dy;
}

void TVekgPictureItem::ScrollDown(int32_t amount) {
  ScrollBy(0, -amount / 16.0);
}
void TVekgPictureItem::ScrollUp(int32_t amount) {
  ScrollBy(0, amount / 16.0);
}
void TVekgPictureItem::ScrollLeft(int32_t amount) {
  ScrollBy(amount / 16.0, 0);
}
void TVekgPictureItem::ScrollRight(int32_t amount) {
  ScrollBy(-amount / 16.0, 0);
}

TVekgPicture::TVekgPicture() {
  EnsureItems();
}

void TVekgPicture::EnsureItems() {
  for (int32_t id = 1; id <= kPictureCount; ++id) {
    GetOrCreate(id);
  }
}

TVekgPictureItem* TVekgPicture::GetPicture(int32_t number) const {
  if (number < 1 || number > kPictureCount) {
    return nullptr;
  }
  return FindById(number);
}

void TVekgPicture::Update() {
  ForEach([](TVekgPictureItem& picture) { picture.Update(); });
}

void TVekgPicture::Draw(TTavlenBoard& board) {
  ForEach([&](TVekgPictureItem& picture) { picture.Draw(board); });
}

void TVekgPicture::Draw() {
  if (MainDraw != nullptr) {
    Draw(MainDraw->Board());
  }
}

void TVekgPicture::EraseAll() {
  ForEach([](TVekgPictureItem& picture) { picture.Erase(); });
}

void TVekgPicture::ScrollDown(int32_t amount) {
  ForEach([=](TVekgPictureItem& picture) { picture.ScrollDown(amount); });
}

void TVekgPicture::ScrollUp(int32_t amount) {
  ForEach([=](TVekgPictureItem& picture) { picture.ScrollUp(amount); });
}

void TVekgPicture::ScrollLeft(int32_t amount) {
  ForEach([=](TVekgPictureItem& picture) { picture.ScrollLeft(amount); });
}

void TVekgPicture::ScrollRight(int32_t amount) {
  ForEach([=](TVekgPictureItem& picture) { picture.ScrollRight(amount); });
}

void TVekgPicture::LoadFromStream(TStream& stream) {
  try {
    TCatalogOf<TVekgPictureItem>::LoadFromStream(stream);
  } catch (...) {
    EnsureItems();
    throw;
  }
  std::erase_if(FItems, [](const std::unique_ptr<TCatalogItem>& item) {
    return item->Id < 1 || item->Id > kPictureCount;
  });
  EnsureItems();
}

}  // namespace qw
