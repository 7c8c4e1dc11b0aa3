#include "platform/status_word.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusWord, BlankMeansSuccessAndWarningsCountAsSuccess) {
  platform::StatusWord s;
  EXPECT_TRUE(s.isBlank());
  EXPECT_EQ(s.str(), "      ");
  EXPECT_EQ(s.trimmed(), "");
  s.set("UFANEX");
  EXPECT_FALSE(s.ok());
  EXPECT_TRUE(s == "UFANEX");
  s.set("WILNON");
  EXPECT_TRUE(s.ok());
  EXPECT_FALSE(s.isBlank());
  s.set("ZZ");  // short codes are blank-padded
  EXPECT_EQ(s.str(), "ZZ    ");
  s.set("TOOLONGCODE");  // long ones keep their first six characters
  EXPECT_EQ(s.str(), "TOOLON");
}

}  // namespace
