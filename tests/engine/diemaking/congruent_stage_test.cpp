// Congruent replication: the input drawn about one placement of a layout is
// copied to the congruent placements of the same design.
#include "engine/diemaking/congruent_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/command_params/process_filter_list.h"
#include "engine/context/current_context.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/scan_stages/filter_stages.h"
#include "platform/status_codes.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace congruent_stage_test {

using testing::makeExternal;
using testing::shift;

using testkit::line;

class Congruent : public ::testing::Test {
 public:
  void SetUp() override {
    engineStatus().statusCode.clear();
    // The design: a square from (0, 0) to (10, 10).
    design->root = newNamedSectionNode("");
    const Point2D corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int k = 0; k < 4; ++k) {
      LineItem* side = line(corners[k], corners[(k + 1) % 4]);
      side->number = static_cast<int16_t>(100 * (k + 1));
      insertItemInSection(design.get(), side, design->root, nullptr);
    }
    layout->root = newNamedSectionNode("");
    l1 = defineSection(newNamedSectionNode(""), "L1", 100, layout->root);
  }
  void TearDown() override {
    setCurrentWorkspace(nullptr);
    freeItemList(&result);
    engineStatus().statusCode.clear();
  }
  void place(int16_t number, const Transform2D& t) {
    char name[8];
    std::snprintf(name, sizeof name, "P%d", number / 100);
    makeExternal(defineSection(newNamedSectionNode(""), name, number, l1), design.get(), t);
  }
  // Starts of the copies' lines.
  std::vector<std::pair<float, float>> run(int mode, bool includeReference) {
    Item* input = line({9, 5}, {11, 5});
    SectionCursor cursor;
    cursor.workspace = layout.get();
    cursor.section = l1;
    result = runCongruentReplication(layout.get(), &input, nullptr, cursor, false, mode, includeReference,
                                     engine::kPointTolerance);
    std::vector<std::pair<float, float>> out;
    for (const Item* item = result; item; item = item->next) {
      if (const LineItem* l = asLine(const_cast<Item*>(item))) {
        out.push_back({std::round(l->geometry.start.x * 100) / 100, std::round(l->geometry.start.y * 100) / 100});
      }
    }
    return out;
  }

  // The design outlives the layout, whose sections use it.
  WorkspacePtr design = makeWorkspace(engine::engineServices());
  WorkspacePtr layout = makeWorkspace(engine::engineServices());
  ItemTreeNode* l1 = nullptr;
  Item* result = nullptr;
};

using Starts = std::vector<std::pair<float, float>>;

TEST_F(Congruent, FourPlacementsGiveThreeCopiesOrFourWithTheReference) {
  place(100, shift(0, 0));
  place(200, shift(20, 0));
  place(300, shift(0, 20));
  place(400, shift(20, 20));
  EXPECT_EQ(run(0, false), (Starts{{29, 5}, {9, 25}, {29, 25}}));
  freeItemList(&result);
  EXPECT_EQ(run(0, true), (Starts{{9, 5}, {29, 5}, {9, 25}, {29, 25}}));
}

TEST_F(Congruent, OrientationRules) {
  place(100, shift(0, 0));
  // Turned by 180 degrees onto (20..30, 0..10).
  place(200, Transform2D{30, 10, -1, 0, 0, -1});
  for (const auto& [mode, copies] : {std::pair{0, 1u}, {1, 0u}, {2, 0u}}) {
    EXPECT_EQ(run(mode, false).size(), copies) << mode;
    freeItemList(&result);
  }
}

TEST_F(Congruent, ACopyThatWouldTouchAnotherPlacementIsNotMade) {
  place(100, shift(0, 0));
  place(200, shift(20, 0));
  // A placement of another design right where the copy would go.
  WorkspacePtr other = makeWorkspace(engine::engineServices());
  other->root = newNamedSectionNode("");
  insertItemInSection(other.get(), line({0, 0}, {0, 10}), other->root, nullptr);
  makeExternal(defineSection(newNamedSectionNode(""), "Q", 500, l1), other.get(), shift(30.5f, 0));
  EXPECT_TRUE(run(0, false).empty());
  freeItemList(&result);
  // Detach it before the other design goes.
  deleteItemByNumber(l1, 500);
}

// The stage fed the items (not consumed) in the layout section; the kinds it
// gives out.
std::vector<ItemKind> stageKinds(Congruent& t, std::vector<Item*> raw) {
  t.layout->currentSection.workspace = t.layout.get();
  t.layout->currentSection.section = t.l1;
  setCurrentWorkspace(t.layout.get());
  ScanFilterNode* list = nullptr;
  prependScanFilter(kStageCongruent, &list);
  std::vector<ItemKind> kinds;
  if (startScanFilters(list)) {
    for (Item* item : raw) congruentStageItem(t.layout.get(), list, item);
    for (const Item* item = list->generated; item; item = item->next) kinds.push_back(item->kind);
  }
  for (Item* item : raw) freeItem(&item);
  endScanFilters(list);
  releaseToFreeList(&list);
  freeScanFilterPool();
  return kinds;
}

TEST_F(Congruent, StageWithOnlyABracketWarnsNothingFound) {
  place(100, shift(0, 0));
  EXPECT_TRUE(stageKinds(*this, {newNamedSectionItem("", 100), newNamedSectionItem("A", 100),
                                 newItemOf<Item>(ItemKind::End), newItemOf<Item>(ItemKind::End)})
                  .empty());
  EXPECT_EQ(engineStatus().statusCode, status::WILNON);
}

TEST_F(Congruent, StageGivesTheCopiesInABlankSection) {
  place(100, shift(0, 0));
  place(200, shift(20, 0));
  EXPECT_EQ(stageKinds(*this, {newNamedSectionItem("", 100), line({9, 5}, {11, 5}), newItemOf<Item>(ItemKind::End)}),
            (std::vector<ItemKind>{ItemKind::Section, ItemKind::Line, ItemKind::End}));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace congruent_stage_test
}  // namespace
}  // namespace engine
