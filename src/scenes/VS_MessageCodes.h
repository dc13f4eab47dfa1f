// The message escape codes: what the typing stage meets at a backslash, and how a piece of text is cut.
#pragma once

#include <cstdint>
#include <string_view>

namespace qw {

// A typing-time code that takes no frame of its own: the colour and speed codes.
enum class TTypingCode : uint8_t {
  Color,       // \C[n]
  Speed,       // \S[n]
  Backslash,   // \\ : the second backslash is typed as a character
  WaitKey,     // \!
  Gold,        // \$
  ShortWait,   // \.
  LongWait,    // \|
  InstantOn,   // \>
  InstantOff,  // \<
  CloseAuto,   // \^
  Unknown,     // any other byte (or none): dropped
};

// The code whose backslash is at pos.
TTypingCode TypingCodeAt(std::string_view line, size_t pos);

// Bytes of the piece of text typed at pos (never past the end of the line).
size_t PieceLength(std::string_view line, size_t pos, int32_t speed);

// Pixels the pen moves for a piece: 6 a byte, "$$" one cell less, the narrow space 3 less.
int32_t PieceAdvance(std::string_view piece);

// A decimal integer written as the whole text, with an optional sign, that fits 32 bits.
bool ParseCodeInteger(std::string_view text, int32_t& value);

}  // namespace qw
