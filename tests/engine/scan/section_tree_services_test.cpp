// Section services above the tree: transforming a section with its
// directional lines reversed, the names of the sections in the current
// section, and adding to an item list by toggling, refused on a locked
// overlay.
#include "engine/scan/section_tree_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/section_tree.h"
#include "../sections/tree_fixture.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace section_tree_services_test {

using testing::numberedLine;
using testing::TreeWorkspace;

using Ranges = std::vector<std::pair<int, int>>;

// Services that work on whole sections are exercised here: moving them, listing their names,
// toggling items in a list, sorting items against a region and handing new items to the view.
// Items are addressed by number in hundredths, so 500 is item 5.00, and an item list keeps one
// entry per section with ranges of such numbers. Several services work through the current
// workspace and view, so tests of those open a context scope first. Small helpers flatten the
// lists into plain values for comparison, a null entry giving no ranges.
Ranges rangesOf(const ItemListEntry* entry) {
  Ranges out;
  for (const NumberRange* r = entry ? entry->ranges : nullptr; r; r = r->next) out.emplace_back(r->first, r->last);
  return out;
}

int entryCount(const ItemList& list) {
  int n = 0;
  for (const ItemListEntry* e = list.first; e; e = e->next) ++n;
  return n;
}

TEST(SectionTreeServices, TransformingReversesDirectionalLinesOnly) {
  TreeWorkspace t;
  ItemTreeNode* sub = t.addSection("SUB", 200);
  Item* bevel = numberedLine(100);  // (0,0) -> (1,1)
  // The type code makes this line a directional one; the plain line below keeps the code it was
  // made with.
  bevel->typeCode = 268;
  t.add(bevel, sub);
  t.add(numberedLine(300, 5.0f));  // (5,0) -> (6,1)
  Transform2D shift = identityTransform();
  shift.ox = 10.0f;
  // The call starts at the root and reaches the line in SUB too.
  transformSectionReversing(&t.workspace, shift, t.root());
  const LineItem* moved = asLine(findItem(findSectionNode(t.root(), 200), 100));
  ASSERT_NE(moved, nullptr);
  // The shift turns (0,0)-(1,1) into (10,0)-(11,1), and swapping the ends gives (11,1)-(10,0).
  EXPECT_FLOAT_EQ(moved->geometry.start.x, 11.0f);  // shifted, then run backwards
  EXPECT_FLOAT_EQ(moved->geometry.start.y, 1.0f);
  EXPECT_FLOAT_EQ(moved->geometry.end.x, 10.0f);
  const LineItem* plain = asLine(findItem(t.root(), 300));
  EXPECT_FLOAT_EQ(plain->geometry.start.x, 15.0f);  // shifted only
  EXPECT_FLOAT_EQ(plain->geometry.end.x, 16.0f);
  // The root's box follows the move and takes in SUB: 10 is the left end of the line there, 16 the
  // plain line's right end, 6 + 10.
  EXPECT_FLOAT_EQ(t.root()->box.xmin, 10.0f);
  EXPECT_FLOAT_EQ(t.root()->box.xmax, 16.0f);
}

// A placement of part 2 in SUB: moved by the shift, and the workspace's
// cached part boxes marked stale (no view); a section without one leaves
// them alone.
TEST(SectionTreeServices, MovingAPartPlacementRefreshesThePartBoxes) {
  TreeWorkspace t;
  setWorkspaceFileName(&t.workspace, "CANVAS");
  CurrentContextScope scope(&t.workspace, nullptr);
  ItemTreeNode* sub = t.addSection("SUB", 200);
  SectionItem* placement = newNamedSectionItem("N1P2", 100);
  placement->external = 1;
  placement->partNumber = 2;
  placement->fileName[0] = 'P';
  t.add(placement, sub);
  ItemTreeNode* plain = t.addSection("PLAIN", 300);
  t.add(numberedLine(100), plain);
  Transform2D shift = identityTransform();
  shift.ox = 5.0f;
  // All marks are cleared first, so a 1 found later can only come from the calls below.
  for (PartEntry& entry : t.workspace.parts) entry.boxStale = 0;
  // The section without a placement has to go first, because moving SUB sets the mark and nothing
  // here clears it again.
  transformSectionReversing(&t.workspace, shift, plain);
  EXPECT_EQ(t.workspace.parts[2].boxStale, 0);
  transformSectionReversing(&t.workspace, shift, sub);
  EXPECT_EQ(t.workspace.parts[2].boxStale, 1);
  const ItemTreeNode* moved = findSectionNode(sub, 100);
  ASSERT_NE(moved, nullptr);
  ASSERT_EQ(moved->kind, kExternalNode);
  // For a placement the shift lands in the reference's own transform, 0 + 5, and not in any line.
  EXPECT_FLOAT_EQ(moved->record->ref->placement.ox, 5.0f);
}

