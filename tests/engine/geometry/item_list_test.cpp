#include "engine/geometry/item_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace item_list_test {

// A list from a compact spec: one letter per element (L line, B Bezier,
// S section, E end, T text, A arrow), numbered 100, 200, ... in order.
Item* makeList(const std::string& kinds) {
  Item* list = nullptr;
  int16_t number = 100;
  for (char k : kinds) {
    ItemKind kind = k == 'L' ? ItemKind::Line
                  : k == 'B' ? ItemKind::Bezier
                  : k == 'S' ? ItemKind::Section
                  : k == 'E' ? ItemKind::End
                  : k == 'T' ? ItemKind::Text
                             : ItemKind::Arrow;
    Item* item = nullptr;
    newItem(&item, static_cast<int32_t>(kind));
    if (kind != ItemKind::End) item->number = number;
    number = static_cast<int16_t>(number + 100);
    appendItem(&list, item);
  }
  return list;
}

std::string kindsOf(const Item* list) {
  std::string s;
  for (const Item* e = list; e; e = e->next) s += "ELSTA.....BIF"[static_cast<int>(e->kind)];
  return s;
}

std::vector<int> numbersOf(const Item* list) {
  std::vector<int> v;
  for (const Item* e = list; e; e = e->next) v.push_back(e->number);
  return v;
}

TEST(ItemList, LinkingPrimitives) {
  Item* list = makeList("LLL");
  Item* second = list->next;
  Item* stranger = makeList("TT");  // its next link is set
  Item* strangerTail = stranger->next;
  unlinkItem(stranger, &list);
  EXPECT_EQ(countItems(list), 3);
  EXPECT_EQ(stranger->next, nullptr);  // cleared even when not in the list
  unlinkItem(second, &list);
  EXPECT_EQ(countItems(list), 2);
  EXPECT_FALSE(listContains(second, list));
  EXPECT_EQ(second->next, nullptr);

  prependItem(&list, second);
  EXPECT_EQ(list, second);
  Item* last = nullptr;
  lastItem(list, &last);
  EXPECT_EQ(last->number, 300);
  lastItem(nullptr, &last);
  EXPECT_EQ(last, nullptr);

  // appendWithTail leaves the appended item's link: what it links to comes along.
  Item* head = nullptr;
  Item* tail = nullptr;
  Item* pair = makeList("AA");
  appendWithTail(pair, &head, &tail);
  EXPECT_EQ(countItems(head), 2);
  EXPECT_EQ(tail, pair);

  Item* previous = appendItemChain(head, &list);
  EXPECT_EQ(previous->number, 300);
  EXPECT_EQ(kindsOf(list), "LLLAA");
  Item* empty = nullptr;
  EXPECT_EQ(appendItemChain(stranger, &empty), nullptr);
  EXPECT_EQ(empty, stranger);
  freeItemList(&list);
  freeItemList(&empty);
  freeItem(&strangerTail);
  EXPECT_EQ(list, nullptr);
}

TEST(ItemList, DeleteFirstAndLast) {
  Item* one = makeList("L");
  deleteLastItem(&one);
  EXPECT_EQ(one, nullptr);
  deleteLastItem(&one);  // nothing for an empty list
  deleteFirstItem(&one);
  Item* two = makeList("LT");
  deleteLastItem(&two);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->next, nullptr);
  Item* three = makeList("LTA");
  deleteFirstItem(&three);
  EXPECT_EQ(kindsOf(three), "TA");
  Item* middle = three->next;
  deleteItem(&three, &middle);
  EXPECT_EQ(middle, nullptr);
  EXPECT_EQ(kindsOf(three), "T");
  freeItemList(&two);
  freeItemList(&three);
}

TEST(ItemList, CountTopLevelItems) {
  struct Case {
    const char* kinds;
    int top;
  };
  for (Case c : {Case{"LSLET", 3}, Case{"LEL", 1}, Case{"", 0}, Case{"SSLEEL", 2}, Case{"LLT", 3}}) {
    Item* list = makeList(c.kinds);
    EXPECT_EQ(countTopLevelItems(list), c.top) << c.kinds;
    EXPECT_EQ(countItems(list), static_cast<int>(std::string(c.kinds).size()));
    freeItemList(&list);
  }
}

