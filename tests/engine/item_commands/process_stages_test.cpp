// Copies made through the processing stages of "PIPe" and "PROcess": masks
// cut the lines that follow them, mask outlines become four lines, and
// stages that cannot run here refuse the command before anything changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"
#include "item_fixture.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace process_stages_test {

class ProcessStageTest : public ItemCommandTest {
 protected:
  // 1.00: a mask centred on (5, 0) along x, 4 long and 2 wide; 2.00 a line
  // from (0, 0) to (10, 0) across it; section S at 3.00 with a line along
  // y = 0.5 that the mask also covers.
  static testkit::DesignWriter masked() {
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().floatsRecord(252, {5, 0, 1, 0, 2, 4}).moveTo(0, 0).lineTo(10, 0);
    d.open("S", 300);
    d.number(100);
    d.items().moveTo(0, 0.5f).lineTo(10, 0.5f);
    d.close();
    return d;
  }
  // The lines from number `from` on, as (start x, end x, y) in number order.
  std::vector<std::vector<float>> linesFrom(ItemTreeNode* section, int from) {
    std::vector<std::vector<float>> out;
    for (int n : numbers(section))
      if (const LineItem* line = n >= from ? lineAt(section, n) : nullptr)
        out.push_back({line->geometry.start.x, line->geometry.end.x, line->geometry.start.y});
    return out;
  }
};

TEST_F(ProcessStageTest, AMaskCutsTheLinesAfterItInItsSectionAndThoseNested) {
  load(masked(), 2000, 100);
  ASSERT_EQ(numbers(top()), (std::vector<int>{100, 200, 300}));
  ASSERT_EQ(run("COPY 1..2 PIPE M BY 0,10"), "");
  // The mask is copied as it is; the line loses the part under the mask.
  const auto lines = linesFrom(top(), 2000);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0][0], 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(lines[0][1], 3.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(lines[1][0], 7.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(lines[1][1], 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(lines[1][2], 10.0f, testkit::kComputedTolerance);
  const Item* mask = findItem(top(), 2000);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->kind, ItemKind::Mask);
  // The sources stay whole.
  EXPECT_FLOAT_EQ(lineAt(top(), 200)->geometry.end.x, 10.0f);
}

TEST_F(ProcessStageTest, AMaskReachesIntoTheSectionsAfterIt) {
  load(masked(), 2000, 100);
  view->defaultNumberStep = 100;
  ASSERT_EQ(run("DUPLICATE 1..3 PIPE M"), "");
  ItemTreeNode* copied = nullptr;
  for (int n : numbers(top()))
    if (ItemTreeNode* node = n >= 2000 ? findSectionNode(top(), static_cast<int16_t>(n)) : nullptr)
      if (node->kind == kSectionNode) copied = node;
  ASSERT_NE(copied, nullptr);
  const auto lines = linesFrom(copied, 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0][1], 3.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(lines[1][0], 7.0f, testkit::kComputedTolerance);
}

TEST_F(ProcessStageTest, WithoutAMaskBeforeThemLinesPassWhole) {
  load(masked(), 2000, 100);
  ASSERT_EQ(run("COPY 2 PIPE M BY 0,10"), "");
  const auto lines = linesFrom(top(), 2000);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(lines[0][1], 10.0f);
}

TEST_F(ProcessStageTest, MaskOutlinesBecomeFourSidesInOrder) {
  load(masked(), 2000, 100);
  ASSERT_EQ(run("COPY 1 PIPE MO"), "");
  std::vector<float> lengths;
  std::vector<int> copies;
  for (int n : numbers(top()))
    if (n >= 2000) copies.push_back(n);
  ASSERT_EQ(copies.size(), 4u);
  for (int n : copies) {
    const LineItem* side = lineAt(top(), n);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->pointage, 2);
    lengths.push_back(side->geometry.length);
  }
  EXPECT_EQ(lengths, (std::vector<float>{2, 4, 2, 4}));
  // The first side runs across the start of the axis, from its left corner.
  const LineItem* first = lineAt(top(), copies[0]);
  EXPECT_NEAR(first->geometry.start.x, 3.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(first->geometry.start.y, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(first->geometry.end.y, -1.0f, testkit::kComputedTolerance);
}

TEST_F(ProcessStageTest, StagesWithoutTheirParametersChangeNothing) {
  load(masked(), 2000, 100);
  // Tool-path stages without their tool widths fail on the missing variable.
  EXPECT_EQ(run("DUPLICATE 1..2 PROCESS CC4"), "PVTW4 ");
  EXPECT_EQ(run("COPY 2 PIPE TOOL"), "PVTW1 ");
  EXPECT_EQ(run("COPY 2 PIPE CC5"), "PVTW1 ");
  EXPECT_EQ(run("COPY 2 PIPE FILL"), "PVPFW ");
  EXPECT_EQ(numbers(top()), (std::vector<int>{100, 200, 300}));
}

TEST_F(ProcessStageTest, ToolPathsBecomeTheOutlinesTheirToolsSweep) {
  // 1.00: a tool-1 path (line type 40, pointage 1) from (0, 0) to (10, 0);
  // 2.00: a plain cut, which passes unchanged.
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().shortAttr(209, 40).byteAttr(233, 1).moveTo(0, 0).lineTo(10, 0);
  d.items().shortAttr(209, 1).byteAttr(233, 2).moveTo(0, 5).lineTo(10, 5);
  load(d, 2000, 100);
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "TW1");
  ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "TW1", 2.0f), 1);
  ASSERT_EQ(run("COPY 1..2 PIPE TOOL"), "");
  std::vector<float> radii;
  for (int n : numbers(top()))
    if (const LineItem* line = n >= 2000 ? lineAt(top(), n) : nullptr) radii.push_back(line->geometry.radius);
  // The stadium (line, half circle, line, half circle) and the cut.
  ASSERT_EQ(radii.size(), 5u);
  EXPECT_EQ(std::count(radii.begin(), radii.end(), 1.0f), 2);
  EXPECT_EQ(std::count(radii.begin(), radii.end(), -1.0f), 3);
}

}  // namespace process_stages_test
}  // namespace
}  // namespace engine
