/*
 * Pins how DirectDraw and DirectShow result codes turn into exceptions and readable names. DDCheck
 * accepts zero alone, while DSCheck follows the sign and lets zero and positive codes pass. A
 * failure's message is the API's report heading, a carriage return and the code's name in
 * brackets, and a code without a name reads "Unspecified error". The out-of-memory code is the
 * exception in both checks: it raises std::bad_alloc, not the API's own error type.
 */
#include <new>

#include <gtest/gtest.h>

#include "media/DirectDraw.h"
#include "media/DirectShow.h"

namespace qw {
namespace {

TEST(DDCheck, ZeroPasses) {
  EXPECT_NO_THROW(DDCheck(0));
}

TEST(DDCheck, SurfaceLostNamesTheFailure) {
  try {
    DDCheck(DDERR_SURFACELOST);
    FAIL() << "no error";
  } catch (const EDirectDrawError& error) {
    EXPECT_STREQ(error.what(), "DirectDraw Error\r(DDERR_SURFACELOST)");
    EXPECT_EQ(error.ErrorCode, DDERR_SURFACELOST);
  }
}

// A code of 1 counts as success by the usual HRESULT sign rule, so a test for negative values
// alone would let it through here.
TEST(DDCheck, PositiveSuccessCodeStillRaises) {
  EXPECT_THROW(DDCheck(1), EDirectDrawError);
}

TEST(DDCheck, OutOfMemoryRaisesTheOutOfMemoryError) {
  EXPECT_THROW(DDCheck(E_OUTOFMEMORY_RESULT), std::bad_alloc);
}

struct TNameCase {
  uint32_t Code;
  const char* Name;
};

class TDDErrorNames : public ::testing::TestWithParam<TNameCase> {};

TEST_P(TDDErrorNames, NameTheCode) {
  EXPECT_EQ(DDErrorName(HResult(GetParam().Code)), GetParam().Name);
}

// DirectDraw's own codes keep their number in the low 16 bits, so 0x8876024E is number 590.
// 0x88760001 carries the same prefix but has no name, which shows that the whole code is looked
// up.
INSTANTIATE_TEST_SUITE_P(Codes, TDDErrorNames,
                         ::testing::Values(TNameCase{0x80004001u, "DDERR_UNSUPPORTED"},
                                           TNameCase{0x80004005u, "DDERR_GENERIC"},
                                           TNameCase{0x8007000Eu, "DDERR_OUTOFMEMORY"},
                                           TNameCase{0x88760005u, "DDERR_ALREADYINITIALIZED"},
                                           TNameCase{0x8876024Eu, "DDERR_UNSUPPORTEDMODE"},
                                           TNameCase{0x887602A8u, "DDERR_NOTPAGELOCKED"},
                                           TNameCase{0x88760001u, "Unspecified error"},
                                           TNameCase{1u, "Unspecified error"}));

TEST(DSCheck, NonNegativeResultsPass) {
  EXPECT_NO_THROW(DSCheck(0));
  EXPECT_NO_THROW(DSCheck(1));
}

TEST(DSCheck, NegativeResultNamesTheFailure) {
  try {
    DSCheck(HResult(0x80040218u));
    FAIL() << "no error";
  } catch (const EDirectShowError& error) {
    EXPECT_STREQ(error.what(), "DirectShow Error\r(VFW_E_CANNOT_RENDER)");
  }
}

TEST(DSCheck, UnknownCodeShowsTheSystemTextOfTheGenericFailure) {
  try {
    DSCheck(HResult(0x80049999u));
    FAIL() << "no error";
  } catch (const EDirectShowError& error) {
    EXPECT_STREQ(error.what(), "DirectShow Error\r(Unspecified error)");
  }
}

TEST(DSCheck, OutOfMemoryRaisesTheOutOfMemoryError) {
  EXPECT_THROW(DSCheck(E_OUTOFMEMORY_RESULT), std::bad_alloc);
}

// The named codes are not contiguous: 0x80040236 and 0x80040238 have names and 0x80040237 between
// them has none, so a table indexed by offset must keep that hole.
TEST(DSErrorName, NamesBothEndsOfTheTable) {
  EXPECT_EQ(DSErrorName(HResult(0x80040200u)), "VFW_E_INVALIDMEDIATYPE");
  EXPECT_EQ(DSErrorName(HResult(0x80040236u)), "VFW_E_ADVISE_ALREADY_SET");
  EXPECT_EQ(DSErrorName(HResult(0x80040238u)), "VFW_E_NO_MODEX_AVAILABLE");
  EXPECT_EQ(DSErrorName(HResult(0x80040265u)), "VFW_E_UNSUPPORTED_STREAM");
  EXPECT_EQ(DSErrorName(HResult(0x800403F2u)), "VFW_E_BAD_KEY");
  EXPECT_EQ(DSErrorName(HResult(0x80040237u)), "Unspecified error");
}

TEST(EDirectShowError, UnavailableHasItsOwnMessageAndCodeZero) {
  const EDirectShowError error = EDirectShowError::Unavailable();
  EXPECT_STREQ(error.what(), "Unable to use DirectShow");
  EXPECT_EQ(error.ErrorCode, 0);
}

// The caller's text takes the place of the code's name inside the brackets, so DDERR_GENERIC does
// not appear in the message.
TEST(EDirectDrawError, PlatformFailureKeepsTheReportForm) {
  const EDirectDrawError error(DDERR_GENERIC, "SDL_CreateRenderer: no device");
  EXPECT_STREQ(error.what(), "DirectDraw Error\r(SDL_CreateRenderer: no device)");
}

}  // namespace
}  // namespace qw
