// Commands on the game's state: switches, variables (with every operand a variable can read), the two
// timers, gold, items, vehicle sprites and the run-time overrides of system music, sounds, graphic and
// transitions.
#include <algorithm>

#include "data/VD_System.h"
#include "media/Sonvara.h"
#include "world/ScriptState.h"
#include "world/ScriptWorld.h"
#include "world/VGD_Scripter.h"

namespace qw {

namespace {

// Both bounds are 64-bit so that ApplyVariableOperation can compute in 64 bits and narrow only
// after clamping.
constexpr int64_t kVariableMin = -9999999;
constexpr int64_t kVariableMax = 9999999;

}  // namespace

// Kind 0 yields the argument itself, kind 1 the variable whose id the argument gives. Another kind
// yields 0, so callers that must not act on it have to check the kind themselves.
int32_t ScriptOperand(const TVekEventScriptLine& line, int32_t kindArg, int32_t valueArg) {
  switch (line.GetArg(kindArg)) {
    case 0:
      return line.GetArg(valueArg);
    case 1:
      return WorldGetVariable(line.GetArg(valueArg));
    default:
      return 0;
  }
}

// Kind 1 targets the ids from argument 1 to argument 2, kind 2 the single id held in a variable,
// and other kinds the single id in argument 1. False means that clipping left nothing. With a
// ceiling of 100, the range 95 to 120 becomes 95 to 100.
bool ScriptTargetRange(const TVekEventScriptLine& line, int32_t ceiling, int64_t& first, int64_t& last) {
  const int32_t kind = line.GetArg(0);
  first = kind == 2 ? WorldGetVariable(line.GetArg(1)) : line.GetArg(1);
  // Taken before first is raised to 1. A single id of 0 then ends as first 1 and last 0, an empty
  // range, instead of turning into id 1.
  last = kind == 1 ? line.GetArg(2) : first;
  // Ids outside 1..ceiling are ignored by the state anyway; looping over them would only cost time.
  first = std::max<int64_t>(first, 1);
  last = std::min<int64_t>(last, ceiling);
  return first <= last;
}

// With 32-bit inputs the largest product is 2 to the power 62, so nothing overflows before the
// clamp. For example, 9999990 plus 20 ends as 9999999. An unknown operation leaves the value as it
// was, apart from the clamp.
int64_t ApplyVariableOperation(int64_t value, int32_t operation, int64_t operand) {
  // A zero divisor counts as 1: 7 divided by 0 stays 7, and the remainder of 7 by 0 is 0.
  if ((operation == 4 || operation == 5) && operand == 0) {
    operand = 1;
  }
  switch (operation) {
    case 0:
      value = operand;
      break;
    case 1:
      value += operand;
      break;
    case 2:
      value -= operand;
      break;
    case 3:
      value *= operand;
      break;
    case 4:
      value /= operand;
      break;
    case 5:
      // The remainder takes the sign of the value: -7 by 3 gives -1.
      value %= operand;
      break;
    default:
      break;
  }
  return std::clamp(value, kVariableMin, kVariableMax);
}

void TVekgBaseScripter::CmdControlSwitches(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  int64_t first = 0;
  int64_t last = 0;
  if (ScriptTargetRange(line, WorldSwitchCeiling(), first, last)) {
    const int32_t operation = line.GetArg(3);
    // A 64-bit counter can step past a ceiling of 2147483647, so the loop still ends there.
    for (int64_t id = first; id <= last; ++id) {
      const auto switchId = static_cast<int32_t>(id);
      switch (operation) {
        case 0:
          WorldSetSwitch(switchId, true);
          break;
        case 1:
          WorldSetSwitch(switchId, false);
          break;
        case 2:
          WorldSetSwitch(switchId, !WorldGetSwitch(switchId));
          break;
        default:
          break;
      }
    }
  }
  // Called once after the whole range instead of per switch, and also when the range was empty.
  WorldRefreshEvents();
}

// Argument 4 picks the source, and arguments 5 and 6 mean something different for each one. An
// unknown source counts as 0.
int32_t TVekgBaseScripter::VariableOperand(const TVekgScriptData& frame,
                                           const TVekEventScriptLine& line) const {
  const int32_t a = line.GetArg(5);
  const int32_t b = line.GetArg(6);
  switch (line.GetArg(4)) {
    case 0:
      return a;
    case 1:
      return WorldGetVariable(a);
    case 2:
      // Two lookups: if variable a holds 8 and variable 8 holds 42, the operand is 42.
      return WorldGetVariable(WorldGetVariable(a));
    case 3: {
      // The bounds may come in either order. For 5 and 2, low is 2 and span is 3, so four values
      // are asked for. The widest 32-bit span needs the 64-bit types.
      const int64_t low = std::min(a, b);
      const int64_t span = static_cast<int64_t>(std::max(a, b)) - low;
      return static_cast<int32_t>(low + WorldRandom64(span + 1));
    }
    case 4:
      return b == 0 ? WorldItemCount(a) : b == 1 ? WorldEquippedCount(a) : 0;
    case 5:
      return WorldHeroValue(a, b);
    case 6:
      return WorldCharacterValue(GetCharacter(a, frame), b);
    case 7:
      return WorldOtherValue(a);
    case 8:
      return WorldMonsterValue(a, b);
    default:
      return 0;
  }
}

void TVekgBaseScripter::CmdControlVariables(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  int64_t first = 0;
  int64_t last = 0;
  if (ScriptTargetRange(line, WorldVariableCeiling(), first, last)) {
    const int32_t operation = line.GetArg(3);
    for (int64_t id = first; id <= last; ++id) {
      const auto variableId = static_cast<int32_t>(id);
      // Computed anew for each target: a random operand differs per variable, and a variable operand sees
      // what this range has already written.
      const int64_t operand = VariableOperand(frame, line);
      // If variable 1 holds 5, adding variable 1 to variables 1 to 3 first makes it 10 and then
      // adds 10 to the other two.
      const int64_t value = ApplyVariableOperation(WorldGetVariable(variableId), operation, operand);
      // The clamp has already brought the value into range, so narrowing loses nothing.
      WorldSetVariable(variableId, static_cast<int32_t>(value));
    }
  }
  WorldRefreshEvents();
}

void TVekgBaseScripter::CmdControlTimer(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const int32_t timer = line.GetArg(5);
  if (timer == 0 || timer == 1) {
    switch (line.GetArg(0)) {
      case 0:
        // ScriptOperand returns 0 for other kinds, which would set the timer to 0; this test
        // leaves the timer alone instead.
        if (line.GetArg(1) == 0 || line.GetArg(1) == 1) {
          WorldSetTimer(timer, ScriptOperand(line, 1, 2));
        }
        break;
      case 1:
        WorldStartTimer(timer, line.GetArg(3) != 0, line.GetArg(4) != 0);
        break;
      case 2:
        WorldStopTimer(timer);
        break;
      default:
        break;
    }
  }
  WorldRefreshEvents();
}

void TVekgBaseScripter::CmdChangeGold(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const int32_t amount = ScriptOperand(line, 1, 2);
  if (line.GetArg(0) == 0) {
    WorldAddGold(amount);
  } else if (line.GetArg(0) == 1) {
    WorldRemoveGold(amount);
  }
}

void TVekgBaseScripter::CmdChangeItems(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const int32_t itemId = ScriptOperand(line, 1, 2);
  const int32_t count = ScriptOperand(line, 3, 4);
  // The id can come from a variable and so may name no item. Nothing is added or removed then, but
  // the refresh still follows.
  if (WorldItemExists(itemId)) {
    if (line.GetArg(0) == 0) {
      WorldAddItem(itemId, count);
    } else if (line.GetArg(0) == 1) {
      WorldRemoveItem(itemId, count);
    }
  }
  WorldRefreshEvents();
}

void TVekgBaseScripter::CmdChangeVehicleSprite(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const int32_t vehicle = line.GetArg(0);
  if (vehicle >= 0 && vehicle <= 2) {
    // The script counts vehicles from 0 and the world from 1, so 0 to 2 become 1 to 3.
    WorldSetVehicleSprite(vehicle + 1, line.Text, line.GetArg(1));
  }
}

void TVekgBaseScripter::CmdChangeSystemMusic(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  TVekMusic music;
  music.Name = line.Text;
  music.FadeIn = line.GetArg(1);
  music.Volume = line.GetArg(2);
  music.Tempo = line.GetArg(3);
  music.Balance = line.GetArg(4);
  WorldSetSystemMusic(line.GetArg(0), music);
}

void TVekgBaseScripter::CmdChangeSystemSound(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  TVekSound sound;
  sound.Name = line.Text;
  // A sound has no fade-in, so its volume, tempo and balance sit one argument earlier than in the
  // music command.
  sound.Volume = line.GetArg(1);
  sound.Tempo = line.GetArg(2);
  sound.Balance = line.GetArg(3);
  WorldSetSystemSound(line.GetArg(0), sound);
}

void TVekgBaseScripter::CmdChangeSystemGraphic(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  WorldSetSystemGraphic(line.Text, line.GetArg(0), line.GetArg(1));
}

void TVekgBaseScripter::CmdChangeTransition(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  // Only the low eight bits are passed on: -1 goes out as 255.
  WorldSetTransition(line.GetArg(0), static_cast<uint8_t>(line.GetArg(1)));
}

}  // namespace qw
