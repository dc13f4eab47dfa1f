// Small helpers of the item, skill, hero, battle and monster tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Catalog.h"
#include "data/ErrorMessage.h"
#include "data/VD_Attrib.h"
#include "data/VD_Status.h"
#include "platform/Exceptions.h"
#include "unit/data/RecordTesting.h"

namespace qw::test {

// The byte helpers of every record test, under the names these tests use.
inline TBytes SavedRecord(TCatalogBaseItem& record) {
  return Saved(record);
}
inline TBytes SavedList(TCatalog& list) {
  return Saved(list);
}
inline void LoadRecord(TCatalogBaseItem& record, const TBytes& bytes) {
  Load(record, bytes);
}
inline void LoadList(TCatalog& list, const TBytes& bytes) {
  Load(list, bytes);
}

// Saves a filled list, loads the bytes into a fresh list and checks that it saves the same bytes.
template <class TList>
TBytes ExpectListRoundTrip(TList& filled, TList& loaded) {
  const TBytes first = SavedList(filled);
  LoadList(loaded, first);
  EXPECT_EQ(SavedList(loaded), first);
  return first;
}

// The message of the exception that action raises, or "" when it raises none.
inline std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& error) {
    return error.Message();
  }
  return "";
}

inline std::string MissingText(TMessageId id) {
  return LoadResString(id);
}

// Points a database singleton at a list of the test's for the guard's lifetime.
template <class TList>
class TSingletonGuard {
 public:
  TSingletonGuard(TList*& global, int32_t count) : FGlobal(global), FSaved(global) {
    FList.Reset(count);
    FGlobal = &FList;
  }
  ~TSingletonGuard() { FGlobal = FSaved; }
  TSingletonGuard(const TSingletonGuard&) = delete;
  TSingletonGuard& operator=(const TSingletonGuard&) = delete;

  TList& List() { return FList; }

 private:
  TList*& FGlobal;
  TList* FSaved;
  TList FList;
};

// Condition and attribute lists of the given sizes, which bound the sets the records write.
class TSetLimitsGuard {
 public:
  TSetLimitsGuard(int32_t conditions, int32_t attributes)
      : FConditions(VekStatus, conditions), FAttributes(VekAttrib, attributes) {}

 private:
  TSingletonGuard<TVekStatus> FConditions;
  TSingletonGuard<TVekAttrib> FAttributes;
};

}  // namespace qw::test
