// Tune files, tool tables and intermediate file pairs of the machine drivers.
#include "engine/drivers/tune_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_unit_io.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr size_t kNameCompareLimit = 260;
constexpr int32_t kToolLineLimit = 4096;

struct DriverFileNames {
  std::string tuneFile;    // the TUNE option's file
  std::string driverFile;  // replaces both intermediate file names
};

// A function-local static is built on first use, so the setters work however early they are
// called. setTuneFileName and setDriverFileName write into this one object, and a name stays in
// force until it is set again or cleared with an empty one.
DriverFileNames& names() {
  static DriverFileNames n;
  return n;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Names and opens the unit for reading; false with the status set.
bool openForReading(platform::FileUnit& unit, const std::string& name, platform::StatusWord& status) {
  status.clear();
  platform::setFileUnitName(name, unit, status);
  if (!status.isBlank()) return false;
  platform::openFileUnit(true, false, false, false, unit, status);
  if (status.isBlank()) return true;
  // A failed open may leave its state in the unit: cleared for the next try.
  platform::StatusWord closing;
  platform::closeFileUnit(unit, closing);
  return false;
}

// The next line of the unit without its trailing blanks; false at the end
// of the input (or when the unit can read no more).
bool nextLine(platform::FileUnit& unit, platform::LineField& field, std::string_view& line) {
  int16_t length = 0;
  platform::readFileUnitLine(unit, field, length);
  // An empty line also arrives with length 0, so the length alone cannot mark the end; the unit's
  // state decides. Text read together with the end of the input is still returned as a line.
  if (length <= 0 && (unit.atEnd || unit.errorState != platform::kUnitOk)) return false;
  int n = std::clamp<int>(length, 0, static_cast<int>(field.size()));
  while (n > 0 && field[static_cast<size_t>(n - 1)] == ' ') --n;
  // The view points into field, so it holds only until the next read into the same field.
  line = std::string_view(field.data(), static_cast<size_t>(n));
  return true;
}

// Whether the line is the head of the driver's section.
bool isSectionHead(std::string_view line, std::string_view name) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (line.size() - i < name.size()) return false;
  for (size_t k = 0; k < name.size(); ++k) {
    // Only the line is upper-cased, so name must come in upper case to match. The comparison is by
    // prefix: a head "  ddes1 feeds" is found when "DDES" is sought.
    if (std::toupper(static_cast<unsigned char>(line[i + k])) != static_cast<unsigned char>(name[k])) return false;
  }
  return true;
}

// Finds the section head; the unit stays at the line after it.
bool findSection(platform::FileUnit& unit, std::string_view name) {
  platform::LineField field{};
  std::string_view line;
  while (nextLine(unit, field, line)) {
    // Comment lines are skipped only here, between sections. Inside a section that is passed over,
    // a line with "!" counts as content like any other, and just an empty line ends the section.
    if (line.empty() || line[0] == '!') continue;
    if (isSectionHead(line, name)) return true;
    // Not this driver's: the rest of the section goes by.
    while (nextLine(unit, field, line) && !line.empty()) {
    }
  }
  return false;
}

// Skips to the next digit from the 1-based cursor and reads the run of
// digits; false when no digit is left. overflow tells whether the number
// passed 32759.
bool readDigits(std::string_view line, int length, int& cursor, int32_t& value, bool& overflow) {
  const int end = std::clamp<int>(length, 0, static_cast<int>(line.size()));
  int i = std::max(cursor, 1);
  while (i <= end && !isDigit(line[static_cast<size_t>(i - 1)])) ++i;
  if (i > end) {
    // Leaves the cursor past the end, so later reads on the same line find nothing either and
    // their targets keep their earlier values.
    cursor = i;
    return false;
  }
  value = 0;
  overflow = false;
  while (i <= end && isDigit(line[static_cast<size_t>(i - 1)])) {
    // Testing before the multiplication keeps the result within 16 bits: 3275 and a 9 give 32759,
    // the largest value. With 32760 the first four digits make 3276, so the last digit sets
    // overflow. Further digits are still consumed, so the cursor ends after the whole number.
    if (value <= 3275) {
      value = value * 10 + (line[static_cast<size_t>(i - 1)] - '0');
    } else {
      overflow = true;
    }
    ++i;
  }
  cursor = i;
  return true;
}

}  // namespace

