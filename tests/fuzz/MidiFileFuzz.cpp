// Feeds arbitrary bytes to the RIFF MIDI unwrapping and the standard file check. What passes must be
// a header and whole chunks that lie inside the result.
#include <cstdint>

#include "platform/Exceptions.h"
#include "platform/MidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const std::vector<uint8_t> midi = qw::ExtractStandardMidi({data, size});
    // Walk the chunks of the result: each must end inside it.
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
  } catch (const qw::EReadError&) {
  }
  return 0;
}
