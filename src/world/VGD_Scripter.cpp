// The interpreter's machinery: frames and their save form, the gates of one step, the end of a level and
// the three drivers. The commands live in VGD_Cmd*.cpp.
#include "world/VGD_Scripter.h"

#include <algorithm>

#include "data/ErrorMessage.h"
#include "data/VD_CmnEvent.h"
#include "media/MultiInput.h"
#include "world/ScriptWorld.h"

namespace qw {

// TVekgScriptData

TVekgScriptData::TVekgScriptData(int32_t id)
    : TCatalogItem(id), FAnchor(std::make_shared<TScriptFrameAnchor>()) {
  // Result handles hold the anchor instead of the frame, so they can outlive the frame and still
  // find out that it is gone.
  FAnchor->Frame = this;
  SetDefaults();
}

TVekgScriptData::~TVekgScriptData() {
  // Someone may still share the anchor at this moment, so the pointer is cleared for them instead
  // of being left to dangle.
  FAnchor->Frame = nullptr;
}

// The block calls for 2 and 22 take the counts of 1 and 21 as an argument, so a count has to be
// current before its block is described.
void TVekgScriptData::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  switch (id) {
    case 1:
      d.SetInteger(&PackedSize, 0);
      break;
    case 2:
      d.SetHeapBlock(&PackedScript, PackedSize);
      break;
    case 11:
      d.SetInteger(&LineIndex, 0);
      break;
    case 12:
      d.SetInteger(&EventId, 0);
      break;
    case 13:
      d.SetByte(&StartedByDecision, 0);
      break;
    case 14:
      d.SetByte(&ReleasesEvent, 0);
      break;
    case 21:
      d.SetInteger(&BranchCount, 0);
      break;
    case 22:
      d.SetHeapBlock(&BranchBytes, BranchCount);
      break;
    default:
      break;
  }
  (void)reading;
}

// The anchor stays as it is, so handles to this frame remain live through a reset.
void TVekgScriptData::SetDefaults() {
  PackedSize = 0;
  PackedScript.clear();
  Lines.Clear();
  LineIndex = 0;
  EventId = 0;
  StartedByDecision = 0;
  ReleasesEvent = 0;
  BranchCount = 0;
  BranchBytes.clear();
}

void TVekgScriptData::LoadFromStream(TStream& stream) {
  TCatalogItem::LoadFromStream(stream);
  // The blocks hold what they hold, whatever the counts said.
  PackedSize = static_cast<int32_t>(PackedScript.size());
  // GrowBranchBytes goes by BranchCount and the byte accessors by the block's size, so the two
  // must agree before a script runs on.
  BranchCount = static_cast<int32_t>(BranchBytes.size());
  UnpackScript();
}

// The base class writes PackedScript and PackedSize through DescribeField, so the lines must be
// packed before it is called.
void TVekgScriptData::SaveToStream(TStream& stream) {
  PackScript();
  BranchCount = static_cast<int32_t>(BranchBytes.size());
  TCatalogItem::SaveToStream(stream);
  // Only needed around saving.
  PackedScript.clear();
  PackedSize = 0;
}

// Never shrinks, so bytes already set keep their values. Growing from 2 to 4 leaves bytes 0 and 1
// alone and sets 2 and 3 to 255.
void TVekgScriptData::GrowBranchBytes(int32_t count) {
  if (count > BranchCount && count <= kMaxBranchBytes) {
    BranchBytes.resize(static_cast<size_t>(count), 255);
    BranchCount = count;
  }
}

// The range test comes before the addition, so the largest int32_t cannot overflow. Indent 3 asks
// for 4 bytes, and indent 4095 is the last one accepted.
void TVekgScriptData::GrowForIndent(int32_t indent) {
  if (indent >= 0 && indent < kMaxBranchBytes) {
    GrowBranchBytes(indent + 1);
  }
}

uint8_t TVekgScriptData::GetBranchByte(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(BranchBytes.size())
             ? BranchBytes[static_cast<size_t>(index)]
             : 255;
}

void TVekgScriptData::SetBranchByte(int32_t index, uint8_t value) {
  if (index >= 0 && index < static_cast<int32_t>(BranchBytes.size())) {
    BranchBytes[static_cast<size_t>(index)] = value;
  }
}