void setTuneFileName(std::string_view name) { names().tuneFile.assign(name); }

const std::string& tuneFileName() { return names().tuneFile; }

void openTuneSection(platform::FileUnit& unit, std::string_view driverName, int length,
                     platform::StatusWord& status, FileNotFoundReporter reportMissing) {
  const std::string name(driverName.substr(0, static_cast<size_t>(std::clamp<int>(length, 0, static_cast<int>(driverName.size())))));
  // Without its trailing digits (the first character always stays).
  std::string stem = name;
  while (stem.size() > 1 && isDigit(stem.back())) stem.pop_back();

  std::string opened;
  // For DDES1, "TUNE.DDES1" is searched for a DDES head, while the fallback "TUNEFILE", shared by
  // the drivers, is searched for DDES1. When the TUNE option names a file, neither of the other
  // two is tried.
  std::string_view sought = stem;
  if (!tuneFileName().empty()) {
    opened = tuneFileName();
    openForReading(unit, opened, status);
  } else {
    opened = "TUNE." + name;
    if (!openForReading(unit, opened, status)) {
      opened = "TUNEFILE";
      sought = name;
      openForReading(unit, opened, status);
    }
  }
  if (!status.isBlank()) {
    // Whatever made the open fail, the caller gets this one code. The name reported is the last
    // one tried, so it is "TUNEFILE" when both default names failed.
    status.set(status::UFANEX);
    platform::setLastFileName(opened);
    if (reportMissing != nullptr) reportMissing(opened);
    return;
  }
  // On success the unit stays open at the line after the head, and closing it is left to the
  // caller.
  if (findSection(unit, sought)) {
    status.clear();
    return;
  }
  platform::StatusWord closing;
  platform::closeFileUnit(unit, closing);
  status.set(status::UFAFNF);
}

void readTuneInt(std::string_view line, int length, int& cursor, int16_t& target) {
  int32_t value = 0;
  bool overflow = false;
  if (readDigits(line, length, cursor, value, overflow) && !overflow) target = static_cast<int16_t>(value);
}

void readTuneFlag(std::string_view line, int length, int& cursor, uint8_t& target) {
  int32_t value = 0;
  bool overflow = false;
  // A number above 32759 leaves the flag as it was, although it is not zero; the cursor still
  // moves past it.
  if (readDigits(line, length, cursor, value, overflow) && !overflow) target = value != 0 ? 1 : 0;
}

void readTuneReal(std::string_view line, int length, int& cursor, float& target) {
  const int end = std::clamp<int>(length, 0, static_cast<int>(line.size()));
  auto at = [&](int i) { return line[static_cast<size_t>(i - 1)]; };
  // A sign or a point also starts a number here, unlike in readDigits. In "X-12.5Y" the read
  // begins at "-", stores -12.5 and leaves the cursor on "Y". Exponents are not taken: "1E3" gives
  // 1, and the next call gives 3.
  int i = std::max(cursor, 1);
  while (i <= end && !isDigit(at(i)) && at(i) != '+' && at(i) != '-' && at(i) != '.') ++i;
  std::string number;
  if (i <= end && (at(i) == '-' || at(i) == '+')) {
    if (at(i) == '-') number += '-';
    ++i;
  }
  bool digits = false;
  while (i <= end && isDigit(at(i))) {
    number += at(i++);
    digits = true;
  }
  if (i <= end && at(i) == '.') {
    number += at(i++);
    while (i <= end && isDigit(at(i))) {
      number += at(i++);
      digits = true;
    }
  }
  cursor = i;
  // A lone sign or point is consumed but stores nothing, so "- 5" leaves the target unchanged and
  // the following call reads 5.
  if (digits) target = static_cast<float>(std::strtod(number.c_str(), nullptr));
}

