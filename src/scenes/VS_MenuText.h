// Small helpers the menu scene and its windows share: vocabulary words, number formats and the party's
// members by position (never more than four).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/VD_Vocabulary.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/WorldGlobals.h"

namespace qw::menu {

inline std::string Term(int32_t chunk) {
  return VekVocabulary != nullptr ? VekVocabulary->Term(chunk) : std::string();
}

inline std::string Format(const char* format, int32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

inline std::string Format2(const char* format, int32_t a, int32_t b) {
  char text[48];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

inline int32_t PartySize() {
  return VekgPartyInfo != nullptr ? std::clamp(VekgPartyInfo->MemberCount, 0, TVekgPartyInfo::kMaxMembers)
                                  : 0;
}

inline TVekgPlayerItem* MemberAt(int32_t position) {
  return VekgPartyInfo != nullptr && position >= 0 && position < PartySize()
             ? VekgPartyInfo->GetMember(position)
             : nullptr;
}

inline TVekgPlayerItem* HeroById(int32_t heroId) {
  return VekgPlayer != nullptr ? VekgPlayer->FindById(heroId) : nullptr;
}

// The party position of a hero, -1 outside the party.
inline int32_t PositionOf(int32_t heroId) {
  for (int32_t i = 0; i < PartySize(); ++i) {
    if (VekgPartyInfo->GetMemberId(i) == heroId) {
      return i;
    }
  }
  return -1;
}

// The experience text: current and next level's, or dashes at the final level.
inline std::string ExpText(const TVekgPlayerItem& hero) {
  if (hero.GetLevel() >= hero.GetMaxLevel()) {
    return "-------/-------";
  }
  return Format2("%7d/%7d", hero.GetExp(), hero.GetNextLevelExp());
}

}  // namespace qw::menu
