/*
 * Shows 16-bit pictures in an SDL window or full screen, and passes SDL's events on to the input
 * object and the event sink. Present first tries to scale the picture itself into a texture in the
 * renderer's native format, and otherwise lets the renderer convert and stretch an RGB565 texture.
 * Picture and cursor positions are in the logical size that ShowWindowed and SetFullScreen set.
 * Close requests are gathered in a flag, and PumpEvents puts them to the sink once the event queue
 * is empty.
 */
#include "platform/sdl/SdlDisplay.h"

#include <cmath>
#include <cstring>

#include "platform/ErrorText.h"
#include "platform/VirtualKeys.h"
#include "platform/sdl/SdlKeyMap.h"

namespace qw {

namespace {

[[noreturn]] void RaiseSdlError(const char* call) {
  throw EDisplayError(call, SDL_GetError());
}

void CheckSdl(int result, const char* call) {
  if (result != 0) {
    RaiseSdlError(call);
  }
}

// The board's rows, each pixel looked up in the native table and repeated factorX times, each row
// repeated factorY times, into 32-bit (or 16-bit) pixels of the texture.
template <typename TPixel>
void ScaleThroughTable(const TPixels565& source, const uint32_t* table, int32_t factorX, int32_t factorY,
                       uint8_t* out, int32_t pitch) {
  // The bytes of one finished row without the texture's padding; pitch, which may be larger, is
  // used only to step between rows.
  const size_t rowBytes = static_cast<size_t>(source.Width) * static_cast<size_t>(factorX) * sizeof(TPixel);
  const auto* sourceRow = reinterpret_cast<const uint8_t*>(source.Bits);
  for (int32_t y = 0; y < source.Height; ++y, sourceRow += source.Stride) {
    const auto* in = reinterpret_cast<const uint16_t*>(sourceRow);
    auto* first = reinterpret_cast<TPixel*>(out);
    // Doubling has its own loop without the inner count; the pixels are the same as the general
    // loop would give.
    if (factorX == 2) {
      for (int32_t x = 0; x < source.Width; ++x) {
        const auto pixel = static_cast<TPixel>(table[in[x]]);
        first[2 * x] = pixel;
        first[2 * x + 1] = pixel;
      }
    } else {
      TPixel* at = first;
      for (int32_t x = 0; x < source.Width; ++x) {
        const auto pixel = static_cast<TPixel>(table[in[x]]);
        for (int32_t k = 0; k < factorX; ++k) {
          *at++ = pixel;
        }
      }
    }
    out += pitch;
    // The further copies are taken from the row just written, not looked up again. With factorY 3
    // there are two copies, and out ends three pitches further on, at the next board row.
    for (int32_t k = 1; k < factorY; ++k, out += pitch) {
      std::memcpy(out, first, rowBytes);
    }
  }
}

}  // namespace

TSdlDisplay::TSdlDisplay(IClock& clock, TSdlInput& input) : FClock(clock), FInput(input) {
  // Whole pixels: the picture is never smoothed.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The window starts hidden, with a size that ShowWindowed replaces.
  FWindow = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320, 240, SDL_WINDOW_HIDDEN);
  if (FWindow == nullptr) {
    RaiseSdlError("SDL_CreateWindow");
  }
  FRenderer = SDL_CreateRenderer(FWindow, -1, 0);
  if (FRenderer == nullptr) {
    // The destructor does not run for a constructor that throws, so the window is released here.
    SDL_DestroyWindow(FWindow);
    RaiseSdlError("SDL_CreateRenderer");
  }
  // The logical picture grows by whole factors only, and the rest stays as a border: 640x480 on a
  // 1920x1080 output is drawn at 1280x960, since 1080 / 480 rounds down to 2.
  SDL_RenderSetIntegerScale(FRenderer, SDL_TRUE);
  const char* driver = SDL_GetCurrentVideoDriver();
  FNoEventWait =
      driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
  // The game reads keys, never text: no input method window over the game.
  SDL_StopTextInput();
}

TSdlDisplay::~TSdlDisplay() {
  // Textures go before their renderer, because destroying a renderer frees the textures that
  // belong to it.
  if (FTexture != nullptr) {
    SDL_DestroyTexture(FTexture);
  }
  if (FNativeTexture != nullptr) {
    SDL_DestroyTexture(FNativeTexture);
  }
  SDL_DestroyRenderer(FRenderer);
  // Leaving a full screen gives the display its own mode back.
  SDL_SetWindowFullscreen(FWindow, 0);
  SDL_DestroyWindow(FWindow);
}

