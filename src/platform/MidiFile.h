// Standard MIDI files as the synth takes them: a RIFF-wrapped file ("RMID") is unwrapped to the
// standard file in its "data" chunk, and the chunk structure is checked so that the synth never sees
// a header or track that runs past the end.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qw {

// Whether the bytes start as a standard MIDI file or a RIFF-wrapped one.
bool IsMidiFile(std::span<const uint8_t> bytes);

// The standard MIDI file inside the bytes: the bytes themselves, or the "data" chunk of a RIFF MIDI
// file, cut to the header and the track chunks that the header announces (unknown chunks between them
// are kept). Raises EReadError when no complete header and first track are there.
std::vector<uint8_t> ExtractStandardMidi(std::span<const uint8_t> bytes);

}  // namespace qw
