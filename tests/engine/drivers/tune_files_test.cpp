// Tune files: finding a driver's section in "TUNE.<name>", "TUNEFILE" or the
// TUNE option's file; the number readers; tool tables and pen lookups; the
// driver-name match; the intermediate file pair.
#include "engine/drivers/tune_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_unit_io.h"
#include "platform/search_path.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace tune_files_test {

// The padding blanks stay in, so a status without a code compares as six blanks, not as an empty
// string.
std::string codeOf(const platform::StatusWord& status) { return std::string(status.text.data(), status.text.size()); }

// The scratch folder is the whole search path, so files sought by name are the ones a test wrote.
// The path and the two file names are engine-wide settings, hence the reset both before and after
// a test.
class TuneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("tune-");
    platform::setSearchPath({{dir.string() + "/", "", platform::kSearchText, 0}});
    setTuneFileName("");
    setDriverFileName("");
    platform::newFileUnit(unit);
    ASSERT_NE(unit, nullptr);
  }
  void TearDown() override {
    platform::StatusWord s;
    // The unit is closed before the folder goes, since some systems refuse to remove a file that
    // is still open.
    if (unit->open) platform::closeFileUnit(*unit, s);
    platform::deleteFileUnit(unit);
    platform::setSearchPath({});
    setTuneFileName("");
    setDriverFileName("");
    std::filesystem::remove_all(dir);
  }
  void writeFile(const std::string& name, const std::string& text) {
    std::ofstream out(dir / name, std::ios::binary);
    out << text;
  }
  // The next line of the open unit.
  std::string nextLine() {
    platform::LineField field{};
    int16_t length = 0;
    platform::readFileUnitLine(*unit, field, length);
    return std::string(field.data(), static_cast<size_t>(length));
  }
  std::filesystem::path dir;
  platform::FileUnit* unit = nullptr;
  platform::StatusWord status;
};

TEST_F(TuneFileTest, SectionOfTheDriversOwnFileIsSoughtWithoutTheUnitDigit) {
  // Blank lines and comments ahead of a head are passed over, and OTHER's section runs to the
  // empty line. DDES1 is cut to DDES, which matches "ddes2 head" despite its leading blanks and
  // small letters, and the unit is left at the line after that head.
  writeFile("TUNE.DDES1", "\n   \n! comment\nOTHER\nskipped line\n\n  ddes2 head\nFEED 100\n");
  openTuneSection(*unit, "DDES1", 5, status);
  ASSERT_EQ(codeOf(status), "      ");
  EXPECT_EQ(nextLine(), "FEED 100");
}

TEST_F(TuneFileTest, CommonFileIsSearchedWithTheWholeName) {
  writeFile("TUNEFILE", "DDES2\nA 1\n\nDDES1\nB 2\n");
  openTuneSection(*unit, "DDES1", 5, status);
  ASSERT_TRUE(status.isBlank());
  EXPECT_EQ(nextLine(), "B 2");

  // DDES2's head does not stand for DDES1 in the common file.
  writeFile("TUNEFILE", "DDES2\nA 1\n");
  platform::closeFileUnit(*unit, status);
  openTuneSection(*unit, "DDES1", 5, status);
  // UFAFNF means that a file was found but holds no section for the name; UFANEX, below, means
  // that there was no file.
  EXPECT_EQ(codeOf(status), "UFAFNF");
}

TEST_F(TuneFileTest, CommentsAndSectionsThatRunOnAreReadAsTheyStand) {
  // "!" only in the first column makes a comment; a section not ended by an
  // empty line swallows the next head.
  writeFile("TUNEFILE", " !MAZ\nMAZ\n\nLMT\nx\nMCOP\ny\n");
  openTuneSection(*unit, "MAZ", 3, status);
  EXPECT_EQ(codeOf(status), "UFAFNF");  // " !MAZ" is a head, its section holds MAZ
  openTuneSection(*unit, "MCOP", 4, status);
  EXPECT_EQ(codeOf(status), "UFAFNF");
  // LMT's section runs on through MCOP to the end of the file, which is why MCOP was not found as
  // a head.
  openTuneSection(*unit, "LMT", 3, status);
  ASSERT_TRUE(status.isBlank());
  EXPECT_EQ(nextLine(), "x");
}

