// The vocabulary of the database: every term and message that the windows and scenes show, each
// stored as one string chunk and named by its chunk id.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace qw {

template <class TRecord>
class TFieldList;

// Chunk ids of the terms that the player shows (the others are stored only).
enum TVocabularyTerm : int32_t {
  vtBattleOpening = 2,  // initiative, surround or first strike
  vtEscapeFailure = 4,
  vtVictory = 5,
  vtDefeat = 6,
  vtExperienceGained = 7,  // after the experience number
  vtGoldBefore = 8,        // before the gold amount
  vtGoldAfter = 9,         // after the amount and the currency
  vtItemObtained = 10,     // after the item's name
  vtLevelUp = 36,          // end of the level-up message
  vtSkillLearnt = 37,      // after the skill's name
  vtPossessed = 92,
  vtEquipped = 93,
  vtCurrency = 95,
  vtFight = 101,
  vtAutoBattle = 102,
  vtEscape = 103,
  vtItems = 106,
  vtSkills = 107,
  vtEquipment = 108,
  vtSave = 110,
  vtQuit = 112,
  vtNewGame = 114,
  vtContinue = 115,
  vtShutDown = 117,
  vtStatus = 118,
  vtRow = 119,
  vtOrder = 120,
  vtWaitOn = 121,
  vtWaitOff = 122,
  vtLevel = 123,
  vtHp = 124,
  vtSp = 125,
  vtNormal = 126,  // no condition held
  vtExperience = 127,
  vtLevelShort = 128,
  vtHpShort = 129,
  vtSpShort = 130,
  vtSpCost = 131,
  vtAttack = 132,
  vtDefense = 133,
  vtMind = 134,
  vtAgility = 135,
  vtWeapon = 136,
  vtShield = 137,
  vtArmor = 138,
  vtHelmet = 139,
  vtAccessory = 140,
  vtSavePrompt = 146,
  vtLoadPrompt = 147,
  vtFile = 148,
  vtEndQuestion = 151,
  vtYes = 152,
  vtNo = 153,
};

// The texts of one kind of shop, in their stored order.
class TVekVocabularyShop {
 public:
  static constexpr int32_t kFieldCount = 11;
  // Field 1 to 11; nullptr for any other number.
  std::string* Field(int32_t number);
  void Clear();

  std::string Greeting;
  std::string FollowUp;  // after a purchase or sale
  std::string BuyChoice;
  std::string SellChoice;
  std::string LeaveChoice;
  std::string BuyPrompt;
  std::string BuyQuantityPrompt;
  std::string Bought;
  std::string SellPrompt;
  std::string SellQuantityPrompt;
  std::string Sold;
};

// The texts of one kind of inn, in their stored order.
class TVekVocabularyInn {
 public:
  static constexpr int32_t kFieldCount = 5;
  // Field 1 to 5; nullptr for any other number.
  std::string* Field(int32_t number);
  void Clear();

  std::string Greeting;    // before the price
  std::string AfterPrice;  // after the price and the currency
  std::string Question;    // shown only when not empty
  std::string StayChoice;
  std::string CancelChoice;
};

// The game's terms and messages: a single record of the database.
class TVekVocabulary : public TCatalogBaseItem {
 public:
  static constexpr int32_t kShopCount = 3;
  static constexpr int32_t kInnCount = 2;
  static constexpr int32_t kLastChunk = 153;

  TVekVocabulary() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // Shop set 0 to 2, inn set 0 or 1; nullptr for any other kind.
  TVekVocabularyShop* GetShop(int32_t kind);
  const TVekVocabularyShop* GetShop(int32_t kind) const;
  TVekVocabularyInn* GetInn(int32_t kind);
  const TVekVocabularyInn* GetInn(int32_t kind) const;

  // The text of a chunk id (shop and inn texts included); empty for an id that holds no text.
  const std::string& Term(int32_t chunkId) const;
  // Sets the text of a chunk id; an id that holds no text is ignored.
  void SetTerm(int32_t chunkId, const std::string& text);

 protected:
  const std::vector<int32_t>* SavedIds() const override;

 private:
  static const TFieldList<TVekVocabulary>& Fields();
  // Where the text of a chunk id lives; nullptr for the ids that hold none.
  std::string* TermField(int32_t chunkId);

  std::array<std::string, kLastChunk + 1> FTerms;
  TVekVocabularyShop FShops[kShopCount];
  TVekVocabularyInn FInns[kInnCount];
};

// The database's vocabulary; owned by the database object.
extern TVekVocabulary* VekVocabulary;

}  // namespace qw
