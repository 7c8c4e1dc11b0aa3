// Loose geometry split into groups: filing, merging, touching and inside
// tests, collection, attaching loose items and the grouping driver.
#include "engine/layouts/item_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace item_groups_test {

using engine::testing::TreeWorkspace;
using engine::testing::nameOf;

struct Groups : ::testing::Test {
  void TearDown() override { freeItemGroups(&groups); }
  ItemTreeNode* section(const char* name, int16_t number, int16_t sectionClass = 0, ItemTreeNode* parent = nullptr) {
    ItemTreeNode* s = t.addSection(name, number, parent);
    s->record->sectionClass = sectionClass;
    return s;
  }
  void line(ItemTreeNode* s, Point2D a, Point2D b) {
    LineItem* item = makeLine(a, b);
    item->number = next++;
    t.add(item, s);
  }
  // A closed w x h rectangle with its lower left corner at (x, y).
  void rectangle(ItemTreeNode* s, float x, float y, float w, float h) {
    line(s, {x, y}, {x + w, y});
    line(s, {x + w, y}, {x + w, y + h});
    line(s, {x + w, y + h}, {x, y + h});
    line(s, {x, y + h}, {x, y});
  }
  TextItem* text(Point2D at, float w, float h) {
    auto* item = newItemOf<TextItem>();
    item->justification = 6;
    item->placement.size = h;
    item->placement.position = at;
    item->placement.width = w;
    item->placement.height = h;
    item->number = next++;
    return item;
  }
  // A group made of the lines of a w x h rectangle.
  ItemGroup& rectangleGroup(float x, float y, float w, float h) {
    ItemGroup& g = appendItemGroup(&groups);
    const Point2D c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (int i = 0; i < 4; ++i) fileItemInGroupSection(&g, makeLine(c[i], c[(i + 1) % 4]));
    refreshGroupBox(&g);
    return g;
  }
  TreeWorkspace t;
  ItemGroups groups;
  int16_t next = 100;
};

TEST_F(Groups, FilingOpensANewSubSectionAfter2000Items) {
  ItemGroup& g = appendItemGroup(&groups);
  for (int i = 0; i < 2001; ++i) fileItemInGroupSection(&g, makeLine({float(i), 0}, {float(i), 1}));
  EXPECT_EQ(g.subSectionCount, 2);
  EXPECT_EQ(g.totalItems, 2001);
  EXPECT_EQ(g.itemsInSubSection, 1);
  ASSERT_NE(g.section, nullptr);
  EXPECT_EQ(nameOf(g.section.get()).substr(0, 1), "S");
  EXPECT_EQ(nameOf(g.currentSubSection).substr(0, 3), "S2 ");
  EXPECT_EQ(g.currentSubSection->firstNumber, 2);
  ItemTreeNode* first = findSectionNode(g.section.get(), 1);
  ASSERT_NE(first, nullptr);
  const std::vector<int> numbers = testing::directNumbers(first);
  ASSERT_EQ(numbers.size(), 2000u);
  EXPECT_EQ(numbers.front(), 1);
  EXPECT_EQ(numbers.back(), 2000);
  EXPECT_FLOAT_EQ(g.section->box.xmax, 2000);
}

TEST_F(Groups, CompactingKeepsTheOrderOfTheOthers) {
  rectangleGroup(0, 0, 1, 1);
  appendItemGroup(&groups);
  rectangleGroup(5, 0, 1, 1);
  appendItemGroup(&groups);
  rectangleGroup(9, 0, 1, 1);
  compactGroups(&groups, 0);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_FLOAT_EQ(groups[1].outlineBox.xmin, 5);
  EXPECT_FLOAT_EQ(groups[2].outlineBox.xmin, 9);
}

