// Moving items between workspaces carries their colours, fonts and line
// types over and renumbers them.
#include "engine/files/type_merge.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/drawing/colour_table.h"
#include "engine/drawing/font_table.h"
#include "engine/drawing/line_types.h"
#include "engine/drawing/user_line_types.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "files_fixture.h"
#include "testkit/design_writer.h"
#include "testkit/geometry_kit.h"
#include "testkit/line_type_defs.h"

namespace engine {
namespace {
namespace type_merge_test {

// A workspace with a root section for the moved items.
struct Destination {
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  // A bare view of owned, which must be declared first because ws is initialised from it.
  EngineContext* ws = owned.get();
  Destination() {
    ws->root = newNamedSectionNode("");
    // Merges are handed currentSection, so it has to name both the workspace and the root that
    // holds the moved items.
    ws->currentSection.workspace = ws;
    ws->currentSection.section = ws->root;
  }
  // Puts the item under the root unless a section is given. Tests keep their own pointer to the
  // item and read its new code through it after a merge.
  ItemTreeNode* add(Item* item, ItemTreeNode* section = nullptr) {
    ItemTreeNode* node = nullptr;
    insertItemInSection(ws, item, section ? section : ws->root, &node);
    return node;
  }
  // A group's class is 1000 plus its colour number: 1002 asks for colour 2. Before a merge that
  // number counts in the source's table, afterwards in the destination's.
  ItemTreeNode* colourGroup(int16_t number, int16_t sectionClass) {
    ItemTreeNode* node = add(newNamedSectionItem("G", number));
    node->record->sectionClass = sectionClass;
    return node;
  }
  void merge(EngineContext* source, int mode = 0) {
    mergeTypeTables(source, mode, ws->currentSection, engine::engineStatus().statusCode);
  }
  float number(const std::string& name) {
    float v = -1.0f;
    getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, name, v);
    return v;
  }
};

// Fills definition TYPES.TPn, where n is the slot and code the number items refer to. The two are
// separate: the tests mostly pair slot n with code 40 + n. It does not call setLineTypeCount, so a
// test that needs the count sets it itself.
void cutAndGapType(EngineContext* ws, int n, int code, const std::string& name, float cut, float gap) {
  testkit::setLineTypeMember(ws, n, "TCODE", float(code));
  testkit::setLineTypeMember(ws, n, "GENTP", 5);
  testkit::setLineTypeText(ws, n, "NAME$", name);
  testkit::setLineTypeMember(ws, n, "CUT", cut);
  testkit::setLineTypeMember(ws, n, "GAP", gap);
  testkit::setLineTypeMember(ws, n, "LAND", 1);
}

// The first ink equals n, so no two of these colours are alike and a merge can match at most one.
// Colour 5, for example, is 5, 10, 95, 0.
void colours(EngineContext* ws, int first, int count) {
  for (int n = first; n < first + count; ++n)
    storeColourVariables(ws, n, {"", {double(n), double(2 * n % 100), double(100 - n), 0}}, engine::engineStatus().statusCode);
}

TEST(TypeMerge, EqualColourRenumbersItsGroups) {
  Destination d;
  colours(d.ws, 1, 38);
  WorkspacePtr source = makeWorkspace(engine::engineServices());
  storeColourVariables(source.get(), 1, {"", {90, 90, 90, 0}}, engine::engineStatus().statusCode);
  InkPercent five;
  // Colour 5 is read back from the destination instead of being written out again, so source
  // colour 2 has exactly the inks stored there.
  ASSERT_TRUE(getCmykColour(d.ws, 5, five, engine::engineStatus().statusCode));
  storeColourVariables(source.get(), 2, {"", five}, engine::engineStatus().statusCode);
  ItemTreeNode* two = d.colourGroup(100, 1002);
  ItemTreeNode* one = d.colourGroup(200, 1001);
  d.merge(source.get());
  // Source colour 2 equals destination colour 5, so class 1002 becomes 1005 and nothing is added
  // for it.
  EXPECT_EQ(two->record->sectionClass, 1005);
  EXPECT_EQ(one->record->sectionClass, 1039) << "added after the 38 colours";
  InkPercent added;
  EXPECT_TRUE(getCmykColour(d.ws, 39, added, engine::engineStatus().statusCode));
  // Colour 39 exists and 40 does not, so the merge added one colour, not both.
  EXPECT_FALSE(getCmykColour(d.ws, 40, added, engine::engineStatus().statusCode));
}

TEST(TypeMerge, AMergeReportsIntoTheWordItIsGiven) {
  // The engine's status holds a code that would stop every variable read;
  // a merge given a word of its own still merges and leaves that code alone.
  Destination d;
  colours(d.ws, 1, 2);
  WorkspacePtr source = makeWorkspace(engine::engineServices());
  storeColourVariables(source.get(), 1, {"", {90, 90, 90, 0}}, engine::engineStatus().statusCode);
  writeFontDefinition(source.get(), 1, {"Serif", "TTF I", 41}, engine::engineStatus().statusCode);
  ItemTreeNode* group = d.colourGroup(100, 1001);
  Item* text = nullptr;
  newItem(&text, 3);
  text->number = 200;
  text->typeCode = 41;
  d.add(text);
  // Set only after the set-up is done, because the calls above report into this same word.
  engine::engineStatus().statusCode.set("UIDMIS");
  platform::StatusWord own;
  mergeTypeTables(source.get(), 0, d.ws->currentSection, own);
  EXPECT_EQ(engine::engineStatus().statusCode, "UIDMIS");
  engine::engineStatus().statusCode.clear();
  EXPECT_TRUE(own.isBlank()) << own.trimmed();
  // Colours 1 and 2 were taken, so source colour 1 becomes number 3 and the class 1003.
  EXPECT_EQ(group->record->sectionClass, 1003);
  EXPECT_EQ(text->typeCode, 41) << "the destination had no fonts: the first added is 41";
  ASSERT_EQ(buildFontList(d.ws, own).size(), 1u);
  EXPECT_EQ(buildFontList(d.ws, own)[0].name, "Serif");
}

// The source has a colour but no group in the destination refers to it. Use is judged by the items
// already moved, so they must be inserted before the merge.
TEST(TypeMerge, UnusedColourIsLeftBehind) {
  Destination d;
  colours(d.ws, 1, 2);
  WorkspacePtr source = makeWorkspace(engine::engineServices());
  storeColourVariables(source.get(), 1, {"", {90, 90, 90, 0}}, engine::engineStatus().statusCode);
  d.merge(source.get());
  InkPercent inks;
  // The next free number would be 3; its absence shows that nothing was added.
  EXPECT_FALSE(getCmykColour(d.ws, 3, inks, engine::engineStatus().statusCode));
}

TEST(TypeMerge, LineTypesSharedAddedOrLeft) {
  Destination d;
  testkit::setLineTypeCount(d.ws, 1);
  cutAndGapType(d.ws, 1, 41, "Perf", 6, 2);
  WorkspacePtr source = makeWorkspace(engine::engineServices());
  testkit::setLineTypeCount(source.get(), 3);
  cutAndGapType(source.get(), 1, 41, "Other", 3, 3);  // used by a LINE: added
  // The code is 42 here and 41 in the destination, yet the types count as equal: name and measures
  // decide, not the code.
  cutAndGapType(source.get(), 2, 42, "Perf", 6, 2);   // equal: shared
  cutAndGapType(source.get(), 3, 43, "Curve", 1, 1);  // used by a BEZIER only
  Item* added = testkit::line({0, 0}, {10, 0}, {.type = 41, .number = 100});
  Item* shared = testkit::line({0, 0}, {10, 0}, {.type = 42, .number = 200});
  Item* curve = testkit::bezier({0, 0}, {0, 5}, {10, 5}, {10, 0}, {.type = 43, .number = 300});
  d.add(added);
  d.add(shared);
  d.add(curve);
  d.merge(source.get());
  // The two lines swap codes: 41 becomes 42 and 42 becomes 41. Each item must be renumbered once
  // from its source code; replacing one code after the other over all items would turn the first
  // line's 42 back into 41.
  EXPECT_EQ(added->typeCode, 42) << "the next free code";
  EXPECT_EQ(shared->typeCode, 41);
  EXPECT_EQ(curve->typeCode, 43) << "not carried over, keeps its code";
  // One type was there and one was added. The shared type and the one used by the curve alone do
  // not raise the count.
  EXPECT_EQ(d.number("TYPES.NTYPE"), 2.0f);
  EXPECT_EQ(d.number("TYPES.TP2.TCODE"), 42.0f);
  EXPECT_EQ(d.number("TYPES.TP2.CUT"), 3.0f) << "every member is copied";
  // The added type is found by its new code without a call to reloadTypeTables in between.
  const LineTypeEntry* entry = findLineType(d.ws, 42);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->name, "Other");
}

TEST(TypeMerge, MirroredSideBevelWidth) {
  Destination d;
  WorkspacePtr source = makeWorkspace(engine::engineServices());
  testkit::setLineTypeCount(source.get(), 1);
  testkit::setLineTypeMember(source.get(), 1, "TCODE", 41);
  testkit::setLineTypeMember(source.get(), 1, "GENTP", 13);
  testkit::setLineTypeText(source.get(), 1, "NAME$", "Bevel");
  testkit::setLineTypeMember(source.get(), 1, "WIDTH", 2.5f);
  d.add(testkit::line({0, 0}, {10, 0}, {.type = 41, .number = 100}));
  d.merge(source.get(), kMergeMirrored);
  // The destination had no types, so the copy lands in TP1, and the mirrored mode turns its width
  // from 2.5 to -2.5.
  EXPECT_EQ(d.number("TYPES.TP1.WIDTH"), -2.5f);
}

TEST(TypeMerge, FullDestinationAddsNothing) {
  Destination d;
  testkit::setLineTypeCount(d.ws, 39);
  for (int n = 1; n <= 39; ++n) cutAndGapType(d.ws, n, 40 + n, "T" + std::to_string(n), float(n), 1);
  WorkspacePtr source = makeWorkspace(engine::engineServices());
  testkit::setLineTypeCount(source.get(), 1);
  // The cuts in the destination run from 1 to 39, so a cut of 50 matches none of them and the type
  // could only be added, not shared.
  cutAndGapType(source.get(), 1, 41, "New", 50, 5);
  Item* line = testkit::line({0, 0}, {10, 0}, {.type = 41, .number = 100});
  d.add(line);
  d.merge(source.get());
  EXPECT_EQ(d.number("TYPES.NTYPE"), 39.0f);
  EXPECT_FALSE(isVariableDefined(&d.ws->variables.store, engine::engineStatus().statusCode, "TYPES.TP40."));
  EXPECT_EQ(line->typeCode, 41) << "items keep their source codes";
}

TEST(TypeMerge, UsedFontIsAddedAndTextsRenumbered) {
  Destination d;
  writeFontDefinition(d.ws, 1, {"Sans", "TTF R", 41}, engine::engineStatus().statusCode);
  WorkspacePtr source = makeWorkspace(engine::engineServices());
  writeFontDefinition(source.get(), 1, {"Serif", "TTF I", 41}, engine::engineStatus().statusCode);
  writeFontDefinition(source.get(), 2, {"Sans", "TTF R", 42}, engine::engineStatus().statusCode);
  writeFontDefinition(source.get(), 3, {"Mono", "TTF R", 43}, engine::engineStatus().statusCode);  // no text uses it
  Item* serif = nullptr;
  newItem(&serif, 3);
  serif->number = 100;
  serif->typeCode = 41;
  Item* sans = nullptr;
  newItem(&sans, 5);  // a dimension's text font
  sans->number = 200;
  sans->typeCode = 42;
  d.add(serif);
  d.add(sans);
  d.merge(source.get());
  // As with line types, the codes cross over: the new Serif moves from 41 to 42 while Sans moves
  // from 42 to the 41 it already has here. A renumbering in two passes would mix them up.
  EXPECT_EQ(serif->typeCode, 42);
  EXPECT_EQ(sans->typeCode, 41);
  const std::vector<FontEntry> fonts = buildFontList(d.ws, engine::engineStatus().statusCode);
  // Sans is shared, Serif added and the unused Mono left out, which makes two.
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[1].name, "Serif");
  EXPECT_EQ(fonts[1].number, 42);
}

