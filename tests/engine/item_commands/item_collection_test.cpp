/*
 * Checks how findItemLists turns the parameters of an item command into selections of copied
 * items, and what it does to the source items on the way. A test sets the command code, pushes
 * section and range triples, records options, and calls findItemLists with a collecting mode and a
 * transform. The parameters travel through the shared engine globals, so a value has to be pushed
 * before the option it belongs to is recorded. The results are read in three places: the copies
 * chained in the selections, the section tree of the loaded design, and the status code.
 */
#include "engine/base/engine_status.h"
#include "engine/item_commands/item_collection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/geometry/segments.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "item_fixture.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace item_collection_test {

// Sets up the sample design as the current context for each test. The range values are item
// numbers divided by 100: 2 selects number 200, and section A at 1000 is reached with 10.
class ItemCollection : public ItemCommandTest {
 protected:
  void SetUp() override {
    ItemCommandTest::SetUp();
    load(sample());
    clearCommandState(g);
    // Has to come after load, which creates the view; before that view.get() would be null.
    scope = std::make_unique<CurrentContextScope>(&workspace, view.get());
  }
  void TearDown() override {
    // The scope was given pointers to the workspace and the view, so it ends before the base class
    // resets the one and releases the other.
    scope.reset();
    clearCommandState(g);
    // Tests of refused input leave a code such as USNNOT behind, which would fail the blank status
    // check of a later test.
    g.statusCode.clear();
    ItemCommandTest::TearDown();
  }
  void command(const char* spelling) { g.commandCode = commandCodeOf(spelling); }
  // The item lists of the command: (section text, first, last) triples.
  void lists(const std::vector<std::tuple<std::string, float, float>>& values) {
    for (const auto& [text, first, last] : values) {
      // ASSERT_ macros leave the enclosing function with a plain return, so this helper has to
      // return void.
      ASSERT_TRUE(pushText(g, text));
      ASSERT_TRUE(pushNumber(g, first));
      ASSERT_TRUE(pushNumber(g, last));
    }
    // One record closes all triples together: two lists are six pushed values under a single
    // leading argument. Options are recorded after this call.
    recordOptionParameter(g, kLeadingArgument);
  }
  static std::vector<int> listNumbers(const Item* list) {
    std::vector<int> out;
    // Follows next only. The contents of a copied section hang in the same chain, so their numbers
    // would be listed too; countTopLevelItems is the one to use when only the outer items matter.
    for (const Item* i = list; i; i = i->next) out.push_back(i->number);
    return out;
  }
  EngineGlobals& g = engineGlobals();
  std::unique_ptr<CurrentContextScope> scope;
};

TEST_F(ItemCollection, WithoutItemListsTheWholeSectionIsCopied) {
  command("COPYC");
  std::vector<ItemListSelection> selections;
  // The result counts the lists given in the command. None was given, so it is 0 although one
  // selection covering 0 to 30000 is made.
  EXPECT_EQ(findItemLists(g, false, kCollectRange, identityTransform(), selections), 0);
  ASSERT_TRUE(g.statusCode.isBlank()) << g.statusCode.str();
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_EQ(selections[0].index, 0);
  EXPECT_EQ(selections[0].first, 0);
  EXPECT_EQ(selections[0].last, 30000);
  EXPECT_EQ(countTopLevelItems(selections[0].copies.get()), 11) << "8 lines and 3 sections";
  EXPECT_EQ(numbers(top()).size(), 11u) << "COPYC leaves the source";
}

TEST_F(ItemCollection, MoveLikeCommandsDeleteTheRangeAndNumberCopiesInIt) {
  command("COPy");
  lists({{"", 2, 4}});
  std::vector<ItemListSelection> selections;
  ASSERT_EQ(findItemLists(g, false, kCollectRange, identityTransform(), selections), 1) << g.statusCode.str();
  const Item* copies = selections[0].copies.get();
  // Three copies between 2.00 and 4.01: the step that fits is 0.10.
  EXPECT_EQ(listNumbers(copies), (std::vector<int>{200, 210, 220}));
  ASSERT_NE(asLine(copies), nullptr);
  EXPECT_FLOAT_EQ(asLine(copies)->geometry.start.x, 2.0f);
  EXPECT_EQ(numbers(top()), (std::vector<int>{100, 500, 600, 700, 800, 1000, 1100, 1200}));
}

