// Copying, duplicating and transforming items through command text on a
// written design, checked on the section tree.
#include "engine/item_commands/copy_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <type_traits>

#include "engine/command_params/param_report.h"
#include "engine/item_commands/fold_references.h"
#include "item_fixture.h"
#include "testkit/expect_geometry.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace copy_commands_test {

// A record that owns item lists cannot be copied: a copy would free them twice.
static_assert(!std::is_copy_constructible_v<FoldReference> && !std::is_copy_assignable_v<FoldReference>);

using CopyTest = ItemCommandTest;

TEST_F(CopyTest, CopyPlacesMovedCopiesAtTheNextNumbersAndReports) {
  load(sample(), 2000, 100);
  ASSERT_EQ(run("COPY 1..3 BY 10,0"), "");
  EXPECT_EQ(numbers(top()).size(), 14u);
  for (int i = 0; i < 3; ++i) {
    const LineItem* line = lineAt(top(), 2000 + 100 * i);
    ASSERT_NE(line, nullptr) << i;
    EXPECT_FLOAT_EQ(line->geometry.start.x, 11.0f + i);
    EXPECT_FLOAT_EQ(line->geometry.end.y, 1.0f);
  }
  EXPECT_EQ(view->viewItemNumber, 2300);
  EXPECT_EQ(window.shown, "  3 items copied.\n");
  // The sources stay.
  EXPECT_FLOAT_EQ(lineAt(top(), 100)->geometry.start.x, 1.0f);
}

TEST_F(CopyTest, CopyFlattensSectionsDuplicateReproducesThem) {
  load(sample(), 2000, 100);
  // COPy keeps to the top level unless told otherwise.
  // (a warning: the command succeeds and the message is shown).
  EXPECT_EQ(run("COPY 10 BY 0,10"), "");
  EXPECT_NE(window.shown.find("Warning: no items found"), std::string::npos);
  ASSERT_EQ(run("COPY 10 BY 0,10 ALL"), "");
  // The items of section A come straight into the top section.
  EXPECT_NE(lineAt(top(), 2000), nullptr);
  EXPECT_NE(lineAt(top(), 2100), nullptr);
  EXPECT_EQ(window.shown, "  2 items copied.\n");
  ASSERT_EQ(run("DUPLICATE 10 BY 0,10"), "");
  // A reproduced section with a unique name, its items numbered from 1.00.
  std::vector<int> top2 = numbers(top());
  ASSERT_EQ(top2.back(), 2200);
  ItemTreeNode* copy = findSectionNode(top(), 2200);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->record, nullptr);
  EXPECT_NE(copy->record->name, child("A")->record->name);
  EXPECT_EQ(copy->record->name[0], 'A');
  EXPECT_EQ(numbers(copy), (std::vector<int>{100, 200}));
  EXPECT_FLOAT_EQ(lineAt(copy, 100)->geometry.start.y, 15.0f);
  EXPECT_EQ(window.shown, "  2 items copied.\n  1 section copied.\n");
}

TEST_F(CopyTest, DuplicateKeepsNumbersInAnEmptySection) {
  load(sample());
  // Into section B once it is empty: the copies keep their numbers.
  ASSERT_EQ(run("DL (B,1)"), "");
  view->targetCursor.section = child("B");
  view->viewItemNumber = 100;
  view->viewItemNumber = 2000;
  ASSERT_EQ(run("DUPLICATE (:A,1)..(:A,2) BY 0,20"), "") << window.shown;
  EXPECT_EQ(numbers(child("B", workspace.currentSection.section)), (std::vector<int>{100, 200}));
  EXPECT_FLOAT_EQ(lineAt(child("B", workspace.currentSection.section), 200)->geometry.start.y, 26.0f);
}

TEST_F(CopyTest, TimesRepeatsAndZeroCopiesNothing) {
  load(sample(), 2000, 100);
  ASSERT_EQ(run("COPY 1 BY 10,0 TIMES 3"), "");
  for (int k = 1; k <= 3; ++k) {
    const LineItem* line = lineAt(top(), 1900 + 100 * k);
    ASSERT_NE(line, nullptr) << k;
    EXPECT_FLOAT_EQ(line->geometry.start.x, 1.0f + 10.0f * k) << k;
  }
  ASSERT_EQ(run("COPY 1 BY 10,0 TIMES 0"), "");
  EXPECT_EQ(window.shown, "Warning: no items found\n");
  EXPECT_EQ(view->viewItemNumber, 2300);
}

