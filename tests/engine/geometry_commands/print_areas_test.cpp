// Print areas: label texts from the "PDEF.PAREA." variables, the up arrow,
// stacked texts, selection loops, layer-group names and the distances an
// outline keeps from its panel.
#include "engine/geometry_commands/print_areas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace print_areas_test {

class PrintAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    constructWorkspace(&workspace);
    const char* const texts[][2] = {{"PDEF.PAREA.FRONT$", "Front"},   {"PDEF.PAREA.BACK$", "Back"},
                                    {"PDEF.PAREA.BOT$", "Bottom"},    {"PDEF.PAREA.OTH$", "Other"},
                                    {"PDEF.PAREA.PDP$", "Display"},   {"PDEF.PAREA.COPYF$", "Copy free"},
                                    {"PDEF.PAREA.INKF$", "Ink free"}, {"PDEF.PAREA.T1.TEXT$", "Fixed"},
                                    {"PDEF.PAREA.T2.TEXT$", "Second"}};
    defineVariable(store(), engine::engineStatus().statusCode, "PDEF.");
    defineVariable(store(), engine::engineStatus().statusCode, "PDEF.PAREA.");
    defineVariable(store(), engine::engineStatus().statusCode, "PDEF.PAREA.T1.");
    defineVariable(store(), engine::engineStatus().statusCode, "PDEF.PAREA.T2.");
    for (const auto& t : texts)
      ASSERT_EQ(setStringVariable(store(), engine::engineStatus().statusCode, t[0], t[1]), 1) << t[0];
  }
  void TearDown() override { releaseWorkspace(&workspace); }
  VariableStore* store() { return &workspace.variables.store; }
  void setSwitch(const char* name, float value) {
    ASSERT_EQ(setNumberVariable(store(), engine::engineStatus().statusCode, name, value), 1);
  }
  EngineContext workspace{engine::engineServices()};
};

TEST_F(PrintAreaTest, TextsFollowTheKindSideAndSwitches) {
  struct Case {
    bool t1Fixed, t2Use, t2Fixed;
    int kind, side;
    bool principal;
    const char* first;
    const char* second;  // null: one text
  };
  const Case cases[] = {
      // Second texts off: one text, the side's.
      {false, false, false, 1, 0, false, "Front", nullptr},
      // The principal panel gets the display text second even with them off.
      {false, false, false, 1, 0, true, "Front", "Display"},
      {false, true, false, 1, 2, true, "Back", "Display"},
      // Second texts on, not principal: the side text again, dropped as equal.
      {false, true, false, 1, 2, false, "Back", nullptr},
      {false, true, true, 2, -1, false, "Other", "Second"},
      // Ink-free bottom panel with T2.SIDEL: bottom first, ink free second.
      {false, true, true, 5, 5, false, "Bottom", "Ink free"},
      {false, true, true, 3, 5, false, "Bottom", "Copy free"},
      // Elsewhere copy-free and ink-free panels carry their own text.
      {false, false, false, 4, 1, false, "Copy free", nullptr},
      {false, false, false, 5, 0, false, "Ink free", nullptr},
      // T1.SIDEL fixes the first text.
      {true, true, false, 1, 0, true, "Fixed", "Display"},
  };
  for (const Case& c : cases) {
    PrintAreaSwitches s{c.t1Fixed, c.t2Use, c.t2Fixed};
    const PrintAreaTexts t = choosePrintAreaTexts(&workspace, s, c.kind, c.side, c.principal);
    const std::string label = std::to_string(c.kind) + "/" + std::to_string(c.side);
    EXPECT_EQ(t.first, c.first) << label;
    EXPECT_EQ(t.hasSecond, c.second != nullptr) << label;
    if (c.second) EXPECT_EQ(t.second, c.second) << label;
  }
}

TEST_F(PrintAreaTest, SwitchesAreOnAboveZero) {
  setSwitch("PDEF.PAREA.T1.SIDEL", 1);
  setSwitch("PDEF.PAREA.T2.USE", 0);
  const PrintAreaSwitches s = readPrintAreaSwitches(&workspace);
  EXPECT_TRUE(s.firstIsFixed);
  EXPECT_FALSE(s.secondTexts);
  EXPECT_FALSE(s.secondIsFixed);
}

