// Loop hatching and hatch groups: what LOOPHATCH makes of a selection and
// of the hatch groups it is asked to update, a hatch group built from a
// description and read back, and the hatch direction of an angle.
#include "engine/workspace_commands/loop_hatch_command.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/design_plot/hatch_settings.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/design_writer.h"
#include "testkit/memory_stream.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace loop_hatch_test {

// Runs LOOPHATCH on small outlines and looks into the sections it makes, then builds a hatch group
// directly from a HatchSpec and reads it back. A group keeps its outline in OL, its angles in TEXT
// and its hatch lines in IL, with GFX present in the no-hatch case. The tests reach these by name
// through child and compare item counts with the number of rows that fit the outline. The square
// helper supplies the closed loops, and reset gives a test a second, empty workspace.
class LoopHatch : public DesignFixture {
 protected:
  // The four lines run counterclockwise and the last ends where the first began, so they form a
  // closed loop. Numbers go up by 100 for each whole item number: a square from 100 is items 1..4
  // in a command.
  void square(ItemTreeNode* s, int first, float x, float y, float side) {
    line(s, first, {x, y}, {x + side, y});
    line(s, first + 100, {x + side, y}, {x + side, y + side});
    line(s, first + 200, {x + side, y + side}, {x, y + side});
    line(s, first + 300, {x, y + side}, {x, y});
  }
  static ItemTreeNode* child(ItemTreeNode* s, const std::string& name) {
    ItemTreeNode* found = nullptr;
    forEachSectionEntry(s, [&](ItemTreeNode* c) {
      std::string text(c->record->name.data(), c->record->name.size());
      // Record names are filled up with blanks to a fixed length, so the name is cut at the first
      // blank before it is compared.
      if (text.substr(0, text.find(' ')) == name) found = c;
    });
    return found;
  }
  // Nodes fetched before this call belong to the old workspace and have to be made or looked up
  // again.
  void reset() {
    TearDown();
    SetUp();
  }
  static int count(const ItemTreeNode* s) {
    int n = 0;
    forEachItemBelow(s, [&](Item*) { ++n; });
    return n;
  }
};

TEST(HatchAngle, AnglesReadAsHatchDirections) {
  // A hatch direction is the same after half a turn, so -45 degrees reads as 135.
  EXPECT_FLOAT_EQ(hatchAngleDegrees(-static_cast<float>(M_PI) / 4.0f), 135.0f);
  // Directions are rounded to two decimals: 0.00004 radians is about 0.002 degrees and becomes 0,
  // and 45.006 below becomes 45.01.
  EXPECT_EQ(hatchAngleDegrees(0.00004f), 0.0f);
  EXPECT_FLOAT_EQ(hatchAngleDegrees(45.006f * 0.01745329f), 45.01f);
  EXPECT_FLOAT_EQ(hatchAngleDegrees(30.0f * 0.01745329f), 30.0f);
}

TEST_F(LoopHatch, HatchLinesGoStraightIntoTheSection) {
  square(workspace.root, 100, 0, 0, 100);
  EXPECT_EQ(run("LOOPHATCH 1..4 WIDth 5 AT 45"), "");
  int lines = 0;
  forEachEntry(workspace.root, [&](const SectionEntry& e) {
    // Entries without an item are skipped, as are the square's own lines, numbered 100 to 400.
    // What remains are the hatch lines.
    if (!e.item || e.item->number <= 400) return;
    ++lines;
    EXPECT_LT(e.item->number, 15000);
    EXPECT_EQ(e.item->typeCode, 1);  // the square's line type
  });
  // Rows 5 apart across the square's diagonal (141.42 high when turned).
  EXPECT_EQ(lines, 28);
}

TEST_F(LoopHatch, AGroupRecordsOutlineTextsAndLines) {
  square(workspace.root, 100, 0, 0, 100);
  EXPECT_EQ(run("LOOPHATCH 1..4 WIDth 5 AT 45 ITEMREF 20"), "");
  // ITEMREF 20 places the group at number 2000, item numbers being held times 100.
  ItemTreeNode* group = findSectionNode(workspace.root, 2000);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->record->sectionClass, 903);
  ASSERT_TRUE(child(group, "OL"));
  EXPECT_EQ(count(child(group, "OL")), 4);
  // Neither a stroke nor a fill was asked for, so the group has no GFX section.
  EXPECT_FALSE(child(group, "GFX"));
  ItemTreeNode* text = child(group, "TEXT");
  ASSERT_TRUE(text);
  ItemTreeNode* angle = child(text, "HATANG");
  ASSERT_TRUE(angle);
  // The command gave one angle and no FINish, so only HATANG is written.
  EXPECT_FALSE(child(text, "CRSANG"));
  EXPECT_FALSE(child(text, "NAME"));
  const TextItem* hatang = asText(findItem(angle, 100));
  ASSERT_TRUE(hatang);
  // The hatch angle is kept as the placement angle of the HATANG text, in radians: 45 degrees is
  // pi / 4.
  EXPECT_NEAR(hatang->placement.angle, M_PI / 4, 1e-5);
  EXPECT_EQ(hatang->expand, 1.0f);
  EXPECT_EQ(count(child(group, "IL")), 28);
  HatchSpec spec;
  // Spacing and angle are recovered from the group alone. The spacing is compared within 0.005,
  // the angle as a float of equal value.
  ASSERT_EQ(readHatchSpec(&workspace, group, &spec), 1);
  EXPECT_NEAR(spec.spacing, 5.0f, 0.005f);
  EXPECT_FLOAT_EQ(spec.angle, 45.0f);
}

