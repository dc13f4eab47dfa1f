// The interpreter in a save: waiting scripts resume where they stopped, the map stamp gate, and damaged
// scripts and saves that end cleanly.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "data/VD_Map.h"
#include "data/VD_Switch.h"
#include "fixtures/Fixture.h"
#include "platform/Streams.h"
#include "unit/world/ScriptTestSupport.h"

namespace qw::test {
namespace {

// Points VekMap at a map file whose save counter is count while it lives.
class TMapFileGuard {
 public:
  explicit TMapFileGuard(int32_t saveCount) : FSaved(VekMap), FMap(1) {
    FMap.SaveCount = saveCount;
    VekMap = &FMap;
  }
  ~TMapFileGuard() { VekMap = FSaved; }
  TMapFileGuard(const TMapFileGuard&) = delete;
  TMapFileGuard& operator=(const TMapFileGuard&) = delete;

 private:
  TVekMap* FSaved;
  TVekMap FMap;
};

std::vector<TLineSpec> WaitingScript() {
  return {
      {ecConditionalBranch, 0, "", {0, 2, 0}},  // switch 2 is on: false, branch byte 1
      SetVar(9, 9, 1),
      {ecBranchEnd, 0},
      {ecConditionalBranch, 0, "", {0, 1, 0}},  // switch 1 is on: true, then-part
      {ecConditionalBranch, 1, "", {0, 2, 1}},  // switch 2 is off: true, branch byte 255 at indent 1
      Wait(10),
      SetVar(1, 1, 2),
      {ecBranchEnd, 1},
      {ecBranchEnd, 0},
      SwitchOff(1),
  };
}

TEST(TScriptSave, AWaitingScriptResumesAtTheSameLineWithItsBytesAndKeyVariable) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart, WaitingScript(), 1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  ASSERT_EQ(VekgScripter->WaitFrames, 59);
  VekgScripter->KeyVariable = 300;
  VekgScripter->KeyDirections = 1;
  const TVekgScriptData& before = VekgScripter->GetTopFrame();
  const int32_t lineIndex = before.LineIndex;
  const THeapBlock branchBytes = before.BranchBytes;
  const int32_t lineCount = before.Lines.Count();
  ASSERT_EQ(branchBytes, (THeapBlock{255, 255}));

  // The interpreter's section, as the save data writes and reads it.
  TMemoryStream save;
  VekgScripter->SaveToStream(save);
  world.SaveData().ResetAll();
  ASSERT_FALSE(VekgScripter->IsRunning());
  save.SetPosition(0);
  VekgScripter->LoadFromStream(save);

  ASSERT_EQ(VekgScripter->Frames->Count(), 1);
  const TVekgScriptData& after = VekgScripter->GetTopFrame();
  EXPECT_EQ(after.LineIndex, lineIndex);
  EXPECT_EQ(after.BranchBytes, branchBytes);
  EXPECT_EQ(after.BranchCount, 2);
  EXPECT_EQ(after.Lines.Count(), lineCount);
  EXPECT_EQ(VekgScripter->KeyVariable, 300);
  EXPECT_EQ(VekgScripter->KeyDirections, 1);
  EXPECT_EQ(VekgScripter->WaitFrames, 59);

  world.Frames(59);
  EXPECT_EQ(world.Var(1), 0);
  world.Frames(1);
  EXPECT_EQ(world.Var(1), 1);
  EXPECT_EQ(world.Var(9), 0);
  EXPECT_FALSE(VekgScripter->IsRunning());
}

TEST(TScriptSave, AScriptSavedOnAnEditedMapFileIsDropped) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart, WaitingScript(), 1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  TMemoryStream save;
  VekgScripter->SaveToStream(save);

  TMapFileGuard edited(5);
  save.SetPosition(0);
  VekgScripter->LoadFromStream(save);
  EXPECT_FALSE(VekgScripter->IsRunning());
  EXPECT_EQ(VekgScripter->WaitFrames, 0);
}

