/*
 * Finds the real file behind a game's file name by splitting the name, folding each component once
 * into a key, and searching the folders depth first for entries that match the keys. SplitGameName
 * is the gate: a name it refuses never reaches the file system. Comparison goes from cheap to
 * costly, first folded bytes, then folded characters read from the entry as UTF-8, then as code
 * page 932. One converter, local to the call, serves all of these steps.
 */
#include "platform/Resolver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

#include "platform/PosixFiles.h"

namespace qw {

namespace {

constexpr char GameSeparator = '\\';

bool IsUnsafeByte(uint8_t c) {
  return c == '/' || c == ':' || c == '\0';
}

// An empty component stands for a leading, doubled or trailing separator, or for an empty name.
bool IsUnsafeComponent(const std::string& component) {
  return component.empty() || component == "." || component == "..";
}

uint8_t FoldAscii(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + ('a' - 'A')) : c;
}

// The bytes with single-byte ASCII letters in lower case; double-byte characters are copied whole.
std::string FoldShiftJis(const std::string& text) {
  std::string folded(text);
  for (size_t i = 0; i < folded.size(); ++i) {
    const auto c = static_cast<uint8_t>(folded[i]);
    if (IsShiftJisLeadByte(c)) {
      // The trail byte is stepped over because it can lie in the ASCII letter range: folding the
      // 0x41 of 83 41 to 0x61 would make a different character. A lead byte at the very end stays
      // as it is.
      ++i;
    } else {
      folded[i] = static_cast<char>(FoldAscii(c));
    }
  }
  return folded;
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

// Lower case of the letters that code page 932 has in both cases (and of Latin-1, for UTF-8 names), as
// the Windows file systems compare them.
char32_t FoldCase(char32_t c) {
  // Each range lies 0x20 below its lower case, as U+0391 does below U+03B1. U+00D7 is the
  // multiplication sign and U+03A2 is unassigned, so neither is a letter to fold.
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
      (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F) ||
      (c >= 0xFF21 && c <= 0xFF3A)) {
    return c + 0x20;
  }
  // These Cyrillic capitals lie 0x50 below their small forms: U+0401 becomes U+0451.
  if (c >= 0x400 && c <= 0x40F) {
    return c + 0x50;
  }
  // Roman numerals, where U+2160 becomes U+2170.
  if (c >= 0x2160 && c <= 0x216F) {
    return c + 0x10;
  }
  return c;
}

std::u32string FoldCase(std::u32string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char32_t c) { return FoldCase(c); });
  return text;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<std::u32string> DecodeUtf8(const std::string& text) {
  std::u32string result;
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<uint8_t>(text[i]);
    int extra;
    char32_t value;
    char32_t minimum;
    // The lead byte sets how many bytes follow and the smallest value that needs that many. 0x80
    // to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and from 0xF5
    // on the value would pass U+10FFFF, so all of them are refused.
    if (c < 0x80) {
      extra = 0, value = c, minimum = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, value = c & 0x1F, minimum = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, value = c & 0x0F, minimum = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, value = c & 0x07, minimum = 0x10000;
    } else {
      return std::nullopt;
    }
    if (static_cast<size_t>(extra) > text.size() - i - 1) {
      return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return std::nullopt;
      }
      // Each further byte adds six bits: E3 81 82 goes from 3 to 0xC1 to 0x3042.
      value = (value << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms that the lead byte alone does not show, such as E0 80 80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return std::nullopt;
    }
    result.push_back(value);
    i += extra + 1;
  }
  return result;
}

// What an entry of a folder is compared with: the folded bytes, and the folded characters when the
// component is valid code page 932.
struct TComponentKey {
  std::string Bytes;
  bool Ascii = true;
  // Empty for an ASCII component as well as for one that does not decode; EntryMatches then relies
  // on the bytes alone.
  std::optional<std::u32string> Text;
};

TComponentKey MakeKey(const std::string& component, TCp932Converter& decoder) {
  TComponentKey key;
  key.Bytes = FoldShiftJis(component);
  key.Ascii = IsAscii(component);
  if (!key.Ascii) {
    if (auto text = decoder.Decode(component)) {
      key.Text = FoldCase(std::move(*text));
    }
  }
  return key;
}

bool EntryMatches(const std::string& entry, const TComponentKey& key, TCp932Converter& decoder) {
  if (FoldShiftJis(entry) == key.Bytes) {
    return true;
  }
  // An ASCII name matches only an ASCII entry, and the byte comparison has settled those.
  if (key.Ascii || !key.Text || IsAscii(entry)) {
    return false;
  }
  // UTF-8 is tried before code page 932, but a failed match here does not settle it, since the
  // same bytes may be valid in both encodings.
  if (auto utf8 = DecodeUtf8(entry); utf8 && FoldCase(std::move(*utf8)) == *key.Text) {
    return true;
  }
  auto cp932 = decoder.Decode(entry);
  return cp932 && FoldCase(std::move(*cp932)) == *key.Text;
}

