// The measuring entries on a small design: a 20 x 10 rectangle of cutting
// rules in section "S" with a text beside it; the box of a section and of its
// texts, the rule length of a section path, the area and cut length of the
// design's loops; and the points a point drag collects.
#include "frontend/measure_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/list_building.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "frontend/selection_move_entries.h"
#include "frontend/item_type_entries.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace measure_entries_test {

class MeasureEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    constructWorkspace(&workspace);
    workspace.root = newNamedSectionNode("");
    setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
    Item* items = boxToItemList(BoundingBox{0, 20, 0, 10}, 1).release();
    auto* text = newItemOf<TextItem>();
    packStdString("LID", &text->text);
    text->placement.position = {30, 2};
    text->placement.size = 4;
    text->placement.width = 9;
    text->placement.height = 4;
    text->justification = 7;  // the middle of its bottom edge at the position
    appendItem(&items, text);
    ItemTreeNode* node = nullptr;
    buildItemTreeIn(&workspace, &items, 100, &node);
    design = defineSection(node, "S", 200, workspace.root);
    setSectionCursor(&workspace, design, &cursor);
    view.reset(newEngineView());
  }
  void TearDown() override {
    view.reset();
    releaseWorkspace(&workspace);
    engineStatus().statusCode.clear();
  }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
  ItemTreeNode* design = nullptr;
  SectionCursor cursor;
};

TEST_F(MeasureEntries, TheBoxOfASectionAndOfItsTextsAlone) {
  BoundingBox texts;
  std::vector<int16_t> marked;
  const BoundingBox all = engineCollectTextItems(&workspace, view.get(), cursor, &texts, &marked);
  EXPECT_NEAR(all.xmin, 0.0f, kPointTolerance);
  EXPECT_NEAR(all.ymin, 0.0f, kPointTolerance);
  EXPECT_NEAR(all.ymax, 10.0f, kPointTolerance);
  EXPECT_NEAR(all.xmax, 34.5f, kPointTolerance);  // the text reaches 30 + 9 / 2
  EXPECT_NEAR(texts.xmin, 25.5f, kPointTolerance);
  EXPECT_NEAR(texts.xmax, 34.5f, kPointTolerance);
  EXPECT_NEAR(texts.ymin, 2.0f, kPointTolerance);
  EXPECT_NEAR(texts.ymax, 6.0f, kPointTolerance);
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0], 500);  // after the four sides
  EXPECT_EQ(currentWorkspace(), nullptr);

  // A status pending at the start: blanked, nothing collected.
  engineStatus().statusCode.set("UIDMIS");
  const BoundingBox none = engineCollectTextItems(&workspace, view.get(), cursor, &texts, &marked);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_GT(none.xmin, none.xmax);
  EXPECT_TRUE(marked.empty());
}

TEST_F(MeasureEntries, RuleLengthOfASectionPathAndAreaAndCutLengthOfTheLoops) {
  double length = -1;
  ASSERT_TRUE(engineDesignRuleLengths(&workspace, view.get(), ":S", &length));
  EXPECT_NEAR(length, 60.0, kPointTolerance);  // 2 x 20 + 2 x 10
  EXPECT_FALSE(engineDesignRuleLengths(&workspace, view.get(), ":NONE", &length));
  EXPECT_EQ(length, 0.0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  float area = 0, net = 0, cut = 0;
  Item* loops = nullptr;
  EXPECT_TRUE(enginePartAreaAndLength(&workspace, view.get(), &area, &net, &cut, &loops));
  ItemListPtr owned(loops);
  EXPECT_NEAR(area, 200.0f, 0.01f);
  EXPECT_NEAR(net, 200.0f, 0.01f);
  EXPECT_NEAR(cut, 60.0f, 0.01f);
  EXPECT_NE(owned.get(), nullptr);
  // Without the loops asked for they are freed (the sanitiser sees a leak).
  EXPECT_TRUE(enginePartAreaAndLength(&workspace, view.get(), &area, nullptr, &cut, nullptr));
  EXPECT_NEAR(cut, 60.0f, 0.01f);
}

// Without the loops asked for, the output object highlights the loops of
// the current item type: the rectangle as an outer loop, a square inside it
// as a hole; the lines of another type make none.
TEST_F(MeasureEntries, TheCurrentTypesLoopsBecomeTheHighlightLoops) {
  Item* more = testkit::square(5, 3, 4, false, 1);
  (void)appendItemChain(testkit::path({{22, 0}, {26, 0}, {26, 4}}, 2), &more);
  ItemTreeNode* node = nullptr;
  buildItemTreeIn(&workspace, &more, 100, &node);
  defineSection(node, "H", 300, workspace.root);
  engineSetCurrentItemType(&workspace, 1);
  float area = 0, cut = 0;
  (void)enginePartAreaAndLength(&workspace, view.get(), &area, nullptr, &cut, nullptr);
  std::vector<PartHighlightLoop>& loops = view->partHighlightLoops;
  ASSERT_EQ(loops.size(), 2u);
  std::vector<std::pair<int, float>> kinds;  // kind and the loop's box width
  for (const PartHighlightLoop& loop : loops) {
    BoundingBox box;
    itemListBox(loop.items, &box);
    kinds.emplace_back(loop.kind, box.xmax - box.xmin);
    EXPECT_EQ(loop.part, 0);
  }
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds[0].first, 22);
  EXPECT_NEAR(kinds[0].second, 20.0f, kPointTolerance);
  EXPECT_EQ(kinds[1].first, 23);
  EXPECT_NEAR(kinds[1].second, 4.0f, kPointTolerance);

  engineSetCurrentItemType(&workspace, 2);
  (void)enginePartAreaAndLength(&workspace, view.get(), &area, nullptr, &cut, nullptr);
  EXPECT_TRUE(view->partHighlightLoops.empty()) << "an open path closes no loop";
}

