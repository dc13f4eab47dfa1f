/*
 * Tells files from folders through stat, and turns code page 932 text into code points or UTF-8
 * through iconv. Both decoders first call Open, which makes the handle once and resets it, and
 * then gather iconv's UTF-32LE output four bytes at a time. The strict one gives up at the first
 * bad sequence, while the lossy one marks it and goes on.
 */
#include "platform/PosixFiles.h"

#include <cerrno>

#include <iconv.h>
#include <sys/stat.h>

namespace qw {

namespace {

bool IsOfKind(const std::string& path, mode_t kind) {
  struct stat info {};
  // The kind bits are compared as a whole under S_IFMT, because the codes of different kinds share
  // bits. A failed stat counts as no match.
  return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

iconv_t Closed() {
  return reinterpret_cast<iconv_t>(-1);
}

char32_t LittleEndianChar(const char* bytes) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes);
  // The top byte is widened first, since shifting a byte of 0x80 or more by 24 would overflow a
  // signed int.
  return static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t{b[3]} << 24));
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+3042 comes here and becomes E3 81 82.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool IsRegularFile(const std::string& path) {
  return IsOfKind(path, S_IFREG);
}

bool IsFolder(const std::string& path) {
  return IsOfKind(path, S_IFDIR);
}

// TCp932Converter

TCp932Converter::~TCp932Converter() {
  if (FHandle != nullptr) {
    ::iconv_close(static_cast<iconv_t>(FHandle));
  }
}

bool TCp932Converter::Open() {
  if (FHandle == nullptr) {
    const iconv_t handle = ::iconv_open("UTF-32LE", "CP932");
    if (handle == Closed()) {
      // FHandle stays null on failure, so the next call tries again.
      return false;
    }
    FHandle = handle;
  }
  // Back to the initial state, whatever an earlier conversion left.
  ::iconv(static_cast<iconv_t>(FHandle), nullptr, nullptr, nullptr, nullptr);
  return true;
}

std::optional<std::u32string> TCp932Converter::Decode(std::string_view text) {
  if (!Open()) {
    return std::nullopt;
  }
  std::string input(text);
  // An input byte gives at most one character of four bytes, so this buffer is large enough for
  // the whole text in one call.
  std::string output(input.size() * 4 + 8, '\0');
  char* in = input.data();
  size_t inLeft = input.size();
  char* out = output.data();
  size_t outLeft = output.size();
  if (::iconv(static_cast<iconv_t>(FHandle), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) ||
      inLeft != 0) {
    return std::nullopt;
  }
  std::u32string result;
  const size_t produced = output.size() - outLeft;
  for (size_t i = 0; i + 3 < produced; i += 4) {
    result.push_back(LittleEndianChar(output.data() + i));
  }
  return result;
}

std::optional<std::u32string> TCp932Converter::DecodeLossy(std::string_view text) {
  if (!Open()) {
    return std::nullopt;
  }
  std::string input(text);
  char* in = input.data();
  size_t inLeft = input.size();
  std::u32string result;
  char buffer[256];
  while (inLeft > 0) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    const size_t status = ::iconv(static_cast<iconv_t>(FHandle), &in, &inLeft, &out, &outLeft);
    for (const char* c = buffer; c + 3 < out; c += 4) {
      result.push_back(LittleEndianChar(c));
    }
    // E2BIG only means that the 64 characters of the buffer are full and another round is due. Any
    // other failure leaves in at the bad sequence, and stepping over one byte keeps the loop
    // moving.
    if (status == static_cast<size_t>(-1) && errno != E2BIG) {
      result.push_back(U'?');
      ++in;
      --inLeft;
    }
  }
  return result;
}

uint32_t TCp932Converter::ToUnicode(std::string_view character) {
  if (character.empty() || character.size() > 2) {
    return 0;
  }
  const std::optional<std::u32string> text = Decode(character);
  // Two single-byte characters such as "AB" pass the length check but decode to two code points,
  // and so give 0.
  return text && text->size() == 1 ? static_cast<uint32_t>((*text)[0]) : 0;
}

std::string Cp932ToUtf8(const std::string& bytes) {
  TCp932Converter converter;
  const std::optional<std::u32string> text = converter.DecodeLossy(bytes);
  if (!text) {
    return bytes;
  }
  std::string out;
  out.reserve(text->size());
  for (char32_t c : *text) {
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace qw
