// What the event interpreter needs of the scenes: the message window and the field's (and other scenes')
// hooks. The world declares them here; the scenes implement them, the start-up code wires them, and tests
// fake them. With nothing wired the interpreter sees a hidden window and hooks that do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qw {

class TVekgScriptData;

// Shared between a script frame and the handles that point into it; the frame clears it when it dies.
struct TScriptFrameAnchor {
  TVekgScriptData* Frame = nullptr;
};

// A result byte of a script frame: the branch byte at one indent of one frame. A window or scene that
// answers a script (choice, inn, battle, shop) writes through it; once the frame is gone (its level ended,
// F10, escape) the handle is dead and writes go nowhere.
class TScriptResultHandle {
 public:
  TScriptResultHandle() = default;
  TScriptResultHandle(const TVekgScriptData& frame, int32_t indent);

  // The frame still exists.
  bool IsLive() const;
  // Stores into the branch byte; false when the frame is gone.
  bool Write(uint8_t value) const;
  // The branch byte, or -1 when the frame is gone.
  int32_t Read() const;
  // The handle points into this frame.
  bool Names(const TVekgScriptData& frame) const;
  int32_t Indent() const { return FIndent; }
  void Reset() { *this = TScriptResultHandle(); }

 private:
  std::weak_ptr<TScriptFrameAnchor> FAnchor;
  int32_t FIndent = 0;
};

// The game's one message window, as the interpreter fills it. Open resets the window's answers (cancel
// choice, result, number input, inn check); the interpreter sets them after the lines.
class IMessageWindow {
 public:
  virtual ~IMessageWindow() = default;

  // Opening, open or closing.
  virtual bool Visible() const = 0;
  // 0 unless closing; 1 on the first frame of closing.
  virtual int32_t CloseStep() const = 0;
  // Up from the previous message: the next Open does not animate.
  virtual bool AlreadyOpen() const = 0;
  virtual void Open() = 0;
  // A one-line window for battle messages.
  virtual void OpenForBattle() = 0;
  // Ignored once 4 lines are held.
  virtual void AddLine(const std::string& text) = 0;
  virtual void AddChoice(const std::string& text) = 0;
  virtual int32_t LineCount() const = 0;
  virtual void Close() = 0;
  virtual void Hide() = 0;

  // 0: cancel does nothing; otherwise cancel answers choice CancelChoice - 1.
  virtual void SetCancelChoice(int32_t cancelChoice) = 0;
  // Where the chosen index goes.
  virtual void SetResult(const TScriptResultHandle& result) = 0;
  virtual const TScriptResultHandle& Result() const = 0;
  // Digits 1..9; the number goes into the variable on confirming.
  virtual void SetNumberInput(int32_t digits, int32_t variableId) = 0;

  // An inn offer: choice 0 costs the price. The interpreter settles it once the window has gone.
  virtual void SetInnCheck(bool innCheck, int32_t price) = 0;
  virtual bool InnCheck() const = 0;
  virtual int32_t InnPrice() const = 0;
};

// What a battle started by a script is given.
struct TScriptBattleRequest {
  int32_t TroopId = 0;
  std::string BackdropName;
  int32_t TerrainId = 0;
  bool SetsBackdrop = true;    // BackdropName and TerrainId apply (else the scene keeps its own)
  bool SetsFormation = false;  // Formation applies (background from the script's text)
  int32_t Formation = 0;
  int32_t Condition = 0;  // TBattleCondition
  bool EscapeAllowed = false;
  bool DefeatHandled = false;
  uint8_t FirstStrike = 0;
  TScriptResultHandle Result;  // receives the TBattleResult
};

struct TScriptShopRequest {
  int32_t ShopKind = 0;
  int32_t MessageSet = 0;
  std::vector<int32_t> Goods;
  TScriptResultHandle Traded;  // 1 when the shop opens, 0 after each trade
};

// The scenes' side of the commands that leave the script's scene or act on it. Each call happens on the
// main thread inside the interpreter's frame step.
class IScriptScenes {
 public:
  virtual ~IScriptScenes() = default;

  // A test play runs and F10 is held now (read from the key state directly).
  virtual bool AbortKeyHeld() = 0;
  // The field's rest after an inn stay was paid.
  virtual void InnRest() = 0;
  // On the field: game over when no member is left alive.
  virtual void CheckPartyDefeated() = 0;

  // The field records a teleport; PerformTeleport carries out a recorded one at once.
  virtual void RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t facing) = 0;
  virtual void PerformTeleport() = 0;
  // Transitions run to completion before they return.
  virtual void EraseScreen(int32_t kind) = 0;
  virtual void ShowScreen(int32_t kind) = 0;
  // The current scene fades out by step.
  virtual void FadeOut(int32_t step) = 0;

  // Each hands the request to its scene and switches to it.
  virtual void EnterBattle(const TScriptBattleRequest& request) = 0;
  virtual void OpenShop(const TScriptShopRequest& request) = 0;
  virtual void OpenNameEntry(int32_t heroId, int32_t initialPage, bool showCurrentName) = 0;
  virtual void OpenSaveScene() = 0;
  virtual void OpenMenu() = 0;
  virtual void GameOver() = 0;
  // Does not return: unwinds to the frame loop, which restarts at the title.
  virtual void ReturnToTitle() = 0;

  // The battle's result byte of the last battle a script started (dead when none).
  virtual TScriptResultHandle BattleResult() = 0;
  // In a battle: the ready queue, five slots of party positions, -1 empty.
  virtual std::vector<int32_t>* ReadyQueue() = 0;
  // In a battle, after the party changed: the status window is laid out anew and the phase set by the
  // battle layout.
  virtual void BattlePartyChanged() = 0;
  // The troop-event interpreter stopped for this frame (the battle's RunEvents flag is cleared).
  virtual void StopBattleEvents() = 0;
};

// Texts waiting to be shown, oldest first: battle messages and level-up messages. Plain data: the
// interpreter's drivers and the battle empty it.
class TVekMessagePool {
 public:
  int32_t Count() const { return static_cast<int32_t>(Texts.size()); }
  void Clear() { Texts.clear(); }
  void Add(const std::string& text) { Texts.push_back(text); }
  // The oldest text, removed; empty when the pool is empty.
  std::string TakeFirst();

  std::vector<std::string> Texts;
};

// Wired by the start-up code (and by tests); null means: no window, hooks that do nothing.
extern IMessageWindow* ScriptMessageWindow;
extern IScriptScenes* ScriptScenes;
extern TVekMessagePool* VekMessagePool;

// The wired window or scenes, or a stand-in that is never visible and does nothing.
IMessageWindow& MessageWindow();
IScriptScenes& Scenes();

}  // namespace qw
