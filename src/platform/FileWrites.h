// Writing the files the program makes itself (saves): folders created with their parents, and files
// replaced whole, so that a failed write never leaves a damaged file behind. Paths are real paths.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Streams.h"

namespace qw {

// Creates the folder and every missing parent. Raises EFOpenError "Cannot create folder "<path>"."
// when it cannot be made or something other than a folder stands in the way.
void ForceDirectories(const std::string& path);

// The size in bytes of the regular file at path, or -1 when there is none.
int64_t FileSizeOf(const std::string& path);

// Hands write a stream onto path + ".tmp" (created or truncated), then flushes it to the disk and
// renames it over path. When write, the flush or the rename fails, the temporary file is deleted, path
// is left as it was and the error is raised again (EFOpenError when the file cannot be created,
// EWriteError when the writing fails). Main thread.
void WriteFileReplacing(const std::string& path, const std::function<void(TStream& file)>& write);

}  // namespace qw
