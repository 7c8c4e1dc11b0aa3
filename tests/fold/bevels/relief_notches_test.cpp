// Relief notches at a fold: the notch joined to the face's outline, the
// relief region's chains typed by the fold's edge band, the relief loops
// kept or freed, and the loops passed over. The face is the square 0..10
// with its fold along y = 0 (line type 2, solid board of caliper 0.1: an
// edge band 0.3 wide); the expected areas are worked by hand.
#include "fold/bevels/relief_notches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "tests/fold/outline_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace relief_notches_test {

using engine::Item;
using engine::Point2D;
using fold::testing::polyline;

constexpr float kTol = engine::kPointTolerance;
constexpr int16_t kConstruction = 14;

// The area a closed list of lines encloses (the shoelace over its starts).
float enclosedArea(const Item* list) {
  double twice = 0.0;
  for (const Item* item = list; item; item = item->next) {
    const Point2D a = engine::curveItemStart(*item), b = engine::curveItemEnd(*item);
    twice += double(a.x) * b.y - double(b.x) * a.y;
  }
  return float(std::fabs(twice) / 2.0);
}

bool hasVertex(const Item* list, Point2D p) {
  for (const Item* item = list; item; item = item->next) {
    const Point2D s = engine::curveItemStart(*item);
    if (std::hypot(s.x - p.x, s.y - p.y) < kTol) return true;
  }
  return false;
}

class ReliefNotches : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    fillSolidProfileTable(&solidProfileTable());
    design = addDesign(1);
    design->caliper = 0.1f;
    face = design->faces;
    fold = newFold();
    fold->design = design;
    fold->lineItems = polyline({{0, 0}, {10, 0}}, 2, false);
    fold->nextFold = design->folds;
    design->folds = fold;
    outline.items = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  }
  void TearDown() override { engine::freeChainList(chains); }

  // A relief loop of construction lines through the points on one side.
  engine::Loop* addLoop(const std::vector<Point2D>& points, bool secondSide, int16_t type = kConstruction) {
    engine::Loop* loop = engine::newLoop();
    loop->items = polyline(points, type, false);
    engine::appendLoop(loop, secondSide ? &fold->moreLoops : &fold->loops);
    (secondSide ? fold->bendFace2 : fold->bendFace1) = face;
    return loop;
  }

  std::vector<int16_t> chainCodes() const {
    std::vector<int16_t> codes;
    for (const engine::Chain* c = chains; c; c = c->next) codes.push_back(c->code);
    return codes;
  }

  SceneDesign* design = nullptr;
  Face* face = nullptr;
  Fold* fold = nullptr;
  testing::OwnedList outline;
  engine::Chain* chains = nullptr;
};

// The notch over d = (4, 0) and e = (6, 0) of a relief 0.2 deep: M = 2 + 0.2,
// its shoulders 0.66 below the fold 5.08 wide, its far side at y = -2.2.
constexpr float kShallowNotchArea = (2.0f + 5.08f) / 2.0f * 0.66f + 5.08f * (2.2f - 0.66f);

TEST_F(ReliefNotches, AShallowReliefNotchesTheOutlineAndGivesOneEdgeChain) {
  for (const bool secondSide : {false, true}) {
    SCOPED_TRACE(secondSide ? "second side" : "first side");
    engine::freeItemList(&outline.items);
    outline.items = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    engine::freeChainList(chains);
    chains = nullptr;
    // On the second side the loop runs the other way and is turned first.
    std::vector<Point2D> points{{4, 0}, {5, 0.2f}, {6, 0}};
    if (secondSide) points = {{6, 0}, {5, 0.2f}, {4, 0}};
    engine::Loop* loop = addLoop(points, secondSide);

    EXPECT_EQ(reliefNotches(ws(), design, face, &outline.items, &chains), 1);
    EXPECT_EQ(chainCodes(), std::vector<int16_t>{kReliefEdgeChain});
    EXPECT_NEAR(enclosedArea(outline.items), 100.0f + kShallowNotchArea, 0.01f);
    EXPECT_TRUE(hasVertex(outline.items, {4, 0}));
    EXPECT_TRUE(hasVertex(outline.items, {6, 0}));
    bool farSide = false;
    for (const Item* item = outline.items; item; item = item->next)
      farSide |= item->typeCode == 10 && std::fabs(engine::curveItemStart(*item).y + 2.2f) < kTol &&
                 std::fabs(engine::curveItemEnd(*item).y + 2.2f) < kTol;
    EXPECT_TRUE(farSide) << "the far side of the notch has line type 10";
    // The curved relief stays on its fold, its construction lines done.
    engine::Loop* side = secondSide ? fold->moreLoops : fold->loops;
    ASSERT_EQ(side, loop);
    EXPECT_EQ(testing::lineTypes(loop->items), (std::vector<int16_t>{102, 102}));
    // Every point of the edge chain lies within the band.
    for (const Item* item = chains->items; item; item = item->next) {
      const Point2D p = engine::curveItemStart(*item);
      EXPECT_GE(p.y, -kTol);
      EXPECT_LE(p.y, 0.3f + kTol);
    }
    engine::Loop** list = secondSide ? &fold->moreLoops : &fold->loops;
    engine::freeLoopList(list);
  }
}