TEST(SectionTreeServices, NamesOfTheSectionsInTheCurrentSection) {
  TreeWorkspace t;
  CurrentContextScope scope(&t.workspace, nullptr);
  t.addSection("L1", 100);
  t.addSection("HIDE", 150);
  t.addSection("DIE", 300);
  t.addSection("LATE", 25200);  // above 251.00
  t.add(numberedLine(200));
  // Class 98 keeps HIDE out of the names although its number is within the limit.
  findSectionNode(t.root(), 150)->record->sectionClass = 98;
  // The old text must be replaced, not added to.
  std::string text = "old";
  sectionNamesText(&text);
  // The names come in number order, without their padding and with one blank between them; the
  // line numbered 200 has no name to give.
  EXPECT_EQ(text, "L1 DIE");
  // DIE holds no sections, so the text becomes empty rather than keeping the last result.
  t.workspace.currentSection.section = findSectionNode(t.root(), 300);
  sectionNamesText(&text);
  EXPECT_EQ(text, "");
}

TEST(SectionTreeServices, ToggleAddsInOrderAndTakesOutSplittingRanges) {
  TreeWorkspace t;
  t.addSection("SUB", 500);
  SectionCursor top, inner;
  initSectionCursor(t.root(), &top);
  initSectionCursor(findSectionNode(t.root(), 500), &inner);
  ItemList list;
  // The result tells what the toggle did: 1 for a number added, 2 for one taken out.
  EXPECT_EQ(toggleItemListElement(top, 300, &list), 1);
  EXPECT_EQ(toggleItemListElement(top, 100, &list), 1);
  // A number from another section opens a second entry instead of joining the ranges of the first.
  EXPECT_EQ(toggleItemListElement(inner, 200, &list), 1);
  ASSERT_EQ(entryCount(list), 2);
  EXPECT_EQ(rangesOf(list.first), (Ranges{{100, 100}, {300, 300}}));
  EXPECT_EQ(rangesOf(list.first->next), (Ranges{{200, 200}}));
  // Taking out of a wider range splits it, or moves its ends.
  list.first->ranges->last = 250;
  EXPECT_EQ(toggleItemListElement(top, 200, &list), 2);
  EXPECT_EQ(rangesOf(list.first), (Ranges{{100, 199}, {201, 250}, {300, 300}}));
  // Numbers at the ends of a range only shorten it: 100..199 becomes 101..199, and 201..250
  // becomes 201..249.
  EXPECT_EQ(toggleItemListElement(top, 100, &list), 2);
  EXPECT_EQ(toggleItemListElement(top, 250, &list), 2);
  EXPECT_EQ(rangesOf(list.first), (Ranges{{101, 199}, {201, 249}, {300, 300}}));
  // The last number of an entry takes the entry with it.
  EXPECT_EQ(toggleItemListElement(inner, 200, &list), 2);
  EXPECT_EQ(entryCount(list), 1);
  // The root's entry is still in the list and is released here.
  releaseItemList(&list.first);
}

TEST(SectionTreeServices, ALockedOverlayIsNotAddedTo) {
  TreeWorkspace t;
  t.addSection("O3", 300);
  t.addSection("O4", 400);
  // Locks are indexed by overlay number, so 3 locks O3, whose section is numbered 300.
  t.workspace.overlayLocks[3] = 1;
  SectionCursor locked, open;
  initSectionCursor(findSectionNode(t.root(), 300), &locked);
  initSectionCursor(findSectionNode(t.root(), 400), &open);
  // The cursors were set up from a section alone, so the workspace that holds the locks is filled
  // in by hand.
  locked.workspace = open.workspace = &t.workspace;
  ItemList list;
  // A refusal gives 0 and leaves the list untouched, which sets it apart from the 1 and 2 of a
  // toggle.
  EXPECT_EQ(addItemToListUnlessLocked(&list, locked, 100), 0);
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(addItemToListUnlessLocked(&list, open, 100), 1);
  // The second call for the same item takes it out again, and the emptied entry goes with it.
  EXPECT_EQ(addItemToListUnlessLocked(&list, open, 100), 2);
  EXPECT_EQ(list.first, nullptr);
}

// Spreads each range into its single numbers, entry by entry. A range running on over numbers
// without an item would show up as extra values, so the comparison also catches ranges that are
// too wide.
std::vector<int> numbersIn(const ItemList& list) {
  std::vector<int> out;
  for (const ItemListEntry* e = list.first; e; e = e->next)
    for (const NumberRange* r = e->ranges; r; r = r->next)
      for (int n = r->first; n <= r->last; ++n) out.push_back(n);
  return out;
}

