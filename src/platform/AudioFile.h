// Reading the audio files handed to the audio library: regular files only, of a bounded size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qw {

// The largest audio file read (a long music WAV is well below).
inline constexpr int64_t kMaxAudioFileBytes = 256LL * 1024 * 1024;

// The bytes of the regular file at a real path. Raises EFOpenError when it cannot be opened, is not a
// regular file (a folder, a device, a pipe: nothing blocks) or is larger than kMaxAudioFileBytes.
std::vector<uint8_t> ReadAudioFile(const std::string& path);

}  // namespace qw
