// Converting the stripping sections of older files: which sections the walk
// chooses, what a section's conversion makes of its items, and the offset
// variables a file of the oldest format has moved.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/stripping_conversion.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace stripping_sections_test {

class StrippingSections : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    workspace.root = newNamedSectionNode("");
  }
  void TearDown() override { engineStatus().statusCode.clear(); }

  ItemTreeNode* section(const char* name, int16_t number, ItemTreeNode* parent = nullptr) {
    return defineSection(newNamedSectionNode(nullptr), name, number, parent ? parent : workspace.root);
  }
  // A straight line of the type and pointage from (x0, y0) to (x1, y1).
  void line(ItemTreeNode* in, int16_t number, int16_t type, float x0, float y0, float x1, float y1,
            int16_t pointage = 2) {
    auto* item = newItemOf<LineItem>();
    item->number = number;
    item->typeCode = type;
    item->pointage = pointage;
    item->geometry.start = {x0, y0};
    item->geometry.end = {x1, y1};
    item->geometry.length = std::hypot(x1 - x0, y1 - y0);
    item->geometry.radius = -1.0f;
    insertItemInSection(&workspace, item, in, nullptr);
  }
  // The lines directly in a section, in number order.
  static std::vector<const LineItem*> lines(const ItemTreeNode* section) {
    std::vector<const LineItem*> out;
    forEachEntry(section, [&](const SectionEntry& entry) {
      if (const LineItem* l = asLine(entry.item)) out.push_back(l);
    });
    return out;
  }
  // Defines the groups the name goes through, then the number.
  void setNumber(const std::string& name, float value) {
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1)
        << name;
  }
  float variable(const char* name) {
    float value = -99.0f;
    (void)getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value);
    return value;
  }

  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext& workspace = *owned;
};

TEST_F(StrippingSections, NothingWithoutTheMainLayerSection) {
  ItemTreeNode* strip = section("FSTRIP", 100);
  line(strip, 100, 95, 0, 0, 10, 0);
  EXPECT_FALSE(convertStrippingSections(&workspace, kStrippingLevelOlder));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(lines(strip)[0]->typeCode, 95);
}

// The first matching item chooses its section's conversion: a stripping
// section of rule type 95 becomes an offset copy of type 176 (offset h, half
// the rule width), a type-18 chain in it takes the family type 178, and a
// section that matches no rule stays as it was.
TEST_F(StrippingSections, WalkConvertsTheChosenSections) {
  section("L1", 100);
  ItemTreeNode* strip = section("FSTRIP", 200);
  line(strip, 100, 95, 0, 0, 10, 0, 5);
  line(strip, 200, 95, 10, 0, 10, 10, 5);
  line(strip, 300, 18, 20, 0, 30, 0);
  ItemTreeNode* other = section("OTHER", 300);
  line(other, 100, 95, 0, 0, 10, 0);
  setNumber("FSTR.OFF", 1.0f);
  ASSERT_TRUE(convertStrippingSections(&workspace, kStrippingLevelOlder));
  EXPECT_FLOAT_EQ(variable("FSTR.OFF"), 1.0f);  // only the oldest level moves it

  const auto converted = lines(strip);
  ASSERT_EQ(converted.size(), 3u);
  EXPECT_EQ(converted[0]->typeCode, 176);
  EXPECT_EQ(converted[1]->typeCode, 176);
  EXPECT_EQ(converted[2]->typeCode, 178);
  // Offset sideways by 5 x 0.1778: the first piece leaves y = 0.
  EXPECT_NEAR(std::fabs(converted[0]->geometry.start.y), 5 * 0.1778f, testkit::kComputedTolerance);
  EXPECT_EQ(lines(other)[0]->typeCode, 95);
}

// The offset variables move only at the oldest level, by the pointages the
// matching sections had.
TEST_F(StrippingSections, OldestLevelMovesTheOffsetVariables) {
  section("L1", 100);
  ItemTreeNode* strip = section("FSTRIP", 200);
  ItemTreeNode* out = section("STRIPOUT", 100, strip);
  ItemTreeNode* fixed = section("DIE", 100, out);
  ItemTreeNode* die = section("FIXED", 100, fixed);
  line(die, 100, 95, 0, 0, 10, 0, 3);
  setNumber("FSTR.OFF", 1.0f);
  setNumber("FSTR.IOFF", 2.0f);
  setNumber("MSTRP.AUTO.BLK.OFF", 4.0f);
  setNumber("MSTRP.AUTO.PINS.PIN2.MALE", 1.0f);
  setNumber("MSTRP.GLOFF", 0.0f);
  engineStatus().statusCode.clear();
  ASSERT_TRUE(convertStrippingSections(&workspace, kStrippingLevelOldest));
  EXPECT_FLOAT_EQ(variable("FSTR.OFF"), 1.0f + 3 * 0.1778f);  // outer pointage from the DIE:FIXED rule
  EXPECT_FLOAT_EQ(variable("MSTRP.GLOFF"), 1.0f);
  EXPECT_FLOAT_EQ(variable("FSTR.IOFF"), 2.0f + 2 * 0.1778f);  // inner pointage starts at 2
  EXPECT_FLOAT_EQ(variable("MSTRP.AUTO.BLK.OFF"), 4.0f - 2.0f + 0.3556f);
  EXPECT_FLOAT_EQ(variable("MSTRP.AUTO.PINS.PIN2.MALE"), 1.0f + 0.7112f);
}

