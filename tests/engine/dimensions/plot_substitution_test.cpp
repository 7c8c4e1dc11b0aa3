// Plot-time substitutions: the values chained DISTANCE dimensions show, the
// sums their spanning dimensions get, the menu word map and the changes the
// explosion applies by anchor.
#include "engine/base/engine_status.h"
#include "engine/dimensions/plot_substitution.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/number_format.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace plot_substitution_test {

// The text is placed 5 above the middle of the two points: (0, 0) and (10, 0) give (5, 5). That
// place matters, because substitutions are matched to items by it. The value is passed separately
// from the points, so a test can let the shown number differ from the measured distance.
DimensionItem* distance(int16_t n, Point2D a, Point2D b, float value, int decimals = 1) {
  DimensionItem* d = newDimensionItem(ItemKind::Distance);
  d->number = n;
  d->dimensionKind = 5;
  d->points[0] = a;
  d->points[1] = b;
  d->value = value;
  d->format = packNumberFormat('D', 0, decimals);
  d->placement.size = 2.5f;
  d->placement.position = Point2D{0.5f * (a.x + b.x), 0.5f * (a.y + b.y) + 5.0f};
  return d;
}

// The position is built from the two limits, so each span in a case has its own place and its
// anchor can be traced back to it.
PlotSubstitution span(float low, float high, float value) {
  PlotSubstitution n;
  n.low = low;
  n.high = high;
  n.value = value;
  n.position = Point2D{low, high};
  return n;
}

