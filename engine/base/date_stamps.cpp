/*
 * Writes dates as fixed-width digits at fixed offsets. The functions without a time argument take
 * the local time from localNow and pass it to the ones that format.
 */
#include "engine/base/date_stamps.h"

namespace engine {

namespace {

// A field of two digits: 100 or more is first brought below 100 (the year,
// counted from 1900).
int twoDigits(int value) { return value >= 100 ? value - 100 : value; }

void writeTwo(char* at, int value) {
  // tm_year counts from 1900, so 2024 arrives as 124 and is written 24; negative values become 00.
  value = twoDigits(value);
  if (value < 0) value = 0;
  at[0] = static_cast<char>('0' + (value / 10) % 10);
  at[1] = static_cast<char>('0' + value % 10);
}

std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  // If the conversion fails, the fields are all zero and the short date reads 01/00/00.
  if (!localtime_r(&now, &when)) when = std::tm{};
  return when;
}

}  // namespace

char* formatShortDateOf(const std::tm& when, char* buffer) {
  writeTwo(buffer, when.tm_mon + 1);
  buffer[2] = '/';
  writeTwo(buffer + 3, when.tm_mday);
  buffer[5] = '/';
  writeTwo(buffer + 6, when.tm_year);
  buffer[8] = '\0';
  return buffer;
}

void formatDateTimeStampOf(const std::tm& when, DateTimeStamp* stamp) {
  if (!stamp) return;
  char* t = stamp->text;
  writeTwo(t, when.tm_mon + 1);
  t[2] = '/';
  writeTwo(t + 3, when.tm_mday);
  t[5] = '/';
  // The century is only 19 or 20, chosen here; the two digits after it come from writeTwo.
  const bool before2000 = when.tm_year < 100;
  t[6] = before2000 ? '1' : '2';
  t[7] = before2000 ? '9' : '0';
  writeTwo(t + 8, when.tm_year);
  t[10] = '-';
  writeTwo(t + 11, when.tm_hour);
  t[13] = ':';
  writeTwo(t + 14, when.tm_min);
  t[16] = ':';
  writeTwo(t + 17, when.tm_sec);
  stamp->length = kDateTimeStampLength;
}

char* formatShortDate(char* buffer) { return formatShortDateOf(localNow(), buffer); }

void formatDateTimeStamp(DateTimeStamp* stamp) { formatDateTimeStampOf(localNow(), stamp); }

}  // namespace engine
