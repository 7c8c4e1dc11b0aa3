// BLEED and VARNISH: bleed and coating outlines built round the panels of a
// design and stored as numbered groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "engine/base/engine_status.h"
#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/bleed_command.h"
#include "engine/geometry_commands/coating_command.h"
#include "engine/geometry_commands/panel_command.h"
#include "engine/geometry_commands/panel_finder.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/geometry_commands/print_areas.h"
#include "engine/item_commands/item_commands.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace panel_commands_test {

// Draws small designs, runs BLEED, VARNISH, PANEL and PANELUPD on them and compares the stored
// outlines with boxes and areas worked out by hand. A test draws first and mostly sets the view's
// next number to 5000, from which the new group takes its name, such as BL50, VA50 or PA50. It
// then finds the group by that name, collects its lines and measures them. The fixtures build on
// one another: the first draws and measures, the second adds the variables that hold the panel
// texts, and the third adds a finished print area to be updated. A box is given as its lower left
// corner followed by its upper right one.
struct Box {
  float x0, y0, x1, y1;
};

class PanelCommandTest : public DrawingFixture {
 protected:
  int16_t next_ = 100;
  void line(float x0, float y0, float x1, float y1, int16_t type = 1) {
    LineItem* l = newItemOf<LineItem>();
    l->number = next_;
    next_ = static_cast<int16_t>(next_ + 100);
    l->typeCode = type;
    l->geometry = straightSegment({x0, y0}, {x1, y1});
    insertItemInSection(&workspace, l, workspace.root, nullptr);
  }
  // Runs counter-clockwise when given the lower left corner first, and uses up four numbers.
  void rectangle(float x0, float y0, float x1, float y1, int16_t type = 1) {
    line(x0, y0, x1, y0, type);
    line(x1, y0, x1, y1, type);
    line(x1, y1, x0, y1, type);
    line(x0, y1, x0, y0, type);
  }
  // A 100 x 50 carton blank cut round, with a crease at x = 60 parting a
  // 60-wide panel from a 40-wide one.
  void twoPanels() {
    // The outline takes 100..400 and the crease 500. The crease ends on the two long edges without
    // splitting them, so the commands have to find the meeting points themselves.
    rectangle(0, 0, 100, 50);
    line(60, 0, 60, 50, 2);
    view->viewItemNumber = 5000;
  }
  void layer(const char* name, int16_t sectionClass) {
    ItemTreeNode* node = newNamedSectionNode(name);
    ItemTreeNode* section = defineSection(node, name, 4000, workspace.root);
    // A failed assertion leaves just this helper; the test calling it goes on.
    ASSERT_NE(section, nullptr);
    section->record->sectionClass = sectionClass;
  }
  ItemTreeNode* group(const char* name) { return lookupSection(&workspace, workspace.root, name); }
  // The first section directly in `in` whose name starts with the prefix.
  static ItemTreeNode* firstGroup(ItemTreeNode* in, const char* prefix) {
    // Accepts null, so the result of a lookup by name can be passed straight in.
    if (!in) return nullptr;
    for (int n = itemNumberAtOrAfter(in, 1); n < kNoItemNumber; n = nextItemNumber(in, n)) {
      const SectionEntry entry = findEntry(in, static_cast<int16_t>(n));
      // The record is tested before its name is read. The name has a fixed length of ten, so it is
      // copied by length, and the search is held to position 0 to match a prefix.
      if (entry.section && entry.section->kind == kSectionNode && entry.section->record &&
          std::string(entry.section->record->name.data(), 10).rfind(prefix, 0) == 0)
        return entry.section;
    }
    return nullptr;
  }
  // The lines of a stored group in number order.
  static std::vector<const LineItem*> linesOf(ItemTreeNode* section) {
    std::vector<const LineItem*> out;
    // A missing group gives an empty list, which the tests then catch with their check for
    // emptiness. The pointers returned lead to the stored items, so the list has to be collected
    // again after a command that rebuilds the group.
    if (!section) return out;
    for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n))
      if (const LineItem* l = asLine(findItem(section, static_cast<int16_t>(n)))) out.push_back(l);
    return out;
  }
  static Box boxOf(const std::vector<const LineItem*>& lines) {
    // Starts inside out, so the first point sets all four sides. With no lines it stays that way
    // and fails the comparison with a real box. It takes in end points alone, so the bulge of an
    // arc would not count.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const LineItem* l : lines)
      for (Point2D p : {l->geometry.start, l->geometry.end}) {
        b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
      }
    return b;
  }
  // Shoelace area of straight lines in path order, summed over the loops.
  static double areaOf(const std::vector<const LineItem*>& lines) {
    double a = 0.0;
    for (const LineItem* l : lines)
      a += double(l->geometry.start.x) * l->geometry.end.y - double(l->geometry.end.x) * l->geometry.start.y;
    // Positive for loops run counter-clockwise. Callers take the absolute value where the
    // direction of the stored outline does not matter.
    return a / 2.0;
  }
  static void expectBox(const Box& b, Box want) {
    EXPECT_NEAR(b.x0, want.x0, engine::kPointTolerance);
    EXPECT_NEAR(b.y0, want.y0, engine::kPointTolerance);
    EXPECT_NEAR(b.x1, want.x1, engine::kPointTolerance);
    EXPECT_NEAR(b.y1, want.y1, engine::kPointTolerance);
  }
};

