/*
 * Types a message into its window piece by piece and then waits for the key, choice or number that
 * ends it. Open or OpenForBattle comes first because it clears the former message; lines, choices
 * and number settings are added after it. Each Update passes the opening animation, the frame wait
 * and the key wait, and then calls TypeStep until a step ends the frame. Once every line is out,
 * EndHandling takes over and finally closes the window. LineIndex, ByteIndex and PenX hold the
 * typing position between frames.
 */
#include "scenes/VS_Message.h"

#include <algorithm>
#include <string>

#include "data/VD_System.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_MessageCodes.h"
#include "scenes/VS_World.h"

namespace qw {

TVekMessageWindow* VekMessageWindow = nullptr;

namespace {

// A piece is drawn only while the pen before it is within the limit, so these bound the start of a
// piece and not its end. A face takes 72 pixels from the line.
constexpr int32_t kTextLimit = 298;
constexpr int32_t kTextLimitWithFace = 226;
// Digits an int32 can hold whole.
constexpr int32_t kMaxDigits = 9;

bool NewlyPressed(TInputButton button) {
  return Input != nullptr && Input->IsPressed(button);
}

bool Repeated(TInputButton button) {
  return Input != nullptr && Input->IsRepeated(button);
}

}  // namespace

TVekMessageWindow::TVekMessageWindow() {
  Position = MessagePosition();
}

bool TVekMessageWindow::FaceOnLeft() const {
  return FaceShown() && !FaceOnRight();
}

// Has to follow the window's Setup, because CursorWidth is worked out from Width: 320 gives 292.
// It also drops the last message's result sink, number input and inn check, so callers set these
// after opening.
void TVekMessageWindow::ResetTyping() {
  Lines.clear();
  Columns = 1;
  Count = 0;
  MarginLeft = 14;
  CursorWidth = Width - 28;
  LineIndex = 0;
  ByteIndex = 0;
  PenX = 0;
  TextColor = 0;
  Speed = 1;
  Wait = 0;
  WaitForKey = false;
  CloseWithoutKey = false;
  CancelChoice = 0;
  ResultPtr = nullptr;
  NumberValue = 0;
  NumberDigits = 0;
  NumberVariable = 0;
  InnCheck = false;
  InnPrice = 0;
}

void TVekMessageWindow::Open() {
  if (!SceneIsField()) {
    Position = 0;
    Setup(0, 0, 320, 80, false);
  } else {
    Position = MessagePosition();
    if (MessageAvoidParty()) {
      // Positions 0, 1 and 2 put the window at y 0, 80 and 160. From the middle it goes to the top
      // when the party stands at 120 or lower on the screen, otherwise to the bottom. From the top
      // or bottom it moves only if needed: a party at 160 sends it to the top, one at 100 to the
      // bottom, and one at 130 leaves it alone.
      const int32_t sy = PartyScreenPoint().Y;
      if (Position == 1) {
        Position = sy >= 120 ? 0 : 2;
      } else {
        if (sy <= 112) {
          Position = 2;
        }
        if (sy > 151) {
          Position = 0;
        }
      }
    }
    // Only the first of several messages in a row is animated; Hide clears AlreadyOpen for the
    // next one.
    Setup(0, Position * 80, 320, 80, !AlreadyOpen);
    AlreadyOpen = true;
    if (MessageTransparent()) {
      FrameSheet.FillRect(FrameSheet.BoundsRect(), 0);
      // The clean copy is blanked too, or restoring a piece from it would bring the frame back.
      CleanFrame.FillRect(CleanFrame.BoundsRect(), 0);
    }
  }
  ResetTyping();
}

void TVekMessageWindow::OpenForBattle() {
  Position = 0;
  Setup(0, 0, 320, 32, false);
  ResetTyping();
  // Set last, since ResetTyping puts Speed to 1.
  Speed = 0;
}

void TVekMessageWindow::AddLine(const std::string& text) {
  if (LineCount() >= kMaxLines) {
    return;
  }
  // A gold code that starts the first line opens the gold window at once, before any typing. The
  // code stays in the line, but when it is typed ShowGold finds the window already up and returns.
  if (Lines.empty() && text.size() >= 2 && text[0] == '\\' && text[1] == '$') {
    ShowGold();
  }
  Lines.push_back(ExpandMessageLine(text));
}

void TVekMessageWindow::AddChoice(const std::string& text) {
  if (Count == 0) {
    // The first choice fixes the cursor's top row, so text lines must be added before choices.
    // After two text lines it is 2 * 16 + 8 = 40.
    MarginTop = LineCount() * 16 + 8;
  }
  if (LineCount() < kMaxLines) {
    Lines.push_back("  " + text);
  }
  ++Count;
}

void TVekMessageWindow::ShowGold() {
  if (!SceneIsField()) {
    return;
  }
  if (GoldWindow.IsVisible() && GoldWindow.CloseStep == 0) {
    return;
  }
  bool animate = true;
  // A gold window caught at close step 1 is put back without the opening animation.
  if (GoldWindow.CloseStep == 1) {
    GoldWindow.Hide();
    animate = false;
  }
  // The gold window takes the bottom corner (208 + 32 = 240) when the message is at the top, and
  // the top corner otherwise.
  GoldWindow.SetupAndRefresh(232, Position == 0 ? 208 : 0, 88, 32, animate);
}

void TVekMessageWindow::Hide() {
  Lines.clear();
  GoldWindow.Hide();
  AlreadyOpen = false;
  TVekWindow::Hide();
}

void TVekMessageWindow::Close() {
  GoldWindow.Close();
  // In battle the window goes at once, without a closing animation.
  if (CurrentSceneId() == scBattle) {
    Hide();
  } else {
    TVekWindow::Close();
  }
}

void TVekMessageWindow::Update() {
  if (!IsVisible()) {
    return;
  }
  TVekWindow::Update();
  GoldWindow.Update();
  if (!IsVisible() || OpenStep != 8) {
    return;
  }
  // Each waiting frame ends here, so a Wait of 15 holds typing back for 15 updates.
  if (Wait > 0) {
    --Wait;
    return;
  }
  if (WaitForKey) {
    if (!NewlyPressed(ibDecision) && !NewlyPressed(ibCancel)) {
      return;
    }
    WaitForKey = false;
  }
  bool instant = InstantMessages();
  // A false from TypeStep means more can be typed in this same frame, which is how instant text
  // appears at once.
  while (LineIndex < LineCount()) {
    if (TypeStep(instant)) {
      return;
    }
  }
  EndHandling();
}

bool TVekMessageWindow::FinishLineIfDone() {
  if (LineIndex < LineCount() && ByteIndex >= static_cast<int32_t>(Lines[LineIndex].size())) {
    ByteIndex = 0;
    PenX = 0;
    ++LineIndex;
  }
  return LineIndex >= LineCount();
}

// The counter restarts so that the arrow's blinking begins with its visible half. With a face the
// choice cursor shrinks to 220 pixels and starts at 86 if the face is on the left. The wait of at
// least 1 keeps EndHandling out of this frame.
void TVekMessageWindow::AllLinesOut() {
  FrameCounter = 0;
  if (Count > 0) {
    if (FaceShown()) {
      CursorWidth = Width - 100;
      MarginLeft = FaceOnRight() ? 14 : 86;
    }
    ActivateCursor(true);
  }
  Wait = std::max(Wait, 1);
}

bool TVekMessageWindow::TypeStep(bool& instant) {
  // Each line begins with the general setting again, so an instant code lasts to the end of its
  // line at most.
  if (ByteIndex == 0) {
    instant = InstantMessages();
  }
  const std::string& line = Lines[LineIndex];
  if (line.empty()) {
    if (FinishLineIfDone()) {
      AllLinesOut();
      return true;
    }
    return false;
  }
  const auto at = static_cast<size_t>(ByteIndex);
  if (line[at] == '\\') {
    const TTypingCode code = TypingCodeAt(line, at);
    if (code == TTypingCode::Color || code == TTypingCode::Speed) {
      size_t pos = at + 2;
      // A code without a number reads as -1: the color then stays as it was, while the speed
      // becomes 1. A color of 25 is ignored, a speed of 30 becomes 20. Neither code costs a frame.
      const int32_t n = ReadCodeNumber(line, pos);
      ByteIndex = static_cast<int32_t>(pos);
      if (code == TTypingCode::Color) {
        if (n >= 0 && n <= 19) {
          TextColor = n;
        }
      } else {
        Speed = std::clamp(n, 1, 20);
      }
      if (FinishLineIfDone()) {
        AllLinesOut();
        return true;
      }
      return false;
    }
    if (code == TTypingCode::Backslash) {
      ++ByteIndex;  // the second backslash is typed as a character below
    } else {
      switch (code) {
        case TTypingCode::WaitKey:
          WaitForKey = true;
          break;
        case TTypingCode::Gold:
          ShowGold();
          break;
        case TTypingCode::ShortWait:
          if (!instant) {
            Wait = 15;
          }
          break;
        case TTypingCode::LongWait:
          if (!instant) {
            Wait = 60;
          }
          break;
        case TTypingCode::InstantOn:
          instant = true;
          break;
        case TTypingCode::InstantOff:
          instant = false;
          break;
        case TTypingCode::CloseAuto:
          CloseWithoutKey = true;
          break;
        default:
          break;
      }
      if (WaitForKey) {
        FrameCounter = 0;
      }
      // A backslash as the line's last byte has no code letter after it, so the step is cut at the
      // line's end.
      ByteIndex = std::min(ByteIndex + 2, static_cast<int32_t>(line.size()));
      if (FinishLineIfDone()) {
        AllLinesOut();
        return true;
      }
      if (instant) {
        return false;
      }
      Wait = std::max(Wait, Speed - 1);
      return true;
    }
  }
  const size_t length = PieceLength(line, static_cast<size_t>(ByteIndex), Speed);
  const std::string_view piece = std::string_view(line).substr(static_cast<size_t>(ByteIndex), length);
  const int32_t limit = FaceShown() ? kTextLimitWithFace : kTextLimit;
  if (PenX <= limit) {
    const int32_t x = FaceOnLeft() ? PenX + 80 : PenX + 8;
    DrawText(x, LineIndex * 16 + 8, piece, TextColor, true);
  }
  // The position moves on even when the piece was too far right to draw, so that an overlong line
  // still ends.
  ByteIndex += static_cast<int32_t>(length);
  PenX += PieceAdvance(piece);
  if (FinishLineIfDone()) {
    AllLinesOut();
    return true;
  }
  if (instant) {
    return false;
  }
  if (Speed >= 2) {
    // The division rounds down: at speed 3 a single-byte character waits 1 extra frame and a
    // double-byte one 3.
    Wait = std::max(Wait, static_cast<int32_t>(length) * Speed / 2);
  }
  return true;
}

int32_t TVekMessageWindow::SafeDigits() const {
  return std::clamp(NumberDigits, 0, kMaxDigits);
}

// Always gives exactly the wanted number of digits: for four, 42 becomes "0042" and 12345 becomes
// "2345". Negative values show as zeros.
std::string TVekMessageWindow::NumberText() const {
  std::string digits = std::to_string(std::max(NumberValue, 0));
  const auto wanted = static_cast<size_t>(SafeDigits());
  if (digits.size() < wanted) {
    digits.insert(0, wanted - digits.size(), '0');
  } else if (digits.size() > wanted) {
    digits.erase(0, digits.size() - wanted);
  }
  return digits;
}

void TVekMessageWindow::StartNumberInput() {
  // Each digit is a column of its own, so Index is the digit's place from the left.
  Columns = SafeDigits();
  Count = Columns;
  MarginLeft = FaceOnLeft() ? 92 : 20;
  MarginTop = LineCount() * 16 + 8;
  CursorWidth = 6;
  ColumnWidth = 12;
  ActivateCursor(true);
}

void TVekMessageWindow::RunNumberInput() {
  const bool up = Repeated(ibUp);
  const bool down = Repeated(ibDown);
  if ((up || down) && Index >= 0 && Index < SafeDigits()) {
    std::string digits = NumberText();
    int32_t digit = digits[static_cast<size_t>(Index)] - '0';
    if (up) {
      digit = (digit + 1) % 10;
    } else {
      // Adding 9 steps down without going negative: 0 becomes 9, and 3 becomes 2.
      digit = (digit + 9) % 10;
    }
    digits[static_cast<size_t>(Index)] = static_cast<char>('0' + digit);
    PlaySystemSound(seCursor);
    // At most nine digits are held, so the edited text always fits and the parse can't fail.
    ParseCodeInteger(digits, NumberValue);
  }
  if (NewlyPressed(ibDecision)) {
    PlaySystemSound(seDecision);
    SetVariableValue(NumberVariable, NumberValue);
    Close();
  }
}

void TVekMessageWindow::Answer(int32_t index) {
  if (ResultPtr) {
    ResultPtr(static_cast<uint8_t>(index));
  }
}

void TVekMessageWindow::RunChoices() {
  if (NewlyPressed(ibDecision)) {
    // Only the first choice costs the inn price; without enough gold the buzzer sounds and the
    // question stays open.
    if (InnCheck && Index == 0 && PartyGold() < InnPrice) {
      PlaySystemSound(seBuzzer);
    } else {
      PlaySystemSound(seDecision);
      Answer(Index);
      Close();
    }
  }
  if (NewlyPressed(ibCancel) && CancelChoice != 0) {
    PlaySystemSound(seCancel);
    // CancelChoice counts from 1, with 0 meaning that Cancel is ignored, so 2 answers with index
    // 1.
    Answer(CancelChoice - 1);
    Close();
  }
}

void TVekMessageWindow::EndHandling() {
  // The first pass only sets up the digits and their cursor; keys act on them from the next
  // Update.
  if (!CursorActive && NumberDigits > 0) {
    StartNumberInput();
  } else if (CursorActive && NumberDigits > 0) {
    RunNumberInput();
  } else if (CursorActive) {
    RunChoices();
  } else if (CloseWithoutKey || NewlyPressed(ibDecision) || NewlyPressed(ibCancel)) {
    Close();
  }
}

void TVekMessageWindow::Draw() {
  if (CursorActive && NumberDigits > 0 && IsVisible()) {
    DrawCell(Index, true);
    Contents.FillRect(GetItemRect(Index), 0);
    const std::string digits = NumberText();
    for (size_t i = 0; i < digits.size(); ++i) {
      // The step of 12 has to equal ColumnWidth, or the digits would drift away from the cursor.
      DrawText(MarginLeft + 12 * static_cast<int32_t>(i), LineIndex * 16 + 8, digits.substr(i, 1), 0, true);
    }
  }
  TVekWindow::Draw();
  if (IsVisible() && OpenStep == 8 && MainDraw != nullptr) {
    TTavlenBoard& board = MainDraw->Board();
    TTavlenSheet* face = FaceSheet();
    if (FaceShown() && face != nullptr) {
      board.Draw(FaceOnRight() ? X + 256 : X + 16, Y + 16, *face, Rect(0, 0, 48, 48));
    }
    const bool numberInput = CursorActive && NumberDigits > 0;
    // The arrow shows for 20 frames and hides for 20, and only where a key press carries the
    // message on.
    if (!CursorActive && !numberInput && !CloseWithoutKey && (FrameCounter / 20) % 2 == 0 &&
        (WaitForKey || LineIndex >= LineCount())) {
      SceneSystemGraphic().DrawDownArrow(board, X + Width / 2 - 8, Y + Height - 8);
    }
  }
  GoldWindow.Draw();
}

}  // namespace qw
