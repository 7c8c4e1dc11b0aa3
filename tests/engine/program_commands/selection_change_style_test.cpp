// SELection, CHAnge, CHANGETEXt and STYle typed on a small design of lines
// and texts in the root section.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/bridge_layout.h"
#include "engine/base/chained_string.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/item_commands/change_commands.h"
#include "engine/item_commands/item_commands.h"
#include "engine/item_commands/selection_command.h"
#include "engine/plot_output/style_sets.h"
#include "engine/program_commands/style_command.h"
#include "engine/scan/selection_text.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"
#include "program_fixture.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace selection_change_style_test {

// The selection table and the style sets are shared by all tests, so they are emptied both before
// and after each one. The item command handlers are added on top of what the base fixture sets up.
struct DesignStatements : ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    testkit::addCommandHandlers(engine::addItemCommandHandlers);
    giveDesign();
    freeStyleSets();
    resetSelection(&workspace);
  }
  void TearDown() override {
    // Runs before the base TearDown because it still works on the workspace.
    resetSelection(&workspace);
    freeStyleSets();
    freeStyleRulePool();
    ProgramFixture::TearDown();
  }
  // Item numbers are stored in hundredths, so item 3 is 300 and 350 would be item 3.5. The 16-bit
  // field limits the number passed here to 327.
  LineItem* line(int number, Point2D s, Point2D e, int type = 1) {
    LineItem* item = testkit::line(
        s, e, {.type = static_cast<int16_t>(type), .number = static_cast<int16_t>(number * 100), .pointage = 2});
    insertItemInSection(&workspace, item, workspace.root, nullptr);
    return item;
  }
  void addText(int number, const std::string& value) {
    TextItem* item = newItemOf<TextItem>();
    item->number = static_cast<int16_t>(number * 100);
    item->placement.size = 5.0f;
    packStdString(value, &item->text);
    insertItemInSection(&workspace, item, workspace.root, nullptr);
  }
  // The result of the search is dereferenced unchecked, so the item must exist and be a line.
  const LineItem& lineAt(int number) {
    return *asLine(findItem(workspace.root, static_cast<int16_t>(number * 100)));
  }
  std::string textAt(int number) {
    return stringToStd(static_cast<TextItem*>(findItem(workspace.root, static_cast<int16_t>(number * 100)))->text);
  }
};

// ---- SELection ----

TEST_F(DesignStatements, SelectionWritesTheReferencesIntoTheVariable) {
  for (int i = 1; i <= 5; ++i) line(i, {0, float(i)}, {10, float(i)});
  EXPECT_EQ(run("SELECTION 3 VARIABLE S$"), "");
  EXPECT_EQ(text("S$"), "3") << "an item of the section itself needs no path";
  EXPECT_EQ(run("SELECTION 2..4 VARIABLE S$"), "");
  EXPECT_EQ(text("S$"), "2..4");
  EXPECT_EQ(run("SELECTION LINES LN 3 VARIABLE S$"), "");
  EXPECT_EQ(text("S$"), "3") << "only the third matching item";
}

TEST_F(DesignStatements, WithoutAVariableTheItemsAreGatheredInOneEntry) {
  for (int i = 1; i <= 3; ++i) line(i, {0, float(i)}, {10, float(i)});
  addText(4, "LID");
  EXPECT_EQ(run("SELECTION 1 3"), "");
  const SelectionTable& t = selectionTable();
  ASSERT_EQ(t.entries.size(), 1u);
  // Items gathered without a variable are not listed by section path; the table's section text is
  // a plain star.
  EXPECT_EQ(t.sectionText, "*");
  int copies = 0;
  // The entry holds its own chain of item copies linked through next. The design has four items,
  // and only 1 and 3 may appear in the chain.
  for (const Item* i = t.entries[0].items.get(); i != nullptr; i = i->next) ++copies;
  EXPECT_EQ(copies, 2);
}

TEST_F(DesignStatements, LnPutsTheEntriesBeforeItBack) {
  for (int i = 1; i <= 3; ++i) line(i, {0, float(i)}, {10, float(i)});
  EXPECT_EQ(run("SELECTION 1 2"), "");
  ASSERT_EQ(selectionTable().entries.size(), 1u);
  EXPECT_EQ(run("SELECTION LINES LN 3 VARIABLE S$"), "");
  EXPECT_EQ(text("S$"), "3");
  ASSERT_EQ(selectionTable().entries.size(), 1u);
  // 100 is item 1 from the first SELECTION. Had the LN search left its own result in the table,
  // item 3 would show up as 300.
  EXPECT_EQ(selectionTable().entries[0].firstItem, 100);
}

