// Files of assets/ built into the executable at build time (cmake: qw_embed_resource), found by type
// and name as the program's resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Streams.h"

namespace qw {

// A BITMAP resource holds a whole .bmp file (with its file header); an XYZ resource a whole .xyz file.
inline constexpr const char* RT_BITMAP = "BITMAP";
inline constexpr const char* RT_XYZ = "XYZ";

struct TEmbeddedResource {
  const char* Type;
  const char* Name;
  const uint8_t* Data;
  size_t Size;
};

// The resource of that type and name (ASCII case-insensitive, as resource names are), or nullptr.
const TEmbeddedResource* FindResource(std::string_view type, std::string_view name);

// A resource missing from the executable.
class EResNotFound : public Exception {
 public:
  explicit EResNotFound(const std::string& name) : Exception("Resource " + name + " not found") {}
};

// A read-only copy of a resource's bytes; raises EResNotFound when there is none.
class TResourceStream : public TMemoryStream {
 public:
  TResourceStream(std::string_view name, std::string_view type);
};

}  // namespace qw
