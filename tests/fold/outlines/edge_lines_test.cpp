// Edge lines registered once and split for the next strip, fold pieces drawn
// off onto the cuts that follow them, and the entry nearest a point marked.
#include "fold/outlines/edge_lines.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "fold/model/thick_edge_runs.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace edge_lines_test {

// A record that owns item lists cannot be copied: a copy would free them twice.
static_assert(!std::is_copy_constructible_v<EdgePiece> && !std::is_copy_assignable_v<EdgePiece>);

using engine::Item;
using engine::Point2D;

using testkit::line;

int count(const Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

TEST(EdgeLines, ALineRegisteredTwiceIsListedOnceAndSplitEachTime) {
  engine::LineItem* rung = line({0, 0}, {10, 0});
  Item* list = nullptr;
  registerEdgeLine(rung, 7, true, &list);
  ASSERT_EQ(count(list), 1);
  EXPECT_EQ(list->typeCode, 7);
  // The copy runs the other way.
  EXPECT_FLOAT_EQ(engine::curveItemStart(*list).x, 10.0f);
  // The line itself now ends at its middle, its second half following.
  ASSERT_NE(rung->next, nullptr);
  EXPECT_FLOAT_EQ(engine::curveItemEnd(*rung).x, 5.0f);
  EXPECT_FLOAT_EQ(engine::curveItemStart(*rung->next).x, 5.0f);
  // Again (its first half now has its middle at 2.5, still on the copy).
  registerEdgeLine(rung, 7, true, &list);
  EXPECT_EQ(count(list), 1);
  EXPECT_FLOAT_EQ(engine::curveItemEnd(*rung).x, 2.5f);
  engine::freeItemList(&list);
  Item* rungs = rung;
  engine::freeItemList(&rungs);
}

TEST(EdgeLines, SlitLinesSplitOffMiddleAndTinyOnesAtTheirStart) {
  struct Case {
    Point2D end;
    bool reverse;
    float splitX;
  };
  for (const Case c : {Case{{10, 0}, true, 4.0f}, Case{{10, 0}, false, 6.0f}, Case{{0.0005f, 0}, false, 0.0f}}) {
    SCOPED_TRACE(c.splitX);
    engine::LineItem* slit = line({0, 0}, c.end, 105);
    Item* list = nullptr;
    registerEdgeLine(slit, 105, c.reverse, &list);
    ASSERT_NE(slit->next, nullptr);
    EXPECT_NEAR(engine::curveItemEnd(*slit).x, c.splitX, testkit::kRoundingTolerance);
    engine::freeItemList(&list);
    Item* items = slit;
    engine::freeItemList(&items);
  }
}

TEST(EdgeLines, APlainPieceBeforeACutIsDrawnOffOntoIt) {
  // A chain: a fold piece (14) along y = 0 ending at (10, 0), then a cut up
  // to (10, 10), then a piece of another type back.
  engine::Chain* chain = engine::newChain();
  chain->items = line({0, 0}, {10, 0}, 14);
  chain->items->next = line({10, 0}, {10, 10}, 1);
  chain->items->next->next = line({10, 10}, {0, 0}, 2);
  chain->items->next->next->next = line({0, 0}, {0, -1}, 3);
  joinFoldEndsToCuts(chain, nullptr);
  std::vector<int16_t> types;
  for (const Item* i = chain->items; i; i = i->next) types.push_back(i->typeCode);
  // The piece is done (102), a bridge of the cut follows it, then the cut.
  EXPECT_EQ(types, (std::vector<int16_t>{102, 1, 1, 2, 3}));
  const Item* piece = chain->items;
  const Item* bridge = piece->next;
  // Forwards the piece ends 0.02 to its right, below the line.
  EXPECT_NEAR(engine::curveItemEnd(*piece).x, 10.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::curveItemEnd(*piece).y, -0.02f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::curveItemEnd(*bridge).y, 0.06f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::curveItemStart(*bridge->next).y, 0.06f, testkit::kRoundingTolerance);
  engine::freeChainList(chain);

  // No plain piece next to a cut: nothing changes.
  engine::Chain* plain = engine::newChain();
  plain->items = line({0, 0}, {10, 0}, 2);
  plain->items->next = line({10, 0}, {10, 10}, 1);
  joinFoldEndsToCuts(plain, nullptr);
  EXPECT_EQ(plain->items->typeCode, 2);
  EXPECT_EQ(count(plain->items), 2);
  EXPECT_FLOAT_EQ(engine::curveItemEnd(*plain->items).x, 10.0f);
  EXPECT_FLOAT_EQ(engine::curveItemEnd(*plain->items).y, 0.0f);
  engine::freeChainList(plain);
}

TEST(EdgeLines, APieceEndingWhereTwoItemsCrossJogsRoundTheEndOfTheFirst) {
  // A diagonal A and a horizontal B cross at (5, 0), where the first piece
  // ends and the second turns up.
  engine::LineItem* a = line({4, -1}, {6, 1});
  engine::LineItem* b = line({2, 0}, {8, 0});
  Item* pieces = line({0, 0}, {5, 0});
  pieces->next = line({5, 0}, {5, 5});
  // The outline runs through J (5, 0.02) and E (6, 1).
  Item* outline = line({4, -0.96f}, {7, 1.98f});
  ASSERT_TRUE(jogAroundItemEnd(a, b, 1, &pieces, outline));
  ASSERT_EQ(count(pieces), 3);
  EXPECT_NEAR(engine::curveItemEnd(*pieces).x, 6.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::curveItemEnd(*pieces).y, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::curveItemEnd(*pieces->next).y, 0.02f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::curveItemStart(*pieces->next->next).y, 0.02f, testkit::kRoundingTolerance);
  EXPECT_EQ(count(outline), 3);
  // The joint off A: nothing.
  Item* other = line({0, 0}, {5, 0});
  other->next = line({5, 0}, {5, 5});
  engine::LineItem* away = line({4, 3}, {6, 5});
  EXPECT_FALSE(jogAroundItemEnd(away, b, 1, &other, outline));
  EXPECT_EQ(count(other), 2);
  for (Item* list : {pieces, outline, other, static_cast<Item*>(a), static_cast<Item*>(b), static_cast<Item*>(away)})
    engine::freeItemList(&list);
}

TEST(EdgeLines, EdgePieceCapsAreCutAtTheOffsetsAndOpenTheNextPiece) {
  EdgePiece pieces[2];
  pieces[0].elements = line({0, 0}, {10, 0});
  pieces[0].extendedOffset = line({0, 2}, {10, 2});
  pieces[0].offsets = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
  pieces[1].elements = line({10, 0}, {10, 10});
  pieces[1].extendedOffset = line({12, 0}, {12, 10});
  pieces[1].endCap = line({10, 10}, {12, 10}, 3);  // has its cap already
  splitEdgePieceCaps(pieces, 2);
  std::vector<float> ends;
  for (const Item* i = pieces[0].endCap; i; i = i->next) {
    EXPECT_EQ(i->typeCode, 1);
    EXPECT_EQ(i->pen, 2);
    ends.push_back(engine::curveItemEnd(*i).y);
  }
  ASSERT_EQ(ends.size(), 5u);
  const float expected[] = {0.4f, 0.8f, 1.2f, 1.6f, 2.0f};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(ends[k], expected[k], testkit::kRoundingTolerance);
  EXPECT_EQ(count(pieces[1].endCap), 1);
  // The caps that open the next piece; the last piece's next is the first.
  ASSERT_NE(pieces[0].nextStartCap, nullptr);
  EXPECT_FLOAT_EQ(engine::curveItemStart(*pieces[0].nextStartCap).x, 12.0f);
  EXPECT_FLOAT_EQ(engine::curveItemEnd(*pieces[0].nextStartCap).x, 10.0f);
  ASSERT_NE(pieces[1].nextStartCap, nullptr);
  EXPECT_FLOAT_EQ(engine::curveItemStart(*pieces[1].nextStartCap).y, 2.0f);
  for (EdgePiece& p : pieces) releaseEdgePiece(&p);
}

TEST(EdgeLines, OnlyAnEntryWithinHalfAUnitIsMarked) {
  const Point2D points[] = {{0, 0}, {3, 0}, {3.4f, 0}};
  PointEntry entries[] = {{0, 0}, {2, 0}, {1, 0}};
  markNearestEntry(entries, 3, points, {3.3f, 0.3f});
  EXPECT_EQ(entries[1].flag, 1);
  EXPECT_EQ(entries[2].flag, 0);
  PointEntry far[] = {{0, 0}};
  markNearestEntry(far, 1, points, {0.5f, 0});
  EXPECT_EQ(far[0].flag, 0);
  markNearestEntry(nullptr, 0, points, {0, 0});
}

}  // namespace edge_lines_test
}  // namespace
}  // namespace fold
