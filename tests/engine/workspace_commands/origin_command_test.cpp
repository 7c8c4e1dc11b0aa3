// "ORIgin": the design moves by the inverse of the placement, and a view
// that shows it follows so that nothing moves on the screen.
#include "engine/geometry/transform.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace origin_command_test {

using OriginCommand = DesignFixture;

// Moves or turns a design with ORIgin and compares item coordinates, section boxes and the view's
// plot state with hand-worked results. Items take the inverse of the given placement, at whatever
// depth they lie. When the workspace is marked as plotted, the plot transform, position, direction
// and filter windows are adjusted with them, otherwise the view stays as it was.
TEST_F(OriginCommand, TranslationMovesEveryItemBack) {
  ItemTreeNode* s = section(workspace.root, "S", 100);
  ItemTreeNode* inner = section(s, "G", 200);
  line(workspace.root, 300, {0, 0}, {10, 0});
  line(inner, 100, {20, 5}, {30, 5});
  ASSERT_EQ(run("ORIgin BY 10,5"), "");
  testkit::expectNear(at(workspace.root, 300).start, {-10, -5}, testkit::kComputedTolerance);
  testkit::expectNear(at(inner, 100).end, {20, 0}, testkit::kComputedTolerance);
  // The root's box is worked out again from the moved items: its left edge comes from the line at
  // -10 and its top from the nested line, now at y = 0.
  EXPECT_NEAR(workspace.root->box.xmin, -10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(workspace.root->box.ymax, 0.0f, testkit::kComputedTolerance);
}

TEST_F(OriginCommand, ADrawnDesignKeepsItsPlaceOnTheScreen) {
  line(workspace.root, 100, {10, 0}, {20, 0});
  // This mark makes the view follow the design. The last test leaves it unset and its view stays
  // put.
  workspace.markState.plotted = 1;
  view->plotState.plotTransform = identityTransform();
  view->plotState.position = Point2D{20, 0};
  view->plotState.direction = 0.0f;
  RangeNode* window = newRangeNode();
  // The window is held as low x, high x, low y, high y. A turn by -90 degrees takes (x, y) to (y,
  // -x), so x 0..20 and y -1..1 become x -1..1 and y -20..0.
  window->window = {0.0f, 20.0f, -1.0f, 1.0f};
  view->filter.windows = window;
  ASSERT_EQ(run("ORIgin ROTate 90"), "");
  // The line turns by -90 degrees; the display puts it back where it was.
  const SegmentGeom& g = at(workspace.root, 100);
  testkit::expectNear(g.start, {0, -10}, testkit::kComputedTolerance);
  Point2D shown;
  // Sending the turned point (0, -10) through the new plot transform has to give the old place
  // (10, 0).
  transformPoint(g.start, view->plotState.plotTransform, shown);
  testkit::expectNear(shown, {10, 0}, testkit::kComputedTolerance);
  testkit::expectNear(view->plotState.position, {0, -20}, testkit::kComputedTolerance);
  // The direction turns by -90 degrees too (0 becomes 270).
  EXPECT_NEAR(std::cos(view->plotState.direction), 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(std::sin(view->plotState.direction), -1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(window->window[0], -1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(window->window[1], 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(window->window[2], -20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(window->window[3], 0.0f, testkit::kComputedTolerance);
}

TEST_F(OriginCommand, AnUndrawnDesignLeavesTheViewAlone) {
  line(workspace.root, 100, {10, 0}, {20, 0});
  view->plotState.position = Point2D{20, 0};
  ASSERT_EQ(run("ORIgin BY 5,0"), "");
  testkit::expectNear(at(workspace.root, 100).start, {5, 0}, testkit::kComputedTolerance);
  // The line moved from 10 to 5, but the position is still 20.
  testkit::expectNear(view->plotState.position, {20, 0}, testkit::kComputedTolerance);
}

}  // namespace origin_command_test
}  // namespace
}  // namespace engine