TEST(TypeMerge, ListOfItemsBoundForTheDestination) {
  Destination d;
  WorkspacePtr source = makeWorkspace(engine::engineServices());
  storeColourVariables(source.get(), 1, {"Red", {0, 100, 100, 0}}, engine::engineStatus().statusCode);
  colours(d.ws, 1, 3);
  SectionItem* group = newSectionItem();
  // In a loose list the class sits in the header's typeCode, whereas the tests with a tree set it
  // on the node's record.
  group->typeCode = 1001;
  Item* end = nullptr;
  newItem(&end, 0);
  group->next = end;
  Item* list = group;
  mergeTypeTablesForList(source.get(), d.ws, 0, &list, engine::engineStatus().statusCode);
  // Three colours are present, so source colour 1 arrives as number 4.
  EXPECT_EQ(group->typeCode, 1004);
  EXPECT_EQ(list, group);
  freeItem(&end);
  // freeItem takes the address of an Item pointer, and a SectionItem pointer's address does not
  // convert to that, hence the copy.
  Item* g = group;
  freeItem(&g);
}

TEST(TypeMerge, ReloadShowsAChangedName) {
  Destination d;
  testkit::setLineTypeCount(d.ws, 3);
  for (int n = 1; n <= 3; ++n) cutAndGapType(d.ws, n, 40 + n, "T" + std::to_string(n), float(n), 1);
  // Looking the type up before the rename means that a table loaded by now holds the old name, T3,
  // which the reload has to replace.
  ASSERT_NE(findLineType(d.ws, 43), nullptr);
  setStringVariable(&d.ws->variables.store, engine::engineStatus().statusCode, "TYPES.TP3.NAME$", "Renamed");
  reloadTypeTables(d.ws);
  EXPECT_EQ(findLineType(d.ws, 43)->name, "Renamed");
}