TEST_F(TuneFileTest, TuneOptionFileIsTheOnlyOneTried) {
  writeFile("mine.tun", "WAD\nW 5\n");
  writeFile("TUNEFILE", "WAD\nW 6\n");
  setTuneFileName((dir / "mine.tun").string());
  // WAD3 finds the head WAD, so the option's file is searched without the unit digit, like a
  // driver's own file.
  openTuneSection(*unit, "WAD3", 4, status);
  ASSERT_TRUE(status.isBlank());
  EXPECT_EQ(nextLine(), "W 5");
  platform::closeFileUnit(*unit, status);

  setTuneFileName((dir / "missing.tun").string());
  // TUNEFILE still has a WAD section, yet the search ends here: a missing option file does not
  // fall back to the common one.
  openTuneSection(*unit, "WAD", 3, status);
  EXPECT_EQ(codeOf(status), "UFANEX");
  std::string last;
  platform::getLastFileName(last);
  EXPECT_NE(last.find("missing.tun"), std::string::npos);
}

// The callback captures nothing, so it leaves the names in this static. The list outlives a test
// and has to be cleared before use.
std::vector<std::string>& reportedMissing() {
  static std::vector<std::string> names;
  return names;
}

TEST_F(TuneFileTest, NoFileAtAllIsNotFound) {
  reportedMissing().clear();
  openTuneSection(*unit, "POS", 3, status,
                  [](std::string_view name) { reportedMissing().emplace_back(name); });
  EXPECT_EQ(codeOf(status), "UFANEX");
  std::string last;
  platform::getLastFileName(last);
  EXPECT_EQ(last, "TUNEFILE");
  // The report names the last file tried, once.
  EXPECT_EQ(reportedMissing(), std::vector<std::string>{"TUNEFILE"});
}

TEST(TuneReaders, WholeNumbersFlagsAndReals) {
  struct IntCase {
    const char* line;
    int16_t expected;
    int cursorAfter;
  };
  // 32759 is taken and 32760 refused, with the cursor after the digits in both cases. Other
  // characters before the digits are skipped, even a minus sign: "  -45 x" gives 45 and stops at
  // column 6. Without digits the preset -7 stays and the cursor ends one past the length, at 5 for
  // "none".
  const IntCase ints[] = {
      {"F=32759;", 32759, 8}, {"32760", -7, 6}, {"  -45 x", 45, 6}, {"none", -7, 5}, {"0012", 12, 5},
  };
  for (const IntCase& c : ints) {
    int16_t v = -7;
    int cursor = 1;
    readTuneInt(c.line, static_cast<int>(std::string(c.line).size()), cursor, v);
    EXPECT_EQ(v, c.expected) << c.line;
    EXPECT_EQ(cursor, c.cursorAfter) << c.line;
  }
  // The cursor walks along the line; the length bounds what is read.
  int cursor = 1;
  int16_t a = 0, b = 0, c = 99;
  readTuneInt("10 20 30", 8, cursor, a);
  readTuneInt("10 20 30", 8, cursor, b);
  // The cursor is at 6 after the 20. A length of 6 leaves just the blank there to read, so the 30
  // is out of reach and c keeps its 99.
  readTuneInt("10 20 30", 6, cursor, c);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 20);
  EXPECT_EQ(c, 99);

  uint8_t flag = 1;
  cursor = 1;
  readTuneFlag("0 7 99999", 9, cursor, flag);
  EXPECT_EQ(flag, 0);
  readTuneFlag("0 7 99999", 9, cursor, flag);
  EXPECT_EQ(flag, 1);
  readTuneFlag("0 7 99999", 9, cursor, flag);  // too large: unchanged
  EXPECT_EQ(flag, 1);

  struct RealCase {
    const char* line;
    float expected;
  };
  // Unlike the whole-number reader, this one keeps the sign. The point may come first or last, but
  // a digit is needed: "- ." leaves the preset 1.5.
  const RealCase reals[] = {
      {"X -12.5", -12.5f}, {"+3", 3.0f}, {".25", 0.25f}, {"7.", 7.0f}, {"- .", 1.5f}, {"abc", 1.5f},
  };
  for (const RealCase& r : reals) {
    float v = 1.5f;
    int at = 1;
    readTuneReal(r.line, static_cast<int>(std::string(r.line).size()), at, v);
    EXPECT_FLOAT_EQ(v, r.expected) << r.line;
  }
}