TEST_F(PanelCommandTest, BleedGrowsTheOutlineByTheDistanceOnEverySide) {
  twoPanels();
  ASSERT_EQ(run("BLEED OFFSET 3"), "");
  ItemTreeNode* bl = group("BL50");
  ASSERT_NE(bl, nullptr);
  EXPECT_EQ(bl->record->sectionClass, 1000);
  const auto lines = linesOf(bl);
  ASSERT_FALSE(lines.empty());
  for (const LineItem* l : lines) {
    EXPECT_EQ(l->typeCode, kOutsideBleedType);
    EXPECT_EQ(l->pointage, 0);
  }
  // Mitred: the 106 x 56 rectangle round the blank.
  expectBox(boxOf(lines), {-3, -3, 103, 53});
  // The area tells mitred corners from rounded ones, which the box cannot. Four corners rounded
  // with radius 3 would take away (4 - pi) x 9, about 7.7, far more than the 0.5 allowed.
  EXPECT_NEAR(std::fabs(areaOf(lines)), 106.0 * 56.0, 0.5);
}

// The class of the layer decides the line type. The test makes just the layer O1; U1 inside it,
// named in ITEMREF, is there once the command has run.
TEST_F(PanelCommandTest, BleedOnALayerOfClass16IsInsideBleed) {
  twoPanels();
  layer("O1", kInsideBleedLayerClass);
  ASSERT_EQ(run("BLEED OFFSET 2 ITEMREF (:O1:U1,5)"), "");
  // Found by its prefix, so the test does not depend on the number in the group's name.
  const auto lines = linesOf(firstGroup(group(":O1:U1"), "BL"));
  ASSERT_FALSE(lines.empty());
  for (const LineItem* l : lines) EXPECT_EQ(l->typeCode, kInsideBleedType);
  expectBox(boxOf(lines), {-2, -2, 102, 52});
}

