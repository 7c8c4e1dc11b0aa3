// The measured box and the design-selection box: which lines and marks are
// queued, where, and at what size; and the box round the selected designs.
#include "render/lines/selection_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>

#include "engine/base/tolerances.h"
#include "engine/context/camera.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/scene_lines.h"
#include "fold/model/scene_lists.h"
#include "fold/scene/design_selection.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"
#include "tests/render/folded_carton.h"
#include "view3d/picking/snapping.h"

namespace render {
namespace {
namespace selection_boxes_test {

using Key = std::tuple<float, float, float, float, float, float>;

// A parallel camera whose pixel measures 0.5: tan of half the field of
// view is 0.5, distance 100, 200 pixels high.
engine::Camera halfUnitPixels() {
  engine::Camera c;
  c.fieldOfView = 2.0f * std::atan(0.5f);
  c.distance = 100.0f;
  c.pictureWidth = 200;
  c.pictureHeight = 200;
  c.perspectiveOn = 0;
  return c;
}

// Both ends, in ascending order, so that a segment reads the same either way.
Key segment(const DrawLine& l) {
  const Key a{l.start[0], l.start[1], l.start[2], l.end[0], l.end[1], l.end[2]};
  const Key b{l.end[0], l.end[1], l.end[2], l.start[0], l.start[1], l.start[2]};
  return std::min(a, b);
}

TEST(MeasuredBox, TwelveEdgesWithMarksAtTheirMiddles) {
  RenderState state{};
  const engine::Box3D box{{0, 0, 0}, {4, 2, 6}};
  drawMeasuredBox(state, halfUnitPixels(), box, nullptr, false, 0x123456);
  ASSERT_EQ(state.drawLineCount, 24);
  std::set<Key> edges, marks;
  for (int i = 0; i < state.drawLineCount; ++i) {
    const DrawLine& l = state.drawLines[i];
    EXPECT_EQ(l.colour, 0x123456u);
    (l.kind == kThinLine ? edges : marks).insert(segment(l));
  }
  // By hand: four edges along each axis, each between corners that differ
  // in that coordinate only; a mark at each middle.
  std::set<Key> expectedEdges, expectedMarks;
  const float xs[2] = {0, 4}, ys[2] = {0, 2}, zs[2] = {0, 6};
  for (float y : ys)
    for (float z : zs) {
      expectedEdges.insert({0, y, z, 4, y, z});
      expectedMarks.insert({2, y, z, 2, y, z});
    }
  for (float x : xs)
    for (float z : zs) {
      expectedEdges.insert({x, 0, z, x, 2, z});
      expectedMarks.insert({x, 1, z, x, 1, z});
    }
  for (float x : xs)
    for (float y : ys) {
      expectedEdges.insert({x, y, 0, x, y, 6});
      expectedMarks.insert({x, y, 3, x, y, 3});
    }
  EXPECT_EQ(edges, expectedEdges);
  EXPECT_EQ(marks, expectedMarks);
  releaseRenderStateBuffers(state);
}

TEST(MeasuredBox, LabelsAddACrossOfTwelvePixelsOnEachSideThroughTheFrame) {
  RenderState state{};
  engine::Frame3D moved;
  moved.translation = {10, 0, 0};
  drawMeasuredBox(state, halfUnitPixels(), engine::Box3D{{0, 0, 0}, {4, 2, 6}}, &moved, true, 1);
  ASSERT_EQ(state.drawLineCount, 24 + 12);
  // The cross on the side x = 4 (x = 14 once moved): arms of 12 pixels x
  // 0.5 each way, along y and along z.
  std::set<Key> arms;
  for (int i = 24; i < state.drawLineCount; ++i) arms.insert(segment(state.drawLines[i]));
  EXPECT_TRUE(arms.count({14, -5, 3, 14, 7, 3}));
  EXPECT_TRUE(arms.count({14, 1, -3, 14, 1, 9}));
  // The side z = 0 crosses along x and y.
  EXPECT_TRUE(arms.count({6, 1, 0, 18, 1, 0}));
  releaseRenderStateBuffers(state);
}

class SelectionBox : public FoldedCarton {};

TEST_F(SelectionBox, QueuedRoundTheSelectedDesignOnly) {
  RenderState state{};
  const engine::Camera& camera = view.view3d.camera;
  EXPECT_FALSE(drawSelectionBoxes(state, &ws, camera, true));
  EXPECT_EQ(state.drawLineCount, 0);

  fold::setDesignSelection(&ws, design);
  engine::Box3D expected;
  fold::getDesignExtents(&ws, design, design, false, nullptr, &expected);
  engine::Box3D box;
  ASSERT_TRUE(designSelectionBox(&ws, &box));
  EXPECT_NEAR(box.min.x, expected.min.x, engine::kPointToleranceD);
  EXPECT_NEAR(box.max.z, expected.max.z, engine::kPointToleranceD);
  EXPECT_FALSE(drawSelectionBoxes(state, &ws, camera, false));
  EXPECT_TRUE(drawSelectionBoxes(state, &ws, camera, true));
  ASSERT_EQ(state.drawLineCount, 24);
  EXPECT_EQ(state.drawLines[0].colour, kSelectionBoxColour);
  releaseRenderStateBuffers(state);
}

// Which boxes a draw queues (24 entries a box: 12 edges and their marks)
// by the design's, the groups' and the scene's switches.
TEST_F(SelectionBox, EachBoxIsQueuedOnlyWhenItsSwitchesSaySo) {
  struct Case {
    const char* name;
    void (*set)(fold::Scene3D&, fold::SceneDesign&);
    bool groups;
    int entries;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {"design box shown", [](fold::Scene3D&, fold::SceneDesign& d) { d.displayFlag = 1; }, false, 24,
       kDesignBoxColour},
      {"second display switch set",
       [](fold::Scene3D&, fold::SceneDesign& d) {
         d.displayFlag = 1;
         d.displaySwitches[1] = 1;
       },
       false, 0, 0},
      {"selected while designs move",
       [](fold::Scene3D& s, fold::SceneDesign& d) {
         d.displayFlag = 1;
         d.edgeDisplayValue = 1;
         s.selectionMode = 3;
       },
       false, 0, 0},
      {"selected while nothing moves",
       [](fold::Scene3D&, fold::SceneDesign& d) {
         d.displayFlag = 1;
         d.edgeDisplayValue = 1;
       },
       false, 24, kDesignBoxColour},
      {"flagged group", [](fold::Scene3D& s, fold::SceneDesign&) { s.designGroups->mark = 1; }, true, 24,
       kDesignBoxColour},
      {"flagged group without groups", [](fold::Scene3D& s, fold::SceneDesign&) { s.designGroups->mark = 1; },
       false, 0, 0},
      {"group whose first design is selected while moving",
       [](fold::Scene3D& s, fold::SceneDesign& d) {
         s.designGroups->mark = 1;
         s.selectionMode = 3;
         d.edgeDisplayValue = 1;
       },
       true, 0, 0},
      {"bounding box",
       [](fold::Scene3D& s, fold::SceneDesign&) {
         s.boundingBoxOn = 1;
         s.sceneBox = engine::Box3D{{0, 0, 0}, {1, 1, 1}};
       },
       false, 24, kExtraBoxColour},
      {"bounding box switched on without a box",
       [](fold::Scene3D& s, fold::SceneDesign&) {
         s.boundingBoxOn = 1;
         s.sceneBox = engine::Box3D{};
       },
       false, 0, 0},
      {"selection", [](fold::Scene3D& s, fold::SceneDesign&) { s.selectionMode = 4; }, true, 24,
       kSelectionBoxColour},
      {"selection while designs move", [](fold::Scene3D& s, fold::SceneDesign&) { s.selectionMode = 1; },
       true, 0, 0},
      {"selection box switched off",
       [](fold::Scene3D& s, fold::SceneDesign&) {
         s.selectionBoxSwitches = {1, 1};
       },
       true, 0, 0},
      {"selection's solid models left out",
       [](fold::Scene3D& s, fold::SceneDesign&) {
         s.selectionBoxSwitches = {1, 0};
       },
       true, 24, kSelectionBoxColour},
      {"selection's ordinary designs left out",
       [](fold::Scene3D& s, fold::SceneDesign&) {
         s.selectionBoxSwitches = {0, 1};
       },
       true, 0, 0},
      {"guide segment",
       [](fold::Scene3D& s, fold::SceneDesign&) {
         (void)fold::appendSceneSegment(&s.segments, nullptr, nullptr, nullptr, {0, 0, 0}, {2, 0, 0});
       },
       true, 4, kDesignBoxColour},
  };
  const engine::Camera& camera = view.view3d.camera;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderState state{};
    const bool selecting = std::string(c.name).find("selection") != std::string::npos;
    if (selecting) fold::setDesignSelection(&ws, design);
    scene->designGroups = fold::newDesignGroup();
    scene->designGroups->firstDesign = scene->designGroups->lastDesign = 1;
    c.set(*scene, *design);
    EXPECT_EQ(drawSelectionBoxes(state, &ws, camera, c.groups), c.entries > 0);
    EXPECT_EQ(state.drawLineCount, c.entries);
    if (c.entries && state.drawLineCount) EXPECT_EQ(state.drawLines[0].colour, c.colour);
    releaseRenderStateBuffers(state);
    // Back to the fixture's state.
    fold::freeDesignGroupList(&scene->designGroups);
    fold::freeSceneSegments(&scene->segments);
    scene->selectionMode = 0;
    scene->boundingBoxOn = 0;
    scene->sceneBox = engine::Box3D{};
    scene->selectionBoxSwitches = {};
    design->displayFlag = 0;
    design->displaySwitches = {};
    design->edgeDisplayValue = 0;
    if (selecting) fold::setDesignSelection(&ws, nullptr);
  }
}

// A group's box in the frame of its largest design: the measured box is
// carried through that design's reference frame.
TEST_F(SelectionBox, AGroupsBoxTakesTheFrameOfItsLargestDesign) {
  RenderState state{};
  scene->groupFrameOption = 1;
  scene->designGroups = fold::newDesignGroup();
  scene->designGroups->firstDesign = scene->designGroups->lastDesign = 1;
  scene->designGroups->mark = 1;
  ASSERT_TRUE(drawSelectionBoxes(state, &ws, view.view3d.camera, true));
  engine::Box3D expected;
  fold::getDesignExtents(&ws, design, design, false, nullptr, &expected);
  // The box's edges reach the design's scene box, whatever frame they
  // were taken in.
  float minX = 1e9f, maxX = -1e9f;
  for (int i = 0; i < state.drawLineCount; ++i)
    for (const float* p : {state.drawLines[i].start, state.drawLines[i].end}) {
      minX = std::min(minX, p[0]);
      maxX = std::max(maxX, p[0]);
    }
  EXPECT_NEAR(minX, expected.min.x, 0.01);
  EXPECT_NEAR(maxX, expected.max.x, 0.01);
  releaseRenderStateBuffers(state);
  fold::freeDesignGroupList(&scene->designGroups);
}

}  // namespace selection_boxes_test
}  // namespace
}  // namespace render