// A span that is covered without gaps by shorter ones gets the sum of their values: 10.1 + 20.1 =
// 30.2 replaces 30.0. The parts themselves leave the list, so its final length is the number of
// spanning dimensions.
TEST(ChainedDimensions, ASpanningDimensionShowsTheSumOfTheRunItCovers) {
  struct Case {
    const char* what;
    SubstitutionList list;
    std::vector<float> sums;  // of the spanning nodes, in the order found
  };
  std::vector<Case> cases;
  cases.push_back({"two parts and the whole", {span(0, 10, 10.1f), span(10, 30, 20.1f), span(0, 30, 30.0f)}, {30.2f}});
  cases.push_back({"a span over the last two of three parts",
                   {span(0, 10, 10), span(10, 20, 10.4f), span(20, 30, 10.4f), span(10, 30, 20)},
                   {20.8f}});
  // The results come with the shorter span first, 10 + 10 = 20 and then 10 + 10 + 10 = 30,
  // although the list names the whole before the part run.
  cases.push_back({"both the whole and a part run",
                   {span(0, 10, 10), span(10, 20, 10), span(20, 30, 10), span(0, 30, 29), span(0, 20, 19)},
                   {20, 30}});
  // The first part ends at 10 and the next starts at 11, so no run reaches from 0 to 20 and
  // nothing is left in the list.
  cases.push_back({"parts that do not meet", {span(0, 10, 10), span(11, 20, 9), span(0, 20, 20)}, {}});
  cases.push_back({"a chain and nothing spanning it", {span(0, 10, 10), span(10, 20, 10)}, {}});
  const Transform2D shift{100.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
  for (Case& c : cases) {
    // The list is changed in place: spans that are not sums are removed, and those kept get an
    // anchor, which is their position taken through the transform.
    reconcileChainedDimensionValues(shift, &c.list);
    std::vector<float> sums;
    for (const PlotSubstitution& n : c.list) {
      sums.push_back(n.value);
      EXPECT_FLOAT_EQ(n.anchor.x, n.position.x + 100.0f) << c.what;
    }
    // The sizes must agree before the loop below indexes both lists.
    ASSERT_EQ(sums.size(), c.sums.size()) << c.what;
    for (size_t k = 0; k < sums.size(); ++k)
      EXPECT_NEAR(sums[k], c.sums[k], testkit::kComputedTolerance) << c.what;
  }
}

// With one decimal 12.34 shows as 12.3 and the dimension may take part in the sums. With six
// decimals it may not, and its value comes back unrounded.
TEST(ChainedDimensions, ShownValuesFollowTheFormatAndTheRoundingStep) {
  testing::TreeWorkspace t;
  DimensionItem* d = distance(100, {0, 0}, {10, 0}, 12.34f, 1);
  EXPECT_TRUE(dimensionValueEligible(*d));
  EXPECT_FLOAT_EQ(shownDimensionValue(&t.workspace, *d), 12.3f);
  d->format = packNumberFormat('D', 0, 6);
  EXPECT_FALSE(dimensionValueEligible(*d));
  EXPECT_FLOAT_EQ(shownDimensionValue(&t.workspace, *d), 12.34f);
  // Inches: a rounding step of 8, then the sixteenths format's 1/16.
  d->settings[1] = 1;
  d->value = 1.3f;
  // The step of 8 rounds to eighths: 1.3 * 8 = 10.4 goes to 10, which is 1.25. That is also 20
  // sixteenths, so a later rounding to sixteenths would leave it alone.
  d->words[0] = 8;
  EXPECT_FLOAT_EQ(shownDimensionValue(&t.workspace, *d), 1.25f);
  d->words[0] = 0;
  // With no step only the sixteenths of the format count: 1.03 * 16 = 16.48 goes to 16, which is
  // 1.0.
  d->format = packNumberFormat(kGraveAccent, 0, 6);
  d->value = 1.03f;
  EXPECT_FALSE(dimensionValueEligible(*d)) << "sixteenths without a step count by their decimals";
  EXPECT_FLOAT_EQ(shownDimensionValue(&t.workspace, *d), 1.0f);
  // freeItem takes the address of an Item pointer, so the dimension needs a pointer of the base
  // type first.
  Item* item = d;
  freeItem(&item);
}

// Horizontal and vertical dimensions are gathered apart, and the slanted one goes to neither list.
// Of the three horizontal ones only the 0 to 30 dimension covers a run of others, so it alone
// reaches the final list. The single vertical one has nothing to sum.
TEST(ChainedDimensions, TheValueListOfADesignHoldsItsSpanningDimensions) {
  testing::TreeWorkspace t;
  t.add(distance(100, {0, 0}, {10, 0}, 10.04f));
  t.add(distance(200, {10, 0}, {30, 0}, 20.04f));
  t.add(distance(300, {0, 0}, {30, 0}, 30.0f));  // shows 30.0, though the parts show 10.0 + 20.0
  t.add(distance(400, {0, 0}, {0, 40}, 40.0f));  // vertical, alone
  t.add(distance(500, {0, 0}, {7, 7}, 9.9f));    // slanted: no axis
  SectionCursor cursor;
  cursor.workspace = &t.workspace;
  cursor.section = t.workspace.root;
  SubstitutionList horizontal, vertical;
  collectAxisDimensionValues(cursor, nullptr, &horizontal, &vertical);
  EXPECT_EQ(horizontal.size(), 3u);
  EXPECT_EQ(vertical.size(), 1u);
  const SubstitutionList list = buildDimensionValueList(cursor, nullptr, identityTransform());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NEAR(list[0].value, 30.0f, testkit::kComputedTolerance);
  // With the identity transform the anchor is the text position, half-way between 0 and 30.
  EXPECT_FLOAT_EQ(list[0].anchor.x, 15.0f);

  float w = 0, h = 0;
  // While the switch is off the call answers false, yet the width is still filled in.
  EXPECT_FALSE(dimensionedBoxSize(cursor, nullptr, 0, 30, 0, 40, &w, &h));
  EXPECT_FLOAT_EQ(w, 30.0f);
  dimensionSumSwitches().viewPlots = 1;
  EXPECT_TRUE(dimensionedBoxSize(cursor, nullptr, 0, 30, 0, 40, &w, &h));
  // The switch is shared by the whole program, so it is set back at once. The checks above do not
  // end the test when they fail, so this line is still reached.
  dimensionSumSwitches().viewPlots = 0;
  EXPECT_NEAR(w, 30.0f, testkit::kComputedTolerance);
  // One vertical dimension that spans the full height is enough for this side, although it is not
  // a sum.
  EXPECT_FLOAT_EQ(h, 40.0f);
}

// Accepts a text unless it contains a double quote, which lets the tests decide what counts as an
// expression without a real evaluator.
bool everyTextValid(const std::string& text) { return text.find('"') == std::string::npos; }

// The workspace points at the fixture's own services, so a test can exchange or remove the
// validator. The services are declared before the workspace and therefore outlive it.
class MenuWords : public ::testing::Test {
 protected:
  void SetUp() override {
    services.expressionTextValidator = &everyTextValid;
    t.workspace.services = &services;
  }
  // The list of substitutions is held in the workspace's scratch data and is dropped here, so no
  // node reaches another test.
  void TearDown() override { freeWorkspaceScratch(&t.workspace); }
  EngineServices services;
  testing::TreeWorkspace t;
};

TEST_F(MenuWords, TheMapEndsAtItsFirstWordNotOfTheForm) {
  // The groups are defined from the outermost inwards before the variable itself. The number in M2
  // is the menu number that the reader is called with.
  VariableWorkspace* vars = &t.workspace.variables.store;
  for (const char* group : {"STDV.", "STDV.M2."})
    defineVariable(vars, engine::engineStatus().statusCode, group);
  defineVariable(vars, engine::engineStatus().statusCode, "STDV.M2.VMAP$");
  setStringVariable(vars, engine::engineStatus().statusCode, "STDV.M2.VMAP$", "L:LEN W:WIDTHS7 H:HT");
  auto map = readMenuWordMap(&t.workspace, 2);
  // Reading stops at the bad word and does not skip it, so the well formed "H:HT" behind it is
  // lost as well.
  ASSERT_EQ(map.size(), 1u);  // "WIDTHS7" is a value of seven characters
  EXPECT_EQ(map[0], (std::pair<std::string, std::string>{"L", "LEN"}));
  setStringVariable(vars, engine::engineStatus().statusCode, "STDV.M2.VMAP$", "L:LEN  W:WD AB H:HT");
  // Two blanks between words do no harm, but "AB" has no colon and ends the map after L and W.
  EXPECT_EQ(readMenuWordMap(&t.workspace, 2).size(), 2u);
  EXPECT_TRUE(readMenuWordMap(&t.workspace, 3).empty());
  EXPECT_TRUE(readMenuWordMap(&t.workspace, 0).empty());
}

// Keys are compared without regard to case, so "L" and "l" are the same key and the later entry,
// LEN, replaces A1. The function answers true only if it replaced a word.
TEST_F(MenuWords, WordsAreReplacedIgnoringCaseAndTheLastKeyWins) {
  const std::vector<std::pair<std::string, std::string>> map{{"L", "A1"}, {"w", "WD"}, {"l", "LEN"}};
  std::string out;
  ASSERT_TRUE(substituteMenuWords(&t.workspace, map, "L+W*2", &out));
  EXPECT_EQ(out, "LEN+WD*2");
  EXPECT_FALSE(substituteMenuWords(&t.workspace, map, "LONGWORD+X", &out)) << "no word of the map";
  EXPECT_FALSE(substituteMenuWords(&t.workspace, map, "\"L\"", &out)) << "not an expression";
  ASSERT_TRUE(substituteMenuWords(&t.workspace, map, "W1+w", &out));
  EXPECT_EQ(out, "W1+WD") << "a word runs over letters and digits";
  // The text stays under 132 characters: replacements that would pass that
  // are left out.
  const std::string longText = std::string(125, '1') + "+L+L";
  // The text starts with 129 characters. The first L becomes LEN and makes 131, which still fits;
  // the second would make 133 and stays as it is.
  ASSERT_TRUE(substituteMenuWords(&t.workspace, map, longText, &out));
  EXPECT_EQ(out, std::string(125, '1') + "+LEN+L");
  services.expressionTextValidator = nullptr;
  EXPECT_FALSE(substituteMenuWords(&t.workspace, map, "L", &out)) << "without the evaluator nothing is replaced";
}

// Nodes are found by place, not by number or name. The anchor here is 0.004 off in each direction
// and still matches. The flag tells whether menu texts are wanted: values are applied either way,
// but replaced words only when it is set.
TEST_F(MenuWords, TheExplosionAppliesTheNodeAtTheItemsAnchor) {
  DimensionItem* d = distance(100, {0, 0}, {10, 0}, 10.0f);
  d->placement.position = {5, 5};
  d->placement.size = 1.0f;
  PlotSubstitution value;
  value.anchor = {5.004f, 4.996f};
  value.value = 12.5f;
  plotSubstitutions(&t.workspace).push_back(value);
  EXPECT_TRUE(applyPlotSubstitution(&t.workspace, false, d));
  EXPECT_FLOAT_EQ(d->value, 12.5f);
  EXPECT_FLOAT_EQ(d->placement.size, 1.0f);
  // The same node is applied a second time, so a match does not use it up.
  EXPECT_TRUE(applyPlotSubstitution(&t.workspace, true, d));
  EXPECT_FLOAT_EQ(d->placement.size, 1.885f) << "menu texts snap their size";

  auto* text = newItemOf<TextItem>();
  packStdString("L+1", &text->text);
  text->placement.position = {20, 20};
  text->placement.size = 2.5f;
  PlotSubstitution words;
  words.anchor = {20, 20};
  words.hasText = true;
  words.text = "LEN+1";
  plotSubstitutions(&t.workspace).push_back(words);
  EXPECT_FALSE(applyPlotSubstitution(&t.workspace, false, text)) << "the view shows no menu texts";
  EXPECT_TRUE(applyPlotSubstitution(&t.workspace, true, text));
  EXPECT_EQ(stringToStd(text->text), "LEN+1");
  // A size of 2.5 is outside the range that is snapped, so only the words change.
  EXPECT_FLOAT_EQ(text->placement.size, 2.5f);

  // Dropping the scratch data empties the list, and the same dimension then finds no node at its
  // anchor.
  freeWorkspaceScratch(&t.workspace);
  d->value = 1.0f;
  EXPECT_FALSE(applyPlotSubstitution(&t.workspace, true, d)) << "the list lives for one plot";
  Item* items[] = {d, text};
  for (Item* item : items) freeItem(&item);
}

// Only texts in which a word was replaced give a node: "L*2" becomes "LEN*2", while "X" has no key
// in the map and is left out. The node's anchor is the text's own position, as the transform is
// the identity.
TEST_F(MenuWords, MenuTextsOfADesignBecomeTextNodes) {
  VariableWorkspace* vars = &t.workspace.variables.store;
  for (const char* group : {"STDV.", "STDV.M1."})
    defineVariable(vars, engine::engineStatus().statusCode, group);
  defineVariable(vars, engine::engineStatus().statusCode, "STDV.M1.VMAP$");
  setStringVariable(vars, engine::engineStatus().statusCode, "STDV.M1.VMAP$", "L:LEN");
  auto* text = newItemOf<TextItem>();
  text->number = 100;
  packStdString("L*2", &text->text);
  text->placement.position = {3, 4};
  t.add(text);
  auto* other = newItemOf<TextItem>();
  other->number = 200;
  packStdString("X", &other->text);
  t.add(other);
  SectionCursor cursor;
  cursor.workspace = &t.workspace;
  cursor.section = t.workspace.root;
  collectMenuTextSubstitutions(&t.workspace, &t.workspace, 1, cursor, nullptr, identityTransform());
  const SubstitutionList& list = plotSubstitutions(&t.workspace);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].text, "LEN*2");
  EXPECT_FLOAT_EQ(list[0].anchor.x, 3.0f);
}

// Size 1.0 is raised to 1.885, while 2.5 above it and 0.1 far below it are kept. Very small sizes
// are therefore not snapped.
TEST(MenuTextSize, SmallSizesSnapAndOthersStay) {
  auto* text = newItemOf<TextItem>();
  for (const auto& [size, expected] : std::vector<std::pair<float, float>>{{1.0f, 1.885f}, {2.5f, 2.5f}, {0.1f, 0.1f}}) {
    text->placement.size = size;
    snapMenuTextSize(text);
    EXPECT_FLOAT_EQ(text->placement.size, expected) << size;
  }
  Item* item = text;
  freeItem(&item);
}

}  // namespace plot_substitution_test
}  // namespace
}  // namespace engine
