// Messages, their options, the face beside them, choices and number input: the commands that fill the
// message window and tell it where to put the answer.
#include <algorithm>

#include "world/ScriptWorld.h"
#include "world/VGD_Scripter.h"

namespace qw {

namespace {

// The window takes choices and number input along when the lines fit.
constexpr int32_t kWindowLines = 4;
// Case lines numbered 4 or higher are not offered as choices and end the list.
constexpr int32_t kCancelCase = 4;

// A window that is closing counts as hidden, so callers open it again before they fill it.
bool IsClosingOrHidden(IMessageWindow& window) {
  return !window.Visible() || window.CloseStep() > 0;
}

}  // namespace

// Counts the case lines at the indent of the choices line. Lines at other indents, such as the
// commands inside a case, are passed over, and the first other command at that indent ends the
// count.
int32_t TVekgBaseScripter::CountChoices(const TVekgScriptData& frame, int32_t choicesIndex) const {
  const auto& lines = frame.Lines.Lines();
  const TVekEventScriptLine& choices = *lines[static_cast<size_t>(choicesIndex)];
  int32_t count = 0;
  for (size_t i = static_cast<size_t>(choicesIndex) + 1; i < lines.size(); ++i) {
    const TVekEventScriptLine& line = *lines[i];
    if (line.Code == ecEndOfScript && line.Indent != choices.Indent) {
      break;
    }
    if (line.Indent != choices.Indent) {
      continue;
    }
    if (line.Code != ecChoiceCase) {
      break;
    }
    ++count;
  }
  // With 5 in argument 0 one case line is not a visible choice, so four case lines count as three.
  return choices.GetArg(0) == 5 ? count - 1 : count;
}

void TVekgBaseScripter::CmdShowMessage(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  IMessageWindow& window = MessageWindow();
  WorldSetFaceInMessage(true);
  window.Open();
  window.AddLine(line.Text);
  // LineIndex moves past each line taken into the window, so the interpreter does not run it as a
  // command of its own.
  while (const TVekEventScriptLine* next = frame.CurrentLine()) {
    if (next->Code != ecMessageLine) {
      break;
    }
    window.AddLine(next->Text);
    ++frame.LineIndex;
  }
  WaitMessage = 1;
  const TVekEventScriptLine* next = frame.CurrentLine();
  if (next == nullptr) {
    return;
  }
  if (next->Code == ecShowChoices) {
    // Two text lines and two choices fill the four lines. Three and two do not fit, so the choices
    // command stays in place to run by itself.
    if (window.LineCount() + CountChoices(frame, frame.LineIndex) <= kWindowLines) {
      // This has to come before the call: CmdShowChoices looks for case lines from LineIndex on
      // and would stop at once on the choices line itself.
      ++frame.LineIndex;
      CmdShowChoices(frame, *next);
    }
  } else if (next->Code == ecInputNumber && window.LineCount() < kWindowLines) {
    ++frame.LineIndex;
    CmdInputNumber(frame, *next);
  }
}

void TVekgBaseScripter::CmdMessageOptions(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  WorldSetMessageOptions(line.GetArg(0), line.GetArg(1), line.GetArg(2), line.GetArg(3));
}

void TVekgBaseScripter::CmdSetFace(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  WorldSetFace(line.Text, line.GetArg(0), line.GetArg(1), static_cast<uint8_t>(line.GetArg(2)));
}

void TVekgBaseScripter::CmdShowChoices(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  IMessageWindow& window = MessageWindow();
  if (IsClosingOrHidden(window)) {
    WorldSetFaceInMessage(true);
    window.Open();
  }
  window.SetCancelChoice(line.GetArg(0));
  const auto& lines = frame.Lines.Lines();
  for (size_t i = static_cast<size_t>(std::max(frame.LineIndex, 0)); i < lines.size(); ++i) {
    const TVekEventScriptLine& next = *lines[i];
    if (next.Code == ecEndOfScript && next.Indent != line.Indent) {
      break;
    }
    if (next.Indent != line.Indent) {
      continue;
    }
    if (next.Code != ecChoiceCase || next.GetArg(0) >= kCancelCase) {
      break;
    }
    window.AddChoice(next.Text);
  }
  WaitMessage = 1;
  frame.GrowForIndent(line.Indent);
  // Until the window answers, no case enters.
  frame.SetBranchByte(line.Indent, 255);
  // The handle is built from this frame and indent, the place of the byte set above, so the answer
  // can replace the 255 and let the matching CmdChoiceCase enter.
  window.SetResult(TScriptResultHandle(frame, line.Indent));
}

void TVekgBaseScripter::CmdChoiceCase(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  EnterCase(frame, line, line.GetArg(0));
}

void TVekgBaseScripter::CmdInputNumber(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  IMessageWindow& window = MessageWindow();
  if (IsClosingOrHidden(window)) {
    WorldSetFaceInMessage(true);
    window.Open();
  }
  // Argument 0 is kept within 1 to 9, so 0 becomes 1 and 12 becomes 9.
  window.SetNumberInput(std::clamp(line.GetArg(0), 1, 9), line.GetArg(1));
  WaitMessage = 1;
}

}  // namespace qw