TEST_F(CopyTest, RotationRepeatsTurnAboutThePivot) {
  load(sample(), 2000, 100);
  ASSERT_EQ(run("COPY 1 ROTATE 90 ABOUT 0,0 TIMES 3"), "");
  // Line 1 runs (1,0)-(1,1); turned by 90, 180 and 270 degrees.
  const float expected[3][2] = {{0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
  for (int k = 0; k < 3; ++k) {
    const LineItem* line = lineAt(top(), 2000 + 100 * k);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->geometry.start.x, expected[k][0], testkit::kComputedTolerance) << k;
    EXPECT_NEAR(line->geometry.start.y, expected[k][1], testkit::kComputedTolerance) << k;
  }
}

TEST_F(CopyTest, ReverseReversesOddRepeats) {
  load(sample(), 2000, 100);
  ASSERT_EQ(run("COPY 1..2 BY 10,0 TIMES 2 REVERSE"), "");
  // First repeat: reversed order and direction.
  const LineItem* a = lineAt(top(), 2000);
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->geometry.start.x, 12.0f);
  EXPECT_FLOAT_EQ(a->geometry.start.y, 1.0f);
  // Second repeat as it was.
  const LineItem* c = lineAt(top(), 2200);
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->geometry.start.x, 21.0f);
  EXPECT_FLOAT_EQ(c->geometry.start.y, 0.0f);
}

TEST_F(CopyTest, ProcessStagesAreCheckedAndRefusedWithoutCopying) {
  load(sample(), 2000, 100);
  EXPECT_EQ(run("COPY 1 PIPE NOSUCH"), "UIDINV");
  EXPECT_EQ(run("COPY 1 PIPE CC4"), "PVTW4 ");  // without its tool widths
  EXPECT_EQ(numbers(top()).size(), 11u);
}

TEST_F(CopyTest, DistortingPlacementCannotRepeat) {
  load(sample(), 2000, 100);
  EXPECT_EQ(run("COPY 1 STRETCH 2,1 TIMES 2"), "UIKCON");
  EXPECT_EQ(numbers(top()).size(), 11u);
}

TEST_F(CopyTest, TransformReplacesTheRangeUnderTheSameNumbers) {
  load(sample(), 2000, 100);
  ASSERT_EQ(run("TRANSFORM 2..3 BY 0,5"), "");
  EXPECT_EQ(numbers(top()), (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 1000, 1100, 1200}));
  EXPECT_FLOAT_EQ(lineAt(top(), 200)->geometry.start.y, 5.0f);
  EXPECT_FLOAT_EQ(lineAt(top(), 300)->geometry.start.y, 5.0f);
  EXPECT_FLOAT_EQ(lineAt(top(), 400)->geometry.start.y, 0.0f);
  // A transform run of the copy engine (a copy option given) takes one
  // range only.
  EXPECT_EQ(run("TRANSFORM 2,4 REVERSE BY 0,5"), "UITLIM");
}

TEST_F(CopyTest, KerfOffsetsLinesSideways) {
  load(sample(), 2000, 100);
  ASSERT_EQ(run("KERF 2 BY 0.5"), "");
  // Line 2 runs up from (2,0): its left side is towards negative x.
  const LineItem* line = lineAt(top(), 200);
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->geometry.start.x, 1.5f);
  EXPECT_FLOAT_EQ(line->geometry.end.x, 1.5f);
}

