// Loops stored under sections, section runs and the hole merge of mode 0.
#include "engine/kernel/loop_storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace {
namespace loop_storage_test {

using namespace engine;
using engine::testing::directNumbers;
using engine::testing::nameOf;
using engine::testing::TreeWorkspace;

// The lines of these tests: type 1 with pen 1.
const testkit::LineFields kPenned{.pen = 1};

// Items added to a section one after the other, numbered from `first`.
void addAll(TreeWorkspace& ws, Item* list, ItemTreeNode* section, int16_t first = 100) {
  // The head is moved on and the link cleared before the add, because the item would otherwise
  // reach the section with the rest of its chain attached. Numbers climb by 100, so a square added
  // with the default start holds 100, 200, 300 and 400. The 16-bit number limits a list started at
  // 100 to 327 items: the last gets 32700, and the next step would pass 32767.
  int16_t n = first;
  while (list) {
    Item* item = list;
    list = list->next;
    item->next = nullptr;
    item->number = n;
    n = static_cast<int16_t>(n + 100);
    ws.add(item, section);
  }
}

// The direct named sub-sections of a node: "name@number".
std::string trimmedNameOf(const ItemTreeNode* section) {
  // For a name of blanks alone find_last_not_of gives npos, and adding 1 wraps it to 0, so the
  // erase then empties the string instead of failing.
  std::string name = nameOf(section);
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// Returns null when no sub-section has the name, so callers assert on the result before using it.
// Entries without a section are plain items and are passed over. The callback turns false once a
// match is recorded.
ItemTreeNode* childNamed(ItemTreeNode* node, const std::string& name) {
  ItemTreeNode* found = nullptr;
  forEachEntry(node, [&](const SectionEntry& entry) {
    if (entry.section && trimmedNameOf(entry.section) == name) found = entry.section;
    return found == nullptr;
  });
  return found;
}

// The order is the order in which the entries are visited, and plain items are left out, so an
// expected list checks names, numbers and sequence of the sub-sections together.
std::vector<std::string> namedChildren(const ItemTreeNode* node) {
  std::vector<std::string> out;
  forEachEntry(node, [&](const SectionEntry& entry) {
    if (entry.section) out.push_back(trimmedNameOf(entry.section) + "@" + std::to_string(entry.number()));
  });
  return out;
}

// The loop holds the given list itself, not a copy, so freeing or storing the loop settles the
// items too. The kind decides the letter of the stored name in the tests below: 1 gives F, 2 gives
// H and 3 gives N.
Loop* loopOf(Item* items, int16_t kind, int16_t rank = 1000) {
  Loop* loop = newLoop();
  loop->items = items;
  loop->kind = kind;
  loop->rank = rank;
  return loop;
}

TEST(StoreLoopsTest, ThreeLoopsWithoutGroups) {
  TreeWorkspace ws;
  ItemTreeNode* section = ws.addSection("S1", 100);
  // A line numbered 500 is already in the section, so the stored loops have to be numbered after
  // it: 600, 700 and 800.
  addAll(ws, testkit::path({{0, 0}, {1, 0}}, kPenned), section, 500);
  Loop* loops = loopOf(testkit::square(0, 0, 1, false, kPenned), 1);
  appendLoop(loopOf(testkit::square(2, 0, 1, false, kPenned), 1), &loops);
  appendLoop(loopOf(testkit::square(4, 0, 1, false, kPenned), 1), &loops);
  storeLoops(section, 0, 0, 0, false, &loops, 3);
  // Storing takes the loops over and clears the caller's pointer, which is why nothing is freed
  // here.
  EXPECT_EQ(loops, nullptr);
  EXPECT_EQ(namedChildren(section), (std::vector<std::string>{"F1@600", "F2@700", "F3@800"}));
}

TEST(StoreLoopsTest, Mode8GroupsByKindAndClassFromRank) {
  TreeWorkspace ws;
  ItemTreeNode* section = ws.addSection("S1", 100);
  addAll(ws, testkit::path({{0, 0}, {1, 0}}, kPenned), section, 500);
  // The list runs hole, open run, outer loop, and the groups come out in that same order. Ranks
  // differ on purpose: the hole's 1005 must turn up as the class of its stored section, which the
  // default of 1000 could not show.
  Loop* loops = loopOf(testkit::square(1, 1, 1, true, kPenned), 2, 1005);
  appendLoop(loopOf(testkit::path({{10, 10}, {11, 11}}, kPenned), 3, 0), &loops);
  appendLoop(loopOf(testkit::square(0, 0, 5, false, kPenned), 1), &loops);
  storeLoops(section, 3, 8, 0, false, &loops, 3);
  const auto groups = namedChildren(section);
  // The groups, not the loops, take the numbers after the existing line at 500. Numbering within a
  // group is separate and starts at 100, as the hole's entry shows.
  EXPECT_EQ(groups, (std::vector<std::string>{"INSIDE@600", "NONLOOPS@700", "OUTSIDE@800"}));
  // The group members and their records.
  ItemTreeNode* group = childNamed(section, "INSIDE");
  ASSERT_NE(group, nullptr);
  const auto members = namedChildren(group);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0], "H1@100");
  ItemTreeNode* hole = childNamed(group, "H1");
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->record->sectionClass, 1005);
  // The level marks the section itself as a loop section.
  EXPECT_EQ(section->record->sectionClass, 1000);
  EXPECT_EQ(section->record->marginMode, 10);
}