void TVekgScriptData::PackScript() {
  TMemoryStream packed;
  Lines.SaveToStream(packed);
  PackedScript = packed.Bytes();
  PackedSize = static_cast<int32_t>(PackedScript.size());
}

// Only a read error is absorbed; other exceptions pass on. The packed copy is dropped afterwards
// because the script runs from Lines.
void TVekgScriptData::UnpackScript() {
  TMemoryStream packed(PackedScript);
  try {
    Lines.LoadFromStream(packed);
  } catch (const EReadError&) {
    // A damaged script keeps the lines before the damage; a missing end acts as the end.
  }
  PackedScript.clear();
  PackedSize = 0;
}

const TVekEventScriptLine* TVekgScriptData::CurrentLine() const {
  if (LineIndex < 0 || LineIndex >= Lines.Count()) {
    return nullptr;
  }
  return Lines.Lines()[static_cast<size_t>(LineIndex)].get();
}

// TVekgScriptDataList

TVekgScriptData& TVekgScriptDataList::GetFrame(int32_t index) const {
  // GetTopFrame passes -1 for an empty stack, which ends in the error below.
  if (index >= 0) {
    if (TVekgScriptData* frame = ItemByIndex(index)) {
      return *frame;
    }
  }
  RaiseMessage(SMissingEvent);
}

TVekgScriptData& TVekgScriptDataList::Push() {
  return Add();
}

void TVekgScriptDataList::Pop() {
  if (!FItems.empty()) {
    FItems.pop_back();
  }
}

void TVekgScriptDataList::Renumber() {
  for (size_t i = 0; i < FItems.size(); ++i) {
    FItems[i]->SetId(static_cast<int32_t>(i) + 1);
  }
}

// TScriptResultHandle

TScriptResultHandle::TScriptResultHandle(const TVekgScriptData& frame, int32_t indent)
    : FAnchor(frame.Anchor()), FIndent(indent) {}

// The anchor expires with its last owner, and Frame is null when the frame died while someone else
// still held the anchor.
bool TScriptResultHandle::IsLive() const {
  const auto anchor = FAnchor.lock();
  return anchor && anchor->Frame != nullptr;
}

// True means that the frame still exists, not that the byte was stored: SetBranchByte ignores an
// index outside the bytes held.
bool TScriptResultHandle::Write(uint8_t value) const {
  const auto anchor = FAnchor.lock();
  if (!anchor || anchor->Frame == nullptr) {
    return false;
  }
  anchor->Frame->SetBranchByte(FIndent, value);
  return true;
}

// The -1 of a lost frame differs from every byte value, 255 included, so a test for a particular
// result fails on it.
int32_t TScriptResultHandle::Read() const {
  const auto anchor = FAnchor.lock();
  if (!anchor || anchor->Frame == nullptr) {
    return -1;
  }
  return anchor->Frame->GetBranchByte(FIndent);
}

bool TScriptResultHandle::Names(const TVekgScriptData& frame) const {
  const auto anchor = FAnchor.lock();
  return anchor && anchor->Frame == &frame;
}

// TVekgBaseScripter

TVekgBaseScripter::TVekgBaseScripter() : Frames(std::make_unique<TVekgScriptDataList>()) {}

void TVekgBaseScripter::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  switch (id) {
    case 1:
      d.SetCatalog(Frames.get());
      break;
    case 4:
      d.SetByte(&WaitMessage, 0);
      break;
    case 11:
      d.SetByte(&EndIfEscaped, 0);
      break;
    case 13:
      d.SetByte(&WaitAllMoves, 0);
      break;
    case 21:
      d.SetByte(&KeyWait, 0);
      break;
    case 22:
      // The variable id is saved twice, as its low byte and in full. Id 300 writes 300 & 0xFF = 44
      // here and 300 in chunk 51, and LoadFromStream prefers the full one.
      if (!reading) {
        FKeyVariableLow = static_cast<uint8_t>(KeyVariable & 0xFF);
      }
      d.SetByte(&FKeyVariableLow, 0);
      break;
    case 23:
      d.SetByte(&KeyDirections, 0);
      break;
    case 24:
      d.SetByte(&KeyDecision, 0);
      break;
    case 25:
      d.SetByte(&KeyCancel, 0);
      break;
    case 26:
      d.SetByte(&KeyNumbers, 0);
      break;
    case 27:
      d.SetByte(&KeyOperators, 0);
      break;
    case 31:
      d.SetInteger(&WaitFrames, 0);
      break;
    case 32:
      d.SetInteger(&KeyTimeVariable, 0);
      break;
    case 41:
      d.SetByte(&KeyTimed, 0);
      break;
    case 42:
      d.SetByte(&DecisionWait, 0);
      break;
    case 51:
      if (!reading) {
        FKeyVariableFull = KeyVariable;
      }
      d.SetInteger(&FKeyVariableFull, 0);
      break;
    default:
      break;
  }
}