TEST_F(PanelCommandTest, ACoatingPanelWellInsideStaysALoopOfItsOwn) {
  twoPanels();
  rectangle(10, 10, 30, 20, kOutsideCoatingType);
  // Four distances bring the coating lines into the panel search.
  ASSERT_EQ(run("BLEED 20 15 OFFSET 3 3 3 0 JOIN 1"), "");
  const auto lines = linesOf(group("BL50"));
  // The grown outline and the coating rectangle, both in bleed lines.
  expectBox(boxOf(lines), {-3, -3, 103, 53});
  // Adds up the loop near the coating rectangle by itself. The window 5..35 by 5..25 holds the
  // corners of the rectangle but none of the grown outline, whose corners lie outside the blank.
  double inner = 0.0;
  int innerLines = 0;
  for (const LineItem* l : lines)
    if (l->geometry.start.x > 5 && l->geometry.start.x < 35 && l->geometry.start.y > 5 &&
        l->geometry.start.y < 25) {
      ++innerLines;
      inner +=
          double(l->geometry.start.x) * l->geometry.end.y - double(l->geometry.end.x) * l->geometry.start.y;
    }
  // At least four, since an edge may be stored in several pieces.
  EXPECT_GE(innerLines, 4);
  // 20 x 10 = 200, so the inner loop has kept its size. Grown by 3 it would be 26 x 16 = 416.
  EXPECT_NEAR(std::fabs(inner / 2.0), 200.0, 0.05);
}

TEST_F(PanelCommandTest, ThreeDistancesMoveThePanelEdgesToTheirClass) {
  twoPanels();
  // The 60-wide panel's cut edges at 2, the design outline's edges at 3.
  ASSERT_EQ(run("BLEED 30 25 OFFSET 3 2 0"), "");
  const auto lines = linesOf(group("BL50"));
  ASSERT_FALSE(lines.empty());
  for (const LineItem* l : lines) {
    EXPECT_EQ(l->typeCode, kOutsideBleedType);
    EXPECT_EQ(l->pointage, 0);
  }
  // The left edge belongs to the 60-wide panel and moves by 2, the right edge by 3. The -3 and 53
  // come from the part over the other panel, so the box alone does not show the step between the
  // two.
  expectBox(boxOf(lines), {-2, -3, 103, 53});
  // Below the panel the bleed runs 2 out, below the other one 3.
  auto lowestAt = [&](float x) {
    float y = 1e9f;
    for (const LineItem* l : lines) {
      const Point2D a = l->geometry.start, b = l->geometry.end;
      if (std::fabs(a.y - b.y) < 1e-3f && std::min(a.x, b.x) < x && std::max(a.x, b.x) > x) y = std::min(y, a.y);
    }
    return y;
  };
  // Measured at the middle of each panel, well away from the step near x = 60.
  EXPECT_NEAR(lowestAt(30), -2.0f, engine::kPointTolerance);
  EXPECT_NEAR(lowestAt(80), -3.0f, engine::kPointTolerance);
}

// Folding about the line x = 60 takes x to 120 - x, so the flap's far edge at 100 lands on 20 and
// the flap covers 20..60.
TEST_F(PanelCommandTest, OverlapGroupsGiveTheBleedPanels) {
  twoPanels();
  // The flap folded over the 60-wide panel: their overlap 20..60 joins the
  // design outline, which it lies in; the bleed is the outline grown by 3.
  ASSERT_EQ(run("BLEED 30 25 80 25 LOOP 0 1 1 ROTATE 180 POSITION 60 0 60 50 OFFSET 3"), "");
  expectBox(boxOf(linesOf(group("BL50"))), {-3, -3, 103, 53});
}

// A single line encloses nothing. That is no error: the status stays blank and no group is made.
TEST_F(PanelCommandTest, ADesignWithoutOutlineGetsNoBleed) {
  line(0, 0, 100, 0);
  ASSERT_EQ(run("BLEED OFFSET 3"), "");
  EXPECT_EQ(group("BL1"), nullptr);
}

TEST_F(PanelCommandTest, APanelTracedFromOutsideIsTracedAgainFromItsNearestLine) {
  twoPanels();
  // Below the blank the trace runs round the outside, clockwise; the bottom
  // edge of the 60-wide panel is nearest.
  Item* loop = tracePanelAtPoint(&workspace, workspace.root, {30, -1}, nullptr);
  ASSERT_NE(loop, nullptr);
  // The signed area is compared without taking its absolute value, so this also checks that the
  // second trace runs counter-clockwise; the trace round the outside would be negative.
  EXPECT_NEAR(itemListSignedArea(loop), 60.0 * 50.0, 0.5);
  // The traced loop is separate from the section and belongs to the caller, who has to free it.
  freeItemList(&loop);
  // Inside, the panel is found directly.
  loop = tracePanelAtPoint(&workspace, workspace.root, {80, 25}, nullptr);
  ASSERT_NE(loop, nullptr);
  EXPECT_NEAR(itemListSignedArea(loop), 40.0 * 50.0, 0.5);
  freeItemList(&loop);
}

