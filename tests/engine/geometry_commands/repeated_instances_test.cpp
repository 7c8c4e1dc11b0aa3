// Repeated instances: the groups' boxes grown by the gaps between them, the
// offsets LASt gives the later groups and the undo-history closing of a
// definition. Numbers are worked out by hand from the box rules.
#include <gtest/gtest.h>

#include <string>

#include "drawing_fixture.h"
#include "engine/drawing/user_line_types.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_names.h"
#include "engine/geometry_commands/repeated_instances.h"
#include "engine/plot_output/style_sets.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace repeated_instances_test {

// Fixture for the repeat commands. A test puts lines into the root section, runs CONGDEF and CONG
// as command text through run(), and reads the outcome from workspace.repeat or from the sections
// that hold the copies.
class RepeatTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    // Commands such as CONGDEF 1 2 name items without a section path, so the view's section cursor
    // has to stand on the root, where line() puts its items.
    setSectionCursor(&workspace, workspace.root, &view->targetCursor);
  }
  void TearDown() override {
    DrawingFixture::TearDown();
    // The pools the engine releases when it stops.
    freeItemCopyPool();
    freeStyleRulePool();
  }
  // The stored number is a hundred times the one written in a command: line(300, ...) is item 3 of
  // CONGDEF 3 4. It is narrowed to 16 bits, so it must stay below 32768.
  void line(int number, Point2D s, Point2D e) {
    insertItemInSection(&workspace, testkit::line(s, e, {.type = 1, .number = static_cast<int16_t>(number)}),
                        workspace.root, nullptr);
  }
  // The region holds its limits as xmin, xmax, ymin, ymax, not as two corner points. A failed
  // ASSERT leaves just this helper, and the calling test runs on.
  void expectRegion(int group, float xmin, float xmax, float ymin, float ymax) {
    ASSERT_NE(workspace.repeat.boxes, nullptr);
    const float* r = workspace.repeat.boxes[group].region;
    EXPECT_NEAR(r[0], xmin, 1e-3f) << group;
    EXPECT_NEAR(r[1], xmax, 1e-3f) << group;
    EXPECT_NEAR(r[2], ymin, 1e-3f) << group;
    EXPECT_NEAR(r[3], ymax, 1e-3f) << group;
  }
};

// The two lines span a box of 100 by 40. Three percent of the larger side is 3, added on all four
// sides: x runs from -3 to 103 and y from -3 to 43.
TEST_F(RepeatTest, ASingleGroupGrowsByThreePercentOfItsLargerSide) {
  line(100, {0, 0}, {100, 0});
  line(200, {0, 0}, {0, 40});
  ASSERT_EQ(run("CONGDEF 1 2 LAST"), "");
  EXPECT_EQ(workspace.repeat.groupCount, 1);
  EXPECT_EQ(workspace.repeat.complete, 1);
  expectRegion(0, -3, 103, -3, 43);
  ASSERT_NE(workspace.repeat.greyScheme, nullptr);
  EXPECT_EQ(workspace.repeat.greyScheme->name, "GREY");
}

TEST_F(RepeatTest, GroupsTwentyApartGrowBySevenAcrossTheGap) {
  // Two boxes 240 wide, 20 apart in x, overlapping in y; overall 500 wide:
  // gx = 20, gy = 1e10, so x grows by min(7, 15) = 7 and y by 15.
  line(100, {0, 0}, {240, 0});
  // The upright lines give the boxes their height of 100. With the growth of 15, which is three
  // percent of the overall width of 500, y runs from -15 to 115.
  line(200, {0, 0}, {0, 100});
  line(300, {260, 0}, {500, 0});
  line(400, {260, 0}, {260, 100});
  ASSERT_EQ(run("CONGDEF 1 2"), "");
  ASSERT_EQ(run("CONGDEF 3 4 LAST"), "");
  // The facing edges move to 247 and 253, so 6 of the gap of 20 stay free and the grown boxes do
  // not overlap.
  expectRegion(0, -7, 247, -15, 115);
  expectRegion(1, 253, 507, -15, 115);
  // The shift that carries the first group onto the second.
  const Transform2D& t = workspace.repeat.groups->next->transform;
  EXPECT_NEAR(t.ox, 260.0f, 1e-3f);
  EXPECT_NEAR(t.oy, 0.0f, 1e-3f);
}

