// A part's tape lines filed as coloured sections: "TAPES" (class 17) after
// the part's last item with one section "S<n>" per chain of tape lines.
#include "fold/designs/tape_sections.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/colour_model.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/command_params/type_params.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/geometry_kit.h"
#include "testkit/line_type_defs.h"

namespace fold {
namespace {
namespace tape_sections_test {

using engine::Item;
using engine::ItemTreeNode;

// Cuts the stored name at its first blank, which drops any padding; without a blank, find gives
// npos and the whole name is returned.
std::string nameOf(const ItemTreeNode* node) {
  std::string name(node->record->name.begin(), node->record->name.end());
  return name.substr(0, name.find(' '));
}

// The comparison yields 0 or 1, so n grows only for items that match the type and also have pen 0.
int countItemsBelow(ItemTreeNode* node, int16_t type) {
  int n = 0;
  engine::forEachItemBelow(node, [&](Item* item) { n += item->typeCode == type && item->pen == 0; });
  return n;
}

class TapeSections : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&ws);
    // Own line type 41: a red tear tape 3 wide.
    testkit::setLineTypeCount(&ws, 1);
    ASSERT_TRUE(testkit::setLineTypeMember(&ws, 1, "TCODE", 41));
    ASSERT_TRUE(testkit::setLineTypeMember(&ws, 1, "TEARTP", 1));
    ASSERT_TRUE(testkit::setLineTypeMember(&ws, 1, "WIDTH", 3));
    ASSERT_TRUE(testkit::setLineTypeMember(&ws, 1, "COLOR", 255));
    root = engine::newNamedSectionNode("");
    part = engine::newNamedSectionNode("P1");
    engine::defineSection(part, "P1", 100, root);
    // Number 250 makes this the part's last item, and the number of the tapes section is derived
    // from it.
    engine::addItemToSection(testkit::line({0, 0}, {1, 0}, {.type = 1, .number = 250}), part, nullptr);
  }
  void TearDown() override {
    // Freeing from the root takes the part along, so the part has no release of its own.
    engine::freeItemTree(&root);
    engine::releaseWorkspace(&ws);
    engine::engineStatus().statusCode.clear();
  }
  engine::EngineContext ws{engine::engineServices()};
  ItemTreeNode* root = nullptr;
  ItemTreeNode* part = nullptr;
};

// The two lines of the first tape are not neighbours in the list: they meet at (5, 0) with the
// other tape between them. Chains must therefore be found by end points, not by list order.
TEST_F(TapeSections, EachChainOfTapeLinesIsASectionInTheTapesColour) {
  // Two chains: a tape of two lines along y = 0 and one line along y = 5.
  Item* tapes = testkit::listOf({testkit::line({0, 0}, {5, 0}, 41), testkit::line({0, 5}, {5, 5}, 41),
                                 testkit::line({5, 0}, {10, 0}, 41)});
  // The list is passed by address because its lines move into the new sections; the caller's
  // pointer ends up null and the lines are then freed with the tree.
  ItemTreeNode* made = makeTapeSections(&ws, &tapes, part);
  EXPECT_EQ(tapes, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(nameOf(made), "TAPES");
  EXPECT_EQ(made->record->sectionClass, 17);
  EXPECT_EQ(engine::findSectionNode(part, 260), made);  // 2.50 + 0.10
  const engine::InkPercent red = engine::rgbToCmyk(255, 0, 0);
  // Looked up after the sections are made, through the same model, so a red already added there is
  // found again. The section class is that index plus 1000: index 5 would give 1005.
  const int colour = engine::findOrAddColour(&ws, float(red.cyan), float(red.magenta), float(red.yellow),
                                             float(red.black));
  int lines = 0;
  for (int16_t n = 1; n <= 2; ++n) {
    ItemTreeNode* tape = engine::findSectionNode(made, n);
    ASSERT_NE(tape, nullptr) << n;
    EXPECT_EQ(nameOf(tape), "S" + std::to_string(n));
    EXPECT_EQ(tape->record->sectionClass, colour + 1000);
    EXPECT_EQ(tape->record->marginMode, 1);
    EXPECT_FLOAT_EQ(tape->record->margin, 3.0f);
    lines += countItemsBelow(tape, 14);
  }
  // Summed over both sections, so a line lost or filed twice while chaining would show.
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(engine::findSectionNode(made, 3), nullptr);
}

// An empty list must leave the part untouched: no empty section may appear at 260, the number used
// when there are tapes.
TEST_F(TapeSections, NoTapesMakeNoSection) {
  Item* none = nullptr;
  EXPECT_EQ(makeTapeSections(&ws, &none, part), nullptr);
  EXPECT_EQ(engine::findSectionNode(part, 260), nullptr);
}

}  // namespace tape_sections_test
}  // namespace
}  // namespace fold
