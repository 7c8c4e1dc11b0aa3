/*
 * Checks the functions that gather things from a section tree: tables of sub-section numbers,
 * copies of items that pass a filter or command criteria, and counts of items by kind or type.
 * Each test builds a small tree, starts from a cursor on its root and compares the numbers that
 * come back. Lists and trees handed back belong to the test, which reads what it needs from them
 * before freeing them.
 */
#include "engine/scan/filter_collections.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/context/view.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/item_list.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/selection_criteria.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace filter_collections_test {

using testing::numberedLine;
using testing::StatusGuard;
using testing::TreeWorkspace;

// The second argument follows the number, 201 giving 2.01, so lines with different numbers also
// differ there.
Item* typedLine(int16_t n, int16_t type) {
  Item* line = numberedLine(n, float(n) / 100);
  line->typeCode = type;
  return line;
}

// The class is what the layered copies go by: in the tests below 1003 stands for part 3 and 1007
// for part 7.
SectionItem* classSection(const char* name, int16_t n, int16_t sectionClass, int16_t marginMode = 0) {
  SectionItem* s = newNamedSectionItem(name, n);
  s->typeCode = sectionClass;
  s->marginMode = marginMode;
  return s;
}

struct Tree : TreeWorkspace {
  SectionCursor cursor() {
    SectionCursor c;
    setSectionCursor(&workspace, root(), &c);
    return c;
  }
};

// Reads just the first count entries; what the arrays hold beyond them is not part of the table.
std::vector<std::pair<int, int>> tableOf(const NumberRangeTable& t) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < t.count; ++i) out.emplace_back(t.low[size_t(i)], t.high[size_t(i)]);
  return out;
}

TEST(FilterCollections, SubsectionNumbers) {
  StatusGuard guard;
  Tree t;
  t.add(numberedLine(100));
  NumberRangeTable table;
  // A section without sub-sections gives the single range 0 to 0, not an empty table.
  collectSubsectionNumbers(t.cursor(), nullptr, &table);
  EXPECT_EQ(tableOf(table), (std::vector<std::pair<int, int>>{{0, 0}}));

  ItemTreeNode* a = t.addSection("A", 300);
  t.add(numberedLine(301), a);
  t.addSection("INNER", 302, a);  // below a sub-section: not met
  t.addSection("B", 500);
  collectSubsectionNumbers(t.cursor(), nullptr, &table);
  EXPECT_EQ(tableOf(table), (std::vector<std::pair<int, int>>{{300, 300}, {500, 500}}));
}

TEST(FilterCollections, SubsectionNumbersStopAtTheTableSize) {
  StatusGuard guard;
  Tree t;
  // One section more than the table holds. The table is filled to its size and the surplus is
  // reported through the status. The sections share a name and differ by number.
  for (int n = 1; n <= kMaxWalkRanges + 1; ++n) t.addSection("S", int16_t(n * 10));
  NumberRangeTable table;
  collectSubsectionNumbers(t.cursor(), nullptr, &table);
  EXPECT_EQ(table.count, kMaxWalkRanges);
  EXPECT_EQ(testing::statusText(), "UIDSUR");
}

TEST(FilterCollections, LayeredCopiesCarryTheirPart) {
  StatusGuard guard;
  Tree t;
  t.add(typedLine(100, 1));  // before any part: unmarked
  ItemTreeNode* part3 = t.add(classSection("P3", 200, 1003, 12));
  t.add(typedLine(201, 2), part3);
  ItemTreeNode* nested = t.add(classSection("P5", 202, 1005), part3);  // not examined below a margin-12 part
  t.add(typedLine(203, 4), nested);
  ItemTreeNode* hidden = t.add(classSection("H", 300, 798));
  t.add(typedLine(301, 5), hidden);
  // Type 99 is left out. The line stands after P3, so it would otherwise have been expected with
  // that part's class.
  t.add(typedLine(400, 99));
  ItemTreeNode* part7 = t.add(classSection("P7", 500, 1007));
  t.add(typedLine(501, 6), part7);
  t.add(typedLine(600, 7));  // part 7 stays open

  std::vector<std::pair<int, int>> seen;
  Item* list = collectLayeredItemCopies(t.cursor());
  for (Item* i = list; i; i = i->next) seen.emplace_back(i->number, i->typeCode);
  freeItemList(&list);
  EXPECT_EQ(seen,
            (std::vector<std::pair<int, int>>{{100, 1}, {201, 1003}, {203, 1003}, {501, 1007}, {600, 1007}}));
}

TEST(FilterCollections, AllItemsOfTypeSelected) {
  StatusGuard guard;
  Tree t;
  t.add(typedLine(100, 5));
  t.add(typedLine(200, 1));
  t.add(typedLine(300, 5));
  // Makes one entry per number, all on the root section; the caller releases the list.
  auto listOf = [&](std::vector<int16_t> numbers) {
    ItemListEntry* list = nullptr;
    for (int16_t n : numbers) appendItemListEntry(newItemListEntryFor(t.cursor(), n), &list);
    return list;
  };
  struct Case {
    std::vector<int16_t> selected;
    int16_t type;
    bool all;
  };
  for (const Case& c : {Case{{100, 300}, 5, true}, Case{{100}, 5, false}, Case{{100, 200, 300}, 5, true},
                        Case{{200}, 7, false}}) {
    ItemListEntry* list = listOf(c.selected);
    EXPECT_EQ(allItemsOfTypeSelected(t.cursor(), c.type, list), c.all) << c.selected.size() << " " << c.type;
    releaseItemList(&list);
  }
  // A null list stands for the whole section, so the answer depends only on whether an item of the
  // type exists.
  EXPECT_TRUE(allItemsOfTypeSelected(t.cursor(), 5, nullptr));
  EXPECT_FALSE(allItemsOfTypeSelected(t.cursor(), 7, nullptr));
}

