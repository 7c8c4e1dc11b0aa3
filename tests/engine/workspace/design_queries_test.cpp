// The typical rule width of a design's knife lines, the counter-plate type
// a design asks for, and the place in the layout section "L1" where a
// workspace shows another one.
#include "engine/workspace/design_queries.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace design_queries_test {

// Rules in the root section of a millimetre design, the grain along x
// unless "GRAIN" says otherwise.
class RuleWidth : public ::testing::Test {
 protected:
  void SetUp() override {
    w->root = newNamedSectionNode("");
    setSectionCursor(w.get(), w->root, &w->currentSection);
  }
  void TearDown() override { engineStatus().statusCode.clear(); }
  // A rule of the length at the angle (degrees) from the x axis.
  void rule(ItemTreeNode* in, int16_t type, int16_t pointage, float length, float degrees = 0.0f) {
    const float a = degrees * 3.14159265f / 180.0f;
    LineItem* item = testkit::line({0, 0}, {length * std::cos(a), length * std::sin(a)}, type);
    item->pointage = pointage;
    item->number = next += 100;
    insertItemInSection(w.get(), item, in, nullptr);
  }
  void grain(float value) {
    defineVariable(&w->variables.store, engine::engineStatus().statusCode, "GRAIN");
    ASSERT_EQ(setNumberVariable(&w->variables.store, engine::engineStatus().statusCode, "GRAIN", value), 1);
  }
  float width(bool acrossMode, RulePointages* found) { return dominantRuleWidth(w.get(), 0.0f, acrossMode, found); }
  WorkspacePtr w = makeWorkspace(engine::engineServices());
  int16_t next = 0;
};

// Along x: 2-point rules 100 long and 4-point 30; 3-point rules 40 along and
// 50 across. Widths are points times 0.014 inch in millimetres.
TEST_F(RuleWidth, TheLongestPointageAlongAndAcrossTheGrainAndTheNextOne) {
  rule(w->root, 2, 2, 60);
  rule(w->root, 8, 2, 40, 180);
  rule(w->root, 224, 4, 30);
  rule(w->root, 2, 3, 40, 10);  // within 15 degrees of the grain
  rule(w->root, 223, 3, 50, 90);
  rule(w->root, 1, 6, 500);     // not a generic type of the filter
  rule(w->root, 2, 7, 0.004f);  // too short to count
  RulePointages found;
  EXPECT_NEAR(width(false, &found), 0.7112f, 1e-6f);
  EXPECT_EQ(found.along, 2);
  EXPECT_EQ(found.across, 3);
  EXPECT_EQ(found.second, 3);  // the 3-point rules along the grain
  EXPECT_NEAR(width(true, &found), 1.0668f, 1e-6f);

  // With the grain along y the tables change places.
  grain(1);
  EXPECT_NEAR(width(false, &found), 1.0668f, 1e-6f);
  EXPECT_EQ(found.along, 3);
  EXPECT_EQ(found.across, 2);
  EXPECT_EQ(found.second, 3);  // the 10-degree rule, now across: 40 above 30
}

TEST_F(RuleWidth, AMissingDirectionFallsBackToTheOther) {
  rule(w->root, 2, 255, 10);  // 1.5 points
  rule(w->root, 2, 255, 10, 20);  // 20 degrees off: across
  RulePointages found;
  w->unitFactor = 25.4f;  // an inch design
  EXPECT_NEAR(width(true, &found), 0.021f, 1e-6f);
  EXPECT_EQ(found.across, 255);
  EXPECT_EQ(found.second, 0);
  engineStatus().statusCode.clear();

  WorkspacePtr only = makeWorkspace(engine::engineServices());
  only->root = newNamedSectionNode("");
  setSectionCursor(only.get(), only->root, &only->currentSection);
  LineItem* item = testkit::line({0, 0}, {25, 0}, 2);
  item->pointage = 2;
  item->number = 100;
  insertItemInSection(only.get(), item, only->root, nullptr);
  EXPECT_NEAR(dominantRuleWidth(only.get(), 0.0f, true, &found), 0.7112f, 1e-6f);  // none across
  EXPECT_EQ(found.along, 2);
  EXPECT_EQ(found.across, 0);
}

