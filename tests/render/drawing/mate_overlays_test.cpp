// The mates drawn over the folded scene: their colours by highlight and
// state, and their element chains queued as lines lifted off their faces.
#include "render/drawing/mate_overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "render/drawing/render_services.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"

namespace render {
namespace {
namespace mate_overlays_test {

// Checks the colour a mate is drawn in and the lines drawMates queues for it in the render state.
// The colour cases need only a bare mate, while the line cases build a scene with one design, one
// face and one mate whose single line lies on that face. Drawing depends on the scene showing
// mates and on the design not being ghosted. The queued lines carry the mate's colour and are
// shifted along z away from the face.
TEST(MateOverlays, ColoursByHighlightStateAndKind) {
  // highlight, state, kind -> colour
  const std::tuple<int, int, int, std::uint32_t> cases[] = {
      {1, 0, 3, 0xFF00FF}, {2, 2, 1, 0xFF73FF}, {0, 0, 3, 0x0000BF}, {0, 0, 2, 0xFF0000},
      {0, 2, 3, 0x7FFF00}, {0, 1, 3, 0x00BF00}, {0, 5, 2, 0x3F7F00},
  };
  // Highlights 1 and 2 have colours of their own; without a highlight, state and kind decide
  // together, so state 0 gives 0x0000BF for kind 3 but 0xFF0000 for kind 2.
  for (const auto& [highlight, state, kind, colour] : cases) {
    fold::Mate mate;
    mate.highlightCode = highlight;
    mate.state = static_cast<int16_t>(state);
    mate.kind = static_cast<int16_t>(kind);
    EXPECT_EQ(mateColour(mate), colour) << highlight << " " << state << " " << kind;
  }
}

class MateLines : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    engine::initWorkspace(&ws);
    fold::newScene3D(&ws.scene3d, &foldDisplayServices());
    scene = fold::sceneOf(ws.scene3d);
    design = fold::newDesign3D();
    design->caliper = 4.0f;
    fold::appendSceneDesign(&ws, design);
    face = fold::newFace();
    design->faces = face;
    engine::setIdentity3D(&face->frame);
    // Set after the identity, which would overwrite it. The face now lies at z = 100, so the lift
    // can be read as a line's z less 100.
    face->frame.translation = {0, 0, 100};
    mate = fold::newMate();
    mate->kind = 2;
    mate->state = 1;
    mate->face = face;
    mate->design = design;
    mate->items = engine::makeLine({0, 0}, {25, 0});  // cut into three pieces
    design->mates = mate;
    engine::resetCamera(&camera);
    camera.distance = 1000.0f;
    camera.pictureWidth = 800;
    camera.pictureHeight = 600;
    // The eye and then the matrix are derived from the fields set above, so both calls must follow
    // any change to them.
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
    // The render state is shared beyond this fixture, so lines left by an earlier test would spoil
    // the counts.
    state.drawLineCount = 0;
  }
  void TearDown() override {
    engine::freeScene3D(&ws.scene3d);
    engine::releaseWorkspace(&ws);
  }
  engine::EngineContext ws{engine::engineServices()};
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* design = nullptr;
  fold::Face* face = nullptr;
  fold::Mate* mate = nullptr;
  engine::Camera camera;
  RenderState& state = *getRenderState();
};

TEST_F(MateLines, ChainsAreDrawnOnlyWhileMatesAreShown) {
  drawMates(state, &ws, camera);
  EXPECT_EQ(state.drawLineCount, 0) << "mates hidden, no mate tool";
  scene->showMates = 1;
  drawMates(state, &ws, camera);
  ASSERT_EQ(state.drawLineCount, 3);
  const DrawLine& first = state.drawLines[0];
  EXPECT_EQ(first.colour, 0x3F7F00u);
  EXPECT_EQ(first.kind, kBoxInFront);
  // A 25 unit line in three equal pieces gives 8.33 units each.
  EXPECT_NEAR(first.end[0] - first.start[0], 25.0f / 3.0f, 0.005f);
  // Lifted off the face by half the caliper less 1.3 pixels measured at the
  // anchor (the eye's distance to it, the field of view, 600 rows).
  const engine::Point3D anchor{0, 0, 100};
  // Model units per pixel at the anchor: the height visible at the eye's distance, divided by the
  // 600 picture rows.
  const float pixel = std::tan(camera.fieldOfView / 2) * 2 * engine::length(camera.eye - anchor) / 600.0f;
  // Kept as a value with its sign, because first refers to slot 0, which the next draw fills
  // again, and the side 1 check needs the old direction.
  const float lift = first.start[2] - 100.0f;
  EXPECT_NEAR(std::fabs(lift), 2.0f - 1.3f * pixel, 0.005f);

  state.drawLineCount = 0;
  mate->highlightCode = 1;
  mate->sideFlag = 1;
  drawMates(state, &ws, camera);
  ASSERT_EQ(state.drawLineCount, 3);
  EXPECT_EQ(state.drawLines[0].colour, 0xFF00FFu);
  // Half of the caliper 4 is 2, here without the pixel allowance and with the opposite sign.
  EXPECT_NEAR(state.drawLines[0].start[2] - 100.0f, lift > 0 ? -2.0f : 2.0f, 0.005f)
      << "side 1 lies on the other side of the face, in full";
  state.drawLineCount = 0;
  // Ghosting alone suppresses the lines: showMates is still 1 and the mate still highlighted.
  design->ghosted = 1;
  drawMates(state, &ws, camera);
  EXPECT_EQ(state.drawLineCount, 0);
}

}  // namespace mate_overlays_test
}  // namespace
}  // namespace render