TEST_F(LoopHatch, ACrossAngleWithoutWidthMakesNoLines) {
  square(workspace.root, 100, 0, 0, 100);
  // FINish gives only the cross angle. Without WIDth there is no spacing to lay out rows, so
  // CRSANG is recorded while HATANG and the lines are absent.
  EXPECT_EQ(run("LOOPHATCH 1..4 FINish 30 ITEMREF 20"), "");
  ItemTreeNode* group = findSectionNode(workspace.root, 2000);
  ASSERT_TRUE(group);
  EXPECT_TRUE(child(child(group, "TEXT"), "CRSANG"));
  EXPECT_FALSE(child(child(group, "TEXT"), "HATANG"));
  EXPECT_EQ(count(child(group, "IL")), 0);
}

TEST_F(LoopHatch, SliversAreDroppedAndNothingLeftIsRefused) {
  // The triangle is 100 long but only 0.01 high. It is dropped as a sliver, which leaves nothing
  // to hatch, so the command fails and makes no group.
  line(workspace.root, 100, {0, 0}, {100, 0});
  line(workspace.root, 200, {100, 0}, {100, 0.01f});
  line(workspace.root, 300, {100, 0.01f}, {0, 0});
  EXPECT_EQ(run("LOOPHATCH 1..3 WIDth 5 ITEMREF 20"), "UIKNON");
  EXPECT_FALSE(findSectionNode(workspace.root, 2000));
}

TEST_F(LoopHatch, UpdateRecreatesLostLines) {
  square(workspace.root, 100, 0, 0, 100);
  EXPECT_EQ(run("LOOPHATCH 1..4 WIDth 10 ITEMREF 20"), "");
  ItemTreeNode* group = findSectionNode(workspace.root, 2000);
  ASSERT_TRUE(group);
  ItemTreeNode* il = child(group, "IL");
  ASSERT_TRUE(il);
  // Deleting the IL section by its number leaves `il` pointing at a removed node, so the section
  // is looked up again from here on.
  deleteItemByNumber(group, il->firstNumber);
  ASSERT_FALSE(child(group, "IL"));
  EXPECT_EQ(run("LOOPHATCH (:,20) UPDate WIDth 10"), "");
  ASSERT_TRUE(child(group, "IL"));
  // Rows 10 apart inside a square of 100 lie at 10, 20 and so on to 90, which makes nine.
  EXPECT_EQ(count(child(group, "IL")), 9);
}

TEST_F(LoopHatch, TheGroupFormKeepsTheItemsAsTheOutline) {
  ItemTreeNode* g = section(workspace.root, "G", 100);
  square(g, 100, 0, 0, 100);
  // Here (:,1) names the section G as a whole. Its four lines are repeated in OL as type 99, while
  // the hatch lines in IL have type 1.
  EXPECT_EQ(run("LOOPHATCH (:,1) GROUP WIDth 10 ITEMREF 20 OFF"), "");
  ItemTreeNode* group = findSectionNode(workspace.root, 2000);
  ASSERT_TRUE(group);
  ItemTreeNode* ol = child(group, "OL");
  ASSERT_TRUE(ol);
  EXPECT_EQ(ol->firstNumber, 100);
  forEachItemBelow(ol, [](Item* item) { EXPECT_EQ(item->typeCode, 99); });
  ItemTreeNode* il = child(group, "IL");
  ASSERT_TRUE(il);
  EXPECT_EQ(il->firstNumber, 200);
  EXPECT_EQ(count(il), 9);
  forEachItemBelow(il, [](Item* item) { EXPECT_EQ(item->typeCode, 1); });
  EXPECT_EQ(count(g), 4);  // the selection stays
}