TEST_F(ItemCollection, DeleteOnlyDeletes) {
  command("DELete");
  lists({{"A", 1, 1}});
  std::vector<ItemListSelection> selections;
  ASSERT_EQ(findItemLists(g, false, kCollectRange, identityTransform(), selections), 1);
  // A delete still yields a counted selection, but one without copies, so a caller has to expect
  // null here.
  EXPECT_EQ(selections[0].copies.get(), nullptr);
  EXPECT_EQ(numbers(child("A")), (std::vector<int>{200}));
}

TEST_F(ItemCollection, AFailingListFreesAllAndCountsNone) {
  command("COPYC");
  // The first list is good and the second names a section that does not exist. The failure of the
  // second also discards the selection of the first.
  lists({{"A", 1, 2}, {"NOSUCH", 1, 1}});
  std::vector<ItemListSelection> selections;
  EXPECT_EQ(findItemLists(g, false, kCollectRange, identityTransform(), selections), 0);
  EXPECT_EQ(g.statusCode, "USNNOT");
  EXPECT_TRUE(selections.empty());
}

TEST_F(ItemCollection, MirroredBevelLinesAreReversed) {
  LineItem* bevel = newItemOf<LineItem>();
  // This type code selects the reversal; the geometry itself is an ordinary straight segment.
  bevel->typeCode = 268;
  bevel->number = 2000;
  bevel->geometry = straightSegment({0, 20}, {10, 20});
  insertItemInSection(&workspace, bevel, top(), nullptr);
  command("COPYC");
  lists({{"", 20, 20}});
  // Maps (x, y) to (-x, y). The source runs from x = 0 to x = 10, its mirror image from 0 to -10,
  // and the reversal makes that -10 to 0, left to right again.
  const Transform2D mirrorX{0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f};
  std::vector<ItemListSelection> selections;
  ASSERT_EQ(findItemLists(g, false, kCollectRange, mirrorX, selections), 1) << g.statusCode.str();
  const LineItem* copy = asLine(selections[0].copies.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->geometry.start.x, -10.0f) << "reversed after the mirror: it runs as the source did";
  EXPECT_FLOAT_EQ(copy->geometry.end.x, 0.0f);

  // The same mirror keeps the direction of a plain line.
  clearCommandState(g);
  lists({{"", 1, 1}});
  // The vector still holds the selection of the first call. Index 0 has to be the new one, so
  // findItemLists starts the vector afresh and does not append to it.
  ASSERT_EQ(findItemLists(g, false, kCollectRange, mirrorX, selections), 1);
  EXPECT_FLOAT_EQ(asLine(selections[0].copies.get())->geometry.start.x, -1.0f);
}

