// Centred bend items of crease strips, folds in order along an edge, and
// lines bridging the points two items share with a point list.
#include "fold/mesh/bend_strip_items.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chains.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace bend_strip_items_test {

using engine::Item;
using engine::Point2D;
using testkit::line;

// A crease strip round the bend (0, 0)-(10, 0): the item before it ends p
// below its line, the one after starts n above. With caliper 0.5 the ratio
// is (0.015 + p) / (n + p + 0.03): 0.5 for p = n = 0.5 (centred), 0.56 for
// p = 0.6405 (not).
TEST(BendStripItems, ABendItemCountsWhenItIsCentred) {
  SceneDesign* design = newDesign3D();
  design->caliper = 0.5f;
  auto strip = [](float p, float n, int16_t type, int16_t layer) {
    engine::Chain* chain = engine::newChain();
    chain->code = 2;
    Item* bend = line({0, 0}, {10, 0}, type);
    bend->pen = layer;
    chain->items = testkit::listOf({line({-1, -1}, {0, -p}, 1), bend, line({10, n}, {11, 1}, 1)});
    return chain;
  };
  const struct {
    float p;
    bool centred;
  } cases[] = {{0.5f, true}, {0.6405f, false}, {0.43f, true}, {0.3f, false}};
  for (const auto& c : cases) {
    engine::Chain* chain = strip(c.p, 0.5f, 4, 0);
    bool doubled = true;
    EXPECT_EQ(centredBendItem(design, chain, &doubled) != nullptr, c.centred) << c.p;
    EXPECT_FALSE(doubled);
    chain->code = 0;  // not a crease strip
    EXPECT_EQ(centredBendItem(design, chain, &doubled), nullptr);
    engine::freeChainList(chain);
  }
  // With preset folds a crease on layer 3 stands for the bend, twice.
  design->hasPresetFolds = 1;
  engine::Chain* first = strip(0.5f, 0.5f, 2, 3);
  first->next = strip(0.5f, 0.5f, 9, 0);
  EXPECT_EQ(countCentredBendItems(design, first), 3);
  engine::freeChainList(first);
  freeDesignList(design, kFreeDesignsOnly);
}

// Points on (0, 0)-(10, 0) at 2, 5, 8 and on (10, 1)-(0, 1) at 7, 3 (along
// it); one at an end and one off both do not count. Three lines, the second
// item's points taken from its last backwards.
TEST(BendStripItems, BridgesJoinThePointsOfBothItems) {
  Item* a = line({0, 0}, {10, 0}, 1);
  Item* b = line({10, 1}, {0, 1}, 1);
  const std::vector<Point2D> points{{8, 0}, {3, 1}, {2, 0}, {0.005f, 0}, {7, 1}, {5, 0.5f}, {5, 0}};
  engine::ItemListPtr lines = bridgePointsBetween(a, b, points);
  std::vector<std::pair<Point2D, Point2D>> got;
  for (const Item* l = lines.get(); l; l = l->next) got.emplace_back(engine::curveItemStart(*l), engine::curveItemEnd(*l));
  const std::vector<std::pair<Point2D, Point2D>> want{{{2, 0}, {3, 1}}, {{5, 0}, {3, 1}}, {{8, 0}, {7, 1}}};
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].first.x, want[k].first.x) << k;
    EXPECT_EQ(got[k].second.x, want[k].second.x) << k;
    EXPECT_EQ(got[k].second.y, want[k].second.y) << k;
  }
  std::vector<Point2D> many;
  for (int i = 1; i <= 101; ++i) many.push_back({0.09f * float(i), 0});
  EXPECT_THROW((void)bridgePointsBetween(a, b, many), FoldFault);
  many.pop_back();
  EXPECT_NO_THROW((void)bridgePointsBetween(a, b, many));
  engine::freeItemList(&a);
  engine::freeItemList(&b);
}

// Folds of the face along the edge (0, 0)-(30, 0) by the position of their
// middles; one running against the edge is turned; one 2 off it is flagged;
// one of another face is not listed.
TEST(BendStripItems, FoldsAreSortedAlongTheEdge) {
  SceneDesign* design = newDesign3D();
  Face* face = newFace();
  Face* other = newFace();
  design->faces = face;
  face->nextFace = other;
  auto fold = [&](Point2D a, Point2D b, Face* f) {
    Fold* x = newFold();
    x->start = a;
    x->end = b;
    x->middle = (a + b) * 0.5f;
    x->face1 = f;
    x->lineItems = line(a, b, 2);
    x->nextFold = design->folds;
    design->folds = x;
    return x;
  };
  Fold* late = fold({25, 0}, {20, 0}, face);
  Fold* early = fold({5, 0}, {10, 0}, face);
  Fold* off = fold({12, 2}, {14, 2}, face);
  fold({1, 0}, {2, 0}, other);
  Item* edge = line({0, 0}, {30, 0}, 1);
  const std::vector<FoldOnEdge> sorted = sortFoldsAlongEdge(design, face, edge, edge);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].fold, early);
  EXPECT_EQ(sorted[1].fold, off);
  EXPECT_EQ(sorted[2].fold, late);
  EXPECT_FLOAT_EQ(sorted[2].position, 22.5f);
  EXPECT_FLOAT_EQ(engine::curveItemStart(*sorted[2].line).x, 20.0f);
  EXPECT_TRUE(sorted[1].offEdge);
  EXPECT_FALSE(sorted[0].offEdge);
  engine::freeItemList(&edge);
  freeDesignList(design, kFreeDesignsOnly);
}

}  // namespace bend_strip_items_test
}  // namespace
}  // namespace fold
