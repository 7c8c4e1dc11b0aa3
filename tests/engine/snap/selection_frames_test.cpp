// Selection frames around the selection and the areas erased hints and
// frames leave for the front end to repaint.
#include "engine/snap/selection_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/context/view.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/redraw_regions.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/snap/snap_items.h"

namespace engine {
namespace {
namespace selection_frames_test {

constexpr float kPi = std::numbers::pi_v<float>;

using snap_testing::arc;
using snap_testing::straight;

// A workspace with a cursor at its root and one selection list, which the struct owns. Its
// destructor runs before the base's, so the list is released while the workspace still exists.
struct Design : testing::TreeWorkspace {
  EngineView view;
  SectionCursor cursor;
  ItemListEntry* list = nullptr;
  Design() { setSectionCursor(&workspace, workspace.root, &cursor); }
  ~Design() { releaseItemList(&list); }
  // Each call releases the list of the call before, so a pointer returned earlier, or a
  // SelectionOwner holding one, must not be used after another select.
  const ItemListEntry* select(std::initializer_list<int16_t> numbers) {
    releaseItemList(&list);
    for (int16_t n : numbers) appendItemListEntry(newItemListEntryFor(cursor, n), &list);
    return list;
  }
};

// Keeps the list's order, head first, and copies the boxes; the nodes still have to be freed by
// the caller.
std::vector<BoundingBox> boxesOf(const RectNode* first) {
  std::vector<BoundingBox> out;
  for (const RectNode* n = first; n; n = n->next) out.push_back(n->box);
  return out;
}

// The limits come in the same order as in BoundingBox: both x values, then both y values. The
// tolerance of 1e-4 is far below the margins of 0.005 and 0.01 that the tests check.
void expectBox(const BoundingBox& b, float xmin, float xmax, float ymin, float ymax) {
  EXPECT_NEAR(b.xmin, xmin, 1e-4f);
  EXPECT_NEAR(b.xmax, xmax, 1e-4f);
  EXPECT_NEAR(b.ymin, ymin, 1e-4f);
  EXPECT_NEAR(b.ymax, ymax, 1e-4f);
}

TEST(SelectionFrame, PlainSelectionsGetNoFrame) {
  Design d;
  d.add(straight(100, {0, 0}, {10, 0}));
  d.add(arc(200, {0, 0}, 5, 0, kPi / 2));
  auto* text = newItemOf<TextItem>();
  text->number = 300;
  d.add(text);
  // No selection at all counts as plain, like one of lines and arcs only; a single text among them
  // is enough to end that.
  EXPECT_TRUE(isPlainSelection(&d.workspace, nullptr));
  EXPECT_TRUE(isPlainSelection(&d.workspace, d.select({100, 200})));
  EXPECT_FALSE(isPlainSelection(&d.workspace, d.select({100, 300})));
}

TEST(SelectionFrame, FrameSpansTheItemsAndTakesTheOwner) {
  Design d;
  d.add(straight(100, {0, 0}, {2, 1}));
  d.add(arc(200, {10, 0}, 1, 0, kPi / 2));  // quarter: box (10..11, 0..1)
  SelectionOwner owner{1, d.select({100, 200})};
  addSelectionFrame(&d.workspace, &d.view, &owner);
  ASSERT_EQ(d.view.selectionFrames.size(), 1u);
  const SelectionFrame& frame = d.view.selectionFrames[0];
  ASSERT_TRUE(frame.item && frame.item->kind == ItemKind::Section);
  // The frame is a section item made for the purpose, with number and type code 0. Its box joins
  // the line's 0..2 with the arc's 10..11 in x, giving 0..11.
  expectBox(static_cast<const SectionItem*>(frame.item.get())->box, 0, 11, 0, 1);
  EXPECT_EQ(frame.item->number, 0);
  EXPECT_EQ(frame.item->typeCode, 0);
  // The frame keeps the address of the owner, not a copy, so the owner has to live as long as the
  // frame is used.
  EXPECT_EQ(frame.owner, &owner);
  EXPECT_TRUE(frame.path.empty());
  EXPECT_EQ(frame.section.section, nullptr);
}

TEST(SelectionFrame, ClassedSectionFramedByItsOwnBox) {
  // A line and a section holding a small line, the section's own box much
  // wider: a class-992 section gives its box, others their contents.
  struct Case {
    int16_t sectionClass;
    std::initializer_list<int16_t> selected;
    BoundingBox box;
    int16_t frameClass;
  };
  // With the line (0..2, 0..1) selected too, class 992 adds its own box and gives 0..30, 0..5,
  // while class 500 adds the inner line's 21..22, 1..2 and gives 0..22, 0..2. The class passes to
  // the frame only when the 992 section is selected alone.
  const Case cases[] = {
      {992, {100, 400}, {0, 30, 0, 5}, 0},
      {500, {100, 400}, {0, 22, 0, 2}, 0},
      {992, {400}, {20, 30, 0, 5}, 992},
      {500, {400}, {21, 22, 1, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sectionClass);
    Design d;
    d.add(straight(100, {0, 0}, {2, 1}));
    SectionItem* item = newNamedSectionItem("S", 400);
    item->typeCode = c.sectionClass;
    ItemTreeNode* section = d.add(item);
    // The inner line has the same number as the outer one but sits under the section, so selecting
    // 100 from the root still means the outer line.
    d.add(straight(100, {21, 1}, {22, 2}), section);
    // Set by hand to be wider than the contents, so the result shows which of the two boxes was
    // used.
    section->box = {20, 30, 0, 5};
    SelectionOwner owner{1, d.select(c.selected)};
    addSelectionFrame(&d.workspace, &d.view, &owner);
    ASSERT_EQ(d.view.selectionFrames.size(), 1u);
    const SelectionFrame& frame = d.view.selectionFrames[0];
    expectBox(static_cast<const SectionItem*>(frame.item.get())->box, c.box.xmin, c.box.xmax, c.box.ymin,
              c.box.ymax);
    EXPECT_EQ(frame.item->typeCode, c.frameClass);
  }
}

TEST(RedrawRegion, BoxesByKind) {
  // An arc of 0.8 pi about the x axis: its circle's box and the tangent
  // corner at 1 / cos(0.4 pi) = 3.236068 on the axis.
  ItemPtr open(arc(100, {0, 0}, 1, -0.4f * kPi, 0.8f * kPi));
  // A wide arc: the circle's box only.
  ItemPtr wide(arc(100, {0, 0}, 1, -0.46f * kPi, 0.92f * kPi));
  auto* curve = newItemOf<BezierItem>();
  // The curve itself rises only to y = 3 at its middle, so the expected limit of 4 shows that the
  // control points are counted.
  curve->start = {0, 0}, curve->control1 = {0, 4}, curve->control2 = {4, 4}, curve->end = {4, 0};
  ItemPtr bezier(curve);
  struct Case {
    const char* what;
    const Item* item;
    BoundingBox box;
  };
  // Every limit is widened by 0.005: the corner at 3.236068 gives 3.241068. The wide arc's corner
  // would lie at 1 / cos(0.46 pi), about 7.98, and is left out.
  const Case cases[] = {
      {"arc with its corner", open.get(), {-1.005f, 3.241068f, -1.005f, 1.005f}},
      {"wide arc", wide.get(), {-1.005f, 1.005f, -1.005f, 1.005f}},
      {"Bezier with its control points", bezier.get(), {-0.005f, 4.005f, -0.005f, 4.005f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectNode* list = nullptr;
    addItemRedrawRegion(c.item, SectionCursor{}, &list);
    const std::vector<BoundingBox> boxes = boxesOf(list);
    ASSERT_EQ(boxes.size(), 1u);
    expectBox(boxes[0], c.box.xmin, c.box.xmax, c.box.ymin, c.box.ymax);
    freeRectList(&list);
  }
  ItemPtr line(straight(100, {0, 0}, {5, 0}));
  RectNode* list = nullptr;
  addItemRedrawRegion(line.get(), SectionCursor{}, &list);
  EXPECT_EQ(list, nullptr) << "a straight line has no region of its own";
}

TEST(RedrawRegion, SectionGivesItsNineHandles) {
  ItemPtrOf<SectionItem> section(newItemOf<SectionItem>());
  section->box = {0, 10, 0, 4};
  RectNode* list = nullptr;
  // The handles form a grid of three by three over the corners, side middles and centre, each 0.02
  // wide and high about its point.
  addItemRedrawRegion(section.get(), SectionCursor{}, &list);
  std::vector<BoundingBox> boxes = boxesOf(list);
  ASSERT_EQ(boxes.size(), 9u);
  // New boxes go to the head: the last handle (bottom right) comes first.
  expectBox(boxes.front(), 9.99f, 10.01f, -0.01f, 0.01f);
  // The tail is the first handle added, top left at (0, 4); the fifth of nine is the centre, (5,
  // 2).
  expectBox(boxes.back(), -0.01f, 0.01f, 3.99f, 4.01f);
  expectBox(boxes[4], 4.99f, 5.01f, 1.99f, 2.01f);
  freeRectList(&list);
}

TEST(RedrawRegion, OverlappingBoxesMerge) {
  RectNode* list = nullptr;
  addBoxToRectList({0, 2, 0, 2}, &list);
  // The overlap from x = 1 to 2 turns the two boxes into one that spans both, 0..3.
  addBoxToRectList({1, 3, 0, 2}, &list);
  ASSERT_EQ(boxesOf(list).size(), 1u);
  expectBox(list->box, 0, 3, 0, 2);
  addBoxToRectList({5, 6, 0, 2}, &list);
  addBoxToRectList({3, 5, 1, 2}, &list);  // only touches both: kept apart
  EXPECT_EQ(boxesOf(list).size(), 3u);
  // This box misses the middle one, which starts at y = 1. It joins the two ends into 0..6, 0..2,
  // and only that grown box overlaps the middle one, so merging has to go on with the enlarged box
  // until nothing more overlaps.
  addBoxToRectList({2.5f, 5.5f, 0.5f, 0.6f}, &list);  // overlaps both ends
  ASSERT_EQ(boxesOf(list).size(), 1u);
  expectBox(list->box, 0, 6, 0, 2);
  freeRectList(&list);
}

TEST(EraseFrames, FramesLeaveTheirHandlesToRepaint) {
  Design d;
  d.add(straight(100, {0, 0}, {10, 4}));
  SelectionOwner owner{kListBoxOwner, d.select({100})};
  addSelectionFrame(&d.workspace, &d.view, &owner);
  RedrawRegion region;
  eraseSelectionFrames(&d.view, &region);
  EXPECT_TRUE(d.view.selectionFrames.empty());
  // The handle boxes describe everything to repaint, so no full redraw is asked for. Their list
  // passes to the caller, who frees it.
  EXPECT_EQ(region.fullRedraw, 0);
  const std::vector<BoundingBox> boxes = boxesOf(region.boxes);
  ASSERT_EQ(boxes.size(), 9u);
  expectBox(boxes.front(), 9.99f, 10.01f, -0.01f, 0.01f);
  freeRectList(&region.boxes);
}

TEST(EraseHints, HintsWithoutItemsAskForAFullRedraw) {
  EngineView view;
  RedrawRegion region;
  // A box is put in beforehand to show that erasing nothing leaves the region alone, whereas a
  // full redraw drops the list and sets it to null.
  region.boxes = newRectNode();
  EXPECT_FALSE(eraseHints(&view, &region));
  EXPECT_EQ(region.fullRedraw, 0);
  view.constructionLines.push_back({{0, 0}, {0, 5}, "CONX(END(:S,2))"});
  EXPECT_TRUE(eraseHints(&view, &region));
  EXPECT_TRUE(view.constructionLines.empty());
  EXPECT_EQ(region.fullRedraw, 1);
  EXPECT_EQ(region.boxes, nullptr);
  view.constructionLines.push_back({{0, 0}, {0, 5}, "CONY(END(:S,2))"});
  // The region may be null: the hints are still erased and reported, with no repaint request
  // recorded.
  EXPECT_TRUE(eraseHints(&view, nullptr));
  EXPECT_TRUE(view.constructionLines.empty());
}

TEST(NearItems, OutsideTheListOnly) {
  Design d;
  d.add(straight(100, {0, 0}, {10, 0}));
  d.add(straight(200, {0, 0.2f}, {10, 0.2f}));
  d.add(straight(300, {0, 50}, {10, 50}));
  EXPECT_TRUE(nearItemsOutsideList(&d.workspace, &d.view, {5, 0.1f}, 0.5f, d.select({300})));
  EXPECT_FALSE(nearItemsOutsideList(&d.workspace, &d.view, {5, 0.1f}, 0.5f, d.select({200})));
  // Nothing lies within 0.5 of (5, 20), and without a near item the answer is false whatever the
  // list holds.
  EXPECT_FALSE(nearItemsOutsideList(&d.workspace, &d.view, {5, 20}, 0.5f, d.select({300})));
}

}  // namespace selection_frames_test
}  // namespace
}  // namespace engine
