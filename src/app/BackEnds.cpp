/*
 * Builds the platform, the game display and the glyph source of a run, then hands Sonvara its
 * output device. CreateBackEnds has to come first, because SetupAudio hooks the silent sink to the
 * display made there.
 */
#include "app/BackEnds.h"

#include "media/Sonvara.h"
#include "platform/GlyphFreeType.h"
#include "platform/headless/AudioSilentSink.h"
#include "platform/headless/KeyScript.h"
#include "platform/sdl/AudioSdlDevice.h"

namespace qw {

void TGameDisplay::Present(const TPixels565& pixels, const TDisplayRect& dest) {
  FInner.Present(pixels, dest);
  if (FFirstPresentMs < 0) {
    FFirstPresentMs = FClock.NowMs();
  }
  ++FPresents;
}

void TGameDisplay::FrameDone() {
  FInner.FrameDone();
  ++FFrames;
  if (AudioClock != nullptr) {
    AudioClock->AdvanceTo(FClock.NowMs());
  }
  // The count is raised before this test, so a limit of 3 asks for the close in the third frame
  // and a limit of 0 in the first.
  if (FrameLimit >= 0 && FFrames >= FrameLimit) {
    FInner.RequestClose();
  }
}

TBackEnds CreateBackEnds(const TCommandLine& line) {
  TPlatformOptions options;
  options.Headless = line.Headless;
  if (line.Headless) {
    if (!line.KeysFile.empty()) {
      options.HeadlessRun.Keys = LoadKeyScript(line.KeysFile);
    }
    options.HeadlessRun.FrameLimit = line.Frames;
    options.HeadlessRun.CaptureFolder = line.CaptureFolder;
    options.HeadlessRun.CaptureFrames = line.CaptureFrames;
  }
  TBackEnds backEnds;
  backEnds.Platform = CreatePlatform(options);
  backEnds.Display = std::make_unique<TGameDisplay>(backEnds.Platform->Display(), backEnds.Platform->Clock());
  // A headless run has given its limit to the platform above, so the wrapper's own limit stays at
  // -1 there.
  if (!line.Headless) {
    backEnds.Display->FrameLimit = line.Frames;
  }
  backEnds.Glyphs = CreateGlyphSource();
  return backEnds;
}

void SetupAudio(const TCommandLine& line, TBackEnds& backEnds) {
  TSonvaraSetup setup;
  if (line.Headless) {
    THeadlessAudioOptions options;
    options.LogPath = line.AudioLog;
    auto sink = std::make_unique<THeadlessAudioSink>(options);
    // The raw pointer is taken before the move empties sink. The setup owns the sink afterwards,
    // so AudioClock must be cleared before the sink is freed.
    backEnds.Display->AudioClock = sink.get();
    setup.Device = std::move(sink);
  } else {
    setup.Device = CreateSdlAudioDevice();
  }
  SetupSonvara(std::move(setup));
}

}  // namespace qw
