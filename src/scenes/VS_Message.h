// The game's one message window, which types a message a piece per frame and ends with a key, a choice,
// a number input or by itself, and the pool of texts that the battle and level-up messages queue.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/GameWindows.h"
#include "scenes/VS_StdWindows.h"

namespace qw {

// Receives the chosen choice index in the calling script's frame; empty when nobody waits for it. The
// script side makes it check that its frame still exists.
using TResultSink = std::function<void(uint8_t)>;

class TVekMessageWindow : public TVekWindow {
 public:
  static constexpr int32_t kMaxLines = 4;

  TVekMessageWindow();

  // Prepares a new message.
  void Open();
  // A one-line battle message: no animation, two single-byte characters a frame.
  void OpenForBattle();
  // Appends one line after expanding its hero-name and variable codes; ignored when 4 lines are held.
  void AddLine(const std::string& text);
  // A choice line ("  " + text); the first sets the cursor rows to start at it.
  void AddChoice(const std::string& text);
  int32_t LineCount() const { return static_cast<int32_t>(Lines.size()); }
  // Opens the gold window in the corner away from the message (field only).
  void ShowGold();
  // The number of a "[n]" at pos (the byte after the code letter), or -1 without one; pos moves past it.
  static int32_t ReadCodeNumber(std::string_view text, size_t& pos);

  void Hide() override;
  void Close() override;
  void Update() override;
  void Draw() override;

  TVekGoldWindow GoldWindow;
  std::vector<std::string> Lines;
  int32_t LineIndex = 0;
  int32_t ByteIndex = 0;
  int32_t PenX = 0;
  int32_t Position = 0;
  int32_t TextColor = 0;
  int32_t Speed = 1;
  int32_t Wait = 0;
  bool WaitForKey = false;
  bool CloseWithoutKey = false;
  int32_t CancelChoice = 0;
  TResultSink ResultPtr;
  int32_t NumberValue = 0;
  int32_t NumberDigits = 0;
  int32_t NumberVariable = 0;
  bool InnCheck = false;
  int32_t InnPrice = 0;
  bool AlreadyOpen = false;

 private:
  void ResetTyping();
  // One step of typing; true when the frame ends.
  bool TypeStep(bool& instant);
  // Moves to the next line once the current one is out; true when every line is out.
  bool FinishLineIfDone();
  // The frame after the last piece: choices get their cursor.
  void AllLinesOut();
  void EndHandling();
  void StartNumberInput();
  void RunNumberInput();
  void RunChoices();
  std::string NumberText() const;
  int32_t SafeDigits() const;
  bool FaceOnLeft() const;
  void Answer(int32_t index);
};

// The game's message window: owned by the start-up code, set while it lives. The message pool is the
// interpreter's (world/ScriptHost.h).
extern TVekMessageWindow* VekMessageWindow;

// Expands the add-time codes of one message line: \N[n] hero names, \V[n] variables, \_ narrow space;
// "\\" stays; double-byte characters are copied whole and never read as codes.
std::string ExpandMessageLine(const std::string& text);

}  // namespace qw
