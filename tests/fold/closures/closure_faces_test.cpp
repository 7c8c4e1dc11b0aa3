// The closure finders: the face across a fold in a direction with its
// widened fold line, the mate near a point (near, inside its closed chain,
// or the fallback of an item region), and the closure mate of a copy.
#include "fold/closures/closure_faces.h"

#include <gtest/gtest.h>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/closures/closure_services.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/mate.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace closure_faces_test {

using engine::Point2D;

class ClosureFaces : public testing::SceneFixture {
 protected:
  Mate* addMate(SceneDesign* design, Face* face, Point2D anchor) {
    Mate* mate = newMate();
    mate->design = design;
    mate->face = face;
    mate->anchor = anchor;
    appendMate(design, mate);
    addMateToFace(face, mate);
    return mate;
  }
};

TEST_F(ClosureFaces, FaceAcrossAFoldInADirection) {
  SceneDesign* d = addDesign(3);
  Face* first = d->faces;
  Face* second = first->nextFace;
  // A second piece of the fold between the first two faces, beyond its end
  // and in line with it; and one off the line, which does not count.
  Fold* piece = newFold();
  piece->face1 = second;
  piece->face2 = first;
  piece->start = {1.0f, 1.0f};
  piece->end = {1.0f, 1.5f};
  Fold* off = newFold();
  off->face1 = first;
  off->face2 = second;
  off->start = {1.1f, -2.0f};
  off->end = {1.1f, -1.0f};
  piece->nextFold = off;
  off->nextFold = d->folds->nextFold;
  d->folds->nextFold = piece;

  Fold* fold = nullptr;
  Point2D segment[2];
  EXPECT_EQ(findFaceAcrossFold(d, first, {1.0f, 0.0f}, &fold, segment), second);
  EXPECT_EQ(fold, testing::SceneFixture::foldAt(d, 1));
  EXPECT_NEAR(segment[0].y, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(segment[1].y, 1.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(segment[1].x, 1.0f, testkit::kRoundingTolerance);
  // From the middle face only the face on the side of the direction counts.
  EXPECT_EQ(findFaceAcrossFold(d, second, {1.0f, 0.0f}, &fold, segment), second->nextFace);
  EXPECT_EQ(findFaceAcrossFold(d, first, {-1.0f, 0.0f}, &fold, segment), nullptr);
  EXPECT_EQ(findFaceAcrossFold(d, first, {0.0f, 1.0f}, &fold, segment), nullptr);  // dot 0
  EXPECT_EQ(fold, nullptr);
}

TEST_F(ClosureFaces, MateNearAPoint) {
  SceneDesign* d = addDesign(2);
  Face* face = d->faces;
  Face* other = face->nextFace;
  Mate* near = addMate(d, face, {0.5f, 0.5f});
  Mate* holding = addMate(d, face, {50.0f, 50.0f});
  holding->closedChain = testkit::square(10.0f, 10.0f, 20.0f, false, testkit::kMadeLineType);
  Mate* aside = addMate(d, face, {100.0f, 100.0f});
  bool fallback = true;
  EXPECT_EQ(findMateNearPoint(d, face, nullptr, nullptr, {2.0f, 0.5f}, &fallback), near);
  EXPECT_FALSE(fallback);
  EXPECT_EQ(findMateNearPoint(d, face, nullptr, nullptr, {20.0f, 20.0f}, &fallback), holding);

  engine::Item* region = testkit::square(90.0f, 90.0f, 20.0f, false, testkit::kMadeLineType);
  EXPECT_EQ(findMateNearPoint(d, face, region, nullptr, {70.0f, 0.0f}, &fallback), aside);
  EXPECT_TRUE(fallback);
  EXPECT_EQ(findMateNearPoint(d, face, nullptr, nullptr, {70.0f, 0.0f}, &fallback), nullptr);

  // A connected mate counts only when its partner lies on the other face.
  Mate* partner = addMate(d, other, {0.5f, 0.5f});
  near->partner = partner;
  partner->partner = near;
  near->state = partner->state = 1;
  EXPECT_EQ(findMateNearPoint(d, face, nullptr, nullptr, {2.0f, 0.5f}, &fallback), nullptr);
  EXPECT_EQ(findMateNearPoint(d, face, nullptr, other, {2.0f, 0.5f}, &fallback), near);
  engine::freeItemList(&region);
}

TEST_F(ClosureFaces, ClosureMateOfACopy) {
  SceneDesign* source = addDesign(2);
  SceneDesign* copy = addDesign(2);
  copy->masterDesign = source;
  Face* second = copy->faces->nextFace;
  Mate* base = addMate(copy, second, {1.5f, 0.5f});
  Mate* flap = addMate(copy, second, {1.5f, 0.2f});
  copy->closureAnalysis = newClosureAnalysis();
  copy->closureAnalysis->baseMates[0] = base;
  copy->closureAnalysis->flapMates[1] = flap;
  EXPECT_EQ(findCopyClosureMate(ws(), source, {1.5f, 0.5f}), flap);  // the last in mate order
  EXPECT_EQ(findCopyClosureMate(ws(), source, {0.5f, 0.5f}), nullptr);  // no closure mate on that face
  EXPECT_EQ(findCopyClosureMate(ws(), copy, {1.5f, 0.5f}), nullptr);    // never the design itself

  // The closure services lend the chain of that mate (a copy of it) for the
  // face under the panel's interior point.
  flap->items = engine::makeLine({1.2f, 0.2f}, {1.8f, 0.2f});
  engine::ItemListPtr chain = serviceCopyClosureMateChain(ws(), source, source->faces->nextFace);
  ASSERT_NE(chain.get(), nullptr);
  EXPECT_NE(chain.get(), flap->items);
  EXPECT_NEAR(engine::itemStartPointValue(chain.get()).x, 1.2f, 1e-6);
  EXPECT_EQ(serviceCopyClosureMateChain(ws(), source, source->faces).get(), nullptr);
}

}  // namespace closure_faces_test
}  // namespace
}  // namespace fold
