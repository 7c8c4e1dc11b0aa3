// The counter-plate type a design asks for, and the place in the layout
// section "L1" where a workspace shows another one.
#include "engine/workspace/design_queries.h"

#include <gtest/gtest.h>

#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {
namespace design_queries_test {

TEST(DesignQueries, CounterPlateTypeIsTheWholePartOfItsVariable) {
  EXPECT_EQ(counterPlateType(nullptr), 0);
  WorkspacePtr w = makeWorkspace(engine::engineServices());
  EXPECT_EQ(counterPlateType(w.get()), 0);  // no variable
  defineVariable(&w->variables.store, "CNTP.");
  for (const auto& [value, type] : {std::pair{2.7f, 2}, {-1.5f, -1}, {3.0f, 3}}) {
    ASSERT_EQ(setNumberVariable(&w->variables.store, "CNTP.TYPE", value), 1);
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
