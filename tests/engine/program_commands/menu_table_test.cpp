// READTABLE: menu files read from input channel 1 into a tree of variables.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_fixture.h"

namespace engine {
namespace {
namespace menu_table_test {

// Drives READTABLE from lines given in the test: readTable writes them to a file, opens it as the
// input channel, reads it into T. and closes the channel again. The setup steps are checked on the
// spot, so the returned status is that of READTABLE alone. After a "ZMEXIT", exitText gives the
// message that was left.
class MenuTable : public ProgramFixture {
 protected:
  // Reads the file's lines into T., whose top menu is titled "Top" and whose
  // entries get at least `least` data records.
  std::string readTable(const std::vector<std::string>& lines, int least = 0) {
    // Binary mode keeps the "\r\n" written below as it is; Windows text mode would turn it into
    // "\r\r\n".
    std::ofstream out(folder / "menu.txt", std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
    // The file is closed before the engine opens it, so that no line is still waiting in the
    // stream's buffer.
    out.close();
    // A test may call this several times, and T. then exists already from the first call.
    if (!defined("T.")) EXPECT_EQ(run("DEFINE T."), "");
    EXPECT_EQ(run("DSET T.NAME$='Top'"), "");
    EXPECT_EQ(run("DSET T.NXDATA=" + std::to_string(least)), "");
    EXPECT_EQ(run("OPEN GET " + quoted(path("menu.txt"))), "");
    // The status is held until the channel is closed, so that a failed read does not leave the
    // channel open for the next call.
    const std::string status = run("READTABLE VAR T.");
    EXPECT_EQ(run("CLOSE GET"), "");
    return status;
  }
  std::string exitText() const {
    const ExitMessage& m = engineGlobals().exitMessage;
    return std::string(m.text.data(), static_cast<size_t>(m.length));
  }
};

TEST_F(MenuTable, MenusEntriesDataAndDefinitionsBecomeVariables) {
  // "Menu1 Top" opens the first node, "-" ends an entry's data and "-----" ends a menu. The blank
  // line after "-" makes no entry, since NUMREC is 2 for this menu.
  ASSERT_EQ(readTable({"Lines before the first header are passed over", "Menu1 Top",
                       "open Open_file Opens_a_file", "data record one", "data_kept two", "-", "", "^more More_things",
                       "-----", "Menu2 More", "delete Delete Removes", "Def", "width N - 100 50", "", "colour C 3",
                       "name F base.dat", "-", "-----"},
                      3),
            "");
  EXPECT_FLOAT_EQ(number("T.NUMNOD"), 2.0f);
  EXPECT_EQ(text("T.R1.TITLE$"), "Top");
  EXPECT_FLOAT_EQ(number("T.R1.PREV"), 0.0f);
  EXPECT_FLOAT_EQ(number("T.R1.JMPFLG"), 0.0f);
  EXPECT_FLOAT_EQ(number("T.R1.NUMREC"), 2.0f);
  // An ordinary entry: its words with "_" as blanks, its data records kept
  // as written and filled up to T.NXDATA.
  EXPECT_EQ(text("T.R1.N1.TER$"), "open");
  EXPECT_EQ(text("T.R1.N1.DES$"), "Open file");
  EXPECT_EQ(text("T.R1.N1.HLP$"), "Opens a file");
  EXPECT_FLOAT_EQ(number("T.R1.N1.NXT"), -1.0f);
  // Two records were read and T.NXDATA is 3, so one empty record is added.
  EXPECT_FLOAT_EQ(number("T.R1.N1.ZDATA.NDAT"), 3.0f);
  EXPECT_EQ(text("T.R1.N1.ZDATA.REC1$"), "data record one");
  EXPECT_EQ(text("T.R1.N1.ZDATA.REC2$"), "data_kept two");
  EXPECT_EQ(text("T.R1.N1.ZDATA.REC3$"), "");
  // A sub-menu entry makes the next node and has no data.
  EXPECT_EQ(text("T.R1.N2.TER$"), "^");
  // NXT holds the number of the node the entry leads to, and that node's PREV leads back to 1. An
  // ordinary entry has -1 here, and the top menu has 0 as its PREV.
  EXPECT_FLOAT_EQ(number("T.R1.N2.NXT"), 2.0f);
  EXPECT_EQ(text("T.R1.N2.HLP$"), "");
  EXPECT_FALSE(defined("T.R1.N2.ZDATA."));
  EXPECT_EQ(text("T.R2.TITLE$"), "More things");
  EXPECT_FLOAT_EQ(number("T.R2.PREV"), 1.0f);
  EXPECT_FLOAT_EQ(number("T.R2.NUMREC"), 1.0f);
  // Definitions, by the letter of their form.
  EXPECT_FLOAT_EQ(number("T.R2.N1.ZDATA.NDAT"), 0.0f);
  // "Def" follows the entry directly, so there are no data records, and the count stays 0 although
  // T.NXDATA is 3. The blank line between the definitions is not counted.
  EXPECT_FLOAT_EQ(number("T.R2.N1.DEF.NDEFS"), 3.0f);
  EXPECT_EQ(text("T.R2.N1.DEF.D1.NAME$"), "width");
  EXPECT_EQ(text("T.R2.N1.DEF.D1.FORM$"), "N");
  // The "-" in "width N - 100 50" leaves the lower limit open, which is stored as -9999999; 100
  // and 50 are the upper limit and the value.
  EXPECT_FLOAT_EQ(number("T.R2.N1.DEF.D1.MIN"), -9999999.0f);
  EXPECT_FLOAT_EQ(number("T.R2.N1.DEF.D1.MAX"), 100.0f);
  EXPECT_FLOAT_EQ(number("T.R2.N1.DEF.D1.VALUE"), 50.0f);
  EXPECT_FLOAT_EQ(number("T.R2.N1.DEF.D2.VALUE"), 3.0f);
  // "colour C 3" carries a value but no limits, so no MIN is made for it.
  EXPECT_FALSE(defined("T.R2.N1.DEF.D2.MIN"));
  EXPECT_EQ(text("T.R2.N1.DEF.D3.FILE$"), "base.dat");
}

TEST_F(MenuTable, AMenuEndAfterAnEntryEndsItsDataNotTheMenu) {
  // The first "-----" only closes the data of "first", so "second" still belongs to the menu. At
  // the end two are needed: one for the entry and one for the menu.
  ASSERT_EQ(readTable({"Menu: Top", "first One", "-----", "second Two", "-----", "-----"}), "");
  EXPECT_FLOAT_EQ(number("T.R1.NUMREC"), 2.0f);
  EXPECT_EQ(text("T.R1.N2.TER$"), "second");
}

TEST_F(MenuTable, TheEndOfTheFileWhereAMenuWasExpected) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
  } cases[] = {
      {{"Menu Top", "entry Text", "-", "-----"}, "Unexpected eof looking for menu header1"},
      {{"Menu1 Top", "entry Text", "-"}, "Unexpected eof reading menu entries1"},
      {{"Menu1 Other", "entry Text", "-", "-----"}, "End of file looking for menu1"},
  };
  // "Menu Top" is not taken as a header, so the file runs out in the search. The second file lacks
  // the "-----" that ends the menu. In the third the header is read, but its title is not the
  // "Top" that was asked for.
  for (const Case& c : cases) {
    EXPECT_EQ(readTable(c.lines), "ZMEXIT") << c.message;
    EXPECT_EQ(exitText(), c.message);
    EXPECT_EQ(output().find(std::string(c.message) + "\n") != std::string::npos, true) << c.message;
  }
}

TEST_F(MenuTable, AnEntryWhoseDataRunToTheEndOfTheFileIsComplete) {
  // The menu itself is unfinished and fails, but its last entry is already stored: one record read
  // and one empty one added to reach 2.
  EXPECT_EQ(readTable({"Menu1 Top", "entry Text", "record"}, 2), "ZMEXIT");
  EXPECT_EQ(exitText(), "Unexpected eof reading menu entries1");
  EXPECT_FLOAT_EQ(number("T.R1.N1.ZDATA.NDAT"), 2.0f);
  EXPECT_EQ(text("T.R1.N1.ZDATA.REC1$"), "record");
}

TEST_F(MenuTable, ReadTableNeedsTheInputChannel) {
  ASSERT_EQ(run("DEFINE T."), "");
  EXPECT_EQ(run("READTABLE VAR T."), "UFROPN");
}

}  // namespace menu_table_test
}  // namespace
}  // namespace engine
