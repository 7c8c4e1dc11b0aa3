// Hardware sections read into their records: the entries that must be
// there, the numbers in the entry names, the texts, and the HWFNAME line's
// two values.
#include "fold/hardware/hardware_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"
#include "fold/model/hardware_record.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace hardware_records_test {

engine::TextItem* text(const char* chars, int16_t lineType = 1) {
  auto* item = engine::newItemOf<engine::TextItem>();
  engine::packStdString(chars, &item->text);
  item->typeCode = lineType;
  item->placement.size = 2.5f;
  return item;
}

// A line as the engine makes one, numbered n.
engine::LineItem* madeLine(engine::Point2D p, engine::Point2D q, int16_t n) {
  return testkit::line(p, q, {.type = testkit::kMadeLineType, .number = n});
}

// A hardware section with an outline of the given length (two lines along
// x then y) and the entries named.
struct HardwareSection {
  engine::testing::TreeWorkspace tree;
  engine::ItemTreeNode* hardware = tree.addSection("HW", 100);

  engine::ItemTreeNode* entry(const char* name, int16_t number) {
    return tree.addSection(name, number, hardware);
  }
  void outline(float length) {
    engine::ItemTreeNode* l = entry("L5", 100);
    tree.add(madeLine({0, 0}, {length / 2, 0}, 100), l);
    tree.add(madeLine({length / 2, 0}, {length / 2, length / 2}, 200), l);
  }
  void add(engine::Item* item, engine::ItemTreeNode* section, int16_t n = 100) {
    item->number = n;
    tree.add(item, section);
  }
  void complete(const char* name = "NAME3") {
    outline(10);
    add(text("Clip"), entry(name, 300));
    add(text("S", 99), entry("SIDE2", 400));
    add(text("Label", 7), entry("TEXTA", 500));
  }
};

TEST(ReadHardwareRecord, CompleteRecord) {
  HardwareSection s;
  s.complete();
  engine::ItemTreeNode* width = s.entry("W1f", 200);
  s.add(madeLine({0, 0}, {3, 0}, 100), width);
  engine::ItemTreeNode* param = s.entry("PARAM12", 600);
  s.add(text("PARAM 4B1,3"), param);
  HardwareRecord record;
  ASSERT_EQ(readHardwareRecord(s.hardware, &record), 1);
  EXPECT_EQ(record.outlineNumber, 5);
  EXPECT_EQ(record.widthNumber, 0x1f);
  EXPECT_EQ(record.lineValue, 3.0f);
  EXPECT_EQ(record.name, "Clip");
  EXPECT_EQ(record.nameNumber, 3);
  EXPECT_EQ(record.nameVisible, 1);
  EXPECT_EQ(record.sideNumber, 2);
  EXPECT_EQ(record.sideVisible, 0);  // its text has line type 99
  EXPECT_EQ(record.textLineType, 7);
  EXPECT_EQ(record.textHeight, 2.5f);
  EXPECT_EQ(record.labelText, "");  // only for NAME number 100
  EXPECT_EQ(record.paramNumber, 12);
  EXPECT_EQ(record.paramText, "PARAM 4B1,3");
  engine::ItemTreeNode* node = nullptr;
  engine::TextItem* paramText = getHardwareParamText(s.hardware, &node);
  ASSERT_NE(paramText, nullptr);
  EXPECT_EQ(engine::stringToStd(paramText->text), "PARAM 4B1,3");
  EXPECT_EQ(node, param);
}

TEST(ReadHardwareRecord, OwnLabelFileNameAndProxy) {
  HardwareSection s;
  s.complete("NAME100");
  engine::ItemTreeNode* file = s.entry("HWFNAME", 600);
  s.add(text("clip.x3q"), file, 100);
  s.add(text("second"), file, 200);
  s.add(madeLine({1, 1}, {3, 5}, 300), file, 300);
  s.add(text("Proxy"), s.entry("HWPROXY", 700));
  HardwareRecord record;
  ASSERT_EQ(readHardwareRecord(s.hardware, &record), 1);
  EXPECT_EQ(record.labelText, "Label");
  EXPECT_EQ(record.fileName, "clip.x3q");
  EXPECT_EQ(record.secondText, "second");
  EXPECT_EQ(record.proxyName, "Proxy");
  // V = (2, 4); the outline starts along x, then along y.
  EXPECT_FLOAT_EQ(record.lineValues[0], 10.0f);
  EXPECT_FLOAT_EQ(record.lineValues[1], 4.0f);
  EXPECT_EQ(getHardwareParamText(s.hardware, nullptr), nullptr);
}

