// Items drawn and erased in a view between repaints, checked pixel by pixel
// on a raster surface against a full repaint of the view.
#include "engine/design_plot/single_items.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/design_plot/pending_repaint.h"
#include "engine/geometry/segments.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "pal/qt_gdi/raster_dc.h"
#include "platform/status_codes.h"
#include "tests/engine/design_plot/raster_view_fixture.h"

namespace engine {
namespace {
namespace single_items_test {

using testing::kPaper;
using testing::kSide;
using testing::line;
using SingleItems = testing::RasterViewTest;

// A line added to the design and drawn alone gives the pixels a repaint of
// the whole design gives: in the view's section, one section down, and in
// a colour section of class 1005 (drawn in colour 5 as the repaint draws it).
TEST_F(SingleItems, DrawnItemMatchesAFullRepaint) {
  t.add(line(100, {5, 5}, {40, 5}));
  ItemTreeNode* below = t.addSection("SUB", 5000);
  ItemTreeNode* coloured = t.addSection("RED", 6000);
  coloured->record->sectionClass = 1005;
  struct Case {
    const char* name;
    ItemTreeNode* section;
  } cases[] = {{"view section", t.root()}, {"section below", below}, {"colour section", coloured}};
  int16_t number = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pal::RasterDc before(kSide, kSide, kPaper), incremental(kSide, kSide, kPaper), full(kSide, kSide, kPaper);
    repaint(before);
    repaint(incremental);
    LineItem* added = line(number, {5, 20.0f + number / 50.0f}, {50, 50});
    number = static_cast<int16_t>(number + 100);
    t.add(added, c.section);
    drawItemInView(cursorAt(c.section), *added, false);
    flush();
    repaint(full);
    EXPECT_GT(inked(full), inked(before));
    EXPECT_TRUE(samePixels(incremental, full));
  }
}

// Erasing a line takes its pixels away: what is left is a repaint of the
// design without it. Erasing a line also draws away the items queued on the
// view, which leaves the queue empty.
TEST_F(SingleItems, ErasedItemMatchesARepaintWithoutIt) {
  t.add(line(100, {5, 5}, {40, 5}));
  LineItem* doomed = line(200, {5, 30}, {50, 50});
  t.add(doomed);
  view->drawQueue.emplace_back();
  pal::RasterDc incremental(kSide, kSide, kPaper), full(kSide, kSide, kPaper);
  repaint(incremental);
  const int withBoth = inked(incremental);
  drawItemInView(view->sectionCursor, *doomed, true);
  flush();
  EXPECT_TRUE(view->drawQueue.empty());
  EXPECT_EQ(view->plot->eraseMode, 0);
  deleteItemByNumber(t.root(), 200);
  repaint(full);
  EXPECT_LT(inked(full), withBoth);
  EXPECT_TRUE(samePixels(incremental, full));
}

// Erasing on a device other than the screen leaves "ADVERS" and draws the
// item normally.
TEST_F(SingleItems, EraseOffTheScreenLeavesAdversAndDraws) {
  LineItem* item = line(100, {5, 5}, {40, 40});
  t.add(item);
  pal::RasterDc dc(kSide, kSide, kPaper);
  drawOn(dc);
  view->plot->mode = kDeviceModeDriver;
  EXPECT_FALSE(setEraseMode(view->plot, true));
  EXPECT_EQ(engineStatus().statusCode, status::ADVERS);
  EXPECT_EQ(view->plot->eraseMode, 0);
  view->plot->mode = kDeviceModeScreen;
  EXPECT_TRUE(setEraseMode(view->plot, true));
  EXPECT_EQ(view->plot->eraseMode, 1);
}

// What the view does not show is not drawn: after a plot whose item scan
// was special; an item outside the view filter's item ranges in the view's
// own section (the same item one section down is drawn); a section the
// view's section does not hold.
TEST_F(SingleItems, HiddenItemsAreNotDrawn) {
  LineItem* top = line(200, {5, 5}, {40, 40});
  t.add(top);
  ItemTreeNode* below = t.addSection("SUB", 5000);
  LineItem* inner = line(200, {5, 40}, {40, 5});
  t.add(inner, below);
  pal::RasterDc dc(kSide, kSide, kPaper);
  drawOn(dc);

  view->display1.specialScan = 1;
  drawItemInView(view->sectionCursor, *top, false);
  flush();
  EXPECT_EQ(inked(dc), 0);
  view->display1.specialScan = 0;

  setFilterCategoryValue(kCatItems, 500, &view->filter);
  drawItemInView(view->sectionCursor, *top, false);
  flush();
  EXPECT_EQ(inked(dc), 0);
  drawItemInView(cursorAt(below), *inner, false);
  flush();
  EXPECT_GT(inked(dc), 0);

  resetItemFilter(&view->filter);
  pal::RasterDc other(kSide, kSide, kPaper);
  drawOn(other);
  view->sectionCursor = cursorAt(below);
  drawItemInView(cursorAt(t.root()), *top, false);
  flush();
  EXPECT_EQ(inked(other), 0);
}

// The queue is emptied even when no workspace is shown.
TEST_F(SingleItems, QueuedItemsAreDroppedWithoutAWorkspace) {
  view->drawQueue.emplace_back();
  view->drawQueue.emplace_back();
  scope.reset();
  CurrentContextScope none(nullptr, view.get());
  drawQueuedItems(nullptr, view.get());
  EXPECT_TRUE(view->drawQueue.empty());
}

// A queued entry of item 2.00 as it was highlighted (a copy at its old
// place), a line of its own, or an entry that expires at the next check.
QueuedViewItem queued(ItemTreeNode* section, int16_t number, Item* copy) {
  QueuedViewItem entry;
  entry.section = section;
  entry.number = number;
  entry.item.reset(copy);
  return entry;
}

QueuedViewItem ownLine(int32_t expiry) {
  QueuedViewItem entry;
  entry.secondText = "CONX(END(:S,2))";
  entry.line = straightSegment({1, 1}, {1, 50});
  entry.expiry = expiry;
  return entry;
}

// Unhighlighting an item draws its old look away and its current one in:
// the screen ends as a repaint of the design. Lines of their own stay; with
// one queued, the expiry check runs and its removals count.
TEST_F(SingleItems, UnhighlightItemDrawsAwayAndRunsTheExpiryCheck) {
  LineItem* now = line(200, {5, 30}, {50, 50});
  t.add(now);
  pal::RasterDc incremental(kSide, kSide, kPaper), full(kSide, kSide, kPaper);
  repaint(full);
  repaint(incremental);
  // The item as it was highlighted, drawn where it was before it moved.
  LineItem* before = line(200, {5, 10}, {50, 20});
  highlightItem(nullptr, *before, false);
  view->drawQueue.push_back(queued(t.root(), 200, before));
  view->drawQueue.push_back(ownLine(0));
  EXPECT_TRUE(unhighlightItem(nullptr, view->sectionCursor, 200));
  flush();
  EXPECT_TRUE(samePixels(incremental, full));
  ASSERT_EQ(view->drawQueue.size(), 1u);
  EXPECT_FALSE(view->drawQueue.front().secondText.empty());

  struct Case {
    const char* name;
    std::vector<int32_t> ownExpiries;  // lines of their own
    int32_t plainExpiry;               // a further entry of another item
    bool removed;
    size_t left;
  } cases[] = {
      {"nothing matches, nothing expires", {0}, 0, false, 2},
      {"an entry expiring at the next check goes", {0}, -1, true, 1},
      {"a line of its own with a command count goes", {7, 0}, 0, true, 2},
      {"without lines of their own no check runs", {}, -1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->drawQueue.clear();
    for (int32_t expiry : c.ownExpiries) view->drawQueue.push_back(ownLine(expiry));
    QueuedViewItem other = queued(t.root(), 300, nullptr);
    other.expiry = c.plainExpiry;
    view->drawQueue.push_back(std::move(other));
    EXPECT_EQ(unhighlightItem(nullptr, view->sectionCursor, 200), c.removed);
    EXPECT_EQ(view->drawQueue.size(), c.left);
  }
}

// A range of item numbers drawn into the view gives the pixels of a repaint
// of a design that holds only those items; a current section that neither
// holds nor lies in the view's draws nothing.
TEST_F(SingleItems, ItemRangeDrawsOnlyThoseItems) {
  t.add(line(100, {5, 5}, {40, 5}));
  t.add(line(200, {5, 30}, {50, 50}));
  t.add(line(300, {30, 5}, {30, 50}));
  pal::RasterDc ranged(kSide, kSide, kPaper), expected(kSide, kSide, kPaper);
  drawOn(ranged);
  drawItemRangeInView(200, 300);
  flush();
  EXPECT_EQ(view->rangeDrawn, 1);
  EXPECT_TRUE(view->filter.categories == nullptr);
  deleteItemByNumber(t.root(), 100);
  repaint(expected);
  EXPECT_GT(inked(expected), 0);
  EXPECT_TRUE(samePixels(ranged, expected));

  ItemTreeNode* left = t.addSection("LEFT", 5000);
  ItemTreeNode* right = t.addSection("RIGHT", 6000);
  t.add(line(100, {5, 5}, {50, 50}), right);
  view->sectionCursor = cursorAt(left);
  t.workspace.currentSection = cursorAt(right);
  pal::RasterDc none(kSide, kSide, kPaper);
  drawOn(none);
  drawItemRangeInView(100, 100);
  flush();
  EXPECT_EQ(inked(none), 0);
}

}  // namespace single_items_test
}  // namespace
}  // namespace engine
