// Designs fitted to another design's face kept on that face in every step of
// the current animation.
#include "fold/faces/attached_design_steps.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/frame3d.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace attached_design_steps_test {

// Sets up one host design whose single face stands at identity, and a second design fitted to face
// 1 of it. The host's source workspace is the carrier that the tests pass in, and that match is
// what ties the fitted design to the call.
class AttachedDesignSteps : public testing::SceneFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first, since addDesign and ws() used below come from it.
    SceneFixture::SetUp();
    host = addDesign(1);
    host->sourceWorkspace = carrier.get();
    engine::setIdentity3D(&host->faces->frame);
    fitted = newDesign3D();
    SolidModel* model = newSceneModel(ws());
    model->parts = newModelPart();
    fitted->solidModel = model;
    fitted->hostDesign = host;
    fitted->hostFaceNumber = 1;
    // The two hole centres average to (0.5, 0.5), the attachment midpoint that every expected
    // position is worked out from.
    fitted->holeCentres = {engine::Point2D{0.5f, 0.4f}, engine::Point2D{0.5f, 0.6f}};
    engine::setIdentity3D(&fitted->frame);
    // A non-zero offset of its own lets the tests tell the design's position from the midpoint:
    // the restore-only table holds the midpoint alone, the step records hold the sum of both.
    fitted->frame.translation = {0.2f, 0.1f, 0.05f};
    appendSceneDesign(ws(), fitted);
  }
  // An animation of three steps: the host as it stands, moved 10 along x,
  // then turned a quarter about z and moved 5 along y; the fitted design is
  // recorded in both frames too.
  Animation* animate() {
    scene().animations.resize(1);
    scene().animations[0].name = "ANIM";
    scene().currentAnimation = 0;
    Animation* animation = animationFrames(&scene().animations[0]);
    engine::Frame3D shifted;
    engine::setIdentity3D(&shifted);
    shifted.translation = {10, 0, 0};
    engine::Frame3D turned = engine::kZeroFrame3D;
    // Points are row vectors, so the rows are the images of the axes: x goes to (0, 1, 0) and y to
    // (-1, 0, 0), a quarter turn.
    turned.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    turned.translation = {0, 5, 0};
    // tail points at the link to fill next, so the first step and later ones are appended alike
    // and stay in order. Only two snapshots are made, because the first of the three steps is the
    // scene as it stands.
    StateSnapshot** tail = &animation->toPlay;
    for (const engine::Frame3D* frame : {&shifted, &turned}) {
      StateSnapshot* step = newSnapshot();
      step->placements = newDesignPlacement();
      step->placements->design = host;
      step->placements->frame = *frame;
      DesignPlacement* own = newDesignPlacement();
      own->design = fitted;
      engine::setIdentity3D(&own->frame);
      // The host's placement comes first and the fitted design's second; the tests rely on this
      // order when they read placements->next. The fitted design is recorded at identity, so a
      // rewritten record is easy to tell from an untouched one.
      step->placements->next = own;
      *tail = step;
      tail = &step->next;
    }
    return animation;
  }

  engine::WorkspacePtr carrier = engine::makeWorkspace(engine::engineServices());
  SceneDesign* host = nullptr;
  SceneDesign* fitted = nullptr;
};

// The attachment midpoint (0.5, 0.5) of the face carried by each step's host
// frame, p' = p . rotation + translation: (0.5, 0.5, 0), (10.5, 0.5, 0) and
// 0.5 (0, 1, 0) + 0.5 (-1, 0, 0) + (0, 5, 0) = (-0.5, 5.5, 0).
constexpr float kMid[3][3] = {{0.5f, 0.5f, 0}, {10.5f, 0.5f, 0}, {-0.5f, 5.5f, 0}};

