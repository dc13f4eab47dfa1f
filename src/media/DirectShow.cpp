/*
 * Does for the movie interfaces what the display error code does for the display: DSCheck turns a
 * failing result into an exception whose message names the code, found by DSErrorName in a
 * constant table. Two further ways lead to the same exception type: a constructor for failures
 * that come with their own text, and Unavailable for the case where movies cannot be used at all.
 * The result type and the fallback text are shared with the display errors.
 */
#include "media/DirectShow.h"

#include <algorithm>
#include <array>
#include <new>

namespace qw {

namespace {

// As in the display table, the declared size must equal the number of entries, or a lookup of 0
// would reach an entry with a null Name.
struct TCodeName {
  uint32_t Code;
  // Held without the "VFW_E_" prefix, which DSErrorName adds.
  const char* Name;
};

// The movie interfaces' failure names, sorted by code.
constexpr std::array<TCodeName, 82> kDSErrorNames{{
    {0x80040200u, "INVALIDMEDIATYPE"},
    {0x80040201u, "INVALIDSUBTYPE"},
    {0x80040202u, "NEED_OWNER"},
    {0x80040203u, "ENUM_OUT_OF_SYNC"},
    {0x80040204u, "ALREADY_CONNECTED"},
    {0x80040205u, "FILTER_ACTIVE"},
    {0x80040206u, "NO_TYPES"},
    {0x80040207u, "NO_ACCEPTABLE_TYPES"},
    {0x80040208u, "INVALID_DIRECTION"},
    {0x80040209u, "NOT_CONNECTED"},
    {0x8004020Au, "NO_ALLOCATOR"},
    {0x8004020Bu, "RUNTIME_ERROR"},
    {0x8004020Cu, "BUFFER_NOTSET"},
    {0x8004020Du, "BUFFER_OVERFLOW"},
    {0x8004020Eu, "BADALIGN"},
    {0x8004020Fu, "ALREADY_COMMITTED"},
    {0x80040210u, "BUFFERS_OUTSTANDING"},
    {0x80040211u, "NOT_COMMITTED"},
    {0x80040212u, "SIZENOTSET"},
    {0x80040213u, "NO_CLOCK"},
    {0x80040214u, "NO_SINK"},
    {0x80040215u, "NO_INTERFACE"},
    {0x80040216u, "NOT_FOUND"},
    {0x80040217u, "CANNOT_CONNECT"},
    {0x80040218u, "CANNOT_RENDER"},
    {0x80040219u, "CHANGING_FORMAT"},
    {0x8004021Au, "NO_COLOR_KEY_SET"},
    {0x8004021Bu, "NOT_OVERLAY_CONNECTION"},
    {0x8004021Cu, "NOT_SAMPLE_CONNECTION"},
    {0x8004021Du, "PALETTE_SET"},
    {0x8004021Eu, "COLOR_KEY_SET"},
    {0x8004021Fu, "NO_COLOR_KEY_FOUND"},
    {0x80040220u, "NO_PALETTE_AVAILABLE"},
    {0x80040221u, "NO_DISPLAY_PALETTE"},
    {0x80040222u, "TOO_MANY_COLORS"},
    {0x80040223u, "STATE_CHANGED"},
    {0x80040224u, "NOT_STOPPED"},
    {0x80040225u, "NOT_PAUSED"},
    {0x80040226u, "NOT_RUNNING"},
    {0x80040227u, "WRONG_STATE"},
    {0x80040228u, "START_TIME_AFTER_END"},
    {0x80040229u, "INVALID_RECT"},
    {0x8004022Au, "TYPE_NOT_ACCEPTED"},
    {0x8004022Bu, "SAMPLE_REJECTED"},
    {0x8004022Cu, "SAMPLE_REJECTED_EOS"},
    {0x8004022Du, "DUPLICATE_NAME"},
    {0x8004022Eu, "TIMEOUT"},
    {0x8004022Fu, "INVALID_FILE_FORMAT"},
    {0x80040230u, "ENUM_OUT_OF_RANGE"},
    {0x80040231u, "CIRCULAR_GRAPH"},
    {0x80040232u, "NOT_ALLOWED_TO_SAVE"},
    {0x80040233u, "TIME_ALREADY_PASSED"},
    {0x80040234u, "ALREADY_CANCELLED"},
    {0x80040235u, "CORRUPT_GRAPH_FILE"},
    {0x80040236u, "ADVISE_ALREADY_SET"},
    {0x80040238u, "NO_MODEX_AVAILABLE"},
    {0x80040239u, "NO_ADVISE_SET"},
    {0x8004023Au, "NO_FULLSCREEN"},
    {0x8004023Bu, "IN_FULLSCREEN_MODE"},
    {0x80040240u, "UNKNOWN_FILE_TYPE"},
    {0x80040241u, "CANNOT_LOAD_SOURCE_FILTER"},
    {0x80040243u, "FILE_TOO_SHORT"},
    {0x80040244u, "INVALID_FILE_VERSION"},
    {0x80040247u, "INVALID_CLSID"},
    {0x80040248u, "INVALID_MEDIA_TYPE"},
    {0x80040249u, "SAMPLE_TIME_NOT_SET"},
    {0x80040251u, "MEDIA_TIME_NOT_SET"},
    {0x80040252u, "NO_TIME_FORMAT_SET"},
    {0x80040253u, "MONO_AUDIO_HW"},
    {0x80040255u, "NO_DECOMPRESSOR"},
    {0x80040256u, "NO_AUDIO_HARDWARE"},
    {0x80040259u, "RPZA"},
    {0x8004025Bu, "PROCESSOR_NOT_SUITABLE"},
    {0x8004025Cu, "UNSUPPORTED_AUDIO"},
    {0x8004025Du, "UNSUPPORTED_VIDEO"},
    {0x8004025Eu, "MPEG_NOT_CONSTRAINED"},
    {0x8004025Fu, "NOT_IN_GRAPH"},
    {0x80040261u, "NO_TIME_FORMAT"},
    {0x80040262u, "READ_ONLY"},
    {0x80040264u, "BUFFER_UNDERFLOW"},
    {0x80040265u, "UNSUPPORTED_STREAM"},
    {0x800403F2u, "BAD_KEY"},
}};

std::string FormatReport(const std::string& name) {
  return "DirectShow Error\r(" + name + ")";
}

}  // namespace

std::string DSErrorName(THResult code) {
  // The table holds unsigned codes, so the negative result is compared by its bits: -2147220992
  // becomes 0x80040200 and finds INVALIDMEDIATYPE.
  const auto bits = static_cast<uint32_t>(code);
  auto it = std::find_if(kDSErrorNames.begin(), kDSErrorNames.end(),
                         [bits](const TCodeName& entry) { return entry.Code == bits; });
  // General codes are not in this table, unlike in the display one: E_FAIL_RESULT gives the
  // fallback text here, but "DDERR_GENERIC" from DDErrorName.
  if (it == kDSErrorNames.end()) {
    return SUnspecifiedError;
  }
  return std::string("VFW_E_") + it->Name;
}

EDirectShowError::EDirectShowError(THResult errorCode)
    : Exception(FormatReport(DSErrorName(errorCode))), ErrorCode(errorCode) {}

// The text goes into the message as it is, without a table lookup; the code is kept only for
// handlers that read ErrorCode.
EDirectShowError::EDirectShowError(THResult errorCode, const std::string& failureName)
    : Exception(FormatReport(failureName)), ErrorCode(errorCode) {}

// The tag type selects this constructor, which takes the message whole, without the "DirectShow
// Error" frame. It is private, so outside code gets such an error through Unavailable.
EDirectShowError::EDirectShowError(TPlainMessage, std::string message)
    : Exception(std::move(message)), ErrorCode(0) {}

// Returns the error instead of throwing it, so the caller has to throw. Its code 0 would pass
// DSCheck, so handlers must not take ErrorCode 0 as a sign of success.
EDirectShowError EDirectShowError::Unavailable() {
  return EDirectShowError(TPlainMessage{}, SUnableToUseDirectShow);
}

void DSCheck(THResult result) {
  // Looser than DDCheck, which throws for positive values too: a result of 1 passes here.
  if (result >= 0) {
    return;
  }
  // Tested before the general throw because the table has no name for this code; it would be
  // reported as an unspecified error.
  if (result == E_OUTOFMEMORY_RESULT) {
    throw std::bad_alloc();
  }
  throw EDirectShowError(result);
}

}  // namespace qw