// With JOIN across a mirror in x about x = 0: a line leaving the axis at a
// right angle is not copied, its source runs across the axis instead; a
// straight line on the axis is not copied and its source stays.
TEST_F(ItemCollection, JoinStretchesALineAcrossTheMirrorAxis) {
  const auto line = [&](int16_t number, Point2D a, Point2D b) {
    LineItem* item = newItemOf<LineItem>();
    item->number = number;
    item->typeCode = 1;
    item->geometry = straightSegment(a, b);
    insertItemInSection(&workspace, item, top(), nullptr);
  };
  // Starts on the axis and leaves it at a right angle, so the end at x = 0 moves to the mirror
  // image of the far end: 0 to 3 becomes -3 to 3.
  line(2000, {0, 5}, {3, 5});
  line(2100, {0, 6}, {0, 9});
  line(2200, {1, 7}, {3, 8});  // off the axis: copied
  command("COPYC");
  lists({{"", 20, 22}});
  recordOptionParameter(g, optionKeywordNumber("JOIN"));
  const Transform2D mirrorX{0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f};
  std::vector<ItemListSelection> selections;
  ASSERT_EQ(findItemLists(g, false, kCollectRange, mirrorX, selections), 1) << g.statusCode.str();
  // Only 2200 is copied; 2000 is stretched in place and 2100 lies on the axis.
  EXPECT_EQ(countTopLevelItems(selections[0].copies.get()), 1);
  // Read back from the section and not from the copies, because the join changes the source item.
  const LineItem* joined = asLine(findItem(top(), 2000));
  EXPECT_FLOAT_EQ(joined->geometry.start.x, -3.0f);
  EXPECT_FLOAT_EQ(joined->geometry.end.x, 3.0f);
  // The stored length has to follow the moved end, from 3 to 6.
  EXPECT_NEAR(joined->geometry.length, 6.0f, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(asLine(findItem(top(), 2100))->geometry.start.y, 6.0f);
}

// JOIN works inside copied sections too: the lines of section A leave the
// axis at right angles, so their sources in A run across it and the copy of
// A holds none of them.
TEST_F(ItemCollection, JoinStretchesLinesInsideACopiedSection) {
  command("COPYC");
  // Selects section A itself by its number in the top section, not the lines inside it.
  lists({{"", 10, 10}});
  recordOptionParameter(g, optionKeywordNumber("JOIN"));
  const Transform2D mirrorX{0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f};
  std::vector<ItemListSelection> selections;
  ASSERT_EQ(findItemLists(g, false, kCollectRange, mirrorX, selections), 1) << g.statusCode.str();
  // The chain runs through the contents of the copied section as well, so this also finds a line
  // left inside A.
  for (const Item* i = selections[0].copies.get(); i; i = i->next) EXPECT_NE(i->kind, ItemKind::Line);
  for (int number : {100, 200}) {
    const LineItem* joined = lineAt(child("A"), number);
    ASSERT_NE(joined, nullptr) << number;
    // The sources run from x = 0 to x = 1, so the joined lines reach from -1 to 1.
    EXPECT_FLOAT_EQ(joined->geometry.start.x, -1.0f) << number;
    EXPECT_FLOAT_EQ(joined->geometry.end.x, 1.0f) << number;
  }
}

// CONVQN5 turns a Bezier into arcs numbered into the range and leaves out
// file windows; a GAP beyond a million is refused.
TEST_F(ItemCollection, ConvertTurnsBeziersIntoArcsAndDropsFileWindows) {
  BezierItem* curve = newItemOf<BezierItem>();
  curve->number = 2000;
  curve->start = {0, 20};
  curve->control1 = {5, 30};
  curve->control2 = {15, 30};
  curve->end = {20, 20};
  insertItemInSection(&workspace, curve, top(), nullptr);
  Item* window = newItemOf<FileWinItem>();
  window->number = 2100;
  insertItemInSection(&workspace, window, top(), nullptr);
  command("COPYC");
  lists({{"", 20, 21}});
  recordOptionParameter(g, optionKeywordNumber("CONVQN5"));
  std::vector<ItemListSelection> selections;
  ASSERT_EQ(findItemLists(g, false, kCollectRange, identityTransform(), selections), 1) << g.statusCode.str();
  const Item* copies = selections[0].copies.get();
  ASSERT_NE(copies, nullptr);
  int pieces = 0;
  for (const Item* i = copies; i; i = i->next, ++pieces) {
    // Arcs are line items too, told apart by their geometry and not by their kind. This check also
    // shows that no file window came through.
    ASSERT_EQ(i->kind, ItemKind::Line);
    EXPECT_GE(i->number, 2000);
    EXPECT_LT(i->number, 2200);
  }
  EXPECT_GT(pieces, 1);
  // The pieces follow the direction of the curve, so the first begins at its start point.
  EXPECT_EQ(asLine(copies)->geometry.start.x, 0.0f);

  clearCommandState(g);
  lists({{"", 20, 21}});
  recordOptionParameter(g, optionKeywordNumber("CONVQN5"));
  // The value comes before the record of GAP, which takes what was pushed since the previous
  // record. Two million is over the limit.
  ASSERT_TRUE(pushNumber(g, 2e6f));
  recordOptionParameter(g, optionKeywordNumber("GAP"));
  EXPECT_EQ(findItemLists(g, false, kCollectRange, identityTransform(), selections), 0);
  EXPECT_EQ(g.statusCode, "UILSIZ");
}

// FONt copies a text as the strokes of its characters in a section "CHAR"
// named by its place, of class 1000 and level 10.
TEST_F(ItemCollection, FontTurnsATextIntoACharacterSection) {
  TextItem* text = newItemOf<TextItem>();
  text->number = 2000;
  text->placement.size = 10.0f;
  text->placement.position = {0, 20};
  packStdString("EF", &text->text);
  insertItemInSection(&workspace, text, top(), nullptr);
  command("COPYC");
  lists({{"", 20, 20}});
  recordOptionParameter(g, optionKeywordNumber("FONt"));
  std::vector<ItemListSelection> selections;
  ASSERT_EQ(findItemLists(g, false, kCollectRange, identityTransform(), selections), 1) << g.statusCode.str();
  const SectionItem* chars = asSection(selections[0].copies.get());
  ASSERT_NE(chars, nullptr);
  // The name is a fixed, blank-padded array, so a set number of characters is compared. The 1 is
  // the place of the text, the first one copied.
  EXPECT_EQ(std::string(chars->name.data(), 6), "CHAR1 ");
  EXPECT_EQ(chars->typeCode, 1000);
  EXPECT_EQ(chars->fillMode, 10);
  int strokes = 0;
  const Item* i = chars->next;
  // The strokes follow the section item directly, and an End item closes it.
  for (; i && i->kind == ItemKind::Line; i = i->next) ++strokes;
  EXPECT_GT(strokes, 4) << "E and F are drawn in straight strokes";
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->kind, ItemKind::End);
}