TEST_F(PrintAreaTest, KindsGiveTheirFlagCodesAndLineTypes) {
  EXPECT_EQ(flagCodeOfKind(1, 3), 3);
  EXPECT_EQ(flagCodeOfKind(1, 9), 5);
  EXPECT_EQ(flagCodeOfKind(1, -1), 6);
  EXPECT_EQ(flagCodeOfKind(2, 0), 6);
  EXPECT_EQ(flagCodeOfKind(4, 0), 7);
  EXPECT_EQ(flagCodeOfKind(5, 0), 8);
  EXPECT_EQ(flagCodeOfKind(0, 0), -1);
  EXPECT_EQ(printAreaLineType(6), 262);
  EXPECT_EQ(printAreaLineType(7), 263);
  EXPECT_STREQ(sideTextVariable(7), "PDEF.PAREA.BOT$");
}

TEST_F(PrintAreaTest, StackedTextsAndTheUpArrowGoAlongTheUpwardNormal) {
  TextItem first, second;
  first.placement.size = 6;
  second.placement.size = 4;
  first.placement.angle = second.placement.angle = std::numbers::pi_v<float> / 2;  // text reads upwards
  first.placement.position = second.placement.position = {10, 10};
  stackTexts(first, second);
  // Shift (6 + 4) x 0.23 = 2.3 along (-1, 0).
  EXPECT_NEAR(first.placement.position.x, 7.7f, testkit::kComputedTolerance);
  EXPECT_NEAR(second.placement.position.x, 12.3f, testkit::kComputedTolerance);
  EXPECT_NEAR(first.placement.position.y, 10.0f, testkit::kComputedTolerance);

  TextItem text;
  text.placement.size = 4;
  text.placement.position = {5, 5};
  ArrowItem* arrow = makeUpArrow(text, 3, 2, 0.5f);
  EXPECT_NEAR(arrow->start.y, 7.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(arrow->end.y, 13.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(arrow->end.x, 5.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(arrow->typeCode, 20);
  EXPECT_EQ(arrow->head, 2);
  EXPECT_FLOAT_EQ(arrow->size, 3);
  EXPECT_FLOAT_EQ(arrow->width, 0.5f);
  Item* list = arrow;
  freeItemList(&list);
}

TEST_F(PrintAreaTest, ARectangleOfFourLinesIsOneLoopWhateverTheirDirection) {
  // Drawn clockwise and out of order, one line backwards.
  std::vector<Item*> owned = {testkit::line({0, 0}, {0, 20}, 5), testkit::line({30, 20}, {30, 0}, 5),
                              testkit::line({0, 20}, {30, 20}, 5), testkit::line({0, 0}, {30, 0}, 5)};
  std::vector<const Item*> items(owned.begin(), owned.end());
  std::vector<Item*> loops;
  ASSERT_EQ(collectClosedSelectionLoops(&workspace, items, &loops), 1);
  EXPECT_NEAR(itemListSignedArea(loops[0]), 600.0, 0.01);
  EXPECT_EQ(loops[0]->typeCode, 1);
  for (Item*& l : loops) freeItemList(&l);
  loops.clear();

  // A text in the selection gives no loops.
  TextItem* text = newItemOf<TextItem>();
  items.push_back(text);
  EXPECT_EQ(collectClosedSelectionLoops(&workspace, items, &loops), 0);
  EXPECT_TRUE(loops.empty());
  Item* t = text;
  freeItemList(&t);
  for (Item*& o : owned) freeItemList(&o);
}

TEST_F(PrintAreaTest, LayerGroupNames) {
  EXPECT_EQ(std::string(layerGroupName(0).data(), 10), "L         ");
  EXPECT_EQ(std::string(layerGroupName(3).data(), 10), "L3        ");
  // A principal marker on a front panel, no horizontal flag: "L1".
  EXPECT_EQ(layerGroupIndex(1, 0, 3), 1);
  // Horizontal on a side panel: 0 + 2 + 2.
  EXPECT_EQ(layerGroupIndex(0, 1, 3), 4);
  // A copy-free area counts horizontal 1 as its plain state.
  EXPECT_EQ(layerGroupIndex(1, 1, 7), 1);
  EXPECT_EQ(layerGroupIndex(1, 0, 7), 3);
  EXPECT_EQ(layerGroupIndex(1, 5, 3), 5);
}

TEST_F(PrintAreaTest, AHistogramDecidesWhenItsHeaviestBinOutweighsTwiceTheNext) {
  struct Case {
    float heavy, light;
    bool decisive;
  };
  for (const Case& c : {Case{10, 6, false}, Case{13, 6, true}}) {
    DistanceHistogram h;
    h.add(2.0f, c.light);
    h.add(3.0f, c.heavy - 4);
    h.add(3.004f, 4);  // the same bin
    h.sort();
    ASSERT_EQ(h.bins().size(), 2u);
    EXPECT_EQ(h.decisive(), c.decisive) << c.heavy;
    EXPECT_FLOAT_EQ(h.bins()[0].weight, c.heavy);
  }
  DistanceHistogram one;
  one.add(1.5f, 0.1f);
  EXPECT_TRUE(one.decisive());
}

TEST_F(PrintAreaTest, TheThirtiethBinIsReusedByTheNextNewDistance) {
  DistanceHistogram h;
  for (int k = 0; k < 30; ++k) h.add(float(k), float(k + 1));
  ASSERT_EQ(h.bins().size(), 30u);
  EXPECT_FLOAT_EQ(h.bins()[0].distance, 29.0f);  // sorted when full
  EXPECT_FLOAT_EQ(h.bins()[29].distance, 0.0f);
  h.add(100.0f, 0.5f);
  EXPECT_EQ(h.bins().size(), 30u);
  EXPECT_FLOAT_EQ(h.bins()[29].distance, 100.0f);
}

TEST_F(PrintAreaTest, OffsetsComeFromTheDecisiveHistograms) {
  float cut = 0, other = 0;
  DistanceHistogram c1, o1;
  c1.add(2, 100);
  o1.add(1, 40);
  o1.add(4, 30);
  ASSERT_TRUE(decidePrintAreaOffsets(c1, o1, &cut, &other));
  EXPECT_FLOAT_EQ(cut, 2);
  EXPECT_FLOAT_EQ(other, 2);  // other not decisive: the cut distance
  DistanceHistogram c2, o2;
  c2.add(2, 10);
  c2.add(3, 10);
  o2.add(1, 40);
  ASSERT_TRUE(decidePrintAreaOffsets(c2, o2, &cut, &other));
  EXPECT_FLOAT_EQ(cut, 1);
  EXPECT_FLOAT_EQ(other, 1);
  DistanceHistogram c3, o3;
  c3.add(2, 10);
  c3.add(3, 10);
  EXPECT_FALSE(decidePrintAreaOffsets(c3, o3, &cut, &other));
}

TEST_F(PrintAreaTest, TheItemAcrossWinsOverANearerOneBeside) {
  // The outline item runs along y = 2 from x = 0 to 10; the panel has its
  // bottom edge 2 below and a short wall 1.5 away to the right of the point.
  LineItem* outline = testkit::line({0, 2}, {10, 2}, 5);
  Item* loop = testkit::line({-5, 0}, {20, 0}, 5);
  appendItemChain(testkit::line({11.5f, 0}, {11.5f, 10}, 5), &loop);
  float d = 0;
  const Item* hit = nearestCrossItem(*outline, {10, 2}, loop, &d);
  EXPECT_EQ(hit, loop);
  EXPECT_NEAR(d, 2.0f, testkit::kRoundingTolerance);
  freeItemList(&loop);
  Item* o = outline;
  freeItemList(&o);
}

TEST_F(PrintAreaTest, PointReferencesTrimTheirFraction) {
  EXPECT_EQ(pointReferenceText(":S", 300, 0.25f), "DIV((:S,3),0.25)");
  EXPECT_EQ(pointReferenceText(":S:P1", 150, 0.5f), "DIV((:S:P1,1.50),0.5)");
  EXPECT_EQ(pointReferenceText(":S", 100, 0.0f), "DIV((:S,1),0.)");
}

}  // namespace print_areas_test
}  // namespace
}  // namespace engine
