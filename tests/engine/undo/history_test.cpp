// Walking, pruning and compacting a design's history, and the font table
// compaction that goes with rebuilding a design.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/layers/layer_table.h"
#include "engine/parser/keywords.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/design_rebuild.h"
#include "engine/undo/history_walk.h"
#include "engine/undo/merge_edits.h"
#include "engine/undo/std_menu_edits.h"
#include "engine/undo/text_menu_conversion.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/item_commands/item_fixture.h"

namespace engine {
namespace {

uint32_t codeOfText(std::string_view text) {
  std::string word(text.substr(0, text.find(' ')));
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return static_cast<uint32_t>(lookupCommandVerb(word));
}

class HistoryTest : public ItemCommandTest {
 protected:
  void SetUp() override {
    ItemCommandTest::SetUp();
    load(sample());
    clearUndoHistory(&workspace);
  }
  // One step holding the commands, oldest first.
  UndoGroup* step(std::initializer_list<const char*> texts) {
    pushUndoGroup(&workspace);
    for (const char* text : texts) newStoredUndoRecord(&workspace, text, codeOfText(text));
    workspace.undo.groupOpen = 0;
    return workspace.undo.undoList;
  }
  // The commands of every step in the order they ran, one string a step.
  std::vector<std::string> history() {
    std::vector<std::string> out;
    linkUndoGroupsBackward(&workspace);
    UndoGroup* g = workspace.undo.undoList;
    while (g && g->next) g = g->next;
    for (; g; g = g->previous) {
      std::vector<std::string> texts;
      for (UndoRecord* r = g->records; r; r = r->next) texts.insert(texts.begin(), r->commandText);
      std::string s;
      for (const std::string& t : texts) s += (s.empty() ? "" : " | ") + t;
      out.push_back(s);
    }
    return out;
  }
  void keepLayer(const char* name, int16_t cls = kKeptLayerClass) { child(name, workspace.root)->record->sectionClass = cls; }
};

TEST_F(HistoryTest, WalkRunsOldestFirstAndReportsPlaces) {
  step({"A1", "A2", "A3"});
  step({"B1"});
  HistoryWalk walk;
  ASSERT_EQ(prepareHistoryWalk(&workspace, &walk, true), 1);
  std::vector<std::pair<std::string, int>> seen;
  int place = 0;
  while (UndoRecord* r = nextHistoryRecord(&walk, &place)) seen.emplace_back(r->commandText, place);
  const std::vector<std::pair<std::string, int>> expected = {
      {"A1", kHistoryFirstOfSeveral}, {"A2", kHistoryBetween}, {"A3", kHistoryLastOfSeveral}, {"B1", kHistoryOnly}};
  EXPECT_EQ(seen, expected);
}

TEST_F(HistoryTest, NothingToWalkUnlessRedoHoldsRecords) {
  HistoryWalk walk;
  EXPECT_EQ(prepareHistoryWalk(&workspace, &walk, true), 0);
  step({"A1"});
  workspace.undo.redoList = workspace.undo.undoList;
  workspace.undo.undoList = nullptr;
  EXPECT_EQ(prepareHistoryWalk(&workspace, &walk, true), 1);
  EXPECT_EQ(nextHistoryRecord(&walk), nullptr);
}

TEST_F(HistoryTest, PruningDropsCommandsOnKeptLayersAndBlanksTheirReferences) {
  keepLayer("A");
  struct Case {
    const char* text;
    const char* after;  // null: the command is dropped
  };
  const Case cases[] = {
      {"MOVEPOINT ITEM 10 BY 1,1", nullptr},
      {"DELETE (:A,1) (:B,1)", "DELETE (:B,1)"},
      {"DELETE (:B,1)", "DELETE (:B,1)"},
      {"DELETE (:A,1)", nullptr},
      {"INTERSECT (:A,1) (:B,1) KEEP 1", "INTERSECT (:A,1) (:B,1) KEEP 1"},
      {"INTERSECT (:B,1) (:A,1) KEEP 1", "INTERSECT (:B,1) KEEP 1"},
      {"TO 1,2 ITEMREF (:A,7)", nullptr},
      {"TO 1,2 ITEMREF (:B,7)", "TO 1,2 ITEMREF (:B,7)"},
      {"FROM 0,0 TO (:A,2)", nullptr},
      {"MOVELASSO (:B,1) STARTPT (:A,1)", "MOVELASSO (:B,1)"},
      {"VARIABLE X", "VARIABLE X"},
  };
  for (const Case& c : cases) {
    clearUndoHistory(&workspace);
    step({c.text});
    pruneUndoHistory(&workspace, true);
    if (c.after == nullptr) {
      EXPECT_EQ(workspace.undo.undoList, nullptr) << c.text;
    } else {
      ASSERT_NE(workspace.undo.undoList, nullptr) << c.text;
      EXPECT_EQ(workspace.undo.undoList->records->commandText, c.after) << c.text;
    }
  }
}

TEST_F(HistoryTest, EmptiedStepsGoOnlyWithTheFreeFlag) {
  keepLayer("A");
  step({"DELETE (:A,1)"});
  step({"DELETE (:B,1)"});
  pruneUndoHistory(&workspace, false);
  EXPECT_EQ(history(), (std::vector<std::string>{"", "DELETE (:B,1)"}));
  pruneUndoHistory(&workspace, true);
  EXPECT_EQ(history(), (std::vector<std::string>{"DELETE (:B,1)"}));
}

TEST_F(HistoryTest, CanvasPartsOfTheLayoutTypeAreKept) {
  defineVariable(&workspace.variables.store, "STDR.");
  defineVariable(&workspace.variables.store, "STDR.NPARTS");
  setNumberVariable(&workspace.variables.store, "STDR.NPARTS", 3);
  defineVariable(&workspace.variables.store, "STDR.P2.");
  defineVariable(&workspace.variables.store, "STDR.P2.TYPE");
  setNumberVariable(&workspace.variables.store, "STDR.P2.TYPE", 4);
  EXPECT_TRUE(refersToPreservedItem(&workspace, ":B:P2:U1"));
  EXPECT_FALSE(refersToPreservedItem(&workspace, ":B:P3:U1"));
  EXPECT_FALSE(refersToPreservedItem(&workspace, ":NOSUCH"));
}

TEST_F(HistoryTest, LayerClassesInRecordedLayerCommandsAreRenumbered) {
  std::string text = "HIDELAYER ITEM 3 CLASS 5  LAYER O3";
  ASSERT_EQ(setLayerCommandClass(&text, 3, 7), 1);
  EXPECT_EQ(text, "HIDELAYER ITEM 3 CLASS 7 LAYER O3");
  EXPECT_EQ(setLayerCommandClass(&text, 3, 7), 0);
  EXPECT_EQ(setLayerCommandClass(&text, 4, 9), 0);
  step({"SHOWLAYER ITEM 3 CLASS 5", "DELETE (:B,1)"});
  renumberLayerClassInHistory(&workspace, 3, 8);
  EXPECT_EQ(history(), (std::vector<std::string>{"SHOWLAYER ITEM 3 CLASS 8  | DELETE (:B,1)"}));
}

TEST_F(HistoryTest, SettingALayerClassRewritesItsRecordedLayerCommands) {
  insertItemInSection(&workspace, newNamedSectionItem("O3", 25000), workspace.root, nullptr);
  step({"HIDELAYER ITEM 3 CLASS 5", "SHOWLAYER ITEM 4 CLASS 5"});
  workspace.storedCommands.push_back({"SHOWLAYER ITEM 3 CLASS 2 ", 344, 1, 1});
  workspace.storedCommands.push_back({"GOLAYER ITEM 3 CLASS 2", 137, 1, 1});
  ASSERT_TRUE(setLayerClass(&workspace, 3, 7));
  EXPECT_EQ(findLayerSection(&workspace, 3)->record->sectionClass, 7);
  EXPECT_EQ(history(), (std::vector<std::string>{"HIDELAYER ITEM 3 CLASS 7  | SHOWLAYER ITEM 4 CLASS 5"}));
  EXPECT_EQ(workspace.storedCommands[0].text, "SHOWLAYER ITEM 3 CLASS 7 ");
  EXPECT_EQ(workspace.storedCommands[1].text, "GOLAYER ITEM 3 CLASS 2");
  // Layer 0 and layers without a section change nothing.
  EXPECT_FALSE(setLayerClass(&workspace, 0, 9));
  EXPECT_FALSE(setLayerClass(&workspace, 8, 9));
  EXPECT_EQ(history(), (std::vector<std::string>{"HIDELAYER ITEM 3 CLASS 7  | SHOWLAYER ITEM 4 CLASS 5"}));
}

TEST_F(HistoryTest, RepeatedMovesOfTheSameReferencesBecomeOne) {
  step({"TRANSFORM (:B,1) BY 10 0"});
  step({"TRANSFORM (:B,1) BY 5 0"});
  step({"TRANSFORM (:B,1) BY 5 2"});
  step({"TRANSFORM (:C,1) BY 1 1"});
  workspace.undo.undoCount = 4;
  EXPECT_EQ(mergeRepeatedEdits(&workspace), 1);
  EXPECT_EQ(history(), (std::vector<std::string>{"TRANSFORM (:B,1) BY 20.0000*#M 2.0000*#M", "TRANSFORM (:C,1) BY 1 1"}));
  EXPECT_EQ(workspace.undo.undoCount, 2);
  EXPECT_EQ(workspace.undo.compactionMark, workspace.undo.undoList);
}

TEST_F(HistoryTest, MovesMergeOnlyInOneFormAndCloseAngles) {
  struct Case {
    const char* first;
    const char* second;
    int merges;
  };
  const Case cases[] = {
      {"TRANSFORM (:B,1) BY 1 0", "TRANSFORM (:B,1) BYANGLE 0.5 BYLENGTH 2", 0},
      {"TRANSFORM (:B,1) BYANGLE 0.7854 BYLENGTH 2", "TRANSFORM (:B,1) BYANGLE 0.7855 BYLENGTH 3", 1},
      {"TRANSFORM (:B,1) BYANGLE 0.78 BYLENGTH 2", "TRANSFORM (:B,1) BYANGLE 0.79 BYLENGTH 3", 0},
      {"TRANSFORM (:B,1) BY 1 0", "TRANSFORM (:C,1) BY 1 0", 0},
      {"ZUVAZEDI (:B,1) BY 1 0", "ZUVAZEDI (:B,1) BY 1 0", 0},
  };
  for (const Case& c : cases) {
    clearUndoHistory(&workspace);
    pushUndoGroup(&workspace);
    newStoredUndoRecord(&workspace, c.first, kMergeTransformCode);
    pushUndoGroup(&workspace);
    newStoredUndoRecord(&workspace, c.second, kMergeTransformCode);
    EXPECT_EQ(mergeRepeatedEdits(&workspace), c.merges) << c.first << " / " << c.second;
  }
  EXPECT_EQ(workspace.undo.undoList->records->commandCode, kUndoRebuildCode);
  clearUndoHistory(&workspace);
  step({"TRANSFORM (:B,1) BYANGLE 0.7854 BYLENGTH 2"});
  step({"TRANSFORM (:B,1) BYANGLE 0.7855 BYLENGTH 3"});
  mergeRepeatedEdits(&workspace);
  EXPECT_EQ(history(), (std::vector<std::string>{"TRANSFORM (:B,1) BYANGLE 0.7854 BYLENGTH 5.0000*#M"}));
}

TEST_F(HistoryTest, ChangesOfTheSameReferencesCombineTheirOptions) {
  step({"CHANGE (:B,1) TO COLOR 3"});
  step({"CHANGE (:B,1) TO COLOR 5 LINTYPE 2"});
  step({"CHANGE (:B,1) TO LEFT"});
  step({"CHANGE (:B,1) TO RIGHT"});
  EXPECT_EQ(mergeRepeatedEdits(&workspace), 1);
  EXPECT_EQ(history(), (std::vector<std::string>{"CHANGE (:B,1) TO COLOR 5 LINTYPE 2 RIGHT"}));
  // A step of two commands never takes part in a run.
  clearUndoHistory(&workspace);
  step({"CHANGE (:B,1) TO COLOR 3", "CHANGE (:B,1) TO COLOR 4"});
  step({"CHANGE (:B,1) TO COLOR 5"});
  EXPECT_EQ(mergeRepeatedEdits(&workspace), 0);
}

class FontTableTest : public HistoryTest {
 protected:
  VariableWorkspace* vars() { return &workspace.variables.store; }
  void font(int i, int code, const char* name, const char* source) {
    const std::string g = "TYPES.F" + std::to_string(i) + ".";
    defineVariable(vars(), "TYPES.");
    defineVariable(vars(), g);
    defineVariable(vars(), g + "TCODE");
    setNumberVariable(vars(), g + "TCODE", float(code));
    defineVariable(vars(), g + "NAME$");
    setStringVariable(vars(), g + "NAME$", name);
    defineVariable(vars(), g + "WNAME$");
    setStringVariable(vars(), g + "WNAME$", source);
  }
  Item* text(int16_t number, int16_t fontCode) {
    Item* item = newItemOf<TextItem>(ItemKind::Text);
    item->number = number;
    item->typeCode = fontCode;
    insertItemInSection(&workspace, item, top(), nullptr);
    return item;
  }
  float number(const std::string& name) {
    float v = -1;
    getNumberVariable(vars(), name, v);
    return v;
  }
  std::string string(const std::string& name) {
    std::string s;
    getStringVariableStd(vars(), name, s);
    return s;
  }
};

TEST_F(FontTableTest, UsedFontsAreRenumberedInOrderAndEqualFontsShareACode) {
  font(1, 41, "Sans", "TTF R");
  font(2, 42, "Serif", "TTF R");
  font(3, 43, "Sans", "TTF R");
  font(4, 44, "Mono", "TTF R");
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
  EXPECT_FALSE(isVariableDefined(vars(), "TYPES.F3."));
  EXPECT_FALSE(isVariableDefined(vars(), "TYPES.F4."));
  EXPECT_FALSE(isVariableDefined(vars(), "FTMP."));
}

TEST_F(FontTableTest, ColoursGoUnlessAColourSectionUsesThem) {
  font(1, 41, "Sans", "TTF R");
  defineVariable(vars(), "TYPES.C1.");
  defineVariable(vars(), "TYPES.C2.");
  RebuildState state;
  remapFontTable(&workspace, &state, true);
  EXPECT_FALSE(isVariableDefined(vars(), "TYPES.C1."));
  EXPECT_FALSE(isVariableDefined(vars(), "TYPES.C2."));
  defineVariable(vars(), "TYPES.C1.");
  ItemTreeNode* section = makeRebuildSection(&workspace);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->record->sectionClass, kRebuildSectionClass);
  section->record->sectionClass = 1003;
  RebuildState again;
  remapFontTable(&workspace, &again, true);
  EXPECT_TRUE(isVariableDefined(vars(), "TYPES.C1."));
  removeRebuildSections(&workspace);
  EXPECT_FALSE(hasEntry(workspace.root, kRebuildSectionNumber));
}

TEST_F(HistoryTest, StandardSourceReadsBackOnlyWhenComplete) {
  StandardSource source{"BOX.XRQ", 7, "", "/designs", "", 2};
  ASSERT_EQ(readWriteStandardSource(&workspace, 2, false, &source), 1);
  StandardSource read;
  ASSERT_EQ(readWriteStandardSource(&workspace, 1, false, &read), 1);
  EXPECT_EQ(read.fileName, "BOX.XRQ");
  EXPECT_EQ(read.standardType, 7);
  EXPECT_EQ(read.folder, "/designs");
  EXPECT_EQ(read.oldMenuMode, 2);
  EXPECT_EQ(readWriteStandardSource(&workspace, 1, true, &read), 0);
  deleteVariable(&workspace.variables.store, "CFN.STD.OLDMN");
  EXPECT_EQ(readWriteStandardSource(&workspace, 1, false, &read), 1);
  EXPECT_EQ(read.oldMenuMode, 0);
}

TEST_F(HistoryTest, RegroupingPartsLimitsTheStepsUndoMayTake) {
  const uint32_t movePart = codeOfText("MOVEPART");
  step({"DELETE (:B,1)"});
  pushUndoGroup(&workspace);
  newStoredUndoRecord(&workspace, "MOVEPART (:B,1) REGROUP", movePart);
  step({"DELETE (:C,1)"});
  workspace.undo.undoCount = 3;
  limitUndoAtRegroup(&workspace);
  EXPECT_EQ(workspace.undo.undoCount, 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class TextMenuTest : public HistoryTest {
 protected:
  VariableWorkspace* vars() { return &workspace.variables.store; }
  // Defines the name with every group above it, and sets it.
  void set(const std::string& name, const std::string& value) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(vars(), name.substr(0, dot + 1));
    defineVariable(vars(), name);
    if (name.back() == '$') setStringVariable(vars(), name, value);
    else setNumberVariable(vars(), name, std::stof(value));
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
  EXPECT_EQ(history(), (std::vector<std::string>{
                           "TEXT \"NAME$\" FILENUM 1 DESC \"NAME$\" CALCEXP \"NAME$\" AT 1,2",
                           "TEXT DBGETUSR(3) AT 1,2",
                           "FILEWIN WINDOW 1 2 3 4 OFFSET 5 6 LAYER 0 FILETYPE 2 FILENUM 1 ITEMREF (:B,1)",
                           "FITDESIGN WINDOW 1 2 3 4 GAP 5 6",
                       }));
  // The menu is gone, and with it its variables.
  float menus = 0;
  getNumberVariable(vars(), "STDV.NMEN", menus);
  EXPECT_EQ(menus, 1);
  EXPECT_FALSE(isVariableDefined(vars(), "STDV.M2."));
  EXPECT_FALSE(isVariableDefined(vars(), "U$"));
  EXPECT_FALSE(isVariableDefined(vars(), "T$"));
}

TEST_F(TextMenuTest, DesignsOfTheNewerKindAreLeftAlone) {
  twoMenus();
  step({"TEXT T$ AT 1,2"});
  EXPECT_FALSE(convertTextParameterMenu(&workspace));  // no file window
  fileWindow();
  deleteVariable(vars(), "STDV.M2.NVVAR");
  set("STDV.M2.NVVAR", "1");
  EXPECT_FALSE(convertTextParameterMenu(&workspace));  // the menu shows a variable
  EXPECT_TRUE(isVariableDefined(vars(), "U$"));
  EXPECT_EQ(history(), (std::vector<std::string>{"TEXT T$ AT 1,2"}));
}

TEST_F(TextMenuTest, DeletingMenusKeepsTheCountRule) {
  set("STDV.NMEN", "150");
  set("STDV.NMEN2", "151");
  for (int m = 1; m <= 151; ++m) set("STDV.M" + std::to_string(m) + ".TIT$", "M" + std::to_string(m));
  ASSERT_EQ(deleteStdMenu(&workspace, 2), 1);
  float nmen = 0;
  getNumberVariable(vars(), "STDV.NMEN", nmen);
  EXPECT_EQ(nmen, 150);
  EXPECT_FALSE(isVariableDefined(vars(), "STDV.NMEN2"));
  std::string title;
  getStringVariableStd(vars(), "STDV.M2.TIT$", title);
  EXPECT_EQ(title, "M3");
  EXPECT_EQ(deleteStdMenu(&workspace, 151), 0);
}

TEST(TextCommandTarget, AcceptsTextVariablesCallsAndRecordFields) {
  struct Case {
    const char* text;
    int position;
    const char* name;
  };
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
  EXPECT_TRUE(textRefersToName("A+T$*2", "t$"));
  EXPECT_FALSE(textRefersToName("AT$+1", "T$"));
  EXPECT_FALSE(textRefersToName("'T$'", "T$"));
}

}  // namespace
}  // namespace engine