// A move out of a canvas part stamps that part's change time.
TEST_F(ItemCollection, AMoveStampsThePartItChanged) {
  // A canvas: the root is unnamed, its sheets hold the parts.
  workspace.root->record->name.fill(' ');
  workspace.partCount = 1;
  // The outer level STDR. is defined before the part's own level inside it. TIME$ is left
  // undefined here, so finding it later proves that the move wrote it.
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.");
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.P1.");
  ItemTreeNode* sheet = defineSection(newNamedSectionNode(""), "S1", 2000, workspace.root);
  ItemTreeNode* part = defineSection(newNamedSectionNode(""), "P1", 100, sheet);
  ASSERT_NE(part, nullptr);
  LineItem* line = newItemOf<LineItem>();
  line->number = 100;
  line->geometry = straightSegment({0, 0}, {5, 0});
  insertItemInSection(&workspace, line, part, nullptr);
  command("COPy");
  // The path leads from the root through the sheet to the part, as the part is not inside the
  // section the view shows.
  lists({{":S1:P1", 1, 1}});
  std::vector<ItemListSelection> selections;
  ASSERT_EQ(findItemLists(g, false, kCollectRange, identityTransform(), selections), 1) << g.statusCode.str();
  EXPECT_TRUE(numbers(part).empty()) << "the source range is deleted";
  std::string stamp;
  ASSERT_EQ(getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode,
                                 "STDR.P1.TIME$", stamp),
            1);
  EXPECT_FALSE(stamp.empty());
}

