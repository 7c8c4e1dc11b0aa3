/*
 * Reads I-code containers built in memory and checks the path from an address table to the data
 * behind it. A lookup in the page-1 table gives the range of the design directory, each directory
 * record gives the position of a design's own table, and the line numbers and program values are
 * found through that. Positions count from 1024 for the first byte of page 1, so the table at
 * offset 14 has position 1038. Errors are left in the status of the shared file layer, which has
 * to be cleared before the next independent check.
 */
#include "engine/files/big_endian.h"
#include "engine/files/file_codes.h"
#include "engine/files/icode_container.h"
#include "engine/files/page_cache.h"
#include "files_fixture.h"

namespace filestest {
namespace {
namespace container_test {

using namespace engine;
using testkit::AddressEntry;
using testkit::ContainerSpec;
using testkit::IcodeWriter;

class ContainerTest : public FilesTest {
 protected:
  // The file layer gets a raw pointer, so the stream is kept in streams for as long as the fixture
  // lives. Holding it by unique_ptr keeps its address fixed when the vector grows.
  int open(const std::vector<std::uint8_t>& bytes) {
    streams.push_back(std::make_unique<MemoryStream>(bytes));
    const int code = openStreamFileCode(*fl, streams.back().get(), kOpenRaw, CFILEREAD);
    EXPECT_NE(code, 0);
    return code;
  }
  std::vector<std::unique_ptr<MemoryStream>> streams;
};

TEST_F(ContainerTest, PageOneTableLookup) {
  IcodeWriter w;
  w.writeAddressTable(1038, {{15, 2048, 2100}, {19, 2100, 2150}});
  const int code = open(w.bytes());
  std::int32_t start = -1, end = -1;
  lookupAddressTable(*fl, code, 1038, 19, start, end);
  EXPECT_TRUE(fl->status.isBlank());
  EXPECT_EQ(start, 2100);
  EXPECT_EQ(end, 2150);
  // Entry 20 is not in the table. Both outputs are set to 0, so the range of the earlier lookup
  // cannot be mistaken for a result.
  lookupAddressTable(*fl, code, 1038, 20, start, end);
  EXPECT_EQ(fl->status, "ATABLE");
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
}

TEST_F(ContainerTest, FailedLookupNamesTheFileInError) {
  const std::string p = writeFile("prog.I", testkit::writeWorkspace({}));
  const int code = findOrOpenFileCode(*fl, p, kOpenRaw, CFILEREAD);
  std::int32_t start = 0, end = 0;
  lookupAddressTable(*fl, code, 1038, 6, start, end);
  EXPECT_EQ(fl->status, "ATABLE");
  EXPECT_EQ(fl->nameInError, p);
}

TEST_F(ContainerTest, HeaderChecksOfPageOneLookups) {
  struct Case {
    const char* tag;
    std::int16_t kind;
    const char* status;
    std::uint16_t legacy;
  };
  const Case cases[] = {
      {"I-code ", 1100, "", 0},        {"I-code ", 1000, "", 1},        {"I-code ", 1003, "", 1},
      {"I-code ", 1004, "", 0},        {"I-code ", 999, "AICODE", 1},  {"I-code ", 1101, "UICODE", 0},
      {"I-code ", 2000, "AICODE", 0},  {"I-codex", 1100, "NICODE", 0},
  };
  for (const Case& c : cases) {
    IcodeWriter w;
    w.setTag(c.tag);
    w.setKind(c.kind);
    w.writeAddressTable(1038, {{15, 2048, 2048}});
    const int code = open(w.bytes());
    std::int32_t start = 0, end = 0;
    lookupAddressTable(*fl, code, 1038, 15, start, end);
    EXPECT_EQ(fl->status.trimmed(), c.status) << c.kind << " " << c.tag;
    // Checked for rejected headers too: kind 999 fails with AICODE and still has the legacy mark
    // set. The mark changes between kinds 1003 and 1004.
    EXPECT_EQ(fl->codes[code].legacyCharset, c.legacy) << c.kind;
    EXPECT_EQ(start, fl->status.isBlank() ? 2048 : 0);
    // An error left here would be taken for the result of the next case.
    fl->status.clear();
  }
}

TEST_F(ContainerTest, ItemLengths) {
  struct Case {
    ItemLengthMode mode;
    // The code byte and the byte after it, which some codes use as a count. Icode 162 with 9 gives
    // 11, two more than the count. For 180, a next byte of 130 gives 130 - 128 + 2 = 4, but 128
    // gives 128 + 2 = 130. Record 213 takes the byte as the whole length.
    std::uint8_t first, next;
    int length;
  };
  const Case cases[] = {
      {ItemLengthMode::Icode, 129, 0, 1},    {ItemLengthMode::Icode, 130, 0, 2},
      {ItemLengthMode::Icode, 149, 0, 3},    {ItemLengthMode::Icode, 150, 0, 5},
      {ItemLengthMode::Icode, 161, 0, 7},    {ItemLengthMode::Icode, 162, 9, 11},
      {ItemLengthMode::Icode, 180, 130, 4},  {ItemLengthMode::Icode, 180, 128, 130},
      {ItemLengthMode::Icode, 225, 0, 2},    {ItemLengthMode::Icode, 226, 0, 0},
      {ItemLengthMode::Record, 204, 0, 0},   {ItemLengthMode::Record, 245, 0, 0},
      {ItemLengthMode::Record, 205, 0, 13},  {ItemLengthMode::Record, 213, 40, 40},
      {ItemLengthMode::Record, 218, 0, 78},  {ItemLengthMode::Record, 219, 0, 34},
      {ItemLengthMode::Record, 228, 0, 21},  {ItemLengthMode::Record, 247, 0, 73},
      {ItemLengthMode::Record, 252, 0, 25},  {ItemLengthMode::Record, 253, 0, 26},
      {ItemLengthMode::Record, 255, 7, 7},   {ItemLengthMode::Record, 230, 0, 1},
  };
  for (const Case& c : cases) {
    // The bytes are put straight into the page buffer, so no file is needed. The offset passed
    // below is 11, the byte after the code.
    slotBuffer(*fl, 52)[10] = c.first;
    slotBuffer(*fl, 52)[11] = c.next;
    EXPECT_EQ(icodeOperandLength(*fl, c.mode, 52, 11), c.length) << int(c.first) << " " << int(c.next);
  }
  // A count byte would lie past the page: it reads as 0.
  slotBuffer(*fl, 52)[1023] = 213;
  EXPECT_EQ(icodeOperandLength(*fl, ItemLengthMode::Record, 52, 1024), 0);
}

// The design directory: a record that ends 3 bytes before the page end is
// followed by one on the next page.
TEST_F(ContainerTest, DirectoryRecordsNeverCrossAPageEnd) {
  ContainerSpec spec;
  spec.designs.push_back({"", {}, {}});
  // The page-1 table holds one entry (12 bytes from offset 14); the main
  // record (5 bytes) starts at offset 26, the long one at 31 and ends at 1021.
  const int firstLength = 1021 - 31;  // record = name, zero byte, 4 bytes
  // The record is 990 bytes long, 985 of them the name. The next record needs 4 + 1 + 4 = 9 bytes,
  // but only 3 are left on the page.
  spec.designs.push_back({std::string(firstLength - 5, 'A'), {}, {}});
  spec.designs.push_back({"BOX2", {}, {}});
  const auto bytes = testkit::writeContainer(spec);
  const int code = open(bytes);
  std::int32_t start = 0, end = 0;
  lookupAddressTable(*fl, code, 1038, 15, start, end);
  ASSERT_TRUE(fl->status.isBlank());
  EXPECT_EQ(start, 1024 + 26);

  std::vector<DirectoryRecord> records;
  readDirectoryRecords(*fl, code, start, end, records);
  ASSERT_TRUE(fl->status.isBlank());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].name, "");
  EXPECT_EQ(records[1].name.size(), static_cast<size_t>(firstLength - 5));
  EXPECT_EQ(records[2].name, "BOX2");
  EXPECT_EQ(bytes[1021], 0);
  EXPECT_EQ(bytes[1024], 'B');  // offset 0 of page 2
  EXPECT_EQ(records[0].tablePosition, end);  // the main table follows the directory
  // Each table position holds an address table (here: just the end mark).
  for (const DirectoryRecord& r : records) {
    // Subtracting 1024 turns a file position into an index into bytes, which begins with page 1.
    EXPECT_EQ(getBE16(bytes.data() + r.tablePosition - 1024), 0);
  }
  // Each table here is just its two-byte end mark, so neighbouring tables lie 2 apart.
  EXPECT_EQ(records[2].tablePosition, records[1].tablePosition + 2);
}

TEST_F(ContainerTest, DirectoryRecordOverAPageEndIsCorrupt) {
  IcodeWriter w;
  // 1010 bytes from offset 14 fill the page exactly.
  std::vector<std::uint8_t> name(1024 - 14, 'N');
  w.placeRun(name);  // no zero byte before the page ends
  const int code = open(w.bytes());
  std::vector<DirectoryRecord> records;
  readDirectoryRecords(*fl, code, 1038, 2048, records);
  EXPECT_EQ(fl->status, "NICODW");
}

// A program: entry 1 the I-code, 3 the line table, 4 and 5 values, 7 the
// count of table 4.
class ProgramTest : public ContainerTest {
 protected:
  // Writes a container with the single design PROG, opens it and leaves the position of the
  // design's table in the member table, which the reading calls need along with the returned code.
  int writeProgram(std::vector<std::int16_t> lineTable, std::int32_t icodeStart) {
    ContainerSpec spec;
    spec.directoryEntry = 6;
    testkit::DesignSpec prog;
    prog.name = "PROG";
    auto words16 = [](std::vector<std::int16_t> v) {
      // The values are captured by copy because the writer runs later, inside writeContainer, when
      // the parameter no longer exists.
      return [v](IcodeWriter& w) {
        for (std::int16_t x : v) {
          const std::int32_t at = w.reserveRecord(2);
          w.put16(at, x);
        }
      };
    };
    auto words32 = [](std::vector<std::int32_t> v) {
      return [v](IcodeWriter& w) {
        for (std::int32_t x : v) w.put32(w.reserveRecord(4), x);
      };
    };
    prog.sections.push_back({3, words16(lineTable)});
    prog.sections.push_back({4, words32({11, 12, 13})});
    prog.sections.push_back({5, words32({21, 22})});
    // Three bytes, one for each value of table 4. The length of this section is what tells where
    // the numbering passes on to table 5.
    prog.sections.push_back({7, [](IcodeWriter& w) { w.reserveRecord(3); }});
    // Only the address range is entered; no I-code bytes are written, since the line search needs
    // just the start.
    prog.extraEntries.push_back({1, icodeStart, icodeStart + 500});
    spec.designs.push_back(prog);
    const auto bytes = testkit::writeContainer(spec);
    const int code = open(bytes);
    std::int32_t s = 0, e = 0;
    lookupAddressTable(*fl, code, 1038, 6, s, e);
    std::vector<DirectoryRecord> records;
    readDirectoryRecords(*fl, code, s, e, records);
    EXPECT_EQ(records.size(), 1u);
    // Stays 0 when no record was read, so the vector is not indexed while empty.
    table = records.empty() ? 0 : records[0].tablePosition;
    return code;
  }
  std::int32_t table = 0;
};

TEST_F(ProgramTest, LineNumbersFromTheLineTable) {
  const int code = writeProgram({1 * 2048 + 5, 3}, 100);
  std::int16_t line = -1;
  icodeLineNumber(*fl, code, table, 105, line);
  EXPECT_EQ(line, 0);
  icodeLineNumber(*fl, code, table, 106, line);
  EXPECT_EQ(line, 1);
  icodeLineNumber(*fl, code, table, 5000, line);  // past the table's end
  EXPECT_EQ(line, 1);
  EXPECT_TRUE(fl->status.isBlank());
}

TEST_F(ProgramTest, NegativeEntryCarriesItsByteCountInTheNext) {
  const int code = writeProgram({-20, 300, 2 * 2048 + 10}, 0);
  std::int16_t line = -1;
  icodeLineNumber(*fl, code, table, 305, line);  // the second step reaches 310
  EXPECT_EQ(line, 20);
  icodeLineNumber(*fl, code, table, 300, line);
  EXPECT_EQ(line, 0);
}

TEST_F(ProgramTest, ValuesOfTablesFourAndFive) {
  const int code = writeProgram({}, 0);
  std::int32_t v = 0;
  // Values are numbered from 1 across both tables: 1 to 3 lie in table 4, and 4 is the first value
  // of table 5.
  for (auto [k, expect] : std::vector<std::pair<int, int>>{{1, 11}, {3, 13}, {4, 21}, {5, 22}}) {
    readProgramTableEntry(*fl, code, table, k, false, v);
    EXPECT_EQ(v, expect) << k;
  }
  readProgramTableEntry(*fl, code, table, 4, true, v);  // table 4 only: past its end
  EXPECT_EQ(v, 21);  // table 5 follows table 4 in this file
  EXPECT_TRUE(fl->status.isBlank());
  std::int16_t line = -1;
  icodeLineNumber(*fl, code, table, 50, line);  // an empty line table
  EXPECT_EQ(line, 0);
  EXPECT_TRUE(fl->status.isBlank());
}

}  // namespace container_test
}  // namespace
}  // namespace filestest
