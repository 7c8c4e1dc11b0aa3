// Rebuilding a design from its history: the font table compaction, the
// record of the standard it came from, the steps a part regrouping keeps;
// and older standard designs' text menus converted after a restore.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/sections/section_tree.h"
#include "engine/standard_designs/design_rebuild.h"
#include "engine/standard_designs/std_menu_edits.h"
#include "engine/standard_designs/text_menu_conversion.h"
#include "engine/undo/history_walk.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/undo/history_fixture.h"

namespace engine {
namespace {
namespace standard_designs_test {

// Fonts live in the variable store as groups TYPES.F1., TYPES.F2. and so on, while text items
// carry just a font code. The tests fill both sides with font() and text(), run remapFontTable,
// and then check that codes and table still agree.
class FontTableTest : public HistoryTest {
 protected:
  VariableWorkspace* vars() { return &workspace.variables.store; }
  // Groups are defined from the outside in, before their members. font(1, 41, "Sans", "TTF R")
  // gives TYPES.F1.TCODE = 41, TYPES.F1.NAME$ = "Sans" and TYPES.F1.WNAME$ = "TTF R". TYPES. is
  // defined again for each font, which must leave the fonts already there intact.
  void font(int i, int code, const char* name, const char* source) {
    const std::string g = "TYPES.F" + std::to_string(i) + ".";
    defineVariable(vars(), engine::engineStatus().statusCode, "TYPES.");
    defineVariable(vars(), engine::engineStatus().statusCode, g);
    defineVariable(vars(), engine::engineStatus().statusCode, g + "TCODE");
    setNumberVariable(vars(), engine::engineStatus().statusCode, g + "TCODE", float(code));
    defineVariable(vars(), engine::engineStatus().statusCode, g + "NAME$");
    setStringVariable(vars(), engine::engineStatus().statusCode, g + "NAME$", name);
    defineVariable(vars(), engine::engineStatus().statusCode, g + "WNAME$");
    setStringVariable(vars(), engine::engineStatus().statusCode, g + "WNAME$", source);
  }
  // The tests read typeCode through the returned pointer after the remap, so the section has to
  // hold this very item and not a copy.
  Item* text(int16_t number, int16_t fontCode) {
    Item* item = newItemOf<TextItem>(ItemKind::Text);
    item->number = number;
    item->typeCode = fontCode;
    insertItemInSection(&workspace, item, top(), nullptr);
    return item;
  }
  // The start value of -1 differs from the font codes used here, so it cannot pass for one of
  // them.
  float number(const std::string& name) {
    float v = -1;
    getNumberVariable(vars(), engine::engineStatus().statusCode, name, v);
    return v;
  }
  std::string string(const std::string& name) {
    std::string s;
    getStringVariableStd(vars(), engine::engineStatus().statusCode, name, s);
    return s;
  }
};

TEST_F(FontTableTest, UsedFontsAreRenumberedInOrderAndEqualFontsShareACode) {
  font(1, 41, "Sans", "TTF R");
  font(2, 42, "Serif", "TTF R");
  font(3, 43, "Sans", "TTF R");
  font(4, 44, "Mono", "TTF R");
  // Code 43 is F3, which has the same name and source as F1, so this text and the next one both
  // end up with 41. Serif is used and keeps 42. Code 12 has no entry in the table and stays as it
  // is. No text uses Mono, so its entry goes.
  Item* a = text(2000, 43);
  Item* b = text(2100, 41);
  Item* c = text(2200, 42);
  Item* d = text(2300, 12);
  RebuildState state;
  remapFontTable(&workspace, &state, false);
  EXPECT_EQ(a->typeCode, 41);
  EXPECT_EQ(b->typeCode, 41);
  EXPECT_EQ(c->typeCode, 42);
  EXPECT_EQ(d->typeCode, 12);
  EXPECT_EQ(number("TYPES.F1.TCODE"), 41);
  EXPECT_EQ(string("TYPES.F1.NAME$"), "Sans");
  EXPECT_EQ(number("TYPES.F2.TCODE"), 42);
  EXPECT_EQ(string("TYPES.F2.NAME$"), "Serif");
  // Two fonts remain, so the entries behind them must be gone, and the FTMP. group must not be
  // left behind either.
  EXPECT_FALSE(isVariableDefined(vars(), engine::engineStatus().statusCode, "TYPES.F3."));
  EXPECT_FALSE(isVariableDefined(vars(), engine::engineStatus().statusCode, "TYPES.F4."));
  EXPECT_FALSE(isVariableDefined(vars(), engine::engineStatus().statusCode, "FTMP."));
}

TEST_F(FontTableTest, ColoursGoUnlessAColourSectionUsesThem) {
  font(1, 41, "Sans", "TTF R");
  defineVariable(vars(), engine::engineStatus().statusCode, "TYPES.C1.");
  defineVariable(vars(), engine::engineStatus().statusCode, "TYPES.C2.");
  RebuildState state;
  // The third argument is true here, and with no colour section in the tree both colour groups are
  // removed.
  remapFontTable(&workspace, &state, true);
  EXPECT_FALSE(isVariableDefined(vars(), engine::engineStatus().statusCode, "TYPES.C1."));
  EXPECT_FALSE(isVariableDefined(vars(), engine::engineStatus().statusCode, "TYPES.C2."));
  // The first remap deleted this group, so it has to be defined again for the second half.
  defineVariable(vars(), engine::engineStatus().statusCode, "TYPES.C1.");
  ItemTreeNode* section = makeRebuildSection(&workspace);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->record->sectionClass, kRebuildSectionClass);
  // The new section starts with the rebuild class. Changing it to 1003 is what makes the next
  // remap keep TYPES.C1.
  section->record->sectionClass = 1003;
  // A fresh state keeps anything recorded by the first remap out of the second.
  RebuildState again;
  remapFontTable(&workspace, &again, true);
  EXPECT_TRUE(isVariableDefined(vars(), engine::engineStatus().statusCode, "TYPES.C1."));
  // The section no longer has the rebuild class at this point, yet it must still be found and
  // removed.
  removeRebuildSections(&workspace);
  EXPECT_FALSE(hasEntry(workspace.root, kRebuildSectionNumber));
}

TEST_F(HistoryTest, StandardSourceReadsBackOnlyWhenComplete) {
  StandardSource source{"BOX.XRQ", 7, "", "/designs", "", 2};
  // Mode 2 writes the record and mode 1 reads it back, both returning 1 on success.
  ASSERT_EQ(readWriteStandardSource(&workspace, 2, false, &source), 1);
  StandardSource read;
  ASSERT_EQ(readWriteStandardSource(&workspace, 1, false, &read), 1);
  EXPECT_EQ(read.fileName, "BOX.XRQ");
  EXPECT_EQ(read.standardType, 7);
  EXPECT_EQ(read.folder, "/designs");
  EXPECT_EQ(read.oldMenuMode, 2);
  // The record was written with the third argument false, so reading with true finds nothing and
  // returns 0.
  EXPECT_EQ(readWriteStandardSource(&workspace, 1, true, &read), 0);
  // The old menu mode is optional: without its variable the read still succeeds. The field held 2
  // from the earlier read, so the 0 below shows that it is set anew and not left over.
  deleteVariable(&workspace.variables.store, engine::engineStatus().statusCode, "CFN.STD.OLDMN");
  EXPECT_EQ(readWriteStandardSource(&workspace, 1, false, &read), 1);
  EXPECT_EQ(read.oldMenuMode, 0);
}

TEST_F(HistoryTest, RegroupingPartsLimitsTheStepsUndoMayTake) {
  const uint32_t movePart = codeOfText("MOVEPART");
  step({"DELETE (:B,1)"});
  // The group is opened before the record is stored, so that the regrouping forms a step of its
  // own between the two DELETE steps, and the record carries the MOVEPART code.
  pushUndoGroup(&workspace);
  newStoredUndoRecord(&workspace, "MOVEPART (:B,1) REGROUP", movePart);
  step({"DELETE (:C,1)"});
  // Three steps are on offer: DELETE, the regrouping, DELETE. Undo must not go back through the
  // regrouping, so only the one step after it remains.
  workspace.undo.undoCount = 3;
  limitUndoAtRegroup(&workspace);
  EXPECT_EQ(workspace.undo.undoCount, 1);
}

// This fixture builds a design with an old text menu: set() fills the menu variables, step()
// records commands, and fileWindow() adds the window that the conversion requires. The tests then
// compare the history and the variables left over.
class TextMenuTest : public HistoryTest {
 protected:
  VariableWorkspace* vars() { return &workspace.variables.store; }
  // Defines the name with every group above it, and sets it.
  void set(const std::string& name, const std::string& value) {
    // For STDV.M2.V1.VAR$ this defines STDV., STDV.M2. and STDV.M2.V1. in turn. The dot stays in
    // the name, as it marks a group.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(vars(), engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(vars(), engine::engineStatus().statusCode, name);
    // The last character decides the kind, so the name must not be empty. A value for a number has
    // to begin with one, because std::stof throws otherwise.
    if (name.back() == '$')
      setStringVariable(vars(), engine::engineStatus().statusCode, name, value);
    else
      setNumberVariable(vars(), engine::engineStatus().statusCode, name, std::stof(value));
  }
  // Menu 1 an ordinary menu; menu 2 gets its values from its program, shows
  // nothing, and holds T$ (set by a recorded TEXT command) and U$ (unused).
  void twoMenus(int shown = 0) {
    set("STDV.NMEN", "2");
    set("STDV.M1.TIT$", "Sizes");
    set("STDV.M1.NVAR", "1");
    set("STDV.M1.V1.VAR$", "L");
    set("STDV.M1.V1.FORM$", "100");
    set("STDV.M2.TIT$", "Texts");
    set("STDV.M2.EXE$", "GETTEXTS");
    set("STDV.M2.GTPRM", "1");
    set("STDV.M2.NVAR", "2");
    set("STDV.M2.NVVAR", std::to_string(shown));
    set("STDV.M2.V1.VAR$", "T$");
    set("STDV.M2.V1.TYPE", "4");
    set("STDV.M2.V1.FORM$", "NAME$");
    set("STDV.M2.V2.VAR$", "U$");
    set("STDV.M2.V2.TYPE", "4");
    set("T$", "");
    set("U$", "x");
  }
  // The file type given here comes back as FILETYPE 2 in the converted command.
  void fileWindow() {
    auto* window = newItemOf<FileWinItem>(ItemKind::FileWin);
    window->number = 2500;
    window->fileType = 2;
    insertItemInSection(&workspace, window, top(), nullptr);
  }
};

TEST_F(TextMenuTest, OldTextMenusBecomeTextsFromAFileAndFileWindows) {
  twoMenus();
  fileWindow();
  step({"TEXT T$ AT 1,2"});
  step({"TEXT DBGETUSR(3) AT 1,2"});
  step({"FITDESIGN WINDOW 1 2 3 4 GAP 5 6 ITEMREF (:B,1)"});
  step({"FITDESIGN WINDOW 1 2 3 4 GAP 5 6"});
  ASSERT_TRUE(convertTextParameterMenu(&workspace));
  // T$ is a menu variable, so its formula NAME$ takes its place in the TEXT command. DBGETUSR(3)
  // is not one and stays. A FITDESIGN with ITEMREF becomes a FILEWIN, with GAP turned into OFFSET,
  // while the one without ITEMREF is kept word for word.
  EXPECT_EQ(history(), (std::vector<std::string>{
                           "TEXT \"NAME$\" FILENUM 1 DESC \"NAME$\" CALCEXP \"NAME$\" AT 1,2",
                           "TEXT DBGETUSR(3) AT 1,2",
                           "FILEWIN WINDOW 1 2 3 4 OFFSET 5 6 LAYER 0 FILETYPE 2 FILENUM 1 ITEMREF (:B,1)",
                           "FITDESIGN WINDOW 1 2 3 4 GAP 5 6",
                       }));
  // The menu is gone, and with it its variables.
  float menus = 0;
  getNumberVariable(vars(), engine::engineStatus().statusCode, "STDV.NMEN", menus);
  EXPECT_EQ(menus, 1);
  EXPECT_FALSE(isVariableDefined(vars(), engine::engineStatus().statusCode, "STDV.M2."));
  EXPECT_FALSE(isVariableDefined(vars(), engine::engineStatus().statusCode, "U$"));
  EXPECT_FALSE(isVariableDefined(vars(), engine::engineStatus().statusCode, "T$"));
}

TEST_F(TextMenuTest, DesignsOfTheNewerKindAreLeftAlone) {
  twoMenus();
  step({"TEXT T$ AT 1,2"});
  // The menu itself qualifies; the missing file window alone stops the conversion. The window is
  // added next, so the second refusal has a different cause.
  EXPECT_FALSE(convertTextParameterMenu(&workspace));  // no file window
  fileWindow();
  deleteVariable(vars(), engine::engineStatus().statusCode, "STDV.M2.NVVAR");
  set("STDV.M2.NVVAR", "1");
  EXPECT_FALSE(convertTextParameterMenu(&workspace));  // the menu shows a variable
  // A refused conversion must change nothing: the unused U$ is still defined and the TEXT command
  // still names T$.
  EXPECT_TRUE(isVariableDefined(vars(), engine::engineStatus().statusCode, "U$"));
  EXPECT_EQ(history(), (std::vector<std::string>{"TEXT T$ AT 1,2"}));
}

TEST_F(TextMenuTest, DeletingMenusKeepsTheCountRule) {
  set("STDV.NMEN", "150");
  set("STDV.NMEN2", "151");
  // With 151 menus STDV.NMEN stays at 150 and STDV.NMEN2 holds the real count.
  for (int m = 1; m <= 151; ++m) set("STDV.M" + std::to_string(m) + ".TIT$", "M" + std::to_string(m));
  // Deleting menu 2 leaves 150, which fits in STDV.NMEN, so STDV.NMEN2 must disappear. The later
  // menus move down by one, and M3 becomes menu 2.
  ASSERT_EQ(deleteStdMenu(&workspace, 2), 1);
  float nmen = 0;
  getNumberVariable(vars(), engine::engineStatus().statusCode, "STDV.NMEN", nmen);
  EXPECT_EQ(nmen, 150);
  EXPECT_FALSE(isVariableDefined(vars(), engine::engineStatus().statusCode, "STDV.NMEN2"));
  std::string title;
  getStringVariableStd(vars(), engine::engineStatus().statusCode, "STDV.M2.TIT$", title);
  EXPECT_EQ(title, "M3");
  // After the shift there is no menu 151 any more, so deleting it returns 0.
  EXPECT_EQ(deleteStdMenu(&workspace, 151), 0);
}

TEST(TextCommandTarget, AcceptsTextVariablesCallsAndRecordFields) {
  struct Case {
    const char* text;
    int position;
    const char* name;
  };
  // Positions count from zero: the target follows the five characters of "TEXT ", or seven with
  // three spaces. Since the command word comes first, 0 is free to mean no target. A call or a
  // record field gives a position but an empty name, and a variable comes back in upper case.
  const Case cases[] = {
      {"TEXT t$ AT 1,2", 5, "T$"},         {"TEXT   TITLE$ AT 1", 7, "TITLE$"},
      {"TEXT DBGETUSR(7) AT 1", 5, ""},    {"TEXT DBREC.DESC$ AT 1", 5, ""},
      {"TEXT 1$ AT 1,2", 0, ""},           {"TEXT LONGNAME$ AT 1", 0, ""},
      {"TEXT T$", 0, ""},                  {"TEXTS T$ AT 1,2", 0, ""},
  };
  for (const Case& c : cases) {
    std::string name;
    EXPECT_EQ(parseTextCommandTarget(c.text, &name), c.position) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
  }
  // Case does not matter, but the whole name must match: AT$ merely ends in T$, and a T$ inside
  // quotes is text and not a reference.
  EXPECT_TRUE(textRefersToName("A+T$*2", "t$"));
  EXPECT_FALSE(textRefersToName("AT$+1", "T$"));
  EXPECT_FALSE(textRefersToName("'T$'", "T$"));
}

}  // namespace standard_designs_test
}  // namespace
}  // namespace engine