// The entries of folder that match key, in byte order.
std::vector<std::string> MatchingEntries(const std::string& folder, const TComponentKey& key,
                                         TCp932Converter& decoder) {
  std::vector<std::string> matches;
  TDirHandle dir(::opendir(folder.c_str()));
  if (!dir) {
    // A folder that cannot be opened counts as one without matches, so the search goes on
    // elsewhere.
    return matches;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name(entry->d_name);
    if (name != "." && name != ".." && EntryMatches(name, key, decoder)) {
      matches.push_back(name);
    }
  }
  // readdir gives no fixed order; sorting makes the choice between "Data" and "data" the same on
  // every run.
  std::sort(matches.begin(), matches.end());
  return matches;
}

std::string JoinPath(const std::string& folder, const std::string& entry) {
  // The folder must not be empty, which ResolveGameName checks before the search starts.
  return folder.back() == '/' ? folder + entry : folder + "/" + entry;
}

// Goes down one component per call and comes back when a branch fails. With folders "Data" and
// "data" and the file only in the second, "Data" is tried first, gives "", and the loop moves on
// to "data". The index must be below the number of keys, which holds because a split name has at
// least one component.
std::string ResolveFrom(const std::string& folder, const std::vector<TComponentKey>& keys, size_t index,
                        TCp932Converter& decoder) {
  const bool last = index + 1 == keys.size();
  for (const std::string& entry : MatchingEntries(folder, keys[index], decoder)) {
    const std::string path = JoinPath(folder, entry);
    if (last) {
      if (IsRegularFile(path)) {
        return path;
      }
    } else if (IsFolder(path)) {
      std::string found = ResolveFrom(path, keys, index + 1, decoder);
      if (!found.empty()) {
        return found;
      }
    }
  }
  return std::string();
}

}  // namespace

std::optional<std::vector<std::string>> SplitGameName(const std::string& name) {
  std::vector<std::string> components(1);
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<uint8_t>(name[i]);
    if (IsUnsafeByte(c)) {
      return std::nullopt;
    }
    if (c == GameSeparator) {
      if (IsUnsafeComponent(components.back())) {
        return std::nullopt;
      }
      components.emplace_back();
      continue;
    }
    components.back().push_back(name[i]);
    if (IsShiftJisLeadByte(c) && i + 1 < name.size()) {
      // The trail byte is taken together with its lead byte, so the 0x5C in 83 5C stays part of
      // the character and does not split the name. It still has to pass the unsafe-byte check.
      const auto trail = static_cast<uint8_t>(name[++i]);
      if (IsUnsafeByte(trail)) {
        return std::nullopt;
      }
      components.back().push_back(static_cast<char>(trail));
    }
  }
  if (IsUnsafeComponent(components.back())) {
    return std::nullopt;
  }
  return components;
}

bool IsPlainGameName(const std::string& name) {
  const auto components = SplitGameName(name);
  return components && components->size() == 1;
}

bool SameGameText(const std::string& a, const std::string& b) {
  // Folding keeps the length, so strings of different sizes are told apart without folding either.
  return a.size() == b.size() && FoldShiftJis(a) == FoldShiftJis(b);
}

std::string ResolveGameName(const std::string& folder, const std::string& gameName) {
  const auto components = SplitGameName(gameName);
  if (folder.empty() || !components) {
    return std::string();
  }
  TCp932Converter decoder;
  std::vector<TComponentKey> keys;
  keys.reserve(components->size());
  for (const std::string& component : *components) {
    keys.push_back(MakeKey(component, decoder));
  }
  return ResolveFrom(folder, keys, 0, decoder);
}

bool ReadFileHead(const std::string& path, int64_t count, std::string& bytes) {
  bytes.clear();
  // Checked before the open, because opening a named pipe for reading could block until something
  // writes to it.
  if (!IsRegularFile(path)) {
    return false;
  }
  TFileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    return false;
  }
  char chunk[4096];
  // A count of 5000 is read as 4096 and then 904 bytes. A shorter file ends the loop early and
  // still succeeds with what it has; a count of zero or less reads nothing.
  while (count > static_cast<int64_t>(bytes.size())) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(sizeof chunk, count - bytes.size()));
    const size_t got = std::fread(chunk, 1, want, file.get());
    bytes.append(chunk, got);
    if (got < want) {
      break;
    }
  }
  return !std::ferror(file.get());
}

}  // namespace qw