TEST(StoreLoopsTest, CountZeroStoresNothing) {
  TreeWorkspace ws;
  ItemTreeNode* section = ws.addSection("S1", 100);
  Loop* loops = loopOf(testkit::square(0, 0, 1, false, kPenned), 1);
  // The count passed is 0 although the list holds a loop. The call then leaves the list with the
  // caller, so it must still be freed at the end of the test.
  storeLoops(section, 0, 0, 0, false, &loops, 0);
  EXPECT_NE(loops, nullptr);
  EXPECT_TRUE(namedChildren(section).empty());
  freeLoopList(&loops);
}

TEST(FindAndStoreLoopsTest, NestedSquaresInMode7) {
  TreeWorkspace ws;
  ItemTreeNode* section = ws.addSection("S1", 100);
  // Both squares run counterclockwise, so the inner one is recognised as a hole by its nesting and
  // not by its direction.
  Item* items = testkit::square(0, 0, 10, false, kPenned);
  appendItemChain(testkit::square(3, 3, 4, false, kPenned), &items);
  addAll(ws, items, section);
  LoopSearch search;
  bool built = false;
  findAndStoreLoops(7, engine::kPointTolerance, section, &search, &built);
  EXPECT_TRUE(built);
  // Hole first (sorted by kind), then the outer loop.
  EXPECT_EQ(namedChildren(section), (std::vector<std::string>{"H1@100", "F2@200"}));
  // The gap lines stay with the caller after the search and have to be freed separately from the
  // section's contents.
  freeItemList(&search.gapLines);
}

TEST(FindAndStoreLoopsTest, ModeNotBuiltLeavesTheSection) {
  TreeWorkspace ws;
  ItemTreeNode* section = ws.addSection("S1", 100);
  addAll(ws, testkit::square(0, 0, 10, false, kPenned), section);
  LoopSearch search;
  // Starts as true so that the check below proves the call cleared it, not that it was left alone.
  bool built = true;
  findAndStoreLoops(13, engine::kPointTolerance, section, &search, &built);
  EXPECT_FALSE(built);
  // The four sides are still direct entries, so the same section can serve for the second search
  // in mode 1.
  EXPECT_EQ(directNumbers(section).size(), 4u);
  // Mode 1 is built: the square goes into the group of outer loops.
  findAndStoreLoops(1, engine::kPointTolerance, section, &search, &built);
  EXPECT_TRUE(built);
  const std::vector<std::string> groups = namedChildren(section);
  ASSERT_EQ(groups.size(), 1u);
  // Searching backwards from position 0 can match just at the start, so this tests the prefix and
  // leaves the group's number open.
  EXPECT_EQ(groups[0].rfind("OUTSIDE@", 0), 0u) << groups[0];
}