// The fold's elements under the relief in two pieces (split at x = 5): the
// edge band's offset is two pieces as well, and the region closes through
// both, giving the one edge chain of the single-piece fold.
TEST_F(ReliefNotches, AFoldInPiecesUnderTheReliefGivesTheSameEdgeChain) {
  engine::freeItemList(&fold->lineItems);
  fold->lineItems = polyline({{0, 0}, {5, 0}, {10, 0}}, 2, false);
  addLoop({{4, 0}, {5, 0.2f}, {6, 0}}, false);
  EXPECT_EQ(reliefNotches(ws(), design, face, &outline.items, &chains), 1);
  EXPECT_EQ(chainCodes(), std::vector<int16_t>{kReliefEdgeChain});
  EXPECT_NEAR(enclosedArea(outline.items), 100.0f + kShallowNotchArea, 0.01f);
  ASSERT_NE(chains, nullptr);
  for (const Item* item = chains->items; item; item = item->next) {
    const Point2D p = engine::curveItemStart(*item);
    EXPECT_GE(p.y, -kTol);
    EXPECT_LE(p.y, 0.3f + kTol);
  }
  engine::freeLoopList(&fold->loops);
}

TEST_F(ReliefNotches, AReliefDeeperThanTheEdgeBandGivesOnlyPlainChains) {
  addLoop({{4, 0}, {5, 1}, {6, 0}}, false);
  const int32_t made = reliefNotches(ws(), design, face, &outline.items, &chains);
  EXPECT_GE(made, 1);
  for (const int16_t code : chainCodes()) EXPECT_EQ(code, kReliefPlainChain);
  // M = 2 + 1: the notch is 3 deep.
  EXPECT_NEAR(enclosedArea(outline.items),
              100.0f + (2.0f + 6.2f) / 2.0f * 0.9f + 6.2f * (3.0f - 0.9f), 0.01f);
}

TEST_F(ReliefNotches, AStraightReliefStaysOnlyInsideTheOutline) {
  struct Case {
    float y;
    bool kept;
  };
  for (const Case c : {Case{5.0f, true}, Case{-5.0f, false}}) {
    SCOPED_TRACE(c.y);
    engine::Loop* loop = addLoop({{4, c.y}, {5, c.y}, {6, c.y}}, false);
    (void)reliefNotches(ws(), design, face, &outline.items, &chains);
    EXPECT_EQ(fold->loops == loop, c.kept);
    if (c.kept) {
      EXPECT_EQ(testing::lineTypes(loop->items), (std::vector<int16_t>{102, 102}));
    }
    engine::freeLoopList(&fold->loops);
  }
}

TEST_F(ReliefNotches, LoopsPassedOverLeaveTheOutlineAndTheLoopAlone) {
  struct Case {
    const char* what;
    std::vector<Point2D> points;
    int16_t type;
    bool otherFace;
  };
  const Case cases[] = {
      {"closed", {{4, 0}, {5, 1}, {6, 0}, {4, 0}}, kConstruction, false},
      {"on the fold's elements", {{4, 0}, {6, 0}}, 2, false},
      {"shorter than 1", {{4, 0}, {4.4f, 0.1f}, {4.8f, 0}}, kConstruction, false},
      {"of another face", {{4, 0}, {5, 1}, {6, 0}}, kConstruction, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Loop* loop = addLoop(c.points, false, c.type);
    if (c.otherFace) fold->bendFace1 = face->nextFace;
    EXPECT_EQ(reliefNotches(ws(), design, face, &outline.items, &chains), 0);
    EXPECT_EQ(chains, nullptr);
    EXPECT_EQ(testing::lineTypes(outline.items), (std::vector<int16_t>{1, 1, 1, 1}));
    ASSERT_EQ(fold->loops, loop);
    EXPECT_EQ(testing::lineTypes(loop->items), std::vector<int16_t>(c.points.size() - 1, c.type));
    engine::freeLoopList(&fold->loops);
  }
}

}  // namespace relief_notches_test
}  // namespace
}  // namespace fold