// The two save copies of KeyVariable are reset as well, so that a chunk absent from a record reads
// as 0 and not as an earlier value.
void TVekgBaseScripter::SetDefaults() {
  Frames->Clear();
  WaitMessage = 0;
  EndIfEscaped = 0;
  WaitAllMoves = 0;
  KeyWait = 0;
  KeyVariable = 0;
  KeyDirections = 0;
  KeyDecision = 0;
  KeyCancel = 0;
  WaitFrames = 0;
  DecisionWait = 0;
  KeyTimed = 0;
  KeyTimeVariable = 0;
  KeyElapsed = 0;
  KeyNumbers = 0;
  KeyOperators = 0;
  FKeyVariableLow = 0;
  FKeyVariableFull = 0;
}

void TVekgBaseScripter::LoadFromStream(TStream& stream) {
  // Comes before the stamp test so that a dropped record leaves an empty stack and no waits
  // behind.
  SetDefaults();
  if (!WorldMapStampMatches()) {
    // Saved on a map whose file has changed since: the script is dropped.
    return;
  }
  TCatalogBaseItem::LoadFromStream(stream);
  // Our own full chunk wins; a save without it keeps the low byte.
  KeyVariable = FKeyVariableFull != 0 ? FKeyVariableFull : FKeyVariableLow;
  // Depths are positions: whatever ids the file gave, the frames count 1..n from the bottom.
  Frames->Renumber();
  if (WaitFrames < 0) {
    WaitFrames = 0;
  }
}

TVekgCharacter& TVekgBaseScripter::GetCharacter(int32_t targetId, const TVekgScriptData& frame) const {
  switch (targetId) {
    case 10001:
      return WorldPartyCharacter();
    case 10002:
    case 10003:
    case 10004:
      // Maps 10002, 10003 and 10004 to the vehicles 1, 2 and 3.
      return WorldVehicle(targetId - 10001);
    case 10005:
      return WorldMapEvent(frame.EventId);
    default:
      return WorldMapEvent(targetId);
  }
}

// Raises SMissingEvent on an empty stack, so callers test IsRunning or the frame count first.
TVekgScriptData& TVekgBaseScripter::GetTopFrame() const {
  return Frames->GetFrame(Frames->Count() - 1);
}

// The groups are tested in a fixed order and a later match overwrites an earlier one: with both
// groups enabled, cancel pressed together with a direction gives 6.
int32_t TVekgBaseScripter::GetKeyCode(bool newlyPressed) const {
  if (Input == nullptr) {
    return 0;
  }
  const TInputSet keys = newlyPressed ? Input->Pressed() : Input->Held();
  const auto down = [keys](int32_t button) { return (keys & ButtonBit(button)) != 0; };
  int32_t code = 0;
  if (KeyDirections != 0) {
    if (newlyPressed) {
      // The position in this array plus 1 is the code, and the last match wins: down and up
      // pressed together give 4.
      const std::array<int32_t, 4> order = {ibDown, ibLeft, ibRight, ibUp};
      for (size_t i = 0; i < order.size(); ++i) {
        if (down(order[i])) {
          code = static_cast<int32_t>(i) + 1;
        }
      }
    } else if (Input->Direction() != 0) {
      // Halving turns a direction of 2 into code 1 and one of 8 into code 4, the range of the
      // array above.
      code = Input->Direction() / 2;
    }
  }
  if (KeyDecision != 0 && down(ibDecision)) {
    code = 5;
  }
  if (KeyCancel != 0 && down(ibCancel)) {
    code = 6;
  }
  if (KeyNumbers != 0) {
    for (int32_t button = ibDigit0; button <= ibDigit9; ++button) {
      if (down(button)) {
        code = button;
      }
    }
  }
  if (KeyOperators != 0) {
    for (int32_t button = ibAdd; button <= ibDecimal; ++button) {
      if (down(button)) {
        code = button;
      }
    }
  }
  return code;
}