TEST(TypeMerge, UserLineTypeMergedAsTheNextDefinition) {
  Destination d;
  WorkspacePtr source = makeWorkspace(engine::engineServices());
  cutAndGapType(source.get(), 5, 45, "perf", 3, 1);
  for (int n = 1; n <= 2; ++n) cutAndGapType(d.ws, n, 40 + n, "own" + std::to_string(n), 1, 1);
  int code = -1;
  EXPECT_EQ(mergeUserLineTypes(source.get(), 45, d.ws, code), 1);
  // Definitions 1 and 2 hold codes 41 and 42, so the merged type becomes definition 3 with code
  // 43, whatever its slot 5 and code 45 were in the source.
  EXPECT_EQ(code, 43);
  // This test never sets the count itself, so the 3 comes from the merge.
  EXPECT_EQ(d.number("TYPES.NTYPE"), 3.0f);
  EXPECT_EQ(d.number("TYPES.TP3.TCODE"), 43.0f);
  EXPECT_EQ(d.number("TYPES.TP3.CUT"), 3.0f);
  EXPECT_NE(findLineType(d.ws, 43), nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // No such definition in the source, a code outside the user types, and a
  // destination that holds 39 user types already answer 0 with code 0.
  EXPECT_EQ(mergeUserLineTypes(source.get(), 46, d.ws, code), 0);
  EXPECT_EQ(code, 0);
  // User codes start at 41, so 40 lies just below the range.
  EXPECT_EQ(mergeUserLineTypes(source.get(), 40, d.ws, code), 0);
  // Fills slots 4 to 39; slot 3 already holds the type merged above.
  for (int n = 4; n <= 39; ++n) cutAndGapType(d.ws, n, 40 + n, "own" + std::to_string(n), 1, 1);
  // The refused calls left code at 0, so it is set to -1 again to prove that the full destination
  // writes the 0 itself.
  code = -1;
  EXPECT_EQ(mergeUserLineTypes(source.get(), 45, d.ws, code), 0);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(isVariableDefined(&d.ws->variables.store, engine::engineStatus().statusCode, "TYPES.TP40."));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

// A suite of its own, since GoogleTest does not allow TEST and TEST_F to share a suite name.
class TypeMergeFile : public filestest::FilesTest {};

TEST_F(TypeMergeFile, ColoursOfADesignFile) {
  testkit::DesignWriter design("TOP");
  design.items().moveTo(0, 0).lineTo(1, 0);
  using testkit::groupVariable;
  using testkit::numberVariable;
  const std::string name = writeFile(
      "colours.xrq",
      testkit::writeDesignWorkspace(
          design, {testkit::variablesSection({groupVariable(
                      "TYPES.", {groupVariable("C1.", {numberVariable("CYAN", 10), numberVariable("MAGNTA", 20),
                                                        numberVariable("YELLOW", 30), numberVariable("BLACK", 0)})})})}));
  Destination d;
  // Without a group of class 1001 colour 1 would count as unused and stay behind in the file.
  d.colourGroup(100, 1001);
  EXPECT_TRUE(mergeTypeTablesFromFile(*fl, name, d.ws->currentSection, engine::engineStatus().statusCode));
  InkPercent inks;
  ASSERT_TRUE(getCmykColour(d.ws, 1, inks, engine::engineStatus().statusCode));
  EXPECT_DOUBLE_EQ(inks.magenta, 20.0);

  EXPECT_FALSE(mergeTypeTablesFromFile(*fl, path("missing.xrq"), d.ws->currentSection, engine::engineStatus().statusCode));
  EXPECT_EQ(fl->status, "UFANEX");
  fl->status.clear();
  // The first file gave colour 1, so anything added by the failed merge would show up as colour 2.
  EXPECT_FALSE(getCmykColour(d.ws, 2, inks, engine::engineStatus().statusCode));
}

TEST(TypeMerge, OneSidedTypesTurnTheirSides) {
  Destination d;
  // A side bevel, a zipper (GENTP 13), an H-notch and a plain cut-and-gap type.
  ASSERT_EQ(defineUserLineType(d.ws, "Bev", "", -8, "1 1 0.4 0", "", "", "", "", -1), 41);
  ASSERT_EQ(defineUserLineType(d.ws, "Zip", "", -1, "4 2 0.7 1", "0.5 1 2 3 0.2", "", "", "", -1), 42);
  ASSERT_EQ(defineUserLineType(d.ws, "Notch", "", -10, "1 0 0 0", "30 1 1", "", "", "", -1), 43);
  ASSERT_EQ(defineUserLineType(d.ws, "Cut", "", 1, "6 2 0 0 0", "0 0", "", "", "", -1), 44);
  // Kept from before the first turn, so the notch is compared with its own starting width and not
  // with a fixed number.
  const float notch = d.number("TYPES.TP3.WIDTH");
  // The result counts the types turned: the bevel and the zipper. With false the H-notch stays as
  // it is, and the plain type has no side to turn.
  EXPECT_EQ(reverseLineTypeSides(d.ws, false), 2);
  EXPECT_FLOAT_EQ(d.number("TYPES.TP1.WIDTH"), -0.4f);
  EXPECT_FLOAT_EQ(d.number("TYPES.TP2.WIDTH"), -0.7f);
  EXPECT_FLOAT_EQ(d.number("TYPES.TP3.WIDTH"), notch);
  EXPECT_EQ(d.number("TYPES.TP4.WIDTH"), 0.0f);  // none written
  // With H-notches, and only the codes the selection holds alone.
  EXPECT_EQ(reverseLineTypeSides(d.ws, true, [](int16_t code) { return code != 41; }), 2);
  EXPECT_FLOAT_EQ(d.number("TYPES.TP1.WIDTH"), -0.4f);
  EXPECT_FLOAT_EQ(d.number("TYPES.TP2.WIDTH"), 0.7f);
  EXPECT_FLOAT_EQ(d.number("TYPES.TP3.WIDTH"), -notch);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
}

}  // namespace type_merge_test
}  // namespace
}  // namespace engine