// The names and numbers of found loops: a keyhole (a hole joined to its
// square by a slit) in mode 8, and an outline with an open corner.
TEST(FindAndStoreLoopsTest, KeyholeAndOpenOutlineInMode8) {
  {
    TreeWorkspace ws;
    ItemTreeNode* section = ws.addSection("S1", 100);
    // The extra corners at (10,5) and (7,5) split the right-hand sides of both squares, so the
    // slit between them meets each outline at an end point and not in the middle of a line.
    Item* items = testkit::polygon({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}, kPenned);
    appendItemChain(testkit::polygon({{3, 3}, {7, 3}, {7, 5}, {7, 7}, {3, 7}}, kPenned), &items);
    appendItemChain(testkit::path({{7, 5}, {10, 5}}, kPenned), &items);
    addAll(ws, items, section);
    LoopSearch search;
    bool built = false;
    findAndStoreLoops(8, engine::kPointTolerance, section, &search, &built);
    ASSERT_TRUE(built);
    // The slit is an open run, yet it does not set the open flag when it joins two closed
    // outlines; it is filed among the non-loops instead.
    EXPECT_EQ(search.openFlag, 0);
    // The items now live in the loops, so numbering starts afresh: step
    // (29900 - 10) / 3 rounded down to 100; groups in the list order: hole,
    // slit, outline.
    EXPECT_EQ(namedChildren(section), (std::vector<std::string>{"INSIDE@100", "NONLOOPS@200", "OUTSIDE@300"}));
    for (const auto& [group, member] : {std::pair{"INSIDE", "H1@100"}, {"NONLOOPS", "N1@100"}, {"OUTSIDE", "F1@100"}}) {
      ItemTreeNode* node = childNamed(section, group);
      ASSERT_NE(node, nullptr) << group;
      EXPECT_EQ(namedChildren(node), std::vector<std::string>{member}) << group;
    }
    freeItemList(&search.gapLines);
  }
  {
    // The outline stops 0.5 short of its corner, beyond the gap limit: the
    // open run is the largest record and, open, becomes an outer loop with
    // the open flag set, stored under "OUTSIDEN".
    TreeWorkspace ws;
    ItemTreeNode* section = ws.addSection("S1", 100);
    addAll(ws, testkit::path({{0.5f, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, kPenned), section);
    LoopSearch search;
    bool built = false;
    // The limit of 0.49 has to stay below the 0.5 gap between the path's end (0,0) and its start
    // (0.5,0). If either number is changed so that the gap fits the limit, the case no longer
    // tests an open outline.
    findAndStoreLoops(8, 0.49f, section, &search, &built);
    ASSERT_TRUE(built);
    EXPECT_EQ(search.openFlag, 1);
    EXPECT_EQ(namedChildren(section), std::vector<std::string>{"OUTSIDEN@100"});
    ItemTreeNode* node = childNamed(section, "OUTSIDEN");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(namedChildren(node), std::vector<std::string>{"F1@100"});
    freeItemList(&search.gapLines);
  }
}

TEST(Mode0Test, HoleIsSplicedIntoItsOuterLoopByBridgeLines) {
  Item* items = testkit::square(0, 0, 10, false, kPenned);
  appendItemChain(testkit::square(3, 3, 4, false, kPenned), &items);
  LoopSearch search;
  // The search itself does not join the hole to the outer loop. It puts the outer loop at the head
  // of the list, and the merge is a second step that works from that head.
  ASSERT_TRUE(findLoops(0, engine::kPointTolerance, &items, &search));
  EXPECT_EQ(search.levelCode, 10);
  ASSERT_NE(search.loops, nullptr);
  EXPECT_EQ(search.loops->rank, 1000);
  EXPECT_EQ(search.loops->kind, kLoopOuter);
  // Afterwards one loop remains, with the hole's four sides and two lines of type 99 in its
  // outline. The bridges run out and back along the same way and cancel in the area, and the hole
  // runs clockwise, so the sum is 100 - 16 = 84.
  mergeFollowingLoops(search.loops);
  ASSERT_EQ(countLoops(search.loops), 1);
  const Item* list = search.loops->items;
  int bridges = 0;
  const Item* previous = nullptr;
  for (const Item* item = list; item; item = item->next) {
    if (item->typeCode == 99) ++bridges;
    // The first item has no predecessor; its start is compared with the end of the last one after
    // the loop, which closes the ring.
    if (previous) {
      EXPECT_TRUE(pointsCoincide(pathEnd(*previous), pathStart(*item)));
    }
    previous = item;
  }
  EXPECT_EQ(bridges, 2);
  EXPECT_TRUE(pointsCoincide(pathEnd(*previous), pathStart(*list)));
  // Outer area minus the hole.
  EXPECT_NEAR(itemListSignedArea(list), 100.0 - 16.0, testkit::kChainedTolerance);
  freeLoopList(&search.loops);
}

TEST(AreaModesTest, NestedSquaresAndOpenRuns) {
  // A new list is built for every search, since a search takes over the one it is given.
  auto nested = [] {
    Item* items = testkit::square(0, 0, 10, false, kPenned);
    appendItemChain(testkit::square(3, 3, 4, false, kPenned), &items);
    return items;
  };
  Item* items = nested();
  LoopSearch search;
  ASSERT_TRUE(findLoops(5, engine::kPointTolerance, &items, &search));
  // Mode 5 reports areas alone: 100 for the outer square and 100 - 16 = 84 with the hole taken
  // off. It hands back neither loops nor gap lines, so there is nothing to free before the next
  // search.
  EXPECT_NEAR(search.outerArea, 100.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(search.netArea, 84.0f, testkit::kChainedTolerance);
  EXPECT_EQ(search.loops, nullptr);
  EXPECT_EQ(search.gapLines, nullptr);
  EXPECT_EQ(search.openFlag, 0);
  items = nested();
  ASSERT_TRUE(findLoops(6, engine::kPointTolerance, &items, &search));
  EXPECT_EQ(search.loopCount, 0);
  // In mode 6 the eight sides of the two squares come back as gap lines and no loop is counted, so
  // the caller has to free them.
  EXPECT_EQ(countItems(search.gapLines), 8);
  freeItemList(&search.gapLines);
  // A short stub outside: no open flag in the area modes; a slit into the
  // square in mode 3: the square alone and the open flag.
  items = nested();
  appendItemChain(testkit::path({{20, 0}, {20.5f, 0}}, kPenned), &items);
  ASSERT_TRUE(findLoops(5, engine::kPointTolerance, &items, &search));
  EXPECT_EQ(search.openFlag, 0);
  // The square is entered clockwise, but the loop found has a positive area, so the search turns
  // it counterclockwise. The slit starts on the left side at (0,5) and ends free at (5,5) inside,
  // which raises the open flag.
  items = testkit::square(0, 0, 10, true, kPenned);
  appendItemChain(testkit::path({{0, 5}, {5, 5}}, kPenned), &items);
  ASSERT_TRUE(findLoops(3, engine::kPointTolerance, &items, &search));
  EXPECT_EQ(search.openFlag, 1);
  ASSERT_EQ(search.loopCount, 1);
  EXPECT_GT(itemListSignedArea(search.loops->items), 0.0);
  freeLoopList(&search.loops);
  freeItemList(&search.gapLines);
}

// The signed area of the path items stored below a node.
double storedArea(const ItemTreeNode* node) {
  // Works on copies, so measuring leaves the tree as it was and the copies must be freed here. A
  // node with no path items gives an empty list and an area of 0, which the tests use to show that
  // a section was emptied.
  Item* items = nullptr;
  Item* tail = nullptr;
  collectPathItemCopies(node, &items, &tail);
  const double area = itemListSignedArea(items);
  freeItemList(&items);
  return area;
}

TEST(CombineSectionLoopsTest, UnionGoesIntoTheSecondAndTheFirstIsEmptied) {
  TreeWorkspace ws;
  ItemTreeNode* first = ws.addSection("A1", 100);
  ItemTreeNode* second = ws.addSection("B1", 200);
  addAll(ws, testkit::square(0, 0, 10, false, kPenned), first);
  addAll(ws, testkit::square(5, 5, 10, false, kPenned), second);
  // The squares share the 5 x 5 corner from (5,5) to (10,10), so the union measures 100 + 100 - 25
  // = 175 and is stored as a single loop.
  combineSectionLoops(engine::kPointTolerance, first, second);
  EXPECT_EQ(first->first, nullptr);
  EXPECT_EQ(namedChildren(second).size(), 1u);
  EXPECT_NEAR(storedArea(second), 175.0, 1e-2);
  // Into an empty second section the first's loops move as they are.
  ItemTreeNode* third = ws.addSection("C1", 300);
  ItemTreeNode* empty = ws.addSection("D1", 400);
  addAll(ws, testkit::square(40, 0, 2, false, kPenned), third);
  combineSectionLoops(engine::kPointTolerance, third, empty);
  EXPECT_EQ(namedChildren(empty).size(), 1u);
  EXPECT_NEAR(storedArea(empty), 4.0, testkit::kChainedTolerance);
  EXPECT_NEAR(storedArea(third), 0.0, 1e-6);
}

TEST(CombineLoopsWithFrameTest, TheFirstIsCutOutOfTheSecond) {
  TreeWorkspace ws;
  ItemTreeNode* first = ws.addSection("A1", 100);
  ItemTreeNode* second = ws.addSection("B1", 200);
  addAll(ws, testkit::square(3, 3, 4, false, kPenned), first);
  addAll(ws, testkit::square(0, 0, 10, false, kPenned), second);
  // The order of the arguments matters: the second section is the one that is cut and keeps the
  // result, and the first is emptied. Here that leaves 100 - 16 = 84; in the overlapping case
  // below it leaves 100 - 25 = 75.
  combineLoopsWithFrame(engine::kPointTolerance, first, second);
  EXPECT_NEAR(storedArea(second), 84.0, 1e-2);
  EXPECT_EQ(first->first, nullptr);
  // Overlapping: the second loses the overlap.
  ItemTreeNode* a = ws.addSection("A2", 300);
  ItemTreeNode* b = ws.addSection("B2", 400);
  addAll(ws, testkit::square(5, 5, 10, false, kPenned), a);
  addAll(ws, testkit::square(0, 0, 10, false, kPenned), b);
  combineLoopsWithFrame(engine::kPointTolerance, a, b);
  EXPECT_NEAR(storedArea(b), 75.0, 1e-2);
}

TEST(StoreSectionLoopsTest, KeyholeOutlineStoredAsOneLoop) {
  TreeWorkspace ws;
  ItemTreeNode* section = ws.addSection("S1", 100);
  Item* items = testkit::square(0, 0, 10, false, kPenned);
  appendItemChain(testkit::square(3, 3, 4, false, kPenned), &items);
  appendItemChain(testkit::square(20, 0, 5, false, kPenned), &items);
  addAll(ws, items, section);
  storeSectionLoops(engine::kPointTolerance, section);
  // Three squares give two loops: the hole is merged into the square around it, and the square at
  // x = 20 stands apart.
  EXPECT_EQ(namedChildren(section).size(), 2u);
}

TEST(SectionPartNumberTest, NamesAndDepths) {
  TreeWorkspace ws;
  ItemTreeNode* p12 = ws.addSection("P12", 100);
  ItemTreeNode* px = ws.addSection("PX", 200);
  // The digits after the letter give the part number. The same section yields -1 when the second
  // argument is 2 instead of 3, and a name without digits yields -1 as well.
  EXPECT_EQ(sectionPartNumber(p12, 3), 12);
  EXPECT_EQ(sectionPartNumber(p12, 2), -1);
  EXPECT_EQ(sectionPartNumber(px, 3), -1);
  // The nearest ancestor with a record.
  ItemTreeNode* leaf = ws.add(testkit::path({{0, 0}, {1, 1}}, kPenned), p12);
  // The search begins with the node itself, so a section that has a record is its own answer,
  // while an item's node leads up to the section holding it.
  EXPECT_EQ(namedAncestor(leaf), p12);
  EXPECT_EQ(namedAncestor(p12), p12);
}

TEST(ShiftItemNumbersTest, RaisesTheRangeOnly) {
  TreeWorkspace ws;
  Item* items = testkit::path({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, kPenned);
  addAll(ws, items, ws.root());
  // The lines hold 100, 200 and 300. Just 200 lies between the two bounds, and it goes up by one
  // to 201.
  shiftItemNumbers(ws.root(), 200, 250);
  std::vector<int> numbers;
  Item* linked = nullptr;
  // This links the tree's own items and makes no copies, so the list must not be freed; the
  // workspace still holds them.
  collectItemNodes(ws.root(), &linked);
  for (const Item* item = linked; item; item = item->next) numbers.push_back(item->number);
  EXPECT_EQ(numbers, (std::vector<int>{100, 201, 300}));
}

// A section holding two squares in sub-sections and a text.
ItemTreeNode* twoSquares(TreeWorkspace& ws) {
  // The two squares run in opposite directions and lie in different sub-sections, and the text is
  // not a path item. A run collector therefore has to descend, reverse one square and leave the
  // text out.
  ItemTreeNode* section = ws.addSection("S1", 100);
  ItemTreeNode* a = ws.addSection("A", 100, section);
  ItemTreeNode* b = ws.addSection("B", 200, section);
  addAll(ws, testkit::square(0, 0, 5, true, kPenned), a);
  addAll(ws, testkit::square(10, 0, 5, false, kPenned), b);
  auto* text = newItemOf<TextItem>();
  text->number = 300;
  ws.add(text, section);
  return section;
}

TEST(SectionRunsTest, TwoSquaresInSubSectionsGiveTwoCounterclockwiseRuns) {
  TreeWorkspace ws;
  ItemTreeNode* section = twoSquares(ws);
  ItemTreeNode* chain = nullptr;
  collectSectionRuns(section, 0, &chain);
  int runs = 0;
  // The runs are carried in tree nodes put to another use: parent links to the next run, and first
  // points to the run's item list, hence the cast. Such a chain needs its own freeing function,
  // not the one for trees.
  for (ItemTreeNode* node = chain; node; node = node->parent) {
    const Item* run = reinterpret_cast<const Item*>(node->first);
    EXPECT_EQ(countItems(run), 4);
    EXPECT_GT(itemListSignedArea(run), 0.0);
    ++runs;
  }
  EXPECT_EQ(runs, 2);
  freeSectionRuns(&chain);
}

TEST(MoveRecordChildrenTest, SourceLeftEmpty) {
  TreeWorkspace ws;
  ItemTreeNode* from = ws.addSection("A", 100);
  ItemTreeNode* to = ws.addSection("B", 200);
  addAll(ws, testkit::square(0, 0, 5, false, kPenned), from);
  // This line reaches x = 8 and shares number 100 with a side of the square. After the move the
  // box ends at 5 and the numbers are those of the square's sides, so the target's former contents
  // are replaced, not joined.
  addAll(ws, testkit::path({{7, 7}, {8, 8}}, kPenned), to);
  moveRecordChildren(from, to);
  EXPECT_EQ(from->first, nullptr);
  EXPECT_EQ(from->second, nullptr);
  EXPECT_TRUE(boxIsVoid(from->box));
  EXPECT_EQ(directNumbers(to), (std::vector<int>{100, 200, 300, 400}));
  EXPECT_FLOAT_EQ(to->box.xmax, 5.0f);
}

TEST(MergeSectionLoopsTest, DropFrameKeepsOnlyTheShapes) {
  TreeWorkspace ws;
  ItemTreeNode* first = ws.addSection("A", 100);
  ItemTreeNode* second = ws.addSection("B", 200);
  // The frame around both shapes goes into the first section.
  addAll(ws, testkit::square(-10, -10, 40, false, kPenned), first);
  Item* shapes = testkit::square(0, 0, 5, false, kPenned);
  appendItemChain(testkit::square(10, 0, 5, false, kPenned), &shapes);
  addAll(ws, shapes, second);
  // With the first argument true, the surrounding square from -10 to 30 does not reach the result.
  // The box shows it: it runs from 0 to 15, the extent of the two small squares.
  mergeSectionLoops(true, first, nullptr, 0, second);
  std::vector<std::string> stored = namedChildren(second);
  EXPECT_EQ(stored.size(), 2u);
  EXPECT_FLOAT_EQ(second->box.xmin, 0.0f);
  EXPECT_FLOAT_EQ(second->box.xmax, 15.0f);
}

TEST(MergeSectionLoopsTest, CrossingOutlinesBecomeTheirUnion) {
  TreeWorkspace ws;
  ItemTreeNode* first = ws.addSection("A", 100);
  ItemTreeNode* second = ws.addSection("B", 200);
  addAll(ws, testkit::square(0, 0, 10, false, kPenned), first);
  Item* shapes = testkit::square(5, 5, 10, false, kPenned);
  appendItemChain(testkit::square(30, 0, 2, false, kPenned), &shapes);  // crosses nothing: stays whole
  addAll(ws, shapes, second);
  mergeSectionLoops(false, first, nullptr, 0, second);
  EXPECT_EQ(namedChildren(second).size(), 2u);
  Item* items = nullptr;
  // These are the tree's own items linked together, so they are read and not freed.
  collectItemNodes(second, &items);
  double area = 0.0;
  for (const Item* it = items; it; it = it->next) {
    // The cast holds because the inputs are made of straight lines alone. Each edge adds half the
    // cross product of its end points, so the order of the edges does not matter as long as the
    // outlines are closed: the edge from (10,0) to (10,10) would add 0.5 * (10 * 10 - 10 * 0) =
    // 50.
    const SegmentGeom& g = static_cast<const LineItem*>(it)->geometry;
    area += 0.5 * (static_cast<double>(g.start.x) * g.end.y - static_cast<double>(g.end.x) * g.start.y);
  }
  EXPECT_NEAR(area, 175.0 + 4.0, testkit::kChainedTolerance);  // the union's area and the small square's
  EXPECT_FLOAT_EQ(second->box.xmax, 32.0f);
}

TEST(NormaliseLoopSectionClassesTest, OuterAndNestedLoopSections) {
  // The first two fields are the input and the other four the expected records. Without the flag,
  // an outer margin mode of 10 gives both sections class 1000 and mode 0, while 12 clears the
  // outer section and gives the inner one 1005 and 2. With the flag both take the class passed in,
  // 1777, and keep their modes.
  struct Case {
    int16_t outerMargin;
    bool flag;
    int16_t outerClass, outerMode, innerClass, innerMode;
  } cases[] = {
      {10, false, 1000, 0, 1000, 0},
      {12, false, 0, 0, 1005, 2},
      {10, true, 1777, 10, 1777, 11},
  };
  for (const Case& c : cases) {
    // The call rewrites the records in place, so every case needs a tree of its own.
    TreeWorkspace ws;
    ItemTreeNode* outer = ws.addSection("L", 100);
    outer->record->sectionClass = 1005;
    outer->record->marginMode = c.outerMargin;
    ItemTreeNode* inner = ws.addSection("M", 100, outer);
    inner->record->sectionClass = 1006;
    inner->record->marginMode = 11;
    normaliseLoopSectionClasses(&ws.workspace, 1777, c.flag);
    EXPECT_EQ(outer->record->sectionClass, c.outerClass) << c.outerMargin << c.flag;
    EXPECT_EQ(outer->record->marginMode, c.outerMode) << c.outerMargin << c.flag;
    EXPECT_EQ(inner->record->sectionClass, c.innerClass) << c.outerMargin << c.flag;
    EXPECT_EQ(inner->record->marginMode, c.innerMode) << c.outerMargin << c.flag;
  }
}

}  // namespace loop_storage_test
}  // namespace