TEST(ReadHardwareRecord, IncompleteSectionsAreNotRecords) {
  struct Case {
    const char* name;
    float outline;
    bool side;
    bool label;
    int expected;
  };
  for (const Case& c : {Case{"short outline", 0.05f, true, true, 0}, Case{"no side", 10, false, true, 0},
                        Case{"no label", 10, true, false, 0}, Case{"complete", 10, true, true, 1}}) {
    SCOPED_TRACE(c.name);
    HardwareSection s;
    s.outline(c.outline);
    s.add(text("Clip"), s.entry("NAME3", 300));
    if (c.side) s.entry("SIDE1", 400);
    if (c.label) s.entry("TEXTA", 500);
    HardwareRecord record;
    EXPECT_EQ(readHardwareRecord(s.hardware, &record), c.expected);
  }
}

class MateNames : public testing::SceneFixture {};

TEST_F(MateNames, UniqueHardwareNamesSkipTakenOnes) {
  // The drawing holds the hardware Hook2; a mate of the scene is Hook4.
  HardwareSection drawing;
  drawing.hardware->record->sectionClass = 907;
  drawing.outline(10);
  drawing.add(text("Hook2"), drawing.entry("NAME3", 300));
  SceneDesign* design = addDesign(1);
  Mate* mate = newMate();
  std::snprintf(mate->name.data(), mate->name.size(), "%s", "Hook4");
  design->mates = mate;
  std::string first;
  std::string second;
  makeUniqueHardwareName(ws(), &drawing.tree.workspace, true, "Hook", 1, &first, &second);
  EXPECT_EQ(first, "Hook1");
  // With two names, Hook1 is free but Hook2 is taken: Hook3 and Hook4 come
  // next, Hook4 is a mate's, so Hook5 and Hook6.
  makeUniqueHardwareName(ws(), &drawing.tree.workspace, true, "Hook", 2, &first, &second);
  EXPECT_EQ(first, "Hook5");
  EXPECT_EQ(second, "Hook6");
  // Without the mate test Hook3 and Hook4 are free.
  makeUniqueHardwareName(ws(), &drawing.tree.workspace, false, "Hook", 2, &first, &second);
  EXPECT_EQ(first, "Hook3");
  EXPECT_EQ(second, "Hook4");
}

TEST_F(MateNames, NameUsedByAnyDesign) {
  addDesign(1);
  SceneDesign* second = addDesign(1);
  Mate* mate = newMate();
  std::snprintf(mate->name.data(), mate->name.size(), "%s", "Clip2");
  second->mates = mate;
  EXPECT_TRUE(isMateNameUsed(ws(), "Clip2"));
  EXPECT_FALSE(isMateNameUsed(ws(), "Clip"));
}

TEST_F(MateNames, NextMateNumberFollowsTheHighest) {
  EXPECT_EQ(nextMateNumber(ws()), 1);
  addDesign(1)->mates = newMate();
  EXPECT_EQ(nextMateNumber(ws()), 1);
  SceneDesign* second = addDesign(1);
  second->mates = newMate();
  second->mates->mateNumber = 7;
  EXPECT_EQ(nextMateNumber(ws()), 8);
}

