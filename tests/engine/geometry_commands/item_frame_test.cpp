// The frame of new items: ITEm and ITEMREF places, the numbering the view
// keeps after a store, user groups, references written as command text,
// numbered groups and part-name suffixes.
#include "engine/geometry_commands/item_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing_fixture.h"
#include "engine/context/current_context.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/screen_plot.h"
#include "pal/gdi/recording_dc.h"

namespace engine {
namespace {
namespace item_frame_test {

using FrameTest = DrawingFixture;

std::string nameOf(const ItemTreeNode* node) {
  return node && node->record ? std::string(node->record->name.data(), 10) : std::string("<none>");
}

// Item numbers are kept in hundredths, so 12.5 is stored as 1250. The number after it is the next
// multiple of the step, not a sum: with a step of 100 it is 1300, not 1350.
TEST_F(FrameTest, ItemGivesTheNumberAndOptionallyTheStep) {
  ASSERT_EQ(run("TO 1,0 ITEM 12.5"), "");
  EXPECT_NE(lineAt(1250), nullptr);
  EXPECT_EQ(view->viewItemNumber, 1300);
  // 12.505 falls between two hundredths, so it cannot be an item number and is refused.
  EXPECT_EQ(runParsed({{kOptionTo, {2, 0}}, {kOptionItem, {12.505f}}}), "UILINV");
  EXPECT_EQ(run("TO 2,0 ITEM 12.5"), "UILEXT");
  // The second number is the step: 0.1 becomes 10 hundredths, stays in the view, and puts the next
  // number at 2010.
  ASSERT_EQ(run("TO 3,0 ITEM 20,0.1"), "");
  EXPECT_NE(lineAt(2000), nullptr);
  EXPECT_EQ(view->viewNumberStep, 10);
  EXPECT_EQ(view->viewItemNumber, 2010);
}

// With a step of 100 the number after 500 would be 600, past the arc at 530. The step drops to 10
// so that 510 still lies before the arc, and the narrower step stays in the view.
TEST_F(FrameTest, TheStepNarrowsBeforeTheNextUsedNumber) {
  storeArc(530, Point2D{1, 0}, Point2D{-1, 0}, 1.0f, 3.14159265f);
  view->viewItemNumber = 500;
  ASSERT_EQ(run("TO 1,1"), "");
  EXPECT_NE(lineAt(500), nullptr);
  EXPECT_EQ(view->viewNumberStep, 10);
  EXPECT_EQ(view->viewItemNumber, 510);
}

// 501 directly follows 500, so no step finds a free number between them. The new line keeps 500,
// but the view's number becomes 0.
TEST_F(FrameTest, NoRoomAfterTheItemWarnsAndEndsTheNumbering) {
  storeArc(501, Point2D{1, 0}, Point2D{-1, 0}, 1.0f, 3.14159265f);
  view->viewItemNumber = 500;
  // A warning: the item stays stored (the runner reports it as success).
  EXPECT_EQ(runParsed({{kOptionTo, {1, 1}}}), "WILNUM");
  EXPECT_NE(lineAt(500), nullptr);
  EXPECT_EQ(view->flags[1], 0);
  EXPECT_EQ(view->viewNumberStep, 100);
  EXPECT_EQ(view->viewItemNumber, 0);
  // With the view's number at 0, a TO that names no place of its own has nowhere to go and is
  // refused.
  EXPECT_EQ(run("TO 2,2"), "UILCUR");
}

TEST_F(FrameTest, ItemRefIntoAUserGroupMakesTheGroupAndMovesTheView) {
  insertItemInSection(&workspace, newNamedSectionItem("A", 100), workspace.root, nullptr);
  ASSERT_EQ(run("TO 1,2 ITEMREF (:A:U1,5)"), "");
  ItemTreeNode* a = lookupSection(&workspace, workspace.root, ":A");
  ASSERT_NE(a, nullptr);
  ItemTreeNode* u1 = lookupSection(&workspace, workspace.root, ":A:U1");
  ASSERT_NE(u1, nullptr);
  EXPECT_EQ(u1->firstNumber, 15000);  // user groups start at 150.00
  EXPECT_NE(lineAt(500, u1), nullptr);
  EXPECT_EQ(view->targetCursor.section, u1);
  // The 5 in the reference is item 500, so the view, now in U1, goes on at 600.
  EXPECT_EQ(view->viewItemNumber, 600);
  // A plain section name stores there and leaves the view alone.
  ASSERT_EQ(run("TO 3,3 ITEMREF (:A,7)"), "");
  EXPECT_NE(lineAt(700, a), nullptr);
  EXPECT_EQ(view->targetCursor.section, u1);
  EXPECT_EQ(view->viewItemNumber, 600);
}

TEST_F(FrameTest, AReferenceIntoAMissingPartMakesThePartOnACanvas) {
  workspace.mode = 1;
  ItemTreeNode* s = defineSection(newNamedSectionNode(""), "S", 100, workspace.root);
  ItemTreeNode* u = defineSection(newNamedSectionNode(""), "U", 100, s);
  ASSERT_NE(u, nullptr);
  ASSERT_EQ(run("TO 1,1 ITEMREF (:S:U:P2:U1,1)"), "");
  // A group U1 directly under :S:U appears as well, although the reference names the U1 inside P2.
  // It takes 15000, which is why the part lands on 15010.
  ItemTreeNode* u1 = lookupSection(&workspace, workspace.root, ":S:U:U1");
  ItemTreeNode* part = lookupSection(&workspace, workspace.root, ":S:U:P2");
  ASSERT_NE(u1, nullptr);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(u1->firstNumber, 15000);
  EXPECT_EQ(part->firstNumber, 15010);  // 0.10 after U1
  ItemTreeNode* group = lookupSection(&workspace, workspace.root, ":S:U:P2:U1");
  ASSERT_NE(group, nullptr);
  EXPECT_NE(lineAt(100, group), nullptr);
  // Without the layer section the reference does not resolve.
  EXPECT_EQ(run("TO 2,2 ITEMREF (:O3:P2:U1,1)"), "USNNOT");
}

// A last component counts as a group when it is U or C followed by a number in range: 12 and 3
// pass, 0 and 2000 do not. Text without a usable path gives an empty one.
TEST(ItemRefText, KindsOfTheLastComponent) {
  const std::tuple<const char*, ItemRefKind, const char*> cases[] = {
      {":A:U12", kItemRefUserGroup, ":A"},
      {":A:C3", kItemRefConstructionGroup, ":A"},
      {":A:X3", kItemRefOther, ":A"},
      {":A:U2000", kItemRefOther, ":A"},
      {":A:U0", kItemRefOther, ":A"},
      {":A:UX", kItemRefOther, ":A"},
      {":U1", kItemRefOther, ""},  // the only ":" is the first character
      {"NOCOLON", kItemRefOther, ""},
  };
  for (const auto& [text, kind, path] : cases) {
    std::string p;
    std::array<char, 10> last;
    EXPECT_EQ(parseItemRefText(text, &p, &last), kind) << text;
    EXPECT_EQ(p, path) << text;
  }
}

// The flag picks the series: false starts at 15000, true at 100. Later numbers are the last one
// rounded down to a whole number plus 100, so 350 becomes 300 and then 400.
TEST(GroupNumbers, NewGroupNumberAfterTheLastNumber) {
  EXPECT_EQ(newGroupNumber(nullptr, false, 0), 15000);
  EXPECT_EQ(newGroupNumber(nullptr, false, 15000), 15100);
  EXPECT_EQ(newGroupNumber(nullptr, false, 15050), 15100);  // rounded down to whole
  EXPECT_EQ(newGroupNumber(nullptr, true, 0), 100);
  EXPECT_EQ(newGroupNumber(nullptr, true, 350), 400);
  EngineContext canvas{engine::engineServices()};
  // With parts counted in the context the step is 10 instead of 100, so 15000 is followed by
  // 15010.
  canvas.partCount = 2;
  EXPECT_EQ(newGroupNumber(&canvas, false, 15000), 15010);
}

TEST_F(FrameTest, ReferencesNameTheGroupForTheNextItem) {
  std::string text;
  {
    // formatCurrentItemReference is given no workspace or view; it works on the current context,
    // so each call needs this scope around it.
    CurrentContextScope scope(&workspace, view.get());
    ASSERT_TRUE(formatCurrentItemReference(-1, 0, false, &text));
  }
  EXPECT_EQ(text, "(:U1,1)");  // the root alone: the short form
  EXPECT_EQ(workspace.modificationTime, 0);  // and no modification time
  // A full user group: the reference names the next group.
  ItemTreeNode* a = defineSection(newNamedSectionNode(""), "A", 100, workspace.root);
  ItemTreeNode* u1 = defineSection(newNamedSectionNode(""), "U1", 15000, a);
  // storeArc puts the arc in the root, so it is detached there and inserted into U1. With 29500 as
  // its last number U1 counts as full, and the reference moves on to U2, item 1.
  storeArc(29500, Point2D{1, 0}, Point2D{-1, 0}, 1.0f, 1.0f);
  Item* stored = detachItem(workspace.root, 29500);
  ASSERT_NE(stored, nullptr);
  insertItemInSection(&workspace, stored, u1, nullptr);
  setSectionCursor(&workspace, u1, &view->targetCursor);
  {
    CurrentContextScope scope(&workspace, view.get());
    ASSERT_TRUE(formatCurrentItemReference(-1, 0, false, &text));
  }
  EXPECT_EQ(text, "(:A:U2,1)");  // the group in the path is cut off, U1 is full
  EXPECT_GT(workspace.modificationTime, 0);  // a path without a part: the workspace's time
  // A section name holding reference characters is refused, not pasted.
  ItemTreeNode* bad = defineSection(newNamedSectionNode(""), "B(1,", 200, workspace.root);
  ASSERT_NE(bad, nullptr);
  setSectionCursor(&workspace, bad, &view->targetCursor);
  {
    CurrentContextScope scope(&workspace, view.get());
    // Cleared before the call so that UISNAM must come from it, and again afterwards so that the
    // code does not reach a later test.
    engineGlobals().statusCode.clear();
    EXPECT_FALSE(formatCurrentItemReference(-1, 0, false, &text));
    EXPECT_EQ(engineGlobals().statusCode, "UISNAM");
    engineGlobals().statusCode.clear();
  }
}

// The view's 1200 means 12.00: the whole part goes into the name, the full number is the group's
// place in its section, and the view moves on to 1300.
TEST_F(FrameTest, NumberedGroupTakesThePrefixAndWholeNumber) {
  view->viewItemNumber = 1200;
  ItemTreeNode* group = nullptr;
  {
    CurrentContextScope scope(&workspace, view.get());
    group = createNumberedSection("HAT");
  }
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(nameOf(group), "HAT12     ");
  EXPECT_EQ(group->firstNumber, 1200);
  EXPECT_EQ(view->viewItemNumber, 1300);
}

TEST_F(FrameTest, CopyIntoANewGroupKeepsNestingAndLeavesOutClass99) {
  // Source section SRC: a line, a nested section N with a line, a nested
  // section of class 99 with a line.
  insertItemInSection(&workspace, newNamedSectionItem("SRC", 100), workspace.root, nullptr);
  ItemTreeNode* src = lookupSection(&workspace, workspace.root, ":SRC");
  ASSERT_NE(src, nullptr);
  // The geometry is filled in by hand and has to agree with itself: radius -1 marks a straight
  // line, and length 5 is the distance from y 0 to y 5.
  auto line = [](int number, float x) {
    LineItem* l = newItemOf<LineItem>();
    l->number = static_cast<int16_t>(number);
    l->typeCode = 1;
    l->geometry.radius = -1.0f;
    l->geometry.start = Point2D{x, 0};
    l->geometry.end = Point2D{x, 5};
    l->geometry.length = 5;
    return l;
  };
  insertItemInSection(&workspace, line(100, 1), src, nullptr);
  insertItemInSection(&workspace, newNamedSectionItem("N", 200), src, nullptr);
  ItemTreeNode* nested = lookupSection(&workspace, workspace.root, ":SRC:N");
  ASSERT_NE(nested, nullptr);
  insertItemInSection(&workspace, line(100, 2), nested, nullptr);
  SectionItem* hidden = newNamedSectionItem("H", 300);
  hidden->typeCode = 99;
  insertItemInSection(&workspace, hidden, src, nullptr);
  insertItemInSection(&workspace, line(100, 3), lookupSection(&workspace, workspace.root, ":SRC:H"), nullptr);

  view->viewItemNumber = 700;
  ItemTreeNode* group = nullptr;
  {
    CurrentContextScope scope(&workspace, view.get());
    // A shift of 10 in x must take the lines at x 1 and 2 to 11 and 12, so the nested line is
    // shifted once, not once per level.
    Transform2D shift = identityTransform();
    shift.ox = 10.0f;
    group = copySectionIntoNewGroup("CP", src, false, shift);
  }
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(nameOf(group), "CP7       ");
  EXPECT_EQ(view->viewItemNumber, 800);
  const LineItem* first = asLine(findItem(group, 100));
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->geometry.start.x, 11.0f);
  ItemTreeNode* copiedNested = lookupSection(&workspace, workspace.root, ":CP7:N");
  ASSERT_NE(copiedNested, nullptr);
  const LineItem* inner = asLine(findItem(copiedNested, 100));
  ASSERT_NE(inner, nullptr);
  EXPECT_FLOAT_EQ(inner->geometry.start.x, 12.0f);
  EXPECT_FALSE(hasEntry(group, 300));  // class 99 left out
  // N at 200 is the last entry; a copied H would make this 300.
  EXPECT_EQ(lastItemNumber(group), 200);
  // The source is unchanged.
  EXPECT_EQ(asLine(findItem(src, 100))->geometry.start.x, 1.0f);
}

TEST_F(FrameTest, NewItemsAreDrawnAtOnceOnlyWhileTheEngineWindowExists) {
  // The global screen plot is swapped for one that records into dc. Since dc lives on this test's
  // stack, the saved plot has to be back before the test ends.
  pal::RecordingDc dc{100, 100};
  ScreenPlotRef saved = engineScreenPlot();
  engineScreenPlot() = std::make_shared<CScreenPlot>(&dc);
  view->plot = newPlotContext(engineScreenPlot());
  view->plot->viewBox = BoundingBox{0.0f, 100.0f, 0.0f, 100.0f};
  // The view shows the design and lets every item through.
  setSectionCursor(&workspace, workspace.root, &view->sectionCursor);
  initItemFilter(&view->filter);
  ASSERT_EQ(run("FROM 10,10 TO 90,10"), "");
  EXPECT_TRUE(dc.calls.empty());  // no window: nothing drawn at once
  // The handle just has to be non-null here; the address of dc serves as its value.
  engineScreenPlot()->window = reinterpret_cast<pal::HWND>(&dc);
  ASSERT_EQ(run("FROM 10,20 TO 90,20"), "");
  int polylines = 0;
  // rfind at position 0 tests whether the call text starts with "Polyline". A redraw of the whole
  // design would also draw the line at y 10 and count 2.
  for (const auto& call : dc.calls) polylines += call.rfind("Polyline", 0) == 0 ? 1 : 0;
  EXPECT_EQ(polylines, 1);  // the new line alone, not the whole design
  engineScreenPlot()->window = nullptr;
  deletePlotDevice(&view->plot);
  engineScreenPlot() = saved;
}

// A suffix is P with digits at the end of the name, and a bare P counts as one, so BOXP becomes
// BOXP3 and not BOXPP3. ABCDEFGHP1 already fills ten characters but works, because its old suffix
// is replaced in place.
TEST(PartSuffix, ReplacesOrAppendsWithinTenCharacters) {
  auto named = [](const char* text) {
    std::array<char, 10> name;
    name.fill(' ');
    for (int i = 0; text[i] && i < 10; ++i) name[static_cast<size_t>(i)] = text[i];
    return name;
  };
  const std::pair<const char*, const char*> cases[] = {
      {"BOXP12", "BOXP3     "}, {"BOX", "BOXP3     "}, {"BOXP", "BOXP3     "}, {"ABCDEFGHP1", "ABCDEFGHP3"}};
  for (const auto& [before, after] : cases) {
    auto name = named(before);
    EXPECT_TRUE(setPartSuffix(3, &name)) << before;
    EXPECT_EQ(std::string(name.data(), 10), after) << before;
  }
  // No room for the suffix: refused, the name as it was.
  engineGlobals().statusCode.clear();
  // Ten characters and no suffix to replace: appending P3 would need twelve.
  auto full = named("ABCDEFGHIJ");
  EXPECT_FALSE(setPartSuffix(3, &full));
  EXPECT_EQ(std::string(full.data(), 10), "ABCDEFGHIJ");
  EXPECT_EQ(engineGlobals().statusCode, "USNLNG");
  engineGlobals().statusCode.clear();
}

}  // namespace item_frame_test
}  // namespace
}  // namespace engine
