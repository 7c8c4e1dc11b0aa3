// Hardware positions written into the fold variables of the workspace the
// host designs come from, read back onto moved hosts; the host search.
#include "fold/hardware/hardware_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "engine/variables/variable_access.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/hardware/hardware_targets.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace hardware_positions_test {

class HardwarePositions : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    hostA = addDesign(1);
    hostB = addDesign(1);
    hostB->masterDesign = hostA;  // a copy: the hosts count 1 and 2
    for (SceneDesign* host : {hostA, hostB}) {
      host->sourceWorkspace = target.get();
      engine::setIdentity3D(&host->faces->frame);
    }
  }
  // A hardware design of the kind on the host's face 1, its model a few
  // points round (0.5, 0.5) in the face's plane.
  SceneDesign* hardware(SceneDesign* host, int32_t kind, const char* text) {
    SolidModel* model = newSceneModel(ws());
    model->kind = kind;
    model->centre = {0.5f, 0.5f, 0.0f};
    model->radius = 1.0f;
    Mesh* mesh = newMesh();
    const float points[] = {0.3f, 0.3f, 0.0f, 0.7f, 0.3f, 0.0f, 0.7f, 0.7f, 0.5f, 0.3f, 0.7f, 9.0f};
    mesh->vertexCount = 4;
    mesh->vertices = newArray<float>(12);
    std::copy(points, points + 12, mesh->vertices);
    model->meshes = mesh;
    SceneDesign* design = newDesign3D();
    design->solidModel = model;
    design->designText = copyText(text);
    design->hostDesign = host;
    design->hostFaceNumber = 1;
    design->holeCentres = {engine::Point2D{0.5f, 0.4f}, engine::Point2D{0.5f, 0.6f}};
    design->frame.translation = {0.2f, 0.1f, 0.05f};
    appendSceneDesign(ws(), design);
    return design;
  }
  // A hole from (x0, y0) to (x1, y1) in the design's first face.
  static void hole(SceneDesign* design, float x0, float y0, float x1, float y1) {
    engine::Loop* loop = engine::newLoop();
    engine::Item** slot = &loop->items;
    const engine::Point2D c[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
      *slot = engine::makeLine(c[i], c[(i + 1) % 4]);
      slot = &(*slot)->next;
    }
    loop->next = design->faces->holes;
    design->faces->holes = loop;
  }
  std::string text(const std::string& name) {
    std::string out;
    return engine::getStringVariableStd(&target->variables.store, engine::engineStatus().statusCode, name,
                                        out) == 1
               ? out
               : "<none>";
  }
  float number(const std::string& name) {
    float value = -1.0f;
    return engine::getNumberVariable(&target->variables.store, engine::engineStatus().statusCode, name,
                                     value) == 1
               ? value
               : -1.0f;
  }
  bool defined(const std::string& name) {
    return engine::isVariableDefined(&target->variables.store, engine::engineStatus().statusCode, name);
  }

  engine::WorkspacePtr target = engine::makeWorkspace(engine::engineServices());
  SceneDesign* hostA = nullptr;
  SceneDesign* hostB = nullptr;
};

TEST_F(HardwarePositions, EntriesNameTheirHostsAndSkipUnbentAngles) {
  hardware(hostA, kBendHandleHardwareKind, "(:A,1.5)");
  SceneDesign* single = hardware(hostB, kSingleBendHandleHardwareKind, "(:A,1.5)");
  hardware(hostA, kBendHandleHardwareKind, "");  // no name: no entry
  writeHardwarePositions(ws(), target.get());
  EXPECT_EQ(number("FOLDA.HWPOS.NHW"), 2.0f);
  EXPECT_EQ(text("FOLDA.HWPOS.D1.MATE$"), "(:A,1.5)A1");
  EXPECT_EQ(text("FOLDA.HWPOS.D2.MATE$"), "(:A,1.5)A2");
  // A kind-23 design with three zero angles writes no "ANG$"; kind 24
  // writes "0 0 0".
  EXPECT_FALSE(defined("FOLDA.HWPOS.D1.ANG$"));
  EXPECT_EQ(text("FOLDA.HWPOS.D2.ANG$"), "0 0 0");
  // No hole under either: the host search finds no face, the frames go in.
  EXPECT_TRUE(defined("FOLDA.HWPOS.D1.BS1.X1"));
  EXPECT_FLOAT_EQ(number("FOLDA.HWPOS.D2.BS1.SHIFTY"), 0.1f - 0.5f);

  // With no hardware left the group goes.
  single->hostDesign = nullptr;
  for (SceneDesign* d = scene().designs; d; d = d->nextDesign) d->hostDesign = nullptr;
  writeHardwarePositions(ws(), target.get());
  EXPECT_FALSE(defined("FOLDA.HWPOS."));
}

