/*
 * Keeps an ini file as raw lines and parses them again on each lookup, so comments, blank lines
 * and unknown text survive a write. SetText splits the text and remembers its line end and byte
 * order mark, and Text puts them back. Reads and writes find their key through FindKey, which also
 * tells WriteString where a new key belongs. The write methods all end in WriteString, which saves
 * the whole file each time. A file that cannot be read counts as empty.
 */
#include "platform/IniFile.h"

#include <cstdio>
#include <optional>

#include "platform/Resolver.h"
#include "platform/Streams.h"

namespace qw {

namespace {

// lkOther covers blank lines, comments and text without a usable key; lookups pass over it.
enum TLineKind : uint8_t { lkOther, lkSection, lkKey };

struct TIniLine {
  TLineKind Kind = lkOther;
  std::string Name;   // section or key name, without the blanks around it
  std::string Value;  // key value as read
};

// A stray carriage return counts as a blank, so that a line reads the same whatever its line end.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string Trim(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) {
    ++first;
  }
  while (last > first && IsBlank(text[last - 1])) {
    --last;
  }
  return text.substr(first, last - first);
}

std::string Unquote(const std::string& value) {
  // The length test keeps a single quote mark from counting as both ends. Only one matching pair
  // is removed, and blanks inside it survive because trimming came first.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

TIniLine ParseLine(const std::string& raw) {
  const std::string line = Trim(raw);
  TIniLine parsed;
  if (line.empty() || line.front() == ';') {
    return parsed;
  }
  if (line.front() == '[') {
    // The last bracket closes the name, so "[a]b]" is section "a]b" and anything after it is
    // ignored. Without a closing bracket the rest of the line is the name.
    const size_t close = line.rfind(']');
    parsed.Kind = lkSection;
    parsed.Name = Trim(close == std::string::npos ? line.substr(1) : line.substr(1, close - 1));
    return parsed;
  }
  // The first equals sign splits the line, so a value may contain more of them.
  const size_t equals = line.find('=');
  if (equals == std::string::npos) {
    return parsed;
  }
  parsed.Name = Trim(line.substr(0, equals));
  if (!parsed.Name.empty()) {
    parsed.Kind = lkKey;
    parsed.Value = Unquote(Trim(line.substr(equals + 1)));
  }
  return parsed;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// The runtime's integer conversion: blanks, a sign, then decimal digits, or hexadecimal ones after "$",
// "x" or "0x" (a hexadecimal value may use all 32 bits). Nothing may follow the digits.
std::optional<int32_t> ParseInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16, ++i;
  } else if (text.size() - i > 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16, i += 2;
  }
  // The negative decimal limit is one larger, which lets -2147483648 through.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
  uint64_t value = 0;
  const size_t firstDigit = i;
  for (; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    // HexDigit accepts letters whatever the base, so the second test is what rejects "A" in a
    // decimal number.
    if (digit < 0 || digit >= base) {
      return std::nullopt;
    }
    value = value * base + digit;
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
    if (value > limit) {
      return std::nullopt;
    }
  }
  // Catches empty text and a bare sign or prefix such as "-" or "$".
  if (i == firstDigit) {
    return std::nullopt;
  }
  // Negation is done unsigned, so 0x80000000 becomes the smallest int32_t without overflow, and
  // "$FFFFFFFF" reads as -1.
  const auto bits = static_cast<uint32_t>(negative ? 0 - value : value);
  return static_cast<int32_t>(bits);
}

bool HasLineBreak(const std::string& text) {
  // The explicit length 3 keeps the null character in the set; without it the string would end
  // before it.
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// Refuses names that ParseLine would read back differently, such as an ident with "=" or a leading
// ";", and line breaks, which would split one entry into several lines.
void CheckWritable(const std::string& section, const std::string& ident, const std::string& value) {
  const bool identFits = !ident.empty() && Trim(ident) == ident && ident.find('=') == std::string::npos &&
                         ident.front() != '[' && ident.front() != ';';
  const bool sectionFits = Trim(section) == section && section.find(']') == std::string::npos;
  if (!identFits || !sectionFits || HasLineBreak(section) || HasLineBreak(ident) || HasLineBreak(value)) {
    throw EIniFileException("Invalid ini entry [" + section + "] " + ident);
  }
}

constexpr const char* Utf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {
  // A missing file is not an error: reads give their defaults.
  if (FFileName.empty() || !FileExists(FFileName)) {
    return;
  }
  try {
    TMemoryStream stream;
    stream.LoadFromFile(FFileName);
    SetText(std::string(stream.Bytes().begin(), stream.Bytes().end()));
  } catch (const Exception&) {
    FLines.clear();
  }
}

void TIniFile::SetText(const std::string& text) {
  FLines.clear();
  FLineEnd = "\n";
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool lastLine = end == std::string::npos;
    if (lastLine) {
      end = text.size();
    }
    size_t length = end - start;
    if (!lastLine && length > 0 && text[end - 1] == '\r') {
      --length;
      // Only the first line decides the line end, and Text uses it throughout, so a file with
      // mixed ends becomes uniform when saved.
      if (FLines.empty()) {
        FLineEnd = "\r\n";
      }
    }
    FLines.push_back(text.substr(start, length));
    // Text ending in a line break adds no empty line after it: "a\n" is one line.
    start = end + 1;
  }
  // A byte order mark (from editors that save UTF-8) would hide the first section.
  FByteOrderMark = !FLines.empty() && FLines.front().starts_with(Utf8ByteOrderMark);
  if (FByteOrderMark) {
    FLines.front().erase(0, 3);
  }
}