TEST_F(Groups, MergingMovesLargeSubSectionsAndRepacksSmallOnes) {
  ItemGroup& a = appendItemGroup(&groups);
  ItemGroup& b = appendItemGroup(&groups);
  for (int i = 0; i < 1500; ++i) {
    fileItemInGroupSection(&a, makeLine({float(i), 0}, {float(i), 1}));
    fileItemInGroupSection(&b, makeLine({float(i), 5}, {float(i), 6}));
  }
  mergeGroup(nullptr, &groups[1], &groups[0]);
  EXPECT_TRUE(isGroupEmpty(groups[1]));
  EXPECT_EQ(groups[0].subSectionCount, 2);  // 3000 / 2000 * 2 + 4 = 6 is not below 2
  EXPECT_EQ(groups[0].totalItems, 3000);
  EXPECT_EQ(testing::directNumbers(groups[0].section.get()), (std::vector<int>{1, 2}));
  EXPECT_EQ(nameOf(findSectionNode(groups[0].section.get(), 2)).substr(0, 3), "S2 ");
  EXPECT_FLOAT_EQ(groups[0].outlineBox.ymax, 6);

  // Seven sub-sections of one item each: packed into one.
  ItemGroup& c = appendItemGroup(&groups);
  ItemGroup& d = appendItemGroup(&groups);
  for (int i = 0; i < 4; ++i) {
    c.itemsInSubSection = kItemsPerGroupSubSection;  // every item opens a sub-section
    fileItemInGroupSection(&c, makeLine({float(i), 0}, {float(i), 1}));
  }
  for (int i = 0; i < 3; ++i) {
    d.itemsInSubSection = kItemsPerGroupSubSection;
    fileItemInGroupSection(&d, makeLine({float(i), 2}, {float(i), 3}));
  }
  EXPECT_EQ(groups[2].subSectionCount + groups[3].subSectionCount, 7);
  mergeGroup(nullptr, &groups[3], &groups[2]);
  EXPECT_EQ(groups[2].subSectionCount, 1);
  EXPECT_EQ(groups[2].totalItems, 7);
  EXPECT_EQ(testing::directNumbers(findSectionNode(groups[2].section.get(), 1)).size(), 7u);
}

TEST_F(Groups, APointIsInsideAClosedOutlineButNotInTheOpeningOfAU) {
  ItemTreeNode* box = section("B", 100);
  rectangle(box, 0, 0, 10, 10);
  EXPECT_EQ(pointInsideSection(nullptr, {5, 5}, box), 1);
  EXPECT_EQ(pointInsideSection(nullptr, {15, 5}, box), 0);
  ItemTreeNode* u = section("U", 200);
  line(u, {20, 10}, {20, 0});
  line(u, {20, 0}, {30, 0});
  line(u, {30, 0}, {30, 10});
  EXPECT_EQ(pointInsideSection(nullptr, {25, 5}, u), 0);
  EXPECT_EQ(pointInsideSection(nullptr, {25, 5}, nullptr), 0);
}

TEST_F(Groups, ALineTouchesAGroupByItsEndsOrByCrossing) {
  ItemGroup& g = rectangleGroup(0, 0, 10, 10);
  struct Case {
    Point2D a, b;
    bool touching;
  };
  const Case cases[] = {
      {{10.05f, 5}, {20, 5}, true},   // an end 0.05 from the side
      {{10.2f, 5}, {20, 5}, false},   // 0.2 away
      {{5, -5}, {5, 5}, true},        // crossing the bottom side
      {{-5, 20}, {20, 20}, false},    // far above
  };
  for (const Case& c : cases) {
    LineItem* item = makeLine(c.a, c.b);
    EXPECT_EQ(lineTouchesGroup(nullptr, *item, g, 0.1f), c.touching) << c.a.x << " " << c.a.y;
    Item* own = item;
    freeItem(&own);
  }
}