TEST_F(DesignStatements, CoordPicksAndCoordAloneForgetsThePicks) {
  line(1, {0, 0}, {10, 0});
  line(2, {0, 50}, {10, 50});
  EXPECT_EQ(run("SELECTION 1 2"), "");
  // The point is 1 away from the line at y = 0 and 49 away from the one at y = 50, so item 1 is
  // picked.
  EXPECT_EQ(run("SELECTION COORD 5,1"), "");
  ASSERT_EQ(workspace.hasPicks, 1);
  EXPECT_EQ(workspace.pickedItems->number, 100);
  EXPECT_EQ(run("SELECTION COORD"), "");
  EXPECT_EQ(workspace.hasPicks, 0);
  EXPECT_FALSE(workspace.pickedItems);
  EXPECT_EQ(selectionTable().entries.size(), 1u) << "the table is left alone";
}

TEST_F(DesignStatements, AnUnknownSelectionStyleIsRefused) {
  line(1, {0, 0}, {10, 0});
  EXPECT_EQ(run("SELECTION 1 STYLE NONE"), "UIDSTY");
}

TEST(SelectionText, RangeFormsSeparatorsAndLimits) {
  SelectionTable t;
  ASSERT_TRUE(addItemToSelection(t, ":A", 100, false, nullptr));
  ASSERT_TRUE(addItemToSelection(t, ":A", 200, true, nullptr));   // joins: 1..2
  ASSERT_TRUE(addItemToSelection(t, ":A", 350, false, nullptr));  // same section, its own range
  ASSERT_TRUE(addItemToSelection(t, "", 700, false, nullptr));    // no path
  ASSERT_TRUE(selectWholeSection(t, ":B"));
  // An entry with an open end is written as its first number and two dots: 500 becomes "5..". It
  // is moved into the table and must not be read afterwards.
  SelectionEntry open;
  open.firstItem = 500;
  open.lastItem = kOpenItemNumber;
  open.lowerBound = 1;
  t.entries.push_back(std::move(open));
  std::string text;
  ASSERT_TRUE(buildSelectionText(t, false, false, true, text));
  EXPECT_EQ(text, "(:A,1)..(:A,2) (:A,3.5) 7 (:B,..) 5..");
  // The second flag says that entries were merged and adds LEV 0 to the text; the compacting test
  // passes its merged result in the same place.
  ASSERT_TRUE(buildSelectionText(t, false, true, true, text));
  EXPECT_EQ(text, "(:A,1)..(:A,2) (:A,3.5) 7 (:B,..) 5.. LEV 0");
  // Each section path appears once, in order of first use; the entry without a path adds nothing.
  EXPECT_EQ(t.sectionText, ":A|:B");
  SelectionTable big;
  // The paths all differ, so no entries join. Ten of them have 42 characters and ninety have 43,
  // which makes 4290 characters before any brackets or numbers.
  const std::string path = ":" + std::string(40, 'P');
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(addItemToSelection(big, path + std::to_string(i), 100, false, nullptr));
  EXPECT_FALSE(buildSelectionText(big, false, false, false, text));
  EXPECT_TRUE(engineGlobals().statusCode == status::UITBUF);
  // The status is global, so it is cleared here and does not reach the next test.
  engineGlobals().statusCode.clear();
}

TEST_F(DesignStatements, CompactingRewritesWholeSectionsAsItemsOfTheirParent) {
  // BOX is item 3 of the root, which is why the whole section :BOX can be rewritten as (:,3).
  ItemTreeNode* box = defineSection(newNamedSectionNode("BOX"), "BOX", 300, workspace.root);
  ASSERT_NE(box, nullptr);
  SelectionTable t;
  ASSERT_TRUE(selectWholeSection(t, ":BOX"));
  ASSERT_TRUE(selectWholeSection(t, ":U1"));  // a drawing-unit section stays
  bool merged = false;
  ASSERT_TRUE(compactSelection(&workspace, t, merged));
  EXPECT_TRUE(merged);
  ASSERT_EQ(t.entries.size(), 2u);
  std::string text;
  ASSERT_TRUE(buildSelectionText(t, false, merged, true, text));
  // The section that stays whole comes first and the rewritten one after it, although :BOX was
  // selected first.
  EXPECT_EQ(text, "(:U1,..) (:,3) LEV 0") << "the parent of :BOX is the root";
  EXPECT_EQ(t.sectionText, ":U1|:");
}

// ---- CHAnge ----

