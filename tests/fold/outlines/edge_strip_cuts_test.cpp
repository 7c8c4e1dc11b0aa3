// Strips cut off faces along runs of perforations, and lines cut into equal
// pieces. Areas and boxes are worked by hand.
#include "fold/outlines/edge_strip_cuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/boxes.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace edge_strip_cuts_test {

using engine::Item;
using engine::Point2D;

// The counterclockwise rectangle 0..60 by 0..40 whose bottom is `pieces`
// perforations (line type 3) and whose other sides are cuts.
engine::Chain* faceWithPerforatedBottom(int pieces) {
  std::vector<Point2D> points;
  std::vector<int16_t> types;
  for (int i = 0; i < pieces; ++i) {
    points.push_back({60.0f * float(i) / float(pieces), 0});
    types.push_back(3);
  }
  points.push_back({60, 0});
  types.push_back(1);
  points.push_back({60, 40});
  types.push_back(1);
  points.push_back({0, 40});
  types.push_back(1);
  engine::Chain* chain = engine::newChain();
  chain->items = testkit::polygonOfTypes(points, types);
  chain->code = 3;
  engine::refreshChainBox(chain);
  return chain;
}

float area(const Item* list) { return static_cast<float>(std::fabs(engine::itemListSignedArea(list))); }

engine::BoundingBox boxOf(const Item* list) {
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  return box;
}

TEST(EdgeStrips, ARunOfPerforationsBecomesAStripOfItsMeanItemLength) {
  // Six perforations 10 long: the run offsets inward by 10 to y = 10, the
  // offset lies 10 from the outline (not under 5), so the strip is 10 deep:
  // 60 x 10 = 600, all inside the face; the face keeps 60 x 30 = 1800.
  engine::Chain* chains = faceWithPerforatedBottom(6);
  cutEdgeStrips(chains);
  ASSERT_NE(chains->next, nullptr);
  EXPECT_EQ(chains->next->next, nullptr);
  const engine::Chain* strip = chains->next;
  EXPECT_EQ(strip->code, 0);
  EXPECT_NEAR(area(strip->items), 600.0f, 0.05f);
  const engine::BoundingBox stripBox = boxOf(strip->items);
  EXPECT_NEAR(stripBox.ymin, 0.0f, 0.005f);
  EXPECT_NEAR(stripBox.ymax, 10.0f, 0.005f);
  EXPECT_NEAR(stripBox.xmax - stripBox.xmin, 60.0f, 0.005f);
  // The offset side is in 3 pieces (60 / (10 + 10) + 0.4), of line type 14.
  int offsetPieces = 0;
  for (const Item* i = strip->items; i; i = i->next) {
    const Point2D a = engine::curveItemStart(*i);
    const Point2D b = engine::curveItemEnd(*i);
    if (std::fabs(a.y - 10.0f) < 0.005f && std::fabs(b.y - 10.0f) < 0.005f) {
      ++offsetPieces;
      EXPECT_EQ(i->typeCode, 14);
    }
  }
  EXPECT_EQ(offsetPieces, 3);
  EXPECT_NEAR(area(chains->items), 1800.0f, 0.05f);
  EXPECT_NEAR(boxOf(chains->items).ymin, 10.0f, 0.005f);
  EXPECT_EQ(chains->code, 3);
  engine::freeChainList(chains);
}

TEST(EdgeStrips, FourItemsOrNoPerforationsMakeNoStrip) {
  for (int pieces : {4, 1}) {
    engine::Chain* chains = faceWithPerforatedBottom(pieces);
    cutEdgeStrips(chains);
    EXPECT_EQ(chains->next, nullptr) << pieces;
    EXPECT_NEAR(area(chains->items), 2400.0f, 0.05f) << pieces;
    engine::freeChainList(chains);
  }
}

TEST(SubdivideItem, EqualPiecesNoLongerThanTheLimit) {
  struct Case {
    float length, limit;
    int pieces;
  };
  // Exactly the limit stays whole; twice it gives int(2) + 1 = 3.
  const Case cases[] = {{10, 10, 1}, {20, 10, 3}, {25, 10, 3}, {5, 10, 1}};
  for (const Case& c : cases) {
    Item* list = testkit::listOf({testkit::line({0, 0}, {c.length, 0}, 14), testkit::line({c.length, 0}, {0, 5})});
    subdivideItem(c.limit, list);
    ASSERT_EQ(engine::countItems(list), c.pieces + 1) << c.length;
    Item* i = list;
    for (int k = 0; k < c.pieces; ++k, i = i->next) {
      EXPECT_NEAR(engine::curveItemStart(*i).x, c.length * float(k) / float(c.pieces), 1e-4f);
      EXPECT_NEAR(engine::curveItemEnd(*i).x, c.length * float(k + 1) / float(c.pieces), 1e-4f);
      EXPECT_EQ(i->typeCode, 14);
    }
    EXPECT_NEAR(engine::curveItemEnd(*i).y, 5.0f, 1e-4f);  // the next item follows the pieces
    engine::freeItemList(&list);
  }
}

}  // namespace edge_strip_cuts_test
}  // namespace
}  // namespace fold
