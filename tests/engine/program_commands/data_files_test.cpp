// Data files read into group variables: text data files (plain and tagged,
// whose lines are scrambled), die-layout part lists, the "\DATA" lines of a
// workspace, and what hostile files end with.
#include "engine/program_commands/data_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/date_stamps.h"
#include "engine/base/engine_status.h"
#include "engine/drivers/scrambled_lines.h"
#include "program_fixture.h"

namespace engine {
namespace {
namespace data_files_test {

class DataFiles : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_EQ(run("DEFINE G."), "");
    parseVariableName(engine::engineStatus().statusCode, "G.", 1, 2, group);
  }
  std::string write(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(folder / name, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
    return path(name);
  }
  // The status a scan ended with, empty for success.
  std::string scan(const std::string& file) {
    engineStatus().statusCode.clear();
    scanDataFile(&workspace, file, group);
    return engineStatus().statusCode.trimmed();
  }
  std::string scanParts(const std::string& file, bool layout) {
    engineStatus().statusCode.clear();
    scanCf2Parts(&workspace, file, group, layout);
    return engineStatus().statusCode.trimmed();
  }
  VariableName group;
};

TEST_F(DataFiles, RecordsTheirNamesAndColumnLinesBecomeGroups) {
  ASSERT_EQ(run("DSET G.OLD=1"), "");  // emptied by the scan
  const std::string file = write("plain.txt", {"DDES2", "", "N", "\\DATA DESC = Carton", "\\C1 first", "\\C2 second",
                                               "*", "", " AB CD", "machine data", "\\C3 third", "*", "REC2\tx", "*"});
  ASSERT_EQ(scan(file), "");
  EXPECT_FALSE(defined("G.OLD"));
  EXPECT_FLOAT_EQ(number("G.N1UPS"), 2.0f);  // a "*" at the end makes no record
  EXPECT_FLOAT_EQ(number("G.TREVAN"), 0.0f);
  EXPECT_EQ(text("G.F1.NAM$"), " AB");  // a leading blank stays
  EXPECT_FLOAT_EQ(number("G.F1.NC"), 2.0f);
  EXPECT_EQ(text("G.F1.C1$"), "\\C1 first");
  EXPECT_EQ(text("G.F1.C2$"), "\\C2 second");
  EXPECT_EQ(text("G.F2.NAM$"), "REC2");
  EXPECT_FLOAT_EQ(number("G.F2.NC"), 1.0f);
  EXPECT_EQ(text("G.F2.C1$"), "\\C3 third");
  EXPECT_FALSE(defined("G.F3."));

  DataFileReader reader;
  openDataFile(file, reader);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_FLOAT_EQ(reader.unitFactor, 25.4f);
  EXPECT_EQ(reader.lineCounter, 3);  // the empty line counts
  platform::StatusWord closing;
  platform::closeFileUnit(reader.unit, closing);
}

// A tagged file has every line after the first scrambled with its number as
// key: the reader gets them back.
TEST_F(DataFiles, ATaggedFileIsReadThroughItsScrambledLines) {
  const std::vector<std::string> plain = {"TREVAN DDES2", "M", "", "\\C1 Gr\xC4" "sse 1.5", "*", "BOX-17 main"};
  std::vector<std::string> stored;
  for (std::size_t i = 0; i < plain.size(); ++i)
    stored.push_back(plain[i].empty() ? "" : scrambleLine(plain[i], static_cast<int>(i + 1)));
  EXPECT_EQ(stored[0], plain[0]);
  EXPECT_NE(stored[1], plain[1]);
  ASSERT_EQ(scan(write("tagged.txt", stored)), "");
  EXPECT_FLOAT_EQ(number("G.TREVAN"), 1.0f);
  EXPECT_FLOAT_EQ(number("G.N1UPS"), 1.0f);
  EXPECT_EQ(text("G.F1.NAM$"), "BOX-17");
  EXPECT_EQ(text("G.F1.C1$"), "\\C1 Grasse 1.5 ");  // cleaned, and padded to a whole group
}

TEST_F(DataFiles, DamagedAndHostileFilesEndWithTheirStatus) {
  EXPECT_EQ(scan(write("nounits.txt", {"DDES2", "", "X units"})), "DDNOUN");
  EXPECT_EQ(scan(write("empty.txt", {})), "DDNOUN");
  EXPECT_EQ(scan(path("missing.txt")), "UFANEX");
  engineStatus().statusCode.clear();
  removeVariablePath(variables(), engine::engineStatus().statusCode, group);
  ASSERT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(scan(write("any.txt", {"DDES2", "M"})), "UIVUND");
  ASSERT_EQ(run("DEFINE G."), "");

  // Column lines past 132 characters are cut; past the hundredth they take
  // its place; a record line of thousands of characters is one line.
  std::vector<std::string> lines = {"DDES2", "M", "\\" + std::string(300, 'w')};
  for (int i = 2; i <= 150; ++i) lines.push_back("\\C" + std::to_string(i));
  lines.push_back("*");
  lines.push_back(std::string(5000, 'R') + " rest");
  ASSERT_EQ(scan(write("hostile.txt", lines)), "");
  EXPECT_FLOAT_EQ(number("G.F1.NC"), 100.0f);
  EXPECT_EQ(text("G.F1.C1$"), "\\" + std::string(131, 'w'));
  EXPECT_EQ(text("G.F1.C99$"), "\\C99");
  EXPECT_EQ(text("G.F1.C100$"), "\\C150");
  EXPECT_FALSE(defined("G.F1.C101$"));
  EXPECT_EQ(text("G.F1.NAM$").size(), kDataLineBuffer - 1);
}

TEST_F(DataFiles, DieLayoutFilesListTheirSubPartsOrTheirPlacedParts) {
  const std::string file = write("layout.cf2", {"C,EARLY,1", "$BOF", "V2", "SUB,LID", "SUB,", "SUB,BASE PART",
                                                "END", "MAIN", "C,BOX1,0,0", "C,BOX2", "C,BOX1,5,5", "END",
                                                "C,LATE"});
  ASSERT_EQ(scanParts(file, false), "");
  EXPECT_FLOAT_EQ(number("G.N1UPS"), 2.0f);
  EXPECT_EQ(text("G.F1.NAM$"), "LID");
  EXPECT_EQ(text("G.F2.NAM$"), "BASE PART");  // blanks stay part of the name
  EXPECT_FLOAT_EQ(number("G.F2.NC"), 0.0f);

  ASSERT_EQ(scanParts(file, true), "");
  EXPECT_FLOAT_EQ(number("G.N1UPS"), 2.0f);
  EXPECT_EQ(text("G.F1.NAM$"), "BOX1");
  EXPECT_EQ(text("G.F2.NAM$"), "BOX2");
  EXPECT_FALSE(defined("G.F3."));

  DataFileReader reader;
  openCf2File(file, reader);
  EXPECT_EQ(reader.version, 2);
  platform::StatusWord closing;
  platform::closeFileUnit(reader.unit, closing);

  // Before MAIN nothing is taken; without "$BOF" the file is refused.
  ASSERT_EQ(scanParts(write("nomain.cf2", {"$BOF", "V1", "C,BOX1", "C,BOX2"}), true), "");
  EXPECT_FLOAT_EQ(number("G.N1UPS"), 0.0f);
  EXPECT_EQ(scanParts(write("noframe.cf2", {"MAIN", "C,BOX1", "END"}), true), "UIFEOF");
  EXPECT_FALSE(defined("G.N1UPS"));

  // Part 10000 would need a member name of seven characters: the scan stops
  // there, with the parts written so far and without a count.
  std::vector<std::string> many = {"$BOF", "V1"};
  for (int i = 1; i <= 10000; ++i) many.push_back("SUB,P" + std::to_string(i));
  EXPECT_EQ(scanParts(write("many.cf2", many), false), "UIVLNG");
  engineStatus().statusCode.clear();
  EXPECT_EQ(text("G.F9999.NAM$"), "P9999");
  EXPECT_FALSE(defined("G.N1UPS"));
}

TEST_F(DataFiles, TheDataLinesOfTheCurrentWorkspace) {
  giveDesign();
  workspace.filePath = "/designs/carton 12.xrq";
  ASSERT_EQ(run("DSET A=3"), "");
  ASSERT_EQ(run("DSET ITM$='Tray'"), "");
  ASSERT_EQ(run("DSET GRAIN=2"), "");
  ASSERT_EQ(run("DSET CUSS1$='1 Main St'"), "");
  std::vector<std::string> lines;
  {
    CurrentContextScope scope(&workspace, view.get());
    std::string buffer;
    EXPECT_EQ(nextDataFileLine(nullptr), nullptr);  // no walk started
    for (const char* line = nextDataFileLine(&buffer); line; line = nextDataFileLine(nullptr)) {
      lines.push_back(line);
      EXPECT_TRUE(engineStatus().statusCode.isBlank());
    }
    EXPECT_EQ(nextDataFileLine(nullptr), nullptr);  // the walk has ended
  }
  char today[16];
  formatShortDate(today);
  EXPECT_EQ(lines, (std::vector<std::string>{"\\DATA DATESAVED = " + std::string(today), "\\DATA DESC = Tray",
                                             "\\DATA FILENAME = /designs/carton", "\\DATA L = 3.000000",
                                             "\\DATA GRAIN = 2.000000", "\\DATA CUSADD1 = 1 Main St"}));
}

}  // namespace data_files_test
}  // namespace
}  // namespace engine
