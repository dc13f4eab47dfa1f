// Feeds arbitrary bytes to the RIFF MIDI unwrapping and the standard file check; what passes must be a
// header and whole chunks that lie inside the result, and must play through the synth for a moment
// without a crash or a hang, starting over as often as it ends. The tidied file must be whole chunks
// too, tidy itself again to the same bytes, and play.
#include <cstdint>
#include <memory>

#include "platform/Exceptions.h"
#include "platform/MidiFile.h"
#include "platform/MidiSynth.h"

namespace {

void CheckChunks(const std::vector<uint8_t>& midi) {
  size_t position = 0;
  while (position < midi.size()) {
    if (midi.size() - position < 8) {
      __builtin_trap();
    }
    const size_t length = (static_cast<size_t>(midi[position + 4]) << 24) | (midi[position + 5] << 16) |
                          (midi[position + 6] << 8) | midi[position + 7];
    if (length > midi.size() - position - 8) {
      __builtin_trap();
    }
    position += 8 + length;
  }
}

void Play(std::vector<uint8_t> midi) {
  static qw::TMidiSynth synth(8000, "");  // silent: the synth's time and looping are what is tested
  auto music = synth.CreateMusic(std::move(midi));
  music->SetSpeed(400);
  float buffer[2 * 512];
  for (int i = 0; i < 8; ++i) {
    music->Render(buffer, 512);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    std::vector<uint8_t> midi = qw::ExtractStandardMidi({data, size});
    CheckChunks(midi);
    Play(std::move(midi));
  } catch (const qw::EReadError&) {
  }
  try {
    std::vector<uint8_t> clean = qw::TidyMidi({data, size});
    CheckChunks(clean);
    if (qw::TidyMidi(clean) != clean) {
      __builtin_trap();
    }
    Play(std::move(clean));
  } catch (const qw::EReadError&) {
  }
  return 0;
}
