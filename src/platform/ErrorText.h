// Error texts on their way to a person: game bytes (CP932) become UTF-8, a CR breaks the line.
#pragma once

#include <string>

namespace qw {

// The text as UTF-8 lines. Bytes that are not CP932 are shown as '?'.
std::string ErrorTextForDisplay(const std::string& gameBytes);

// "caption: text" on standard error, converted as above, ending with a line break.
void WriteErrorToStderr(const std::string& caption, const std::string& text);

}  // namespace qw