TEST_F(RuleWidth, OnlyRulesOfTheMainAndOtherClassesCount) {
  ItemTreeNode* notes = defineSection(newNamedSectionNode(""), "NOTES", 500, w->root);
  notes->record->sectionClass = 5;
  rule(notes, 2, 2, 100);
  RulePointages found{1, 1, 1};
  EXPECT_EQ(width(false, &found), 0.0f);
  EXPECT_EQ(found.along, 0);
  EXPECT_EQ(found.across, 0);
  EXPECT_EQ(found.second, 0);
  EXPECT_EQ(dominantRuleWidth(nullptr, 0.0f, false, &found), 0.0f);
  // A tighter grain angle setting makes the 10-degree rule run across.
  rule(w->root, 2, 3, 40, 10);
  EXPECT_NEAR(dominantRuleWidth(w.get(), 0.1f, false, &found), 1.0668f, 1e-6f);
  EXPECT_EQ(found.along, 0);
  EXPECT_EQ(found.across, 3);
}

TEST(DesignQueries, CounterPlateTypeIsTheWholePartOfItsVariable) {
  EXPECT_EQ(counterPlateType(nullptr), 0);
  WorkspacePtr w = makeWorkspace(engine::engineServices());
  EXPECT_EQ(counterPlateType(w.get()), 0);  // no variable
  defineVariable(&w->variables.store, engine::engineStatus().statusCode, "CNTP.");
  for (const auto& [value, type] : {std::pair{2.7f, 2}, {-1.5f, -1}, {3.0f, 3}}) {
    ASSERT_EQ(setNumberVariable(&w->variables.store, engine::engineStatus().statusCode, "CNTP.TYPE", value),
              1);
    EXPECT_EQ(counterPlateType(w.get()), type) << value;
  }
}

// A layout workspace whose section "L1" holds, at 2.00 and 5.00, external
// sections of two other workspaces.
class ViewOfWorkspace : public ::testing::Test {
 protected:
  void SetUp() override {
    layout->root = newNamedSectionNode("");
    l1 = defineSection(newNamedSectionNode(""), "L1", 100, layout->root);
    first = addView("A", 200, other.get());
    second = addView("B", 500, shown.get());
  }
  ItemTreeNode* addView(const char* name, int16_t number, EngineContext* of) {
    ItemTreeNode* node = defineSection(newNamedSectionNode(""), name, number, l1);
    node->record->ref = newSectionRef();
    node->record->ref->workspace = of;
    ++of->useCount;
    return node;
  }
  // The shown workspaces outlive the layout, whose sections use them.
  WorkspacePtr shown = makeWorkspace(engine::engineServices());
  WorkspacePtr other = makeWorkspace(engine::engineServices());
  WorkspacePtr layout = makeWorkspace(engine::engineServices());
  ItemTreeNode* l1 = nullptr;
  ItemTreeNode* first = nullptr;
  ItemTreeNode* second = nullptr;
};

TEST_F(ViewOfWorkspace, TheCursorLeadsFromTheRootToTheFirstSectionShowingTheWorkspace) {
  SectionCursor cursor;
  cursorToViewOfWorkspace(layout.get(), shown.get(), &cursor);
  EXPECT_EQ(cursor.workspace, layout.get());
  EXPECT_EQ(cursor.section, layout->root);
  EXPECT_EQ(cursor.depth, 1);
  EXPECT_EQ(cursor.stack[0], second);
  cursorToViewOfWorkspace(layout.get(), other.get(), &cursor);
  EXPECT_EQ(cursor.stack[0], first);
  // A workspace shown nowhere: the one path element is empty.
  WorkspacePtr nowhere = makeWorkspace(engine::engineServices());
  cursorToViewOfWorkspace(layout.get(), nowhere.get(), &cursor);
  EXPECT_EQ(cursor.depth, 1);
  EXPECT_EQ(cursor.stack[0], nullptr);
}

}  // namespace design_queries_test
}  // namespace
}  // namespace engine
