// The display error report: every failed display call becomes an EDirectDrawError naming the failure.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Display.h"
#include "platform/Exceptions.h"

namespace qw {

// A result code of the display or movie interfaces: 0 and above succeed, negative values fail.
using THResult = int32_t;

inline constexpr THResult HResult(uint32_t bits) {
  return static_cast<THResult>(bits);
}

inline constexpr THResult E_FAIL_RESULT = HResult(0x80004005u);
inline constexpr THResult E_OUTOFMEMORY_RESULT = HResult(0x8007000Eu);
inline constexpr THResult DDERR_GENERIC = E_FAIL_RESULT;
inline constexpr THResult DDERR_SURFACELOST = HResult(0x887601C2u);

// The system's text for a failure code that has no name of its own.
inline constexpr const char* SUnspecifiedError = "Unspecified error";

class EDirectDrawError : public Exception {
 public:
  // The message names the code ("DirectDraw Error\r(DDERR_...)").
  explicit EDirectDrawError(THResult errorCode);
  // A failure of this platform's display library: `failureName` is the call and the library's text.
  EDirectDrawError(THResult errorCode, const std::string& failureName);
  THResult ErrorCode;
};

// "DDERR_" and the name of a display code; the system's text for E_FAIL for any other code.
std::string DDErrorName(THResult code);

// 0 passes; out of memory raises std::bad_alloc; any other value, also a positive one, EDirectDrawError.
void DDCheck(THResult result);

// The one boundary where a display back end's failure becomes the display error, with the call and the
// library's text. Errors that are already ours pass unchanged.
template <class F>
decltype(auto) DisplayCall(F&& call) {
  try {
    return call();
  } catch (const EDisplayError& error) {
    throw EDirectDrawError(DDERR_GENERIC, error.Message());
  }
}

}  // namespace qw
