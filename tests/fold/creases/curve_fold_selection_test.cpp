// Curve fold selection: bent folds on holes counted, bent folds on a
// straight run made plain again, folds that face each other cancelling the
// curve, and the room of the candidate array.
#include "fold/creases/curve_fold_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace curve_fold_selection_test {

using engine::LineItem;
using engine::Point2D;

constexpr float kPi = 3.14159265f;

class CurveFoldSelection : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(1);
    face = design->faces;
    // The face becomes the square 0..100.
    for (engine::Item* item = face->outline; item; item = item->next) {
      auto& g = engine::asLine(item)->geometry;
      g.start = {g.start.x * 100, g.start.y * 100};
      g.end = {g.end.x * 100, g.end.y * 100};
      g.length *= 100;
    }
  }

  // A fold of the face from a to b; bent with a half circle bulging to the
  // right of a -> b, else straight along it.
  Fold* addFold(Point2D a, Point2D b, bool bent, bool halfCircle) {
    Fold* fold = newFold();
    fold->design = design;
    fold->nearFace = face;
    fold->face1 = face;
    fold->start = a;
    fold->end = b;
    fold->middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    const float l = std::hypot(b.x - a.x, b.y - a.y);
    fold->direction = {(b.x - a.x) / l, (b.y - a.y) / l};
    fold->angle = kFlatFoldAngle;
    LineItem* crease = engine::makeLine(a, b);
    if (halfCircle) engine::segmentFromSweep(a, b, kPi, &crease->geometry);
    crease->typeCode = 2;
    fold->lineItems = crease;
    fold->bendType = bent ? 2 : 0;
    fold->nextFold = design->folds;
    design->folds = fold;
    return fold;
  }

  SceneDesign* design = nullptr;
  Face* face = nullptr;
  std::vector<Fold*> room = std::vector<Fold*>(kMostCurveFoldCandidates);
};

TEST_F(CurveFoldSelection, NoBentFoldNoCandidate) {
  Fold* plain = addFold({50, 0}, {50, 100}, false, false);
  int count = -1;
  EXPECT_EQ(selectCurveFolds(design, face, nullptr, room.data(), &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(plain->bendType, 0);
  EXPECT_EQ(engine::countItems(plain->lineItems), 1);
}

TEST_F(CurveFoldSelection, BentFoldsOnAStraightRunBecomePlain) {
  Fold* folds[3] = {addFold({50, 0}, {50, 30}, true, false), addFold({50, 30}, {50, 60}, true, false),
                    addFold({50, 60}, {50, 100}, true, false)};
  folds[1]->kind = 2;
  folds[1]->marked = 7;
  // The middle one has the face as its far face: it is turned round.
  folds[2]->nearFace = nullptr;
  folds[2]->farFace = face;
  int count = -1;
  EXPECT_EQ(selectCurveFolds(design, face, nullptr, room.data(), &count), 0);
  EXPECT_EQ(count, 0);
  for (Fold* f : folds) {
    EXPECT_EQ(f->bendType, 0);
    EXPECT_EQ(f->kind, 0);
  }
  EXPECT_EQ(folds[1]->marked, 1);
  EXPECT_EQ(folds[2]->nearFace, face);
  EXPECT_FLOAT_EQ(folds[2]->start.y, 100.0f);
  EXPECT_FLOAT_EQ(folds[2]->direction.y, -1.0f);
}

TEST_F(CurveFoldSelection, BentFoldsOnHolesAreOnlyCounted) {
  engine::Loop* hole = engine::newLoop();
  hole->items = SceneFixture::squareAt(0);
  for (engine::Item* item = hole->items; item; item = item->next) {
    auto& g = engine::asLine(item)->geometry;
    g.start = {40 + 20 * g.start.x, 40 + 20 * g.start.y};
    g.end = {40 + 20 * g.end.x, 40 + 20 * g.end.y};
    g.length *= 20;
  }
  addFold({50, 40}, {50, 10}, true, true);   // starts on the hole's bottom side
  addFold({20, 70}, {20, 90}, true, true);   // a curved bent fold clear of it
  int count = -1;
  EXPECT_EQ(selectCurveFolds(design, face, hole, room.data(), &count), 1);
  ASSERT_EQ(count, 1);
  EXPECT_FLOAT_EQ(room[0]->start.x, 20.0f);
  engine::freeItemList(&hole->items);
  engine::freeLoop(&hole);
}

TEST_F(CurveFoldSelection, FoldsFacingEachOtherCancelTheCurve) {
  // Half circles of radius 10 bulging towards the middle from x = 10 and
  // x = 90: 80 apart, each 31.4 long.
  addFold({10, 40}, {10, 60}, true, true);
  int count = -1;
  selectCurveFolds(design, face, nullptr, room.data(), &count);
  EXPECT_EQ(count, 1) << "one curved fold alone shapes the face";
  addFold({90, 60}, {90, 40}, true, true);
  selectCurveFolds(design, face, nullptr, room.data(), &count);
  EXPECT_EQ(count, 0);
}

TEST_F(CurveFoldSelection, AtMost400Candidates) {
  // The face ten times as wide, so that rays as long as its width leave it
  // from everywhere but its corners; 401 small half circles on a grid in its
  // middle, apart from each other.
  for (engine::Item* item = face->outline; item; item = item->next) {
    auto& g = engine::asLine(item)->geometry;
    g.start.x *= 10;
    g.end.x *= 10;
    g.length = std::hypot(g.end.x - g.start.x, g.end.y - g.start.y);
  }
  for (int i = 0; i < 401; ++i) {
    const float x = 100.0f + 9.5f * float(i % 81);
    const float y = 30.0f + 9.0f * float(i / 81);
    addFold({x, y}, {x, y + 1}, true, true);
  }
  int count = -1;
  selectCurveFolds(design, face, nullptr, room.data(), &count);
  EXPECT_EQ(count, kMostCurveFoldCandidates);
}

}  // namespace curve_fold_selection_test
}  // namespace
}  // namespace fold