TEST_F(TuneFileTest, ToolTableGroupsAndLookups) {
  // A line starts with its number of groups. In the first line that is 3: 1 opens group 1, 2 opens
  // group 2, the "+" puts 5 into group 2 as well, and 4 opens group 3. Each read takes one line,
  // and a value of -1 ends the table.
  writeFile("tools", "3 1 2+5 4 9\n2,7;+8\t6 3\n");
  platform::setFileUnitName((dir / "tools").string(), *unit, status);
  platform::openFileUnit(true, false, false, false, *unit, status);
  ASSERT_TRUE(status.isBlank());
  DriverToolTable table;
  readToolTable(*unit, table, status);
  EXPECT_TRUE(status.isBlank());
  const int16_t expected[][2] = {{1, 1}, {2, 2}, {5, 2}, {4, 3}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(table[i].value, expected[i][0]) << i;
    EXPECT_EQ(table[i].group, expected[i][1]) << i;
  }
  EXPECT_EQ(table[4].value, -1);  // 9 would open group 4 of 3

  // Separators and skipped characters; a "+" joins across them.
  readToolTable(*unit, table, status);
  EXPECT_EQ(table[0].value, 7);
  EXPECT_EQ(table[1].value, 8);
  EXPECT_EQ(table[1].group, 1);
  EXPECT_EQ(table[2].value, 6);
  EXPECT_EQ(table[2].group, 2);
  EXPECT_EQ(table[3].value, -1);

  // Nothing left to read: the table is empty.
  readToolTable(*unit, table, status);
  EXPECT_EQ(table[0].value, -1);
}

TEST_F(TuneFileTest, ToolTableHoldsAHundredAndFiftyNumbers) {
  // The line announces 200 groups, more than the 151 numbers that follow, so the table's size
  // stops the reading and not the group count. The 150 numbers that fit are kept along with the
  // error.
  std::string line = "200";
  for (int i = 1; i <= 151; ++i) line += " " + std::to_string(i);
  writeFile("many", line + "\n");
  platform::setFileUnitName((dir / "many").string(), *unit, status);
  platform::openFileUnit(true, false, false, false, *unit, status);
  DriverToolTable table;
  readToolTable(*unit, table, status);
  EXPECT_EQ(codeOf(status), "UITLIM");
  EXPECT_EQ(table[149].value, 150);
  EXPECT_EQ(table[149].group, 150);
}

TEST(ToolLookup, PenCodesMapToToolCodes) {
  DriverToolTable table;
  clearToolTable(table);
  EXPECT_EQ(lookupTool(table, 123), 123);
  table[0] = {12, 4};
  // Code 123 is pen 12 with the last digit 3. Pen 12 is in group 4, so the result is 4 * 10 + 3.
  // An empty table, as above, hands the code back unchanged.
  EXPECT_EQ(lookupTool(table, 123), 43);
  // No exact entry: the first of the pen's decade, else the first of 1..10.
  table[0] = {3, 2};
  table[1] = {25, 6};
  table[2] = {22, 7};
  // 25 comes before 22 in the table, so its group 6 is used although 22 is nearer to 23.
  EXPECT_EQ(lookupTool(table, 231), 61);  // pen 23: decade 21..30
  EXPECT_EQ(lookupTool(table, 405), 25);  // pen 40: nothing in 41..50, then 3
  // 33 replaces the 3 and lies in neither 41..50 nor 1..10, so a table with entries but no match
  // gives 0 and not the code itself.
  table[0] = {33, 2};
  EXPECT_EQ(lookupTool(table, 405), 0);
}