void TSdlDisplay::SetCaption(const std::string& caption) {
  SDL_SetWindowTitle(FWindow, ErrorTextForDisplay(caption).c_str());
}

void TSdlDisplay::SetLogicalSize(int32_t width, int32_t height) {
  CheckSdl(SDL_RenderSetLogicalSize(FRenderer, width, height), "SDL_RenderSetLogicalSize");
}

void TSdlDisplay::ShowWindowed(int32_t width, int32_t height) {
  // Full screen is left first, so that the size and position below apply to an ordinary window.
  CheckSdl(SDL_SetWindowFullscreen(FWindow, 0), "SDL_SetWindowFullscreen");
  SDL_SetWindowSize(FWindow, width, height);
  SDL_SetWindowPosition(FWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SetLogicalSize(width, height);
  ShowAndSyncFocus();
}

// Looks for a display mode of exactly this size; a refreshRate of 0 accepts any rate and takes the
// first match. When no mode fits, rate 0 falls back to full screen at the desktop's mode, where
// the logical size scales the picture, while a definite rate gives false. The logical size is
// changed only on success.
bool TSdlDisplay::SetFullScreen(int32_t width, int32_t height, int32_t refreshRate) {
  // SDL gives a negative index on failure; the first display is used then.
  const int displayIndex = std::max(SDL_GetWindowDisplayIndex(FWindow), 0);
  SDL_DisplayMode found{};
  bool exists = false;
  const int count = SDL_GetNumDisplayModes(displayIndex);
  for (int i = 0; i < count && !exists; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(displayIndex, i, &mode) == 0 && mode.w == width && mode.h == height &&
        (refreshRate == 0 || mode.refresh_rate == refreshRate)) {
      found = mode;
      exists = true;
    }
  }
  if (exists) {
    if (SDL_SetWindowDisplayMode(FWindow, &found) != 0 ||
        SDL_SetWindowFullscreen(FWindow, SDL_WINDOW_FULLSCREEN) != 0) {
      return false;
    }
  } else if (refreshRate != 0 || SDL_SetWindowFullscreen(FWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    return false;
  }
  SetLogicalSize(width, height);
  ShowAndSyncFocus();
  return true;
}

// Shared end of both ways to show the window. The sink is told here only if the input was still
// inactive, so showing a window that is already active does not announce it again.
void TSdlDisplay::ShowAndSyncFocus() {
  SDL_ShowWindow(FWindow);
  SDL_RaiseWindow(FWindow);
  // A window that already has the focus gets no event telling so.
  if ((SDL_GetWindowFlags(FWindow) & SDL_WINDOW_INPUT_FOCUS) != 0 && !FInput.Active()) {
    FInput.SetActive(true);
    if (FEvents != nullptr) {
      FEvents->ActiveChanged(true);
    }
  }
}

void TSdlDisplay::EnsureTexture(int32_t width, int32_t height) {
  if (FTexture != nullptr && width == FTextureWidth && height == FTextureHeight) {
    return;
  }
  if (FTexture != nullptr) {
    SDL_DestroyTexture(FTexture);
  }
  FTexture = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (FTexture == nullptr) {
    RaiseSdlError("SDL_CreateTexture");
  }
  // The size is recorded only once the texture exists, so it describes a real texture whenever
  // FTexture is set.
  FTextureWidth = width;
  FTextureHeight = height;
}

// The texture format the renderer takes that is closest to the window's own: the window's format
// when the renderer lists it, else its first 32-bit RGB format; 0 when it has none of these.
uint32_t TSdlDisplay::NativeFormat() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(FRenderer, &info) != 0) {
    return 0;
  }
  const uint32_t window = SDL_GetWindowPixelFormat(FWindow);
  uint32_t fallback = 0;
  for (uint32_t i = 0; i < info.num_texture_formats; ++i) {
    const uint32_t format = info.texture_formats[i];
    // The lookup table holds one whole value per pixel, which rules out FOURCC (YUV) and palette
    // formats. The 4- and 2-byte sizes are the two that ScaleThroughTable is called for.
    const bool packed = !SDL_ISPIXELFORMAT_FOURCC(format) && !SDL_ISPIXELFORMAT_INDEXED(format) &&
                        (SDL_BYTESPERPIXEL(format) == 4 || SDL_BYTESPERPIXEL(format) == 2) &&
                        SDL_BITSPERPIXEL(format) >= 16;
    if (!packed) {
      continue;
    }
    if (format == window) {
      return format;
    }
    // The loop goes on after a fallback is found, since the window's own format may come later in
    // the list. A 16-bit format is taken only if it is the window's.
    if (fallback == 0 && SDL_BYTESPERPIXEL(format) == 4) {
      fallback = format;
    }
  }
  return fallback;
}

