// The database file read from memory: the signature, the section loop and how malformed files end.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/DataBaseObj.h"
#include "data/ErrorMessage.h"
#include "data/StreamUtils.h"
#include "fixtures/ActorsFixture.h"
#include "fixtures/DatabaseFixture.h"
#include "fixtures/Fixture.h"
#include "support/DataBaseGuard.h"

namespace qw {
namespace {

using fixture::TBytes;
using fixture::TDataBaseSection;
using fixture::TDataBaseSections;

// Keeps the order of the parts, which is how the tests below lay out a file: the signature first,
// then one framed section after another.
TBytes Concat(std::initializer_list<TBytes> parts) {
  TBytes bytes;
  for (const TBytes& part : parts) {
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

// Encodes a number with the same writer the library uses. The tests need it to build section
// headers by hand when the stated length must differ from the real one.
TBytes VarUInt(uint32_t value) {
  TMemoryStream stream;
  WriteVarUInt(stream, value);
  return stream.Bytes();
}

// The sample database's sections, made once for the whole binary.
const TDataBaseSections& Sample() {
  // The local static is built at the first call and lives until the program ends, so the
  // references that SampleBody returns stay valid across tests.
  static const TDataBaseSections sections = fixture::SampleDataBaseSections();
  return sections;
}

// Throws for an unknown id instead of returning empty bytes, so a mistyped section fails the test
// rather than being compared as an empty body.
const TBytes& SampleBody(uint32_t id) {
  for (const TDataBaseSection& section : Sample()) {
    if (section.Id == id) {
      return section.Body;
    }
  }
  throw std::logic_error("no such sample section");
}

// Gives each test its own database. FGuard is declared before FReset, and members are built in
// that order, so the snapshot in FReset is taken from the new database before a test loads
// anything into it.
class DataBaseFileTest : public testing::Test {
 protected:
  DataBaseFileTest() : FReset(fixture::DataBaseSections()) {}

  void LoadBytes(const TBytes& bytes) {
    TMemoryStream stream(bytes);
    FGuard.DataBase().LoadFromStream(stream);
  }
  // The message of the EReadError that loading raises; "" when the load succeeds.
  std::string ReadErrorOf(const TBytes& bytes) {
    // Other exception types are not caught here and fail the test, so a non-empty result proves
    // that it was a read error.
    try {
      LoadBytes(bytes);
    } catch (const EReadError& error) {
      return error.Message();
    }
    return "";
  }
  const TBytes& ResetBody(uint32_t id) const {
    for (const TDataBaseSection& section : FReset) {
      if (section.Id == id) {
        return section.Body;
      }
    }
    throw std::logic_error("no such section");
  }

  test::TDataBaseGuard FGuard;
  const TDataBaseSections FReset;  // every list and record as Reset leaves it
};

TEST_F(DataBaseFileTest, SampleFileLoadsEverySectionAsWritten) {
  LoadBytes(fixture::DataBaseFileBytes(Sample()));
  for (const TDataBaseSection& section : Sample()) {
    // The loaded object is turned back into bytes and compared with the body that went into the
    // file, which covers all that the section stores without naming its fields.
    EXPECT_EQ(fixture::SingletonBytes(section.Id), section.Body) << "section " << section.Id;
  }
}

TEST_F(DataBaseFileTest, SectionsLoadInAnyOrder) {
  // The reverse iterators copy the sample back to front, so the section with the last place in the
  // file is now read first.
  TDataBaseSections reversed(Sample().rbegin(), Sample().rend());
  LoadBytes(fixture::DataBaseFileBytes(reversed));
  for (const TDataBaseSection& section : Sample()) {
    EXPECT_EQ(fixture::SingletonBytes(section.Id), section.Body) << "section " << section.Id;
  }
}

TEST_F(DataBaseFileTest, SignatureOnlyLoadsNothing) {
  LoadBytes(fixture::SignatureBytes());
  EXPECT_EQ(fixture::DataBaseSections().size(), FReset.size());
  for (const TDataBaseSection& section : FReset) {
    EXPECT_EQ(fixture::SingletonBytes(section.Id), section.Body) << "section " << section.Id;
  }
}

struct TSignatureCase {
  const char* Label;
  TBytes Bytes;
};

class DataBaseSignatureTest : public DataBaseFileTest, public testing::WithParamInterface<TSignatureCase> {};

// A valid item section follows the wrong signature. If the loader went on despite the mismatch,
// the item list would change, so comparing it with its reset bytes shows that reading stopped at
// the signature.
TEST_P(DataBaseSignatureTest, WrongSignatureRaisesTheBadSignatureMessageBeforeAnySection) {
  const TBytes bytes = Concat({GetParam().Bytes, fixture::SectionBytes(dsItem, SampleBody(dsItem))});
  EXPECT_EQ(ReadErrorOf(bytes), LoadResString(TMessageId::SBadFileSignature));
  EXPECT_EQ(fixture::SingletonBytes(dsItem), ResetBody(dsItem));
}

// The comparison is exact in case and in length: one changed letter, a missing last letter or an
// extra digit is each refused with the same message.
INSTANTIATE_TEST_SUITE_P(
    Signatures, DataBaseSignatureTest,
    testing::Values(TSignatureCase{"AllLowerCase", fixture::SignatureBytes("vekdatabase")},
                    TSignatureCase{"AllUpperCase", fixture::SignatureBytes("VEKDATABASE")},
                    TSignatureCase{"OneLettersCase", fixture::SignatureBytes("VekDatabase")},
                    TSignatureCase{"LastByteDiffers", fixture::SignatureBytes("VekDataBasf")},
                    TSignatureCase{"Shorter", fixture::SignatureBytes("VekDataBas")},
                    TSignatureCase{"Longer", fixture::SignatureBytes("VekDataBase2")},
                    TSignatureCase{"Empty", fixture::SignatureBytes("")},
                    TSignatureCase{"AnotherFormat", fixture::SignatureBytes("QwzStoreFile")},
                    // A length that no file could hold is refused without allocating it.
                    TSignatureCase{"HugeLength", VarUInt(0xFFFFFFFFu)}),
    [](const testing::TestParamInfo<TSignatureCase>& info) { return std::string(info.param.Label); });

TEST_F(DataBaseFileTest, EmptyDataRaisesReadError) {
  // Compares with "" because ReadErrorOf gives that for a load that succeeded; the wording of the
  // message is left open.
  EXPECT_NE(ReadErrorOf({}), "");
}

TEST_F(DataBaseFileTest, SignatureCutShortRaisesReadError) {
  const TBytes signature = fixture::SignatureBytes();
  EXPECT_NE(ReadErrorOf(TBytes(signature.begin(), signature.end() - 1)), "");
}

// Unknown sections stand before, between and after the two known ones, with bodies of four, three,
// zero and one bytes. The known sections load correctly only if each skip lands exactly on the
// next header; the id 0xFFFFFFFF shows that the full 32-bit range is accepted.
TEST_F(DataBaseFileTest, UnknownSectionsAreSkippedByTheirLength) {
  const TBytes bytes =
      Concat({fixture::SignatureBytes(), fixture::SectionBytes(26, {1, 2, 3, 4}),
              fixture::SectionBytes(dsPlayer, SampleBody(dsPlayer)),
              fixture::SectionBytes(99, {0xFF, 0xFF, 0xFF}), fixture::SectionBytes(31, {}),
              fixture::SectionBytes(0xFFFFFFFFu, {0}), fixture::SectionBytes(dsSkill, SampleBody(dsSkill))});
  LoadBytes(bytes);
  EXPECT_EQ(fixture::SingletonBytes(dsPlayer), SampleBody(dsPlayer));
  EXPECT_EQ(fixture::SingletonBytes(dsSkill), SampleBody(dsSkill));
}

// The item list ends before the padding does. A loop that went on from there would take 0x0B for
// section 11 and 0x05 for its length, and would then read the monster section from the wrong
// place. Jumping to the start of the body plus its stated length avoids this.
TEST_F(DataBaseFileTest, NextSectionStartsAtItsStatedOffsetWhateverTheBodyConsumed) {
  TBytes padded = SampleBody(dsItem);
  padded.insert(padded.end(), {0x0B, 0x05, 0x00, 0x00, 0x00});  // looks like a section, but is not one
  LoadBytes(Concat({fixture::SignatureBytes(), fixture::SectionBytes(dsItem, padded),
                    fixture::SectionBytes(dsMonster, SampleBody(dsMonster))}));
  EXPECT_EQ(fixture::SingletonBytes(dsItem), SampleBody(dsItem));
  EXPECT_EQ(fixture::SingletonBytes(dsMonster), SampleBody(dsMonster));
  // No player section was written, so this list must not have been touched by the padding.
  EXPECT_EQ(fixture::SingletonBytes(dsPlayer), ResetBody(dsPlayer));
}

// The second item section leaves exactly its two weapons, so lists are replaced and not merged.
// The second battle section is an empty record, which tells the two possible results apart: had
// the record kept its earlier values, the sample's bytes would come out instead of the defaults.
TEST_F(DataBaseFileTest, LaterDuplicateSectionReplacesTheEarlierOne) {
  TVekItem two;
  fixture::AddWeapon(two, "Club", 3);
  fixture::AddWeapon(two, "Axe", 9);
  const TBytes twoItems = fixture::ListBytes(two);
  TVekBattle defaults;
  LoadBytes(Concat({fixture::SignatureBytes(), fixture::SectionBytes(dsItem, SampleBody(dsItem)),
                    fixture::SectionBytes(dsBattle, SampleBody(dsBattle)),
                    fixture::SectionBytes(dsItem, twoItems), fixture::SectionBytes(dsBattle, {0})}));
  EXPECT_EQ(fixture::SingletonBytes(dsItem), twoItems);
  // A record returns to its defaults before it loads again.
  EXPECT_EQ(fixture::SingletonBytes(dsBattle), fixture::RecordBytes(defaults));
}

TEST_F(DataBaseFileTest, BodyLengthPastTheEndEndsTheLoopAfterThatSection) {
  // The skill list is complete within the bytes that are there: it loads, and the loop ends without an
  // error, never reaching what follows.
  LoadBytes(Concat({fixture::SignatureBytes(), fixture::SectionBytes(dsPlayer, SampleBody(dsPlayer)),
                    VarUInt(dsSkill), VarUInt(0xFFFFFFFFu), SampleBody(dsSkill)}));
  EXPECT_EQ(fixture::SingletonBytes(dsPlayer), SampleBody(dsPlayer));
  EXPECT_EQ(fixture::SingletonBytes(dsSkill), SampleBody(dsSkill));
}

// With no reader for section 99, the loader can do nothing but skip by the length. That takes it
// past the end of the data, and the complete player section behind it is not seen.
TEST_F(DataBaseFileTest, UnknownSectionWithLengthPastTheEndHidesTheRest) {
  LoadBytes(Concat({fixture::SignatureBytes(), VarUInt(99), VarUInt(0xFFFFFFFFu),
                    fixture::SectionBytes(dsPlayer, SampleBody(dsPlayer))}));
  EXPECT_EQ(fixture::SingletonBytes(dsPlayer), ResetBody(dsPlayer));
}

// The same oversized length as above, but the body lacks its last byte. The error comes from the
// list running out of data, not from the length itself.
TEST_F(DataBaseFileTest, HugeLengthOfAnIncompleteBodyRaisesReadError) {
  const TBytes& body = SampleBody(dsMonster);
  EXPECT_NE(ReadErrorOf(Concat({fixture::SignatureBytes(), VarUInt(dsMonster), VarUInt(0xFFFFFFFFu),
                                TBytes(body.begin(), body.end() - 1)})),
            "");
  // The count is 0 and not 1: the default entry is gone too, so a failed load does not bring back
  // the reset state.
  EXPECT_EQ(VekMonster->Count(), 0);
}

TEST_F(DataBaseFileTest, HugeItemCountRaisesReadErrorWithoutAllocating) {
  // Claims 2147483647 items but carries one, with id 1 and an empty record. The second item finds
  // no data and raises the error.
  const TBytes body = Concat({VarUInt(0x7FFFFFFFu), VarUInt(1), {0}});
  EXPECT_NE(ReadErrorOf(Concat({fixture::SignatureBytes(), fixture::SectionBytes(dsItem, body)})), "");
  EXPECT_EQ(VekItem->Count(), 0);
}

// One more byte is enough to start another section: it is taken as an id, and the length that must
// follow is not there.
TEST_F(DataBaseFileTest, StrayByteAfterTheLastSectionRaisesReadError) {
  TBytes bytes = fixture::DataBaseFileBytes(Sample());
  bytes.push_back(dsPlayer);
  EXPECT_NE(ReadErrorOf(bytes), "");
  // Everything before the stray byte was loaded.
  EXPECT_EQ(fixture::SingletonBytes(dsAnimation2), SampleBody(dsAnimation2));
}

// Compares whole files, so the signature, the order of the sections and their headers must match
// as well as the bodies.
TEST_F(DataBaseFileTest, RoundTripsSectionBySection) {
  const TBytes first = fixture::DataBaseFileBytes(Sample());
  LoadBytes(first);
  const TBytes second = fixture::DataBaseFileBytes(fixture::DataBaseSections());
  EXPECT_EQ(second, first);
}

// Cuts the sample file at every byte of one section (its header and its body) and just before it.
class DataBaseCutTest : public DataBaseFileTest, public testing::WithParamInterface<uint32_t> {
 protected:
  // The file's bytes and the offset at which the section of the parameter starts.
  void Locate(TBytes& file, size_t& start, size_t& end) const {
    // Rebuilds the file section by section, so that file.size() is the offset of the next header.
    // The end is exclusive. Both offsets stay as the caller set them if the id is not in the
    // sample, so the parameter has to be one of its sections.
    file = fixture::SignatureBytes();
    for (const TDataBaseSection& section : Sample()) {
      const TBytes framed = fixture::SectionBytes(section.Id, section.Body);
      if (section.Id == GetParam()) {
        start = file.size();
        end = start + framed.size();
      }
      file.insert(file.end(), framed.begin(), framed.end());
    }
  }
};

// A file that stops right before a header is complete in itself, so it loads without an error.
TEST_P(DataBaseCutTest, CutAtTheSectionBoundaryLoadsTheSectionsBefore) {
  TBytes file;
  size_t start = 0;
  size_t end = 0;
  Locate(file, start, end);
  LoadBytes(TBytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(start)));
  for (const TDataBaseSection& section : Sample()) {
    // Comparing ids stands for comparing positions in the file. This holds as long as the sample
    // lists its sections in ascending id order.
    const TBytes& expected = section.Id < GetParam() ? section.Body : ResetBody(section.Id);
    EXPECT_EQ(fixture::SingletonBytes(section.Id), expected) << "section " << section.Id;
  }
}

TEST_P(DataBaseCutTest, CutInsideTheSectionRaisesReadError) {
  TBytes file;
  size_t start = 0;
  size_t end = 0;
  Locate(file, start, end);
  // Starts one byte into the header and stops one byte short of the full section. Both ends are
  // left out on purpose: a cut at start is a clean end of file, and a cut at end leaves the
  // section whole.
  for (size_t cut = start + 1; cut < end; ++cut) {
    // Without this reset, what an earlier cut had loaded could hide what the present one does.
    FGuard.DataBase().Reset();
    ASSERT_NE(ReadErrorOf(TBytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut))), "")
        << "cut at " << cut << " in section " << GetParam();
  }
  // Cut inside its body, a list is left empty; the sections before keep what they loaded.
  const bool isRecord = GetParam() == dsVocabulary || GetParam() == dsSystem || GetParam() == dsBattle;
  // The loop's last cut removed just the final byte, and its result is what is examined here. A
  // list without entries is saved as the single count byte 0; the three records have no count and
  // are left out of this check.
  if (!isRecord) {
    EXPECT_EQ(fixture::SingletonBytes(GetParam()), TBytes{0});
  }
  for (const TDataBaseSection& section : Sample()) {
    if (section.Id < GetParam()) {
      EXPECT_EQ(fixture::SingletonBytes(section.Id), section.Body) << "section " << section.Id;
    }
  }
}

// Runs both cut tests once for each section id and puts the id in the test's name, so a failure
// names its section.
INSTANTIATE_TEST_SUITE_P(EverySection, DataBaseCutTest, testing::ValuesIn(DataBaseSectionIds),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return "Section" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace qw
