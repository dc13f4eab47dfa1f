/*
 * Describes how a condition is stored and reset, using one field list for loading, saving and
 * defaults. Some defaults depend on the record's id, so the list computes them from the record it
 * is handed instead of holding constants. Loading adds a last step for the death condition, which
 * drops two of its messages.
 */
#include "data/VD_Status.h"

#include "data/CatalogFields.h"

namespace qw {

TVekStatus* VekStatus = nullptr;

namespace {

constexpr int32_t kDefaultRankRates[5] = {100, 80, 60, 30, 0};

const TFieldList<TVekStatusItem>& StatusFields() {
  static const auto fields = [] {
    using T = TVekStatusItem;
    TFieldList<T> list;
    // These four defaults follow the id, which the base constructor must therefore set before
    // SetDefaults runs. Id 1 gets persistence 1, colour 5, priority 100 and restriction 1; id 2
    // gets 0, 6, 50 and 0.
    list.String(1, &T::Name)
        .Custom(
            2, [](T& r, TCatalogVarData& d, bool) { d.SetBlock(&r.Persistence, 1); },
            [](T& r) { r.Persistence = r.IsDeath() ? 1 : 0; })
        // Omitted at the id's own default, so that a saved death condition loads back unchanged.
        .Custom(
            3, [](T& r, TCatalogVarData& d, bool) { d.SetInteger(&r.Color, r.DefaultColor()); },
            [](T& r) { r.Color = r.DefaultColor(); })
        .Custom(
            4, [](T& r, TCatalogVarData& d, bool) { d.SetInteger(&r.Priority, r.DefaultPriority()); },
            [](T& r) { r.Priority = r.DefaultPriority(); })
        .Custom(
            5, [](T& r, TCatalogVarData& d, bool) { d.SetBlock(&r.Restriction, 1); },
            [](T& r) { r.Restriction = r.IsDeath() ? 1 : 0; });
    // Each pass adds one rate and one message: i = 2 gives chunk 13 with default 60 and chunk 53
    // for Messages[2]. The lambdas capture i by value because they outlive the loop.
    for (int32_t i = 0; i < 5; ++i) {
      list.Custom(
          11 + i,
          [i](T& r, TCatalogVarData& d, bool) { d.SetInteger(&r.RankRates[i], kDefaultRankRates[i]); },
          [i](T& r) { r.RankRates[i] = kDefaultRankRates[i]; });
      list.Custom(
          51 + i, [i](T& r, TCatalogVarData& d, bool) { d.SetString(&r.Messages[i], true); },
          [i](T& r) { r.Messages[i].clear(); });
    }
    list.Integer(21, &T::MinTurns, 0)
        .Integer(22, &T::ReleaseChance, 0)
        .Integer(23, &T::DamageReleaseChance, 0)
        .Integer(30, &T::ParameterMode, 0)
        .Byte(31, &T::AffectsAttack, 0)
        .Byte(32, &T::AffectsDefense, 0)
        .Byte(33, &T::AffectsSpirit, 0)
        .Byte(34, &T::AffectsAgility, 0)
        .Integer(35, &T::HitRatio, 100)
        .Byte(36, &T::EvadeAttacks, 0)
        .Byte(37, &T::ReflectSkills, 0)
        .Byte(38, &T::EquipmentLocked, 0)
        .Integer(39, &T::BattlePose, 6)
        .Byte(41, &T::SealPhysical, 0)
        .Integer(42, &T::SealPhysicalLevel, 0)
        .Byte(43, &T::SealMagical, 0)
        .Integer(44, &T::SealMagicalLevel, 0)
        .Integer(45, &T::HpEffect, 0)
        .Integer(46, &T::SpEffect, 0)
        .Integer(61, &T::BattleHpPercent, 0)
        .Integer(62, &T::BattleHpFixed, 0)
        .Integer(63, &T::MapHpSteps, 0)
        .Integer(64, &T::MapHpAmount, 0)
        .Integer(65, &T::BattleSpPercent, 0)
        .Integer(66, &T::BattleSpFixed, 0)
        .Integer(67, &T::MapSpSteps, 0)
        .Integer(68, &T::MapSpAmount, 0);
    return list;
  }();
  return fields;
}

}  // namespace

void TVekStatusItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  StatusFields().Describe(*this, id, d, reading);
}

// The numeric members have no in-class initialisers, so one left out of the field list would start
// with an indeterminate value.
void TVekStatusItem::SetDefaults() {
  StatusFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekStatusItem::SavedIds() const {
  return SavedIdsOf(*this, StatusFields());
}

void TVekStatusItem::LoadFromStream(TStream& stream) {
  TCatalogItem::LoadFromStream(stream);
  // Must follow the base load, which could fill the messages again. Indexes 2 and 3 are chunks 53
  // and 54.
  if (IsDeath()) {
    Messages[2].clear();
    Messages[3].clear();
  }
}

}  // namespace qw
