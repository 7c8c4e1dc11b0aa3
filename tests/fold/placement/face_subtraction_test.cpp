// A smaller face cut out of the larger face holding it, and the face a mate
// tied to a fold puts across it.
#include "fold/placement/face_subtraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace face_subtraction_test {

using engine::Item;
using engine::Point2D;

// Shoelace area of the closed list's vertices.
float area(const Item* list) {
  // Each item adds its own start-to-end term, so the items must run head to tail round a closed
  // loop; a curved item would count as its chord. The sum's sign follows the winding, which the
  // final fabs drops.
  double sum = 0.0;
  for (const Item* e = list; e; e = e->next) {
    const Point2D a = engine::curveItemStart(*e), b = engine::curveItemEnd(*e);
    sum += double(a.x) * b.y - double(b.x) * a.y;
  }
  return float(std::fabs(sum) / 2.0);
}

// Owns both faces and their outlines for one case. The destructor reaches the outlines through the
// faces, so it has to free them before the faces themselves.
struct Faces {
  Face* larger = newFace();
  Face* smaller = newFace();
  Faces(const std::vector<Point2D>& big, const std::vector<Point2D>& small) {
    larger->outline = testkit::polygon(big);
    smaller->outline = testkit::polygon(small);
  }
  // A copy would hold the same pointers and free them a second time.
  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;
  ~Faces() {
    engine::freeItemList(&larger->outline);
    engine::freeItemList(&smaller->outline);
    freeFace(&larger);
    freeFace(&smaller);
  }
};

const std::vector<Point2D> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(SubtractSmallerFace, AStripAlongOneSideIsCutOut) {
  // The bottom strip 10 x 3 shares 16 of its 26 with the square, and its
  // top edge (10) is left: the square keeps the region above it, 10 x 7.
  Faces f(kSquare, {{0, 0}, {10, 0}, {10, 3}, {0, 3}});
  ASSERT_TRUE(subtractSmallerFace(f.smaller, f.larger));
  EXPECT_NEAR(area(f.larger->outline), 70.0f, testkit::kChainedTolerance);
  // The 10 x 7 rectangle has the perimeter 10 + 7 + 10 + 7 = 34. The length also catches a stray
  // or doubled edge that adds nothing to the area.
  EXPECT_NEAR(engine::itemListLength(f.larger->outline), 34.0f, testkit::kChainedTolerance);
  Point2D start, end;
  // The ends must meet for the outline to be closed, which the area above relies on.
  engine::itemListEndPoints(f.larger->outline, &start, &end);
  EXPECT_NEAR(start.x, end.x, 0.02f);
  EXPECT_NEAR(start.y, end.y, 0.02f);
  // No item may start below the cut at y = 3, so what is left is the upper region and none of the
  // strip's bottom edge.
  for (const Item* e = f.larger->outline; e; e = e->next) {
    EXPECT_GE(engine::curveItemStart(*e).y, 3.0f - engine::kPointTolerance);
  }
}

TEST(SubtractSmallerFace, LeavesTheLargerFaceWhenTooLittleOrTooMuchIsShared) {
  struct Case {
    const char* name;
    std::vector<Point2D> smaller;
  } cases[] = {
      // Shares 2 of 8 (0.25 <= 0.4).
      {"little shared", {{2, 0}, {4, 0}, {4, 2}, {2, 2}}},
      // Shares all but the corner cut (0.707 of 39.29, below 0.05).
      {"almost all shared", {{0, 0}, {10, 0}, {10, 9.5f}, {9.5f, 10}, {0, 10}}},
  };
  for (const Case& c : cases) {
    Faces f(kSquare, c.smaller);
    // The head pointer shows that the list was not replaced by an equal one; the count and the
    // area below catch changes made inside it.
    const Item* before = f.larger->outline;
    EXPECT_FALSE(subtractSmallerFace(f.smaller, f.larger)) << c.name;
    EXPECT_EQ(f.larger->outline, before) << c.name;
    EXPECT_EQ(engine::countItems(f.larger->outline), 4) << c.name;
    EXPECT_NEAR(area(f.larger->outline), 100.0f, testkit::kChainedTolerance) << c.name;
  }
}

TEST(MateFaceAcrossFold, TheLastConnectedMateTiedToTheFoldGivesItsPartnersFace) {
  SceneDesign* design = newDesign3D();
  Face* face = testing::appendNewFace(&design->faces);
  Face* first = testing::appendNewFace(&design->faces);
  Face* second = testing::appendNewFace(&design->faces);
  Fold* fold = newFold();
  Fold* other = newFold();
  // Links two mates as each other's partner and appends both at the tail of the design's list, the
  // tied one first. List order is therefore call order, which decides which mate is the last.
  auto mate = [&](Face* on, int16_t state, Fold* tied, Face* partnerFace) {
    Mate* m = newMate();
    m->face = on;
    m->state = state;
    m->boundToFold = tied ? 1 : 0;
    m->boundFold = tied;
    Mate* p = newMate();
    p->face = partnerFace;
    m->partner = p;
    p->partner = m;
    Mate** slot = &design->mates;
    while (*slot) slot = &(*slot)->nextInDesign;
    *slot = m;
    m->nextInDesign = p;
    return m;
  };
  // The third and fourth mates lead to first, so counting either of them would change the expected
  // answer from second.
  mate(face, 1, fold, first);
  mate(face, 1, fold, second);   // the last one counts
  mate(face, 0, fold, first);    // not connected
  mate(face, 1, other, first);   // another fold
  mate(first, 1, fold, second);  // another face

  // The pointer is both input and result: it names the face to start from and is overwritten with
  // the face found.
  Face* across = face;
  mateFaceAcrossFold(design, fold, &across);
  EXPECT_EQ(across, second);
  Face* untouched = face;
  // No mate is tied to this fold, so the pointer must come back as it went in.
  Fold* none = newFold();
  mateFaceAcrossFold(design, none, &untouched);
  EXPECT_EQ(untouched, face);
  // The folds were never linked into the design's list, so the test frees them itself.
  freeFold(&fold);
  freeFold(&other);
  freeFold(&none);
  freeDesignList(design, kFreeDesignsOnly);
}

}  // namespace face_subtraction_test
}  // namespace
}  // namespace fold