namespace {

bool IsMessageGated(int32_t code) {
  return code == ecShowMessage || code == ecMessageOptions || code == ecSetFace || code == ecShowChoices ||
         code == ecInputNumber;
}

bool IsSceneGated(int32_t code) {
  switch (code) {
    case ecStartBattle:
    case ecOpenShop:
    case ecEnterHeroName:
    case ecTeleport:
    case ecRecallToPlace:
    case ecEraseScreen:
    case ecShowScreen:
    case ecShowPicture:
    case ecMovePicture:
    case ecErasePicture:
    case ecPlayMovie:
    case ecCallSaveScene:
    case ecCallMenuScene:
    case ecGameOver:
    case ecReturnToTitle:
      return true;
    default:
      return false;
  }
}

// Commands that change only what page conditions test, or touch nothing of the map: a page refresh they
// ask for may wait until a command that could look at the pages.
bool IsPageBlind(int32_t code) {
  switch (code) {
    case ecControlSwitches:
    case ecControlVariables:
    case ecControlTimer:
    case ecChangeGold:
    case ecChangeItems:
    case ecConditionalBranch:
    case ecElse:
    case ecLabel:
    case ecJumpToLabel:
    case ecLoop:
    case ecEndLoop:
    case ecBreakLoop:
    case ecComment:
    case ecCommentLine:
      return true;
    default:
      // A code without a table entry runs no handler, so there is nothing that could look at the
      // pages.
      return TVekgBaseScripter::FindCommand(code) == nullptr;
  }
}

}  // namespace

// Works through the pending waits first and runs a line only when none holds it back. False makes
// the driver leave its loop for this frame; true lets it go on, also after a level has ended by
// running past its last line.
bool TVekgBaseScripter::ExecuteCommand() {
  if (!IsRunning()) {
    return false;
  }
  IMessageWindow& window = MessageWindow();
  if (EndIfEscaped != 0) {
    // Cleared before the result is read, so one battle is tested just once. A result of 1 ends
    // this script level.
    EndIfEscaped = 0;
    if (Scenes().BattleResult().Read() == 1) {
      EndScript();
      return false;
    }
  }
  if (window.InnCheck()) {
    if (window.Visible()) {
      return false;
    }
    // The handle and the price are taken before SetInnCheck resets the offer. A result of 0
    // charges the price and rests; a handle whose frame is gone reads -1 and charges nothing.
    const TScriptResultHandle result = window.Result();
    const int32_t price = window.InnPrice();
    window.SetInnCheck(false, 0);
    if (result.Read() == 0) {
      WorldRemoveGold(price);
      Scenes().InnRest();
    }
  }
  if (WaitAllMoves != 0) {
    if (WorldAnyForcedRouteRunning()) {
      return false;
    }
    WaitAllMoves = 0;
  }
  if (KeyWait != 0) {
    if (window.Visible()) {
      return false;
    }
    // The variable is written on each pass, so it holds 0 while no enabled key is pressed, and
    // page conditions can see that.
    WorldSetVariable(KeyVariable, GetKeyCode(true));
    WorldRefreshEvents();
    if (WorldGetVariable(KeyVariable) == 0) {
      return false;
    }
    KeyWait = 0;
    if (KeyTimed != 0) {
      // Integer division in steps of six passes: 65 counted passes store 10.
      WorldSetVariable(KeyTimeVariable, KeyElapsed / 6);
    }
  }
  if (DecisionWait != 0) {
    if (window.Visible()) {
      return false;
    }
    // The decision key ends this wait even when its key group is off; otherwise a newly pressed
    // key of an enabled group is needed.
    const bool decision = Input != nullptr && Input->IsPressed(ibDecision);
    if (!decision && GetKeyCode(true) == 0) {
      return false;
    }
    DecisionWait = 0;
  }
  TVekgScriptData& frame = GetTopFrame();
  const TVekEventScriptLine* line = frame.CurrentLine();
  if (line == nullptr) {
    // A line index outside the script: the script has ended.
    EndScript();
    return true;
  }
  if (IsMessageGated(line->Code)) {
    // A visible window holds the line back until it is closing (a close step above 0) and
    // AlreadyOpen is true as well.
    if (window.Visible() && !(window.CloseStep() > 0 && window.AlreadyOpen())) {
      return false;
    }
  } else if (IsSceneGated(line->Code) && window.Visible()) {
    return false;
  }
  // A pending page refresh is done before a line that might look at the pages. Page-blind lines
  // leave it pending, so a run of switch changes shares one refresh.
  if (!IsPageBlind(line->Code)) {
    WorldFlushEventRefresh();
  }
  // Advances before the handler runs, because handlers set their own position from here.
  // SkipToNextBranch would otherwise stop at once on the line that called it, whose indent matches
  // itself.
  frame.LineIndex += 1;
  if (const TCommandEntry* entry = FindCommand(line->Code)) {
    if (entry->HeroHandler != nullptr) {
      ForEachHero(frame, *line, entry->HeroHandler);
    } else if (entry->Handler != nullptr) {
      (this->*(entry->Handler))(frame, *line);
    }
  }
  return true;
}

