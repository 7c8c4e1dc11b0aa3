// The short date and the date-and-time stamp of a given local time, and the
// shape of both for now.
#include "engine/base/date_stamps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace engine {
namespace {
namespace date_stamps_test {

// std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2. The
// braces zero the fields not set here, such as the weekday.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  return when;
}

TEST(DateStamps, ShortDatesAndStamps) {
  const struct {
    std::tm when;
    const char* shortDate;
    const char* stamp;
  } cases[] = {
      {at(2024, 3, 5, 9, 7, 3), "03/05/24", "03/05/2024-09:07:03"},
      {at(1999, 12, 31, 23, 59, 60), "12/31/99", "12/31/1999-23:59:60"},  // a leap second
      {at(2000, 1, 1, 0, 0, 0), "01/01/00", "01/01/2000-00:00:00"},
  };
  for (const auto& c : cases) {
    // Eight characters and the terminator fill this exactly.
    char buffer[9];
    EXPECT_STREQ(formatShortDateOf(c.when, buffer), c.shortDate);
    DateTimeStamp stamp;
    formatDateTimeStampOf(c.when, &stamp);
    EXPECT_EQ(stamp.length, 19);
    // The text is taken by its length of 19, so the check does not depend on a terminator after
    // it.
    EXPECT_EQ(std::string(stamp.text, 19), c.stamp);
  }
}

TEST(DateStamps, NowHasTheSameShape) {
  char buffer[9];
  // The call returns the caller's own buffer, which lets it be used inside an expression.
  ASSERT_EQ(formatShortDate(buffer), buffer);
  ASSERT_EQ(std::strlen(buffer), 8u);
  EXPECT_EQ(buffer[2], '/');
  EXPECT_EQ(buffer[5], '/');
  DateTimeStamp stamp;
  formatDateTimeStamp(&stamp);
  ASSERT_EQ(stamp.length, 19);
  const std::string text(stamp.text, 19);
  EXPECT_EQ(text.substr(0, 2), std::string(buffer, 2));  // the same month
  EXPECT_EQ(text[10], '-');
  EXPECT_EQ(text[13], ':');
  // The year starts at position 6, after the month, the day and two slashes. The check holds for
  // the years 2000 to 2099.
  EXPECT_EQ(text.substr(6, 2), "20");
}

}  // namespace date_stamps_test
}  // namespace
}  // namespace engine
