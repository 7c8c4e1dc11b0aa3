// Folds between the same two faces: side by side all but one are broken,
// the crease kept before a longer line and a straight fold before a curved
// one; folds on one line keep their states; a fold's line from its
// elements; closure groups of folds.
#include "fold/creases/fold_joining.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_fit.h"
#include "fold/creases/fold_order.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace fold_joining_test {

using engine::Point2D;

// A design with two new faces for folds to be laid between. Folds are added at the tail of the
// design's list and states() reads their broken flags from the head, so a row of expected states
// follows the order of the fold() calls.
struct TwoFaces {
  TwoFaces() : design(newDesign3D()) {
    a = testing::appendNewFace(&design->faces);
    b = testing::appendNewFace(&design->faces);
  }
  // A copy would free the same design a second time.
  TwoFaces(const TwoFaces&) = delete;
  TwoFaces& operator=(const TwoFaces&) = delete;
  ~TwoFaces() { freeDesignList(design, kFreeDesignsOnly); }
  // Lays a fold from p to q between a and b; a sweep other than 0 bends its line into an arc over
  // the same two ends. The line and the faces are set before refreshFoldData, and the fold order
  // is reset only once the fold is in the list.
  Fold* fold(Point2D p, Point2D q, int16_t type, float sweep = 0.0f) {
    engine::LineItem* line = engine::makeLine(p, q);
    if (sweep != 0.0f) line->geometry = engine::segmentWithSweep(p, q, sweep);
    line->typeCode = type;
    Fold* f = newFold();
    f->lineItems = line;
    f->face1 = a;
    f->face2 = b;
    refreshFoldData(f);
    Fold** slot = &design->folds;
    while (*slot) slot = &(*slot)->nextFold;
    *slot = f;
    resetFoldOrder(design);
    return f;
  }
  std::vector<int16_t> states() const {
    std::vector<int16_t> out;
    for (const Fold* f = design->folds; f; f = f->nextFold) out.push_back(f->broken);
    return out;
  }
  SceneDesign* design;
  Face* a;
  Face* b;
};

TEST(FoldJoining, FoldsSideBySideKeepOne) {
  const struct {
    const char* what;
    int16_t firstType, secondType;
    float firstLength, secondLength, secondSweep;
    std::vector<int16_t> states;
  } cases[] = {
      {"the longer", 2, 2, 10, 20, 0, {1, 0}},
      {"the crease before a longer line", 8, 1, 10, 20, 0, {0, 1}},
      {"a straight fold before a curved one scoring 0.5 l (c/l)^4", 2, 2, 3, 8, 2.0f, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TwoFaces t;
    // Parallel, 5 apart: not on one line.
    t.fold({0, 0}, {c.firstLength, 0}, c.firstType);
    t.fold({0, 5}, {c.secondLength, 5}, c.secondType, c.secondSweep);
    joinFoldsBetweenFaces(t.design);
    EXPECT_EQ(t.states(), c.states);
    // The fold that loses is locked as well as broken; the one kept has neither flag.
    for (const Fold* f = t.design->folds; f; f = f->nextFold) EXPECT_EQ(f->locked, f->broken);
  }
}

// Both folds lie on y = 0, apart by the gap from 10 to 20, so neither is broken.
TEST(FoldJoining, FoldsOnOneLineKeepTheirStates) {
  TwoFaces t;
  t.fold({0, 0}, {10, 0}, 2);
  t.fold({20, 0}, {30, 0}, 2);
  joinFoldsBetweenFaces(t.design);
  EXPECT_EQ(t.states(), (std::vector<int16_t>{0, 0}));
}

TEST(FoldJoining, AFoldLineFollowsItsElementsInItsOwnDirection) {
  TwoFaces t;
  // The fold first runs from x = 0 to 10, which points it along +x. Its new line runs from 12 down
  // to 2, so the fold's start has to come from the line's end.
  Fold* f = t.fold({0, 0}, {10, 0}, 2);
  engine::freeItemList(&f->lineItems);
  f->lineItems = engine::makeLine({12, 3}, {2, 3});  // drawn the other way
  updateFoldLine(f);
  EXPECT_FLOAT_EQ(f->start.x, 2.0f);
  EXPECT_FLOAT_EQ(f->end.x, 12.0f);
  EXPECT_FLOAT_EQ(f->direction.x, 1.0f);
  EXPECT_FLOAT_EQ(f->start.y, 3.0f);
}

// The target (0,0)-(10,0)-(10,5) takes the items (6,0)-(3,0) of line type 5
// in place of its stretch from 3 to 6, turned its way.
TEST(FoldJoining, ContinuingItemsReplaceTheStretchTheyRunAlong) {
  engine::Item* target = engine::makeLine({0, 0}, {10, 0});
  target->typeCode = 1;
  target->next = engine::makeLine({10, 0}, {10, 5});
  target->next->typeCode = 1;
  engine::Item* items = engine::makeLine({6, 0}, {3, 0});
  items->typeCode = 5;
  appendContinuingItems(items, &target);
  std::vector<Point2D> points;
  std::vector<int16_t> types;
  for (const engine::Item* e = target; e; e = e->next) {
    points.push_back(engine::curveItemStart(*e));
    types.push_back(e->typeCode);
  }
  const std::vector<Point2D> want{{0, 0}, {3, 0}, {6, 0}, {10, 0}};
  ASSERT_EQ(points.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(points[k].x, want[k].x, engine::kPointTolerance) << k;
    EXPECT_NEAR(points[k].y, want[k].y, engine::kPointTolerance) << k;
  }
  EXPECT_EQ(types, (std::vector<int16_t>{1, 5, 1, 1}));
  // The loop above compares start points only; the length, 10 along x and 5 up, also covers the
  // last end.
  EXPECT_NEAR(engine::itemListLength(target), 15.0f, testkit::kComputedTolerance);
  engine::freeItemList(&target);
  // The items are freed apart from the target, so the target must hold copies of them.
  engine::freeItemList(&items);
}

// f2 stands in both groups, which joins f1 and f3 though no group holds the two. A fold by itself
// passes only if some group holds it: f1 does, lone does not.
TEST(FoldJoining, ClosureGroupsSpreadThroughSharedFolds) {
  TwoFaces t;
  Fold* f1 = t.fold({0, 0}, {10, 0}, 2);
  Fold* f2 = t.fold({0, 5}, {10, 5}, 2);
  Fold* f3 = t.fold({0, 9}, {10, 9}, 2);
  Fold* lone = t.fold({0, 12}, {10, 12}, 2);
  Fold* const single[] = {f1};
  EXPECT_FALSE(sameClosureGroup(t.design, single, 1));  // no groups at all
  FoldGroup* g = newFoldGroup();
  g->kind = 5;
  g->foldCount = 2;
  g->folds[0] = f1;
  g->folds[1] = f2;
  FoldGroup* h = newFoldGroup();
  h->kind = 3;
  h->foldCount = 2;
  h->folds[0] = f2;
  h->folds[1] = f3;
  g->next = h;
  t.design->foldGroups = g;
  Fold* const joined[] = {f1, f3};
  Fold* const apart[] = {f1, lone};
  Fold* const alone[] = {lone};
  EXPECT_TRUE(sameClosureGroup(t.design, joined, 2));
  EXPECT_FALSE(sameClosureGroup(t.design, apart, 2));
  EXPECT_FALSE(sameClosureGroup(t.design, alone, 1));
  EXPECT_TRUE(sameClosureGroup(t.design, single, 1));
}

}  // namespace fold_joining_test
}  // namespace
}  // namespace fold