// Gives false instead of throwing, so that Present can use its other path.
bool TSdlDisplay::EnsureNativeTexture(int32_t width, int32_t height) {
  if (FNativeTexture != nullptr && width == FNativeWidth && height == FNativeHeight) {
    return true;
  }
  if (FNativeTexture != nullptr) {
    SDL_DestroyTexture(FNativeTexture);
    // Cleared at once, because the returns below would otherwise leave a pointer to a destroyed
    // texture for the next call or the destructor.
    FNativeTexture = nullptr;
  }
  const uint32_t format = NativeFormat();
  if (format == 0) {
    return false;
  }
  // The table depends on the format alone, so a new size reuses it.
  if (format != FNativeFormat) {
    SDL_PixelFormat* mapping = SDL_AllocFormat(format);
    if (mapping == nullptr) {
      return false;
    }
    // Each 5- or 6-bit channel widened with its top bits repeated, as the library's own conversion does.
    FNativeTable.resize(65536);
    for (uint32_t v = 0; v < 65536; ++v) {
      const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
      // One entry for every 16-bit value. For v = 0xF800, r is 31 and widens to 255 while g and b
      // are 0, so the entry is full red in the native format.
      FNativeTable[v] =
          SDL_MapRGB(mapping, static_cast<Uint8>((r << 3) | (r >> 2)),
                     static_cast<Uint8>((g << 2) | (g >> 4)), static_cast<Uint8>((b << 3) | (b >> 2)));
    }
    SDL_FreeFormat(mapping);
    // Set only after the table is filled, so that the format and the table always belong together,
    // even after a failed SDL_AllocFormat.
    FNativeFormat = format;
  }
  FNativeTexture = SDL_CreateTexture(FRenderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (FNativeTexture == nullptr) {
    return false;
  }
  FNativeWidth = width;
  FNativeHeight = height;
  return true;
}

// The board scaled in our own code into a texture of the target's size in the renderer's native
// format, which the renderer then copies 1:1: converting and stretching a 16-bit texture through the
// software renderer costs many times more. False when the target is no whole multiple of the board.
bool TSdlDisplay::PresentScaled(const TPixels565& pixels, const TDisplayRect& dest) {
  // 1:1 the renderer's own conversion is as fast.
  if (pixels.Width <= 0 || pixels.Height <= 0 || dest.Width() <= 0 || dest.Height() <= 0 ||
      dest.Width() % pixels.Width != 0 || dest.Height() % pixels.Height != 0 ||
      (dest.Width() == pixels.Width && dest.Height() == pixels.Height) ||
      !EnsureNativeTexture(dest.Width(), dest.Height())) {
    // Nothing has been drawn yet, so the caller can start the frame afresh. A 320x240 board fits
    // 640x480 with factors 2 and 2, but not 800x600, as 800 % 320 leaves 160.
    return false;
  }
  void* out = nullptr;
  int pitch = 0;
  // Locked memory is for writing only and may not hold the last frame. The texture has exactly the
  // target's size, so the scaling below overwrites all its pixels.
  CheckSdl(SDL_LockTexture(FNativeTexture, nullptr, &out, &pitch), "SDL_LockTexture");
  const int32_t factorX = dest.Width() / pixels.Width;
  const int32_t factorY = dest.Height() / pixels.Height;
  if (SDL_BYTESPERPIXEL(FNativeFormat) == 4) {
    ScaleThroughTable<uint32_t>(pixels, FNativeTable.data(), factorX, factorY, static_cast<uint8_t*>(out),
                                pitch);
  } else {
    ScaleThroughTable<uint16_t>(pixels, FNativeTable.data(), factorX, factorY, static_cast<uint8_t*>(out),
                                pitch);
  }
  // The unlock hands the new pixels to the renderer and must come before the copy.
  SDL_UnlockTexture(FNativeTexture);
  // Black around the picture only where there is something around it.
  int logicalW = 0;
  int logicalH = 0;
  SDL_RenderGetLogicalSize(FRenderer, &logicalW, &logicalH);
  if (dest.Left != 0 || dest.Top != 0 || dest.Width() != logicalW || dest.Height() != logicalH) {
    CheckSdl(SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255), "SDL_SetRenderDrawColor");
    CheckSdl(SDL_RenderClear(FRenderer), "SDL_RenderClear");
  }
  const SDL_Rect target{dest.Left, dest.Top, dest.Width(), dest.Height()};
  CheckSdl(SDL_RenderCopy(FRenderer, FNativeTexture, nullptr, &target), "SDL_RenderCopy");
  return true;
}