TEST(ItemList, ExtractLinesOfTypeKeepsBothOrders) {
  Item* list = makeList("LLTBLA");
  int16_t types[] = {7, 1, 7, 7, 2, 7};
  int i = 0;
  for (Item* e = list; e; e = e->next) e->typeCode = types[i++];
  Item* moved = extractLinesOfType(7, &list);
  EXPECT_EQ(numbersOf(moved), (std::vector<int>{100, 400}));  // the text and arrow stay
  EXPECT_EQ(numbersOf(list), (std::vector<int>{200, 300, 500, 600}));
  EXPECT_EQ(extractLinesOfType(99, &list), nullptr);
  Item* copies = copyItemsOfType(7, list);
  EXPECT_EQ(numbersOf(copies), (std::vector<int>{300, 600}));
  deleteLinesOfType(2, &list);
  EXPECT_EQ(numbersOf(list), (std::vector<int>{200, 300, 600}));
  freeItemList(&list);
  freeItemList(&moved);
  freeItemList(&copies);
}

TEST(ItemList, EncodeTypeWithNumber) {
  struct Case {
    ItemKind kind;
    int16_t type;
    int16_t n;
    int16_t expected;
  };
  for (Case c : {Case{ItemKind::Text, 45, 5, 6005}, Case{ItemKind::Line, 14, 5, 1005},
                 Case{ItemKind::Distance, 41, 7, 2007}, Case{ItemKind::Text, 40, 5, 1005},
                 Case{ItemKind::Text, 79, 30000, 79},  // would pass 32767: unchanged
                 Case{ItemKind::Line, 14, 0, 14}}) {
    Item* item = nullptr;
    newItem(&item, static_cast<int32_t>(c.kind));
    item->typeCode = c.type;
    encodeTypeWithNumber(c.n, item);
    EXPECT_EQ(item->typeCode, c.expected) << c.type << " " << c.n;
    freeItem(&item);
  }
}

TEST(ItemList, AttributesAndRemovals) {
  Item* list = nullptr;
  appendItem(&list, testkit::line({0, 0}, {10, 0}, 3));
  appendItem(&list, testkit::line({10, 0}, {10, 0.004f}, 3));  // shorter than 0.005
  appendItem(&list, testkit::line({10, 0.004f}, {10, 2}, 0));
  Item* text = nullptr;
  newItem(&text, 3);
  text->typeCode = 5;
  appendItem(&list, text);
  asLine(list)->marker = 9;
  setListTypeAndPointage(list, 2, 4);
  EXPECT_EQ(asLine(list)->marker, 0);
  EXPECT_EQ(asLine(list)->pointage, 2);
  EXPECT_EQ(asText(text)->justification, 2);
  for (Item* e = list; e; e = e->next) EXPECT_EQ(e->typeCode, 4);
  setListType(list->next->next, 0);
  setListPointage(list, 0);
  asLine(list)->pointage = 1;

  int16_t count = 99;
  removeShortLines(&list, &count, 3.0f);  // the 2-long and tiny lines
  EXPECT_EQ(count, 2);
  EXPECT_EQ(countItems(list), 2);
  removeTinyLines(&list, &count);
  EXPECT_EQ(count, 0);
  deleteUntypedItems(false, &list);  // the text was set to type 0
  EXPECT_EQ(countItems(list), 1);
  asLine(list)->pointage = 0;
  deleteUntypedItems(true, &list);
  EXPECT_EQ(list, nullptr);
}

TEST(ItemList, ChainHasGapAndZeroLengths) {
  EXPECT_FALSE(chainHasGap(nullptr));
  Item* list = nullptr;
  appendItem(&list, testkit::line({0, 0}, {10, 0}, 0));
  appendItem(&list, testkit::line({10.004f, 0}, {10, 5}, 0));
  EXPECT_FALSE(chainHasGap(list));
  appendItem(&list, testkit::line({10.005f, 5}, {0, 0}, 0));
  EXPECT_TRUE(chainHasGap(list));
  appendItem(&list, testkit::line({1, 1}, {1, 1}, 0));
  auto* flat = newItemOf<BezierItem>();  // all four points together: no length
  appendItem(&list, flat);
  dropZeroLengthLines(&list);
  EXPECT_EQ(countItems(list), 3);
  EXPECT_TRUE(listHasLine(list));
  freeItemList(&list);
}

TEST(ItemList, WrapInSectionG) {
  Item* list = makeList("LT");
  wrapInSectionG(&list);
  EXPECT_EQ(kindsOf(list), "SLTE");
  auto* s = asSection(list);
  EXPECT_EQ(std::string(s->name.data(), 10), "G         ");
  EXPECT_EQ(s->typeCode, 1000);
  EXPECT_EQ(s->number, 0);
  EXPECT_TRUE(boxIsVoid(s->box));
  Item* empty = nullptr;
  wrapInSectionG(&empty);
  EXPECT_EQ(kindsOf(empty), "SE");
  freeItemList(&list);
  freeItemList(&empty);
}