void clearToolTable(DriverToolTable& table) { table.fill(DriverToolEntry{}); }

void readToolTable(platform::FileUnit& unit, DriverToolTable& table, platform::StatusWord& status) {
  clearToolTable(table);
  status.clear();
  // The line is read whole: 150 numbers need more than a line of a section
  // holds.
  std::vector<char> buffer(kToolLineLimit + 1);
  const int32_t read = platform::readFileUnitLineMax(unit, kToolLineLimit, buffer);
  if (read <= 0) return;
  const std::string_view line(buffer.data(), static_cast<size_t>(read));
  const int end = static_cast<int>(line.size());
  int cursor = 1;
  int32_t groups = 0;
  bool overflow = false;
  if (!readDigits(line, end, cursor, groups, overflow)) return;
  // With the line "2 5 6+7 8", G is 2: 5 opens group 1, 6 opens group 2, the "+" keeps 7 in group
  // 2, and 8 would open group 3, which ends the reading with three entries.
  int group = 0;
  int count = 0;
  bool joined = false;
  int i = cursor;
  while (i <= end) {
    const char c = line[static_cast<size_t>(i - 1)];
    if (c == '+') {
      joined = true;
      ++i;
      continue;
    }
    if (!isDigit(c)) {  // blanks, tabs, commas and anything else
      ++i;
      continue;
    }
    int32_t value = 0;
    while (i <= end && isDigit(line[static_cast<size_t>(i - 1)])) {
      // Capping after every digit keeps the 32-bit product from overflowing on a long run of
      // digits and makes the value fit the entry's 16 bits.
      value = std::min<int32_t>(value * 10 + (line[static_cast<size_t>(i - 1)] - '0'), INT16_MAX);
      ++i;
    }
    // A "+" before the first number has no group to join, so that number opens group 1. The mark
    // outlasts blanks, so "6 + 7" joins as "6+7" does.
    if (!joined || group == 0) {
      if (group + 1 > groups) break;
      ++group;
    }
    joined = false;
    if (count >= kToolTableEntries) {
      status.set(status::UITLIM);
      break;
    }
    table[static_cast<size_t>(count++)] = DriverToolEntry{static_cast<int16_t>(value), static_cast<int16_t>(group)};
  }
}

int32_t lookupTool(const DriverToolTable& table, int32_t code) {
  if (table[0].value == -1) return code;
  // Code 234 is pen 23 with sub-code 4, and its decade covers 21..30. Without an entry 23, an
  // entry 27 in group 4 gives 44. One pass collects all three candidates; 0 means none yet, which
  // works because readToolTable numbers groups from 1.
  const int32_t pen = code / 10;
  const int32_t decade = (code / 100) * 10;
  int32_t exact = 0, inDecade = 0, low = 0;
  bool found = false;
  for (const DriverToolEntry& e : table) {
    if (e.value == -1) break;
    if (e.value == pen) {
      exact = e.group;
      found = true;
      break;
    }
    if (inDecade == 0 && e.value >= decade + 1 && e.value <= decade + 10) inDecade = e.group;
    if (low == 0 && e.value >= 1 && e.value <= 10) low = e.group;
  }
  const int32_t group = found ? exact : (inDecade != 0 ? inDecade : low);
  return group != 0 ? group * 10 + code % 10 : 0;
}

