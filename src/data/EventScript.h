// Event scripts and move routes in their stored form: the packed byte strings that records keep, and the
// decoded lists the interpreter and the characters walk.
//
// A packed script is its lines back to back, each: code, indent (variable-length integers), text
// (length-prefixed string), argument count and the arguments (variable-length integers). A packed move
// route is its commands back to back, each a code and the parameters that code carries. Neither has a
// count or a terminator: the bytes run to the end of their block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "platform/Streams.h"

namespace qw {

// One line of a script: a command, its nesting depth, one string and any number of integers.
class TVekEventScriptLine {
 public:
  // Resizes Args to n integers (none for n <= 0); new entries read as 0.
  void SetArgCount(int32_t n);
  // The argument at index, or 0 outside the arguments the line holds: a command that reads past what it
  // was stored with sees 0.
  int32_t GetArg(int32_t index) const;
  // Ignored outside the arguments the line holds.
  void SetArg(int32_t index, int32_t value);

  int32_t Code = 0;  // the command; 0 ends a list of commands
  int32_t Indent = 0;
  std::string Text;
  int32_t ArgCount = 0;
  std::vector<int32_t> Args;
};

// A decoded script: its lines in order.
class TVekEventScriptList {
 public:
  TVekEventScriptList() = default;
  TVekEventScriptList(const TVekEventScriptList&) = delete;
  TVekEventScriptList& operator=(const TVekEventScriptList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FLines.size()); }
  const std::vector<std::unique_ptr<TVekEventScriptLine>>& Lines() const { return FLines; }
  // Raises EListError outside 0..Count - 1.
  TVekEventScriptLine& GetLine(int32_t index) const;
  TVekEventScriptLine& Add(std::unique_ptr<TVekEventScriptLine> line);
  void Clear() { FLines.clear(); }

  // Clear, then decodes lines until the stream's end. A line cut short raises EReadError; the lines
  // before it stay.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  // A deep copy through the packed form.
  void Assign(const TVekEventScriptList& source);

 private:
  std::vector<std::unique_ptr<TVekEventScriptLine>> FLines;
};

// Base of the records that carry a script: map event pages, troop event pages and common events. The
// subclasses describe ScriptSize (an integer chunk, left out when 0) and ScriptData (a heap block of
// ScriptSize bytes) under their own chunk ids.
class TVekBaseEventPageItem : public TCatalogItem {
 public:
  explicit TVekBaseEventPageItem(int32_t id) : TCatalogItem(id) {}

  // The default script: four zero bytes, one line of code 0.
  void SetDefaults() override;
  // Decodes the packed bytes into Script. The size chunk and the data chunk can disagree in a damaged
  // record, so only the bytes both cover are decoded.
  void DecodeScript();
  // Packs Script into ScriptData and ScriptSize.
  void EncodeScript();
  void LoadFromStream(TStream& stream) override;
  // Packs Script first, so that the bytes written always mirror it.
  void SaveToStream(TStream& stream) override;

  int32_t ScriptSize = 0;
  THeapBlock ScriptData;
  TVekEventScriptList Script;
};

// What starts the script of a map event page or a common event. Stored as a byte and kept as read: a value
// outside the table starts nothing by itself.
enum TPageTrigger : uint8_t {
  ptDecisionKey = 0,
  ptPartyTouch = 1,
  ptEventTouch = 2,
  ptAutoStart = 3,
  ptParallel = 4,
  ptNone = 5,  // an event without an active page, or a common event that runs only when called
};

// The move commands of a route.
enum TMoveCode : int32_t {
  mcMoveUp = 0,
  mcMoveRight = 1,
  mcMoveDown = 2,
  mcMoveLeft = 3,
  mcMoveUpRight = 4,
  mcMoveDownRight = 5,
  mcMoveDownLeft = 6,
  mcMoveUpLeft = 7,
  mcMoveRandom = 8,
  mcMoveTowardHero = 9,
  mcMoveAwayFromHero = 10,
  mcMoveForward = 11,
  mcFaceUp = 12,
  mcFaceRight = 13,
  mcFaceDown = 14,
  mcFaceLeft = 15,
  mcTurnRight = 16,
  mcTurnLeft = 17,
  mcTurnAround = 18,
  mcTurnLeftOrRight = 19,
  mcFaceRandom = 20,
  mcFaceHero = 21,
  mcFaceAwayFromHero = 22,
  mcWait = 23,
  mcBeginJump = 24,
  mcEndJump = 25,
  mcLockFacing = 26,
  mcUnlockFacing = 27,
  mcSpeedUp = 28,
  mcSpeedDown = 29,
  mcFrequencyUp = 30,
  mcFrequencyDown = 31,
  mcSwitchOn = 32,
  mcSwitchOff = 33,
  mcChangeSprite = 34,
  mcPlaySound = 35,
  mcThroughOn = 36,
  mcThroughOff = 37,
  mcStopAnimation = 38,
  mcResumeAnimation = 39,
  mcTransparencyUp = 40,
  mcTransparencyDown = 41,
};

// One decoded move command. Only the fields of its code are stored; codes outside the table carry
// nothing, like the parameterless ones.
class TVekMoveRouteItem {
 public:
  void Clear();
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;

  int32_t Code = 0;
  int32_t SwitchId = 0;    // mcSwitchOn, mcSwitchOff
  std::string SpriteName;  // mcChangeSprite: a file of folder "CharSet"
  int32_t SpriteIndex = 0;
  std::string SoundName;  // mcPlaySound: a file of folder "Sound"
  int32_t SoundVolume = 0;
  int32_t SoundTempo = 0;
  int32_t SoundBalance = 0;
};

// A move route: chunk 11 the packed size, 12 the packed commands, 21 Repeat, 22 Skippable. Nested in map
// event pages and in the run-time characters.
class TVekMoveRoute : public TCatalogBaseItem {
 public:
  TVekMoveRoute() { SetDefaults(); }

  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  void LoadFromStream(TStream& stream) override;
  // Packs the commands first, so that the bytes written always mirror them.
  void SaveToStream(TStream& stream) override;

  TVekMoveRouteItem& AddCommand(std::unique_ptr<TVekMoveRouteItem> item);
  int32_t Count() const { return static_cast<int32_t>(FCommands.size()); }
  const std::vector<std::unique_ptr<TVekMoveRouteItem>>& Commands() const { return FCommands; }
  // Raises EListError outside 0..Count - 1.
  TVekMoveRouteItem& GetCommand(int32_t index) const;
  // Appends the commands of the packed bytes; only the bytes that both CommandSize and CommandData cover
  // are decoded.
  void DecodeCommands();
  void EncodeCommands();
  // Replaces the commands by those packed in size bytes at data (none for size <= 0).
  void SetCommandData(const void* data, int32_t size);
  // The same number of commands with the same code at each position; parameters are not compared.
  bool SameCommands(const TVekMoveRoute& other) const;

  int32_t CommandSize = 0;
  THeapBlock CommandData;
  uint8_t Repeat = 1;     // the route starts again after its last command
  uint8_t Skippable = 0;  // a command that cannot be carried out is skipped instead of retried

 protected:
  const std::vector<int32_t>* SavedIds() const override;

 private:
  std::vector<std::unique_ptr<TVekMoveRouteItem>> FCommands;
};

}  // namespace qw
