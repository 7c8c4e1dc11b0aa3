// Section items put into reading order by rows or columns from a corner.
#include "engine/kernel/row_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/item.h"

namespace engine {
namespace {
namespace row_order_test {

struct Box {
  char name;
  float xmin, xmax, ymin, ymax;
};

// A list of section items in the given order; their numbers are the names.
Item* sections(const std::vector<Box>& boxes) {
  Item* head = nullptr;
  Item** tail = &head;
  for (const Box& b : boxes) {
    auto* section = newItemOf<SectionItem>();
    section->number = b.name;
    section->box = BoundingBox{b.xmin, b.xmax, b.ymin, b.ymax};
    *tail = section;
    tail = &section->next;
  }
  return head;
}

std::string names(const Item* list) {
  std::string out;
  for (; list; list = list->next) out += static_cast<char>(list->number);
  return out;
}

void freeAll(Item* list) {
  while (list) {
    Item* next = list->next;
    freeItem(&list);
    list = next;
  }
}

// A 2 x 2 grid given out of order: B's bottom lies 1 above A's, less than
// half A's height, so the two share a row.
const std::vector<Box> kGrid = {{'D', 20, 30, 20, 30}, {'B', 20, 30, 1, 11}, {'C', 0, 10, 20, 30}, {'A', 0, 10, 0, 10}};

TEST(OrderByRows, CornersAndLayouts) {
  const struct {
    int corner, layout;
    const char* order;
  } cases[] = {
      {kRowsFromLowerLeft, kLayoutRows, "ABCD"},
      {kRowsFromLowerLeft, kLayoutSerpentineRows, "ABDC"},  // the second row runs back
      {kRowsFromLowerRight, kLayoutRows, "BADC"},
      {kRowsFromUpperLeft, kLayoutRows, "CDAB"},
      {kRowsFromLowerLeft, kLayoutColumns, "ACBD"},
      {kRowsFromUpperRight, kLayoutColumns, "DBCA"},
      {kRowsFromLowerLeft, kLayoutSerpentineColumns, "ACDB"},
  };
  for (const auto& c : cases) {
    Item* list = sections(kGrid);
    orderByRows(c.corner, c.layout, &list);
    EXPECT_EQ(names(list), c.order) << c.corner << " " << c.layout;
    freeAll(list);
  }
}

TEST(OrderByRows, ARowEndsAboveTheSeedsMiddle) {
  // The seed A (0 to 10 high) has its middle at 5: E's bottom at 5.004 joins
  // its row, F's at 5.01 starts the next one.
  Item* list = sections({{'F', 60, 70, 5.01f, 15}, {'E', 40, 50, 5.004f, 15}, {'A', 0, 10, 0, 10}});
  orderByRows(kRowsFromLowerLeft, kLayoutRows, &list);
  EXPECT_EQ(names(list), "AEF");
  freeAll(list);
}

TEST(OrderByRows, EqualCentresKeepTheRowsOrder) {
  // All three centred at x = 5: the row is the others in reverse list
  // order, then the seed (R, the first of the lowest tops).
  Item* list = sections({{'R', 0, 10, 0, 10}, {'S', 0, 10, 0, 10}, {'T', 0, 10, 0, 12}});
  orderByRows(kRowsFromLowerLeft, kLayoutRows, &list);
  EXPECT_EQ(names(list), "TSR");
  freeAll(list);
}

TEST(OrderByRows, BadCodesAndEmptyListsLeaveTheList) {
  Item* list = sections(kGrid);
  orderByRows(0, kLayoutRows, &list);
  orderByRows(kRowsFromLowerLeft, 5, &list);
  EXPECT_EQ(names(list), "DBCA");
  freeAll(list);
  Item* empty = nullptr;
  orderByRows(kRowsFromLowerLeft, kLayoutRows, &empty);
  EXPECT_EQ(empty, nullptr);
}

}  // namespace row_order_test
}  // namespace
}  // namespace engine
