#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/dimensions/extension_gap.h"
#include "engine/geometry/points.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace {
namespace extension_lines_test {

using namespace engine;
using engine::testing::TreeWorkspace;

// A straight line item from a to b.

class ExtensionLines : public ::testing::Test {
 protected:
  void SetUp() override { clearStatus(engineGlobals()); }
  void add(Point2D a, Point2D b) { tree.add(testkit::line(a, b, 0)); }

  TreeWorkspace tree;
  EngineContext* workspace = &tree.workspace;
};

// The extension line runs from its fixed end (0, 20) at the measured point
// down to its movable end (0, 15) at the dimension line; size 2.5, gap 1.
TEST_F(ExtensionLines, NothingAlongTheLinePullsTheEndBackByTheGap) {
  Point2D q{0.0f, 15.0f};
  EXPECT_FLOAT_EQ(extensionLineGap(workspace, nullptr, 1, 2.5f, 1.0f, 0, {0.0f, 20.0f}, q), 1.0f);
  testkit::expectNear(q, {0.0f, 16.0f}, testkit::kComputedTolerance);
}

TEST_F(ExtensionLines, StopsTheGapShortOfALineAlongIt) {
  add({0.0f, 0.0f}, {0.0f, -30.0f});
  Point2D q{0.0f, 15.0f};
  EXPECT_FLOAT_EQ(extensionLineGap(workspace, nullptr, 1, 2.5f, 1.0f, 0, {0.0f, 20.0f}, q), 15.0f);
  testkit::expectNear(q, {0.0f, 1.0f}, testkit::kComputedTolerance);

  workspace->extensionLength = 10.0f;  // never longer than the maximum length
  q = {0.0f, 15.0f};
  EXPECT_FLOAT_EQ(extensionLineGap(workspace, nullptr, 1, 2.5f, 1.0f, 0, {0.0f, 20.0f}, q), 15.0f);
  testkit::expectNear(q, {0.0f, 10.0f}, testkit::kComputedTolerance);
  // The command's maximum length goes before the workspace's.
  q = {0.0f, 15.0f};
  EXPECT_FLOAT_EQ(extensionLineGap(workspace, nullptr, 1, 2.5f, 1.0f, 0, {0.0f, 20.0f}, q, 12.0f), 15.0f);
  testkit::expectNear(q, {0.0f, 8.0f}, testkit::kComputedTolerance);
}

TEST_F(ExtensionLines, EndPointsCountUnlessTheSearchWidthIsFixed) {
  add({-30.0f, 0.0f}, {0.0f, 0.0f});  // ends on the extension line, across it
  Point2D q{0.0f, 15.0f};
  EXPECT_FLOAT_EQ(extensionLineGap(workspace, nullptr, 1, 2.5f, 1.0f, 0, {0.0f, 20.0f}, q), 15.0f);
  testkit::expectNear(q, {0.0f, 1.0f}, testkit::kComputedTolerance);

  workspace->fixedExtensionSearch = 1;
  q = {0.0f, 15.0f};
  EXPECT_FLOAT_EQ(extensionLineGap(workspace, nullptr, 1, 2.5f, 1.0f, 0, {0.0f, 20.0f}, q), 1.0f);
  testkit::expectNear(q, {0.0f, 16.0f}, testkit::kComputedTolerance);
}

TEST_F(ExtensionLines, MeasuredPointOnALineAlongTheExtension) {
  add({0.0f, 30.0f}, {0.0f, 10.0f});
  Point2D q{0.0f, 15.0f};
  EXPECT_FLOAT_EQ(extensionLineGap(workspace, nullptr, 1, 2.5f, 1.0f, 0, {0.0f, 20.0f}, q), 0.0f);
  testkit::expectNear(q, {0.0f, 20.0f - 0.8125f},
                      testkit::kComputedTolerance);  // the keep-out distance, 0.325 of the size
  q = {0.0f, 15.0f};
  EXPECT_FLOAT_EQ(extensionLineGap(workspace, nullptr, 3, 2.5f, 1.0f, 0, {0.0f, 20.0f}, q), 0.0f);
  testkit::expectNear(q, {0.0f, 15.0f}, testkit::kComputedTolerance);  // mode 3 leaves it
}

TEST_F(ExtensionLines, ShallowCrossingStopsAtItsKeepOutOutline) {
  // A line crossing the extension line at 20 degrees, at (0, 0).
  add({-3.420201f, -9.396926f}, {3.420201f, 9.396926f});
  Point2D q{0.0f, 15.0f};
  const float room = extensionLineGap(workspace, nullptr, 1, 2.5f, 1.0f, 0, {0.0f, 20.0f}, q);
  // The outline lies 0.4 * 0.8125 from the line: it is met 0.95 before the crossing.
  const float keepOut = 0.4f * 0.8125f / std::sin(20.0f * 3.14159265f / 180.0f);
  EXPECT_NEAR(room, 20.0f - keepOut - 5.0f, testkit::kChainedTolerance);
  testkit::expectNear(q, {0.0f, keepOut + 1.0f}, testkit::kComputedTolerance);
}

// A distance dimension from (0, 20) to (10, 20) over two vertical lines.
DimensionItem overLines() {
  DimensionItem dim;
  dim.kind = ItemKind::Distance;
  dim.dimensionKind = 5;
  dim.placement.size = 2.5f;
  dim.points = {Point2D{0.0f, 20.0f}, Point2D{10.0f, 20.0f}, Point2D{0.0f, 15.0f}, Point2D{10.0f, 15.0f}};
  return dim;
}

TEST_F(ExtensionLines, FitsBothSides) {
  add({0.0f, 0.0f}, {0.0f, -30.0f});
  add({10.0f, 0.0f}, {10.0f, -30.0f});
  DimensionItem dim = overLines();
  EXPECT_FLOAT_EQ(fitExtensionLines(workspace, dim, 1.0f, 0, false, false), 15.0f);
  testkit::expectNear(dim.points[2], {0.0f, 1.0f}, testkit::kComputedTolerance);
  testkit::expectNear(dim.points[3], {10.0f, 1.0f}, testkit::kComputedTolerance);

  dim = overLines();  // kept sides count as half the size and stay
  EXPECT_FLOAT_EQ(fitExtensionLines(workspace, dim, 1.0f, 0, true, true), 1.25f);
  testkit::expectNear(dim.points[2], {0.0f, 15.0f}, testkit::kComputedTolerance);
}

TEST_F(ExtensionLines, SidesThatDifferGiveNoCommonLength) {
  add({0.0f, 0.0f}, {0.0f, -30.0f});
  add({10.0f, -10.0f}, {10.0f, -30.0f});
  DimensionItem dim = overLines();
  EXPECT_FLOAT_EQ(fitExtensionLines(workspace, dim, 1.0f, 0, false, false), -0.000001f);
  testkit::expectNear(dim.points[3], {10.0f, -9.0f}, testkit::kComputedTolerance);
}

TEST_F(ExtensionLines, DimensionClassesStayOutOfTheSearchAtTheRoot) {
  SectionItem* section = newNamedSectionItem("DIMS", 100);
  section->typeCode = 99;  // the class of dimension sections
  ItemTreeNode* dims = tree.add(section);
  tree.add(testkit::line({0.0f, 0.0f}, {0.0f, -30.0f}, 0), dims);
  tree.add(testkit::line({10.0f, 0.0f}, {10.0f, -30.0f}, 0), dims);
  DimensionItem dim = overLines();
  EXPECT_FLOAT_EQ(fitExtensionLines(workspace, dim, 1.0f, 0, false, false), 1.25f);
  testkit::expectNear(dim.points[2], {0.0f, 18.75f}, testkit::kComputedTolerance);

  workspace->currentSection.section = dims;  // inside the section everything counts
  dim = overLines();
  EXPECT_FLOAT_EQ(fitExtensionLines(workspace, dim, 1.0f, 0, false, false), 15.0f);
}

TEST_F(ExtensionLines, WorkspaceGapAndTheShortestLine) {
  // No gap given: the workspace's gap, and a look no further than it; nothing
  // found leaves each line half the text size long.
  workspace->extensionGap = 1.0f;
  add({0.0f, 0.0f}, {0.0f, -30.0f});
  DimensionItem dim = overLines();
  EXPECT_FLOAT_EQ(fitExtensionLines(workspace, dim, 0.0f, 0, false, false), 1.25f);
  testkit::expectNear(dim.points[2], {0.0f, 18.75f}, testkit::kComputedTolerance);
  testkit::expectNear(dim.points[3], {10.0f, 18.75f}, testkit::kComputedTolerance);
}

}  // namespace extension_lines_test
}  // namespace
