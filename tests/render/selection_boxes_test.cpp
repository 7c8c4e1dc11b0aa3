// The measured box and the design-selection box: which lines and marks are
// queued, where, and at what size; and the box round the selected designs.
#include "render/lines/selection_boxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "engine/context/camera.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/scene_extents.h"
#include "render/lines/draw_lines.h"
#include "render/state/render_state.h"
#include "tests/render/folded_carton.h"

namespace render {
namespace {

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
  EXPECT_NEAR(box.min.x, expected.min.x, 0.005);
  EXPECT_NEAR(box.max.z, expected.max.z, 0.005);
  EXPECT_FALSE(drawSelectionBoxes(state, &ws, camera, false));
  EXPECT_TRUE(drawSelectionBoxes(state, &ws, camera, true));
  ASSERT_EQ(state.drawLineCount, 24);
  EXPECT_EQ(state.drawLines[0].colour, kSelectionBoxColour);
  releaseRenderStateBuffers(state);
}

}  // namespace
}  // namespace render
