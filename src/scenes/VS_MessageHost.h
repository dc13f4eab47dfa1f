// The message window as the event interpreter sees it (world/ScriptHost.h).
#pragma once

#include "scenes/VS_Message.h"
#include "world/ScriptHost.h"

namespace qw {

// Passes the interpreter's calls on to one message window that it refers to but does not own, so
// the flags, prices and line counts read here come straight from that window. The one thing it
// stores is the result handle: SetResult keeps it for Result() and also gives the window a
// callback holding its own copy. Both ways of opening clear the stored handle, so SetResult has to
// come after Open or OpenForBattle.
class TVekMessageWindowHost final : public IMessageWindow {
 public:
  // Not owned; outlives the host.
  explicit TVekMessageWindowHost(TVekMessageWindow& window) : FWindow(window) {}

  bool Visible() const override { return FWindow.IsVisible(); }
  int32_t CloseStep() const override { return FWindow.CloseStep; }
  bool AlreadyOpen() const override { return FWindow.AlreadyOpen; }
  void Open() override;
  void OpenForBattle() override;
  void AddLine(const std::string& text) override { FWindow.AddLine(text); }
  void AddChoice(const std::string& text) override { FWindow.AddChoice(text); }
  int32_t LineCount() const override { return FWindow.LineCount(); }
  void Close() override { FWindow.Close(); }
  void Hide() override { FWindow.Hide(); }
  void SetCancelChoice(int32_t cancelChoice) override { FWindow.CancelChoice = cancelChoice; }
  void SetResult(const TScriptResultHandle& result) override;
  const TScriptResultHandle& Result() const override { return FResult; }
  void SetNumberInput(int32_t digits, int32_t variableId) override;
  void SetInnCheck(bool innCheck, int32_t price) override;
  bool InnCheck() const override { return FWindow.InnCheck; }
  int32_t InnPrice() const override { return FWindow.InnPrice; }

 private:
  TVekMessageWindow& FWindow;
  TScriptResultHandle FResult;
};

}  // namespace qw
