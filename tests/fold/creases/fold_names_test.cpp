// What folds take from the design lines under them: preset angles with their
// reverse and v-notch flags from the lines' types and marker bytes, names
// "(path,number)" from the line under the fold (with a second, wider look
// by the workspace's widest bend), the name of the line nearest a point, and
// the filters of what is loaded into 3D.
#include "fold/creases/fold_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_names.h"
#include "engine/variables/variable_access.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"
#include "testkit/line_type_defs.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace fold_names_test {

using engine::Item;
using engine::Point2D;

// Line types 43 (a v-notch crease asking for -90 degrees), 44 (a half-notch
// cut at 45 degrees) and 45 (a v-notch crease at 45 degrees, 1.5 wide on the
// board of caliper 1.5).
struct NamesWorkspace : engine::testing::TreeWorkspace {
  NamesWorkspace() {
    testkit::setLineTypeCount(&workspace, 3);
    const std::vector<std::vector<std::pair<std::string, float>>> types{
        {{"TCODE", 43}, {"GENTP", 2}, {"VNOTCH", 1}, {"VANGLE", -90}},
        {{"TCODE", 44}, {"GENTP", 1}, {"HNOTCH", 1}, {"VANGLE", 45}},
        {{"TCODE", 45}, {"GENTP", 2}, {"VNOTCH", 1}, {"VANGLE", 45}}};
    for (size_t n = 0; n < types.size(); ++n)
      for (const auto& [member, value] : types[n])
        EXPECT_TRUE(testkit::setLineTypeMember(&workspace, int(n + 1), member, value));
    engine::VariableWorkspace* store = &workspace.variables.store;
    engine::defineVariable(store, engine::engineStatus().statusCode, "CAL");
    engine::setNumberVariable(store, engine::engineStatus().statusCode, "CAL", 1.5f);
  }
};

// A fold whose line runs from a to b.
struct FoldLine {
  FoldLine(Point2D a, Point2D b) : fold(newFold()) { fold->lineItems = testkit::line(a, b, 1); }
  ~FoldLine() { freeFold(&fold); }
  Fold* fold;
};