void TVekgBaseScripter::SkipToNextBranch(TVekgScriptData& frame, const TVekEventScriptLine& line) const {
  const int32_t count = frame.Lines.Count();
  const auto& lines = frame.Lines.Lines();
  int32_t index = std::max(frame.LineIndex, 0);
  while (index < count) {
    const TVekEventScriptLine& next = *lines[static_cast<size_t>(index)];
    if (next.Indent == line.Indent || next.Code == ecEndOfScript) {
      break;
    }
    ++index;
  }
  frame.LineIndex = index;
}

// The branch byte holds the chosen case until one enters. With byte 1 and cases 0, 1 and 2, case 0
// skips, case 1 enters and sets 255, and case 2 then finds no match and skips.
void TVekgBaseScripter::EnterCase(TVekgScriptData& frame, const TVekEventScriptLine& line, int32_t value) {
  frame.GrowForIndent(line.Indent);
  // 255 is "no case enters", never a case's own value.
  if (value >= 0 && value < 255 && frame.GetBranchByte(line.Indent) == value) {
    frame.SetBranchByte(line.Indent, 255);
  } else {
    SkipToNextBranch(frame, line);
  }
}

TVekgScriptData& TVekgBaseScripter::PushFrame(const TVekEventScriptList& script, int32_t eventId,
                                              bool checked) {
  // Tested before the push, so a stack of exactly 1000 frames still takes one more.
  if (checked && Frames->Count() > kScriptStackLimit) {
    RaiseMessage(SEventStackOverflow);
  }
  TVekgScriptData& frame = Frames->Push();
  frame.Lines.Assign(script);
  frame.EventId = eventId;
  return frame;
}

void TVekgBaseScripter::PushCommonEvent(int32_t commonEventId) {
  // Repeats the test of PushFrame so that a full stack raises its error before the common event is
  // looked up.
  if (Frames->Count() > kScriptStackLimit) {
    RaiseMessage(SEventStackOverflow);
  }
  PushFrame(WorldCommonEventScript(commonEventId), 0, true);
}

void TVekgBaseScripter::EndScript() {
  if (IsRunning()) {
    PopFrame();
  }
}

