// A bend of a panel re-solves its design; what is mated to the design
// follows it, and the bend-edit displays are made again.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/frame3d.h"
#include "fold/mates/mate_queries.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/scene/mated_groups.h"
#include "fold/solver/mate_alignment.h"
#include "fold/solver/placement_passes.h"
#include "render/designs/bend_buffers.h"
#include "render/drawing/render_services.h"
#include "render/textures/textures.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"
#include "view3d/tools/bend_editing.h"

namespace render {
namespace {
namespace bend_mates_test {

engine::Frame3D placedAt(float x, float y, float z) {
  engine::Frame3D f;
  engine::setIdentity3D(&f);
  f.translation = {x, y, z};
  return f;
}

engine::Point3D mapped(engine::Point2D p, const engine::Frame3D& frame) {
  engine::Point3D out;
  engine::transformPoint2DTo3D(p, frame, &out);
  return out;
}

class BendWithMates : public fold::testing::SceneFixture {
 protected:
  void TearDown() override { fold::freeBendSelection(fold::displayServicesOf(&scene()), &scene().bendSelection); }
  fold::Mate* mateOn(fold::SceneDesign* design, fold::Face* face) {
    fold::Mate* m = fold::newMate();
    m->design = design;
    m->face = face;
    m->state = fold::kMateToPartner;
    m->kind = 1;
    m->mateFrame = placedAt(0, 0, 0);
    m->nextInDesign = design->mates;
    design->mates = m;
    return m;
  }
  void pair(fold::Mate* a, fold::Mate* b) {
    a->partner = b, b->partner = a;
    a->partnerDesign = b->design, b->partnerDesign = a->design;
  }
};

TEST_F(BendWithMates, TheMatedPartnerFollowsTheBentDesign) {
  // The panel's design a, its second face carrying a mate to design b; c
  // hangs on b, d is mated to nothing that changed.
  fold::SceneDesign *a = addDesign(), *b = addDesign(), *c = addDesign(), *d = addDesign();
  fold::Face* panel = a->faces;
  fold::Face* flap = a->faces->nextFace;
  pair(mateOn(a, flap), mateOn(b, b->faces));
  pair(mateOn(b, b->faces->nextFace), mateOn(c, c->faces));
  for (fold::SceneDesign* s : {b, c, d}) {
    s->faces->frame = placedAt(0, 0, 9);
    s->faces->nextFace->frame = placedAt(1, 0, 9);
  }
  a->faces->frame = placedAt(0, 0, 0);
  flap->frame = placedAt(1, 0, 0);
  // The flap stands up along the fold x = 1 (a quarter turn towards +z).
  fold::Fold* hinge = foldAt(a, 1);
  hinge->nearFace = panel;
  hinge->farFace = flap;
  hinge->angle = 1.5707963f;
  fold::appendBendSelection(a, panel, &scene().bendSelection)->regions = 1;
  scene().bendSelection->buffers = new BendBuffers{};

  // The renderer's releases, as a scene made for a started engine's
  // workspace holds them.
  scene().display = &foldDisplayServices();
  BendTool drag;
  ASSERT_TRUE(setBendAngle(ws(), &drag, kBendKeepShadow, 45.0f));
  // The flap was placed again by the fold: its hinge edge stays on x = 1,
  // its far edge stands a unit above or below it.
  const engine::Frame3D& f = flap->frame;
  const engine::Point3D hingePoint = mapped({1, 0.5f}, f), farPoint = mapped({2, 0.5f}, f);
  EXPECT_NEAR(hingePoint.x, 1.0f, engine::kPointToleranceD);
  EXPECT_NEAR(hingePoint.z, 0.0f, engine::kPointToleranceD);
  EXPECT_NEAR(farPoint.x, 1.0f, engine::kPointToleranceD);
  EXPECT_NEAR(std::fabs(farPoint.z), 1.0f, engine::kPointToleranceD);
  // b's first face met the flap's mate, and c followed b's second face.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(b->faces->frame.rotation[r][k], f.rotation[r][k], testkit::kRoundingTolerance);
  EXPECT_NEAR(b->faces->frame.translation.x, f.translation.x, engine::kPointToleranceD);
  EXPECT_NEAR(b->faces->frame.translation.z, f.translation.z, engine::kPointToleranceD);
  EXPECT_NEAR(c->faces->frame.translation.x, b->faces->nextFace->frame.translation.x,
              engine::kPointToleranceD);
  EXPECT_NEAR(c->faces->frame.translation.z, b->faces->nextFace->frame.translation.z,
              engine::kPointToleranceD);
  EXPECT_NEAR(d->faces->frame.translation.z, 9.0f, engine::kPointToleranceD);
  // The bend-edit display goes with the bend.
  EXPECT_EQ(scene().bendSelection->buffers, nullptr);
}

}  // namespace bend_mates_test
}  // namespace
}  // namespace render