TEST_F(HardwarePositions, HardwareStillOverItsHoleWritesNoFrame) {
  hole(hostA, 0.4f, 0.35f, 0.6f, 0.65f);
  SceneDesign* hw = hardware(hostA, kBoxClipHardwareKind, "(:B,2)");
  hw->frame.translation = {};
  Face* face = nullptr;
  engine::Loop* lower = nullptr;
  engine::Loop* upper = nullptr;
  EXPECT_EQ(findHardwareHost(ws(), hw, &face, &lower, &upper), hostA);
  EXPECT_EQ(face, hostA->faces);
  EXPECT_EQ(lower, hostA->faces->holes);
  writeHardwarePositions(ws(), target.get());
  EXPECT_EQ(text("FOLDA.HWPOS.D1.MATE$"), "(:B,2)A1");
  EXPECT_FALSE(defined("FOLDA.HWPOS.D1.BS1."));
  EXPECT_EQ(text("FOLDA.HWPOS.D1.ANG$"), "0 0 0");
}

TEST_F(HardwarePositions, TheHostSearchNeedsAHoleUnderTheFootprint) {
  hole(hostA, 0.8f, 0.8f, 0.95f, 0.95f);  // beside the footprint (0.3 .. 0.7)
  SceneDesign* hw = hardware(hostA, kBendHandleHardwareKind, "(:A,1)");
  hw->frame.translation = {};
  Face* face = nullptr;
  engine::Loop* lower = nullptr;
  engine::Loop* upper = nullptr;
  EXPECT_EQ(findHardwareHost(ws(), hw, &face, &lower, &upper), nullptr);
  EXPECT_EQ(face, nullptr);
  // Two holes under it: the one above the first found is the upper hole.
  hole(hostA, 0.35f, 0.55f, 0.45f, 0.65f);
  hole(hostA, 0.35f, 0.35f, 0.45f, 0.45f);
  EXPECT_EQ(findHardwareHost(ws(), hw, &face, &lower, &upper), hostA);
  EXPECT_EQ(lower, hostA->faces->holes);
  EXPECT_EQ(upper, hostA->faces->holes->next);
}

TEST_F(HardwarePositions, SavedPositionsFollowTheHostAndAnglesAreReadBack) {
  SceneDesign* hw = hardware(hostA, kBendHandleHardwareKind, "(:A,1.5)");
  hw->hardwareAngles = {30.0f, 0.0f, 0.0f};
  writeHardwarePositions(ws(), target.get());
  EXPECT_EQ(text("FOLDA.HWPOS.D1.ANG$"), "30 0 0");
  // The host moves; the hardware is put back relative to the holes.
  hostA->faces->frame.translation = {5.0f, -2.0f, 1.0f};
  hw->frame.translation = {};
  hw->hardwareAngles = {};
  EXPECT_TRUE(readHardwarePositions(ws(), target.get()));
  EXPECT_NEAR(hw->frame.translation.x, 5.2f, testkit::kRoundingTolerance);
  EXPECT_NEAR(hw->frame.translation.y, -1.9f, testkit::kRoundingTolerance);
  EXPECT_NEAR(hw->frame.translation.z, 1.05f, testkit::kRoundingTolerance);
  EXPECT_EQ(hw->hardwareAngles, (std::array<float, 3>{30.0f, 0.0f, 0.0f}));
  // A text that does not scan as three numbers leaves the angles; without
  // "NHW" nothing is read.
  (void)engine::setStringVariable(&target->variables.store, engine::engineStatus().statusCode,
                                  "FOLDA.HWPOS.D1.ANG$", "12 x");
  EXPECT_FALSE(readHardwarePositions(ws(), target.get()));
  EXPECT_EQ(hw->hardwareAngles[0], 30.0f);
  (void)engine::deleteVariable(&target->variables.store, engine::engineStatus().statusCode,
                               "FOLDA.HWPOS.NHW");
  hw->frame.translation = {};
  EXPECT_FALSE(readHardwarePositions(ws(), target.get()));
  EXPECT_EQ(hw->frame.translation.x, 0.0f);
}

