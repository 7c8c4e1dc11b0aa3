// Item-number texts, an item named with its section's path, and the next
// label number of the labelled groups.
#include "engine/sections/workspace_labels.h"

#include <gtest/gtest.h>

#include "engine/base/item.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace workspace_labels_test {

TEST(WorkspaceLabels, ItemNumberTexts) {
  EXPECT_EQ(formatItemNumberText(1200), "12");
  EXPECT_EQ(formatItemNumberText(1250), "12.50");
  EXPECT_EQ(formatItemNumberText(5), "0.05");
  EXPECT_EQ(formatItemNumberText(0), "0");
}

TEST(WorkspaceLabels, AnItemWithItsSectionsPath) {
  testing::TreeWorkspace ws;
  ItemTreeNode* s1 = ws.add(newNamedSectionItem("S1", 100));
  EXPECT_EQ(formatSectionItemPair(&ws.workspace, s1, 350), "(:S1,3.50)");
  EXPECT_EQ(formatSectionItemPair(&ws.workspace, ws.root(), 200), "(:,2)");
}

TEST(WorkspaceLabels, TheNextLabelIsOneAboveTheHighest) {
  testing::TreeWorkspace ws;
  EXPECT_EQ(nextLabelNumber(&ws.workspace, nullptr), 1);
  const struct {
    const char* group;
    const char* label;
    int number;
  } groups[] = {{"G1", "B3", 100}, {"G2", "B7", 200}, {"G3", "B12", 300}};
  for (const auto& g : groups) {
    SectionItem* group = newNamedSectionItem(g.group, static_cast<int16_t>(g.number));
    // Only labelled groups count: G3 is of another class.
    group->typeCode = g.number == 300 ? 908 : kLabelledGroupClass;
    ItemTreeNode* node = ws.add(group);
    ws.add(newNamedSectionItem(g.label, 500), node);
  }
  EXPECT_EQ(nextLabelNumber(&ws.workspace, nullptr), 8);
}

}  // namespace workspace_labels_test
}  // namespace
}  // namespace engine
