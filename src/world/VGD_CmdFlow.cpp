// Flow control: the end of a script, waits, conditional branches, labels, loops, calls and comments.
#include <algorithm>

#include "world/ScriptCommandArgs.h"
#include "world/ScriptWorld.h"
#include "world/VGD_Scripter.h"

namespace qw {

void TVekgBaseScripter::CmdEndOfScript(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {
  EndScript();
}

void TVekgBaseScripter::CmdWait(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  // A nonzero second argument waits for a decision press in place of a time; lines with one
  // argument are plain timed waits.
  if (line.ArgCount >= 2 && line.GetArg(1) != 0) {
    DecisionWait = 1;
    // A press already seen in this frame does not end the wait.
    WorldInputUpdate();
    return;
  }
  // One unit is six frames, so 10 gives 60. A wait of 0 or less becomes one frame, and the 64-bit
  // product is clamped to what WaitFrames can hold.
  const int64_t frames = static_cast<int64_t>(line.GetArg(0)) * 6;
  WaitFrames = static_cast<int32_t>(std::clamp<int64_t>(frames, 1, INT32_MAX));
}

bool TVekgBaseScripter::BranchCondition(const TVekgScriptData& frame, const TVekEventScriptLine& line) const {
  // For switches and items 0 asks for on or owned, anything else for the opposite. For timers and
  // gold 0 means at least, anything else at most. The variable, hero and facing tests read
  // argument 2 in their own way.
  const int32_t test = line.GetArg(2);
  switch (line.GetArg(0)) {
    case 0:
      return WorldGetSwitch(line.GetArg(1)) == (test == 0);
    case 1: {
      const int64_t operand = line.GetArg(2) == 0 ? line.GetArg(3) : WorldGetVariable(line.GetArg(3));
      return ScriptCompare(WorldGetVariable(line.GetArg(1)), operand, line.GetArg(4));
    }
    case 2:
    case 10: {
      const int32_t seconds = WorldTimerSeconds(line.GetArg(0) == 2 ? 0 : 1);
      // Both comparisons include equality: with 30 in argument 1, a timer at exactly 30 seconds
      // passes either one.
      return test == 0 ? seconds >= line.GetArg(1) : seconds <= line.GetArg(1);
    }
    case 3: {
      const int64_t gold = WorldGold();
      return test == 0 ? gold >= line.GetArg(1) : gold <= line.GetArg(1);
    }
    case 4:
      return WorldHasItem(line.GetArg(1)) == (test == 0);
    case 5:
      return WorldHeroCondition(line.GetArg(1), test, line.GetArg(3), line.Text);
    case 6: {
      const int32_t direction = line.GetArg(2);
      return direction >= 0 && direction <= 3 &&
             WorldCharacterFacing(GetCharacter(line.GetArg(1), frame)) == direction;
    }
    case 7:
      // The script counts vehicles from 0 and the party from 1, so argument 0 matches vehicle 1.
      // Widening first keeps the addition from overflowing.
      return WorldPartyVehicle() == static_cast<int64_t>(line.GetArg(1)) + 1;
    case 8:
      return frame.StartedByDecision != 0;
    case 9:
      return WorldMusicLooped();
    default:
      return false;
  }
}

// The branch byte follows the same convention as in the battle branch: 255 for a test that holds,
// 1 for one that fails, and 1 is the value CmdElse passes to EnterCase.
void TVekgBaseScripter::CmdConditionalBranch(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  const bool holds = BranchCondition(frame, line);
  frame.GrowForIndent(line.Indent);
  if (holds) {
    frame.SetBranchByte(line.Indent, 255);
  } else {
    frame.SetBranchByte(line.Indent, 1);
    SkipToNextBranch(frame, line);
  }
}

void TVekgBaseScripter::CmdElse(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  EnterCase(frame, line, 1);
}

// The search starts at the top of this frame's list, so a jump can go backward as well as forward,
// and the first of several equal labels wins. With no match the script goes on with the next line.
void TVekgBaseScripter::CmdJumpToLabel(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  const auto& lines = frame.Lines.Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i]->Code == ecLabel && lines[i]->GetArg(0) == line.GetArg(0)) {
      frame.LineIndex = static_cast<int32_t>(i) + 1;
      return;
    }
  }
}

// Searches upward for the nearest loop line at the same indent, so loops nested inside are passed
// over. The script resumes just after that line: a loop at index 2 sets LineIndex to 3.
void TVekgBaseScripter::CmdEndLoop(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  const auto& lines = frame.Lines.Lines();
  // LineIndex is already past the end-loop line itself.
  for (int32_t i = std::min(frame.LineIndex - 1, frame.Lines.Count() - 1); i >= 0; --i) {
    const TVekEventScriptLine& candidate = *lines[static_cast<size_t>(i)];
    if (candidate.Code == ecLoop && candidate.Indent == line.Indent) {
      frame.LineIndex = i + 1;
      return;
    }
  }
}

void TVekgBaseScripter::CmdBreakLoop(TVekgScriptData& frame, const TVekEventScriptLine& /*line*/) {
  const auto& lines = frame.Lines.Lines();
  int32_t index = std::max(frame.LineIndex, 0);
  for (; index < frame.Lines.Count(); ++index) {
    const int32_t code = lines[static_cast<size_t>(index)]->Code;
    // The index stays on the end-of-script line, so that command still runs next. An end-loop line
    // is stepped over instead, or it would send the script back to the loop's start.
    if (code == ecEndOfScript) {
      break;
    }
    if (code == ecEndLoop) {
      ++index;
      break;
    }
  }
  frame.LineIndex = index;
}

void TVekgBaseScripter::CmdEndEventProcessing(TVekgScriptData& /*frame*/,
                                              const TVekEventScriptLine& /*line*/) {
  EndScript();
}

void TVekgBaseScripter::CmdEraseEvent(TVekgScriptData& frame, const TVekEventScriptLine& /*line*/) {
  if (frame.EventId != 0) {
    WorldEraseEvent(frame.EventId);
  }
}

void TVekgBaseScripter::CmdCallEvent(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  // Checked before a frame is pushed, so an event that keeps calling itself ends in a message and
  // does not grow the stack without limit.
  if (Frames->Count() > kScriptStackLimit) {
    RaiseMessage(SEventStackOverflow);
  }
  const int32_t kind = line.GetArg(0);
  if (kind == 0) {
    PushCommonEvent(line.GetArg(1));
    return;
  }
  int32_t eventId = 0;
  int32_t pageId = 0;
  if (kind == 1) {
    // 10005 stands for the calling frame's own event here; ids read from variables below are taken
    // as they are.
    eventId = line.GetArg(1) == 10005 ? frame.EventId : line.GetArg(1);
    pageId = line.GetArg(2);
  } else {
    eventId = WorldGetVariable(line.GetArg(1));
    pageId = WorldGetVariable(line.GetArg(2));
  }
  PushFrame(WorldMapEventPageScript(eventId, pageId), eventId, true);
}

void TVekgBaseScripter::CmdCallCommonEvent(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  PushCommonEvent(line.GetArg(0));
}

void TVekgBaseScripter::CmdComment(TVekgScriptData& frame, const TVekEventScriptLine& /*line*/) {
  while (const TVekEventScriptLine* next = frame.CurrentLine()) {
    if (next->Code != ecCommentLine) {
      break;
    }
    ++frame.LineIndex;
  }
}

}  // namespace qw
