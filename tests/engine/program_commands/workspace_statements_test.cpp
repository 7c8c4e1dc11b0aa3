// LDEfault, PICKUP, POINTSEL and SNAPPOINT.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/geometry/item_list.h"
#include "program_fixture.h"

namespace engine {
namespace {
namespace workspace_statements_test {

using WorkspaceStatements = ProgramFixture;

// A pointage of 1.5 is stored as 255, neither cut to 1 nor rounded to 2. In the refused statement
// TYPE 3 is valid by itself, but the bad pointage keeps it from being stored too.
TEST_F(WorkspaceStatements, LineDefaultsAreSetAndShown) {
  EXPECT_EQ(run("LDEFAULT"), "");
  EXPECT_EQ(output(), "  Current defaults:\n    Type    = 1\n    Pointage= 2\n");
  EXPECT_EQ(run("LDEFAULT TYPE 7"), "");
  EXPECT_EQ(workspace.textDefaults.lineType, 7);
  EXPECT_EQ(workspace.textDefaults.pointage, 2);
  EXPECT_EQ(run("LDEFAULT POINTAGE 1.5"), "");
  EXPECT_EQ(run("LDEFAULT"), "");
  EXPECT_EQ(output(), "  Current defaults:\n    Type    = 7\n    Pointage= 255\n");
  // A refused value changes neither.
  EXPECT_EQ(run("LDEFAULT TYPE 3 POINTAGE 251"), "UIDVAL");
  EXPECT_EQ(workspace.textDefaults.lineType, 7);
  EXPECT_EQ(workspace.textDefaults.pointage, 255);
}

// Each statement sets the whole group of flags anew: the second one names only MIDPT and OFFSET,
// and the end point flag goes back to 0. The reference s shows the state after whichever statement
// ran last.
TEST_F(WorkspaceStatements, PointSelectionFlagsAreThePresentOptions) {
  EXPECT_EQ(run("POINTSEL ENDPT DIVPT OFFSET 2.5"), "");
  const WorkspaceStatementSwitches& s = workspace.statementSwitches;
  EXPECT_EQ(s.selectEndPoints, 1);
  EXPECT_EQ(s.selectMidPoints, 0);
  EXPECT_EQ(s.selectDivisionPoints, 1);
  EXPECT_EQ(s.selectOffsetPoint, 1);
  EXPECT_FLOAT_EQ(s.offsetLength, 2.5f);
  // Lengths are read in the workspace's units.
  workspace.unitFactor = 25.4f;
  // One unit at a factor of 25.4 is stored as 25.4.
  EXPECT_EQ(run("POINTSEL MIDPT OFFSET 1"), "");
  EXPECT_EQ(s.selectEndPoints, 0);
  EXPECT_EQ(s.selectMidPoints, 1);
  EXPECT_FLOAT_EQ(s.offsetLength, 25.4f);
}

TEST_F(WorkspaceStatements, PickUpTakesAnAngleStretchOrPosition) {
  const PickUpReference& p = engineGlobals().pickUp;
  EXPECT_EQ(run("PICKUP ROTATE 90"), "");
  // The angle is typed in degrees and kept in radians: 90 becomes pi / 2.
  EXPECT_NEAR(p.angle, 1.5707963f, 1e-6f);
  constexpr int kStretch = 243;
  // The stretch is given in parsed form, as an option code with its two factors.
  EXPECT_EQ(runParsed("PICKUP", {{kStretch, {2.0f, 3.0f}, {}}}), "");
  EXPECT_FLOAT_EQ(p.stretchX, 2.0f);
  EXPECT_FLOAT_EQ(p.stretchY, 3.0f);
  EXPECT_EQ(run("PICKUP FROM 1,2 POSITION 10,20"), "");
  EXPECT_FLOAT_EQ(p.first.x, 1.0f);
  EXPECT_FLOAT_EQ(p.first.y, 2.0f);
  EXPECT_FLOAT_EQ(p.second.x, 10.0f);
  EXPECT_FLOAT_EQ(p.second.y, 20.0f);
  // ABOUT and BY fill the same two points as FROM and POSITION. The BY pair is stored as typed and
  // not added to the first point: second is 7,8 and not 12,14.
  EXPECT_EQ(run("PICKUP ABOUT 5,6 BY 7,8"), "");
  EXPECT_FLOAT_EQ(p.first.x, 5.0f);
  EXPECT_FLOAT_EQ(p.first.y, 6.0f);
  EXPECT_FLOAT_EQ(p.second.x, 7.0f);
  EXPECT_FLOAT_EQ(p.second.y, 8.0f);
}

TEST_F(WorkspaceStatements, SnapPointsAreLabelledTextsOfTheView) {
  EXPECT_EQ(run("SNAPPOINT 'corner' POSITION 3,4 TYPE 5"), "");
  EXPECT_EQ(run("SNAPPOINT 'middle' POSITION 1,1"), "");
  ASSERT_EQ(countItems(view->snapPoints), 2);
  // The cast relies on SNAPPOINT storing text items; the kind, compared next, confirms it.
  const auto* first = static_cast<const TextItem*>(view->snapPoints);
  EXPECT_EQ(first->kind, ItemKind::Text);
  EXPECT_EQ(first->typeCode, 5);
  EXPECT_FLOAT_EQ(first->placement.position.x, 3.0f);
  EXPECT_FLOAT_EQ(first->placement.position.y, 4.0f);
  EXPECT_EQ(stringToStd(first->text), "corner");
  // Points are kept in the order typed, so the next item is 'middle'. It was given no TYPE and
  // takes the workspace's default line type.
  EXPECT_EQ(view->snapPoints->next->typeCode, workspace.textDefaults.lineType);
  // Without a point (or a label) the list is dropped.
  EXPECT_EQ(run("SNAPPOINT"), "");
  EXPECT_EQ(view->snapPoints, nullptr);
  // A label of 133 characters is refused. The list was already empty, so the check after it shows
  // that no item was added for the refused label.
  EXPECT_EQ(run("SNAPPOINT '" + std::string(133, 'x') + "' POSITION 1,1"), "UITBUF");
  EXPECT_EQ(view->snapPoints, nullptr);
}

}  // namespace workspace_statements_test
}  // namespace
}  // namespace engine
