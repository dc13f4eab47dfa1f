/*
 * Reads the backslash codes of message text in two passes. ExpandMessageLine runs when a line is
 * added and puts in names and variable values, leaving the other codes in place. While the line is
 * typed, TypingCodeAt identifies those codes, and PieceLength and PieceAdvance decide how many
 * bytes go out at once and how far the pen moves.
 */
#include "scenes/VS_MessageCodes.h"

#include <string>

#include "platform/Glyphs.h"
#include "scenes/VS_Message.h"
#include "scenes/VS_World.h"

namespace qw {

// On failure value is left untouched, and ReadCodeNumber counts on the false to keep its last good
// number.
bool ParseCodeInteger(std::string_view text, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) {
    return false;
  }
  int64_t result = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
    result = result * 10 + (text[i] - '0');
    // One more than INT32_MAX may pass here, because -2147483648 is valid; the range check after
    // the loop refuses it without the minus. Stopping early also keeps long input from overflowing
    // result.
    if (result > int64_t{INT32_MAX} + 1) {
      return false;
    }
  }
  result = negative ? -result : result;
  if (result > INT32_MAX || result < INT32_MIN) {
    return false;
  }
  value = static_cast<int32_t>(result);
  return true;
}

int32_t TVekMessageWindow::ReadCodeNumber(std::string_view text, size_t& pos) {
  int32_t result = -1;
  if (pos >= text.size() || text[pos] != '[') {
    return result;
  }
  ++pos;
  std::string number;
  // The number is parsed again after each byte, so "[12x]" gives 1, then 12, and stays at 12. An
  // empty "[]" gives -1.
  while (pos < text.size() && text[pos] != ']') {
    number += text[pos];
    ++pos;
    int32_t value = 0;
    // A byte that spoils the number (or makes it too big) leaves the last good value.
    if (ParseCodeInteger(number, value)) {
      result = value;
    }
  }
  if (pos < text.size()) {
    ++pos;  // past the "]"; an unterminated code simply ends with the line
  }
  return result;
}

std::string ExpandMessageLine(const std::string& text) {
  std::string out;
  size_t p = 0;
  while (p < text.size()) {
    const auto byte = static_cast<uint8_t>(text[p]);
    if (IsLeadByte(byte)) {
      // The trail byte may be 0x5C or 0x5B: it belongs to the character.
      const size_t length = p + 1 < text.size() ? 2 : 1;
      out.append(text, p, length);
      p += length;
      continue;
    }
    if (byte != '\\' || p + 1 >= text.size()) {
      out += text[p++];
      continue;
    }
    const char code = text[p + 1];
    if (code == 'N' || code == 'n') {
      size_t pos = p + 2;
      const int32_t id = TVekMessageWindow::ReadCodeNumber(text, pos);
      out += HeroNameForMessage(id);
      p = pos;
    } else if (code == 'V' || code == 'v') {
      size_t pos = p + 2;
      const int32_t id = TVekMessageWindow::ReadCodeNumber(text, pos);
      out += std::to_string(VariableValue(id));
      p = pos;
    } else if (code == '\\') {
      // Both backslashes are kept for the typing pass; with one alone, a following C would be
      // taken for a color code.
      out += "\\\\";
      p += 2;
    } else if (code == '_') {
      // This byte stands for the narrow space, which PieceAdvance counts as 3 pixels.
      out += '\x01';
      p += 2;
    } else {
      out += '\\';
      p += 1;
    }
  }
  return out;
}

TTypingCode TypingCodeAt(std::string_view line, size_t pos) {
  if (pos + 1 >= line.size()) {
    return TTypingCode::Unknown;
  }
  switch (line[pos + 1]) {
    case 'C':
    case 'c':
      return TTypingCode::Color;
    case 'S':
    case 's':
      return TTypingCode::Speed;
    case '\\':
      return TTypingCode::Backslash;
    case '!':
      return TTypingCode::WaitKey;
    case '$':
      return TTypingCode::Gold;
    case '.':
      return TTypingCode::ShortWait;
    case '|':
      return TTypingCode::LongWait;
    case '>':
      return TTypingCode::InstantOn;
    case '<':
      return TTypingCode::InstantOff;
    case '^':
      return TTypingCode::CloseAuto;
    default:
      return TTypingCode::Unknown;
  }
}

size_t PieceLength(std::string_view line, size_t pos, int32_t speed) {
  if (pos >= line.size()) {
    return 0;
  }
  const auto b1 = static_cast<uint8_t>(line[pos]);
  if (IsLeadByte(b1)) {
    return pos + 1 < line.size() ? 2 : 1;
  }
  if (pos + 1 >= line.size()) {
    return 1;
  }
  const auto b2 = static_cast<uint8_t>(line[pos + 1]);
  // A single byte goes alone when a double-byte character, a code or a "$" pair comes next.
  if (IsLeadByte(b2) || b2 == '\\' || (b2 == '$' && b1 != '$')) {
    return 1;
  }
  // Above speed 1 characters go singly, but a "$" still takes the byte after it along.
  if (speed > 1 && b1 != '$') {
    return 1;
  }
  return 2;
}

int32_t PieceAdvance(std::string_view piece) {
  auto advance = static_cast<int32_t>(6 * piece.size());
  // A "$$" is two bytes but advances by one character, 6 pixels. A letter with a narrow space
  // gives 12 - 3 = 9.
  if (piece == "$$") {
    advance -= 6;
  }
  for (const char c : piece) {
    if (c == '\x01') {
      advance -= 3;
    }
  }
  return advance;
}

}  // namespace qw