TEST_F(Groups, CollectionGroupsConnectedLinesAndListsTheRest) {
  ItemTreeNode* s = section("A", 100);
  rectangle(s, 0, 0, 10, 10);
  rectangle(s, 50, 0, 10, 10);
  line(s, {10, 5}, {10.001f, 5});  // a point on the first rectangle's side
  line(s, {30, 30}, {30.001f, 30});  // an isolated point
  t.add(text({0, 20}, 5, 2), s);
  LooseItemLists loose;
  collectGroups(&t.workspace, s, true, false, &groups, &loose);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].totalItems, 5);
  EXPECT_EQ(groups[1].totalItems, 4);
  EXPECT_EQ(countItems(loose.points), 1);
  EXPECT_EQ(countItems(loose.textsAndArrows), 1);
  freeLooseItemLists(&loose);
  // Without lists the isolated point and the text are dropped; single-group
  // mode puts every line into one group.
  freeItemGroups(&groups);
  collectGroups(&t.workspace, s, false, true, &groups, nullptr);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].totalItems, 9);
}

TEST_F(Groups, TouchingGroupsMergeAndApartOnesStayUnlessLooselyMerged) {
  struct Case {
    float gap;
    bool mergeTouching;
    size_t expected;
  };
  const Case cases[] = {{0.05f, true, 1}, {0.2f, true, 2}, {2.5f, false, 1}, {3.5f, false, 2}};
  for (const Case& c : cases) {
    TreeWorkspace w;
    ItemTreeNode* s = w.addSection("A", 100);
    auto add = [&](Point2D a, Point2D b) {
      LineItem* item = makeLine(a, b);
      item->number = int16_t(100 + 100 * testing::directNumbers(s).size());
      w.add(item, s);
    };
    // Two open L shapes facing each other across the gap.
    add({0, 0}, {10, 0});
    add({10, 0}, {10, 10});
    add({10 + c.gap, 0}, {20, 0});
    add({10 + c.gap, 5}, {20, 5});
    add({20, 0}, {20, 5});
    add({10 + c.gap, 0}, {10 + c.gap, 5});
    bool looseLeft = true;
    ItemGroups found = groupLooseItems(&w.workspace, s, c.mergeTouching, nullptr, &looseLeft);
    EXPECT_EQ(found.size(), c.expected) << c.gap << " " << c.mergeTouching;
    EXPECT_FALSE(looseLeft);
    freeItemGroups(&found);
  }
}

TEST_F(Groups, ALooseTextInsideAClosedOutlineAttachesInTheFirstPass) {
  rectangleGroup(0, 0, 10, 10);
  rectangleGroup(100, 0, 10, 10);
  Item* loose = text({3, 4}, 2, 1);
  attachLooseItemsByDistance(nullptr, &groups, &loose);
  EXPECT_EQ(loose, nullptr);
  EXPECT_EQ(groups[0].totalItems, 5);
  EXPECT_EQ(groups[1].totalItems, 4);
  // Nothing to attach, or no groups: nothing changes.
  attachLooseItemsByDistance(nullptr, &groups, &loose);
  ItemGroups none;
  Item* kept = text({3, 4}, 2, 1);
  attachLooseItemsByDistance(nullptr, &none, &kept);
  EXPECT_NE(kept, nullptr);
  freeItemList(&kept);
}

TEST_F(Groups, ADimensionBetweenTwoGroupsMergesThemIntoTheLowerOne) {
  rectangleGroup(0, 0, 10, 10);
  rectangleGroup(20, 0, 10, 10);
  rectangleGroup(100, 0, 10, 10);
  DimensionItem* dim = newDimensionItem(ItemKind::Distance);
  dim->placement.size = 2;
  dim->points = {Point2D{10, 10}, Point2D{20, 10}, Point2D{10, 15}, Point2D{20, 15}};
  Item* loose = dim;
  attachDimensionsToGroups(nullptr, &groups, &loose);
  EXPECT_EQ(loose, nullptr);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].totalItems, 8);
  EXPECT_EQ(countItems(groups[0].dimensionItems.get()), 1);
  EXPECT_FLOAT_EQ(groups[1].outlineBox.xmin, 100);
}

