#pragma once
// The current local date and time as the engine writes them: the short date
// MM/DD/YY of a data file's saved date, and the 19-character stamp
// MM/DD/YYYY-HH:MM:SS whose first ten characters are the date and whose last
// eight the time that the system-information function answers. Both read
// the clock once, in the machine's local time (no time zone is written).
#include <cstdint>
#include <ctime>

namespace engine {

inline constexpr int16_t kDateTimeStampLength = 19;

// A counted text of 19 characters, no terminating NUL.
struct DateTimeStamp {
  int16_t length = 0;
  char text[kDateTimeStampLength] = {};
};

// Writes the short date of now into the buffer (at least nine bytes: eight
// characters and the NUL) and answers the buffer.
char* formatShortDate(char* buffer);
// Fills the stamp with now.
void formatDateTimeStamp(DateTimeStamp* stamp);

// The same for a given local time.
char* formatShortDateOf(const std::tm& when, char* buffer);
void formatDateTimeStampOf(const std::tm& when, DateTimeStamp* stamp);

}  // namespace engine
