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

// A clean standard MIDI file with the music of the bytes (standard or RIFF-wrapped), read tolerantly as
// players' files need: chunks other than tracks are skipped; a track ends at its last whole event (a
// delta time takes at most 4 bytes); tempo, time and key signatures of a longer length keep their first
// bytes (shorter ones, and the other meta events, are dropped); system messages that do not belong in a
// file are dropped; running status carries across meta and system exclusive events. The result holds
// every event with its own status byte, meta events of their usual lengths and an end of track on every
// track. Format 2 tracks are joined one after another into a single track, each starting at the default
// tempo. Raises EReadError when nothing playable is there (no header, no track, no time at all).
std::vector<uint8_t> TidyMidi(std::span<const uint8_t> bytes);

}  // namespace qw
