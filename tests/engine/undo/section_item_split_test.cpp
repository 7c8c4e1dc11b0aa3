// One stored item trimmed, marked or split in place.
#include "engine/undo/section_item_split.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {

using testing::TreeWorkspace;

struct Piece {
  int number;
  float x0, x1;
  bool operator==(const Piece&) const = default;
};

std::vector<Piece> piecesOf(ItemTreeNode* section) {
  Item* linked = nullptr;
  collectItemNodes(section, &linked);
  std::vector<Piece> out;
  for (const Item* item = linked; item; item = item->next) {
    const auto& g = static_cast<const LineItem*>(item)->geometry;
    out.push_back({item->number, g.start.x, g.end.x});
  }
  return out;
}

struct Section : TreeWorkspace {
  ItemTreeNode* section = addSection("S", 100);
  Section() {
    LineItem* line = makeLine({0, 0}, {10, 0});
    line->typeCode = 1;
    line->number = 100;
    add(line, section);
    LineItem* next = makeLine({20, 0}, {30, 0});
    next->number = 101;
    add(next, section);
  }
};

TEST(SplitSectionItemTest, SplitMovesTheLaterNumbersUp) {
  Section s;
  splitSectionItem(&s.workspace, s.section, 100, 3, {4, 0}, {6, 0});
  EXPECT_EQ(piecesOf(s.section), (std::vector<Piece>{{100, 0, 4}, {101, 6, 10}, {102, 20, 30}}));
  EXPECT_FLOAT_EQ(s.section->box.xmax, 30.0f);
}

TEST(SplitSectionItemTest, TrimMarkAndMarkedItems) {
  Section s;
  splitSectionItem(&s.workspace, s.section, 100, 0, {2, 0}, {7, 0});
  EXPECT_EQ(piecesOf(s.section).front(), (Piece{100, 2, 7}));
  EXPECT_FLOAT_EQ(entryBox(findEntry(s.section, 100)).xmin, 2.0f);
  splitSectionItem(&s.workspace, s.section, 100, 1, {0, 0}, {0, 0});
  EXPECT_EQ(findItem(s.section, 100)->typeCode, kDealtWithLineType);
  // A marked item is left alone.
  splitSectionItem(&s.workspace, s.section, 100, 3, {4, 0}, {6, 0});
  EXPECT_EQ(piecesOf(s.section).size(), 2u);
}

}  // namespace
}  // namespace engine
