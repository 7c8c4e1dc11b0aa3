// Arrows carried into the folded model as their plain pieces: one section
// per arrow, one sub-section per stroke group with the group's mode, fill
// and head size.
#include "fold/faces/arrow_sections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/scene/fold_sections.h"

namespace fold {
namespace {
namespace arrow_sections_test {

using engine::ItemTreeNode;

std::string nameOf(const ItemTreeNode* node) {
  std::string name(node->record->name.data(), node->record->name.size());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

struct Group {
  std::string name;
  int16_t number;
  int16_t mode, fill;
  float size;
  std::vector<const engine::LineItem*> lines;
};

std::vector<Group> groupsOf(ItemTreeNode* arrow) {
  std::vector<Group> groups;
  engine::forEachSectionEntry(arrow, [&](ItemTreeNode* sub) {
    Group g{nameOf(sub),
            sub->firstNumber,
            sub->record->sectionClass,
            sub->record->marginMode,
            sub->record->margin,
            {}};
    engine::forEachItemBelow(sub, [&](const engine::Item* item) {
      if (const engine::LineItem* line = engine::asLine(item)) g.lines.push_back(line);
    });
    groups.push_back(g);
  });
  return groups;
}

engine::ArrowItem* arrow(float length, float size, float width, int16_t head) {
  auto* a = engine::newItemOf<engine::ArrowItem>();
  a->start = {0, 0};
  a->end = {length, 0};
  a->size = size;
  a->width = width;
  a->head = head;
  a->typeCode = 1;
  return a;
}

class ArrowSections : public ::testing::Test {
 protected:
  ItemTreeNode* build(engine::Item** list) {
    tree = buildArrowSections(&ws, kArrowStrokeGroups, list);
    return tree;
  }
  void TearDown() override { engine::freeItemTree(&tree); }
  engine::WorkspacePtr owned = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext& ws = *owned;
  ItemTreeNode* tree = nullptr;
};

// A head of 0.1 is no head: the shaft alone, a stroked group that records
// the least head size 0.2.
TEST_F(ArrowSections, ASmallHeadRecordsTheLeastSize) {
  engine::Item* list = arrow(50, 0.1f, 0.5f, 8);
  ItemTreeNode* root = build(&list);
  EXPECT_EQ(list, nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(nameOf(root), "PARROWS");
  ItemTreeNode* a1 = childNamed(root, "A1");
  ASSERT_NE(a1, nullptr);
  EXPECT_EQ(a1->firstNumber, 100);
  const std::vector<Group> groups = groupsOf(a1);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].name, "S1");
  EXPECT_EQ(groups[0].number, 100);
  EXPECT_EQ(groups[0].mode, kArrowStrokeGroups);
  EXPECT_EQ(groups[0].fill, 1);
  EXPECT_FLOAT_EQ(groups[0].size, 0.2f);
  ASSERT_EQ(groups[0].lines.size(), 1u);
  const engine::SegmentGeom& shaft = groups[0].lines[0]->geometry;
  EXPECT_NEAR(shaft.start.x, 0, engine::kPointTolerance);
  EXPECT_NEAR(shaft.end.x, 50, engine::kPointTolerance);
  EXPECT_EQ(groups[0].lines[0]->number, 100);
}

// A filled head of 5 on a 100 long arrow: the shaft stroked ("S1", the
// head size kept) and the head filled ("F2", no size), the head's pieces
// within 1.1 x 5 of the tip.
TEST_F(ArrowSections, AFilledHeadIsAGroupOfItsOwn) {
  engine::Item* list = arrow(100, 5, 0.5f, 8);
  ItemTreeNode* a1 = childNamed(build(&list), "A1");
  ASSERT_NE(a1, nullptr);
  const std::vector<Group> groups = groupsOf(a1);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].name, "S1");
  EXPECT_EQ(groups[0].fill, 1);
  EXPECT_FLOAT_EQ(groups[0].size, 5.0f);
  ASSERT_EQ(groups[0].lines.size(), 1u);
  EXPECT_NEAR(groups[0].lines[0]->geometry.start.x, 0, engine::kPointTolerance);
  EXPECT_EQ(groups[1].name, "F2");
  EXPECT_EQ(groups[1].number, 200);
  EXPECT_EQ(groups[1].fill, 10);
  EXPECT_EQ(groups[1].mode, kArrowStrokeGroups);
  EXPECT_FLOAT_EQ(groups[1].size, 0.0f);
  ASSERT_GE(groups[1].lines.size(), 2u);
  bool tip = false;
  for (const engine::LineItem* piece : groups[1].lines) {
    for (const engine::Point2D p : {piece->geometry.start, piece->geometry.end}) {
      EXPECT_GE(p.x, 100 - 5.5f - engine::kPointTolerance);
      EXPECT_LE(p.x, 100 + engine::kPointTolerance);
      tip = tip || (std::abs(p.x - 100) < engine::kPointTolerance && std::abs(p.y) < 0.5f);
    }
  }
  EXPECT_TRUE(tip) << "a piece reaches the (blunt) tip";
}

// Arrows numbered in list order; an arrow drawn without width makes no
// stroke group and keeps its pieces in one "S1" of fill 0.
TEST_F(ArrowSections, ArrowsInTurnAndAnArrowWithoutGroups) {
  engine::Item* list = arrow(40, 4, 0.5f, 8);
  list->next = arrow(60, 4, 0.0f, 0);
  ItemTreeNode* root = build(&list);
  EXPECT_EQ(list, nullptr);
  std::vector<std::string> names;
  std::vector<int16_t> numbers;
  engine::forEachSectionEntry(root, [&](ItemTreeNode* sub) {
    names.push_back(nameOf(sub));
    numbers.push_back(sub->firstNumber);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(numbers, (std::vector<int16_t>{100, 200}));
  const std::vector<Group> bare = groupsOf(childNamed(root, "A2"));
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0].name, "S1");
  EXPECT_EQ(bare[0].fill, 0);
  EXPECT_FLOAT_EQ(bare[0].size, 4.0f);
  EXPECT_GE(bare[0].lines.size(), 3u) << "the shaft and the head's sides";
  EXPECT_NEAR(bare[0].lines[0]->geometry.end.x, 60, engine::kPointTolerance);
}

}  // namespace arrow_sections_test
}  // namespace
}  // namespace fold