TEST_F(LoopHatch, AHatchGroupFromADescription) {
  ItemTreeNode* group = section(workspace.root, "HAT1", 2000, 903);
  // Each call builds a new closed chain for one group. The index (k + 1) % 4 leads the fourth line
  // back to the first corner.
  auto outline = [] {
    Item* list = nullptr;
    const Point2D p[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (int k = 0; k < 4; ++k) appendItemChain(makeLine(p[k], p[(k + 1) % 4]), &list);
    return list;
  };
  HatchSpec spec;
  initHatchSpec(&spec);
  // With noHatch set the group still gets its outline and a GFX section, but no lines and no angle
  // texts.
  spec.noHatch = 1;
  EXPECT_TRUE(makeHatchGroup(&spec, 0.001f, 0.254f, outline(), group, &workspace));
  ItemTreeNode* gfx = child(group, "GFX");
  ASSERT_TRUE(gfx);
  EXPECT_EQ(gfx->firstNumber, 40);
  EXPECT_EQ(count(child(group, "IL")), 0);
  EXPECT_FALSE(child(child(group, "TEXT"), "HATANG"));
  EXPECT_FALSE(child(child(group, "TEXT"), "CRSANG"));
  EXPECT_EQ(count(child(group, "OL")), 4);
  // Hatched, stroked and filled; read back as it was described.
  reset();
  group = section(workspace.root, "HAT1", 2000, 903);
  // Starting again from the defaults also clears the noHatch set for the first group, which would
  // otherwise suppress the lines.
  initHatchSpec(&spec);
  spec.spacing = 4.0f;
  spec.angle = 30.0f;
  spec.strokeType = 1;
  spec.strokeCmyk = {0, 0, 0, 100};
  spec.join = 1;
  spec.endCap = 2;
  spec.strokeWidth = 0.5f;
  spec.fillOption = 1;
  spec.fillCmyk = {0, 100, 0, 0};
  spec.name = "cells";
  EXPECT_TRUE(makeHatchGroup(&spec, 1.0f, 0.254f, outline(), group, &workspace));
  ItemTreeNode* il = child(group, "IL");
  ASSERT_TRUE(il);
  // The stroke settings are packed into one number. End cap 2 counts as 2 * 3, and the two ones
  // bring it to 8. The stroke width goes into the margin.
  EXPECT_EQ(il->record->marginMode, 2 * 3 + 1 + 1);
  EXPECT_FLOAT_EQ(il->record->margin, 0.5f);
  HatchSpec back;
  ASSERT_EQ(readHatchSpec(&workspace, group, &back), 1);
  EXPECT_NEAR(back.spacing, 4.0f, 0.005f);
  EXPECT_FLOAT_EQ(back.angle, 30.0f);
  EXPECT_EQ(back.strokeType, 1);
  EXPECT_EQ(back.join, 1);
  EXPECT_EQ(back.endCap, 2);
  EXPECT_EQ(back.fillOption, 1);
  EXPECT_EQ(back.fillCmyk, (std::array<int32_t, 4>{0, 100, 0, 0}));
  EXPECT_EQ(back.name, "cells");
}

TEST_F(LoopHatch, APatternStopsAtItsItemLimit) {
  const std::filesystem::path folder = testkit::testScratchFolder("loop-hatch-");
  const std::string path = (folder / "cells.xrq").string();
  // Twenty lines across a 10 x 10 tile.
  testkit::DesignWriter d("CELLS");
  d.number(100);
  d.items().shortAttr(209, 1);  // line type 1: type 0 marks a frame
  // The lines lie 10 / 19 apart, so the first is on the lower edge of the tile and the twentieth
  // on the upper edge.
  for (int k = 0; k < 20; ++k) d.items().moveTo(0, k * 10.0f / 19.0f).lineTo(10, k * 10.0f / 19.0f);
  ASSERT_TRUE(testkit::writeFileBytes(path, testkit::writeDesignWorkspace(d)));
  square(workspace.root, 100, 0, 0, 990);
  EXPECT_EQ(run("LOOPHATCH 1..4 WIDth 10 ITEMREF 20 INClude '" + path + "'"), "");
  ItemTreeNode* group = findSectionNode(workspace.root, 2000);
  ASSERT_TRUE(group);
  ItemTreeNode* hatl = child(child(group, "IL"), "HATL");
  ASSERT_TRUE(hatl);
  // 100 columns of 44 rows (89,700 / (100 x 20)): at most 88,000 pieces.
  const int pieces = count(hatl);
  EXPECT_LE(pieces, 88000);
  // The lower bound, 44 * 99 * 19 = 82,764, allows for one column fewer and one line fewer in each
  // tile, and still shows that the pattern was filled close to its limit.
  EXPECT_GE(pieces, 44 * 99 * 19);
  // An INClude file that cannot be found makes the command fail with its own status.
  EXPECT_EQ(run("LOOPHATCH 1..4 WIDth 10 ITEMREF 21 INClude 'missing/cells2.xrq'"), "UIFWSP");
  std::filesystem::remove_all(folder);
}

}  // namespace loop_hatch_test
}  // namespace
}  // namespace engine