// Unlike BLEED, which takes the whole design when given no points, VARNISH has to be told which
// panel to coat.
TEST_F(PanelCommandTest, VarnishNeedsPoints) {
  twoPanels();
  EXPECT_EQ(run("VARNISH OFFSET 2"), "UIDMIS");
}

TEST_F(PanelCommandTest, VarnishOuterAndInnerRules) {
  struct Case {
    const char* command;
    Box box;  // by hand: the 60 x 50 panel grown by x, kept b clear of the other one
  };
  // The number in brackets moves the cut edges, outwards if positive and inwards if negative; the
  // first number is the distance kept from the crease. Given alone, the first serves for both. So
  // "3 (-2)" puts the cut edges 2 inside, at 2 and 48, and the crease edge at 60 - 3 = 57.
  const Case cases[] = {
      {"VARNISH 30 25 OFFSET 2", {-2, -2, 58, 52}},
      {"VARNISH 30 25 OFFSET 3 (-2)", {2, 2, 57, 48}},
      // Shrunk by 3, the crease edge moved on to 1 inside.
      {"VARNISH 30 25 OFFSET 1 (-3)", {3, 3, 59, 47}},
  };
  for (const Case& c : cases) {
    twoPanels();
    ASSERT_EQ(run(c.command), "") << c.command;
    ItemTreeNode* va = group("VA50");
    ASSERT_NE(va, nullptr) << c.command;
    EXPECT_EQ(va->record->sectionClass, 1000);
    const auto lines = linesOf(va);
    for (const LineItem* l : lines) EXPECT_EQ(l->typeCode, kOutsideCoatingType);
    const Box b = boxOf(lines);
    expectBox(b, c.box);
    // For the first case 60 x 54 = 3240. The area would differ if corners were rounded or a second
    // loop had been stored.
    EXPECT_NEAR(std::fabs(areaOf(lines)), double(c.box.x1 - c.box.x0) * (c.box.y1 - c.box.y0), 0.5)
        << c.command;
    TearDown();
    SetUp();
    // The test object lives through all the cases, so setting up again does not reset this
    // counter. Without this line the second blank would be numbered from 600.
    next_ = 100;
  }
}

TEST_F(PanelCommandTest, VarnishOnALayerOfClass18IsInsideCoating) {
  twoPanels();
  layer("O2", kInsideCoatingLayerClass);
  ASSERT_EQ(run("VARNISH 80 25 OFFSET 1 ITEMREF (:O2:U1,5)"), "");
  const auto lines = linesOf(firstGroup(group(":O2:U1"), "VA"));
  ASSERT_FALSE(lines.empty());
  for (const LineItem* l : lines) EXPECT_EQ(l->typeCode, kInsideCoatingType);
  // The 40-wide panel seen from the other side: its crease edge is at the left and stays 1 clear,
  // at 61, while the three cut edges grow by 1.
  expectBox(boxOf(lines), {61, -1, 101, 51});
}

// Supplies the words that the tests look for in the text groups. The enclosing names "PDEF." and
// "PDEF.PAREA." are defined before the strings below them.
class PanelTest : public PanelCommandTest {
 protected:
  void SetUp() override {
    PanelCommandTest::SetUp();
    VariableStore* store = &workspace.variables.store;
    defineVariable(store, engine::engineStatus().statusCode, "PDEF.");
    defineVariable(store, engine::engineStatus().statusCode, "PDEF.PAREA.");
    setStringVariable(store, engine::engineStatus().statusCode, "PDEF.PAREA.OTH$", "Other");
    setStringVariable(store, engine::engineStatus().statusCode, "PDEF.PAREA.FRONT$", "Front");
    setStringVariable(store, engine::engineStatus().statusCode, "PDEF.PAREA.PDP$", "Display");
  }
  static std::string textOf(ItemTreeNode* section, int number) {
    const Item* item = findItem(section, static_cast<int16_t>(number));
    // A missing item or one of another kind reads as an empty text, so the comparison fails
    // without a cast to the wrong type.
    if (!item || item->kind != ItemKind::Text) return {};
    return stringToStd(static_cast<const TextItem*>(item)->text);
  }
};

