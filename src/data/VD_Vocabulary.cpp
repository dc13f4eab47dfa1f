#include "data/VD_Vocabulary.h"

#include "data/CatalogFields.h"

namespace qw {

TVekVocabulary* VekVocabulary = nullptr;

namespace {

// First chunk id of each shop and inn set; the sets' fields follow in order.
constexpr int32_t kShopFirstChunk[TVekVocabulary::kShopCount] = {41, 54, 67};
constexpr int32_t kInnFirstChunk[TVekVocabulary::kInnCount] = {80, 85};

struct TChunkRange {
  int32_t First;
  int32_t Last;
};

// The chunk ids of the plain terms; the ids between them are shop and inn texts or hold nothing.
constexpr TChunkRange kPlainTerms[] = {
    {1, 37},    {92, 93},   {95, 95},   {101, 108}, {110, 110},
    {112, 112}, {114, 115}, {117, 140}, {146, 148}, {151, 153},
};

bool IsPlainTerm(int32_t chunkId) {
  for (const TChunkRange& range : kPlainTerms) {
    if (chunkId >= range.First && chunkId <= range.Last) {
      return true;
    }
  }
  return false;
}

// Whether a chunk id holds a text: a plain term or a field of a shop or an inn set.
bool HoldsText(int32_t chunkId) {
  if (IsPlainTerm(chunkId)) {
    return true;
  }
  for (const int32_t first : kShopFirstChunk) {
    if (chunkId >= first && chunkId < first + TVekVocabularyShop::kFieldCount) {
      return true;
    }
  }
  for (const int32_t first : kInnFirstChunk) {
    if (chunkId >= first && chunkId < first + TVekVocabularyInn::kFieldCount) {
      return true;
    }
  }
  return false;
}

const std::string kNoTerm;

}  // namespace

// TVekVocabularyShop

std::string* TVekVocabularyShop::Field(int32_t number) {
  std::string* const fields[kFieldCount] = {
      &Greeting,          &FollowUp, &BuyChoice,  &SellChoice,         &LeaveChoice, &BuyPrompt,
      &BuyQuantityPrompt, &Bought,   &SellPrompt, &SellQuantityPrompt, &Sold};
  return number >= 1 && number <= kFieldCount ? fields[number - 1] : nullptr;
}

void TVekVocabularyShop::Clear() {
  for (int32_t number = 1; number <= kFieldCount; ++number) {
    Field(number)->clear();
  }
}

// TVekVocabularyInn

std::string* TVekVocabularyInn::Field(int32_t number) {
  std::string* const fields[kFieldCount] = {&Greeting, &AfterPrice, &Question, &StayChoice, &CancelChoice};
  return number >= 1 && number <= kFieldCount ? fields[number - 1] : nullptr;
}

void TVekVocabularyInn::Clear() {
  for (int32_t number = 1; number <= kFieldCount; ++number) {
    Field(number)->clear();
  }
}

// TVekVocabulary

// Every text is a string chunk written even when empty, and empty by default.
const TFieldList<TVekVocabulary>& TVekVocabulary::Fields() {
  static const auto fields = [] {
    TFieldList<TVekVocabulary> list;
    for (int32_t id = 1; id <= kLastChunk; ++id) {
      if (HoldsText(id)) {
        list.Custom(
            id, [id](TVekVocabulary& r, TCatalogVarData& d, bool) { d.SetString(r.TermField(id), false); },
            [id](TVekVocabulary& r) { r.TermField(id)->clear(); });
      }
    }
    return list;
  }();
  return fields;
}

void TVekVocabulary::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  Fields().Describe(*this, id, d, reading);
}

void TVekVocabulary::SetDefaults() {
  Fields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekVocabulary::SavedIds() const {
  return SavedIdsOf(*this, Fields());
}

TVekVocabularyShop* TVekVocabulary::GetShop(int32_t kind) {
  return kind >= 0 && kind < kShopCount ? &FShops[kind] : nullptr;
}

const TVekVocabularyShop* TVekVocabulary::GetShop(int32_t kind) const {
  return kind >= 0 && kind < kShopCount ? &FShops[kind] : nullptr;
}

TVekVocabularyInn* TVekVocabulary::GetInn(int32_t kind) {
  return kind >= 0 && kind < kInnCount ? &FInns[kind] : nullptr;
}

const TVekVocabularyInn* TVekVocabulary::GetInn(int32_t kind) const {
  return kind >= 0 && kind < kInnCount ? &FInns[kind] : nullptr;
}

const std::string& TVekVocabulary::Term(int32_t chunkId) const {
  // TermField only finds the member; nothing is changed through it here.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
  const std::string* text = const_cast<TVekVocabulary*>(this)->TermField(chunkId);
  return text != nullptr ? *text : kNoTerm;
}

void TVekVocabulary::SetTerm(int32_t chunkId, const std::string& text) {
  if (std::string* field = TermField(chunkId)) {
    *field = text;
  }
}

std::string* TVekVocabulary::TermField(int32_t chunkId) {
  if (chunkId < 1 || chunkId > kLastChunk) {
    return nullptr;
  }
  if (IsPlainTerm(chunkId)) {
    return &FTerms[static_cast<size_t>(chunkId)];
  }
  for (int32_t kind = 0; kind < kShopCount; ++kind) {
    if (std::string* text = FShops[kind].Field(chunkId - kShopFirstChunk[kind] + 1)) {
      return text;
    }
  }
  for (int32_t kind = 0; kind < kInnCount; ++kind) {
    if (std::string* text = FInns[kind].Field(chunkId - kInnFirstChunk[kind] + 1)) {
      return text;
    }
  }
  return nullptr;
}

}  // namespace qw
