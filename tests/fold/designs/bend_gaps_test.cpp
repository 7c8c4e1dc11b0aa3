// Loose cuts along the design's wide lines: pieces bridging from a wide
// line's end go, and two cuts that stop short of the crossing of their wide
// lines give way to a line between their ends with a circle on each.
#include "fold/designs/bend_gaps.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace bend_gaps_test {

using engine::Item;
using engine::LineItem;

constexpr int16_t kWide = 41;

std::vector<const Item*> itemsOf(const Item* list) {
  std::vector<const Item*> items;
  for (; list; list = list->next) items.push_back(list);
  return items;
}

class BendGaps : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::LineTypeEntry entry;
    entry.code = kWide;
    entry.kind = engine::LineTypeKind::VNotch;
    entry.width = 3.0f;
    entry.valueA = 1.0f;
    workspace->lineTypes.push_back(entry);
    // The design's box: 100 x 100.
    tree = engine::newNamedSectionNode(" ");
    engine::addItemToSection(engine::makeLineXY(0, 0, 100, 100), tree, nullptr);
    // Two wide lines crossing at (30, 50), away from their middles.
    for (const auto& w : {std::array<float, 4>{0, 50, 100, 50}, std::array<float, 4>{30, 20, 30, 100}}) {
      LineItem* line = engine::makeLineXY(w[0], w[1], w[2], w[3]);
      line->typeCode = kWide;
      engine::appendItem(&wide, line);
    }
  }
  void TearDown() override {
    engine::freeItemList(&wide);
    engine::freeItemTree(&tree);
  }
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  engine::ItemTreeNode* tree = nullptr;
  Item* wide = nullptr;
};

TEST_F(BendGaps, CutsStoppingShortOfACrossingAreJoinedAndBridgesGo) {
  Item* problems = nullptr;
  engine::appendItem(&problems,
                     testkit::line({100, 50.5f}, {32, 50.5f}));  // along the first, short of x = 30
  engine::appendItem(&problems,
                     testkit::line({30.5f, 100}, {30.5f, 52}));        // along the second, short of y = 50
  engine::appendItem(&problems, testkit::line({100, 50}, {100, 52}));  // from the first's end, 2 off it
  int32_t status = kLooseCutsStatus;
  resolveBendGaps(workspace.get(), tree, nullptr, wide, &status, &problems);
  EXPECT_EQ(status, kBendGapsJoined);
  const std::vector<const Item*> items = itemsOf(problems);
  ASSERT_EQ(items.size(), 3u);
  const LineItem* join = engine::asLine(items[0]);
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(join->typeCode, 1);
  EXPECT_NEAR(join->geometry.start.x, 32.0f, engine::kPointTolerance);
  EXPECT_NEAR(join->geometry.start.y, 50.5f, engine::kPointTolerance);
  EXPECT_NEAR(join->geometry.end.x, 30.5f, engine::kPointTolerance);
  EXPECT_NEAR(join->geometry.end.y, 52.0f, engine::kPointTolerance);
  const float centres[][2] = {{32, 50.5f}, {30.5f, 52}};
  for (int k = 0; k < 2; ++k) {
    const LineItem* circle = engine::asLine(items[static_cast<size_t>(k) + 1]);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->typeCode, 3);
    EXPECT_NEAR(circle->geometry.centre.x, centres[k][0], engine::kPointTolerance);
    EXPECT_NEAR(circle->geometry.centre.y, centres[k][1], engine::kPointTolerance);
    EXPECT_NEAR(circle->geometry.radius, 0.7f, engine::kPointTolerance);  // 0.014 x 100 across
  }
  engine::freeItemList(&problems);
}

TEST_F(BendGaps, OtherCasesKeepTheListOrEmptyIt) {
  const struct {
    const char* what;
    int32_t status;
    std::vector<std::array<float, 4>> cuts;
    int32_t expectedStatus;
    size_t left;
  } cases[] = {
      {"another status", 7, {{100, 50.5f, 32, 50.5f}, {100, 50, 100, 52}}, 7, 2},
      {"one cut, no pair to join", kLooseCutsStatus, {{100, 50.5f, 32, 50.5f}}, kLooseCutsStatus, 1},
      {"cuts crossing each other",
       kLooseCutsStatus,
       {{100, 50.5f, 28, 50.5f}, {30.5f, 100, 30.5f, 48}},
       kLooseCutsStatus,
       2},
      {"only a bridge", kLooseCutsStatus, {{100, 50, 100, 52}}, 0, 0},
  };
  for (const auto& c : cases) {
    Item* problems = nullptr;
    for (const auto& k : c.cuts) engine::appendItem(&problems, testkit::line({k[0], k[1]}, {k[2], k[3]}));
    int32_t status = c.status;
    resolveBendGaps(workspace.get(), tree, nullptr, wide, &status, &problems);
    EXPECT_EQ(status, c.expectedStatus) << c.what;
    EXPECT_EQ(itemsOf(problems).size(), c.left) << c.what;
    for (const Item* item : itemsOf(problems)) EXPECT_EQ(item->typeCode, 1) << c.what;
    engine::freeItemList(&problems);
  }
}

// With references, the line ends are theirs: the lines as drawn, 1.5 off
// the wide lines where they fold. A piece from a drawn end to the wide line
// goes; one from the wide line's own end now stays.
TEST_F(BendGaps, ReferencesGiveTheLineEnds) {
  Item* references = nullptr;
  for (const auto& r :
       {std::array<float, 4>{0, 51.5f, 100, 51.5f}, std::array<float, 4>{31.5f, 20, 31.5f, 100}}) {
    LineItem* line = engine::makeLineXY(r[0], r[1], r[2], r[3]);
    line->typeCode = kWide;
    engine::appendItem(&references, line);
  }
  Item* problems = nullptr;
  engine::appendItem(&problems, testkit::line({100, 51.5f}, {100, 53}));  // 3 off the first wide line
  engine::appendItem(&problems, testkit::line({100, 50}, {100, 52}));
  int32_t status = kLooseCutsStatus;
  resolveBendGaps(workspace.get(), tree, references, wide, &status, &problems);
  EXPECT_EQ(status, kLooseCutsStatus);
  const std::vector<const Item*> items = itemsOf(problems);
  ASSERT_EQ(items.size(), 1u);
  const LineItem* kept = engine::asLine(items[0]);
  ASSERT_NE(kept, nullptr);
  EXPECT_NEAR(kept->geometry.start.y, 50.0f, engine::kPointTolerance);
  engine::freeItemList(&problems);
  engine::freeItemList(&references);
}

}  // namespace bend_gaps_test
}  // namespace
}  // namespace fold
