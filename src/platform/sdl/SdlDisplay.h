// The game's window with SDL: the board converted to the renderer's native format and stretched by whole
// factors in our own code (nearest pixel), then copied 1:1; any other size goes through an RGB565
// texture that the renderer stretches.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/sdl/SdlInput.h"

namespace qw {

class TSdlDisplay : public IDisplay {
 public:
  // SDL's video system is running. The window starts hidden; ShowWindowed or SetFullScreen shows it.
  TSdlDisplay(IClock& clock, TSdlInput& input);
  ~TSdlDisplay() override;
  TSdlDisplay(const TSdlDisplay&) = delete;
  TSdlDisplay& operator=(const TSdlDisplay&) = delete;

  void SetEvents(IDisplayEvents* events) override { FEvents = events; }
  void SetCaption(const std::string& caption) override;
  void ShowWindowed(int32_t width, int32_t height) override;
  // A refresh rate asks for exactly that mode of the display. Rate 0 takes any rate of the mode, and
  // where the display has no such mode at all, a desktop-sized full screen that shows the w x h screen
  // scaled by a whole factor.
  bool SetFullScreen(int32_t width, int32_t height, int32_t refreshRate) override;
  void Present(const TPixels565& pixels, const TDisplayRect& dest) override;
  void ShowNotice(const std::string& text) override;
  // The schedule paces the frames; presenting is not tied to the refresh.
  void WaitVerticalBlank() override {}
  int32_t ColorDepth() override;
  void PumpEvents() override;
  void WaitEvent(int64_t deadlineMs) override;
  bool Terminating() override { return FTerminating; }
  bool Active() override { return FInput.Active(); }
  void RequestClose() override { FCloseRequested = true; }
  void FrameDone() override {}
  void SetCursorVisible(bool visible) override;
  TDisplayPoint CursorPos() override;
  void SetCursorPos(TDisplayPoint point) override;
  bool ScreenSaverEnabled() override;
  void SetScreenSaverEnabled(bool enabled) override;
  void ErrorBox(const std::string& caption, const std::string& text) override;

  // For tests: keeps a copy (XRGB8888) of each frame as drawn, before it is shown.
  void KeepReadback(bool keep) { FKeepReadback = keep; }
  const std::vector<uint32_t>& Readback() const { return FReadback; }
  int32_t ReadbackWidth() const { return FReadbackWidth; }
  int32_t ReadbackHeight() const { return FReadbackHeight; }

 private:
  void EnsureTexture(int32_t width, int32_t height);
  uint32_t NativeFormat() const;
  bool EnsureNativeTexture(int32_t width, int32_t height);
  bool PresentScaled(const TPixels565& pixels, const TDisplayRect& dest);
  void SetLogicalSize(int32_t width, int32_t height);
  void ShowAndSyncFocus();
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void ReadBack();

  IClock& FClock;
  TSdlInput& FInput;
  IDisplayEvents* FEvents = nullptr;
  SDL_Window* FWindow = nullptr;
  SDL_Renderer* FRenderer = nullptr;
  SDL_Texture* FTexture = nullptr;
  int32_t FTextureWidth = 0, FTextureHeight = 0;
  // The texture of the target's size in the native format, and the RGB565 to native pixel table.
  SDL_Texture* FNativeTexture = nullptr;
  int32_t FNativeWidth = 0, FNativeHeight = 0;
  uint32_t FNativeFormat = 0;
  std::vector<uint32_t> FNativeTable;
  bool FCloseRequested = false;
  bool FTerminating = false;
  bool FNoticeShown = false;
  bool FKeepReadback = false;
  // The video driver has no blocking event wait (no windows, no events from outside).
  bool FNoEventWait = false;
  std::vector<uint32_t> FReadback;
  int32_t FReadbackWidth = 0, FReadbackHeight = 0;
};

}  // namespace qw
