/*
 * Checks the system record and its test party members: defaults, exact saved bytes, and loading of
 * blocks whose size disagrees with their count. Saving is not a read-only step here, since it
 * raises the record's SaveCount before writing it, so tests that compare bytes have to account for
 * that. Party and menu commands are each a count chunk plus a block of 16-bit little-endian
 * entries, read through getters that give 0 outside either limit. Plain fields are covered by
 * chunk tables at the end, which run through one shared check.
 */
#include <gtest/gtest.h>

#include "data/VD_System.h"
#include "fixtures/SystemFixture.h"
#include "unit/data/ChunkTableTesting.h"
#include "unit/data/RecordTesting.h"

namespace qw {
namespace {

using namespace test;

TEST(TVekSystem, EmptyRecordLoadsTheDefaults) {
  TVekSystem system;
  // The record is filled first so that a field which loading failed to reset would still show its
  // sample value.
  fixture::FillSystem(system);
  system.SaveCount = 12;
  Load(system, {0});
  EXPECT_EQ(system.Setting10, 2000);
  // The joined text is empty just when each part is, so one check covers all three names.
  EXPECT_EQ(system.BoatSprite + system.ShipSprite + system.AirshipSprite, "");
  EXPECT_EQ(system.BoatSpriteIndex + system.ShipSpriteIndex + system.AirshipSpriteIndex, 0);
  EXPECT_EQ(system.TitleName + system.GameOverName + system.SystemName + system.System2Name, "");
  EXPECT_EQ(system.PartySize, 1);
  EXPECT_EQ(system.GetPartyMember(0), 1);
  EXPECT_EQ(system.MenuCommandCount, 1);
  EXPECT_EQ(system.GetMenuCommand(0), 0);
  for (const TVekMusic& music : system.Music) {
    EXPECT_TRUE(music.Equals(TVekMusic()));
  }
  for (const TVekSound& sound : system.Sounds) {
    EXPECT_TRUE(sound.Equals(TVekSound()));
  }
  for (const uint8_t transition : system.Transitions) {
    EXPECT_EQ(transition, 0);
  }
  EXPECT_EQ(system.WallpaperMode, 0);
  EXPECT_EQ(system.FontIndex, 0);
  EXPECT_EQ(system.Setting81, 1);
  EXPECT_EQ(system.Setting82, 1);
  EXPECT_EQ(system.TestBackdropName, "");
  EXPECT_EQ(system.TestParty.Count(), 0);
  EXPECT_EQ(system.SaveCount, 0);
  EXPECT_EQ(system.Setting94, 1);
  EXPECT_EQ(system.Setting95 + system.Setting96 + system.Setting98, 0);
  EXPECT_EQ(system.ClassEquipment, 0);
  EXPECT_EQ(system.ShowFrame, 0);
  EXPECT_EQ(system.FrameName, "");
  EXPECT_EQ(system.AnimationMirror, 0);
}

// The chunks a record at its defaults always writes, and its save counter after one save.
TBytes DefaultSystemBytes() {
  // Hero 1 as one 16-bit entry, low byte first. The party size in chunk 21 and the command count
  // in chunk 26 are both 1, their default, and are therefore absent. The chunks are appended in
  // rising id order, which the byte comparison depends on.
  TBytes bytes = DataChunk(22, {1, 0});
  const auto append = [&bytes](const TBytes& chunk) {
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  };
  append(DataChunk(27, {0, 0}));
  // Eight music records, then twelve sound records, each holding nothing but the "(OFF)" name.
  for (uint32_t id = 31; id <= 38; ++id) {
    append(DataChunk(id, kSoundOffRecord));
  }
  for (uint32_t id = 41; id <= 52; ++id) {
    append(DataChunk(id, kSoundOffRecord));
  }
  for (uint32_t id = 61; id <= 66; ++id) {
    append(DataChunk(id, {0}));
  }
  append(DataChunk(82, {1}));
  // The empty test party is still written, as a list with a count of 0.
  append(DataChunk(85, {0}));
  // A new record starts at 0, and saving raises the counter before it is written, so the bytes
  // hold 1.
  append(IntChunk(91, 1));
  bytes.push_back(0);
  return bytes;
}

TEST(TVekSystem, DefaultsSaveTheNeverOmittedChunksAndTheNewSaveCount) {
  TVekSystem system;
  EXPECT_EQ(Saved(system), DefaultSystemBytes());
}

TEST(TVekSystem, EverySaveRaisesTheSaveCount) {
  TVekSystem system;
  Saved(system);
  Saved(system);
  EXPECT_EQ(system.SaveCount, 2);
  TVekSystem copy;
  // This is the third save, and the loaded copy sees 3 because the raised value is what gets
  // written.
  Load(copy, Saved(system));
  EXPECT_EQ(copy.SaveCount, 3);
  // The counter wraps around from the largest to the smallest value instead of stopping or raising
  // an error.
  system.SaveCount = INT32_MAX;
  Saved(system);
  EXPECT_EQ(system.SaveCount, INT32_MIN);
}

TEST(TVekSystem, SampleRecordRoundTripsButForTheSaveCount) {
  TVekSystem system;
  fixture::FillSystem(system);
  const TBytes first = Saved(system);
  TVekSystem copy;
  Load(copy, first);
  EXPECT_EQ(copy.SaveCount, 1);
  EXPECT_EQ(copy.GetPartyMember(1), 2);
  EXPECT_EQ(copy.GetMenuCommand(7), 8);
  EXPECT_EQ(copy.Music[bgmBattle].Tempo, 110);
  EXPECT_EQ(copy.Sounds[seBuzzer].Name, "Buzzer");
  EXPECT_EQ(copy.Transitions[tsBattleStartErase], 5);
  ASSERT_EQ(copy.TestParty.Count(), 2);
  EXPECT_EQ(copy.TestParty.ItemByIndex(0)->GetEquipment(2), 3);
  // Two members are stored at indexes 0 and 1, so index 2 is past the end and gives a null
  // pointer.
  EXPECT_EQ(copy.TestParty.ItemByIndex(2), nullptr);
  // The copy was loaded with 1, so saving it as it is would write 2. Starting again from 0 makes
  // the save write 1, as in the first bytes.
  copy.SaveCount = 0;
  EXPECT_EQ(Saved(copy), first);
}

TEST(TVekSystem, RecordWithoutItsPartyStartsWithHeroOneAlone) {
  TVekSystem system;
  // With neither a count nor a party block in the data, the default of one entry, hero 1, must
  // survive the loading of other chunks.
  Load(system, Record({StringChunk(19, "Skin")}));
  EXPECT_EQ(system.SystemName, "Skin");
  EXPECT_EQ(system.PartySize, 1);
  EXPECT_EQ(system.GetPartyMember(0), 1);
  EXPECT_EQ(system.GetPartyMember(1), 0);
}

struct TPartyCase {
  const char* Name;
  int32_t Index;
  int32_t HeroId;
};

class TVekSystemPartyMember : public ::testing::TestWithParam<TPartyCase> {};

TEST_P(TVekSystemPartyMember, GivesTheEntryOrZero) {
  TVekSystem system;
  // Three heroes in six bytes: 4, then 0x01 0x02 read as 0x0201 = 513, then 9. Index 3 equals the
  // party size and is already outside.
  Load(system, Record({IntChunk(21, 3), DataChunk(22, {4, 0, 0x01, 0x02, 9, 0})}));
  EXPECT_EQ(system.GetPartyMember(GetParam().Index), GetParam().HeroId);
}

INSTANTIATE_TEST_SUITE_P(Indexes, TVekSystemPartyMember,
                         ::testing::Values(TPartyCase{"First", 0, 4}, TPartyCase{"LittleEndian", 1, 0x0201},
                                           TPartyCase{"Last", 2, 9}, TPartyCase{"BeforeTheStart", -1, 0},
                                           TPartyCase{"AtThePartySize", 3, 0},
                                           TPartyCase{"FarOut", INT32_MAX, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TVekSystem, CountAndBlockDisagreeingAreBoundedByTheBlock) {
  TVekSystem system;
  // Three heroes counted, one and a half stored; two commands counted, three stored.
  Load(system, Record({IntChunk(21, 3), DataChunk(22, {5, 0, 6}), IntChunk(26, 2),
                       DataChunk(27, {1, 0, 2, 0, 3, 0})}));
  EXPECT_EQ(system.GetPartyMember(0), 5);
  // Entry 1 needs bytes 2 and 3, but the block ends after byte 2. The half entry gives 0 rather
  // than 6.
  EXPECT_EQ(system.GetPartyMember(1), 0);
  EXPECT_EQ(system.GetPartyMember(2), 0);
  EXPECT_EQ(system.GetMenuCommand(1), 2);
  // The third command is stored, but the count of 2 hides it.
  EXPECT_EQ(system.GetMenuCommand(2), 0);
  // The writer gives each block exactly its count's bytes, padding with zeros.
  TVekSystem copy;
  Load(copy, Saved(system));
  // Three heroes need 6 bytes, so the 3 stored ones are padded, and the lone 6 becomes a whole
  // entry. The commands are cut from 6 bytes to the 4 that two entries need.
  EXPECT_EQ(copy.Party, (THeapBlock{5, 0, 6, 0, 0, 0}));
  EXPECT_EQ(copy.MenuCommands, (THeapBlock{1, 0, 2, 0}));
}

TEST(TVekSystem, HugeOrNegativeCountsReadNothingBeyondTheBlock) {
  TVekSystem system;
  Load(system, Record({IntChunk(21, INT32_MAX), DataChunk(22, {7, 0}), IntChunk(26, -4)}));
  EXPECT_EQ(system.GetPartyMember(0), 7);
  EXPECT_EQ(system.GetPartyMember(1), 0);
  // This index is below the counted size, so the block's length is what must stop it. Doubling it
  // to a byte offset would not fit in 32 signed bits.
  EXPECT_EQ(system.GetPartyMember(INT32_MAX - 1), 0);
  // A negative count leaves no valid index, not even 0.
  EXPECT_EQ(system.GetMenuCommand(0), 0);
  EXPECT_EQ(system.GetMenuCommand(-1), 0);
}

TEST(TVekSystem, TransitionOfAnotherLengthIsIgnored) {
  TVekSystem system;
  // Chunk 61 has two bytes where one is expected, so its transition keeps 0. Chunks 62 and 101
  // still load, which shows that the odd chunk was stepped over in full.
  Load(system, Record({DataChunk(61, {3, 3}), DataChunk(62, {4}), DataChunk(101, {1})}));
  EXPECT_EQ(system.Transitions[tsTeleportErase], 0);
  EXPECT_EQ(system.Transitions[tsTeleportShow], 4);
  EXPECT_EQ(system.AnimationMirror, 1);
}

TEST(TVekSystem, AssignCopiesWithoutStampingTheSource) {
  TVekSystem source;
  fixture::FillSystem(source);
  source.SaveCount = 7;
  TVekSystem copy;
  copy.Assign(source);
  // Assigning must not go through a normal save, which would have raised the source's counter to
  // 8.
  EXPECT_EQ(source.SaveCount, 7);
  EXPECT_EQ(copy.SaveCount, 7);
  EXPECT_EQ(copy.TitleName, "Title");
  EXPECT_EQ(copy.GetPartyMember(1), 2);
  // Each side is raised from 7 to 8 by its own save, so the bytes match.
  EXPECT_EQ(Saved(copy), Saved(source));
}

TEST(TVekTestPlayerItem, EmptyRecordLoadsTheDefaultsAndSavesAsTheTerminator) {
  TVekTestPlayerItem member(1);
  member.HeroId = 4;
  member.Equipment[4] = 2;
  Load(member, {0});
  EXPECT_EQ(member.HeroId, 1);
  EXPECT_EQ(member.Level, 1);
  for (int32_t slot = 0; slot < 5; ++slot) {
    EXPECT_EQ(member.GetEquipment(slot), 0);
  }
  // A member at its defaults has no chunk that must be written, unlike the system record, so just
  // the ending 0 remains.
  EXPECT_EQ(Saved(member), (TBytes{0}));
}

TEST(TVekTestPlayerItem, EquipmentIsKeptSixteenBitsWide) {
  TVekTestPlayerItem member(1);
  // 65537 is 0x10001 and keeps its low 16 bits, 1. 65535 fits and must read back as itself, not as
  // -1. The chunks are given out of order, and saving puts them back in rising id order.
  Load(member, Record({IntChunk(11, 65537), IntChunk(15, 65535), IntChunk(2, 40)}));
  EXPECT_EQ(member.GetEquipment(0), 1);
  EXPECT_EQ(member.GetEquipment(4), 65535);
  EXPECT_EQ(member.Level, 40);
  EXPECT_EQ(Saved(member), Record({IntChunk(2, 40), IntChunk(11, 1), IntChunk(15, 65535)}));
  // A value whose low 16 bits are 0 is equal to the default and so not written.
  Load(member, Record({IntChunk(12, 65536)}));
  EXPECT_EQ(Saved(member), (TBytes{0}));
}

// Valid slots are 0 to 4; the getter answers 0 on either side of them instead of reading past the
// array.
TEST(TVekTestPlayerItem, SlotsOutsideTheFiveGiveZero) {
  TVekTestPlayerItem member(1);
  member.Equipment[0] = 9;
  EXPECT_EQ(member.GetEquipment(0), 9);
  EXPECT_EQ(member.GetEquipment(5), 0);
  EXPECT_EQ(member.GetEquipment(-1), 0);
}

class TSystemChunks : public testing::TestWithParam<TChunkCase> {};

TEST_P(TSystemChunks, FollowTheirTables) {
  CheckChunk(GetParam());
}

using SY = TVekSystem;
using TP = TVekTestPlayerItem;

// Slots 0 to 4 map to chunks 11 to 15. The slot is captured by value because the accessor is
// called after this function has returned. The last argument is the value at which the chunk is
// left out.
TChunkCase Equipment(int32_t slot) {
  return ChunkOf<TP>(
      "Equipment" + std::to_string(slot), static_cast<uint32_t>(11 + slot), TChunkKind::Integer,
      [slot](TP& member) { return member.Equipment[slot]; }, "0", std::string("0"));
}

// Indexes 0 to 5 map to chunks 61 to 66. Transitions are single bytes and, unlike equipment, are
// written even at 0, hence kNever.
TChunkCase Transition(int32_t index) {
  return ChunkOf<SY>(
      "Transitions" + std::to_string(index), static_cast<uint32_t>(61 + index), TChunkKind::Byte,
      [index](SY& system) { return system.Transitions[index]; }, "0", kNever);
}

// Both tables feed the same suite; the prefixes TestPlayer and System keep their test names apart.
INSTANTIATE_TEST_SUITE_P(TestPlayer, TSystemChunks,
                         testing::Values(IntAt<TP>("HeroId", 1, &TP::HeroId, 1),
                                         IntAt<TP>("Level", 2, &TP::Level, 1), Equipment(0), Equipment(1),
                                         Equipment(2), Equipment(3), Equipment(4)),
                         ChunkCaseName);

// The save counter (chunk 91) rises on every save and has its own tests.
INSTANTIATE_TEST_SUITE_P(
    System, TSystemChunks,
    testing::Values(
        IntAt<SY>("Setting10", 10, &SY::Setting10, 2000), Text<SY>("BoatSprite", 11, &SY::BoatSprite, true),
        Text<SY>("ShipSprite", 12, &SY::ShipSprite, true),
        Text<SY>("AirshipSprite", 13, &SY::AirshipSprite, true),
        IntAt<SY>("BoatSpriteIndex", 14, &SY::BoatSpriteIndex, 0),
        IntAt<SY>("ShipSpriteIndex", 15, &SY::ShipSpriteIndex, 0),
        IntAt<SY>("AirshipSpriteIndex", 16, &SY::AirshipSpriteIndex, 0),
        Text<SY>("TitleName", 17, &SY::TitleName, true),
        Text<SY>("GameOverName", 18, &SY::GameOverName, true),
        Text<SY>("SystemName", 19, &SY::SystemName, true),
        Text<SY>("System2Name", 20, &SY::System2Name, true), IntAt<SY>("PartySize", 21, &SY::PartySize, 1),
        IntAt<SY>("MenuCommandCount", 26, &SY::MenuCommandCount, 1), Transition(0), Transition(1),
        Transition(2), Transition(3), Transition(4), Transition(5),
        IntAt<SY>("WallpaperMode", 71, &SY::WallpaperMode, 0), IntAt<SY>("FontIndex", 72, &SY::FontIndex, 0),
        IntAt<SY>("Setting81", 81, &SY::Setting81, 1), BlockOf<SY>("Setting82", 82, &SY::Setting82, 1),
        Text<SY>("TestBackdropName", 84, &SY::TestBackdropName, true),
        IntAt<SY>("Setting94", 94, &SY::Setting94, 1), IntAt<SY>("Setting95", 95, &SY::Setting95, 0),
        IntAt<SY>("Setting96", 96, &SY::Setting96, 0),
        IntAt<SY>("ClassEquipment", 97, &SY::ClassEquipment, 0),
        IntAt<SY>("Setting98", 98, &SY::Setting98, 0), IntAt<SY>("ShowFrame", 99, &SY::ShowFrame, 0),
        Text<SY>("FrameName", 100, &SY::FrameName, true),
        ByteAt<SY>("AnimationMirror", 101, &SY::AnimationMirror, 0)),
    ChunkCaseName);

}  // namespace
}  // namespace qw