void TSdlDisplay::Present(const TPixels565& pixels, const TDisplayRect& dest) {
  if (!PresentScaled(pixels, dest)) {
    EnsureTexture(pixels.Width, pixels.Height);
    CheckSdl(SDL_UpdateTexture(FTexture, nullptr, pixels.Bits, pixels.Stride), "SDL_UpdateTexture");
    CheckSdl(SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255), "SDL_SetRenderDrawColor");
    CheckSdl(SDL_RenderClear(FRenderer), "SDL_RenderClear");
    const SDL_Rect target{dest.Left, dest.Top, dest.Width(), dest.Height()};
    CheckSdl(SDL_RenderCopy(FRenderer, FTexture, nullptr, &target), "SDL_RenderCopy");
  }
  // The read must come before SDL_RenderPresent, after which the back buffer's content is no
  // longer defined.
  if (FKeepReadback) {
    ReadBack();
  }
  SDL_RenderPresent(FRenderer);
}

// Copies the drawn frame into FReadback, one 32-bit XRGB value per output pixel, rows without
// padding.
void TSdlDisplay::ReadBack() {
  int width = 0;
  int height = 0;
  CheckSdl(SDL_GetRendererOutputSize(FRenderer, &width, &height), "SDL_GetRendererOutputSize");
  FReadback.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  // The whole output, not the logical viewport: read with scaling off.
  SDL_Rect full{0, 0, width, height};
  int logicalW = 0;
  int logicalH = 0;
  SDL_RenderGetLogicalSize(FRenderer, &logicalW, &logicalH);
  SDL_RenderSetLogicalSize(FRenderer, 0, 0);
  SDL_RenderSetViewport(FRenderer, nullptr);
  SDL_RenderSetScale(FRenderer, 1.0f, 1.0f);
  const int result =
      SDL_RenderReadPixels(FRenderer, &full, SDL_PIXELFORMAT_XRGB8888, FReadback.data(), width * 4);
  // The logical size is put back before the result is checked, so a throw does not leave the
  // renderer unscaled.
  SDL_RenderSetLogicalSize(FRenderer, logicalW, logicalH);
  CheckSdl(result, "SDL_RenderReadPixels");
  FReadbackWidth = width;
  FReadbackHeight = height;
}

// The text goes to standard error on the first call only; the window itself just turns black, on
// every call.
void TSdlDisplay::ShowNotice(const std::string& text) {
  if (!FNoticeShown) {
    WriteErrorToStderr("", text);
    FNoticeShown = true;
  }
  CheckSdl(SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255), "SDL_SetRenderDrawColor");
  CheckSdl(SDL_RenderClear(FRenderer), "SDL_RenderClear");
  SDL_RenderPresent(FRenderer);
}

// Reports the desktop's depth, not the window's. Only the used bits count: an XRGB8888 desktop
// gives 24, although its pixels take 4 bytes.
int32_t TSdlDisplay::ColorDepth() {
  SDL_DisplayMode mode;
  const int displayIndex = std::max(SDL_GetWindowDisplayIndex(FWindow), 0);
  if (SDL_GetDesktopDisplayMode(displayIndex, &mode) != 0) {
    RaiseSdlError("SDL_GetDesktopDisplayMode");
  }
  return static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format));
}

void TSdlDisplay::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // Only noted here; the sink is asked at the end of PumpEvents.
      FCloseRequested = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The input state changes first, so the sink already sees the new one when it is called.
      FInput.SetActive(event.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      if (FEvents != nullptr) {
        FEvents->ActiveChanged(FInput.Active());
      }
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (FEvents != nullptr) {
        FEvents->Paint();
      }
      break;
    default:
      break;
  }
}

