// The movie error report: every failed movie call becomes an EDirectShowError naming the failure.
#pragma once

#include <cstdint>
#include <string>

#include "media/DirectDraw.h"

namespace qw {

// The message of a movie graph that cannot be created at all.
inline constexpr const char* SUnableToUseDirectShow = "Unable to use DirectShow";

class EDirectShowError : public Exception {
 public:
  // The message names the code ("DirectShow Error\r(VFW_E_...)").
  explicit EDirectShowError(THResult errorCode);
  // A failure of this platform's movie library: `failureName` is the call and the library's text.
  EDirectShowError(THResult errorCode, const std::string& failureName);
  // "Unable to use DirectShow", code 0.
  static EDirectShowError Unavailable();
  THResult ErrorCode;

 private:
  struct TPlainMessage {};
  EDirectShowError(TPlainMessage, std::string message);
};

// "VFW_E_" and the name of a movie code; the system's text for E_FAIL for any other code.
std::string DSErrorName(THResult code);

// 0 and above pass; out of memory raises std::bad_alloc; any other negative value EDirectShowError.
void DSCheck(THResult result);

}  // namespace qw
