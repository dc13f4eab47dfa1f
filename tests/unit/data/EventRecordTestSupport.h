// Helpers of the event record tests: loading from bytes, the message a checked getter raises, and tables
// of field defaults.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Catalog.h"

namespace qw::test {

using TBytes = std::vector<uint8_t>;

inline void Load(TCatalogBaseItem& record, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  record.LoadFromStream(stream);
}

inline void Load(TCatalog& list, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  list.LoadFromStream(stream);
}

// The message of the Exception that call raises, or "" when it raises nothing.
inline std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// One row of a defaults table: a field of TRecord and the value an empty record gives it.
template <class TRecord>
struct TFieldDefault {
  const char* Field;
  std::function<int64_t(const TRecord&)> Get;
  int64_t Default;
};

template <class TRecord>
std::string FieldName(const testing::TestParamInfo<TFieldDefault<TRecord>>& info) {
  return info.param.Field;
}

}  // namespace qw::test