TEST(ItemList, ReverseNestedListRenumbersSections) {
  // S(100) L(200) S(300) L(400) L(500) E L(700) E, numbered as makeList gives.
  Item* list = makeList("SLSLLELE");
  auto* first = asLine(list->next);
  first->geometry.start = {0, 0};
  first->geometry.end = {5, 0};
  Item* out = nullptr;
  ASSERT_TRUE(reverseNestedItemList(&list, false, true, &out).isBlank());
  EXPECT_EQ(kindsOf(list), "SLSLLELE");  // copies were made
  EXPECT_EQ(kindsOf(out), "SLSLLELE");
  // Inner section: 500, 400 become 400, 500; the outer level's numbers are
  // reflected over its range 200..700: 700, S300, 200 become 200, 600, 700.
  EXPECT_EQ(numbersOf(out), (std::vector<int>{100, 200, 600, 400, 500, 0, 700, 0}));
  // The line that came first now runs backward and sits last.
  Item* reversedFirst = out;
  for (int i = 0; i < 6; ++i) reversedFirst = reversedFirst->next;
  EXPECT_EQ(asLine(reversedFirst)->geometry.start.x, 5.0f);
  freeItemList(&out);

  // Without renumbering the outermost section its level keeps its numbers.
  ASSERT_TRUE(reverseNestedItemList(&list, true, false, &out).isBlank());
  EXPECT_EQ(list, nullptr);  // moved
  EXPECT_EQ(numbersOf(out), (std::vector<int>{100, 700, 300, 400, 500, 0, 200, 0}));
  freeItemList(&out);

  Item* flat = makeList("LTA");
  ASSERT_TRUE(reverseNestedItemList(&flat, true, true, &out).isBlank());
  EXPECT_EQ(kindsOf(out), "ATL");
  freeItemList(&out);
}

TEST(ItemList, ReverseRefusesNestingBeyondItsTable) {
  for (int depth : {54, 55, 80}) {
    std::string kinds = std::string(depth, 'S') + "L" + std::string(depth, 'E');
    Item* list = makeList(kinds);
    Item* out = reinterpret_cast<Item*>(0x1);
    platform::StatusWord status = reverseNestedItemList(&list, true, true, &out);
    if (depth <= kMaxReversedSectionDepth) {
      EXPECT_TRUE(status.isBlank());
      EXPECT_EQ(kindsOf(out), kinds);
      freeItemList(&out);
    } else {
      EXPECT_EQ(status, "UWSLEV");
      EXPECT_EQ(out, nullptr);
      EXPECT_EQ(kindsOf(list), kinds);  // nothing taken
    }
    freeItemList(&list);
  }
}

TEST(ItemList, CopyItemList) {
  EXPECT_EQ(copyItemList(nullptr), nullptr);
  Item* list = makeList("LSTEA");
  Item* copy = copyItemList(list);
  EXPECT_EQ(kindsOf(copy), "LSTEA");
  EXPECT_EQ(numbersOf(copy), numbersOf(list));
  EXPECT_NE(copy, list);
  freeItemList(&list);
  freeItemList(&copy);
}

// The owning list handle moves, never copies, and a move cannot throw (so
// vectors of handles move them when they grow).
static_assert(!std::is_copy_constructible_v<ItemListPtr> && !std::is_copy_assignable_v<ItemListPtr>);
static_assert(std::is_nothrow_move_constructible_v<ItemListPtr> &&
              std::is_nothrow_move_assignable_v<ItemListPtr>);

// Moves, releases, resets and edits through head(); what the handle holds at
// the end, and what is dropped on the way, is freed by the handle (the leak
// check sees any list left behind), also when a throw unwinds through it.
TEST(ItemList, OwningHandleHandsOnAndFreesWhatItHolds) {
  ItemListPtr held(makeList("LL"));
  appendItem(held.head(), makeList("T"));
  EXPECT_EQ(countItems(held.get()), 3);
  EXPECT_EQ(held->number, 100);

  ItemListPtr moved(std::move(held));
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(countItems(moved.get()), 3);

  moved.reset(makeList("L"));  // the three items go
  EXPECT_EQ(countItems(moved.get()), 1);
  moved.reset(moved.get());  // holding the same list again keeps it
  EXPECT_EQ(countItems(moved.get()), 1);

  Item* taken = moved.release();
  EXPECT_FALSE(moved);
  EXPECT_EQ(countItems(taken), 1);
  moved = ItemListPtr(taken);

  std::vector<ItemListPtr> lists;
  for (int i = 0; i < 20; ++i) lists.emplace_back(makeList("LS"));
  EXPECT_EQ(countItems(lists.front().get()), 2);

  const auto unwinds = [] {
    ItemListPtr during(makeList("LLL"));
    throw std::runtime_error("fault");
  };
  EXPECT_THROW(unwinds(), std::runtime_error);
}

}  // namespace item_list_test
}  // namespace
}  // namespace engine
