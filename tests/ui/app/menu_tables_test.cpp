// Menu tables: the header, the fields of an entry line, sub-menus matched
// by name, the lines after an entry, the warnings with their line numbers,
// and the file errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/resources/lingpak_loader.h"
#include "testkit/scratch_folder.h"
#include "ui/app/menu_tables.h"

namespace {
namespace menu_tables_test {

struct MenuTables : pal_test::App {
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  std::filesystem::path folder = testkit::testScratchFolder("zrz-table-");
  void TearDown() override {
    // The error_code form of remove_all reports a failure in its argument instead of throwing, so
    // the base class's TearDown still runs when the folder cannot be removed.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    pal_test::App::TearDown();
  }
  // A table file of the header (two lines and seven texts) and the body.
  std::string write(const std::string& name, const std::string& second, const std::string& body) {
    const std::string path = (folder / name).string();
    // Binary mode keeps each "\n" a single byte. The stream closes when the function returns, so
    // the file is complete before a caller loads it.
    std::ofstream out(path, std::ios::binary);
    out << "Fonts of the plotter\n" << second << "\n";
    for (int i = 1; i <= 7; ++i) out << "header " << i << "\n";
    out << body;
    return path;
  }
};

TEST(TableFields, QuotedFieldsKeepTheirBlanksAndRunsEndAtBlanksOrCommas) {
  // One string serves all five calls: ParseTableField takes it by reference and removes what it
  // has read, so the next call goes on from there. The run ",,  " counts as one separator and
  // gives no empty field.
  std::string line = "  'two words', next,,  last one";
  EXPECT_EQ(ParseTableField(line), "two words");
  EXPECT_EQ(ParseTableField(line), "next");
  EXPECT_EQ(ParseTableField(line), "last");
  EXPECT_EQ(ParseTableField(line), "one");
  EXPECT_EQ(ParseTableField(line), "");
  // Without a closing quote the field takes the rest of the line, blanks included.
  std::string open = "'no end";
  EXPECT_EQ(ParseTableField(open), "no end");
  EXPECT_TRUE(IsBlankText(""));
  EXPECT_TRUE(IsBlankText("   "));
  EXPECT_FALSE(IsBlankText("  x"));
}

TEST_F(MenuTables, OnlyASecondLineStartingWith2FailsAndAMissingNumberCounts50) {
  // The first character decides: "2.0" fails while "12.1" loads. The version text ends at the
  // blank, so "1.5 x" gives "1.5".
  struct Case {
    const char* second;
    int result;
    const char* version;
  } cases[] = {{"2.0", 0, ""}, {"12.1", 1, "12.1"}, {"1.0", 1, "1.0"}, {"1.5 x", 1, "1.5"}};
  for (const Case& c : cases) {
    CTable table;
    EXPECT_EQ(table.Load(write("t.tbl", c.second, ""), 0), c.result) << c.second;
    if (c.result == 0) continue;
    EXPECT_EQ(table.Version(), c.version);
    // None of the accepted second lines has a number after the version (the "x" is not one), so
    // each gets the count of 50.
    EXPECT_EQ(table.Count(), 50) << c.second;
    EXPECT_EQ(table.FirstLine(), "Fonts of the plotter");
    // An ASSERT, because the next line indexes the last of the seven texts.
    ASSERT_EQ(table.HeaderTexts().size(), 7u);
    EXPECT_EQ(table.HeaderTexts()[6], "header 7");
  }
  CTable empty;
  std::ofstream(folder / "empty.tbl").close();
  EXPECT_EQ(empty.Load((folder / "empty.tbl").string(), 0), 1) << "an empty file is a table without menus";
  EXPECT_TRUE(empty.Menus().empty());
}

TEST_F(MenuTables, EntriesSubMenusAndTheirLinesAreRead) {
  // A "^" line refers to a sub-menu, a single "-" ends an entry's lines and the long dashes end a
  // menu. "Second" is referred to before "First" but defined after it, so matching by position
  // would swap them.
  const std::string path = write("fonts.tbl", "1.0",
                                 "free text before the first menu\n"
                                 "Menu: Plotter_fonts\n"
                                 "^ Second\n"
                                 "^ First\n"
                                 "FONT_A 'Sans serif' Clean_lines\n"
                                 "LINE 1\n"
                                 "Defaults:\n"
                                 "DEF 1\n"
                                 "-\n"
                                 "FONT_B Bold\n"
                                 "-\n"
                                 "----------\n"
                                 "Menu: First\n"
                                 "F1 One\n"
                                 "-\n"
                                 "----------\n"
                                 "Menu: Second\n"
                                 "F2 Two\n"
                                 "-\n"
                                 "----------\n");
  CTable table;
  ASSERT_EQ(table.Load(path, 0), 1);
  EXPECT_TRUE(CTable::Warnings().empty()) << "sub-menus defined in the other order match by name";
  ASSERT_EQ(table.Menus().size(), 3u);
  const CAMenu& top = *table.Menus()[0];
  // Underscores in a menu's name become blanks, as they do in an entry's help text.
  EXPECT_EQ(top.Name(), "Plotter fonts");
  EXPECT_EQ(top.Owner(), nullptr);
  ASSERT_EQ(top.Entries().size(), 4u);
  EXPECT_FALSE(top.Entries()[0]->IsEntry());
  EXPECT_EQ(top.Entries()[0]->GetName(), "Second");
  // Menus stand in the order of their definitions: index 1 is "First" and index 2 is "Second",
  // though entry 0 names "Second".
  EXPECT_EQ(top.Entries()[0]->GetSubMenu(), table.Menus()[2].get());
  EXPECT_EQ(table.Menus()[1]->Owner(), &top);
  CEntry* a = top.Entries()[2]->AsEntry();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetAction(), "FONT_A") << "the action keeps its underscores";
  EXPECT_EQ(a->GetName(), "Sans serif");
  EXPECT_EQ(a->Help(), "Clean lines");
  EXPECT_EQ(*a->GetCommandLines(), (std::vector<std::string>{"LINE 1"}));
  EXPECT_EQ(a->DefaultLines(), (std::vector<std::string>{"DEF 1", "-"}));
  CEntry* b = top.Entries()[3]->AsEntry();
  EXPECT_EQ(*b->GetCommandLines(), (std::vector<std::string>{"-"})) << "a '-' line at once";

