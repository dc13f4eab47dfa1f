// The party's battle set-up (rows, home positions, facings, start gauges), the once-per-battle
// preparation of a hero, and the party side's battle animation.
#include <algorithm>

#include "data/VD_Battle.h"
#include "data/VD_Player.h"
#include "world/BattleHost.h"
#include "world/BattleSetup.h"
#include "world/UnitContext.h"
#include "world/VGD_Player.h"

namespace qw {

// The condition decides first: initiative and surround start full, back attack and pincer start
// empty, anything else starts half full. With bcInitiative the result is GaugeMax, with bcPincer
// it is 0 whatever the other two arguments say.
int32_t PlayerStartGauge(int32_t condition, bool firstStrike, bool preemptive) {
  int32_t gauge;
  switch (condition) {
    case bcInitiative:
    case bcSurround:
      gauge = GaugeMax;
      break;
    case bcBackAttack:
    case bcPincer:
      gauge = 0;
      break;
    default:
      gauge = GaugeMax / 2;
      break;
  }
  // First strike or a pre-emptive hero lifts the gauge only when there is no special condition, so
  // neither can cancel the empty start of a back attack.
  if (condition == bcNone && (firstStrike || preemptive)) {
    gauge = GaugeMax;
  }
  return gauge;
}

// Row 0 shifts the position by 24 and a back attack mirrors it across a width of 320. With battleX
// 200, row 0 gives 176 in a normal battle, and row 1 gives 200, or 120 in a back attack. Results
// below 24 become 24.
int32_t ManualHomeX(int32_t condition, int32_t battleX, int32_t row) {
  const int32_t rowShift = row == 0 ? 24 : 0;
  const int32_t x = condition == bcBackAttack ? 320 - rowShift - battleX : battleX - rowShift;
  return std::max(x, 24);
}

// Maps a party position to a hero through a member list built anew on each call, so a change of
// party shows at once. Positions outside the party give nullptr.
TVekgPlayerItem* TVekgPlayer::Member(int32_t position) const {
  const std::vector<int32_t> ids = PartyMemberIds();
  if (position < 0 || position >= static_cast<int32_t>(ids.size())) {
    return nullptr;
  }
  return FindById(ids[position]);
}

int32_t TVekgPlayer::MemberCount() const {
  return static_cast<int32_t>(PartyMemberIds().size());
}

namespace {

// Home position of member i of n by the placement rules.
void PlaceMember(TVekgPlayerItem& hero, int32_t n, int32_t i) {
  const int32_t condition = BattleCondition();
  const int32_t rowShift = hero.Row == 0 ? 24 : 0;
  // Without battle data, placement falls back to the hero's own database coordinates.
  if (VekBattle && VekBattle->AutoPlacement) {
    hero.HomeX = VekBattle->GetPlayerX(condition, BattleFormation(), BattleTerrainId(), n, i, rowShift);
    hero.HomeY = VekBattle->GetPlayerY(condition, BattleFormation(), BattleTerrainId(), n, i) - 24;
  } else {
    const TVekPlayerItem& record = hero.Hero();
    hero.HomeX = ManualHomeX(condition, record.BattleX, hero.Row);
    hero.HomeY = record.BattleY;
  }
  // ManualHomeX has this floor already; here it also covers automatic placement.
  hero.HomeX = std::max(hero.HomeX, 24);
  hero.X = hero.HomeX;
  hero.Y = hero.HomeY;
}

}  // namespace

// Takes two passes, because whether anyone in row 0 can fight must be known before a single hero
// is placed.
void TVekgPlayer::SetupBattle() {
  const int32_t n = MemberCount();
  bool frontCapable = false;
  for (int32_t i = 0; i < n; ++i) {
    const TVekgPlayerItem* hero = Member(i);
    if (hero && hero->Row == 0 && !hero->IsIncapacitated()) {
      frontCapable = true;
    }
  }
  const int32_t condition = BattleCondition();
  for (int32_t i = 0; i < n; ++i) {
    TVekgPlayerItem* hero = Member(i);
    if (!hero) {
      continue;
    }
    // With nobody fit in row 0 the whole party moves there. This comes before PrepareForBattle,
    // which copies Row to NextRow, and before PlaceMember, which derives the position from Row.
    if (!frontCapable) {
      hero->Row = 0;
    }
    // Clearing the flag forces a full preparation, which PrepareForBattle would otherwise skip for
    // a hero still marked from earlier.
    hero->Prepared = false;
    hero->PrepareForBattle();
    PlaceMember(*hero, n, i);
    hero->Facing = TVekBattle::GetPlayerStartFacing(condition, i);
    // An incapacitated hero keeps the gauge it had.
    if (!hero->IsIncapacitated()) {
      hero->Gauge = PlayerStartGauge(condition, BattleFirstStrike(), hero->HasPreemptive());
    }
  }
}

void TVekgPlayer::RefaceParty() {
  for (int32_t i = 0; i < MemberCount(); ++i) {
    if (TVekgPlayerItem* hero = Member(i)) {
      hero->Facing = TVekBattle::GetPlayerFacing(BattleCondition(), i);
    }
  }
}

// Automatic placement depends on the party size, so all members are placed again and not just one.
// Gauges and rows stay as they are.
void TVekgPlayer::RepositionParty() {
  const int32_t n = MemberCount();
  for (int32_t i = 0; i < n; ++i) {
    TVekgPlayerItem* hero = Member(i);
    if (!hero) {
      continue;
    }
    // Only the last position may need its battle state built here; for a hero already prepared the
    // call returns at once.
    if (i == n - 1) {
      hero->PrepareForBattle();
    }
    PlaceMember(*hero, n, i);
    hero->Facing = TVekBattle::GetPlayerFacing(BattleCondition(), i);
  }
}

void TVekgPlayer::ResetTurnCounters() {
  for (int32_t i = 0; i < MemberCount(); ++i) {
    if (TVekgPlayerItem* hero = Member(i)) {
      hero->TurnCount = 0;
    }
  }
}

void TVekgPlayer::StartAnimation(int32_t animationId, int32_t mirror, int32_t target) {
  Animation.Start(animationId, mirror, target);
}

void TVekgPlayer::UpdateBattle() {
  for (int32_t i = 0; i < MemberCount(); ++i) {
    if (TVekgPlayerItem* hero = Member(i)) {
      hero->UpdateMotion();
    }
  }
  // Runs after the motions of this frame. The callback looks each position up when asked, so the
  // animation holds no hero pointers from here.
  Animation.Update(
      false, [this](int32_t position) -> TVekgUnitItem* { return Member(position); }, MemberCount());
}

// The Prepared flag makes repeated calls harmless to a hero in mid-battle, whose pose and timers
// would otherwise be reset.
void TVekgPlayerItem::PrepareForBattle() {
  if (Prepared) {
    return;
  }
  ActingState = 0;
  PoseMotion = 0xFF;
  PoseAnimationId = -1;
  DamageTimer = 0;
  BattleAuto = BattlePartyAuto() || AutoBattle != 0;
  NextRow = Row;
  BuildBattleSprites();
  // Set last, so a failure while building the sprites leaves the hero unprepared and a later call
  // tries again.
  Prepared = true;
}

}  // namespace qw