std::string TIniFile::Text() const {
  std::string text = FByteOrderMark ? Utf8ByteOrderMark : "";
  for (const std::string& line : FLines) {
    text += line;
    text += FLineEnd;
  }
  return text;
}

// Returns the line index of the key, or -1. Only the first section with the name is searched.
// sectionEnd is written only when the key is not found, and -2 there means the section does not
// exist.
int64_t TIniFile::FindKey(const std::string& section, const std::string& ident, int64_t* sectionEnd) const {
  // Section "" is the part before the first section line; -1 as its end means "insert at the top".
  bool inSection = section.empty();
  bool sectionSeen = inSection;
  int64_t last = inSection ? -1 : -2;
  for (size_t i = 0; i < FLines.size(); ++i) {
    const TIniLine line = ParseLine(FLines[i]);
    if (line.Kind == lkSection) {
      if (inSection) {
        break;
      }
      if (!sectionSeen && SameGameText(line.Name, section)) {
        inSection = sectionSeen = true;
        last = static_cast<int64_t>(i);
      }
      continue;
    }
    if (!inSection) {
      continue;
    }
    // Blank lines do not move the end, so a new key goes before the gap: for "[a]", "x=1", "",
    // "[b]" the end of section a is 1 and the insertion is at 2.
    if (!Trim(FLines[i]).empty()) {
      last = static_cast<int64_t>(i);
    }
    if (line.Kind == lkKey && SameGameText(line.Name, ident)) {
      return static_cast<int64_t>(i);
    }
  }
  if (sectionEnd != nullptr) {
    *sectionEnd = last;
  }
  return -1;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
  const int64_t index = FindKey(section, ident, nullptr);
  // A key that is present with an empty value gives the empty string, not the default.
  return index < 0 ? defaultValue : ParseLine(FLines[static_cast<size_t>(index)]).Value;
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& ident,
                              int32_t defaultValue) const {
  // A missing key reads as empty text, which ParseInteger rejects, so missing and malformed values
  // both give the default.
  return ParseInteger(ReadString(section, ident, std::string())).value_or(defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const {
  const std::string value = ReadString(section, ident, std::string());
  if (SameGameText(value, "true") || SameGameText(value, "false")) {
    return SameGameText(value, "true");
  }
  // Any nonzero number is true; text that is neither a word above nor a number gives the default.
  return ParseInteger(value).value_or(defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const std::string& section) const {
  // Matches FindKey, where the part before the first section line always exists.
  if (section.empty()) {
    return true;
  }
  for (const std::string& raw : FLines) {
    const TIniLine line = ParseLine(raw);
    if (line.Kind == lkSection && SameGameText(line.Name, section)) {
      return true;
    }
  }
  return false;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  return FindKey(section, ident, nullptr) >= 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  // Checked before anything changes, so a refused entry leaves the lines and the file as they
  // were.
  CheckWritable(section, ident, value);
  const std::string line = ident + "=" + value;
  int64_t sectionEnd = -2;
  const int64_t index = FindKey(section, ident, &sectionEnd);
  if (index >= 0) {
    // The whole line is replaced, including any blanks or quotes it had around the value.
    FLines[static_cast<size_t>(index)] = line;
  } else if (sectionEnd >= -1) {
    // An end of -1 inserts at index 0, above the first line.
    FLines.insert(FLines.begin() + (sectionEnd + 1), line);
  } else {
    // A new section is set off by one blank line, unless the text is empty or already ends in one.
    if (!FLines.empty() && !Trim(FLines.back()).empty()) {
      FLines.emplace_back();
    }
    FLines.push_back("[" + section + "]");
    FLines.push_back(line);
  }
  UpdateFile();
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int32_t value) {
  WriteString(section, ident, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

// Without a file name the entries live in memory only. When saving throws, the lines in memory
// keep the change.
void TIniFile::UpdateFile() const {
  if (FFileName.empty()) {
    return;
  }
  // Written beside the file and renamed over it, so a failed write never leaves half a file.
  const std::string text = Text();
  const std::string partial = FFileName + ".partial";
  try {
    TMemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
    stream.SaveToFile(partial);
  } catch (const Exception&) {
    std::remove(partial.c_str());
    throw EIniFileException("Unable to write to " + FFileName);
  }
  if (std::rename(partial.c_str(), FFileName.c_str()) != 0) {
    std::remove(partial.c_str());
    throw EIniFileException("Unable to write to " + FFileName);
  }
}

}  // namespace qw