TEST_F(Groups, AShortProbeMeasuresFromItsFirstPointToTheNearerGroup) {
  rectangleGroup(0, 0, 10, 10);
  rectangleGroup(10.3f, 0, 10, 10);
  // Q 0.01 from P: a point probe at P = (10.1, 5): 0.1 from group 0, 0.2
  // from group 1; the catch of 1 gives the reach 0.35.
  EXPECT_EQ(findGroupTouchingPoint(nullptr, groups, {10.1f, 5}, {10.11f, 5}, 1.0f), 0);
  EXPECT_EQ(findGroupTouchingPoint(nullptr, groups, {10.25f, 5}, {10.24f, 5}, 1.0f), 1);
  EXPECT_EQ(findGroupTouchingPoint(nullptr, groups, {50, 50}, {50, 50.01f}, 1.0f), -1);
  // A long probe from outside towards group 1 meets it first along the way.
  EXPECT_EQ(findGroupTouchingPoint(nullptr, groups, {22, 5}, {21, 5}, 1.0f), 1);
}

TEST_F(Groups, ClassedSubSectionsMergeByTheirCodeOrByTheOverlapRule) {
  struct Case {
    int16_t sectionClass;
    size_t expected;
  };
  for (const Case& c : {Case{700, 1}, Case{950, 1}, Case{1500, 2}}) {
    TreeWorkspace w;
    ItemTreeNode* s = w.addSection("A", 100);
    ItemTreeNode* classed = w.addSection("K", 100, s);
    classed->record->sectionClass = c.sectionClass;
    int16_t n = 100;
    auto add = [&](ItemTreeNode* into, Point2D a, Point2D b) {
      LineItem* item = makeLine(a, b);
      item->number = n;
      n = int16_t(n + 100);
      w.add(item, into);
    };
    // The classed square 0..10 and an open frame round x 9.5..30 that
    // touches nothing and holds no start of the square: their outlines
    // overlap, by 0.5 in x, far below 30 percent of the smaller width.
    const Point2D k[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) add(classed, k[i], k[(i + 1) % 4]);
    add(s, {9.5f, -5}, {30, -5});
    add(s, {30, -5}, {30, 15});
    add(s, {30, 15}, {9.5f, 15});
    std::vector<ClassedSubSection> subs;
    ItemGroups found = groupLooseItems(&w.workspace, s, true, &subs, nullptr);
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].sectionClass, c.sectionClass);
    EXPECT_EQ(found.size(), c.expected) << c.sectionClass;
    freeItemGroups(&found);
  }
}

TEST_F(Groups, NearGroupsMergeOnlyBeyond150UnlessForced) {
  // Unit squares 1 apart in a row: 150 stay as they are without force.
  for (int i = 0; i < 150; ++i) rectangleGroup(2.0f * i, 0, 1, 1);
  mergeNearGroups(nullptr, false, &groups);
  EXPECT_EQ(groups.size(), 150u);
  // One more: the gaps of 1 are the smallest (below 0.06 of the extent 301),
  // so every square joins its neighbour.
  rectangleGroup(300, 0, 1, 1);
  mergeNearGroups(nullptr, false, &groups);
  EXPECT_EQ(groups.size(), 1u);
  EXPECT_FLOAT_EQ(groups[0].outlineBox.xmax, 301);
  // Forced, two boxes that touch merge at once; two far apart stay.
  freeItemGroups(&groups);
  rectangleGroup(0, 0, 10, 10);
  rectangleGroup(10, 0, 10, 10);
  rectangleGroup(500, 0, 10, 10);
  mergeNearGroups(nullptr, true, &groups);
  EXPECT_EQ(groups.size(), 2u);
}

// A text 1 right of the last of a row of unit squares 1 apart: with 149
// squares the limit is 0.002 of the extent (about 0.6) and the text stays a
// group of its own; with 150 it is 0.05 of it and the text joins the square.
TEST_F(Groups, LooseTextsJoinTheNearestGroupWithinTheLimitOfTheirCount) {
  for (int count : {149, 150}) {
    freeItemGroups(&groups);
    for (int i = 0; i < count; ++i) rectangleGroup(2.0f * i, 0, 1, 1);
    const float right = 2.0f * (count - 1) + 1;
    Item* texts = text({right + 1, 0.25f}, 0.5f, 0.5f);
    groupLooseList(nullptr, &texts, 1, &groups);
    EXPECT_EQ(texts, nullptr);
    ASSERT_EQ(groups.size(), 150u);  // 149 and the text, or 150 with it
    const bool joined = groups[size_t(count - 1)].attachedItems != nullptr;
    EXPECT_EQ(joined, count == 150) << count;
  }
}

