// Snapping to marked lines on the folded carton: which line or segment is
// taken, where a face line's ends lie, and how marked lines answer the 3D
// snap before its candidates.
#include "view3d/picking/line_snapping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/boxes.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/scene_lines.h"
#include "fold/placement/face_mapping.h"
#include "testkit/expect_geometry.h"
#include "tests/render/folded_carton.h"
#include "view3d/camera/projection.h"
#include "view3d/picking/pick_polygon.h"
#include "view3d/picking/snapping.h"

namespace render {
namespace {
namespace line_snapping_test {

class MarkedLines : public FoldedCarton {
 protected:
  const engine::Camera& camera() const { return view.view3d.camera; }
  // A face whose centre lies well inside the picture, and a line of the
  // given kind across its outline box centre (10 long along x).
  fold::FaceLineRecord* lineOnFace(int list, int16_t kind) {
    fold::Face* face = design->faces->nextFace ? design->faces->nextFace : design->faces;
    engine::BoundingBox box;
    engine::itemListBox(face->outline, &box);
    const engine::Point2D c{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
    return fold::appendFaceLine(&scene->faceLines[static_cast<size_t>(list)], design, face, {c.x - 5, c.y},
                                {c.x + 5, c.y}, kind);
  }
  // The window point of the line's middle.
  void middleOf(const fold::FaceLineRecord& line, int32_t* x, int32_t* y) {
    engine::Point3D a, b;
    ASSERT_TRUE(faceLineEnds(camera(), line, &a, &b));
    float sx = 0, sy = 0;
    (void)projectToScreen(camera(), nullptr, {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}, &sx, &sy);
    *x = static_cast<int32_t>(std::lround(sx));
    *y = static_cast<int32_t>(std::lround(sy));
  }
};

TEST_F(MarkedLines, ALineOnTheSurfaceStandsHalfACaliperOffItsMiddlePlane) {
  fold::FaceLineRecord* surface = lineOnFace(0, 0);
  fold::FaceLineRecord* middle = lineOnFace(0, fold::kMiddlePlaneLine);
  engine::Point3D s0, s1, m0, m1, p, normal;
  ASSERT_TRUE(faceLineEnds(camera(), *surface, &s0, &s1));
  ASSERT_TRUE(faceLineEnds(camera(), *middle, &m0, &m1));
  // The middle plane is the face itself.
  ASSERT_TRUE(fold::mapFacePointToWorld(design, middle->face, middle->start, &p, &normal));
  EXPECT_NEAR(m0.x, p.x, testkit::kComputedTolerance);
  EXPECT_NEAR(m0.y, p.y, testkit::kComputedTolerance);
  EXPECT_NEAR(m0.z, p.z, testkit::kComputedTolerance);
  const engine::Point3D off = s0 - m0;
  EXPECT_NEAR(std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z), design->caliper / 2,
              testkit::kComputedTolerance);
  // Toward the eye of the parallel camera: against the line of sight.
  const engine::Point3D sight = camera().target - camera().eye;
  EXPECT_LT(off.x * sight.x + off.y * sight.y + off.z * sight.z, 0.0f);
}

TEST_F(MarkedLines, ListsSegmentsAndKindsDecideTheAnswer) {
  fold::FaceLineRecord* second = lineOnFace(0, 0);  // the scene's first list is list number 1
  int32_t x = 0, y = 0;
  middleOf(*second, &x, &y);
  SnapResult r;
  EXPECT_EQ(pickLineHint(&ws, camera(), -300, -300, 3.0f, 0.0f, &r), kNoLineFeature);
  EXPECT_EQ(r.design, nullptr);

  // An ordinary line: its ends and its middle, its design and face.
  ASSERT_EQ(pickLineHint(&ws, camera(), float(x), float(y), 3.0f, 0.0f, &r), kFaceLineFeature);
  EXPECT_EQ(r.face, second->face);
  EXPECT_LT(r.hit.distance, 1.0f);
  EXPECT_NEAR(r.hit.worldX, (r.start.worldX + r.end.worldX) / 2, testkit::kComputedTolerance);
  EXPECT_EQ(r.hit.depth, 0.0f);

  // The same line in the scene's second list (number 0) wins the tie; the
  // other is its partner on the same face.
  fold::FaceLineRecord* first = lineOnFace(1, 0);
  fold::FaceLineRecord* best = nullptr;
  fold::FaceLineRecord* partner = nullptr;
  int32_t list = -1;
  (void)pickSceneLines(&ws, camera(), 30.0f, 0.0f, x, y, kAllLineLists, nullptr, &best, &partner, &list);
  EXPECT_EQ(best, first);
  EXPECT_EQ(partner, second);
  EXPECT_EQ(list, 0);
  (void)pickSceneLines(&ws, camera(), 30.0f, 0.0f, x, y, 1, nullptr, &best, nullptr, &list);
  EXPECT_EQ(best, second);
  EXPECT_EQ(list, 1);
  // A middle-plane line answers as special.
  first->kind = fold::kMiddlePlaneLine;
  int32_t mx = 0, my = 0;
  middleOf(*first, &mx, &my);
  EXPECT_EQ(pickLineHint(&ws, camera(), float(mx), float(my), 3.0f, 0.0f, &r), kSpecialLineFeature);

  // A segment lying on the face line wins over it.
  engine::Point3D a, b;
  ASSERT_TRUE(faceLineEnds(camera(), *second, &a, &b));
  fold::appendSceneSegment(&scene->segments, design, second->face, nullptr, a, b);
  ASSERT_EQ(pickLineHint(&ws, camera(), float(x), float(y), 3.0f, 0.0f, &r), kSpecialLineFeature);
  EXPECT_NEAR(r.start.worldX, a.x, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.end.worldZ, b.z, testkit::kRoundingTolerance);
}

TEST_F(MarkedLines, ASegmentAnswersTheSnapBeforeItsCandidates) {
  // A segment between two face centres, the cursor on its start.
  const engine::Point3D a = fold::getFaceCentre3D(design->faces);
  const engine::Point3D b = fold::getFaceCentre3D(design->faces->nextFace);
  fold::appendSceneSegment(&scene->segments, design, design->faces, design->faces->nextFace, a, b);
  float sx = 0, sy = 0, mx = 0, my = 0, bx = 0, by = 0;
  (void)projectToScreen(camera(), nullptr, a, &sx, &sy);
  (void)projectToScreen(camera(), nullptr, b, &bx, &by);
  mx = (sx + bx) / 2;
  my = (sy + by) / 2;
  SnapResult r;
  // Mode 2 on its middle: the segment, its middle as the hit.
  ASSERT_EQ(snap3DPoint(&ws, camera(), mx, my, 3.0f, kSnapEdgePoint, &r, nullptr), kSnapSpecial);
  EXPECT_NEAR(r.hit.worldX, (a.x + b.x) / 2, testkit::kChainedTolerance);
  EXPECT_NEAR(r.hit.worldZ, (a.z + b.z) / 2, testkit::kChainedTolerance);
  // Mode 1 answers it as an edge.
  EXPECT_EQ(snap3DPoint(&ws, camera(), mx, my, 3.0f, 1, &r, nullptr), kSnapBoxEdge);
  // The vertex mode at its start: the start itself.
  ASSERT_EQ(snap3DPoint(&ws, camera(), sx, sy, 3.0f, kSnapVertex, &r, nullptr), kSnapSpecial);
  EXPECT_NEAR(r.hit.worldX, a.x, testkit::kChainedTolerance);
  EXPECT_NEAR(r.hit.worldY, a.y, testkit::kChainedTolerance);
  EXPECT_NEAR(r.start.worldX, r.end.worldX, 1e-6);
}

}  // namespace line_snapping_test
}  // namespace
}  // namespace render