// The copies of the texts are marked in a list record.
TEST_F(MeasureEntries, TheTextCopiesAreMarkedInTheListRecord) {
  BoundingBox texts;
  ItemList record;
  (void)engineCollectTextItems(&workspace, view.get(), cursor, &texts, nullptr, &record);
  ASSERT_NE(record.first, nullptr);
  EXPECT_EQ(record.first->cursor.section, design);
  ASSERT_NE(record.first->ranges, nullptr);
  EXPECT_EQ(record.first->ranges->first, 500);
  EXPECT_EQ(record.first->ranges->last, 500);
  EXPECT_EQ(record.first->ranges->next, nullptr);
  releaseItemList(&record.first);
}

// A point drag collects its points with the distance from the one before;
// the start state frees them.
TEST_F(MeasureEntries, ADragRecordCollectsPointsAndStartsAgainEmpty) {
  DragRecord record;
  engineNewDragInfo(&record);
  for (Point2D p : {Point2D{0, 0}, Point2D{3, 4}, Point2D{3, 10}})
    engineAddDragPoint(&workspace, view.get(), &record, p);
  std::vector<float> lengths;
  std::vector<int> numbers;
  for (const Item* item = record.items; item; item = item->next) {
    lengths.push_back(asLine(item)->geometry.length);
    numbers.push_back(item->number);
    EXPECT_EQ(asLine(item)->geometry.start.x, asLine(item)->geometry.end.x);
  }
  EXPECT_EQ(lengths, (std::vector<float>{0, 5, 6}));
  EXPECT_EQ(numbers, (std::vector<int>{100, 200, 300}));
  record.kind = kDragMove;
  record.copyOption = 1;
  (void)setDragRecordLimits(&record, 7, 1, 2);
  engineInitSelectInfo(&workspace, view.get(), &record);
  EXPECT_EQ(record.items, nullptr);
  EXPECT_EQ(record.kind, kDragNone);
  EXPECT_EQ(record.copyOption, 0);
  EXPECT_EQ(record.limit, 0);
  EXPECT_EQ(currentWorkspace(), nullptr);
}