TEST_F(DesignStatements, ChangeTypeCountsEqualTypesOnlyForPatternedTypes) {
  line(1, {0, 0}, {10, 0}, 1);
  line(2, {0, 5}, {10, 5}, 45);
  // A typed TYPE is the TYPes selection (the lower keyword): TYPe as parsed.
  constexpr int kType = 278;
  EXPECT_EQ(runParsed("CHAnge", {{kType, {1}, {}}}), "");
  // Reading the output also empties it, so each check covers only what was printed since the last
  // one. Item 1 already has type 1, so only item 2 counts as updated.
  EXPECT_EQ(output(), "  2 items examined.\n  1 items updated.\n");
  EXPECT_EQ(lineAt(2).typeCode, 1);
  EXPECT_EQ(runParsed("CHAnge", {{kType, {1}, {}}}), "");
  EXPECT_EQ(output(), "  2 items examined.\n\aWarning: No items changed\n");
  EXPECT_EQ(runParsed("CHAnge", {{kType, {45}, {}}}), "");
  // Run twice before the output is read: the first run changes both lines from 1 to 45, the second
  // finds them equal and still counts both.
  EXPECT_EQ(runParsed("CHAnge", {{kType, {45}, {}}}), "");
  EXPECT_EQ(output(), "  2 items examined.\n  2 items updated.\n  2 items examined.\n  2 items updated.\n")
      << "types 41 to 79 count as changed even when equal";
  // No item 9 exists; that is only a warning, and the status stays empty.
  EXPECT_EQ(run("CHANGE 9 WIDTH 2"), "");
  EXPECT_EQ(output(), "\aWarning: no items found\n");
  EXPECT_EQ(run("CHANGE TYPES 45 TACKTYPE 3"), "") << "the line options of the drawing commands are CHAnge's too";
  EXPECT_EQ(output(), "  2 items examined.\n  2 items updated.\n");
}

TEST_F(DesignStatements, ChangeBridge252PutsOneBridgeHalfAWidthFromTheStart) {
  line(1, {0, 0}, {100, 0});
  line(2, {0, 10}, {60, 10});
  workspace.bridgeSettings.widths.fill(3.0f);
  const float w = bridgeWidthForLength(&workspace, 100.0f);
  // With a width of zero the half-width check below would also accept a bridge lying exactly at
  // the start.
  ASSERT_GT(w, 0.0f);
  EXPECT_EQ(runParsed("CHAnge", {{15, {252}, {}}, {143, {}, {}}}), "");
  for (int n : {1, 2}) {
    BridgeLayout l;
    lineBridgeLayout(&lineAt(n), l);
    EXPECT_EQ(l.mode, 3) << n;
    ASSERT_EQ(l.bridgeCount, 1) << n;
    // The expected width is looked up for each line's own length, 100 and 60, because the width
    // depends on the length.
    EXPECT_NEAR(l.bridgePositions[0], bridgeWidthForLength(&workspace, lineAt(n).geometry.length) / 2, 1e-4f) << n;
  }
}

TEST_F(DesignStatements, ChangeRefusesConflictingOrShortBridgeOptions) {
  line(1, {0, 0}, {100, 0});
  // Options the command line does not give CHAnge, set as parsed.
  EXPECT_EQ(runParsed("CHAnge", {{52, {}, {}}, {15, {2}, {}}}), "UIKCON");
  // Three values are refused here, while the same option with no values at all is accepted below.
  EXPECT_EQ(runParsed("CHAnge", {{11, {10, 20, 30}, {}}}), "UIDMIS");
  EXPECT_EQ(runParsed("CHAnge", {{16, {5, 10}, {}}}), "UIDMIS");
  EXPECT_EQ(runParsed("CHAnge", {{11, {}, {}}}), "");
}

TEST_F(DesignStatements, ChangesOfKindsNotChangedHereAreRefused) {
  addText(1, "LID");
  line(2, {0, 0}, {10, 0});
  // Item 1 is a text. The output names the item first, then repeats the statement and gives the
  // message of the status.
  EXPECT_EQ(run("CHANGE 1 FONT 2"), "UICSYS");
  EXPECT_EQ(output(),
            "\a  Warning: item 1.00 could not be changed\nCHANGE 1 FONT 2\n\aThis feature is not available in this edition\n");
}

TEST_F(DesignStatements, ChangetextReplacesOnlyWholeMatches) {
  addText(1, "LID");
  addText(2, "LID FLAP");
  // "LID FLAP" contains the searched word but is not equal to it, so it keeps its value.
  EXPECT_EQ(run("CHANGETEX 'LID' TEXT 'TOP'"), "");
  EXPECT_EQ(textAt(1), "TOP");
  EXPECT_EQ(textAt(2), "LID FLAP");
}