TEST(TScriptSave, TheKeyVariablesByteChunkAloneGivesItsLowByte) {
  TScriptWorld world;
  TVekgScripter scripter;
  TMemoryStream bytes({21, 1, 1, 22, 1, 44, 0});
  scripter.LoadFromStream(bytes);
  EXPECT_EQ(scripter.KeyVariable, 44);
  EXPECT_EQ(scripter.KeyWait, 1);
}

TEST(TScriptSave, FrameIdsOfASaveBecomeDepths) {
  TScriptWorld world;
  TVekgScripter source;
  TVekEventScriptList script;
  fixture::SetLines(script, {AddVar(1, 1), End()});
  source.PushFrame(script, 0, false);
  source.PushFrame(script, 0, false);
  source.Frames->GetFrame(1).SetId(9);
  TMemoryStream bytes;
  source.SaveToStream(bytes);
  bytes.SetPosition(0);
  VekgScripter->LoadFromStream(bytes);
  ASSERT_EQ(VekgScripter->Frames->Count(), 2);
  EXPECT_EQ(VekgScripter->GetTopFrame().Id, 2);
  world.Frames(1);
  EXPECT_EQ(world.Var(1), 2);
  EXPECT_FALSE(VekgScripter->IsRunning());
}

TEST(TScriptSave, ALineIndexOutsideTheScriptActsAsItsEnd) {
  for (const int32_t index : {-5, 2, 1000000, INT32_MAX}) {
    TScriptWorld world;
    TVekEventScriptList script;
    fixture::SetLines(script, {AddVar(1, 1), End()});
    VekgScripter->PushFrame(script, 0, false).LineIndex = index;
    world.Frames(1);
    EXPECT_FALSE(VekgScripter->IsRunning()) << index;
    EXPECT_EQ(world.Var(1), 0) << index;
  }
}

TEST(TScriptSave, ABranchCountBeyondItsBlockIsWhatTheBlockHolds) {
  // A frame record: 21 BranchCount = 100000 (varint), 22 a block of 2 bytes.
  TVekgScriptData frame(1);
  TMemoryStream bytes({21, 3, 0xA0, 0x8D, 0x06, 22, 2, 0, 1, 0});
  frame.LoadFromStream(bytes);
  EXPECT_EQ(frame.BranchCount, 2);
  EXPECT_EQ(frame.GetBranchByte(1), 1);
  EXPECT_EQ(frame.GetBranchByte(2), 255);
}

TEST(TScriptSave, DamagedInterpreterRecordsEndCleanly) {
  TScriptWorld world;
  world.AddCommon(1, ptNone, {AddVar(1, 1)});
  uint32_t seed = 12345;
  const auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  // A valid record to damage: two frames waiting, with branch bytes.
  TVekgScripter source;
  TVekEventScriptList script;
  fixture::SetLines(script, {{ecConditionalBranch, 0, "", {0, 1, 0}}, Wait(1), CallCommon(1), End()});
  source.PushFrame(script, 0, false).GrowForIndent(3);
  source.PushFrame(script, 0, false).LineIndex = 1;
  source.WaitFrames = 3;
  TMemoryStream valid;
  source.SaveToStream(valid);
  for (int32_t round = 0; round < 300; ++round) {
    std::vector<uint8_t> bytes = valid.Bytes();
    for (int32_t i = 0; i < 1 + round % 8; ++i) {
      bytes[next() % bytes.size()] = next();
    }
    if (round % 3 == 0) {
      bytes.resize(next() % bytes.size());
    }
    TMemoryStream stream(bytes);
    try {
      VekgScripter->LoadFromStream(stream);
      world.Frames(3);
    } catch (const Exception&) {
      // A clear error is fine; a crash or a hang is not.
    }
    VekgScripter->SetDefaults();
  }
}