void TSdlDisplay::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // The input object takes the event before the sink does, so a KeyDown handler that samples the
    // keys finds this one included.
    FInput.HandleEvent(event);
    if (event.type == SDL_QUIT) {
      FCloseRequested = true;
    } else if (event.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(event.window);
    } else if (event.type == SDL_KEYDOWN) {
      const int32_t vk = VirtualKeyOfScancode(event.key.keysym.scancode);
      const Uint16 mod = event.key.keysym.mod;
      // Alt+F4 closes the window where no window manager takes it first (a bare X server, some full
      // screens), as the system does elsewhere.
      if (vk == vkF4 && (mod & KMOD_ALT) != 0) {
        FCloseRequested = true;
      }
      // A code of 0 means the scancode has no virtual key. Alt+F4 passes this test too, so the
      // sink gets the key as well as the close request.
      if (vk != 0 && FEvents != nullptr) {
        FEvents->KeyDown(vk, {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0});
      }
    }
  }
  // Several requests in one pump lead to one question. The flag is cleared before asking, so after
  // a refusal the program runs on until a new request comes. Without a sink there is nobody to
  // refuse, and after a yes the question is not put again.
  if (FCloseRequested && !FTerminating) {
    FCloseRequested = false;
    FTerminating = FEvents == nullptr || FEvents->CloseQuery();
  }
}

// Returns at the next event or the deadline, but often sooner because of the caps below, so the
// caller has to check the time and call again. The null event pointers leave the event in the
// queue for PumpEvents. A negative deadline means no time limit.
void TSdlDisplay::WaitEvent(int64_t deadlineMs) {
  // A noted request is no longer in SDL's queue, so nothing there would end the wait.
  if (FCloseRequested) {
    return;
  }
  if (deadlineMs < 0) {
    SDL_WaitEvent(nullptr);
    return;
  }
  const int64_t timeout = deadlineMs - FClock.NowMs();
  if (timeout <= 0) {
    return;
  }
  if (FNoEventWait) {
    // A driver without windows to wait on: the library would poll every millisecond; sleeping to the
    // deadline (a little at a time) serves the same and leaves the core alone.
    SDL_Delay(static_cast<Uint32>(std::min<int64_t>(timeout, 20)));
    return;
  }
  // The cap keeps the value within an int: with 4000 ms left, this returns after about 1000 at the
  // latest.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(timeout, 1000)));
}

void TSdlDisplay::SetCursorVisible(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

TDisplayPoint TSdlDisplay::CursorPos() {
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  float logicalX = 0;
  float logicalY = 0;
  SDL_RenderWindowToLogical(FRenderer, x, y, &logicalX, &logicalY);
  // A plain cast rounds towards zero and would put -0.5, just left of the picture, in column 0;
  // floor gives -1.
  return {static_cast<int32_t>(std::floor(logicalX)), static_cast<int32_t>(std::floor(logicalY))};
}

void TSdlDisplay::SetCursorPos(TDisplayPoint point) {
  // Only a window that has the focus may move the mouse.
  if (SDL_GetKeyboardFocus() != FWindow) {
    return;
  }
  int x = 0;
  int y = 0;
  // The reverse of the mapping in CursorPos, as SDL moves the mouse in window coordinates.
  SDL_RenderLogicalToWindow(FRenderer, static_cast<float>(point.X), static_cast<float>(point.Y), &x, &y);
  SDL_WarpMouseInWindow(FWindow, x, y);
}

bool TSdlDisplay::ScreenSaverEnabled() {
  return SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

void TSdlDisplay::SetScreenSaverEnabled(bool enabled) {
  if (enabled) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

void TSdlDisplay::ErrorBox(const std::string& caption, const std::string& text) {
  // Written before the box, which blocks until it is dismissed, so the text is out even if no box
  // can be shown.
  WriteErrorToStderr(caption, text);
  const bool shown = (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_SHOWN) != 0;
  // A window that is still hidden is not used as the parent; the box then stands alone.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, ErrorTextForDisplay(caption).c_str(),
                           ErrorTextForDisplay(text).c_str(), shown ? FWindow : nullptr);
}

}  // namespace qw
