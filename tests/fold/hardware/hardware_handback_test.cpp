// A hardware fit written into the 2D design it stands on: a HWMATE group
// pasted on the design's "3D Assist" layer through logged commands, read
// back from the workspace.
#include "fold/hardware/hardware_handback.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/item_commands/change_commands.h"
#include "engine/item_commands/item_commands.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/hardware_mates.h"
#include "fold/hardware/hardware_outlines.h"
#include "fold/hardware/logged_commands.h"
#include "tests/engine/workspace_commands/design_fixture.h"
#include "testkit/command_services.h"

namespace fold {
namespace {
namespace hardware_handback_test {

using engine::ItemTreeNode;

// Returns the record's name without its padding, and an empty string for a null node or one
// without a record, so a failed lookup shows up as a name mismatch instead of a crash.
std::string nameOf(const ItemTreeNode* node) {
  if (!node || !node->record) return "";
  std::string name(node->record->name.data(), engine::kSectionNameLength);
  // The explicit length 2 keeps the NUL in the search set; a plain literal would stop before it
  // and leave only the blank. A name that fills the whole field has neither, and substr then keeps
  // all of it.
  return name.substr(0, name.find_first_of(std::string(" \0", 2)));
}

// The first HWMATE group found below the section, depth first.
ItemTreeNode* findMateGroup(ItemTreeNode* section) {
  ItemTreeNode* found = nullptr;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    // Returning true keeps the walk going, so entries that are not sections are passed over.
    if (!entry.section) return true;
    if (nameOf(entry.section) == "HWMATE") found = entry.section;
    // Descends only when this section is not itself a match, so an outer group wins over one
    // nested in it.
    if (!found) found = findMateGroup(entry.section);
    return found == nullptr;
  });
  return found;
}

class HardwareHandback : public engine::DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    // The paste runs through commands, so their handlers are registered before a test calls it.
    testkit::addCommandHandlers(engine::addItemCommandHandlers);
    testkit::addCommandHandlers(engine::addChangeCommandHandlers);
    ItemTreeNode* s = section(workspace.root, "S", 100);
    section(s, "U", 100);
    line(s, 100, {0, 0}, {100, 0});
    names_.label = "Hook";
    names_.fileName = "hook20.x3q";
    names_.description = "HK-20";
    // Order is x from, x to, y from, y to, about the grip's own origin.
    names_.gripBox = {-2, 2, -1, 1};
    names_.gripOffset = {0, 1};
  }
  HardwareFitNames names_;
};

TEST_F(HardwareHandback, AFitIsPastedAsAMateGroupOnANewMateLayer) {
  // Move first, then the matrix: a shift by (50, 30) without a turn.
  const engine::Transform2D at{50, 30, 1, 0, 0, 1};
  ASSERT_TRUE(pasteHardwareFit(&workspace, view.get(), 0, names_, at, false, "10"));
  EXPECT_EQ(engine::layerCount(&workspace), 1);
  EXPECT_EQ(engine::layerName(&workspace, 1), "3D Assist");
  ItemTreeNode* layer = engine::findLayerSection(&workspace, 1);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->record->sectionClass, kMateLayerClass);
  ItemTreeNode* mate = findMateGroup(layer);
  ASSERT_NE(mate, nullptr);
  EXPECT_EQ(mate->record->sectionClass, kHardwareMateClass);
  EXPECT_EQ(firstSectionText(engine::findSectionNode(mate, 300)), "Hook");
  EXPECT_EQ(nameOf(engine::findSectionNode(mate, 400)), "SIDE1");
  // Member 600 keeps the file name as its text and the copy mask as item 200.
  ItemTreeNode* key = engine::findSectionNode(mate, 600);
  EXPECT_EQ(firstSectionText(key), "hook20.x3q");
  // The group carries this fit's mask.
  const engine::Item* maskItem = engine::findItem(key, 200);
  ASSERT_TRUE(maskItem && maskItem->kind == engine::ItemKind::Text);
  // Kept as given because it holds a 0; a mask of ones only is stored empty.
  EXPECT_EQ(engine::stringToStd(static_cast<const engine::TextItem*>(maskItem)->text), "10");
  // The grip rectangle stands where the fit put it.
  const engine::Item* firstLine = engine::findItem(engine::findSectionNode(mate, 100), 100);
  ASSERT_NE(lineGeometry(firstLine), nullptr);
  // The box corner (-2, -1) shifted by (50, 30) gives (48, 29).
  EXPECT_NEAR(lineGeometry(firstLine)->start.x, 48, 0.005);
  EXPECT_NEAR(lineGeometry(firstLine)->start.y, 29, 0.005);
}

TEST_F(HardwareHandback, ThePastedGroupIsNamedByItsThirdMateLine) {
  ASSERT_TRUE(pasteHardwareFit(&workspace, view.get(), 0, names_, {50, 30, 1, 0, 0, 1}, false, ""));
  std::string text;
  engine::Point2D start;
  ASSERT_TRUE(mateGroupMidpoint(&workspace, "(:O1:U1,1)", &text, &start));
  EXPECT_EQ(text, "MIDPT(:O1:U1:C1:HWMATE:L65,3)");
  EXPECT_NEAR(start.x, 48, 0.005);
  EXPECT_NEAR(start.y, 29, 0.005);
  // Only one group was pasted, so number 2 finds nothing. The text still held the earlier result,
  // so its being empty shows that a failure clears it.
  EXPECT_FALSE(mateGroupMidpoint(&workspace, "(:O1:U1,2)", &text, &start));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(mateGroupMidpoint(&workspace, "(:O7,1)", &text, &start));
}

TEST_F(HardwareHandback, NamesThatCouldBreakTheCommandAreNotWritten) {
  // The quote would end the quoted name early and leave the rest to be read as a command.
  names_.label = "Hook'; DELETE ALL";
  EXPECT_FALSE(pasteHardwareFit(&workspace, view.get(), 0, names_, engine::identityTransform(), false, ""));
  EXPECT_EQ(engine::layerCount(&workspace), 0);  // nothing made
  // The refusal comes before the paste section is made, not just before the layer.
  EXPECT_EQ(engine::pasteSection(&workspace), nullptr);
}

}  // namespace hardware_handback_test
}  // namespace
}  // namespace fold