// ---- STYle ----

TEST(StylePens, PensFoldIntoTheirRange) {
  // Negative pens become 0; pens past the range come down in steps of 99: 105 - 99 = 6 and 199 - 2
  // * 99 = 1.
  EXPECT_EQ(stylePen(-3), 0);
  EXPECT_EQ(stylePen(7), 7);
  EXPECT_EQ(stylePen(105), 6);
  EXPECT_EQ(stylePen(199), 1);
}

TEST_F(DesignStatements, StyleDefinesExtendsListsAndDeletes) {
  EXPECT_EQ(run("STYLE"), "");
  EXPECT_EQ(output(), "No plotting styles set up.\nNo default style.\n");
  EXPECT_EQ(run("STYLE A PEN 105"), "");
  EXPECT_EQ(run("STYLE A PEN 3,0,0.5 LINES"), "");
  EXPECT_EQ(run("STYLE B PEN 2 STYLE BURN TOOL 4"), "");
  StyleSet* a = firstStyleSet();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->name, "A");
  ASSERT_NE(a->rules, nullptr);
  EXPECT_EQ(a->rules->pen, 6);
  ASSERT_NE(a->rules->next, nullptr) << "a second STYle A adds an entry";
  EXPECT_EQ(a->rules->next->pen, 3);
  // The width is typed in points and kept in millimetres: 0.5 * 25.4 / 72 is about 0.176. The
  // listing below turns it back into 0.5.
  EXPECT_FLOAT_EQ(a->rules->next->width, 0.5f * 25.4f / 72.0f);
  EXPECT_EQ(a->next->name, "B");
  EXPECT_EQ(a->next->rules->pen, 10202) << "kind 102 times 100 plus the pen";
  EXPECT_EQ(a->next->rules->devicePen, 4);
  // A name with no options adds no entry; it makes the existing style the default.
  EXPECT_EQ(run("STYLE A"), "");
  EXPECT_EQ(view->defaultStyleName, "A");
  EXPECT_EQ(run("STYLE"), "");
  EXPECT_EQ(output(),
            "Plotting styles:\n"
            " A B\n"
            "Current default style is A:\n"
            " PEN 6           \n"
            " PEN 3,0 0.5        LIN\n");
  EXPECT_EQ(run("LIST STYLE B"), "");
  // Only the kind is listed; the pen 2 and the tool 4 given with it do not appear.
  EXPECT_EQ(output(), " STYLE BURN \n");
  EXPECT_EQ(run("STYLE NONE"), "UIDSTY");
  // Throws away the message of the refused statement so that the next check sees only the
  // deletion.
  output();
  // A is also the default style, so deleting it must clear the default name too. The pointer a is
  // not used from here on, as its set is gone.
  EXPECT_EQ(run("DELETE STYLE A"), "");
  EXPECT_EQ(output(), "Style A deleted.\n");
  EXPECT_EQ(view->defaultStyleName, "");
  EXPECT_EQ(run("STYLE"), "");
  EXPECT_EQ(output(), "Plotting styles:\n B\nNo default style.\n");
}

TEST(StyleFilterWords, ConditionsAreWrittenBackAsOptionWords) {
  ItemFilter f;
  initItemFilter(&f);
  // All conditions are switched off first, so only the two set below can appear among the words.
  clearFilterFlags(&f);
  f.straightLines = 1;
  f.texts = 1;
  RangeNode* types = newRangeNode();
  *types = RangeNode{};
  types->category = kCatTypes;
  types->low = 1;
  types->high = 5;
  RangeNode* lengths = newRangeNode();
  *lengths = RangeNode{};
  lengths->category = kCatLengths;
  lengths->lowReal = 2.0f;
  lengths->highReal = 1e10f;
  // Each category hangs on the one before it through nextCategory, and the filter holds only the
  // first.
  types->nextCategory = lengths;
  f.categories = types;
  EXPECT_EQ(filterWords(f, 1.0f), " STRAIGHT TEXT TYPE 1..5 LEN 2.00*#M");
  // The second argument is the number of millimetres in the unit: 2 / 25.4 is 0.079, written with
  // three decimals for inches and two for millimetres. The upper limit of 1e10 counts as open and
  // becomes a star; type numbers are not scaled.
  EXPECT_EQ(filterWords(f, 25.4f), " STRAIGHT TEXT TYPE 1..5 LEN 0.079*#I");
  resetItemFilter(&f);
}

}  // namespace selection_change_style_test
}  // namespace
}  // namespace engine