TEST_F(StrippingSections, SectionConversionInPlaceAndAsSections) {
  ItemTreeNode* a = section("A", 100);
  line(a, 100, 0, 0, 0, 1, 0);
  line(a, 200, 84, 1, 0, 2, 0);
  line(a, 300, 92, 2, 0, 3, 0, 4);
  line(a, 400, 95, 3, 0, 4, 0, 4);
  convertSectionLineType(&workspace, a, 0, 189, 0.0f, false);
  const auto retyped = lines(a);
  ASSERT_EQ(retyped.size(), 4u);
  EXPECT_EQ(retyped[0]->typeCode, 189);
  EXPECT_EQ(retyped[1]->typeCode, 190);
  EXPECT_EQ(retyped[2]->typeCode, 187);
  EXPECT_EQ(retyped[2]->pointage, 0);
  EXPECT_EQ(retyped[3]->typeCode, 185);

  // Two chains (the second does not start where the first ends) become the
  // sections H1 and H2 of class 1000.
  ItemTreeNode* holes = section("RHOLE", 200);
  line(holes, 100, 12, 0, 0, 1, 0);
  line(holes, 200, 12, 1, 0, 1, 1);
  line(holes, 300, 12, 5, 5, 6, 5);
  convertSectionLineType(&workspace, holes, 12, 217, 0.5f, true);
  EXPECT_TRUE(lines(holes).empty());
  ItemTreeNode* h1 = lookupSection(&workspace, holes, "H1");
  ItemTreeNode* h2 = lookupSection(&workspace, holes, "H2");
  ASSERT_NE(h1, nullptr);
  ASSERT_NE(h2, nullptr);
  EXPECT_EQ(h1->record->sectionClass, 1000);
  EXPECT_EQ(h2->firstNumber, 110);
  ASSERT_EQ(lines(h2).size(), 1u);
  EXPECT_EQ(lines(h2)[0]->typeCode, 217);
  EXPECT_EQ(strippingLineTypeFamily(190), 193);
  EXPECT_EQ(strippingLineTypeFamily(196), 195);
  EXPECT_EQ(strippingLineTypeFamily(200), 201);
  EXPECT_EQ(strippingLineTypeFamily(170), 18);
}

// Lines converted to the guillotine's cutting type lose their own narrow
// bridge widths: a bridge width strictly between 0 and 15 becomes a plain
// layout, a wider one keeps its widths.
TEST_F(StrippingSections, GuillotineCutsGetPlainNarrowBridges) {
  ItemTreeNode* guillotine = section("G", 300);
  line(guillotine, 100, 95, 0, 0, 50, 0);
  line(guillotine, 200, 95, 50, 0, 50, 50);
  // Two bridges of their own widths on each line: 6 and 8, then 20 and 22.
  const float widths[] = {6.0f, 20.0f};
  int next = 0;
  forEachEntry(guillotine, [&](const SectionEntry& entry) {
    if (!entry.item) return;
    BridgeLayout layout;
    layout.mode = 3;
    layout.bridgeCount = 2;
    layout.bridgePositions[0] = 10.0f;
    layout.bridgePositions[1] = 30.0f;
    layout.perWidth = 1;
    layout.bridgeWidths[0] = widths[next];
    layout.bridgeWidths[1] = widths[next++] + 2.0f;
    layout.bridgeWidth = layout.bridgeWidths[1];
    (void)setLineBridges(&layout, entry.item);
  });
  convertSectionLineType(&workspace, guillotine, 95, 196, 0.5f, false);
  const auto converted = lines(guillotine);
  ASSERT_EQ(converted.size(), 2u);
  BridgeLayout narrow;
  BridgeLayout wide;
  lineBridgeLayout(converted[0], narrow);
  lineBridgeLayout(converted[1], wide);
  EXPECT_EQ(converted[0]->typeCode, 196);
  EXPECT_EQ(narrow.perWidth, 0);
  EXPECT_EQ(narrow.bridgeCount, 2);
  EXPECT_EQ(wide.perWidth, 1);
  EXPECT_EQ(wide.bridgeCount, 2);
  EXPECT_FLOAT_EQ(converted[0]->geometry.start.y, 0.5f);  // the offset copy
}

}  // namespace stripping_sections_test
}  // namespace
}  // namespace engine