// STROKE copies a text as its plain pieces in a group "G" of class 1000 in
// its place.
TEST_F(ItemCollection, StrokeTurnsATextIntoAGroupOfPieces) {
  TextItem* text = newItemOf<TextItem>();
  text->number = 2000;
  text->placement.size = 10.0f;
  text->placement.position = {0, 20};
  packStdString("EF", &text->text);
  insertItemInSection(&workspace, text, top(), nullptr);
  command("COPYC");
  lists({{"", 20, 20}});
  recordOptionParameter(g, optionKeywordNumber("STROKE"));
  std::vector<ItemListSelection> selections;
  ASSERT_EQ(findItemLists(g, false, kCollectRange, identityTransform(), selections), 1) << g.statusCode.str();
  const SectionItem* group = asSection(selections[0].copies.get());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->name[0], 'G');
  EXPECT_EQ(group->typeCode, 1000);
  int pieces = 0;
  const Item* i = group->next;
  for (; i && i->kind == ItemKind::Line; i = i->next) ++pieces;
  EXPECT_GT(pieces, 4) << "E and F are drawn in straight strokes";
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->kind, ItemKind::End);
  // The group takes the place of the text in the chain, so nothing may follow its End.
  EXPECT_EQ(i->next, nullptr) << "no text is left";
}

TEST_F(ItemCollection, EachItemModeFollowsEveryItemWithAnEnd) {
  command("COPYC");
  lists({{"A", 1, 2}});
  std::vector<ItemListSelection> selections;
  ASSERT_EQ(findItemLists(g, false, kCollectEach, identityTransform(), selections), 1);
  std::vector<ItemKind> kinds;
  for (const Item* i = selections[0].copies.get(); i; i = i->next) kinds.push_back(i->kind);
  // Two lines give four nodes: each line gets an End of its own, where range mode would chain the
  // lines directly.
  EXPECT_EQ(kinds, (std::vector<ItemKind>{ItemKind::Line, ItemKind::End, ItemKind::Line, ItemKind::End}));
}

TEST_F(ItemCollection, StretchTurnsArcsIntoWrappedLines) {
  LineItem* arc = newItemOf<LineItem>();
  arc->number = 2000;
  // A quarter circle about (0, 30) from (10, 30) to (0, 40). Sweep and length have to agree with
  // the radius: 10 times 1.5707963 is 15.707963.
  arc->geometry.radius = 10.0f;
  arc->geometry.centre = {0, 30};
  arc->geometry.start = {10, 30};
  arc->geometry.end = {0, 40};
  arc->geometry.sweep = 1.5707963f;
  arc->geometry.length = 15.707963f;
  insertItemInSection(&workspace, arc, top(), nullptr);
  command("COPYC");
  lists({{"", 20, 20}});
  // Both factors are 1, so the size stays the same and the arc is still broken into lines.
  for (float v : {1.0f, 1.0f}) ASSERT_TRUE(pushNumber(g, v));
  recordOptionParameter(g, optionKeywordNumber("STRetch"));
  std::vector<ItemListSelection> selections;
  ASSERT_EQ(findItemLists(g, false, kCollectRange, identityTransform(), selections), 1) << g.statusCode.str();
  const SectionItem* wrapper = asSection(selections[0].copies.get());
  ASSERT_NE(wrapper, nullptr);
  // The wrapping section is named after the number of the arc it replaces.
  EXPECT_EQ(std::string(wrapper->name.data(), 5), "A2000");
  int lines = 0;
  for (const Item* i = wrapper->next; i && i->kind == ItemKind::Line; i = i->next) {
    const LineItem* line = asLine(i);
    // A negative radius marks a straight segment.
    EXPECT_LT(line->geometry.radius, 0.0f);
    EXPECT_EQ(line->number, 100 * ++lines);
    const Point2D mid{(line->geometry.start.x + line->geometry.end.x) / 2, (line->geometry.start.y + line->geometry.end.y) / 2};
    // The middle of a chord is where it lies farthest from the arc, so radius minus its distance
    // from the centre is the error. Eight equal chords over the quarter circle give about 0.048
    // and pass, seven give about 0.063 and do not. The small addition allows for float rounding.
    EXPECT_LE(10.0f - std::hypot(mid.x, mid.y - 30.0f), 0.0508f + 1e-4f);
  }
  EXPECT_GT(lines, 5);
}

}  // namespace item_collection_test
}  // namespace
}  // namespace engine
