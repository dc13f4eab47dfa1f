#include <gtest/gtest.h>

#include "data/ErrorMessage.h"
#include "platform/Exceptions.h"

namespace qw {
namespace {

TEST(ErrorMessage, TextsByteForByte) {
  EXPECT_EQ(LoadResString(TMessageId::SMissingSwitch),
            "Event script referenced a switch that does not exist.");
  EXPECT_EQ(LoadResString(TMessageId::SMissingTerrain),
            "Event script referenced terrain that does not exist.");
  EXPECT_EQ(LoadResString(TMessageId::SMissingAttribute),
            "Event script referenced an attribute that does not exist.");
  EXPECT_EQ(LoadResString(TMessageId::SEventStackOverflow), "Event call stack overflow.");
  EXPECT_EQ(LoadResString(TMessageId::SNoStartPosition), "You must set a starting party position.");
  EXPECT_EQ(LoadResString(TMessageId::SMissingCbaAnimation),
            LoadResString(TMessageId::SMissingBattleAnimation));
}

TEST(ErrorMessage, BadSignatureIsAReadError) {
  try {
    RaiseBadSignature();
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Event script referenced a \"shigunichi\" that does not exist.");
  }
}

TEST(ErrorMessage, MissingEntryIsAPlainException) {
  try {
    RaiseMessage(TMessageId::SMissingItem);
    FAIL();
  } catch (const EReadError&) {
    FAIL() << "not a read error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Event script referenced an item that does not exist.");
  }
}

}  // namespace
}  // namespace qw
