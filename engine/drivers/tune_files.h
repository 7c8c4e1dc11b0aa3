#pragma once
// Tune files of the machine drivers: plain text files in which every driver
// has a section of its own (feeds, tool numbers, offsets and the like), the
// readers that take numbers off a section's lines, the tool table that maps
// pens to tools, the match of a requested driver name with a unit digit,
// and the opening of a driver's intermediate file pair.
//
// A tune file is read line by line through a file unit (at most 132
// characters a line; trailing blanks never count). Sections are separated by
// empty lines. Before a section's first line, empty lines and comment lines
// (a "!" in the first column) are skipped; the first line of a section, its
// head, names the driver: after its leading blanks, its first characters,
// upper-cased, equal the driver name (only the name's length is compared).
//
// The file is, first match wins: the name the plot command's TUNE option
// gave (setTuneFileName; the command sets or clears it each time it runs),
// else "TUNE." and the driver name, else "TUNEFILE". Plain names are looked
// up along the engine's search path. What a driver reads from its section
// after the head is the driver's own business.
//
// One engine-wide set of names, used on the engine thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_unit.h"
#include "platform/status_word.h"

namespace engine {

inline constexpr int kToolTableEntries = 150;

// One tool-table entry: a value and the group it belongs to; a value of -1
// ends the table.
struct DriverToolEntry {
  int16_t value = -1;
  int16_t group = -1;
};
using DriverToolTable = std::array<DriverToolEntry, kToolTableEntries>;

// The TUNE option's file name (empty: none given).
void setTuneFileName(std::string_view name);
const std::string& tuneFileName();

// Shown when a tune file cannot be found: the front end's report, which
// shows "File not found" with the search list while the engine has a window.
using FileNotFoundReporter = void (*)(std::string_view name);

// Opens the tune file on the unit and leaves it at the line after the head
// of the driver's section (the first `length` characters of driverName).
// When "TUNE." and the name (or the TUNE option's file) was opened, the head
// is sought without the name's trailing digits (DDES1 as DDES; the first
// character always stays); from "TUNEFILE" with the whole name. "UFANEX"
// when no file opens (the name becomes the last file name), "UFAFNF" when
// the file holds no section for the driver; the unit is closed then. With
// "UFANEX" the name is also given to reportMissing when there is one.
void openTuneSection(platform::FileUnit& unit, std::string_view driverName, int length,
                     platform::StatusWord& status, FileNotFoundReporter reportMissing = nullptr);

// Readers of a section's lines. cursor is a 1-based column that moves past
// what was read; a reader that finds nothing leaves its target unchanged.
// The next run of digits (a minus sign is skipped: only non-negative numbers
// are read); up to 32759; a larger number is consumed and not stored.
void readTuneInt(std::string_view line, int length, int& cursor, int16_t& target);
// The next whole number as a flag: 1 when non-zero, 0 when zero.
void readTuneFlag(std::string_view line, int length, int& cursor, uint8_t& target);
// The next real number: an optional sign, integer digits, "." and fraction
// digits; stored when at least one digit was read.
void readTuneReal(std::string_view line, int length, int& cursor, float& target);

// Every entry -1.
void clearToolTable(DriverToolTable& table);
// Empties the table and reads one line of tool groups from the unit (read
// whole, up to 4096 characters): the
// number of groups G first, then numbers separated by blanks, tabs or
// commas, each opening the next group unless a "+" joined it to the group
// before; a number that would open group G + 1 ends the line. A 151st
// number gives "UITLIM" (the 150 read stay).
void readToolTable(platform::FileUnit& unit, DriverToolTable& table, platform::StatusWord& status);
// The tool code of a pen code (pen x 10 + sub-code): the group of the entry
// whose value is the pen, else of the first entry in the pen's decade, else
// of the first entry 1..10; group r gives r x 10 + sub-code, none gives 0.
// An empty table gives the code itself.
int32_t lookupTool(const DriverToolTable& table, int32_t code);

// Whether a requested name selects the driver's name, and the unit digit it
// carries (1 without one): equal texts match; at the first difference they
// match when three characters or more matched, or the name's character is a
// lower-case letter, or the name has ended, and the requested text ends
// there or after one digit 1..9. Case-sensitive; at most 260 characters.
bool driverNameMatches(std::string_view requested, std::string_view driverName, int16_t& unit);

// The name that replaces both intermediate file names (empty: none).
void setDriverFileName(std::string_view name);
// Opens a driver's intermediate files: the input (the set name, else the
// driver name, "I" and ".$$") for reading, the output (the set name, else
// the name, "O" and ".$$") for appending, and links the two so that reading
// the input writes out the output first. When the output cannot be opened
// the input is closed again. The status is that of the failing step.
void openDriverFilePair(platform::FileUnit& input, platform::FileUnit& output, std::string_view driverName,
                        int length, platform::StatusWord& status);

// One row of a tune-row table: four whole numbers in the order they stand on
// the line (an input range and the outputs at its two ends), and the next row.
struct TuneRow {
  std::array<int16_t, 4> values{};  // a number the line does not give stays 0
  std::unique_ptr<TuneRow> next;
};

// Reads a tune-row table (the named file, looked for along the search path):
// empty lines, comment lines ("!" first) and lines beginning with "DDES" are
// skipped; a line beginning with "M" makes the table metric (metric 1, the
// start), one beginning with "I" inches (metric 0); every other line is a row
// whose numbers are read as readTuneInt reads them. An empty file name gives
// no rows. The status of a file that cannot be named or opened, and no rows.
void readTuneRows(std::string_view fileName, std::unique_ptr<TuneRow>& head, int* metric,
                  platform::StatusWord& status);
// Frees every row of the list.
void freeTuneRows(std::unique_ptr<TuneRow>& head);

}  // namespace engine