// The offset is what remains once the mirror or turn is applied. NEGATE X takes (10, 0) to (-10,
// 0), and an offset of (60, 0) brings it to (50, 0). A quarter turn takes it to (0, 10), and (100,
// 0) brings it to (100, 10).
TEST_F(RepeatTest, MirroredAndTurnedGroupsGetTheOffsetsOfTheirCorners) {
  line(100, {0, 0}, {10, 0});
  line(200, {0, 0}, {0, 5});
  line(300, {60, 0}, {50, 0});  // the first mirrored in x and moved
  line(400, {60, 0}, {60, 5});
  line(500, {100, 0}, {100, 10});  // turned by a quarter
  line(600, {100, 0}, {95, 0});
  ASSERT_EQ(run("CONGDEF 1 2"), "");
  ASSERT_EQ(run("CONGDEF 3 4 NEGATE X"), "");
  ASSERT_EQ(run("CONGDEF 5 6 ROTATE 90 LAST"), "");
  // The groups form a linked list in the order of their CONGDEF commands, with the first group at
  // its head.
  const RepeatGroup* mirrored = workspace.repeat.groups->next;
  const RepeatGroup* turned = mirrored->next;
  Point2D p;
  transformPoint({10, 0}, mirrored->transform, p);
  testkit::expectNear(p, {50, 0}, 1e-3f);
  transformPoint({10, 0}, turned->transform, p);
  testkit::expectNear(p, {100, 10}, 1e-3f);
  // The later groups' items follow the first group's order.
  EXPECT_EQ(mirrored->entries->item->number, 300);
  EXPECT_EQ(turned->entries->item->number, 500);
  EXPECT_EQ(turned->entries->next->item->number, 600);
}

// A mirrored copy cannot keep a one-sided line type, so the copy gets a mirrored type made for it.
// The user type has code 41 and the derived one takes the next code, 42.
TEST_F(RepeatTest, AMirroredGroupGetsTheMirrorOfAZipperType) {
  ASSERT_EQ(defineUserLineType(&workspace, "Zip", "", -1, "4 2 0.7 1", "0.5 1 2 3 0.2", "", "", "", -1), 41);
  line(100, {0, 0}, {10, 0});
  line(200, {0, 0}, {0, 5});
  line(300, {60, 0}, {50, 0});
  line(400, {60, 0}, {60, 5});
  insertItemInSection(&workspace, testkit::line({2, 2}, {4, 2}, {.type = 41, .number = 500}), workspace.root,
                      nullptr);
  insertItemInSection(&workspace, testkit::line({2, 3}, {4, 3}, {.type = 41, .number = 600}), workspace.root,
                      nullptr);
  ASSERT_EQ(run("CONGDEF 1 2"), "");
  ASSERT_EQ(run("CONGDEF 3 4 NEGATE X LAST"), "");
  // The copy place is number 20 in the root, which becomes section AR20. Its child C1 holds the
  // copies for the second group, numbered afresh from 100.
  ASSERT_EQ(run("CONG 5 ITEMREF (:,20)"), "");
  ItemTreeNode* copies = lookupSection(&workspace, workspace.root, ":AR20:C1");
  ASSERT_NE(copies, nullptr);
  const Item* copy = findItem(copies, 100);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->typeCode, 42);
  EXPECT_EQ(lineTypeNameByCode(&workspace, 42), "Zip_mirror");
  LineTypeDefinition mirrored;
  (void)readLineTypeDefinition(&workspace, 2, mirrored);
  // The third number of the first list changes sign, from 0.7 to -0.7, which puts that part of the
  // pattern on the other side of the line.
  EXPECT_NEAR(nthListNumber(mirrored.first, 3), -0.7f, 1e-4f);
  // A second copy finds the mirror type again.
  ASSERT_EQ(run("CONG 6 ITEMREF (:,30)"), "");
  ItemTreeNode* again = lookupSection(&workspace, workspace.root, ":AR30:C1");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(findItem(again, 100)->typeCode, 42);
  // Index 0 means that no type has this code. A second mirror type would have taken 43, so this
  // shows that type 42 was used again.
  EXPECT_EQ(lineTypeIndexOfCode(&workspace, 43), 0);
}

