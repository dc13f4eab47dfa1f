/*
 * Finds files compiled into the executable by a linear search of a generated table, and copies a
 * match into a memory stream for code that reads streams.
 */
#include "media/Resources.h"

#include <algorithm>

namespace qw {

// Generated at configure time from every qw_embed_resource call.
extern const TEmbeddedResource GEmbeddedResources[];
extern const size_t GEmbeddedResourceCount;

namespace {

bool SameName(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  // The size test must come first: std::equal walks b for the full length of a.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

const TEmbeddedResource* FindResource(std::string_view type, std::string_view name) {
  for (size_t i = 0; i < GEmbeddedResourceCount; ++i) {
    const TEmbeddedResource& resource = GEmbeddedResources[i];
    if (SameName(resource.Type, type) && SameName(resource.Name, name)) {
      return &resource;
    }
  }
  return nullptr;
}

TResourceStream::TResourceStream(std::string_view name, std::string_view type) {
  const TEmbeddedResource* resource = FindResource(type, name);
  if (resource == nullptr) {
    throw EResNotFound(std::string(name));
  }
  WriteBuffer(resource->Data, static_cast<int64_t>(resource->Size));
  // WriteBuffer leaves the position after the last byte, so without this the first read would
  // start at the end.
  SetPosition(0);
}

}  // namespace qw