TEST_F(HardwarePositions, AWorkspaceRestoringItsOwnSceneTakesItsOwnPositions) {
  for (SceneDesign* host : {hostA, hostB}) host->sourceWorkspace = ws();
  SceneDesign* hw = hardware(hostA, kBendHandleHardwareKind, "(:A,1.5)");
  hw->hardwareAngles = {30.0f, 5.0f, 0.0f};
  writeHardwarePositions(ws(), ws());
  hw->frame.translation = {};
  hw->hardwareAngles = {};
  placeHardwareDesigns(ws(), false);
  EXPECT_NEAR(hw->frame.translation.x, 0.2f, 1e-6);
  EXPECT_EQ(hw->hardwareAngles, (std::array<float, 3>{30.0f, 5.0f, 0.0f}));
  EXPECT_EQ(hw->solidModel->bendAngles, (std::array<float, 3>{}));
  placeHardwareDesigns(ws(), true);
  EXPECT_EQ(hw->solidModel->bendAngles, (std::array<float, 3>{30.0f, 5.0f, 0.0f}));
}

// Host A moves through an animation of two frames (shifted, then turned a
// quarter about z and shifted); its hardware follows the host face in every
// step, and the animation is put back where it stood.
TEST_F(HardwarePositions, HardwareFollowsItsHostFaceThroughEveryAnimationStep) {
  SceneDesign* fitted = hardware(hostA, kBendHandleHardwareKind, "(:A,1.5)");
  EXPECT_TRUE(hardwareFramePlacements(ws(), target.get()).empty());  // no animation
  scene().animations.resize(1);
  scene().animations[0].name = "ANIM";
  scene().currentAnimation = 0;
  Animation* animation = animationFrames(&scene().animations[0]);
  engine::Frame3D shifted;
  engine::setIdentity3D(&shifted);
  shifted.translation = {10, 0, 0};
  engine::Frame3D turned = engine::kZeroFrame3D;
  turned.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};  // x to y: a quarter turn about z
  turned.translation = {0, 5, 0};
  StateSnapshot** tail = &animation->toPlay;
  for (const engine::Frame3D* frame : {&shifted, &turned}) {
    StateSnapshot* step = newSnapshot();
    step->placements = newDesignPlacement();
    step->placements->design = hostA;
    step->placements->frame = *frame;
    *tail = step;
    tail = &step->next;
  }
  std::vector<DesignPlacement*> steps = hardwareFramePlacements(ws(), target.get());
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0], nullptr);
  struct Expected {
    float x, y, z;
    float xAxisY;  // the hardware's x axis turns with the host
  };
  const Expected expected[] = {{0.2f, 0.1f, 0.05f, 0}, {10.2f, 0.1f, 0.05f, 0}, {-0.1f, 5.2f, 0.05f, 1}};
  for (size_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(steps[i], nullptr);
    EXPECT_EQ(steps[i]->design, fitted);
    EXPECT_EQ(steps[i]->next, nullptr);  // only the hardware
    const engine::Frame3D& f = steps[i]->frame;
    EXPECT_NEAR(f.translation.x, expected[i - 1].x, testkit::kRoundingTolerance);
    EXPECT_NEAR(f.translation.y, expected[i - 1].y, testkit::kRoundingTolerance);
    EXPECT_NEAR(f.translation.z, expected[i - 1].z, testkit::kRoundingTolerance);
    EXPECT_NEAR(f.rotation[0][1], expected[i - 1].xAxisY, testkit::kRoundingTolerance);
  }
  EXPECT_EQ(testing::countSnapshots(animation->played), 0);  // back at its first step
  EXPECT_NEAR(hostA->faces->frame.translation.x, 0, testkit::kRoundingTolerance);
  for (DesignPlacement* list : steps) freePlacementList(list);

  // A pending frame would be taken back by playing: nothing.
  scene().pendingFrame = newSnapshot();
  EXPECT_TRUE(hardwareFramePlacements(ws(), target.get()).empty());
}

}  // namespace hardware_positions_test
}  // namespace
}  // namespace fold