TEST_F(CopyTest, KerfOffsetsAConnectedOutlineAsOnePath) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(10, 0).lineTo(10, 10);
  load(d, 2000, 100);
  ASSERT_EQ(run("KERF 1..2 BY 1"), "");
  // Both sides move 1 to their left and meet at their crossing.
  const LineItem* first = lineAt(top(), 100);
  const LineItem* second = lineAt(top(), 200);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(first->geometry.start.x, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(first->geometry.start.y, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(first->geometry.end.x, 9.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(second->geometry.start.x, 9.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(second->geometry.start.y, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(second->geometry.end.y, 10.0f, testkit::kComputedTolerance);
  // A section among the items cannot be offset as part of one path.
  load(sample(), 2000, 100);
  EXPECT_EQ(run("KERF 10 BY 0.5"), "UILDAT");
}

// "SN" offsets the closed outline by regions (positive to the right of
// travel: the counterclockwise square grows by 1 with round corners); "CP"
// runs the counter-plate mode, which with every setting 0 finds no channel
// and lays no tool path, so nothing is copied.
TEST_F(CopyTest, OffsetByRegionsAndCounterPlate) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(10, 0).lineTo(10, 10).lineTo(0, 10).lineTo(0, 0);
  load(d, 2000, 100);
  ASSERT_EQ(run("COPY 1..4 OFFSET 1 SN"), "");
  int sides = 0;
  int corners = 0;
  for (int n : numbers(top())) {
    const LineItem* line = lineAt(top(), n);
    if (!line) continue;
    const SegmentGeom& g = line->geometry;
    if (g.radius > 0.0f) {
      EXPECT_NEAR(g.radius, 1.0f, testkit::kChainedTolerance);
      ++corners;
    } else if (std::fabs(g.length - 10.0f) < 1e-3 &&
               (std::fabs(g.start.y + 1) < 1e-3 || std::fabs(g.start.y - 11) < 1e-3 ||
                std::fabs(g.start.x + 1) < 1e-3 || std::fabs(g.start.x - 11) < 1e-3)) {
      ++sides;
    }
  }
  EXPECT_EQ(sides, 4);
  EXPECT_EQ(corners, 4);
  for (const char* command : {"COPY 1..4 OFFSET 1 CP", "DUPLICATE 1..4 OFFSET 1 CP"}) {
    load(d, 2000, 100);
    const size_t before = numbers(top()).size();
    EXPECT_EQ(run(command), "") << command;
    EXPECT_EQ(numbers(top()).size(), before) << command;
  }
}

TEST_F(CopyTest, FileCopiesFromAnotherDesign) {
  testkit::DesignWriter other("OTHER");
  other.number(100);
  other.items().moveTo(50, 0).lineTo(50, 1).moveTo(60, 0).lineTo(60, 1);
  const std::vector<std::uint8_t> bytes = testkit::writeDesignWorkspace(other);
  const std::string file = (testkit::testScratchFolder("copy-") / "other.xrq").string();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  load(sample(), 2000, 100);
  ASSERT_EQ(run("COPY 1..2 BY 0,10 FILE " + quoteCommandText(file)), "");
  ASSERT_NE(lineAt(top(), 2000), nullptr);
  EXPECT_FLOAT_EQ(lineAt(top(), 2000)->geometry.start.x, 50.0f);
  EXPECT_FLOAT_EQ(lineAt(top(), 2100)->geometry.start.x, 60.0f);
  EXPECT_FLOAT_EQ(lineAt(top(), 2100)->geometry.start.y, 10.0f);
  EXPECT_EQ(window.shown, "  2 items copied.\n");
  EXPECT_EQ(run("COPY 1 FILE " + quoteCommandText(file + ".missing")), "UFANEX");
}

TEST_F(CopyTest, ItemRefWithoutTimesMovesTheItemsIntoAGroup) {
  load(sample(), 2000, 100);
  ASSERT_EQ(run("COPY 1..2 ITEMREF 15"), "");
  ItemTreeNode* group = findSectionNode(top(), 1500);
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->record, nullptr);
  EXPECT_EQ(std::string(group->record->name.data(), 3), "C15");
  // The copies are numbered within their reference's range 1.00..2.00.
  EXPECT_EQ(numbers(group), (std::vector<int>{100, 110}));
  EXPECT_FALSE(hasEntry(top(), 100));
  // Three references: sections I1..I3 numbered by the view's step.
  ASSERT_EQ(run("COPY 3,4,5 ITEMREF 16"), "");
  ItemTreeNode* second = findSectionNode(top(), 1600);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(numbers(second), (std::vector<int>{100, 200, 300}));
  ASSERT_NE(child("I2", second), nullptr);
  // DUPlicate leaves its sources.
  ASSERT_EQ(run("DUPLICATE 6 ITEMREF 17"), "");
  EXPECT_TRUE(hasEntry(top(), 600));
}

TEST_F(CopyTest, ItemRefWithTimesCopiesIntoACtGroup) {
  load(sample(), 2000, 100);
  ASSERT_EQ(run("COPY 1 BY 10,0 ITEMREF 15 TIMES 2"), "");
  ItemTreeNode* group = findSectionNode(top(), 1500);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(std::string(group->record->name.data(), 4), "CT15");
  EXPECT_EQ(numbers(group).size(), 2u);
  // Numbering goes on after the last item of the section that got the group.
  EXPECT_EQ(view->viewItemNumber, 1600);
  EXPECT_EQ(view->targetCursor.section, top());
}

}  // namespace copy_commands_test
}  // namespace
}  // namespace engine