TEST_F(PanelTest, ASelectedRectangleBecomesOnePrintAreaAndItsLinesGo) {
  rectangle(0, 0, 40, 20);
  view->viewItemNumber = 5000;
  ASSERT_EQ(run("PANEL SELECTION 1..4 OFFSET 2 SIZE 5"), "");
  for (int n = 100; n <= 400; n += 100)
    EXPECT_EQ(findItem(workspace.root, static_cast<int16_t>(n)), nullptr) << n;
  ItemTreeNode* pa = group("PA50");
  ASSERT_NE(pa, nullptr);
  EXPECT_EQ(pa->record->sectionClass, 0);
  ItemTreeNode* p1 = group(":PA50:P1");
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->record->sectionClass, kPrintAreaClass);
  // One closed rectangle gives one area, so there is no second one beside P1.
  EXPECT_EQ(group(":PA50:P2"), nullptr);
  const auto lines = linesOf(group(":PA50:P1:L"));
  ASSERT_FALSE(lines.empty());
  for (const LineItem* l : lines) {
    EXPECT_EQ(l->typeCode, kCopyAreaType);
    EXPECT_EQ(l->marker, 0);
  }
  expectBox(boxOf(lines), {2, 2, 38, 18});
  // Side -1: the "other" text, one only (second texts are off).
  ItemTreeNode* t = group(":PA50:P1:T6");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->record->sectionClass, 1000);
  EXPECT_EQ(textOf(t, 100), "Other");
  EXPECT_EQ(findItem(t, 200), nullptr);
}

TEST_F(PanelTest, APrincipalPanelFromAPointGetsTwoTextsAnArrowAndEdgeDistances) {
  twoPanels();
  ASSERT_EQ(run("PANEL 30 25 OFFSET 3,1 SIZE 4 SIZETWO 2 ORIENT 0 0 HEADTYPE 1 HEADSIZE 2 SWIDTH 0.3"), "");
  // Cut edges 3 in, the crease at x = 60 only 1.
  const auto lines = linesOf(group(":PA50:P1:L1"));
  ASSERT_FALSE(lines.empty());
  // The left, top and bottom edges are cuts and move in by 3. The right edge is the crease and
  // moves by 1, from 60 to 59.
  expectBox(boxOf(lines), {3, 3, 59, 47});
  ItemTreeNode* t = group(":PA50:P1:T0");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(textOf(t, 100), "Front");
  EXPECT_EQ(textOf(t, 200), "Display");
  const auto* first = static_cast<const TextItem*>(findItem(t, 100));
  const auto* second = static_cast<const TextItem*>(findItem(t, 200));
  // Stacked (4 + 2) x 0.23 apart on either side.
  EXPECT_NEAR(first->placement.position.y - second->placement.position.y, 2 * 6 * 0.23f,
              testkit::kComputedTolerance);
  ItemTreeNode* arrow = group(":PA50:P1:A:A");
  ASSERT_NE(arrow, nullptr);
  const Item* a = findItem(arrow, 100);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->kind, ItemKind::Arrow);
  const auto* up = static_cast<const ArrowItem*>(a);
  EXPECT_NEAR(up->start.y, first->placement.position.y + 2, testkit::kComputedTolerance);
  EXPECT_NEAR(up->end.y - up->start.y, 4, testkit::kComputedTolerance);
}