// A hardware mate on a master and two copies: the parameter text lists
// the matching mate of each copy, "0" for a copy without one.
TEST_F(MateNames, ParamTextListsTheMatchingMateOfEveryCopy) {
  SceneDesign* master = addDesign(1);
  SceneDesign* bare = addDesign(1);
  SceneDesign* copy = addDesign(1);
  bare->masterDesign = master;
  copy->masterDesign = master;
  auto mateOn = [](SceneDesign* design, int32_t number, int16_t side, int16_t state) {
    Mate* m = newMate();
    setMateName(m, "Clip1");
    m->kind = 2;
    m->anchor = {3, 4};
    m->design = design;
    m->partCount = 3;
    m->partNumber = 1;
    m->sideFlag = side;
    m->groupNumber = 2;
    m->mateNumber = number;
    m->state = state;
    m->partnerNumbers = {5, 6};
    m->nextInDesign = design->mates;
    design->mates = m;
    return m;
  };
  Mate* reference = mateOn(master, 4, 1, 1);
  mateOn(copy, 9, 2, 0);
  // Another mate of the copy elsewhere does not match.
  mateOn(copy, 12, 1, 1)->anchor = {30, 4};
  std::string text;
  EXPECT_EQ(makeMateParamText(ws(), reference, &text, true), 0);
  EXPECT_EQ(text, "3,1M1S2I0O0 4B5,6 0 9M2A5,6");
  EXPECT_EQ(makeMateParamText(ws(), reference, &text, false), 0);
  EXPECT_EQ(text, "3,1M1S2I0O0 4A5,6 0 9M2A5,6");
}

TEST_F(MateNames, ParamTextStopsAtItsLimit) {
  SceneDesign* master = addDesign(1);
  Mate* reference = newMate();
  setMateName(reference, "Clip1");
  reference->design = master;
  master->mates = reference;
  // Enough copies without the mate to pass 3699 characters in words "0".
  for (int i = 0; i < 1900; ++i) addDesign(0)->masterDesign = master;
  std::string text;
  EXPECT_EQ(makeMateParamText(ws(), reference, &text, true), kParamTextTooLong);
  EXPECT_LE(text.size(), 3699u);
  EXPECT_GT(text.size(), 3690u);
}

TEST_F(MateNames, HardwareMidpointsAddUpInTheDesignsSpace) {
  SceneDesign* design = addDesign(2);
  Face* face = design->faces->nextFace;
  face->frame = engine::Frame3D{};
  face->frame.translation = {0, 0, 4};
  HardwarePlacement placement;
  placement.design = design;
  placement.faceNumber = 2;
  placement.points = {engine::Point2D{1.2f, 0.5f}, engine::Point2D{1.8f, 0.4f}};
  engine::Point3D sum{1, 1, 1};
  ASSERT_EQ(addHardwareMidpoint(placement, &sum), 1);
  // The midpoint (1.5, 0.45, 0) raised by 4 with the face, added to (1, 1, 1).
  EXPECT_NEAR(sum.x, 2.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(sum.y, 1.45f, testkit::kRoundingTolerance);
  EXPECT_NEAR(sum.z, 5.0f, testkit::kRoundingTolerance);
  // No face 3, no design: nothing added.
  placement.faceNumber = 3;
  EXPECT_EQ(addHardwareMidpoint(placement, &sum), 0);
  placement.design = nullptr;
  EXPECT_EQ(addHardwareMidpoint(placement, &sum), 0);
  EXPECT_NEAR(sum.z, 5.0f, testkit::kRoundingTolerance);
}

TEST(RelinkModelGroups, GroupsTakeTheirSectionsInTheOrderOfTheDesignsSection) {
  engine::testing::TreeWorkspace tree;
  engine::ItemTreeNode* root = tree.addSection("D1", 100);
  // G7 before G3 by item number; "GX" and "G4A" are no group names.
  engine::ItemTreeNode* g7 = tree.addSection("G7", 200, root);
  (void)tree.addSection("GX", 250, root);
  engine::ItemTreeNode* g3 = tree.addSection("G3", 300, root);
  (void)tree.addSection("G4A", 350, root);
  engine::ItemTreeNode* clip = tree.addSection("CLIP", 100, g7);
  engine::ItemTreeNode* items = tree.add(madeLine({0, 0}, {5, 0}, 200), g7);

  DesignListPtr owner(newDesign3D());
  SceneDesign* design = owner.get();
  design->section = root;
  SolidModel* model = newSolidModel();
  design->solidModel = model;
  // Three groups: the first two take 7 and 3, the third keeps its number.
  ModelGroup* groups[3] = {new ModelGroup, new ModelGroup, new ModelGroup};
  groups[2]->number = 9;
  groups[2]->section = root;  // stale: no "G9" any more
  groups[0]->next = groups[1];
  groups[1]->next = groups[2];
  model->groups = groups[0];
  model->groupUses = new ModelGroupUse;
  model->groupUses->group = groups[0];

  relinkModelGroups(&tree.workspace, design);
  EXPECT_EQ(groups[0]->number, 7);
  EXPECT_EQ(groups[0]->section, g7);
  EXPECT_EQ(groups[0]->clipSection, clip);
  EXPECT_NE(groups[0]->items, nullptr);
  EXPECT_EQ(groups[0]->items, items);
  EXPECT_EQ(model->groupUses->items, groups[0]->items);
  EXPECT_EQ(groups[1]->number, 3);
  EXPECT_EQ(groups[1]->section, g3);
  EXPECT_EQ(groups[1]->clipSection, nullptr);
  EXPECT_EQ(groups[1]->items, nullptr);
  EXPECT_EQ(groups[2]->number, 9);
  EXPECT_EQ(groups[2]->section, nullptr);

  design->section = nullptr;
  freeSolidModel(&design->solidModel);
}

}  // namespace hardware_records_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace hardware_records_test {

