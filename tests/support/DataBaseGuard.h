// A database object for the length of a test (or of a fixture builder), published through the database
// globals and VekDataBase. The globals it found are put back afterwards, so guards nest: a builder can
// make a database of its own while a test's database is alive.
#pragma once

#include <memory>
#include <tuple>

#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "data/VD_Animation2.h"
#include "data/VD_Attrib.h"
#include "data/VD_Battle.h"
#include "data/VD_ChipSet.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_Ground.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_Switch.h"
#include "data/VD_System.h"
#include "data/VD_Variable.h"
#include "data/VD_Vocabulary.h"

namespace qw::test {

class TDataBaseGuard {
 public:
  TDataBaseGuard() : FSaved(Globals()), FDataBase(std::make_unique<TVekDataBase>()) {
    VekDataBase = FDataBase.get();
  }
  ~TDataBaseGuard() {
    FDataBase.reset();
    Globals() = FSaved;
  }
  TDataBaseGuard(const TDataBaseGuard&) = delete;
  TDataBaseGuard& operator=(const TDataBaseGuard&) = delete;

  TVekDataBase& DataBase() { return *FDataBase; }

 private:
  using TGlobals = std::tuple<TVekDataBase*&, TVekPlayer*&, TVekSkill*&, TVekItem*&, TVekMonster*&,
                              TVekMonGroup*&, TVekGround*&, TVekAttrib*&, TVekStatus*&, TVekAnimation*&,
                              TVekChipSet*&, TVekVocabulary*&, TVekSystem*&, TVekSwitch*&, TVekVariable*&,
                              TVekCommonEvent*&, TVekJob*&, TVekAnimation2*&, TVekBattle*&>;
  using TSaved =
      std::tuple<TVekDataBase*, TVekPlayer*, TVekSkill*, TVekItem*, TVekMonster*, TVekMonGroup*, TVekGround*,
                 TVekAttrib*, TVekStatus*, TVekAnimation*, TVekChipSet*, TVekVocabulary*, TVekSystem*,
                 TVekSwitch*, TVekVariable*, TVekCommonEvent*, TVekJob*, TVekAnimation2*, TVekBattle*>;

  static TGlobals Globals() {
    return TGlobals(VekDataBase, VekPlayer, VekSkill, VekItem, VekMonster, VekMonGroup, VekGround, VekAttrib,
                    VekStatus, VekAnimation, VekChipSet, VekVocabulary, VekSystem, VekSwitch, VekVariable,
                    VekCommonEvent, VekJob, VekAnimation2, VekBattle);
  }

  TSaved FSaved;
  std::unique_ptr<TVekDataBase> FDataBase;
};

}  // namespace qw::test