  // The search takes a name ("Sans serif") or an action ("FONT_B"), and it goes into sub-menus:
  // "Two" is found in the menu "Second".
  EXPECT_EQ(table.FindEntry("Sans serif", 1), a);
  EXPECT_EQ(table.FindEntry("FONT_B", 1), b);
  EXPECT_EQ(table.FindEntry("Two", 1)->GetAction(), "F2");
  EXPECT_EQ(table.FindEntry("Sans serif", 0), nullptr) << "the flag 0 finds nothing";
  EXPECT_EQ(table.FindEntry("Second", 1), nullptr) << "sub-menus are no entries";
}

TEST_F(MenuTables, StructuralProblemsAreListedWithTheirLinesAndShownWhenAsked) {
  // Line 12 is an entry without a name; "Other" (15) comes while "Wanted"
  // is pending; the last menu ends inside its entry's lines (22).
  const std::string path = write("bad.tbl", "1.0",
                                 "Menu: Top\n"
                                 "^ Wanted\n"
                                 "X\n"
                                 "-\n"
                                 "----------\n"
                                 "Menu: Other\n"
                                 "Y Why\n"
                                 "-\n"
                                 "----------\n"
                                 "Menu: Lonely\n"
                                 "^ Never\n"
                                 "Z Zed\n"
                                 "----------\n");
  CTable table;
  ASSERT_EQ(table.Load(path, 0), 1);
  EXPECT_EQ(CTable::Warnings(),
            (std::vector<std::string>{"12    The entry's description is missing.", "15  Menu not found in the list: Other",
                                      "22  The menu ends before its data.", "More menus are referenced than defined."}));
  // The four are Top, Wanted, Lonely and Never. "Other" adds no menu, because its definition is
  // used up by the pending "Wanted".
  ASSERT_EQ(table.Menus().size(), 4u);
  EXPECT_EQ(table.Menus()[0]->Entries()[1]->GetName(), "") << "the entry is made all the same";
  EXPECT_EQ(table.Menus()[1]->Name(), "Wanted") << "the first pending menu keeps its own name";
  EXPECT_EQ(table.Menus()[2]->Name(), "Lonely");
  EXPECT_EQ(table.Menus()[2]->Owner(), nullptr) << "with nothing pending a new menu";
  EXPECT_EQ(table.Menus()[3]->Name(), "Never") << "undefined sub-menus join the table";
  EXPECT_EQ(table.Menus()[3]->Owner(), table.Menus()[2].get());

  // The handler has to be registered before the Load that shows the dialog, and its IDOK is the
  // dialog's answer.
  pal_test::ModalScript script;
  script.expectDialog(CTableWarn::IDD, [&](CDialog& dialog) -> INT_PTR {
    EXPECT_EQ(dialog.GetDlgItem(CTableWarn::kHeading)->GetWindowText(), "Errors while reading the table: " + path);
    auto* list = dynamic_cast<CListBox*>(dialog.GetDlgItem(CTableWarn::kList));
    EXPECT_NE(list, nullptr);
    // ASSERT macros need a function that returns void and this lambda returns a value, so a null
    // list is guarded by hand.
    if (list != nullptr) {
      EXPECT_EQ(list->GetCount(), 4);
    }
    EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowVisible() || !dialog.IsWindowVisible());
    return IDOK;
  });
  CTable shown;
  // The problems do not make the load fail: the result stays 1 with the dialog shown.
  EXPECT_EQ(shown.Load(path, 1), 1);
  EXPECT_EQ(script.pending(), 0u);
}

TEST_F(MenuTables, FileErrorsGiveTheirCauseAndText) {
  CTable table;
  unsigned cause = 0;
  EXPECT_EQ(table.Load((folder / "missing.tbl").string(), 0, &cause), 0);
  EXPECT_EQ(cause, 2u);
  EXPECT_EQ(TableFileErrorText(cause), "The file was not found.");
  EXPECT_EQ(TableFileErrorText(1), "A generic file error occurred.");
  EXPECT_EQ(TableFileErrorText(14), "The end of the file was reached.");
  // 0 and 15 lie just outside the codes checked above, 1 to 14, and give an empty text.
  EXPECT_EQ(TableFileErrorText(0), "");
  EXPECT_EQ(TableFileErrorText(15), "");

  pal_test::ModalScript script;
  script.expectMessageBox("Error while opening the table - " + (folder / "missing.tbl").string(), IDOK);
  EXPECT_EQ(table.Load((folder / "missing.tbl").string(), 1), 0);
  // This file opens but its second line starts with 2, so the message differs from the one for a
  // missing file.
  script.expectMessageBox("The menu table file cannot be read - ", IDOK);
  EXPECT_EQ(table.Load(write("v2.tbl", "2.1", ""), 1), 0);
  EXPECT_EQ(script.pending(), 0u);
}

}  // namespace menu_tables_test
}  // namespace