void TVekgBaseScripter::PopFrame() {
  TVekgScriptData& top = GetTopFrame();
  // The event must be released while the frame still exists. A called level above the bottom that
  // lacks ReleasesEvent leaves its event held, since the caller below goes on.
  if (top.EventId != 0 && (top.ReleasesEvent != 0 || Frames->Count() == 1)) {
    WorldReleaseEvent(top.EventId);
    WorldClearFace();
  }
  IMessageWindow& window = MessageWindow();
  // Names compares through the anchor, so this has to happen before the pop. An offer made by
  // another frame stays open.
  if (window.InnCheck() && window.Result().Names(top)) {
    // The offer's frame is gone: nothing is settled for it.
    window.SetInnCheck(false, 0);
  }
  Frames->Pop();
  // The waits belong to the interpreter and not to a frame, so they are cleared to keep the caller
  // from inheriting them.
  WaitMessage = 0;
  WaitAllMoves = 0;
  KeyWait = 0;
  DecisionWait = 0;
  KeyTimed = 0;
  KeyElapsed = 0;
  WaitFrames = 0;
}

// With EventId at 0, PopFrame has nothing to release and cannot touch an event of the new map that
// has the same id.
void TVekgBaseScripter::ForgetMapEvents() {
  const auto forget = [](TVekgBaseScripter* scripter) {
    if (scripter == nullptr) {
      return;
    }
    for (const auto& frame : scripter->Frames->Items()) {
      static_cast<TVekgScriptData&>(*frame).EventId = 0;
    }
  };
  forget(VekgScripter);
  forget(VekgBattleScripter);
  WorldForEachCommonEventScripter(forget);
}

const TVekgBaseScripter::TCommandEntry* TVekgBaseScripter::FindCommand(int32_t code) {
  const TCommandTable& table = CommandTable();
  // The binary search relies on the table being sorted by code; an entry out of order could be
  // missed.
  const auto it = std::lower_bound(table.begin(), table.end(), code,
                                   [](const TCommandEntry& entry, int32_t c) { return entry.Code < c; });
  return it != table.end() && it->Code == code ? &*it : nullptr;
}

// TVekgScripter

void TVekgScripter::Update() {
  // RunFrame returns from many places, so the flush stands here, where it follows all of them.
  RunFrame();
  WorldFlushEventRefresh();
}

// Each pass handles one thing in a fixed order: wait, abort key, queued messages, starting a
// script, then one line. The budget bounds a script that loops without waiting.
void TVekgScripter::RunFrame() {
  IMessageWindow& window = MessageWindow();
  for (int32_t budget = kScriptLineBudget; budget > 0; --budget) {
    // A wait of 3 uses up three updates, and the script goes on in the fourth.
    if (WaitFrames > 0) {
      --WaitFrames;
      return;
    }
    // Ends one script level per frame. The return applies without a running script too, so no new
    // one starts while the key is held.
    if (Scenes().AbortKeyHeld()) {
      if (IsRunning()) {
        window.Close();
        WorldStopPartyRoute();
        EndScript();
      }
      return;
    }
    if (VekMessagePool != nullptr && VekMessagePool->Count() > 0) {
      if (window.Visible() && window.CloseStep() != 1) {
        return;
      }
      WorldSetFaceInMessage(false);
      window.Open();
      // Up to four texts share a window, and an empty text separates pages. The queue A, B, empty,
      // C shows A and B now and C in a later window; empty texts at the start are skipped.
      while (VekMessagePool->Count() > 0 && window.LineCount() < 4) {
        const std::string text = VekMessagePool->TakeFirst();
        if (text.empty()) {
          if (window.LineCount() > 0) {
            break;
          }
          continue;
        }
        window.AddLine(text);
      }
      if (window.LineCount() > 0) {
        WaitMessage = 1;
      } else {
        window.Close();
      }
      return;
    }
    if (!IsRunning()) {
      // The pages must be current before the search for something to start.
      WorldFlushEventRefresh();
      // One script per pass: an auto-start common event first, else a started map event.
      int32_t eventId = 0;
      uint8_t byDecision = 0;
      if (const TVekEventScriptList* script = WorldDueAutorunScript()) {
        PushFrame(*script, 0, false);
      } else if (const TVekEventScriptList* page = WorldTakeStartedEvent(eventId, byDecision)) {
        TVekgScriptData& frame = PushFrame(*page, eventId, false);
        frame.StartedByDecision = byDecision;
        // Makes PopFrame release this event even if the frame is not at the bottom by then.
        frame.ReleasesEvent = 1;
      } else {
        return;
      }
      WorldClearFace();
    }
    if ((window.Visible() && window.CloseStep() == 0) || WorldVehicleMoving()) {
      return;
    }
    // Counted after the returns above, so frames spent on a wait or an open window do not add to
    // the key time.
    if (KeyTimed != 0) {
      ++KeyElapsed;
    }
    // A line that changes the scene stops the loop, so the following lines wait until the map
    // scene is back.
    if (!ExecuteCommand() || WorldSceneId() != 0) {
      return;
    }
  }
}