TEST(TScriptSave, ScriptsWithoutEndLinesOrClosingLinesEndCleanly) {
  const std::vector<std::vector<TLineSpec>> scripts = {
      {AddVar(1, 1)},                                                   // no end line
      {{ecConditionalBranch, 5, "", {0, 3, 0}}, AddVar(1, 1, 6)},       // false branch, nothing closes it
      {{ecElse, INT32_MAX}, AddVar(1, 1)},                              // huge indent
      {{ecConditionalBranch, INT32_MIN, "", {0, 3, 0}}, AddVar(1, 1)},  // negative indent
      {{ecChoiceCase, 0, "", {255}}, AddVar(1, 1, 1)},                  // a case never entered
      {{ecBreakLoop, 0}, AddVar(1, 1)},                                 // a break without a loop
      {{ecEndLoop, 3}, AddVar(1, 1)},                                   // a loop end without a loop
      {{ecJumpToLabel, 0, "", {4}}, AddVar(1, 1)},                      // no such label
      {{ecComment, 0, "a"}, {ecCommentLine, 0, "b"}},                   // a comment at the very end
      {{ecShowMessage, 0, "x"}, {ecShowChoices, 0, "", {5}}},           // choices at the very end
      {{ecCallEvent, 0, "", {7, 0, 0}}},                                // an unknown call kind, no map
      {{12345, 0, "", {1, 2, 3}}, {-1, 0}, AddVar(1, 1)},               // unknown codes
  };
  for (size_t i = 0; i < scripts.size(); ++i) {
    TScriptWorld world;
    TVekEventScriptList script;
    fixture::SetLines(script, scripts[i]);
    VekgScripter->PushFrame(script, 0, false);
    try {
      world.Frames(3);
    } catch (const Exception&) {
    }
    world.Host.Window.Hide();
    try {
      world.Frames(3);
    } catch (const Exception&) {
    }
    EXPECT_FALSE(VekgScripter->IsRunning()) << i;
  }
}

// Writes the checked-in corpus of the interpreter section's fuzz target. Run on demand, from the source
// folder: QW_CORPUS_DIR=tests/fuzz/corpus build/dev/test_world_script --gtest_also_run_disabled_tests
//   --gtest_filter='TScriptSave.DISABLED_WriteFuzzCorpus'
TEST(TScriptSave, DISABLED_WriteFuzzCorpus) {
  const char* root = std::getenv("QW_CORPUS_DIR");
  ASSERT_NE(root, nullptr);
  const std::string folder = std::string(root) + "/script_state/";
  std::filesystem::create_directories(folder);
  const auto write = [&folder](const std::string& name, TVekgBaseScripter& scripter) {
    TMemoryStream bytes;
    scripter.SaveToStream(bytes);
    fixture::WriteBytes(folder + name, bytes.Bytes());
  };
  TScriptWorld world;
  world.AddCommon(2, ptNone,
                  {{ecShowMessage, 0, "Pick"},
                   {ecShowChoices, 0, "", {5}},
                   {ecChoiceCase, 0, "A", {0}},
                   AddVar(1, 1, 1),
                   {ecChoiceCase, 0, "B", {4}},
                   {ecChoicesEnd, 0}});
  world.AddCommon(1, ptAutoStart, WaitingScript(), 1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  VekgScripter->KeyVariable = 300;
  write("waiting_with_branch_bytes", *VekgScripter);
  TVekEventScriptList script;
  fixture::SetLines(script, {{ecLoop, 0}, CallCommon(2, 1), {ecBreakLoop, 1}, {ecEndLoop, 0}, End()});
  VekgScripter->PushFrame(script, 0, false).LineIndex = 1;
  VekgScripter->WaitMessage = 1;
  write("two_frames_waiting_for_a_message", *VekgScripter);
  TVekgScripter empty;
  write("idle", empty);
}

}  // namespace
}  // namespace qw::test