// The numbers a list names in the section, range by range.
std::vector<int> listedNumbers(const ItemListEntry* list, const ItemTreeNode* section) {
  std::vector<int> out;
  for (const ItemListEntry* e = list; e; e = e->next) {
    if (e->cursor.section != section) continue;
    for (const NumberRange* r = e->ranges; r; r = r->next)
      for (int n = r->first; n <= r->last; ++n) out.push_back(n);
  }
  return out;
}

TEST_F(Groups, TheItemsOfASectionAreDistributedToTheirGroups) {
  ItemTreeNode* s = section("A", 100);
  rectangle(s, 0, 0, 10, 10);    // 1.00 .. 1.03
  rectangle(s, 50, 0, 10, 10);   // 1.04 .. 1.07
  t.add(text({3, 4}, 2, 1), s);  // 1.08, inside the first
  LooseItemLists loose;
  collectGroups(&t.workspace, s, true, false, &groups, &loose);
  ASSERT_EQ(groups.size(), 2u);
  groupLooseList(&t.workspace, &loose.textsAndArrows, 1, &groups);
  ASSERT_EQ(groups.size(), 2u);
  freeLooseItemLists(&loose);
  line(s, {200, 200}, {210, 200});  // 1.09: in no group
  std::vector<ItemListEntry*> lists = distributeItemsToGroups(&t.workspace, groups, {}, s);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(listedNumbers(lists[0], s), (std::vector<int>{100, 101, 102, 103, 108}));
  EXPECT_EQ(listedNumbers(lists[1], s), (std::vector<int>{104, 105, 106, 107}));
  for (ItemListEntry*& list : lists) releaseItemList(&list);
}

TEST_F(Groups, ARepeatedPatternOfGroupsGivesItsPeriodAndRepeats) {
  struct Case {
    std::vector<float> heights;  // one box per entry, 20 apart
    int period, repeats;
  };
  const Case cases[] = {{{10, 10, 10, 10}, 1, 4}, {{10, 5, 10, 5, 10, 5}, 2, 3}, {{10, 5, 7}, 3, 1}};
  for (const Case& c : cases) {
    TreeWorkspace w;
    ItemTreeNode* s = w.addSection("SN12", 100);
    int16_t n = 100;
    float x = 0;
    for (float h : c.heights) {
      const Point2D k[4] = {{x, 0}, {x + 10, 0}, {x + 10, h}, {x, h}};
      for (int i = 0; i < 4; ++i) {
        LineItem* item = makeLine(k[i], k[(i + 1) % 4]);
        item->number = n;
        n = int16_t(n + 100);
        w.add(item, s);
      }
      x += 20;
    }
    RepeatRecord record;
    analyseRepeatedGroups(&w.workspace, s, true, &record);
    EXPECT_EQ(record.number, 12);
    EXPECT_EQ(record.groupCount, int(c.heights.size()));
    EXPECT_EQ(record.period, c.period);
    EXPECT_EQ(record.repeats, c.repeats);
    ASSERT_EQ(record.texts.size(), size_t(c.period));
    EXPECT_EQ(record.texts[0], "(:SN12,1.00,2.00,3.00,4.00)");
  }
  // A section without groups.
  TreeWorkspace w;
  ItemTreeNode* empty = w.addSection("SN3", 100);
  RepeatRecord record;
  analyseRepeatedGroups(&w.workspace, empty, true, &record);
  EXPECT_EQ(record.groupCount, 0);
  EXPECT_EQ(record.period, 0);
  EXPECT_EQ(record.repeats, 0);
}

}  // namespace item_groups_test
}  // namespace
}  // namespace engine
