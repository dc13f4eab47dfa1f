// The sample database: four heroes of four classes, a few items, skills and monsters, two troops, the
// battle definitions, readable English terms and the system record that names the sample's own assets.
#include <initializer_list>

#include "SampleGame.h"
#include "data/EventCodes.h"
#include "data/HelperUtils.h"
#include "data/MapEditUtils.h"
#include "fixtures/ActorsFixture.h"
#include "fixtures/BattleDefsFixture.h"
#include "fixtures/DatabaseFixture.h"
#include "fixtures/EventFixture.h"
#include "fixtures/Fixture.h"
#include "fixtures/SystemFixture.h"
#include "support/DataBaseGuard.h"

namespace qw::sample {

namespace {

// Steady growth: hp and sp per level, with attack, defence, spirit and agility from their bases.
void SetGrowth(TVekGrowthCurves& curves, int32_t hpPerLevel, int32_t spPerLevel, int32_t attack,
               int32_t defense, int32_t spirit, int32_t agility) {
  // Every curve is a straight line over the level. The Fighter's row (14, 1, 14, ...) gives at
  // level 3 an HP of 30 + 14 * 3 = 72, an SP of 5 + 3 = 8 and an attack of 14 + 2 * 3 = 20.
  for (int32_t level = 1; level <= TVekGrowthCurves::kLevels; ++level) {
    curves.Set(pkMaxHp, level, 30 + hpPerLevel * level);
    curves.Set(pkMaxSp, level, 5 + spPerLevel * level);
    curves.Set(pkAttack, level, attack + 2 * level);
    curves.Set(pkDefense, level, defense + 2 * level);
    curves.Set(pkSpirit, level, spirit + 2 * level);
    curves.Set(pkAgility, level, agility + 2 * level);
  }
}

// Ids follow the order of adding: Potion 1, Ether 2, Short Sword 3, Oak Staff 4, Leather Vest 5,
// Wooden Shield 6. The heroes' equipment, the monsters' drops and the test party use these
// numbers, so a new item belongs at the end.
void FillSampleItems(TVekItem& items) {
  items.Clear();
  TVekItemItem& potion = fixture::AddRecoveryItem(items, "Potion", 50);
  potion.Description = "Restores 50 HP";
  potion.BattleUsable = 1;
  // Made with 0 HP, so that it restores SP alone.
  TVekItemItem& ether = fixture::AddRecoveryItem(items, "Ether", 0);
  ether.Description = "Restores 20 SP";
  ether.SpPoints = 20;
  ether.Price = 30;
  ether.BattleUsable = 1;
  fixture::AddWeapon(items, "Short Sword", 8).Description = "A light blade";
  fixture::AddWeapon(items, "Oak Staff", 4).Description = "Hums with magic";
  fixture::AddArmor(items, "Leather Vest", ikBodyArmor, 5).Description = "Soft but sturdy";
  fixture::AddArmor(items, "Wooden Shield", ikShield, 3).Description = "Blocks a blow or two";
  // Items 3 to 6 are the equipment; all four heroes are entered in the hero set of each piece.
  for (int32_t id = 3; id <= 6; ++id) {
    for (int32_t hero = 1; hero <= 4; ++hero) {
      items.GetById(id).HeroSet.Set(hero, 1, 0);
    }
  }
}

// Fire, Heal and Cleave become skills 1, 2 and 3, the numbers the hero table refers to.
void FillSampleSkills(TVekSkill& skills) {
  skills.Clear();
  TVekSkillItem& fire = fixture::AddAttackSkill(skills, "Fire", 4, 25);
  fire.Description = "Burns one foe";
  fire.BattleUsable = 1;
  fire.FieldUsable = 0;
  // Built by the same helper as the attacks, then pointed at an ally through its scope.
  TVekSkillItem& heal = fixture::AddAttackSkill(skills, "Heal", 3, 30);
  heal.Description = "Restores an ally's HP";
  heal.Scope = ssAlly;
  heal.BattleUsable = 1;
  TVekSkillItem& cleave = fixture::AddAttackSkill(skills, "Cleave", 5, 20);
  cleave.Description = "Strikes every foe";
  cleave.Scope = ssAllEnemies;
  cleave.BattleUsable = 1;
  cleave.FieldUsable = 0;
}

// The order matters: hero number n takes class number n, so the rows here must match those of the
// hero table.
void FillSampleJobs(TVekJob& jobs) {
  jobs.Clear();
  const struct {
    const char* Name;
    int32_t Hp, Sp, Attack, Defense, Spirit, Agility;
  } classes[] = {{"Fighter", 14, 1, 14, 12, 6, 9},
                 {"Mage", 8, 4, 6, 7, 15, 10},
                 {"Ranger", 11, 2, 11, 9, 8, 14},
                 {"Cleric", 10, 3, 8, 10, 13, 8}};
  for (const auto& spec : classes) {
    TVekJobItem& job = fixture::AddJob(jobs, spec.Name);
    SetGrowth(job.Curves, spec.Hp, spec.Sp, spec.Attack, spec.Defense, spec.Spirit, spec.Agility);
    job.ExpBase = 30;
    job.ExpInflation = 25;
  }
}

// Needs the classes filled beforehand, because each hero's growth curves are taken from its class.
// The weapon and skill columns hold ids from the item and skill lists.
void FillSampleHeroes(TVekPlayer& heroes, const TVekJob& jobs) {
  heroes.Clear();
  const struct {
    const char* Name;
    const char* Title;
    int32_t Weapon;
    int32_t Skill;
  } party[] = {
      {"Aldo", "Fighter", 3, 3}, {"Mira", "Mage", 4, 1}, {"Tessa", "Ranger", 3, 0}, {"Brom", "Cleric", 4, 2}};
  // One counter picks the cell in both the sprite and the face picture, and the class one above
  // it: Tessa, the third row, has index 2 and class 3.
  int32_t index = 0;
  for (const auto& spec : party) {
    TVekPlayerItem& hero = fixture::AddHero(heroes, spec.Name, 1);
    hero.Title = spec.Title;
    hero.SpriteName = "People";
    hero.SpriteIndex = index;
    hero.FaceName = "Faces";
    hero.FaceIndex = index;
    hero.MaxLevel = 50;
    hero.JobId = index + 1;
    hero.Curves = jobs.GetById(index + 1).Curves;
    hero.ExpBase = 30;
    hero.ExpInflation = 25;
    hero.SetInitialEquipment(esWeapon, spec.Weapon);
    hero.SetInitialEquipment(esArmor, 5);
    // 0 stands for no skill; Tessa starts without one, so no learning entry is added for her.
    if (spec.Skill != 0) {
      TVekPlayerLearningItem& learnt = hero.Skills.Add();
      learnt.Level = 1;
      learnt.SkillId = spec.Skill;
    }
    ++index;
  }
}

// Slime, Bat and Blue Slime become monsters 1, 2 and 3, which the troops refer to by number.
void FillSampleMonsters(TVekMonster& monsters) {
  monsters.Clear();
  const struct {
    const char* Name;
    const char* Graphic;
    int32_t Hp, Attack, Defense, Agility, Exp, Gold;
  } kinds[] = {{"Slime", "Slime", 24, 9, 5, 6, 4, 6},
               {"Bat", "Bat", 18, 11, 4, 14, 5, 8},
               {"Blue Slime", "Slime", 40, 13, 8, 7, 9, 12}};
  for (const auto& spec : kinds) {
    TVekMonsterItem& monster = fixture::AddMonster(monsters, spec.Name, spec.Hp);
    monster.GraphicName = spec.Graphic;
    monster.Attack = spec.Attack;
    monster.Defense = spec.Defense;
    monster.Spirit = 5;
    monster.Agility = spec.Agility;
    monster.Exp = spec.Exp;
    monster.Gold = spec.Gold;
    // Item 1 is the Potion.
    monster.DropItemId = 1;
    monster.DropChance = 25;
  }
  monsters.GetById(2).Flying = 1;
  // The Blue Slime uses the same picture as the Slime, so the hue is what sets them apart on
  // screen.
  monsters.GetById(3).Hue = 180;
}

// Each member starts with a monster id, followed by its position. The slime of the second troop is
// number 3, the Blue Slime.
void FillSampleTroops(TVekMonGroup& troops) {
  troops.Clear();
  fixture::AddTroop(troops, 1, "Two Slimes", {{1, 120, 110, false}, {1, 200, 115, false}});
  fixture::AddTroop(troops, 2, "Bats and a Slime",
                    {{2, 100, 80, false}, {3, 160, 120, false}, {2, 220, 80, false}});
}

// Fills the lists that battles and maps draw on. Grass, Path and Water become terrains 1, 2 and 3,
// and the chip set below assigns its terrains by these numbers, so the order here has to stay.
void FillSampleBattleDefinitions() {
  TVekGround& ground = *VekGround;
  ground.Clear();
  fixture::AddTerrain(ground, "Grass").BackdropName = "Grassland";
  fixture::AddTerrain(ground, "Path").BackdropName = "Grassland";
  fixture::AddTerrain(ground, "Water").BackdropName = "Grassland";
  TVekAttrib& attributes = *VekAttrib;
  attributes.Clear();
  fixture::AddAttribute(attributes, "Blade");
  fixture::AddAttribute(attributes, "Fire").Kind = 1;
  TVekStatus& conditions = *VekStatus;
  conditions.Clear();
  fixture::AddCondition(conditions, "Death");
  fixture::AddCondition(conditions, "Poison");
  fixture::AddCondition(conditions, "Sleep");

  TVekAnimation& animations = *VekAnimation;
  animations.Clear();
  TVekAnimationItem& slash = fixture::AddAnimation(animations, "Slash");
  slash.GraphicName = "Slash";
  fixture::SetFrameCount(slash, 5);
  // Frames count from 1 but picture cells from 0, so the five frames show cells 0 to 4 in turn.
  for (int32_t frame = 1; frame <= 5; ++frame) {
    fixture::SetFrame(slash, frame, {{frame - 1, 0, 0}});
  }
  fixture::AddTiming(slash, 1).Sound.Name = "Slash";

  TVekChipSet& chipSets = *VekChipSet;
  chipSets.Clear();
  TVekChipSetItem& world = fixture::AddChipSet(chipSets, "World");
  world.GraphicName = "World";
  // The first three chips are the water: terrain 3, closed to walkers.
  for (size_t water = 0; water < 3; ++water) {
    world.Terrains[water] = 3;
    world.LowerFlags[water] = 0;  // no walking on water
  }
  world.Terrains[kFirstAutoTileChip + 10] = 2;  // the dirt and sand paths
  world.Terrains[kFirstAutoTileChip + 11] = 2;
  // Starts at 1, so that chip 0 keeps the flags it already has.
  for (size_t chip = 1; chip < world.UpperFlags.size(); ++chip) {
    world.UpperFlags[chip] = 0;  // trees and rocks block
  }
}

// Starts from the fixture's record and replaces what the sample has its own assets for; fields not
// set here keep the fixture's values. The music and sound names must match the files that
// WriteSampleAudio produces.
void FillSampleSystem(TVekSystem& system) {
  fixture::FillSystem(system);
  system.SetParty({1, 2});
  system.BoatSprite = "People";
  system.ShipSprite = "People";
  system.AirshipSprite = "People";
  system.Music[bgmTitle].Name = "Opening";
  system.Music[bgmBattle].Name = "Battle";
  system.Music[bgmBattleEnd].Name = "Victory";
  system.Music[bgmInn].Name = "Inn";
  system.Music[bgmBoat].Name = "Voyage";
  system.Music[bgmShip].Name = "Voyage";
  system.Music[bgmAirship].Name = "Voyage";
  system.Music[bgmGameOver].Name = "GameOver";
  const std::initializer_list<std::pair<int32_t, const char*>> sounds = {
      {seCursor, "Cursor"},        {seDecision, "Decision"},       {seCancel, "Cancel"},
      {seBuzzer, "Buzzer"},        {seBattleStart, "BattleStart"}, {seEscape, "Escape"},
      {seMonsterAttack, "Attack"}, {seMonsterDamaged, "Hit"},      {seHeroDamaged, "Hurt"},
      {seEvasion, "Miss"},         {seMonsterDeath, "Defeat"},     {seItemUse, "Item"}};
  for (const auto& [slot, name] : sounds) {
    // Reset first, so that the fixture's other settings for the slot do not stay behind under the
    // new name.
    system.Sounds[slot].SetDefaults();
    system.Sounds[slot].Name = name;
  }
  system.TestBackdropName = "Grassland";
  system.TestParty.Clear();
  for (int32_t hero = 1; hero <= 4; ++hero) {
    TVekTestPlayerItem& member = system.TestParty.Add();
    member.HeroId = hero;
    member.Level = 3;
    // Heroes 1 and 3 get the sword, 2 and 4 the staff, the same weapons as in the hero table.
    member.Equipment[esWeapon] = static_cast<uint16_t>(hero % 2 == 1 ? 3 : 4);
    member.Equipment[esArmor] = 5;
  }
}

// Switches and variables are numbered by their order, from 1, so new names go at the end to keep
// the numbers that events use.
void FillSampleEvents() {
  TVekSwitch& switches = *VekSwitch;
  switches.Clear();
  for (const char* name : {"Slimes Beaten", "Hermit's Gift"}) {
    switches.Add().Name = name;
  }
  TVekVariable& variables = *VekVariable;
  variables.Clear();
  for (const char* name : {"Talks With Elder", "Answer"}) {
    variables.Add().Name = name;
  }
  TVekCommonEvent& common = *VekCommonEvent;
  common.Clear();
  fixture::AddCommonEvent(common, 1, "Welcome", ptNone,
                          {{ecShowMessage, 0, "Welcome to the sample game!"},
                           {ecMessageLine, 0, "Talk to people with the decision key."}});
}

// The order counts in two places: the general fill comes first, since it would overwrite the
// sample's own lists, and the classes come before the heroes, which take their curves from them.
void FillSampleDataBase() {
  fixture::FillDataBase();  // every list and record filled, then replaced below where the sample differs
  FillSampleItems(*VekItem);
  FillSampleSkills(*VekSkill);
  FillSampleJobs(*VekJob);
  FillSampleHeroes(*VekPlayer, *VekJob);
  FillSampleMonsters(*VekMonster);
  FillSampleTroops(*VekMonGroup);
  FillSampleBattleDefinitions();
  fixture::FillVocabulary(*VekVocabulary);
  FillSampleSystem(*VekSystem);
  FillSampleEvents();
  VekAnimation2->Clear();
  fixture::AddBattlerAnimation(*VekAnimation2, "Default");
  VekBattle->SetDefaults();
  fixture::FillBattle(*VekBattle);
  // Set after FillBattle, which would otherwise replace these values with the fixture's.
  VekBattle->DeathCommonEvent = 0;
  VekBattle->DeathTeleport = 0;
  VekBattle->DeathMapId = 1;
  VekBattle->DeathX = 9;
  VekBattle->DeathY = 8;
  VekBattle->Layout = 0;
}

}  // namespace

// Builds the sample in the global database records and writes them as one file. The guard is made
// first and lives until the file is written, because both the filling and the section writer work
// on those globals.
void WriteSampleDataBase(const std::string& folder, const std::function<void()>& adjust) {
  test::TDataBaseGuard own;
  FillSampleDataBase();
  // Runs between filling and writing, so that the caller's changes reach the file; an empty
  // function is skipped.
  if (adjust) {
    adjust();
  }
  fixture::WriteBytes(IncludeBackslash(folder) + DataBaseFileName,
                      fixture::DataBaseFileBytes(fixture::DataBaseSections()));
}

}  // namespace qw::sample