// A canvas of three parts: 1 and 3 hardware parts named "Clip", 2 a
// hardware part "Hook"; its hardware sections name their hardware.
class HardwarePartCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    set("STDR.NPARTS", 3);
    for (int n = 1; n <= 3; ++n) set("STDR.P" + std::to_string(n) + ".TYPE", 5);
    setText("STDR.P1.NAME$", "Clip");
    setText("STDR.P2.NAME$", "Hook");
    setText("STDR.P3.NAME$", "Clip");
  }
  void define(const std::string& name) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      engine::defineVariable(&tree.workspace.variables.store, engine::engineStatus().statusCode,
                             name.substr(0, dot + 1));
  }
  void set(const std::string& name, float value) {
    define(name);
    ASSERT_EQ(engine::setNumberVariable(&tree.workspace.variables.store, engine::engineStatus().statusCode,
                                        name, value),
              1);
  }
  void setText(const std::string& name, const char* text) {
    define(name);
    ASSERT_EQ(engine::setStringVariable(&tree.workspace.variables.store, engine::engineStatus().statusCode,
                                        name, text),
              1);
  }
  // A complete hardware section of that name, with a hardware file or not.
  void hardware(const char* name, bool file, int16_t number) {
    engine::ItemTreeNode* section = tree.addSection("HW", number);
    section->record->sectionClass = 907;
    auto entry = [&](const char* n, int16_t at) { return tree.addSection(n, at, section); };
    auto add = [&](engine::Item* item, engine::ItemTreeNode* to, int16_t at = 100) {
      item->number = at;
      tree.add(item, to);
    };
    engine::ItemTreeNode* l = entry("L1", 100);
    tree.add(madeLine({0, 0}, {5, 0}, 100), l);
    add(text(name), entry("NAME3", 300));
    add(text("S"), entry("SIDE1", 400));
    add(text("Label"), entry("TEXTA", 500));
    if (file) add(text("clip.x3q"), entry("HWFNAME", 600));
  }
  engine::testing::TreeWorkspace tree;
};

TEST_F(HardwarePartCopies, EachHardwarePartCountsTheSectionsNamingItsFile) {
  hardware("Clip", true, 100);
  hardware("Clip", true, 200);
  hardware("Clip", false, 300);  // no hardware file: not a copy
  hardware("Bolt", true, 400);   // no part of that name
  countHardwarePartCopies(&tree.workspace);
  // The last part of the name takes the count; the others keep theirs.
  EXPECT_EQ(engine::getPartCopyCount(&tree.workspace, 3), 2);
  EXPECT_EQ(engine::getPartCopyCount(&tree.workspace, 1), 1);
  EXPECT_EQ(engine::getPartCopyCount(&tree.workspace, 2), 1);

  // A part that is not a hardware part is not counted.
  set("STDR.P3.TYPE", 1);
  countHardwarePartCopies(&tree.workspace);
  EXPECT_EQ(engine::getPartCopyCount(&tree.workspace, 1), 2);
}

}  // namespace hardware_records_test
}  // namespace
}  // namespace fold
