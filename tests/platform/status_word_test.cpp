#include "platform/status_word.h"

#include <gtest/gtest.h>

#include <string_view>
#include <type_traits>

#include "platform/status_codes.h"

namespace {
namespace status_word_test {

// A code in the source is a named constant; text becomes a word only when
// asked for by name.
static_assert(!std::is_convertible_v<std::string_view, platform::StatusWord>);
static_assert(!std::is_convertible_v<const char*, platform::StatusWord>);
static_assert(std::is_convertible_v<platform::StatusCode, platform::StatusWord>);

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
  EXPECT_EQ(platform::StatusWord(std::string_view("FTYPEC")), status::FTYPEC);
}

}  // namespace status_word_test
}  // namespace