// The drag steps keep the workspace and output object current when told to;
// a point step moves the last point, an item step gives the moved items, and
// the explode step leaves the text as its pieces.
TEST_F(MeasureEntries, DragStepsKeepTheirContextWhenToldAndMoveWhatIsDragged) {
  DragRecord record;
  engineNewDragInfo(&record);
  EXPECT_EQ(engineDragPointStep(&workspace, view.get(), &record, {1, 1}, false), 0.0f);
  EXPECT_EQ(currentWorkspace(), &workspace);
  EXPECT_EQ(currentView(), view.get());
  setCurrentContext(nullptr, nullptr);
  engineAddDragPoint(&workspace, view.get(), &record, {1, 1});
  EXPECT_FLOAT_EQ(engineDragPointStep(&workspace, view.get(), &record, {4, 5}, true), 5.0f);
  EXPECT_EQ(currentWorkspace(), nullptr);
  EXPECT_FLOAT_EQ(asLine(record.items->next)->geometry.end.x, 4.0f);

  engineFreeSelectToolItems(&record);
  record.items = boxToItemList(BoundingBox{0, 2, 0, 1}, 1).release();
  record.kind = kDragMove;
  record.referencePoint = {0, 0};
  ItemListPtr moved(engineDragItemStep(&workspace, view.get(), &record, {10, 3}, true));
  ASSERT_NE(moved.get(), nullptr);
  BoundingBox box;
  itemListBox(moved.get(), &box);
  EXPECT_NEAR(box.xmin, 10.0f, kPointTolerance);
  EXPECT_NEAR(box.ymax, 4.0f, kPointTolerance);
  EXPECT_EQ(currentWorkspace(), nullptr);

  auto* text = newItemOf<TextItem>();
  packStdString("A\nB", &text->text);
  text->placement.size = 2;
  appendItem(&record.items, text);
  engineExplodeDragItem(&workspace, view.get(), &record, true);
  int lines = 0, texts = 0;
  for (const Item* item = record.items; item; item = item->next) {
    lines += item->kind == ItemKind::Line;
    texts += item->kind == ItemKind::Text;
  }
  EXPECT_EQ(lines, 4);
  EXPECT_GE(texts, 1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

// The drag state gives back what it holds; an empty one answers 1 as well.
TEST_F(MeasureEntries, TheDragStateIsEmptiedAndAnswersOne) {
  DragStateRecord state;
  EXPECT_EQ(engineResetDragState(&state), 1);
  ItemList list;
  initItemList(0, &list);
  ASSERT_EQ(engineToggleListItem(&workspace, view.get(), cursor, 200, &list), 1);
  state.entries = list.first;
  state.rectangles.push_back(BoundingBox{0, 1, 0, 1});
  state.counters[0] = 3;
  state.flag = 1;
  EXPECT_EQ(engineResetDragState(&state), 1);
  EXPECT_EQ(state.entries, nullptr);
  EXPECT_TRUE(state.rectangles.empty());
  EXPECT_EQ(state.counters[0], 0);
  EXPECT_EQ(state.flag, 0);
  EXPECT_EQ(engineResetDragState(nullptr), 0);
}

// A dragged item goes back in place of its own number; one the drag made
// (kind 20) is added; an item whose number the section lacks is not
// committed. A copy to a cursor goes after the section's last entry.
TEST_F(MeasureEntries, ADraggedItemIsCommittedInPlaceOrAddedAndACopyGoesAfterTheLast) {
  DragItemRecord record;
  record.cursor = cursor;
  record.item = copyItem(findItem(design, 100));
  record.item->next = nullptr;
  record.item->typeCode = 2;  // the change the drag made
  ASSERT_TRUE(engineCommitDragItem(&workspace, view.get(), &record));
  EXPECT_EQ(record.changed, 1);
  EXPECT_EQ(findItem(design, 100)->typeCode, 2);

  record.changed = 0;
  record.item->number = 9900;
  EXPECT_FALSE(engineCommitDragItem(&workspace, view.get(), &record));
  EXPECT_EQ(record.changed, 0);
  EXPECT_EQ(findItem(design, 9900), nullptr);
  record.kind = kDragItemMade;
  EXPECT_TRUE(engineCommitDragItem(&workspace, view.get(), &record));
  EXPECT_EQ(record.changed, 1);
  EXPECT_NE(findItem(design, 9900), nullptr);

  DragItemRecord marked;
  ASSERT_TRUE(engineCopyItemToCursor(&workspace, view.get(), findItem(design, 500), cursor, &marked));
  EXPECT_EQ(marked.changed, 1);
  const Item* copied = findItem(design, 10000);
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->kind, ItemKind::Text);
  EXPECT_EQ(stringToStd(static_cast<const TextItem*>(copied)->text), "LID");
  EXPECT_EQ(currentWorkspace(), nullptr);
}

// The toggle adds an item of the section to the list and takes it out again.
TEST_F(MeasureEntries, ToggleAddsAnItemAndTakesItOut) {
  ItemList list;
  initItemList(0, &list);
  EXPECT_EQ(engineToggleListItem(&workspace, view.get(), cursor, 200, &list), 1);
  ASSERT_NE(list.first, nullptr);
  EXPECT_EQ(engineToggleListItem(&workspace, view.get(), cursor, 200, &list), 2);
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(engineToggleListItem(&workspace, view.get(), cursor, 200, nullptr), 0);
  releaseItemList(&list.first);
}

// Marking adds what the record does not select yet and keeps what it does.
TEST_F(MeasureEntries, MarkingAddsOnlyWhatTheRecordLacks) {
  ItemList record;
  initItemList(0, &record);
  ASSERT_EQ(engineToggleListItem(&workspace, view.get(), cursor, 200, &record), 1);
  ItemListPtr items(copyItem(findItem(design, 100)));
  items.get()->next = copyItem(findItem(design, 200));
  EXPECT_EQ(engineMarkItemsInRecord(&workspace, view.get(), items.get(), cursor, &record), 1);
  EXPECT_EQ(itemListText(record.first, 200), "(:S,1,2)");
  // The elements of a list: items 3.00 to 5.00 of the section.
  ItemListEntry* list = newItemListEntryFor(cursor, 300);
  list->ranges->last = 500;
  EXPECT_EQ(engineMarkItemListInRecord(&workspace, view.get(), list, &record), 3);
  EXPECT_EQ(engineMarkItemListInRecord(&workspace, view.get(), list, &record), 0);
  EXPECT_EQ(itemListText(record.first, 200), "(:S,1,2,3,4,5)");
  releaseItemList(&list);
  releaseItemList(&record.first);
}

}  // namespace measure_entries_test
}  // namespace
}  // namespace engine