// The region is the square 0..10; items inside, leaving, entering, crossing
// it with both ends outside, on its edge, far off, and a text and a
// construction line inside.
TEST(SectionTreeServices, ItemsSortedByTheirEndsAgainstARegion) {
  TreeWorkspace t;
  std::unique_ptr<EngineView> view(newEngineView());
  CurrentContextScope scope(&t.workspace, view.get());
  initItemFilter(&view->filter);
  // The view brings both the filter and the section to sort, so its filter is initialised and its
  // target cursor set on the root, with the workspace added.
  initSectionCursor(t.root(), &view->targetCursor);
  view->targetCursor.workspace = &t.workspace;
  t.add(testkit::line({1, 1}, {2, 2}, {.type = 0, .number = 100}));
  t.add(testkit::line({5, 5}, {15, 5}, {.type = 0, .number = 200}));
  t.add(testkit::line({15, 6}, {5, 6}, {.type = 0, .number = 300}));
  t.add(testkit::line({-5, 3}, {15, 3}, {.type = 0, .number = 400}));
  t.add(testkit::line({0, 0}, {0, 5}, {.type = 0, .number = 500}));
  t.add(testkit::line({50, 50}, {51, 51}, {.type = 0, .number = 600}));
  auto* text = newItemOf<TextItem>();
  text->number = 700;
  text->placement.position = {3, 3};
  t.add(text);
  auto* con = newItemOf<ConItem>();
  con->number = 800;
  con->point = {4, 4};
  con->vector = {1, 0};
  t.add(con);
  // Dimensions go by their first two defining points: both inside, then
  // the second outside.
  for (auto [n, to] : {std::pair{int16_t(900), Point2D{8, 2}}, {int16_t(1000), Point2D{12, 2}}}) {
    DimensionItem* dimension = newDimensionItem(ItemKind::Distance);
    dimension->number = n;
    dimension->points = {Point2D{2, 2}, to, Point2D{2, 1}, Point2D{to.x, 1}};
    // The text position is inside the region for both dimensions, so it cannot be what tells them
    // apart.
    dimension->placement.position = {5, 1};
    t.add(dimension);
  }
  Item* region = nullptr;
  const Point2D corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  // Each side goes in front of the list, so the loop runs backwards to leave the sides in path
  // order. The first corner is repeated as the fifth, which closes the square and keeps i + 1
  // within the array.
  for (int i = 3; i >= 0; --i) {
    Item* side = testkit::line(corners[i], corners[i + 1], {.type = 0, .number = 0});
    side->next = region;
    region = side;
  }
  ItemList inside, leaving, entering;
  const RegionItemLists lists{&inside, &leaving, &entering};
  classifyItemsByRegion(&t.workspace, view.get(), region, false, false, false, false, lists);
  EXPECT_EQ(numbersIn(inside), (std::vector<int>{100, 500, 700, 900}));
  // Leaving means that the first point is inside and the second outside: item 200 runs from x 5 to
  // 15, and dimension 1000 has its points at x 2 and 12.
  EXPECT_EQ(numbersIn(leaving), (std::vector<int>{200, 1000}));
  EXPECT_EQ(numbersIn(entering), std::vector<int>{300});
  // The lists are passed again with their old content, and the result shows that a call replaces
  // it. The flag now set drops text 700 and dimension 900.
  classifyItemsByRegion(&t.workspace, view.get(), region, true, false, false, false, lists);
  EXPECT_EQ(numbersIn(inside), (std::vector<int>{100, 500}));  // lines only
  // Without a section "TEMPDIMS" there is nothing to sort.
  classifyItemsByRegion(&t.workspace, view.get(), region, false, false, false, true, lists);
  // The lists are emptied even when there is nothing to sort, so no earlier numbers remain.
  EXPECT_EQ(inside.first, nullptr);
  EXPECT_EQ(leaving.first, nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // The region stays with the caller through all the calls.
  freeItemList(&region);
}

// In a workspace without parts the overlay locks narrow the view's filter:
// of two lines inside the region, the one in the locked overlay O3 is left
// out.
TEST(SectionTreeServices, RegionSortingLeavesLockedOverlaysOut) {
  TreeWorkspace t;
  t.workspace.mode = 1;
  setLayerCount(&t.workspace, 4);
  std::unique_ptr<EngineView> view(newEngineView());
  CurrentContextScope scope(&t.workspace, view.get());
  initItemFilter(&view->filter);
  initSectionCursor(t.root(), &view->targetCursor);
  view->targetCursor.workspace = &t.workspace;
  for (int n = 1; n <= 4; ++n) {
    ItemTreeNode* overlay = t.addSection(("O" + std::to_string(n)).c_str(), int16_t(n * 100));
    // The lines run at heights 3 and 4, both well inside the region, so only the lock can separate
    // them.
    if (n >= 3) t.add(testkit::line({1, float(n)}, {2, float(n)}, {.type = 0, .number = 100}), overlay);
  }
  t.workspace.overlayLocks[3] = 1;
  Item* region = nullptr;
  const Point2D corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  for (int i = 3; i >= 0; --i) {
    Item* side = testkit::line(corners[i], corners[i + 1], {.type = 0, .number = 0});
    side->next = region;
    region = side;
  }
  ItemList inside, leaving, entering;
  classifyItemsByRegion(&t.workspace, view.get(), region, false, false, false, false,
                        RegionItemLists{&inside, &leaving, &entering});
  // Entries are kept per section, so a single entry already shows that O3 gave nothing.
  ASSERT_EQ(entryCount(inside), 1);
  EXPECT_EQ(inside.first->cursor.section, findSectionNode(t.root(), 400));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  releaseItemList(&inside.first);
  freeItemList(&region);
}

// A view numbering its new items from 5.00 in steps of 1.00 into the root.
struct NumberingView : TreeWorkspace {
  std::unique_ptr<EngineView> view{newEngineView()};
  // The scope takes the view's pointer, so the view must be declared before it. Members are
  // destroyed in reverse order, which ends the scope before the view is freed.
  CurrentContextScope scope{&workspace, view.get()};
  NumberingView() {
    initItemFilter(&view->filter);
    initSectionCursor(root(), &view->targetCursor);
    view->targetCursor.workspace = &workspace;
    // This flag switches the numbering on; with it at 0 a new item is refused.
    view->flags[1] = 1;
    view->viewItemNumber = 500;
    view->viewNumberStep = 100;
  }
};

TEST(SectionTreeServices, NewItemsForTheViewAreNumberedPlacedAndRedrawn) {
  NumberingView t;
  t.add(numberedLine(900));
  // The items come in with number 0 and get the view's next number, first 500 and then 600. Both
  // are placed in front of the 900 already there.
  ASSERT_TRUE(addItemToView(testkit::line({1, 1}, {3, 2}, {.type = 0, .number = 0})));
  ASSERT_TRUE(addItemToView(testkit::line({4, 1}, {6, 2}, {.type = 0, .number = 0})));
  EXPECT_EQ(testing::directNumbers(t.root()), (std::vector<int>{500, 600, 900}));
  // Two items at a step of 100 move the next number from 500 to 700.
  EXPECT_EQ(t.view->viewItemNumber, 700);
  // Without numbering the item is refused and freed.
  t.view->flags[1] = 0;
  EXPECT_FALSE(addItemToView(testkit::line({1, 1}, {3, 2}, {.type = 0, .number = 0})));
  EXPECT_EQ(engineStatus().statusCode.trimmed(), "UILCUR");
  // The status is shared by the whole engine, so the expected error is cleared before another test
  // checks for a blank one.
  engineStatus().statusCode.clear();
}

TEST(SectionTreeServices, QueuedItemsKeepTheirSectionAndPath) {
  NumberingView t;
  ItemTreeNode* sub = t.addSection("SUB", 700);
  SectionCursor cursor;
  initSectionCursor(sub, &cursor);
  cursor.workspace = &t.workspace;
  ItemPtr line(testkit::line({0, 0}, {1, 0}, {.type = 0, .number = 300}));
  Item* endItem = nullptr;
  ASSERT_TRUE(newItem(&endItem, 0));
  ItemPtr end(endItem);
  // The END is given a number on purpose, to show below that its queue entry still says 0.
  end->number = 400;
  EXPECT_TRUE(queueItemForView(*line, cursor));
  EXPECT_TRUE(queueItemForView(*end, cursor));
  ASSERT_EQ(t.view->drawQueue.size(), 2u);
  const QueuedViewItem& first = t.view->drawQueue.front();
  // The queue holds a copy, so the caller keeps its own item and still has to free it.
  EXPECT_NE(first.item.get(), line.get());
  EXPECT_EQ(first.number, 300);
  EXPECT_EQ(first.section, sub);
  EXPECT_EQ(first.external, nullptr);
  // The path names the sections below the root, each with a colon in front.
  EXPECT_EQ(stringToStd(first.path), ":SUB");
  EXPECT_EQ(t.view->drawQueue.back().number, 0);  // an END
  // The view still exists, but this inner scope makes no view current, and that is enough for the
  // call to fail.
  CurrentContextScope none(&t.workspace, nullptr);
  EXPECT_FALSE(queueItemForView(*line, cursor));
}

}  // namespace section_tree_services_test
}  // namespace
}  // namespace engine
