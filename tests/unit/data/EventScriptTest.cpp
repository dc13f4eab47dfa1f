/*
 * Checks how packed event scripts and move routes turn into objects and back, alone and inside the
 * records that hold them. Bytes are decoded, a Describe overload turns the result into one
 * comparable string, and the object is packed again for a byte comparison. Numbers are stored in
 * groups of seven bits, high group first, with the top bit set on each byte but the last. A record
 * is a run of chunks, each an id, a length and data, closed by a 0. The script or route size has
 * its own chunk, so it can disagree with the data beside it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/EventScript.h"
#include "fixtures/EventFixture.h"
#include "fixtures/Fixture.h"
#include "unit/data/ChunkTableTesting.h"

namespace qw {
namespace {

using fixture::TLineSpec;
using TBytes = std::vector<uint8_t>;

// A page record with its script under chunks 21 and 22, as common events keep it.
class TScriptPage : public TVekBaseEventPageItem {
 public:
  // The defaults are set from this constructor because virtual calls made while the base
  // constructor runs do not reach the DescribeField below.
  explicit TScriptPage(int32_t id = 1) : TVekBaseEventPageItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool) override {
    switch (id) {
      case 21:
        // The 0 is not what an absent chunk loads as. The tests below show a size of 4 written, a
        // size of 0 left out, and a missing chunk giving 4, the size of the default script.
        d.SetInteger(&ScriptSize, 0);
        break;
      case 22:
        d.SetHeapBlock(&ScriptData, ScriptSize);
        break;
    }
  }
};

void Load(TCatalogBaseItem& record, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  record.LoadFromStream(stream);
}

// The bytes carry no line count, so LoadFromStream reads lines until the stream runs out.
void Decode(TVekEventScriptList& script, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  script.LoadFromStream(stream);
}

TBytes Encode(const TVekEventScriptList& script) {
  TMemoryStream stream;
  script.SaveToStream(stream);
  return stream.Bytes();
}

// "code/indent/'text'/[args]" per line, lines separated by "; ".
std::string Describe(const TVekEventScriptList& script) {
  std::string text;
  for (const auto& line : script.Lines()) {
    if (!text.empty()) {
      text += "; ";
    }
    text += std::to_string(line->Code) + "/" + std::to_string(line->Indent) + "/'" + line->Text + "'/[";
    for (int32_t i = 0; i < line->ArgCount; ++i) {
      text += (i > 0 ? "," : "") + std::to_string(line->GetArg(i));
    }
    text += "]";
  }
  return text;
}

// "code" or "code:parameters" per command, separated by "; ".
std::string Describe(const TVekMoveRoute& route) {
  std::string text;
  for (const auto& item : route.Commands()) {
    if (!text.empty()) {
      text += "; ";
    }
    text += std::to_string(item->Code);
    // The code decides which parameters follow it: a switch number for 32 and 33, a name and an
    // index for 34, a name and three numbers for 35. Other codes print bare.
    switch (item->Code) {
      case mcSwitchOn:
      case mcSwitchOff:
        text += ":" + std::to_string(item->SwitchId);
        break;
      case mcChangeSprite:
        text += ":'" + item->SpriteName + "'," + std::to_string(item->SpriteIndex);
        break;
      case mcPlaySound:
        text += ":'" + item->SoundName + "'," + std::to_string(item->SoundVolume) + "," +
                std::to_string(item->SoundTempo) + "," + std::to_string(item->SoundBalance);
        break;
    }
  }
  return text;
}

struct TPackedCase {
  const char* Name;
  TBytes Bytes;
  const char* Decoded;
};

std::string CaseName(const testing::TestParamInfo<TPackedCase>& info) {
  return info.param.Name;
}

class PackedScript : public testing::TestWithParam<TPackedCase> {};

// Decoding alone would not reveal bytes that were skipped or misread; packing the result again and
// comparing it with the input does.
TEST_P(PackedScript, DecodesAndPacksBackByteForByte) {
  TVekEventScriptList script;
  Decode(script, GetParam().Bytes);
  EXPECT_EQ(Describe(script), GetParam().Decoded);
  EXPECT_EQ(Encode(script), GetParam().Bytes);
}

// A line is a code, an indent, a text length and text, then an argument count and arguments. 0xD9,
// 0x12 is 89 * 128 + 18 = 11410 and 0xCE, 0x7E is 78 * 128 + 126 = 10110, while -1 uses all 32
// bits and takes five bytes. Empty input gives no line, but four zeros give one line of code 0. In
// the text 0x83, 0x5C the second byte equals an ASCII backslash and must not be treated as one.
INSTANTIATE_TEST_SUITE_P(
    TVekEventScriptList, PackedScript,
    testing::Values(TPackedCase{"Empty", {}, ""}, TPackedCase{"DefaultScript", {0, 0, 0, 0}, "0/0/''/[]"},
                    TPackedCase{"NegativeArgTakesFiveBytes",
                                {0xD9, 0x12, 1, 2, 'H', 'i', 2, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0xCE, 0x7E},
                                "11410/1/'Hi'/[-1,10110]"},
                    TPackedCase{"LinesRunToTheEnd",
                                {0x81, 0x00, 0, 0, 1, 5, 0x82, 0x00, 0, 0, 0, 0, 0, 0, 0},
                                "128/0/''/[5]; 256/0/''/[]; 0/0/''/[]"},
                    TPackedCase{"NoClosingLineNeeded", {0x0A, 0, 3, 'a', 'b', 'c', 0}, "10/0/'abc'/[]"},
                    TPackedCase{"ShiftJisTextKeptAsBytes", {1, 0, 2, 0x83, 0x5C, 0}, "1/0/'\x83\x5C'/[]"}),
    CaseName);

class PackedRoute : public testing::TestWithParam<TPackedCase> {};

TEST_P(PackedRoute, DecodesAndPacksBackByteForByte) {
  TVekMoveRoute route;
  route.SetCommandData(GetParam().Bytes.data(), static_cast<int32_t>(GetParam().Bytes.size()));
  EXPECT_EQ(Describe(route), GetParam().Decoded);
  EXPECT_EQ(fixture::PackRoute(route), GetParam().Bytes);
}

// Codes use the same number format as parameters, so 0x81, 0x00 is code 128. A code without
// parameters is kept and the next byte starts a new command, which is how 42, 127, 128, -1 and 41
// stay in step. 0x22, 0x00, 0x07 is code 34 with a name of length 0 and index 7.
INSTANTIATE_TEST_SUITE_P(
    TVekMoveRoute, PackedRoute,
    testing::Values(TPackedCase{"Empty", {}, ""},
                    TPackedCase{"MoveThenSwitchOn", {0x01, 0x20, 0x05}, "1; 32:5"},
                    TPackedCase{"SpriteWithEmptyName", {0x22, 0x00, 0x07}, "34:'',7"},
                    TPackedCase{"SwitchOffNegative", {0x21, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, "33:-1"},
                    TPackedCase{"Sound", {0x23, 3, 'B', 'e', 'l', 0x50, 0x64, 0x32}, "35:'Bel',80,100,50"},
                    TPackedCase{"SpriteNamed", {0x22, 2, 'H', 'e', 0x81, 0x00}, "34:'He',128"},
                    TPackedCase{"CodesOutsideTheTableCarryNothing",
                                {0x2A, 0x7F, 0x81, 0x00, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x29},
                                "42; 127; 128; -1; 41"}),
    CaseName);

struct TMalformedCase {
  const char* Name;
  TBytes Bytes;
};

std::string MalformedName(const testing::TestParamInfo<TMalformedCase>& info) {
  return info.param.Name;
}

class MalformedScript : public testing::TestWithParam<TMalformedCase> {};

// The error type matters. The count 0x87, 0xFF, 0xFF, 0xFF, 0x7F is 2147483647, and a
// std::bad_alloc from making room for it would fail the case, since EReadError is expected.
TEST_P(MalformedScript, RaisesReadErrorWithoutAllocating) {
  TVekEventScriptList script;
  EXPECT_THROW(Decode(script, GetParam().Bytes), EReadError);
}

// The first five cases end the line at successive fields. Later ones claim more than is there: an
// argument takes at least one byte, so a count of 3 cannot be met by two bytes. The negative count
// and the text length 0x8F, 0xFF, 0xFF, 0xFF, 0x7F both decode as -1 and must raise, not pass as
// zero.
INSTANTIATE_TEST_SUITE_P(
    TVekEventScriptList, MalformedScript,
    testing::Values(TMalformedCase{"CutInCode", {0x81}}, TMalformedCase{"CutBeforeIndent", {5}},
                    TMalformedCase{"CutBeforeText", {5, 0}}, TMalformedCase{"CutBeforeArgCount", {5, 0, 0}},
                    TMalformedCase{"CutInArguments", {5, 0, 0, 2, 1}},
                    TMalformedCase{"CutInNegativeArgument", {5, 0, 0, 1, 0x8F, 0xFF}},
                    TMalformedCase{"SecondLineCutShort", {0, 0, 0, 0, 7}},
                    TMalformedCase{"HugeArgCount", {0, 0, 0, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}},
                    TMalformedCase{"NegativeArgCount", {0, 0, 0, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1}},
                    TMalformedCase{"ArgCountOneBeyondTheBytes", {0, 0, 0, 3, 1, 2}},
                    TMalformedCase{"TextPastTheEnd", {0, 0, 5, 'a', 'b', 0}},
                    TMalformedCase{"HugeTextLength", {0, 0, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}}),
    MalformedName);

class MalformedRoute : public testing::TestWithParam<TMalformedCase> {};

TEST_P(MalformedRoute, RaisesReadErrorWithoutAllocating) {
  TVekMoveRoute route;
  EXPECT_THROW(route.SetCommandData(GetParam().Bytes.data(), static_cast<int32_t>(GetParam().Bytes.size())),
               EReadError);
}

// A route may not end inside a command. The last case has an empty sound name, volume 100 and
// tempo 100, but no balance.
INSTANTIATE_TEST_SUITE_P(
    TVekMoveRoute, MalformedRoute,
    testing::Values(TMalformedCase{"CutInCode", {0x01, 0x85}}, TMalformedCase{"SwitchWithoutId", {0x20}},
                    TMalformedCase{"SpriteWithoutIndex", {0x22, 0x01, 'a'}},
                    TMalformedCase{"SpriteNamePastTheEnd", {0x22, 0x05, 'a'}},
                    TMalformedCase{"HugeSoundName", {0x23, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
                    TMalformedCase{"SoundWithoutBalance", {0x23, 0x00, 100, 100}}),
    MalformedName);

TEST(TVekEventScriptLine, ArgumentsOutsideTheLineReadAsZero) {
  const auto line = fixture::MakeLine({.Code = 10110, .Args = {4, -5, 6}});
  EXPECT_EQ(line->GetArg(1), -5);
  EXPECT_EQ(line->GetArg(5), 0);
  EXPECT_EQ(line->GetArg(3), 0);
  EXPECT_EQ(line->GetArg(-1), 0);
  // Writes outside the line are dropped: index 3 is one past the three arguments, and ArgCount
  // stays 3 instead of growing.
  line->SetArg(3, 9);
  line->SetArg(-1, 9);
  line->SetArg(2, 60);
  EXPECT_EQ(line->ArgCount, 3);
  EXPECT_EQ(line->GetArg(2), 60);
}

TEST(TVekEventScriptLine, SetArgCountResizesAndNegativeEmpties) {
  TVekEventScriptLine line;
  EXPECT_EQ(line.ArgCount, 0);
  line.SetArgCount(4);
  EXPECT_EQ(line.Args.size(), 4u);
  EXPECT_EQ(line.GetArg(3), 0);
  // A negative count empties the line here, while a packed line with a negative count is refused
  // as a read error.
  line.SetArgCount(-2);
  EXPECT_EQ(line.ArgCount, 0);
  EXPECT_TRUE(line.Args.empty());
}

TEST(TVekEventScriptList, GetLineOutsideRaisesListError) {
  TVekEventScriptList script;
  Decode(script, {0, 0, 0, 0});
  EXPECT_EQ(script.GetLine(0).Code, 0);
  EXPECT_THROW(script.GetLine(1), EListError);
  EXPECT_THROW(script.GetLine(-1), EListError);
}

TEST(TVekEventScriptList, LoadReplacesTheLines) {
  TVekEventScriptList script;
  fixture::SetLines(script, {{.Code = 1}, {.Code = 2}});
  Decode(script, {0, 0, 0, 0});
  EXPECT_EQ(Describe(script), "0/0/''/[]");
}

TEST(TVekEventScriptList, LinesBeforeACutShortLineStay) {
  TVekEventScriptList script;
  // The first line is complete and the second ends before its argument count. The half-read line
  // does not join the list, but the one before it stays in spite of the exception.
  EXPECT_THROW(Decode(script, {3, 0, 0, 0, 4, 0, 0}), EReadError);
  EXPECT_EQ(Describe(script), "3/0/''/[]");
}

TEST(TVekEventScriptList, DecodingStopsAtTheEndOfItsWindow) {
  TMemoryStream stream(TBytes{9, 9, 1, 0, 0, 0, 2, 0, 0, 0, 9, 9});
  // The window starts at offset 2 and is 8 bytes long, which is two lines of four bytes. Reading
  // on to the end of the underlying stream would take in the 9s behind it.
  TStreamView window(stream, 2, 8);
  TVekEventScriptList script;
  script.LoadFromStream(window);
  EXPECT_EQ(Describe(script), "1/0/''/[]; 2/0/''/[]");
}

TEST(TVekEventScriptList, AssignIsADeepCopy) {
  TVekEventScriptList source;
  fixture::SetLines(source, {{.Code = 10110, .Indent = 1, .Text = "Hello", .Args = {1, -2}}, {}});
  TVekEventScriptList copy;
  fixture::SetLines(copy, {{.Code = 99}});
  copy.Assign(source);
  EXPECT_EQ(Describe(copy), Describe(source));
  copy.GetLine(0).Text = "changed";
  copy.GetLine(0).SetArg(0, 7);
  EXPECT_EQ(source.GetLine(0).Text, "Hello");
  EXPECT_EQ(source.GetLine(0).GetArg(0), 1);
  // Assigning a list to itself has to keep its lines; clearing the target first would empty the
  // source as well.
  source.Assign(source);
  EXPECT_EQ(Describe(source), "10110/1/'Hello'/[1,-2]; 0/0/''/[]");
}

TEST(TVekEventScriptList, LineWithFewerArgsThanItsCountPacksZeros) {
  TVekEventScriptList script;
  auto& line = script.Add(std::make_unique<TVekEventScriptLine>());
  line.ArgCount = 2;  // set by hand, without the arguments behind it
  // The count is written as it stands and the missing arguments become zeros, so a reader that
  // trusts the count stays in step.
  EXPECT_EQ(Encode(script), (TBytes{0, 0, 0, 2, 0, 0}));
}

TEST(TVekBaseEventPageItem, DefaultScriptIsOneCodeZeroLine) {
  TScriptPage page;
  EXPECT_EQ(page.ScriptSize, 4);
  EXPECT_EQ(page.ScriptData, (THeapBlock{0, 0, 0, 0}));
  EXPECT_EQ(Describe(page.Script), "0/0/''/[]");
  EXPECT_EQ(fixture::RecordBytes(page), (TBytes{21, 1, 4, 22, 4, 0, 0, 0, 0, 0}));
}

TEST(TVekBaseEventPageItem, RecordWithoutScriptChunksKeepsTheDefaultScript) {
  TScriptPage page;
  fixture::SetLines(page.Script, {{.Code = 5}});
  // A record that is just the closing 0 brings the default script back, so the line of code 5 does
  // not survive the load.
  Load(page, {0});
  EXPECT_EQ(Describe(page.Script), "0/0/''/[]");
}

TEST(TVekBaseEventPageItem, ScriptRoundTripsByteForByte) {
  TScriptPage page;
  fixture::SetLines(page.Script, {{.Code = 10110, .Text = "Hi"}, {.Code = 11410, .Args = {-1, 10110}}, {}});
  // Saving packs the script into ScriptData and updates ScriptSize, so it comes before the checks
  // on those two fields.
  const TBytes saved = fixture::RecordBytes(page);
  const TBytes packed =
      fixture::PackScript({{.Code = 10110, .Text = "Hi"}, {.Code = 11410, .Args = {-1, 10110}}, {}});
  EXPECT_EQ(page.ScriptSize, static_cast<int32_t>(packed.size()));
  EXPECT_EQ(page.ScriptData, packed);
  TScriptPage copy;
  Load(copy, saved);
  EXPECT_EQ(Describe(copy.Script), Describe(page.Script));
  EXPECT_EQ(fixture::RecordBytes(copy), saved);
}

TEST(TVekBaseEventPageItem, EmptyScriptSavesWithoutSizeAndReadsBackEmpty) {
  TScriptPage page;
  page.Script.Clear();
  const TBytes saved = fixture::RecordBytes(page);
  EXPECT_EQ(saved, (TBytes{22, 0, 0}));
  TScriptPage copy;
  Load(copy, saved);
  // The missing size loads as 4, but decoding takes the smaller of size and data length, here 0,
  // so an emptied script does not come back as the default one.
  EXPECT_EQ(copy.Script.Count(), 0);
  EXPECT_EQ(copy.ScriptSize, 4);  // the size chunk was absent
  EXPECT_TRUE(copy.ScriptData.empty());
  EXPECT_EQ(fixture::RecordBytes(copy), saved);
}

struct TMismatchCase {
  const char* Name;
  TBytes Record;
  const char* Decoded;
};

std::string MismatchName(const testing::TestParamInfo<TMismatchCase>& info) {
  return info.param.Name;
}

class ScriptSizeMismatch : public testing::TestWithParam<TMismatchCase> {};

TEST_P(ScriptSizeMismatch, DecodesOnlyTheBytesBothCover) {
  TScriptPage page;
  Load(page, GetParam().Record);
  EXPECT_EQ(Describe(page.Script), GetParam().Decoded);
  // Saving packs the decoded script again, so what is written reads back to the same script and bytes.
  const TBytes saved = fixture::RecordBytes(page);
  TScriptPage copy;
  Load(copy, saved);
  EXPECT_EQ(Describe(copy.Script), GetParam().Decoded);
  EXPECT_EQ(fixture::RecordBytes(copy), saved);
}

// Decoding takes the smaller of stored size and data length, and nothing for a size of 0 or less:
// 128 against 4 bytes gives 4, and 4 against 8 gives 4, which is the first line. In the last case
// the data precedes its size. Decoding has to wait for the whole record, since with the default
// size of 4 still in place it would stop after the first of the two lines.
INSTANTIATE_TEST_SUITE_P(
    TVekBaseEventPageItem, ScriptSizeMismatch,
    testing::Values(
        TMismatchCase{"SizeBeyondTheData", {21, 2, 0x81, 0x00, 22, 4, 0, 0, 0, 0, 0}, "0/0/''/[]"},
        TMismatchCase{"DefaultSizeBeyondEmptyData", {22, 0, 0}, ""},
        TMismatchCase{"SizeBelowTheData", {21, 1, 4, 22, 8, 1, 0, 0, 0, 2, 0, 0, 0, 0}, "1/0/''/[]"},
        TMismatchCase{"ZeroSizeStored", {21, 1, 0, 22, 4, 7, 0, 0, 0, 0}, ""},
        TMismatchCase{"NegativeSize", {21, 5, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 22, 4, 7, 0, 0, 0, 0}, ""},
        TMismatchCase{
            "DataBeforeSize", {22, 8, 1, 0, 0, 0, 2, 0, 0, 0, 21, 1, 8, 0}, "1/0/''/[]; 2/0/''/[]"}),
    MismatchName);

TEST(TVekBaseEventPageItem, SizeCuttingALineFailsTheLoad) {
  TScriptPage page;
  // Size 2 fits within the 4 data bytes but ends the line after its indent, so the load fails
  // instead of dropping the partial line.
  EXPECT_THROW(Load(page, {21, 1, 2, 22, 4, 0, 0, 0, 0, 0}), EReadError);
}

TEST(TVekBaseEventPageItem, CutShortScriptFailsTheLoad) {
  TScriptPage page;
  EXPECT_THROW(Load(page, {21, 1, 3, 22, 3, 5, 0, 0, 0}), EReadError);
}

TEST(TVekMoveRoute, DefaultsSaveOnlyTheCommandBlock) {
  TVekMoveRoute route;
  EXPECT_EQ(route.Count(), 0);
  EXPECT_EQ(route.Repeat, 1);
  EXPECT_EQ(route.Skippable, 0);
  EXPECT_EQ(fixture::RecordBytes(route), (TBytes{12, 0, 0}));
}

TEST(TVekMoveRoute, RecordRoundTripsByteForByte) {
  TVekMoveRoute route;
  route.AddCommand(fixture::MoveCommand(mcMoveRight));
  route.AddCommand(fixture::SwitchCommand(mcSwitchOn, 5));
  route.Repeat = 0;
  route.Skippable = 1;
  const TBytes saved = fixture::RecordBytes(route);
  // Chunk 11 is the size and chunk 12 the commands. Repeat 0 and Skippable 1 differ from their
  // defaults, so chunks 21 and 22 are written as well.
  EXPECT_EQ(saved, (TBytes{11, 1, 3, 12, 3, 0x01, 0x20, 0x05, 21, 1, 0, 22, 1, 1, 0}));
  TVekMoveRoute copy;
  Load(copy, saved);
  EXPECT_EQ(Describe(copy), "1; 32:5");
  EXPECT_EQ(copy.Repeat, 0);
  EXPECT_EQ(copy.Skippable, 1);
  EXPECT_EQ(fixture::RecordBytes(copy), saved);
}

TEST(TVekMoveRoute, LoadLeavesNoTraceOfThePreviousRoute) {
  TVekMoveRoute route;
  Load(route, {11, 1, 3, 12, 3, 0x01, 0x20, 0x05, 21, 1, 0, 0});
  // The second record has no chunk 21, so Repeat has to return to 1 and not keep the 0 of the
  // first load.
  Load(route, {11, 1, 1, 12, 1, 0x0C, 0});
  EXPECT_EQ(Describe(route), "12");
  EXPECT_EQ(route.Repeat, 1);
}

TEST(TVekMoveRoute, SizeAndDataThatDisagreeDecodeWithinBounds) {
  TVekMoveRoute route;
  Load(route, {11, 1, 100, 12, 3, 0x01, 0x20, 0x05, 0});
  EXPECT_EQ(Describe(route), "1; 32:5");
  Load(route, {11, 1, 1, 12, 3, 0x01, 0x20, 0x05, 0});
  EXPECT_EQ(Describe(route), "1");
  // Without a size chunk the size counts as 0 and the commands are ignored, unlike a page, whose
  // missing size counts as 4.
  Load(route, {12, 3, 0x01, 0x20, 0x05, 0});
  EXPECT_EQ(Describe(route), "");
}

TEST(TVekMoveRoute, CutShortCommandFailsTheLoad) {
  TVekMoveRoute route;
  EXPECT_THROW(Load(route, {11, 1, 2, 12, 2, 0x01, 0x20, 0}), EReadError);
}

TEST(TVekMoveRoute, SetCommandDataReplacesTheCommands) {
  TVekMoveRoute route;
  fixture::SetMoves(route, {mcMoveUp, mcMoveDown, mcWait});
  const TBytes bytes{0x22, 0x00, 0x07};
  route.SetCommandData(bytes.data(), 3);
  EXPECT_EQ(route.CommandSize, 3);
  EXPECT_EQ(Describe(route), "34:'',7");
  // A null pointer with a negative length is accepted as an empty route, and CommandSize becomes
  // 0, not -4.
  route.SetCommandData(nullptr, -4);
  EXPECT_EQ(route.Count(), 0);
  EXPECT_EQ(route.CommandSize, 0);
}

TEST(TVekMoveRoute, SameCommandsComparesCodesOnly) {
  TVekMoveRoute a;
  TVekMoveRoute b;
  EXPECT_TRUE(a.SameCommands(b));
  a.AddCommand(fixture::SwitchCommand(mcSwitchOn, 5));
  a.AddCommand(fixture::SpriteCommand("Hero", 1));
  b.AddCommand(fixture::SwitchCommand(mcSwitchOn, 6));
  b.AddCommand(fixture::SpriteCommand("Villager", 3));
  // Both routes hold codes 32 and 34, so the differing switch numbers, sprite names and indexes do
  // not count. A different length or code does, as the checks below show.
  EXPECT_TRUE(a.SameCommands(b));
  b.AddCommand(fixture::MoveCommand(mcMoveUp));
  EXPECT_FALSE(a.SameCommands(b));
  EXPECT_FALSE(b.SameCommands(a));
  a.AddCommand(fixture::MoveCommand(mcMoveDown));
  EXPECT_FALSE(a.SameCommands(b));
}

TEST(TVekMoveRoute, GetCommandOutsideRaisesListError) {
  TVekMoveRoute route;
  route.AddCommand(fixture::MoveCommand(mcMoveUp));
  EXPECT_EQ(route.GetCommand(0).Code, mcMoveUp);
  EXPECT_THROW(route.GetCommand(1), EListError);
  EXPECT_THROW(route.GetCommand(-1), EListError);
}

TEST(TVekMoveRoute, AssignCopiesCommandsAndFlags) {
  TVekMoveRoute source;
  source.AddCommand(fixture::SoundCommand("Bell", 80));
  source.AddCommand(fixture::MoveCommand(mcTurnAround));
  source.Skippable = 1;
  TVekMoveRoute copy;
  fixture::SetMoves(copy, {mcMoveUp});
  copy.Assign(source);
  EXPECT_EQ(Describe(copy), "35:'Bell',80,100,50; 18");
  EXPECT_EQ(copy.Skippable, 1);
}

TEST(TVekMoveRouteItem, ClearEmptiesEveryField) {
  auto item = fixture::SoundCommand("Bell", 80, 90, 10);
  item->SwitchId = 4;
  item->Clear();
  EXPECT_EQ(item->Code, 0);
  EXPECT_EQ(item->SwitchId, 0);
  EXPECT_TRUE(item->SoundName.empty());
  EXPECT_EQ(item->SoundVolume, 0);
  EXPECT_EQ(item->SoundBalance, 0);
}

class TMoveRouteChunks : public testing::TestWithParam<test::TChunkCase> {};

TEST_P(TMoveRouteChunks, FollowTheRouteTable) {
  test::CheckChunk(GetParam());
}

// A row gives the case name, chunk id, field and default, matching the record tests above: 21 with
// 1 and 22 with 0.
INSTANTIATE_TEST_SUITE_P(Table, TMoveRouteChunks,
                         testing::Values(test::ByteAt<TVekMoveRoute>("Repeat", 21, &TVekMoveRoute::Repeat, 1),
                                         test::ByteAt<TVekMoveRoute>("Skippable", 22,
                                                                     &TVekMoveRoute::Skippable, 0)),
                         test::ChunkCaseName);

}  // namespace
}  // namespace qw