// An inset of 3 from both sides of a square 4 wide would make the edges cross, with the left one
// at 3 and the right one at 1. The distance is reduced instead of the area being given up.
TEST_F(PanelTest, TooSmallForTheInsetStillGetsAnArea) {
  rectangle(0, 0, 4, 4);
  view->viewItemNumber = 5000;
  ASSERT_EQ(run("PANEL SELECTION 1..4 OFFSET 3 SIZE 1"), "");
  const auto lines = linesOf(group(":PA50:P1:L"));
  ASSERT_FALSE(lines.empty());
  // Area over length 16 / 16 = 1: the square shrunk by 1.
  expectBox(boxOf(lines), {1, 1, 3, 3});
}

TEST_F(PanelTest, AnOverlapGroupGivesThePrintAreaOfTheVisibleFace) {
  twoPanels();
  // The flap folded over the 60-wide panel leaves 0..20 of it in view; the
  // print area is that face 1 inside the panel's edges.
  ASSERT_EQ(run("PANEL 30 25 80 25 LOOP 0 0 1 0 1 1 ROTATE 180 POSITION 60 0 60 50 ORIENT 0 0 OFFSET 1 SIZE 3"),
            "");
  const auto lines = linesOf(group(":PA50:P1:L1"));
  ASSERT_FALSE(lines.empty());
  // The edge at 20 is where the flap ends, not an edge of the panel, so it is not moved in. The
  // other three are, which leaves 19 x 48.
  expectBox(boxOf(lines), {1, 1, 20, 49});
  EXPECT_NEAR(std::fabs(areaOf(lines)), 19.0 * 48.0, 0.5);
  EXPECT_EQ(textOf(group(":PA50:P1:T0"), 100), "Front");
  // With neither SIZE nor ORIENT the same panel point is refused.
  EXPECT_EQ(run("PANEL 30 25 OFFSET 1"), "UIDMIS");
}

TEST_F(PanelTest, TheLoopListFormIsDecidedByItsGroups) {
  // These lists read as one leading number, then groups of four: a number, a kind up to 5, a mode
  // up to 2 and a count, followed by as many numbers as the count says. Here the group 0 1 0 1 is
  // followed by one number, 1, and the list ends exactly there. In the next list two groups with
  // count 0 follow each other. In the first refused list the count is 1 but nothing comes after
  // it.
  EXPECT_TRUE(isFourNumberLoopForm({0, 0, 1, 0, 1, 1}));
  EXPECT_TRUE(isFourNumberLoopForm({0, 0, 5, 2, 0, 1, 1, 0, 0}));
  EXPECT_FALSE(isFourNumberLoopForm({0, 0, 1, 1, 1}));      // runs past the end
  EXPECT_FALSE(isFourNumberLoopForm({0, 0, 6, 0, 0}));      // kind above 5
  EXPECT_FALSE(isFourNumberLoopForm({0, 0, 1, 3, 0}));      // mode above 2
}

class PanelUpdateTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    testkit::addCommandHandlers(engine::addItemCommandHandlers);
    setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, "PDEF.PAREA.BACK$",
                      "Back");
    twoPanels();
    // The principal panel: "Front" over "Display", 3 from the cuts, 1 from
    // the crease, with an arrow.
    ASSERT_EQ(run("PANEL 30 25 OFFSET 3,1 SIZE 4 SIZETWO 2 ORIENT 0 0 HEADTYPE 1 HEADSIZE 2"), "");
    // A fatal failure during set-up keeps the test body from running, so the update tests can
    // count on this area being there.
    ASSERT_NE(group(":PA50:P1"), nullptr);
  }
  // Returns null when the group, the item or its kind does not fit. Tests fetch the text again
  // after a command, since an update may replace the item or rename its group.
  const TextItem* text(const char* section, int number) {
    ItemTreeNode* t = group(section);
    const Item* item = t ? findItem(t, static_cast<int16_t>(number)) : nullptr;
    return item && item->kind == ItemKind::Text ? static_cast<const TextItem*>(item) : nullptr;
  }
  // Ends in a blank so that the options can be appended directly.
  static constexpr const char* kArea = "PANELUPD (:PA50,1) ";
};