TEST(FilterCollections, ViewItemsOfAKind) {
  StatusGuard guard;
  Tree t;
  int16_t n = 100;
  // The four dimensions take numbers 100 to 400, which leaves n at 500 for the text.
  for (ItemKind kind : {ItemKind::Distance, ItemKind::Angle, ItemKind::Radius, ItemKind::Diameter}) {
    auto* d = newItemOf<DimensionItem>(kind);
    d->number = n;
    n += 100;
    t.add(d);
  }
  auto* text = newItemOf<TextItem>();
  text->number = n;
  text->placement.size = 1.0f;
  t.add(text);
  t.add(numberedLine(900));
  EngineView view;
  initItemFilter(&view.filter);
  setAllFilterFlags(&view.filter);
  // Kind 5 counts the distance, angle, radius and diameter together, whereas asking for the
  // angle's own kind gives one.
  EXPECT_EQ(countViewItemsOfKind(&t.workspace, &view, 5), 4);
  EXPECT_EQ(countViewItemsOfKind(&t.workspace, &view, int32_t(ItemKind::Angle)), 1);
  EXPECT_EQ(countViewItemsOfKind(&t.workspace, &view, int32_t(ItemKind::Text)), 1);
  // The count goes through the view's filter, so switching dimensions off hides all four.
  view.filter.dimensions = 0;
  EXPECT_EQ(countViewItemsOfKind(&t.workspace, &view, 5), 0);
}

TEST(FilterCollections, FilteredCopiesAndCommandCriteria) {
  StatusGuard guard;
  Tree t;
  t.add(typedLine(100, 5));
  t.add(typedLine(200, 1));
  auto* text = newItemOf<TextItem>();
  text->number = 300;
  text->typeCode = 5;
  text->placement.size = 1.0f;
  t.add(text);
  ItemTreeNode* sub = t.addSection("SUB", 400);
  t.add(typedLine(401, 5), sub);
  t.add(typedLine(402, 2), sub);

  ItemFilter types;
  initItemFilter(&types);
  setAllFilterFlags(&types);
  types.categories = parseRangeList("5", kCatTypes);
  ItemTreeNode* tree = nullptr;
  collectFilteredItems(t.cursor(), &types, &tree);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(testing::directNumbers(tree), (std::vector<int>{100, 400}));
  ItemTreeNode* inner = findSectionNode(tree, 400);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(testing::directNumbers(inner), (std::vector<int>{401}));
  freeItemTree(&tree);
  resetItemFilter(&types);

  platform::StatusWord status =
      collectItemsByCriteria(t.cursor(), {FilterOption{"TYPes", {1.0f, 1.0f}, {}}}, &tree);
  EXPECT_TRUE(status.isBlank());
  ASSERT_NE(tree, nullptr);
  // The option's two values are the ends of a range, here 1 to 1. No line in section 400 has type
  // 1, so the section itself is absent from the result.
  EXPECT_EQ(testing::directNumbers(tree), (std::vector<int>{200}));
  freeItemTree(&tree);
  EXPECT_EQ(commandItemFilter().categories, nullptr);  // reset after use

  // A level of 1.5 is refused: the status is set and no tree is handed back.
  status = collectItemsByCriteria(t.cursor(), {FilterOption{"LEVel", {1.5f}, {}}}, &tree);
  EXPECT_FALSE(status.isBlank());
  EXPECT_EQ(tree, nullptr);
}

TEST(FilterCollections, FilteredCopiesOfTheCurrentPart) {
  StatusGuard guard;
  Tree t;  // a canvas: root -> O2 -> P3 (3.01), P4 (4.01), X (9.01)
  t.workspace.partCount = 5;
  t.workspace.currentPartNumber = 3;
  ItemTreeNode* o2 = t.addSection("O2", 200);
  t.add(numberedLine(301), t.addSection("P3", 300, o2));
  t.add(numberedLine(401), t.addSection("P4", 400, o2));
  t.add(numberedLine(901), t.addSection("X", 900, o2));
  // Gives the numbers of the sections copied below O2. The null filter holds no section back, so
  // only the part choice can shorten the list.
  auto partSections = [&](bool currentPart) {
    ItemTreeNode* tree = nullptr;
    collectFilteredPartItems(t.cursor(), nullptr, &tree, currentPart);
    std::vector<int> numbers = testing::directNumbers(findSectionNode(tree, 200));
    freeItemTree(&tree);
    return numbers;
  };
  // Current part 3 selects section 300; 400 and 900 are dropped. With the flag off, the
  // workspace's current part is ignored.
  EXPECT_EQ(partSections(true), (std::vector<int>{300}));
  EXPECT_EQ(partSections(false), (std::vector<int>{300, 400, 900}));
  t.workspace.currentPartNumber = 0;  // no current part: all parts
  EXPECT_EQ(partSections(true), (std::vector<int>{300, 400, 900}));
}

TEST(FilterCollections, CopiedCriteriaShareTheirLists) {
  SelectionCriteria source;
  initItemFilter(&source.filter);
  source.filter.texts = 1;
  source.filter.categories = parseRangeList("1..5", kCatTypes);
  source.filter.level = 2;
  SelectionCriteria copy;
  copySelectionCriteria(source, &copy);
  // The pointers are compared, not the contents: both filters refer to one list, so only the
  // source filter is reset at the end.
  EXPECT_EQ(copy.filter.categories, source.filter.categories);
  EXPECT_EQ(copy.filter.texts, 1);
  EXPECT_EQ(copy.filter.level, 2);
  resetItemFilter(&source.filter);
}

}  // namespace filter_collections_test
}  // namespace
}  // namespace engine
