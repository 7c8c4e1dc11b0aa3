// REVLINEIN and REVLNOUT on a section built in code: the sort into OTHERS and
// CUTS, the turned lines at V joints and T-junctions, the halves of a line
// with joints at both ends and the segments of crossing lines.
#include "engine/item_commands/cut_directions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/segments.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "frontend/command_runner.h"
#include "testkit/command_services.h"

namespace engine {
namespace {

// Works on a workspace built by hand instead of a loaded design: addLine fills the root section,
// run sends the command text through the command runner, and cuts, nameOf and expectEnds read the
// outcome from the section tree.
class CutDirectionsTest : public ::testing::Test {
 protected:
  // Order matters here: old handlers are cleared before the new ones are added, and the root
  // section must exist before the two cursors are set to it. The workspace's current section and
  // the view's target both start at the root.
  void SetUp() override {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(addCutDirectionCommandHandlers);
    engineGlobals().statusCode.clear();
    constructWorkspace(&workspace);
    workspace.root = newNamedSectionNode("");
    setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
    view.reset(newEngineView());
    setSectionCursor(&workspace, workspace.root, &view->targetCursor);
  }
  // The view goes before the workspace because its target cursor points into the workspace's tree.
  void TearDown() override {
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    engineGlobals().statusCode.clear();
  }
  // A status that begins with a blank means success and comes back as an empty string. Any other
  // code is returned untrimmed, at the full width of the buffer.
  std::string run(std::string_view text) {
    StatusBuffer status;
    runEngineCommand(&workspace, view.get(), nullptr, text, status);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? std::string() : code;
  }
  // Numbers are in hundredths, so 300 is item 3.00. The tests find the line again by number, since
  // the command may move or replace it.
  void addLine(int16_t number, Point2D from, Point2D to, int16_t type = 1) {
    LineItem* line = newItemOf<LineItem>();
    line->number = number;
    line->typeCode = type;
    line->geometry = straightSegment(from, to);
    insertItemInSection(&workspace, line, workspace.root, nullptr);
  }
  ItemTreeNode* cuts() { return findSectionNode(workspace.root, 200); }
  // The record's name has a fixed width padded with blanks, so it is cut at the first one. A name
  // that fills the width is returned whole.
  static std::string nameOf(const ItemTreeNode* section) {
    std::string name(section->record->name.data(), section->record->name.size());
    return name.substr(0, name.find(' '));
  }
  static Point2D endAt(const Item* item, float t) {
    Point2D tangent;
    return itemTangentAt(*item, t, tangent);
  }
  // Checks direction as well as position, because a turned line has its two ends swapped. A null
  // item ends only this helper, and the calling test goes on.
  static void expectEnds(const Item* item, Point2D from, Point2D to) {
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(endAt(item, 0.0f).x, from.x, 0.005);
    EXPECT_NEAR(endAt(item, 0.0f).y, from.y, 0.005);
    EXPECT_NEAR(endAt(item, 1.0f).x, to.x, 0.005);
    EXPECT_NEAR(endAt(item, 1.0f).y, to.y, 0.005);
  }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
};

// A whole number drops its two zeros, so 1200 gives 12. With hundredths the digits stay: 325 is
// used as it is, while 125 gains a leading zero.
TEST(CutDirectionNames, SubsectionNamesFollowTheHundredths) {
  EXPECT_EQ(formatSubsectionName("SEG", 200), "SEG2");
  EXPECT_EQ(formatSubsectionName("SEG", 325), "SEG325");
  EXPECT_EQ(formatSubsectionName("SEG", 125), "SEG0125");
  EXPECT_EQ(formatSubsectionName("REV", 1200), "REV12");
}

TEST_F(CutDirectionsTest, OutTurnsTheLineEndingOnAnotherAndSortsTheSection) {
  addLine(100, {0, 0}, {10, 0});
  addLine(200, {5, 5}, {5, 0});
  addLine(300, {0, 20}, {10, 20}, 2);
  EXPECT_EQ(run("REVLNOUT"), "");
  ItemTreeNode* others = findSectionNode(workspace.root, 100);
  ASSERT_NE(others, nullptr);
  EXPECT_EQ(nameOf(others), "OTHERS");
  ASSERT_NE(cuts(), nullptr);
  EXPECT_EQ(nameOf(cuts()), "CUTS");
  EXPECT_EQ(findItem(workspace.root, 100), nullptr);
  EXPECT_NE(findItem(others, 300), nullptr);
  expectEnds(findItem(cuts(), 100), {0, 0}, {10, 0});
  expectEnds(findItem(cuts(), 200), {5, 0}, {5, 5});
}

TEST_F(CutDirectionsTest, OutSplitsALineWithJunctionsAtBothEnds) {
  addLine(100, {0, 0}, {10, 0});
  addLine(200, {0, 10}, {10, 10});
  addLine(300, {5, 0}, {5, 10});
  EXPECT_EQ(run("REVLNOUT"), "");
  ASSERT_NE(cuts(), nullptr);
  ItemTreeNode* halves = findSectionNode(cuts(), 300);
  ASSERT_NE(halves, nullptr);
  EXPECT_EQ(nameOf(halves), "REV3");
  expectEnds(findItem(halves, 100), {5, 0}, {5, 5});
  expectEnds(findItem(halves, 200), {5, 10}, {5, 5});
  expectEnds(findItem(cuts(), 100), {0, 0}, {10, 0});
}

// The limit is 30 degrees: the joint at 20 turns its later line, so that it runs into the joint,
// and the one at 40 is left alone.
TEST_F(CutDirectionsTest, InTurnsTheLaterLineOfASharpJointOnly) {
  const float a20 = 20.0f * 3.14159265f / 180.0f;
  const float a40 = 40.0f * 3.14159265f / 180.0f;
  addLine(100, {0, 0}, {10, 0});
  addLine(200, {0, 0}, {10 * std::cos(a20), 10 * std::sin(a20)});
  addLine(300, {0, 30}, {10, 30});
  addLine(400, {0, 30}, {10 * std::cos(a40), 30 + 10 * std::sin(a40)});
  EXPECT_EQ(run("REVLINEIN AT 30"), "");
  ASSERT_NE(cuts(), nullptr);
  expectEnds(findItem(cuts(), 100), {0, 0}, {10, 0});
  expectEnds(findItem(cuts(), 200), {10 * std::cos(a20), 10 * std::sin(a20)}, {0, 0});
  expectEnds(findItem(cuts(), 400), {0, 30}, {10 * std::cos(a40), 30 + 10 * std::sin(a40)});
}

TEST_F(CutDirectionsTest, InSplitsALineWithJointsAtBothEnds) {
  const float a20 = 20.0f * 3.14159265f / 180.0f;
  addLine(100, {0, 0}, {10 * std::cos(a20), 10 * std::sin(a20)});
  addLine(200, {20, 0}, {20 - 10 * std::cos(a20), 10 * std::sin(a20)});
  addLine(300, {0, 0}, {20, 0});
  EXPECT_EQ(run("REVLINEIN"), "");
  ASSERT_NE(cuts(), nullptr);
  ItemTreeNode* halves = findSectionNode(cuts(), 300);
  ASSERT_NE(halves, nullptr);
  EXPECT_EQ(nameOf(halves), "REV3");
  expectEnds(findItem(halves, 100), {10, 0}, {0, 0});
  expectEnds(findItem(halves, 200), {10, 0}, {20, 0});
}

// Both lines are cut at (5,0) and keep their direction. Each becomes a section under its old
// number, with its segments numbered from 1.00.
TEST_F(CutDirectionsTest, InCutsCrossingLinesIntoSegments) {
  addLine(100, {0, 0}, {10, 0});
  addLine(200, {5, -5}, {5, 5});
  EXPECT_EQ(run("REVLINEIN"), "");
  ASSERT_NE(cuts(), nullptr);
  ItemTreeNode* first = findSectionNode(cuts(), 100);
  ItemTreeNode* second = findSectionNode(cuts(), 200);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(nameOf(first), "SEG1");
  EXPECT_EQ(nameOf(second), "SEG2");
  expectEnds(findItem(first, 100), {0, 0}, {5, 0});
  expectEnds(findItem(first, 200), {5, 0}, {10, 0});
  expectEnds(findItem(second, 100), {5, -5}, {5, 0});
}

// The angle is refused before the sort begins: the line is still in the root and there is no CUTS
// section.
TEST_F(CutDirectionsTest, AnAngleBeyondARightAngleChangesNothing) {
  addLine(100, {0, 0}, {10, 0});
  EXPECT_EQ(run("REVLINEIN AT 100"), "UIDINV");
  EXPECT_NE(findItem(workspace.root, 100), nullptr);
  EXPECT_EQ(cuts(), nullptr);
}

}  // namespace
}  // namespace engine
