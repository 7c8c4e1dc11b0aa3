// Crease chains made ready for fold building: pieces joined across small
// gaps unless another line comes near, cuts at sharp corners, chains bent
// back on themselves dropped, and curved creases kept only when short or
// met by a cut.
#include "fold/creases/crease_chain_preparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace crease_chain_preparation_test {

using engine::Chain;
using engine::Item;
using engine::Point2D;

class CreaseChainPreparation : public ::testing::Test {
 protected:
  ~CreaseChainPreparation() override { engine::freeChainList(chains_); }
  void add(Item* items) {
    Chain* chain = engine::newChain();
    chain->items = items;
    engine::refreshChainBox(chain);
    engine::appendChainList(chain, &chains_);
  }
  // The chains as (first line type, item count, length).
  struct Shape {
    int16_t type;
    int items;
    float length;
  };
  std::vector<Shape> shapes() const {
    std::vector<Shape> out;
    for (const Chain* c = chains_; c; c = c->next) {
      int n = 0;
      for (const Item* i = c->items; i; i = i->next) ++n;
      out.push_back({engine::itemLineType(c->items), n, engine::itemListLength(c->items)});
    }
    return out;
  }
  Chain* chains_ = nullptr;
};

TEST_F(CreaseChainPreparation, PiecesAcrossASmallGapJoinUnlessALineComesNear) {
  add(testkit::path({{0, 0}, {10, 0}}, 2));
  add(testkit::path({{20, 0}, {10.05f, 0}}, 2));  // touching with its end: reversed
  prepareCreaseChains(0.2617994f, nullptr, &chains_);
  std::vector<Shape> s = shapes();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].items, 2);
  EXPECT_NEAR(s[0].length, 20.0f, engine::kPointTolerance);
  Point2D start, end;
  engine::itemListEndPoints(chains_->items, &start, &end);
  EXPECT_NEAR(end.x, 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(chains_->items->next->typeCode, 2, 0);

  engine::freeChainList(chains_);
  chains_ = nullptr;
  add(testkit::path({{0, 0}, {10, 0}}, 2));
  add(testkit::path({{10.05f, 0}, {20, 0}}, 2));
  add(testkit::path({{9, 0.2f}, {11, 0.2f}}, 1));  // a cut 0.2 from the gap
  prepareCreaseChains(0.2617994f, nullptr, &chains_);
  s = shapes();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].type, 1);  // context chains first
  EXPECT_EQ(s[1].items, 1);
  EXPECT_EQ(s[2].items, 1);
}

TEST_F(CreaseChainPreparation, SharpCornersAreCutByTheCornerAngle) {
  const float a = 30.0f * 3.14159265f / 180.0f;
  const struct {
    float corner;
    size_t chains;
  } cases[] = {{20.0f, 2}, {40.0f, 1}};
  for (const auto& c : cases) {
    engine::freeChainList(chains_);
    chains_ = nullptr;
    add(testkit::path({{0, 0}, {10, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a)}}, 2));
    prepareCreaseChains(c.corner * 3.14159265f / 180.0f, nullptr, &chains_);
    EXPECT_EQ(shapes().size(), c.chains) << c.corner;
  }
}

TEST_F(CreaseChainPreparation, AClosedChainIsCutAtTheCornerWhereItCloses) {
  // A square of creases closing at (0, 10): four sides, none left bent.
  add(testkit::path({{0, 10}, {0, 0}, {20, 0}, {20, 10}, {0, 10}}, 2));
  prepareCreaseChains(0.2617994f, nullptr, &chains_);
  const std::vector<Shape> s = shapes();
  ASSERT_EQ(s.size(), 4u);
  float total = 0.0f;
  for (const Shape& side : s) {
    EXPECT_EQ(side.items, 1);
    total += side.length;
  }
  EXPECT_NEAR(total, 60.0f, engine::kPointTolerance);
}

TEST_F(CreaseChainPreparation, ChainsBentBackOnThemselvesAreDropped) {
  add(testkit::path({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, 2));  // a U: ends 5 apart, length 25
  add(testkit::path({{0, 10}, {10, 10}}, 1));
  prepareCreaseChains(100.0f * 3.14159265f / 180.0f, nullptr, &chains_);
  const std::vector<Shape> s = shapes();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].type, 1);
}

TEST_F(CreaseChainPreparation, CurvedCreasesAreKeptWhenShortOrMetByACut) {
  // A half circle of radius 2 is longer than three radii; a quarter is not.
  engine::LineItem* quarter = engine::makeHalfCircle({0, 20}, {4, 20});
  engine::splitItemAtPoint(*quarter, [&] {
    Point2D m;
    engine::itemMidpoint(*quarter, m);
    return m;
  }());
  Item* second = quarter->next;
  quarter->next = nullptr;
  engine::freeItemList(&second);
  quarter->typeCode = 2;
  add(quarter);
  engine::LineItem* half = engine::makeHalfCircle({0, 0}, {4, 0});
  half->typeCode = 2;
  add(half);
  joinCurvedCreaseChains(nullptr, &chains_);
  std::vector<Shape> s = shapes();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].length, 3.14159f, 0.01f);

  // The same half circle with a cut ending on its middle stays.
  engine::LineItem* again = engine::makeHalfCircle({0, 0}, {4, 0});
  again->typeCode = 2;
  Point2D middle;
  engine::itemMidpoint(*again, middle);
  add(again);
  Item* cut = testkit::path({middle, {middle.x, middle.y * 5}}, 1);
  joinCurvedCreaseChains(cut, &chains_);
  EXPECT_EQ(shapes().size(), 2u);
  engine::freeItemList(&cut);
}

}  // namespace crease_chain_preparation_test
}  // namespace
}  // namespace fold