TEST(DriverNames, RequestedNameAndUnitDigit) {
  struct Case {
    const char* requested;
    const char* name;
    bool matches;
    int16_t unit;
  };
  // Three letters are enough for DDES and two are not. A small letter in the driver's name ends
  // the part that must be given: DD is enough for DDxS, AR is too short for ARIx. One digit after
  // the name is the unit, 1 if there is none; 0 and 10 are refused, and so is a request in small
  // letters.
  const Case cases[] = {
      {"DDES2", "DDES", true, 2},   {"DDESX", "DDES", false, 0}, {"DDES", "DDES", true, 1},
      {"DDE", "DDES", true, 1},     {"DD", "DDES", false, 0},    {"DD", "DDxS", true, 1},
      {"DDES10", "DDES", false, 0}, {"DDES0", "DDES", false, 0}, {"ddes", "DDES", false, 0},
      {"PRTMAN5", "PRTMANx", true, 5}, {"AR", "ARIx", false, 0}, {"ARI3", "ARIx", true, 3},
  };
  for (const Case& c : cases) {
    int16_t unit = 0;
    EXPECT_EQ(driverNameMatches(c.requested, c.name, unit), c.matches) << c.requested << " " << c.name;
    if (c.matches) {
      EXPECT_EQ(unit, c.unit) << c.requested;
    }
  }
}

TEST_F(TuneFileTest, DriverFilePairIsOpenedAndLinked) {
  const std::string base = (dir / "CFF").string();
  platform::FileUnit* output = nullptr;
  platform::newFileUnit(output);
  // No input file: the output is never opened.
  openDriverFilePair(*unit, *output, base, static_cast<int>(base.size()), status);
  EXPECT_EQ(codeOf(status), "UFANEX");
  EXPECT_FALSE(std::filesystem::exists(dir / "CFFO.$$"));

  writeFile("CFFI.$$", "input line\n");
  writeFile("CFFO.$$", "kept\n");
  openDriverFilePair(*unit, *output, base, static_cast<int>(base.size()), status);
  ASSERT_TRUE(status.isBlank());
  EXPECT_EQ(unit->linked, output);
  // These characters wait in the output unit until the linked input unit is read. They land after
  // "kept", as the output is opened for appending.
  for (char c : std::string("added")) platform::putFileUnitChar(*output, c);
  EXPECT_EQ(nextLine(), "input line");  // the read wrote the output out first
  EXPECT_EQ(testkit::readWholeFile(dir / "CFFO.$$"), "kept\nadded");
  platform::closeFileUnit(*output, status);
  platform::deleteFileUnit(output);
}

TEST_F(TuneFileTest, TuneRowsAreRowsOfFourNumbersWithTheUnitLetter) {
  // Only lines that start with a number become rows: the 7 in the heading is not read. A short row
  // is filled up with zeros, and numbers after the fourth are dropped, so the 40000 does no harm.
  writeFile("TUNE.TREV1", "I\n! a comment 99\n\nDDES tuning 7\n10 20 30 40\n 5,6\nM\n1 2 3 4 5 40000\n");
  std::unique_ptr<TuneRow> rows;
  int metric = -1;
  readTuneRows("TUNE.TREV1", rows, &metric, status);
  ASSERT_TRUE(status.isBlank());
  EXPECT_EQ(metric, 1);  // the last unit letter
  std::vector<std::array<int16_t, 4>> read;
  for (const TuneRow* row = rows.get(); row; row = row->next.get()) read.push_back(row->values);
  EXPECT_EQ(read, (std::vector<std::array<int16_t, 4>>{{10, 20, 30, 40}, {5, 6, 0, 0}, {1, 2, 3, 4}}));

  writeFile("TUNE.TREV2", "I\n! comment\n10 20 30 40\n");
  // The rows of the call before are replaced, not added to.
  readTuneRows("TUNE.TREV2", rows, &metric, status);
  EXPECT_EQ(metric, 0);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->values, (std::array<int16_t, 4>{10, 20, 30, 40}));
  EXPECT_FALSE(rows->next);
  freeTuneRows(rows);
  EXPECT_FALSE(rows);

  // An empty name is no error: it gives no rows and a blank status, unlike a name whose file does
  // not exist.
  readTuneRows("", rows, nullptr, status);
  EXPECT_TRUE(status.isBlank());
  EXPECT_FALSE(rows);
  readTuneRows("TUNE.MISSING", rows, &metric, status);
  EXPECT_EQ(codeOf(status), "UFANEX");
  EXPECT_FALSE(rows);
}

}  // namespace tune_files_test
}  // namespace
}  // namespace engine