// With the last argument true the midpoints come back in a table and the recorded steps stay as
// they were. Slot 0 is null and slots 1 to 3 belong to the steps, hence kMid[f - 1] in the loop.
TEST_F(AttachedDesignSteps, RestoreOnlyTableHoldsEachStepsMidpoint) {
  EXPECT_TRUE(updateAttachedDesignSteps(ws(), carrier.get(), true).empty());  // no animation
  Animation* animation = animate();
  std::vector<DesignPlacement*> table = updateAttachedDesignSteps(ws(), carrier.get(), true);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0], nullptr);
  for (size_t f = 1; f <= 3; ++f) {
    SCOPED_TRACE(f);
    ASSERT_NE(table[f], nullptr);
    EXPECT_EQ(table[f]->design, fitted);
    EXPECT_EQ(table[f]->next, nullptr);
    EXPECT_NEAR(table[f]->frame.translation.x, kMid[f - 1][0], testkit::kRoundingTolerance);
    EXPECT_NEAR(table[f]->frame.translation.y, kMid[f - 1][1], testkit::kRoundingTolerance);
    EXPECT_NEAR(table[f]->frame.translation.z, kMid[f - 1][2], testkit::kRoundingTolerance);
  }
  // The returned lists belong to the caller and are freed here, the null slot 0 included.
  for (DesignPlacement* list : table) freePlacementList(list);
  // Nothing was written and the scene is back at its first step.
  EXPECT_NEAR(animation->toPlay->placements->next->frame.translation.x, 0, 1e-6);
  // An empty played list shows that the animation was wound back after its steps were visited.
  EXPECT_EQ(testing::countSnapshots(animation->played), 0);
  EXPECT_NEAR(host->faces->frame.translation.x, 0, testkit::kRoundingTolerance);
}

// With the last argument false the table is empty and the result goes into the snapshots: each
// fitted placement becomes the design's own offset plus that step's midpoint. For the second step
// that is x = 0.2 + 10.5 = 10.7 and for the third y = 0.1 + 5.5 = 5.6.
TEST_F(AttachedDesignSteps, StepRecordsTakeTheDesignMovedByItsMidpoint) {
  Animation* animation = animate();
  EXPECT_TRUE(updateAttachedDesignSteps(ws(), carrier.get(), false).empty());
  EXPECT_EQ(testing::countSnapshots(animation->played), 0);
  // The toPlay list starts at the second step, so counting from 1 makes f the matching zero-based
  // row of kMid. It ends at 3 when exactly two snapshots were walked.
  size_t f = 1;
  for (const StateSnapshot* s = animation->toPlay; s; s = s->next, ++f) {
    SCOPED_TRACE(f);
    const DesignPlacement* own = s->placements->next;
    ASSERT_EQ(own->design, fitted);
    EXPECT_NEAR(own->frame.translation.x, 0.2f + kMid[f][0], testkit::kRoundingTolerance);
    EXPECT_NEAR(own->frame.translation.y, 0.1f + kMid[f][1], testkit::kRoundingTolerance);
    EXPECT_NEAR(own->frame.translation.z, 0.05f + kMid[f][2], testkit::kRoundingTolerance);
    EXPECT_EQ(s->placements->design, host);  // the host's own placement stays
  }
  EXPECT_EQ(f, 3u);
}

TEST_F(AttachedDesignSteps, OnlyModelsWithPartsOnTheCarriersFacesCount) {
  Animation* animation = animate();
  struct Case {
    const char* what;
    // A plain function pointer is enough, because the lambdas capture nothing and get the design
    // and the other workspace as arguments.
    void (*spoil)(SceneDesign* fitted, engine::EngineContext* other);
  };
  const Case cases[] = {
      {"no face number", [](SceneDesign* d, engine::EngineContext*) { d->hostFaceNumber = 0; }},
      {"no such face", [](SceneDesign* d, engine::EngineContext*) { d->hostFaceNumber = 2; }},
      {"other carrier", [](SceneDesign* d, engine::EngineContext* o) { d->hostDesign->sourceWorkspace = o; }},
  };
  engine::WorkspacePtr other = engine::makeWorkspace(engine::engineServices());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil(fitted, other.get());
    std::vector<DesignPlacement*> table = updateAttachedDesignSteps(ws(), carrier.get(), true);
    // The loop accepts an empty table as well as one with only null slots; either way no step has
    // a placement for the fitted design.
    for (DesignPlacement* list : table) {
      EXPECT_EQ(list, nullptr);
      freePlacementList(list);
    }
    // Both changed fields are put back after each case, so that the next one fails to match for
    // its own reason alone.
    fitted->hostFaceNumber = 1;
    host->sourceWorkspace = carrier.get();
  }
  EXPECT_NE(animation, nullptr);
}

}  // namespace attached_design_steps_test
}  // namespace
}  // namespace fold