TEST(FoldNames, PresetAnglesFromTheLineUnderTheFold) {
  NamesWorkspace w;
  struct Case {
    int16_t type;
    uint8_t marker;
    float angle;
    uint8_t reversed;
    int16_t vNotch;
  };
  const float right = 90 * 0.01745329f;
  const float half = 45 * 0.01745329f;
  for (const Case& c : {Case{43, 0, right, 1, 0},  // -90: reversed, a reverse crease
                        Case{45, 0, half, 0, 0},
                        // A v-notch cut: its marker's digit picks the side,
                        // the marker modulo 5 against the reverse switch the sign.
                        Case{44, 0, half, 0, 1}, Case{44, 5, half, 1, 1}, Case{44, 7, half, 0, 1},
                        Case{44, 2, half, 1, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.type << " marker " << int(c.marker));
    engine::ItemListPtr design(
        testkit::line({0, 0}, {10, 0}, {.type = c.type, .number = 100, .marker = c.marker}));
    FoldLine f({2, 0}, {8, 0});
    readFoldAngleFromDesign(&w.workspace, design.get(), nullptr, f.fold);
    EXPECT_FLOAT_EQ(f.fold->presetAngle, c.angle);
    EXPECT_EQ(f.fold->reversed, c.reversed);
    EXPECT_EQ(f.fold->vNotch, c.vNotch);
    EXPECT_EQ(f.fold->lineItems->typeCode, c.reversed ? 8 : 2);
  }
}

TEST(FoldNames, AFoldWithNothingUnderItKeepsItsAngleAndFlags) {
  NamesWorkspace w;
  engine::ItemListPtr design(testkit::line({0, 5}, {10, 5}, {.type = 43, .number = 100}));
  FoldLine f({2, 0}, {8, 0});
  f.fold->presetAngle = 1.0f;
  f.fold->reversed = 1;
  readFoldAngleFromDesign(&w.workspace, design.get(), nullptr, f.fold);
  readFoldAngleFromDesign(&w.workspace, nullptr, nullptr, f.fold);
  EXPECT_EQ(f.fold->presetAngle, 1.0f);
  EXPECT_EQ(f.fold->reversed, 1);
  EXPECT_EQ(f.fold->lineItems->typeCode, 1);
}

TEST(FoldNames, UnnamedFoldsWithAPresetAngleAreNamedAfterTheirLine) {
  NamesWorkspace w;
  w.add(testkit::line({0, 0}, {10, 0}, {.type = 2, .number = 500}), w.addSection("D1", 100));
  SceneDesign* design = newDesign3D();
  FoldLine preset({0, 0.004f}, {10, 0.004f}), plain({0, 0.004f}, {10, 0.004f}),
      named({0, 0.004f}, {10, 0.004f});
  preset.fold->presetAngle = -0.5f;
  named.fold->presetAngle = 0.5f;
  named.fold->name = copyText("(D2,1.00)");
  design->folds = preset.fold;
  preset.fold->nextFold = plain.fold;
  plain.fold->nextFold = named.fold;
  namePresetFolds(&w.workspace, engine::identityTransform(), design);
  EXPECT_STREQ(preset.fold->name, "(D1,5.00)");
  EXPECT_EQ(plain.fold->name, nullptr);  // asks for no angle
  EXPECT_STREQ(named.fold->name, "(D2,1.00)");  // keeps the identity it has
  named.fold->nextFold = nullptr;
  design->folds = nullptr;
  freeDesignList(design, kFreeDesignsOnly);
}

TEST(FoldNames, NamedAfterTheNearerLineThenByTheBendWidth) {
  NamesWorkspace w;
  engine::ItemTreeNode* d1 = w.addSection("D1", 100);
  w.add(testkit::line({0, 0}, {10, 0}, {.type = 2, .number = 500}), d1);
  w.add(testkit::line({0, 0.01f}, {10, 0.01f}, {.type = 2, .number = 600}), d1);
  const engine::Transform2D none = engine::identityTransform();
  FoldLine near({0, 0.004f}, {10, 0.004f});
  ASSERT_TRUE(nameFoldFromDesign(&w.workspace, none, nullptr, near.fold));
  EXPECT_STREQ(near.fold->name, "(D1,5.00)");

  // Both ends 1 away: only the second look, as wide as the widest v-notch
  // type's bend plus 0.02, finds a line: the nearer one.
  FoldLine far({0, 1.01f}, {10, 1.01f});
  ASSERT_TRUE(nameFoldFromDesign(&w.workspace, none, nullptr, far.fold));
  EXPECT_STREQ(far.fold->name, "(D1,6.00)");

  // Through the design transform: the fold line moved by 100 in x.
  engine::Transform2D moved = none;
  moved.ox = 100.0f;
  FoldLine shifted({100, 0.004f}, {110, 0.004f});
  ASSERT_TRUE(nameFoldFromDesign(&w.workspace, moved, nullptr, shifted.fold));
  EXPECT_STREQ(shifted.fold->name, "(D1,5.00)");

  // Without v-notch types there is no second look.
  engine::testing::TreeWorkspace plain;
  plain.add(testkit::line({0, 0}, {10, 0}, {.type = 2, .number = 500}), plain.addSection("D1", 100));
  FoldLine off({0, 1.01f}, {10, 1.01f});
  EXPECT_FALSE(nameFoldFromDesign(&plain.workspace, none, nullptr, off.fold));
  EXPECT_EQ(off.fold->name, nullptr);
}

TEST(FoldNames, TheNearestLinePrefersACutOverACreaseAtTheSameSpot) {
  NamesWorkspace w;
  engine::ItemTreeNode* d1 = w.addSection("D1", 100);
  w.add(testkit::line({0, 0}, {10, 0}, {.type = 2, .number = 100}), d1);  // a crease through the point
  w.add(testkit::line({0, 0.02f}, {10, 0.02f}, {.type = 1, .number = 200}), d1);  // a cut 0.02 away
  const engine::Transform2D none = engine::identityTransform();
  std::string name;
  const int32_t length = nameOfLineNear(&w.workspace, none, {5, 0}, &name);
  EXPECT_EQ(name, "(D1,2.00)");
  EXPECT_EQ(length, 9);
  EXPECT_EQ(nameOfLineNear(&w.workspace, none, {5, 8}, &name), 0);
  EXPECT_EQ(name, "");

  // The walks report into words of their own: a code the engine holds
  // neither stops them nor is withdrawn by them.
  engine::engineStatus().statusCode.set("UIDMIS");
  EXPECT_EQ(nameOfLineNear(&w.workspace, none, {5, 0}, &name), 9);
  EXPECT_EQ(name, "(D1,2.00)");
  FoldLine under({0, 0.004f}, {10, 0.004f});
  EXPECT_TRUE(nameFoldFromDesign(&w.workspace, none, nullptr, under.fold));
  EXPECT_STREQ(under.fold->name, "(D1,1.00)");
  EXPECT_EQ(engine::engineStatus().statusCode, "UIDMIS");
  engine::engineStatus().statusCode.clear();

  EXPECT_EQ(lineNearPoint(&w.workspace, {5, 0.01f}, d1)->number, 200);  // the last within 0.02
  EXPECT_EQ(lineNearPoint(&w.workspace, {5, 3}, d1), nullptr);
}

TEST(FoldNames, LoadFilters) {
  NamesWorkspace w;
  engine::ItemFilter filter;
  loadClassFilter(&w.workspace, nullptr, false, &filter);
  const engine::RangeNode* classes = engine::findFilterCategory(&filter, engine::kCatClasses);
  ASSERT_NE(classes, nullptr);
  EXPECT_EQ(classes->high, 2);
  loadClassFilter(&w.workspace, nullptr, true, &filter);
  classes = engine::findFilterCategory(&filter, engine::kCatClasses);
  ASSERT_NE(classes, nullptr);
  EXPECT_EQ(classes->high, 0);
  ASSERT_NE(classes->nextRange, nullptr);
  EXPECT_EQ(classes->nextRange->low, 19);

  loadItemFilter(&w.workspace, 0, &filter);
  EXPECT_EQ(engine::findFilterCategory(&filter, engine::kCatItems), nullptr);
  engine::VariableWorkspace* store = &w.workspace.variables.store;
  engine::defineVariable(store, engine::engineStatus().statusCode, "STATE.");
  engine::defineVariable(store, engine::engineStatus().statusCode, "STATE.OVSON$");
  engine::setStringVariable(store, engine::engineStatus().statusCode, "STATE.OVSON$", "1.5..2");
  loadItemFilter(&w.workspace, 0, &filter);
  const engine::RangeNode* items = engine::findFilterCategory(&filter, engine::kCatItems);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->low, 150);
  EXPECT_EQ(items->high, 200);
  engine::resetItemFilter(&filter);
}

}  // namespace fold_names_test
}  // namespace
}  // namespace fold
