// Commands on the party and the heroes: members (with the battle's ready queue), experience, levels,
// parameters, skills, equipment, HP, SP, conditions, recovery, damage, class, battle commands, command
// repeat, names, titles, sprites and faces.
#include <algorithm>

#include "data/VD_Item.h"
#include "world/ScriptState.h"
#include "world/ScriptWorld.h"
#include "world/VGD_Player.h"
#include "world/VGD_Scripter.h"

namespace qw {

namespace {

constexpr int32_t kSceneField = 0;
constexpr int32_t kSceneBattle = 2;
constexpr int32_t kReadySlots = 5;
// A level change never spans more than the levels a hero can have.
constexpr int32_t kMaxLevelSteps = 99;
constexpr int32_t kMaxRepeatFactor = 99;

}  // namespace

// Queue entries are positions in the old party, so each goes from position to hero id to new
// position. With before {1, 2, 3}, after {1, 3} and queue {2, 1, 0}, hero 3 moves to position 1,
// hero 2 drops out and hero 1 keeps 0, giving {1, 0, -1, -1, -1}.
std::vector<int32_t> RepairReadyQueue(const std::vector<int32_t>& queue, const std::vector<int32_t>& before,
                                      const std::vector<int32_t>& after) {
  std::vector<int32_t> repaired;
  for (const int32_t position : queue) {
    // Empty slots and positions outside the old party are dropped, so the remaining entries close
    // up and keep their order.
    if (position < 0 || position >= static_cast<int32_t>(before.size())) {
      continue;
    }
    const int32_t heroId = before[static_cast<size_t>(position)];
    const auto found = std::find(after.begin(), after.end(), heroId);
    if (found != after.end()) {
      repaired.push_back(static_cast<int32_t>(found - after.begin()));
    }
  }
  // Padding with -1 makes the result at least five long and no shorter than the queue passed in.
  repaired.resize(std::max(queue.size(), static_cast<size_t>(kReadySlots)), -1);
  return repaired;
}

void TVekgBaseScripter::CmdChangePartyMembers(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const bool inBattle = WorldSceneId() == kSceneBattle;
  // Has to be read before the member change, since RepairReadyQueue needs the old order to turn
  // positions into heroes.
  const std::vector<int32_t> before = WorldPartyMemberIds();
  const int32_t heroId = ScriptOperand(line, 1, 2);
  if (line.GetArg(0) == 0) {
    WorldAddMember(heroId);
    if (inBattle) {
      WorldRepositionParty();
    }
  } else if (line.GetArg(0) == 1) {
    WorldRemoveMember(heroId);
  }
  WorldRefreshPartyGraphic();
  WorldRefreshEvents();
  if (WorldSceneId() == kSceneField) {
    Scenes().CheckPartyDefeated();
  }
  // The queue is repaired before BattlePartyChanged is called, so its positions already match the
  // new party by then. Without a queue the call is still made.
  if (inBattle) {
    if (std::vector<int32_t>* queue = Scenes().ReadyQueue()) {
      *queue = RepairReadyQueue(*queue, before, WorldPartyMemberIds());
    }
    Scenes().BattlePartyChanged();
  }
}

// Selection 0 runs the handler on each party member, 1 on the hero whose id is argument 1, and any
// other value on the hero whose id is in that variable. The handlers' own arguments therefore
// start at 2.
void TVekgBaseScripter::ForEachHero(TVekgScriptData& frame, const TVekEventScriptLine& line,
                                    THeroHandler handler) {
  const int32_t selection = line.GetArg(0);
  // An empty party leaves before the defeat check, so having no members does not trigger that
  // check here.
  if (selection == 0 && WorldPartySize() == 0) {
    return;
  }
  if (selection == 0) {
    // Re-read each pass: the party's size is what it is now.
    for (int32_t i = 0; i < WorldPartySize(); ++i) {
      (this->*handler)(frame, line, WorldPartyMember(i));
    }
  } else {
    const int32_t heroId = selection == 1 ? line.GetArg(1) : WorldGetVariable(line.GetArg(1));
    (this->*handler)(frame, line, WorldHero(heroId));
  }
  // Checked once after the last hero, so a command on the whole party is judged by its final state
  // and not hero by hero.
  if (WorldSceneId() == kSceneField) {
    Scenes().CheckPartyDefeated();
  }
}

void TVekgBaseScripter::HeroChangeExp(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line,
                                      TVekgPlayerItem& hero) {
  // Arguments 3 and 4 give the amount and argument 2 the direction, 0 to gain and 1 to lose; other
  // values change nothing. The level, skill, HP and SP handlers share this layout.
  const int32_t amount = ScriptOperand(line, 3, 4);
  if (line.GetArg(2) == 0) {
    hero.GainExp(amount, line.GetArg(5) != 0);
  } else if (line.GetArg(2) == 1) {
    hero.LoseExp(amount);
  }
}

void TVekgBaseScripter::HeroChangeLevel(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line,
                                        TVekgPlayerItem& hero) {
  // A negative amount becomes 0 and does not reverse the direction, and 150 becomes 99.
  const int32_t levels = std::clamp(ScriptOperand(line, 3, 4), 0, kMaxLevelSteps);
  if (line.GetArg(2) == 0) {
    hero.RaiseLevel(levels, line.GetArg(5) != 0);
  } else if (line.GetArg(2) == 1) {
    hero.LowerLevel(levels);
  }
}

void TVekgBaseScripter::HeroChangeParameters(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line,
                                             TVekgPlayerItem& hero) {
  // Argument 3 names the parameter here, so the operand moves on to arguments 4 and 5.
  const int32_t amount = ScriptOperand(line, 4, 5);
  if (line.GetArg(2) == 0) {
    hero.AddParameterBonus(line.GetArg(3), amount);
  } else if (line.GetArg(2) == 1) {
    hero.SubParameterBonus(line.GetArg(3), amount);
  }
}

void TVekgBaseScripter::HeroChangeSkills(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line,
                                         TVekgPlayerItem& hero) {
  const int32_t skillId = ScriptOperand(line, 3, 4);
  if (line.GetArg(2) == 0) {
    hero.LearnSkill(skillId);
  } else if (line.GetArg(2) == 1) {
    hero.ForgetSkill(skillId);
  }
}

void TVekgBaseScripter::HeroChangeEquipment(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line,
                                            TVekgPlayerItem& hero) {
  if (line.GetArg(2) == 0) {
    const int32_t itemId = ScriptOperand(line, 3, 4);
    // An unknown item id ends the command with the hero's equipment untouched.
    const TVekItemItem* item = WorldFindItem(itemId);
    if (item == nullptr) {
      return;
    }
    int32_t slot = item->GetEquipSlot();
    // A hero with TwoWeapons gets the new weapon in slot 1 when slot 0 is filled and slot 1 is
    // empty, provided neither weapon is two-handed. In other cases it goes to the item's own slot.
    // A held id with no item data counts as not two-handed.
    if (item->IsWeapon() && hero.TwoWeapons != 0 && hero.GetEquipment(0) != 0 && hero.GetEquipment(1) == 0) {
      const TVekItemItem* held = WorldFindItem(hero.GetEquipment(0));
      if (!item->IsTwoHanded() && (held == nullptr || !held->IsTwoHanded())) {
        slot = 1;
      }
    }
    hero.Equip(slot, itemId);
  } else if (line.GetArg(2) == 1) {
    const int32_t slot = line.GetArg(3);
    // 5 is not a slot but stands for all of them, 0 to 4.
    if (slot == 5) {
      for (int32_t s = 0; s < 5; ++s) {
        hero.Unequip(s);
      }
    } else {
      hero.Unequip(slot);
    }
  }
  if (WorldSceneId() == kSceneBattle) {
    // Slot 1 can hold something other than a weapon, so its item is looked up, while anything in
    // slot 0 is enough. A hero left with neither does not get the sprites rebuilt.
    const TVekItemItem* second = WorldFindItem(hero.GetEquipment(1));
    if (hero.GetEquipment(0) != 0 || (second != nullptr && second->IsWeapon())) {
      hero.BuildBattleSprites();
    }
  }
}

void TVekgBaseScripter::HeroChangeHp(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line,
                                     TVekgPlayerItem& hero) {
  const int32_t amount = ScriptOperand(line, 3, 4);
  if (line.GetArg(2) == 0) {
    hero.GainHp(amount);
  } else if (line.GetArg(2) == 1) {
    hero.LoseHp(amount, line.GetArg(5) != 0);
  }
}

void TVekgBaseScripter::HeroChangeSp(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line,
                                     TVekgPlayerItem& hero) {
  const int32_t amount = ScriptOperand(line, 3, 4);
  if (line.GetArg(2) == 0) {
    hero.GainSp(amount);
  } else if (line.GetArg(2) == 1) {
    hero.LoseSp(amount);
  }
}

void TVekgBaseScripter::HeroChangeCondition(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line,
                                            TVekgPlayerItem& hero) {
  if (line.GetArg(2) == 0) {
    hero.AddStatus(line.GetArg(3));
  } else if (line.GetArg(2) == 1) {
    hero.RemoveStatus(line.GetArg(3));
  }
}

void TVekgBaseScripter::HeroFullRecovery(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/,
                                         TVekgPlayerItem& hero) {
  hero.RecoverAll();
}

// Base 100, defense factor 100 with defense 80, and spirit factor 50 with spirit 80 give 100 - 20
// - 5 = 75. Variance 4 then makes d = 30, so draws from 0 to 30, less 15, spread the damage from
// 60 to 90. Each division drops its fraction separately.
int32_t ScriptDamage(int32_t base, int32_t defenseFactor, int32_t spiritFactor, int32_t variance,
                     int32_t defense, int32_t spirit, const std::function<int64_t(int64_t)>& random) {
  int64_t damage = static_cast<int64_t>(base) - static_cast<int64_t>(defenseFactor) * defense / 400 -
                   static_cast<int64_t>(spiritFactor) * spirit / 800;
  // Raised to 0 before the variance is applied, so the spread is worked out from 0 and not from a
  // negative number.
  damage = std::max<int64_t>(damage, 0);
  variance = std::clamp(variance, 0, 10);
  if (variance > 0) {
    // The spread is at least 1, so with variance on, even a damage of 0 gets a draw from
    // random(2).
    const int64_t d = std::max<int64_t>(1, damage * variance / 10);
    damage += random(d + 1) - d / 2;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(damage, 0, INT32_MAX));
}

void TVekgBaseScripter::HeroInflictDamage(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line,
                                          TVekgPlayerItem& hero) {
  const int32_t damage = ScriptDamage(line.GetArg(2), line.GetArg(3), line.GetArg(4), line.GetArg(5),
                                      hero.GetDefense(), hero.GetSpirit(), WorldRandom64);
  // The variable gets the calculated damage, stored before DamageHp runs, whatever the hero's HP
  // then is.
  if (static_cast<uint8_t>(line.GetArg(6)) != 0) {
    WorldSetVariable(line.GetArg(7), damage);
  }
  hero.DamageHp(damage, true);
}

void TVekgBaseScripter::HeroChangeHeroClass(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line,
                                            TVekgPlayerItem& hero) {
  // The script stores level reset, show messages, parameter mode, skill mode; the class change takes them
  // by meaning.
  const int32_t resetLevel = line.GetArg(3);
  const bool showMessages = line.GetArg(4) != 0;
  const int32_t parameterMode = line.GetArg(5);
  const int32_t skillMode = line.GetArg(6);
  // Skill mode goes before parameter mode here, the reverse of the script's order. Both are
  // int32_t, so the compiler would not notice a swap.
  hero.ChangeClass(line.GetArg(2), resetLevel, skillMode, parameterMode, showMessages);
}

void TVekgBaseScripter::HeroChangeHeroBattleCommands(TVekgScriptData& /*frame*/,
                                                     const TVekEventScriptLine& line, TVekgPlayerItem& hero) {
  hero.EditBattleCommands(line.GetArg(2), line.GetArg(3) != 0);
}

void TVekgBaseScripter::CmdSetHeroCommandRepeat(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const int32_t heroId = line.GetArg(0);
  // Ids outside 1 to the hero count are ignored before WorldHero is asked for them.
  if (heroId < 1 || heroId > WorldHeroCount()) {
    return;
  }
  TVekgPlayerItem& hero = WorldHero(heroId);
  hero.RepeatCommand = line.GetArg(1);
  // The factor stays within 1 to 99, so a stored 0 counts as 1.
  hero.RepeatFactor = std::clamp(line.GetArg(2), 1, kMaxRepeatFactor);
}

void TVekgBaseScripter::CmdChangeHeroName(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  WorldHero(line.GetArg(0)).SetName(line.Text);
}

void TVekgBaseScripter::CmdChangeHeroTitle(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  WorldHero(line.GetArg(0)).SetTitle(line.Text);
}

void TVekgBaseScripter::CmdChangeHeroSprite(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  WorldHero(line.GetArg(0)).SetSprite(line.Text, line.GetArg(1), line.GetArg(2) != 0);
  // Runs after the new sprite is set, whether or not this hero is in the party.
  WorldRefreshPartyGraphic();
}

void TVekgBaseScripter::CmdChangeHeroFace(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const int32_t heroId = line.GetArg(0);
  // The face has to be set first, because the reload is given nothing but the hero's id.
  WorldHero(heroId).SetFace(line.Text, line.GetArg(1));
  WorldReloadMemberFaces(heroId);
}

}  // namespace qw
