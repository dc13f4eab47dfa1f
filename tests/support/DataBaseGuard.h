// A database object for the length of a test (or of a fixture builder), published through the database
// globals and VekDataBase. The globals it found (those of the database's table and VekDataBase) are put
// back afterwards, so guards nest: a builder can make a database of its own while a test's database is
// alive.
#pragma once

#include <memory>
#include <vector>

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
  TDataBaseGuard() : FSaved(SaveGlobals()), FDataBase(std::make_unique<TVekDataBase>()) {
    VekDataBase = FDataBase.get();
  }
  ~TDataBaseGuard() {
    FDataBase.reset();
    for (const TGlobalRestorer& restore : FSaved) {
      restore();
    }
  }
  TDataBaseGuard(const TDataBaseGuard&) = delete;
  TDataBaseGuard& operator=(const TDataBaseGuard&) = delete;

  TVekDataBase& DataBase() { return *FDataBase; }

 private:
  static std::vector<TGlobalRestorer> SaveGlobals() {
    std::vector<TGlobalRestorer> saved;
    for (const TDataBaseTableRow& row : DataBaseTable()) {
      saved.push_back(row.SaveGlobal());
    }
    TVekDataBase* const database = VekDataBase;
    saved.emplace_back([database] { VekDataBase = database; });
    return saved;
  }

  std::vector<TGlobalRestorer> FSaved;
  std::unique_ptr<TVekDataBase> FDataBase;
};

}  // namespace qw::test
