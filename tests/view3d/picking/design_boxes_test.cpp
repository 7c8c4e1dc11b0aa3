// Boxes of a range of designs and of the selected designs.
#include "view3d/picking/design_boxes.h"

#include <gtest/gtest.h>

#include "fold/model/scene3d.h"
#include "fold/scene/design_selection.h"
#include "tests/fold/scene_fixture.h"

namespace render {
namespace {
namespace design_boxes_test {

struct DesignBoxes : fold::testing::SceneFixture {
  static void expectBox(const engine::Box3D& box, float x0, float y0, float x1, float y1) {
    EXPECT_FLOAT_EQ(box.min.x, x0);
    EXPECT_FLOAT_EQ(box.min.y, y0);
    EXPECT_FLOAT_EQ(box.max.x, x1);
    EXPECT_FLOAT_EQ(box.max.y, y1);
  }
};

TEST_F(DesignBoxes, WithNothingSelectedTheBoxIsEmptyAndFalse) {
  addDesign(2);
  engine::Frame3D frame;
  engine::Box3D box;
  EXPECT_FALSE(selectedDesignsFrameBox(ws(), &frame, &box));
  EXPECT_GT(box.min.x, box.max.x);
  EXPECT_FALSE(selectedDesignsBox(ws(), engine::Frame3D{}, &box));
}

// Two designs of two and three unit squares along x: the range 1..2 spans
// both, 2..2 the second; a range past the last design is empty.
TEST_F(DesignBoxes, ARangeOfDesignsSpansTheirExtents) {
  fold::SceneDesign* first = addDesign(2);
  fold::SceneDesign* second = addDesign(3);
  second->frame.translation = {0, 5, 0};
  engine::Frame3D frame;
  engine::Box3D box;
  designRangeBox(ws(), 1, 2, &frame, &box);
  expectBox(box, 0, 0, 3, 6);
  designRangeBox(ws(), 2, 2, &frame, &box);
  expectBox(box, 0, 5, 3, 6);
  designRangeBox(ws(), 3, 4, &frame, &box);
  EXPECT_GT(box.min.x, box.max.x);
  (void)first;
}

// The selection's box: both designs count; the ordinary-design switch
// leaves them out; both switches keep the box away.
TEST_F(DesignBoxes, TheSelectionBoxFollowsTheLeaveOutSwitches) {
  fold::SceneDesign* first = addDesign(2);
  fold::SceneDesign* second = addDesign(1);
  second->frame.translation = {0, -3, 0};
  fold::setDesignSelection(ws(), first);
  engine::Frame3D frame;
  engine::Box3D box;
  ASSERT_TRUE(selectedDesignsFrameBox(ws(), &frame, &box));
  expectBox(box, 0, -3, 2, 1);
  ASSERT_TRUE(selectedDesignsBox(ws(), engine::Frame3D{}, &box));
  expectBox(box, 0, -3, 2, 1);
  scene().selectionBoxSwitches = {1, 0};  // solid models only: ordinary designs still count
  EXPECT_TRUE(selectedDesignsFrameBox(ws(), &frame, &box));
  scene().selectionBoxSwitches = {0, 1};
  EXPECT_FALSE(selectedDesignsFrameBox(ws(), &frame, &box));
  scene().selectionBoxSwitches = {1, 1};
  EXPECT_FALSE(selectedDesignsFrameBox(ws(), &frame, &box));
  fold::setDesignSelection(ws(), nullptr);
}

}  // namespace design_boxes_test
}  // namespace
}  // namespace render