// TVekgRegularScripter

void TVekgRegularScripter::EndScript() {
  if (Frames->Count() >= 2) {
    TVekgBaseScripter::EndScript();
  } else if (Frames->Count() == 1) {
    // The frame is not popped, so its event stays unreleased and the wait fields keep their
    // values.
    GetTopFrame().LineIndex = 0;
  }
}

void TVekgRegularScripter::Start(int32_t eventId, const TVekEventScriptList& script) {
  SetDefaults();
  PushFrame(script, eventId, false);
}

void TVekgRegularScripter::Update() {
  RunFrame();
  WorldFlushEventRefresh();
}

void TVekgRegularScripter::RunFrame() {
  IMessageWindow& window = MessageWindow();
  for (int32_t budget = kScriptLineBudget; budget > 0; --budget) {
    if (!IsRunning()) {
      return;
    }
    if (WaitFrames > 0) {
      --WaitFrames;
      return;
    }
    // A message in the window holds this interpreter until the window is no longer visible.
    if (WaitMessage != 0) {
      if (window.Visible()) {
        return;
      }
      WaitMessage = 0;
    }
    if (KeyTimed != 0) {
      ++KeyElapsed;
    }
    if (!ExecuteCommand() || !IsRunning()) {
      return;
    }
    const TVekgScriptData& top = GetTopFrame();
    // The last line may have made the frame's own event inactive or asked for another scene, and
    // then the next line must not run in this frame.
    if ((top.EventId != 0 && !WorldEventActive(top.EventId)) || WorldSceneId() != 0) {
      return;
    }
    // LineIndex is advanced before a command runs, so 0 means that the script went back to its
    // start. Stopping here gives one round per update; without it a script that never waits would
    // repeat until the budget ran out.
    if (Frames->Count() == 1 && top.LineIndex == 0) {
      return;
    }
  }
}

// TVekgBattleScripter

void TVekgBattleScripter::SetDefaults() {
  TVekgBaseScripter::SetDefaults();
  ClearPageFlags();
}

void TVekgBattleScripter::EndScript() {
  TVekgBaseScripter::EndScript();
  // Follows the end of a called level as well, not just that of the bottom frame.
  if (Input != nullptr) {
    Input->Flush();
  }
}

void TVekgBattleScripter::Update() {
  RunFrame();
  WorldFlushEventRefresh();
}

void TVekgBattleScripter::RunFrame() {
  IMessageWindow& window = MessageWindow();
  for (int32_t budget = kScriptLineBudget; budget > 0; --budget) {
    if (!IsRunning()) {
      return;
    }
    if (WaitFrames > 0) {
      --WaitFrames;
      return;
    }
    if (VekMessagePool != nullptr && VekMessagePool->Count() > 0) {
      if (window.Visible() && window.CloseStep() != 1) {
        return;
      }
      WorldSetFaceInMessage(false);
      window.OpenForBattle();
      // Takes one text per window, unlike the map's four, and drops empty texts on the way.
      while (VekMessagePool->Count() > 0 && window.LineCount() == 0) {
        const std::string text = VekMessagePool->TakeFirst();
        if (!text.empty()) {
          window.AddLine(text);
        }
      }
      if (window.LineCount() > 0) {
        WaitMessage = 1;
      } else {
        window.Close();
      }
      return;
    }
    if (WaitMessage != 0) {
      if (window.Visible()) {
        return;
      }
      WaitMessage = 0;
    }
    if (KeyTimed != 0) {
      ++KeyElapsed;
    }
    // Reached when a gate holds the line back or the script has been ended; the plain waits above
    // return without stopping the battle events.
    if (!ExecuteCommand()) {
      Scenes().StopBattleEvents();
      return;
    }
  }
}

}  // namespace qw