// The second text keeps the height 2 from SIZETWO and its words: a setting not named in the update
// is read back from the stored area.
TEST_F(PanelUpdateTest, SizeAloneChangesTheFirstHeightOnly) {
  ASSERT_EQ(run(std::string(kArea) + "SIZE 6"), "");
  ASSERT_NE(text(":PA50:P1:T0", 100), nullptr);
  EXPECT_FLOAT_EQ(text(":PA50:P1:T0", 100)->placement.size, 6);
  ASSERT_NE(text(":PA50:P1:T0", 200), nullptr);
  EXPECT_FLOAT_EQ(text(":PA50:P1:T0", 200)->placement.size, 2);
  EXPECT_EQ(stringToStd(text(":PA50:P1:T0", 200)->text), "Display");
}

TEST_F(PanelUpdateTest, WsideRenamesTheTextsAndTheirSection) {
  ASSERT_EQ(run(std::string(kArea) + "WSIDE 2"), "");
  // The side is part of the group's name, so the change has to remove T0 as well as make T2;
  // otherwise the area would hold both texts.
  EXPECT_EQ(group(":PA50:P1:T0"), nullptr);
  ASSERT_NE(text(":PA50:P1:T2", 100), nullptr);
  EXPECT_EQ(stringToStd(text(":PA50:P1:T2", 100)->text), "Back");
}

// The three updates build on one another. HOR 1 is applied while CP is still 1, and the name goes
// from L1 to L5.
TEST_F(PanelUpdateTest, NoPrincipalMarkerNamesTheLayerGroupL) {
  ASSERT_EQ(run(std::string(kArea) + "CP 0"), "");
  EXPECT_NE(group(":PA50:P1:L"), nullptr);
  EXPECT_EQ(group(":PA50:P1:L1"), nullptr);
  ASSERT_EQ(run(std::string(kArea) + "CP 1"), "");
  EXPECT_NE(group(":PA50:P1:L1"), nullptr);
  ASSERT_EQ(run(std::string(kArea) + "HOR 1"), "");
  EXPECT_NE(group(":PA50:P1:L5"), nullptr);
}

TEST_F(PanelUpdateTest, HeadSizeZeroEmptiesTheArrowGroup) {
  ItemTreeNode* arrows = group(":PA50:P1:A:A");
  ASSERT_NE(arrows, nullptr);
  ASSERT_NE(findItem(arrows, 100), nullptr);
  ASSERT_EQ(run(std::string(kArea) + "HEADSIZE 0"), "");
  // The group itself stays and is just emptied. It is looked up again by name, as the pointer
  // taken before the command may no longer hold.
  EXPECT_EQ(itemNumberAtOrAfter(group(":PA50:P1:A:A"), 1), kNoItemNumber);
}

// The edges are moved from where they are, not built anew from the panel. In the first update both
// distances grow by 1, so the crease edge goes from 59 to 58. In the second the change for the
// crease is 2 - 2 = 0, and it stays at 58 while the cut edges move on to 5.
TEST_F(PanelUpdateTest, OffsetMovesEachEdgeByTheChangeOfItsDistance) {
  // Cuts from 3 to 4, the crease from 1 to 2.
  ASSERT_EQ(run(std::string(kArea) + "OFFSET 4 OFFSET2 2"), "");
  auto lines = linesOf(group(":PA50:P1:L1"));
  ASSERT_FALSE(lines.empty());
  expectBox(boxOf(lines), {4, 4, 58, 46});
  for (const LineItem* l : lines) EXPECT_EQ(l->typeCode, kCopyAreaType);
  // Cuts from 4 to 5; the crease keeps its 2.
  ASSERT_EQ(run(std::string(kArea) + "OFFSET 5 OFFSET2 2"), "");
  lines = linesOf(group(":PA50:P1:L1"));
  expectBox(boxOf(lines), {5, 5, 58, 45});
}

}  // namespace panel_commands_test
}  // namespace
}  // namespace engine
