// One stored item trimmed, marked or split in place.
#include "engine/design_geometry/section_item_split.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/sections/tree_fixture.h"
#include "testkit/scoped_services.h"

namespace engine {
namespace {
namespace section_item_split_test {

using testing::TreeWorkspace;

// What the tests compare of a stored line: its number and the x of both ends. Equality is exact,
// which works because the coordinates used with it are whole numbers.
struct Piece {
  int number;
  float x0, x1;
  bool operator==(const Piece&) const = default;
};

// Links the section's items into a list through their next pointers and copies out the values. The
// cast assumes that the section holds nothing but line items. The order of the result matters,
// since the tests compare whole vectors.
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
  // Mode 3 cuts out the stretch between the two points: 0..4 stays 100, 6..10 becomes 101, and the
  // old 101 moves to 102.
  splitSectionItem(&s.workspace, s.section, 100, 3, {4, 0}, {6, 0});
  EXPECT_EQ(piecesOf(s.section), (std::vector<Piece>{{100, 0, 4}, {101, 6, 10}, {102, 20, 30}}));
  EXPECT_FLOAT_EQ(s.section->box.xmax, 30.0f);
}

TEST(SplitSectionItemTest, TrimMarkAndMarkedItems) {
  Section s;
  // Mode 0 keeps only the stretch between the points, here 2..7. The entry's box must follow the
  // new ends, which is checked through its xmin.
  splitSectionItem(&s.workspace, s.section, 100, 0, {2, 0}, {7, 0});
  EXPECT_EQ(piecesOf(s.section).front(), (Piece{100, 2, 7}));
  EXPECT_FLOAT_EQ(entryBox(findEntry(s.section, 100)).xmin, 2.0f);
  // Mode 1 changes the type code; the item itself stays in the section.
  splitSectionItem(&s.workspace, s.section, 100, 1, {0, 0}, {0, 0});
  EXPECT_EQ(findItem(s.section, 100)->typeCode, kDealtWithLineType);
  // A marked item is left alone.
  splitSectionItem(&s.workspace, s.section, 100, 3, {4, 0}, {6, 0});
  // Still the trimmed line and its neighbour; a split would have made three.
  EXPECT_EQ(piecesOf(s.section).size(), 2u);
}


// Hooks standing in for the split command.
struct CommandHooks {
  // Static, so that the lambdas below can reach them without capturing anything.
  static inline bool split = false;
  static inline bool itemRef = false;
  static inline std::vector<Piece> stored;
  static inline std::vector<int> drawn;
  // The statics outlive each test, so the constructor sets both flags and clears both records
  // before the hooks go in.
  CommandHooks(bool s, bool r) {
    split = s;
    itemRef = r;
    stored.clear();
    drawn.clear();
    SplitCommandHooks& hooks = services.services.splitCommand;
    hooks.splitRunning = [] { return split; };
    hooks.itemRefGiven = [] { return itemRef; };
    // The hook takes over the piece: it notes the number and ends, then frees it, so the pointer
    // must not be used afterwards.
    hooks.storeByItemRef = [](Item* piece) {
      const auto& g = static_cast<const LineItem*>(piece)->geometry;
      stored.push_back({piece->number, g.start.x, g.end.x});
      freeItem(&piece);
      return true;
    };
    hooks.drawItem = [](ItemTreeNode*, int16_t number) { drawn.push_back(number); };
    // Comes last, once all four hooks have been filled in.
    services.install();
  }
  testkit::ScopedServices services;
};

TEST(SplitSectionItemTest, UnderSplitWithItemRefEveryModeSplits) {
  Section s;
  CommandHooks hooks(true, true);
  // Mode 0 would otherwise trim the line to 4..6. Here it splits, and because the second piece
  // goes to the hook instead of the section, the neighbour keeps number 101.
  splitSectionItem(&s.workspace, s.section, 100, 0, {4, 0}, {6, 0});
  // The item keeps its first part; the piece goes where ITEMREF says.
  EXPECT_EQ(piecesOf(s.section), (std::vector<Piece>{{100, 0, 4}, {101, 20, 30}}));
  ASSERT_EQ(CommandHooks::stored.size(), 1u);
  EXPECT_FLOAT_EQ(CommandHooks::stored[0].x0, 6.0f);
  EXPECT_FLOAT_EQ(CommandHooks::stored[0].x1, 10.0f);
  EXPECT_EQ(CommandHooks::drawn, (std::vector<int>{100}));
}

TEST(SplitSectionItemTest, UnderSplitBothPiecesAreDrawn) {
  Section s;
  CommandHooks hooks(true, false);
  splitSectionItem(&s.workspace, s.section, 100, 0, {2, 0}, {7, 0});  // a trim draws nothing
  EXPECT_TRUE(CommandHooks::drawn.empty());
  // The trim left 2..7, so this split gives 2..4 and 5..7. The neighbour moves to 102 but is not
  // drawn.
  splitSectionItem(&s.workspace, s.section, 100, 3, {4, 0}, {5, 0});
  EXPECT_EQ(piecesOf(s.section), (std::vector<Piece>{{100, 2, 4}, {101, 5, 7}, {102, 20, 30}}));
  EXPECT_EQ(CommandHooks::drawn, (std::vector<int>{100, 101}));
}

TEST(SplitSectionItemTest, RubberRunSectionsAreNumberedAfresh) {
  TreeWorkspace t;
  ItemTreeNode* rubber = t.addSection("RUBBER", 100);
  // The run is placed under the RUBBER section, unlike the plain section of the other tests.
  ItemTreeNode* run = t.addSection("RT1", 100, rubber);
  for (int i = 0; i < 3; ++i) {
    LineItem* line = makeLine({10.0f * i, 0}, {10.0f * i + 10, 0});
    line->number = static_cast<int16_t>(1000 * (i + 1));
    t.add(line, run);
  }
  {
    // Outside the SPLIT command the numbers stay.
    splitSectionItem(&t.workspace, run, 2000, 3, {12, 0}, {13, 0});
    // The gaps of 1000 leave room for the new piece at 2001, so 3000 need not move.
    EXPECT_EQ(piecesOf(run), (std::vector<Piece>{{1000, 0, 10}, {2000, 10, 12}, {2001, 13, 20}, {3000, 20, 30}}));
  }
  CommandHooks hooks(true, false);
  // Item 2000 is now 10..12, so cutting out 10.5..11 leaves 10..10.5 and 11..12, five pieces in
  // all.
  splitSectionItem(&t.workspace, run, 2000, 3, {10.5f, 0}, {11, 0});
  const std::vector<Piece> pieces = piecesOf(run);
  ASSERT_EQ(pieces.size(), 5u);
  const std::vector<std::pair<float, float>> order = {{0, 10}, {10, 10.5f}, {11, 12}, {13, 20}, {20, 30}};
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_FLOAT_EQ(pieces[i].x0, order[i].first) << i;
    EXPECT_FLOAT_EQ(pieces[i].x1, order[i].second) << i;
    // Only rising numbers are required, not particular values.
    if (i > 0) EXPECT_GT(pieces[i].number, pieces[i - 1].number);
  }
  EXPECT_LT(pieces.front().number, 1000);  // numbered from the start again
}

}  // namespace section_item_split_test
}  // namespace
}  // namespace engine