// The second group lies 50 to the right of the first, so a line starting at (2, n) has its copy
// starting at (52, n). The y value therefore tells which layer a copied line came from.
TEST_F(RepeatTest, ItemsGoToTheCopyPlaceOfTheirOwnLayer) {
  line(100, {0, 0}, {10, 0});
  line(200, {0, 0}, {0, 5});
  line(300, {50, 0}, {60, 0});
  line(400, {50, 0}, {50, 5});
  ASSERT_EQ(run("CONGDEF 1 2"), "");
  ASSERT_EQ(run("CONGDEF 3 4 LAST"), "");
  // Overlay layers 1, 2 and 12, each with one line inside the first group.
  for (int n : {1, 2, 12}) {
    // The layer number sets the section's name, its number and the height of its line: 12 gives
    // O12 at number 2200 with a line at y = 12.
    const std::string name = "O" + std::to_string(n);
    ItemTreeNode* layer = defineSection(newNamedSectionNode(name.c_str()), name.c_str(),
                                        static_cast<int16_t>(1000 + 100 * n), workspace.root);
    ASSERT_NE(layer, nullptr);
    insertItemInSection(&workspace, testkit::line({2, 1.0f * n}, {4, 1.0f * n}, {.type = 1, .number = 100}), layer,
                        nullptr);
  }
  ASSERT_EQ(run("CONG (:O1,1) (:O2,1) (:O12,1) ITEMREF (:O1,20) (:O2,20)"), "");
  // Layer 12 has no copy place of its own: its line joins the first one.
  ItemTreeNode* first = lookupSection(&workspace, workspace.root, ":O1:AR20");
  ItemTreeNode* second = lookupSection(&workspace, workspace.root, ":O2:AR20:C1");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ItemTreeNode* firstCopies = lookupSection(&workspace, workspace.root, ":O1:AR20:C1");
  ASSERT_NE(firstCopies, nullptr);
  const LineItem* one = asLine(findItem(firstCopies, 100));
  const LineItem* twelve = asLine(findItem(firstCopies, 200));
  const LineItem* two = asLine(findItem(second, 100));
  // The pointers are checked together before they are followed below, since a missing copy would
  // otherwise crash the test.
  ASSERT_TRUE(one && twelve && two);
  EXPECT_TRUE(testkit::pointsNear(one->geometry.start, Point2D{52, 1}, 0.005f));
  EXPECT_TRUE(testkit::pointsNear(twelve->geometry.start, Point2D{52, 12}, 0.005f));
  EXPECT_TRUE(testkit::pointsNear(two->geometry.start, Point2D{52, 2}, 0.005f));
  // Layer 12's line must not turn up in the second place as well.
  EXPECT_EQ(findItem(second, 200), nullptr);
}

// A layer is a leading ":O" followed by digits up to the next colon or the end of the path. Other
// paths give 0, among them ":O3X:A" with a letter after the digit and "O3" without the colon.
TEST(RepeatLayers, OverlayLayerOfAPath) {
  const struct {
    const char* path;
    int layer;
  } cases[] = {{":O3", 3}, {":O12:AR20", 12}, {":", 0}, {":S:U:CUT", 0}, {":OX", 0}, {":O3X:A", 0}, {"O3", 0}};
  for (const auto& c : cases) EXPECT_EQ(overlayLayerOfPath(c.path), c.layer) << c.path;
}

// The first two commands need an empty root: there is no definition to update and no item 1 to put
// in a group. Once a ConItem stands at 100, the same number fails with UIRSEC instead.
TEST_F(RepeatTest, ErrorsLeaveNoGroup) {
  EXPECT_EQ(run("CONG UPDATE"), "UILNEX");
  EXPECT_EQ(run("CONGDEF 1"), "UILNEX");
  ConItem* con = newItemOf<ConItem>();
  con->number = 100;
  con->vector = {1, 0};
  insertItemInSection(&workspace, con, workspace.root, nullptr);
  line(200, {0, 0}, {1, 0});
  EXPECT_EQ(run("CONGDEF 1 2"), "UIRSEC");
  // The refused command must not leave a half-built group behind, or the CONGDEF that follows
  // would add a second one to it.
  EXPECT_EQ(workspace.repeat.groupCount, 0);
  ASSERT_EQ(run("CONGDEF 2"), "");
  // The definition was opened without LAST, so it is still incomplete when CONGEND comes, and the
  // list of groups is empty afterwards.
  ASSERT_EQ(run("CONGEND"), "");
  EXPECT_EQ(workspace.repeat.groups, nullptr);
}

}  // namespace repeated_instances_test
}  // namespace
}  // namespace engine
