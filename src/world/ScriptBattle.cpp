#include "world/ScriptBattle.h"

namespace qw {

IScriptBattle* ScriptBattle = nullptr;

}  // namespace qw
