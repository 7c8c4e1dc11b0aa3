// "COPYPART", "DELPART" and "EMPTYPART" through the command runner on a
// canvas of three parts over the design layer and two more layers.
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {

class PartEdits : public DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    workspace.mode = 1;
    set("STDR.NPARTS", 3);
    set("STDR.IPART", 3);
    set("ZNOL", 2);
    ItemTreeNode* s = section(workspace.root, "S", 100);
    user = section(s, "U", 100);
    sizes = section(s, "D", 200);
    layer1 = section(workspace.root, "O1", 200);
    layer2 = section(workspace.root, "O2", 300, 98);  // holds no part geometry
    p2 = section(user, "P2", 200);
    line(p2, 100, {0, 0}, {10, 0});
    line(p2, 200, {10, 0}, {10, 5});
    line(section(layer1, "P2", 200), 100, {0, 1}, {10, 1});
    line(section(layer2, "P2", 200), 100, {0, 2}, {10, 2});
    line(section(user, "P3", 300), 100, {50, 0}, {60, 0});
  }
  ItemTreeNode* part(ItemTreeNode* layer, int n) {
    return lookupSection(&workspace, layer, ("P" + std::to_string(n)).c_str());
  }
  int count(ItemTreeNode* section) {
    int n = 0;
    for (int k = itemNumberAtOrAfter(section, 1); k < kNoItemNumber; k = nextItemNumber(section, k)) ++n;
    return n;
  }
  ItemTreeNode* user = nullptr;
  ItemTreeNode* sizes = nullptr;
  ItemTreeNode* layer1 = nullptr;
  ItemTreeNode* layer2 = nullptr;
  ItemTreeNode* p2 = nullptr;
};

TEST_F(PartEdits, CopyPartMakesTheTargetOnEveryLayerHoldingTheSource) {
  ASSERT_EQ(run("COPYPART 2,5 BY 100,0"), "");
  ItemTreeNode* copy = part(user, 5);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->firstNumber, 300 + 10);  // 0.10 above the layer's last item
  EXPECT_EQ(count(copy), 2);
  expectPoint(at(copy, 100).start, 100, 0);
  expectPoint(at(copy, 200).end, 110, 5);
  ASSERT_NE(part(layer1, 5), nullptr);
  expectPoint(at(part(layer1, 5), 100).start, 100, 1);
  engineStatus().statusCode.clear();
  EXPECT_EQ(part(layer2, 5), nullptr);
  engineStatus().statusCode.clear();
  EXPECT_EQ(get("STDR.NPARTS"), 5.0f);
  expectPoint(at(p2, 100).start, 0, 0);  // the source stays
  EXPECT_NEAR(partBox(&workspace, 5).xmax, 110.0f, 1e-4f);
}

TEST_F(PartEdits, CopyPartReplacesAnExistingPartAndRevivesIt) {
  set("STDR.P3.DEL", 1);
  setPartSizeSection(&workspace, 3, BoundingBox{0, 5, 0, 5});
  ASSERT_NE(getPartSizeSection(&workspace, 3), nullptr);
  ASSERT_EQ(run("COPYPART 2,3"), "");
  ItemTreeNode* target = part(user, 3);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->firstNumber, 300);
  EXPECT_EQ(count(target), 2);
  expectPoint(at(target, 100).start, 0, 0);
  EXPECT_EQ(get("STDR.P3.DEL"), 0.0f);
  EXPECT_EQ(get("STDR.NPARTS"), 3.0f);
  EXPECT_EQ(getPartSizeSection(&workspace, 3), nullptr);
}

TEST_F(PartEdits, CopyPartOfNothingOnlyRaisesTheCount) {
  ASSERT_EQ(run("COPYPART 7,6"), "");
  EXPECT_EQ(part(user, 6), nullptr);
  EXPECT_EQ(get("STDR.NPARTS"), 6.0f);
  // A part copied onto itself stays as it is.
  ASSERT_EQ(run("COPYPART 2,2"), "");
  ASSERT_EQ(part(user, 2), p2);
  EXPECT_EQ(count(p2), 2);
}

TEST_F(PartEdits, PartNumbersAreChecked) {
  const struct {
    const char* text;
    const char* status;
  } cases[] = {{"COPYPART 2", "UIDMIS"}, {"COPYPART 2,1.5", "UIDINT"}, {"COPYPART -1,3", "UIDVAL"},
               {"DELPART", "UIDMIS"},    {"DELPART 30001", "UIDVAL"}, {"EMPTYPART FROm 0,0 BY 1,1", "UIDMIS"},
               {"EMPTYPART 2 FROm 0,0 BY 1,1 LAYOUT", "UICSYS"}};
  for (const auto& c : cases) EXPECT_EQ(run(c.text), c.status) << c.text;
  EXPECT_EQ(get("STDR.NPARTS"), 3.0f);
}

TEST_F(PartEdits, DeletePartMarksItAndHandsTheCurrentPartOn) {
  setPartSizeSection(&workspace, 3, BoundingBox{0, 5, 0, 5});
  ASSERT_EQ(run("DELPART 3"), "");
  EXPECT_EQ(get("STDR.P3.DEL"), 1.0f);
  EXPECT_TRUE(isPartDeleted(&workspace, 3));
  EXPECT_EQ(getPartSizeSection(&workspace, 3), nullptr);
  EXPECT_EQ(get("STDR.IPART"), 1.0f);
  EXPECT_NE(part(user, 3), nullptr);  // its geometry stays for undo and COPYPART
}

TEST_F(PartEdits, DeletePartLeavesALayoutPartAloneWhileRebuilding) {
  set("STDR.P2.TYPE", 4);
  workspace.rebuilding = 1;
  ASSERT_EQ(run("DELPART 2"), "");
  EXPECT_EQ(get("STDR.P2.DEL"), 999.0f);
  workspace.rebuilding = 0;
  set("STDR.P2.NSHEET", 2);
  set("STDR.NSHEET", 3);
  ASSERT_EQ(run("DELPART 2"), "");
  EXPECT_EQ(get("STDR.P2.DEL"), 1.0f);
  EXPECT_EQ(get("STDR.P2.NSHEET"), 999.0f);
  EXPECT_EQ(get("STDR.NSHEET"), 2.0f);
}

TEST_F(PartEdits, EmptyPartRecordsTheBoxAsThePartsSize) {
  ASSERT_EQ(run("EMPTYPART 4 FROm 10,20 BY 30,40"), "");
  const ItemTreeNode* size = getPartSizeSection(&workspace, 4);
  ASSERT_NE(size, nullptr);
  EXPECT_NEAR(size->box.xmin, 10.0f, 1e-4f);
  EXPECT_NEAR(size->box.ymin, 20.0f, 1e-4f);
  EXPECT_NEAR(size->box.xmax, 40.0f, 1e-4f);
  EXPECT_NEAR(size->box.ymax, 60.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