bool driverNameMatches(std::string_view requested, std::string_view driverName, int16_t& unit) {
  // Texts of fixed fields end at their NUL.
  requested = requested.substr(0, std::min(requested.find('\0'), kNameCompareLimit));
  // Without a NUL, find gives the largest size, so the minimum falls back to the limit.
  driverName = driverName.substr(0, std::min(driverName.find('\0'), kNameCompareLimit));
  size_t i = 0;
  while (i < requested.size() && i < driverName.size() && requested[i] == driverName[i]) ++i;
  if (i == requested.size() && i == driverName.size()) {
    unit = 1;
    return true;
  }
  // With the driver name "DDES", "DDES2" differs where the name has ended and gives unit 2, and
  // "DDE" matches on three characters with unit 1. With "ABcd", "AB" is enough because the next
  // character is lower-case, but "A" is not. nameEnded is tested before the name is indexed, which
  // keeps the index in range.
  const bool nameEnded = i == driverName.size();
  const bool mayDiffer =
      i >= 3 || nameEnded || std::islower(static_cast<unsigned char>(driverName[i])) != 0;
  if (!mayDiffer) return false;
  if (i == requested.size()) {
    unit = 1;
    return true;
  }
  const char c = requested[i];
  // The digit must be the last character, so "DDES12" is refused. On a refusal unit keeps its old
  // value.
  if (c >= '1' && c <= '9' && i + 1 == requested.size()) {
    unit = static_cast<int16_t>(c - '0');
    return true;
  }
  return false;
}

void setDriverFileName(std::string_view name) { names().driverFile.assign(name); }

void openDriverFilePair(platform::FileUnit& input, platform::FileUnit& output, std::string_view driverName,
                        int length, platform::StatusWord& status) {
  const std::string name(driverName.substr(0, static_cast<size_t>(std::clamp<int>(length, 0, static_cast<int>(driverName.size())))));
  const std::string& replacing = names().driverFile;
  if (!openForReading(input, replacing.empty() ? name + "I.$$" : replacing, status)) return;
  platform::setFileUnitName(replacing.empty() ? name + "O.$$" : replacing, output, status);
  if (status.isBlank()) platform::openFileUnit(false, true, false, true, output, status);
  if (!status.isBlank()) {
    // The close reports into a word of its own, so status still tells why the output failed.
    platform::StatusWord closing;
    platform::closeFileUnit(input, closing);
    return;
  }
  platform::linkFileUnits(input, output);
}

void readTuneRows(std::string_view fileName, std::unique_ptr<TuneRow>& head, int* metric,
                  platform::StatusWord& status) {
  status.clear();
  // The old rows go before anything can fail, so on an early return the caller holds an empty list
  // and not the rows of an earlier file.
  freeTuneRows(head);
  if (metric != nullptr) *metric = 1;
  if (fileName.empty()) return;
  platform::ScopedFileUnit file;
  if (!file.open(fileName, false, status)) return;
  platform::FileUnit& unit = *file;
  platform::LineField field{};
  std::string_view line;
  // tail points at the link that takes the next row, first head and then the last row's next, so
  // rows keep the file's order without a walk through the list.
  std::unique_ptr<TuneRow>* tail = &head;
  while (nextLine(unit, field, line)) {
    if (line.empty() || line[0] == '!' || line.substr(0, 4) == "DDES") continue;
    if (line[0] == 'M' || line[0] == 'I') {
      if (metric != nullptr) *metric = line[0] == 'M' ? 1 : 0;
      continue;
    }
    auto row = std::make_unique<TuneRow>();
    int cursor = 1;
    // All four reads share one cursor; when the line runs out, the remaining values keep their 0.
    for (int16_t& value : row->values) readTuneInt(line, static_cast<int>(line.size()), cursor, value);
    *tail = std::move(row);
    tail = &(*tail)->next;
  }
  platform::StatusWord closing;
  platform::closeFileUnit(unit, closing);
}

void freeTuneRows(std::unique_ptr<TuneRow>& head) {
  // Row by row: a long list is not freed by recursion.
  while (head) head = std::move(head->next);
}

}  // namespace engine
