/*
 * Prepares error texts for people by converting them to UTF-8 and then unifying their line breaks,
 * and prints them to standard error as one string.
 */
#include "platform/ErrorText.h"

#include <cstdio>

#include "platform/PosixFiles.h"

namespace qw {

namespace {

std::string NormalizeLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      // A CR LF pair counts as one break, so "a\r\nb\rc" gives three lines and no blank one.
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::string ErrorTextForDisplay(const std::string& gameBytes) {
  return NormalizeLineBreaks(Cp932ToUtf8(gameBytes));
}

void WriteErrorToStderr(const std::string& caption, const std::string& text) {
  std::string line = ErrorTextForDisplay(caption);
  if (!line.empty()) {
    line += ": ";
  }
  line += ErrorTextForDisplay(text);
  line += '\n';
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace qw
