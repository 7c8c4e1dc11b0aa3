// Closing lines of a part outline: gaps between cut lines, and the bridges
// over the gaps that bevel lines leave once moved by their allowance.
#include "engine/design_geometry/outline_closing_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/allowance_outlines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace outline_closing_lines_test {

constexpr int16_t kBevel45 = 214;       // offset: minus the caliper
constexpr int16_t kBevelMinus45 = 34;   // offset: the caliper

class ClosingLines : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    workspace.root = newNamedSectionNode("");
    workspace.currentSection.workspace = &workspace;
    workspace.currentSection.section = workspace.root;
  }
  void TearDown() override { engineStatus().statusCode.clear(); }

  void number(const std::string& name, float v) {
    VariableWorkspace* store = &workspace.variables.store;
    defineVariable(store, engine::engineStatus().statusCode, name);
    setNumberVariable(store, engine::engineStatus().statusCode, name, v);
  }
  void line(int16_t type, Point2D a, Point2D b, ItemTreeNode* in = nullptr, int16_t pointage = 0) {
    in = in ? in : workspace.root;
    LineItem* l = makeLine(a, b);
    l->typeCode = type;
    l->pointage = pointage;
    l->number = static_cast<int16_t>(lastItemNumber(in) + 100);
    insertItemInSection(&workspace, l, in, nullptr);
  }
  void square(int16_t rightType = 1, int16_t bevel = kBevel45) {
    line(1, {0, 0}, {10, 0});
    line(rightType, {10, 0}, {10, 5}, nullptr, bevel);
    line(1, {10, 5}, {0, 5});
    line(1, {0, 5}, {0, 0});
  }
  static std::vector<float> lengths(Item* list) {
    std::vector<float> out;
    for (const Item* i = list; i; i = i->next) out.push_back(itemLength(i));
    return out;
  }

  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext& workspace = *owned;
};

TEST_F(ClosingLines, ClosedOutlineWithoutBendsHasNone) {
  square();
  EXPECT_EQ(partOutlineClosingLines(&workspace, nullptr, 0, 0, nullptr, 0.254f, false, false), nullptr);
}

// Two cut lines 0.1 apart are joined by one line 0.1 long; in a section of
// class 3 the same lines are not considered.
TEST_F(ClosingLines, GapBetweenCutLinesIsClosed) {
  line(1, {0, 0}, {5, 0});
  line(1, {5.1f, 0}, {10, 0});
  Item* closing = partOutlineClosingLines(&workspace, nullptr, 0, 0, nullptr, 0.254f, false, false);
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(lengths(closing).size(), 1u);
  EXPECT_NEAR(itemLength(closing), 0.1f, testkit::kComputedTolerance);
  freeItemList(&closing);

  // The same lines in a section of class 3: nothing to close in the design.
  freeItemTree(&workspace.root);
  workspace.root = newNamedSectionNode("");
  workspace.currentSection.section = workspace.root;
  ItemTreeNode* other = defineSection(newNamedSectionNode(nullptr), "C3", 5000, workspace.root);
  other->record->sectionClass = 3;
  line(1, {0, 0}, {5, 0}, other);
  line(1, {5.1f, 0}, {10, 0}, other);
  EXPECT_EQ(partOutlineClosingLines(&workspace, nullptr, 0, 0, nullptr, 0.254f, false, false), nullptr);
}

// A bevelled right side moved 0.5 outwards leaves a gap of 0.5 at each of
// its ends against the cut lines: the bend loops bridge both.
TEST_F(ClosingLines, BevelAllowanceGapsAreBridged) {
  number("CAL", 0.5f);
  square(268, kBevelMinus45);
  cacheAllowanceOutlines(&workspace);
  ASSERT_FALSE(workspace.bendLoops.empty());
  Item* closing = partOutlineClosingLines(&workspace, nullptr, 0, 0, nullptr, 0.254f, false, false);
  const std::vector<float> got = lengths(closing);
  ASSERT_EQ(got.size(), 2u);
  for (float length : got) EXPECT_NEAR(length, 0.5f, testkit::kChainedTolerance);
  freeItemList(&closing);
  // Gaps below the gap given are not bridged.
  EXPECT_EQ(partOutlineClosingLines(&workspace, nullptr, 0, 0, nullptr, 0.6f, false, false), nullptr);
}

// Moved 0.5 inwards, the bevel line still meets the cut lines it lies
// between: no bridge.
TEST_F(ClosingLines, BevelMovedOntoTheCutLinesNeedsNoBridge) {
  number("CAL", 0.5f);
  square(268, kBevel45);
  cacheAllowanceOutlines(&workspace);
  ASSERT_FALSE(workspace.bendLoops.empty());
  EXPECT_EQ(partOutlineClosingLines(&workspace, nullptr, 0, 0, nullptr, 0.254f, false, false), nullptr);
}

}  // namespace outline_closing_lines_test
}  // namespace
}  // namespace engine
