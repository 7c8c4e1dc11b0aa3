/*
 * Checks how references made of a section name and an item number become items, item lists,
 * segments and section lists. Values are pushed into the engine-wide globals and recorded as a
 * parameter; the getters then take the slot positions and look the names up in the current
 * workspace, starting from the view's target cursor. A CurrentContextScope must therefore be alive
 * during a call. Item numbers are pushed as written and held in hundredths, so 2.0 is 200. Items
 * and lists handed back belong to the caller.
 */
#include "engine/base/engine_status.h"
#include "engine/command_params/item_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/item_commands/item_fixture.h"

namespace engine {
namespace {
namespace item_params_test {

class ItemParams : public ItemCommandTest {
 protected:
  void SetUp() override {
    ItemCommandTest::SetUp();
    load(sample());
    clearCommandState(g);
    // Made last, once the base class has set up the workspace and view it points to; TearDown
    // drops it before the base takes them down.
    scope = std::make_unique<CurrentContextScope>(&workspace, view.get());
  }
  void TearDown() override {
    scope.reset();
    clearCommandState(g);
    ItemCommandTest::TearDown();
  }
  // Records an option whose values are (text, first, last) triples.
  void listOption(int option, const std::vector<std::tuple<std::string, float, float>>& values) {
    // One text and two numbers per triple, so text i goes with numbers 2i and 2i + 1.
    for (const auto& [text, first, last] : values) {
      ASSERT_TRUE(pushText(g, text));
      ASSERT_TRUE(pushNumber(g, first));
      ASSERT_TRUE(pushNumber(g, last));
    }
    recordOptionParameter(g, option);
  }
  // A reference (text, number) as the leading argument; answers the entries.
  std::pair<int, int> reference(const std::string& text, float number) {
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(pushText(g, text));
    EXPECT_TRUE(pushNumber(g, number));
    recordOptionParameter(g, kLeadingArgument);
    const ParameterSlot& s = parameterSlot(g, kLeadingArgument);
    // Number first, then text: the order the getters take, not the order of pushing.
    return {s.firstNumber, s.firstText};
  }
  static std::vector<std::pair<int, int>> ranges(const ItemListEntry* e) {
    std::vector<std::pair<int, int>> out;
    for (const NumberRange* r = e->ranges; r; r = r->next) out.emplace_back(r->first, r->last);
    return out;
  }
  // Not a private object: without the clearing in SetUp and TearDown, values left by one test
  // would reach the next.
  EngineGlobals& g = engineGlobals();
  std::unique_ptr<CurrentContextScope> scope;
};

// Neighbouring values of one section share an entry, so A 1-5 and 7-9 give one entry with two
// ranges. A star stands for the section before it, so 3-4 joins B.
TEST_F(ItemParams, ItemListMergesValuesOfOneSectionAndRepeatsWithAStar) {
  listOption(kLeadingArgument, {{"A", 1, 5}, {"A", 7, 9}, {"B", 2, 2}, {"*", 3, 4}});
  ItemListEntry* list = getItemListParam(g, kLeadingArgument, 0, view->targetCursor);
  ASSERT_NE(list, nullptr) << g.statusCode.str();
  EXPECT_EQ(list->cursor.section, child("A"));
  EXPECT_EQ(ranges(list), (std::vector<std::pair<int, int>>{{100, 500}, {700, 900}}));
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(list->next->cursor.section, child("B"));
  EXPECT_EQ(ranges(list->next), (std::vector<std::pair<int, int>>{{200, 200}, {300, 400}}));
  EXPECT_EQ(list->next->next, nullptr);
  releaseItemList(&list);
}

// The third argument counts the values to skip, here the A triple. The upper number 1e10 comes
// back as 30001. One unknown name makes the whole result null, although A was found.
TEST_F(ItemParams, ItemListSkipsValuesAndFailsWhole) {
  listOption(kLeadingArgument, {{"A", 1, 1}, {"C", 0, 1e10f}});
  ItemListEntry* list = getItemListParam(g, kLeadingArgument, 1, view->targetCursor);
  ASSERT_NE(list, nullptr) << g.statusCode.str();
  EXPECT_EQ(list->cursor.section, child("C"));
  EXPECT_EQ(ranges(list), (std::vector<std::pair<int, int>>{{0, 30001}}));
  releaseItemList(&list);

  clearCommandState(g);
  listOption(kLeadingArgument, {{"A", 1, 1}, {"NOSUCH", 1, 1}});
  EXPECT_EQ(getItemListParam(g, kLeadingArgument, 0, view->targetCursor), nullptr);
  EXPECT_EQ(g.statusCode, "USNNOT");
}

// The number passed here is already in hundredths. The flag lets a missing 500 fall back to 200,
// but an unknown section still fails. The start heights tell the lines apart: 6 is item 200 of A,
// 7 is item 100 of B.
TEST_F(ItemParams, ReferenceFallbackAndParentRetry) {
  Item* item = nullptr;
  ASSERT_TRUE(resolveItemReference(g, "A", 200, false, item));
  EXPECT_FLOAT_EQ(asLine(item)->geometry.start.y, 6.0f);
  freeItem(&item);

  EXPECT_FALSE(resolveItemReference(g, "A", 500, false, item));
  EXPECT_EQ(g.statusCode, "UILNEX");
  g.statusCode.clear();
  ASSERT_TRUE(resolveItemReference(g, "A", 500, true, item)) << "the nearest lower item";
  EXPECT_EQ(item->number, 200);
  freeItem(&item);

  EXPECT_FALSE(resolveItemReference(g, "NOSUCH", 100, true, item));
  EXPECT_EQ(g.statusCode, "USNNOT");
  g.statusCode.clear();

  // From inside A, "B" is not a sub-section: it is found from the parent.
  view->targetCursor.section = child("A");
  ASSERT_TRUE(resolveItemReference(g, "B", 100, false, item)) << g.statusCode.str();
  EXPECT_FLOAT_EQ(asLine(item)->geometry.start.y, 7.0f);
  freeItem(&item);
}

TEST_F(ItemParams, VnSuffixNamesTheSectionAndOffsetsBevelLines) {
  bool cut = false;
  EXPECT_EQ(referenceSectionText("A.VN", cut), "A");
  EXPECT_TRUE(cut);
  EXPECT_EQ(referenceSectionText(".VNA", cut), ".VNA") << "at the start it is an ordinary name";
  // The flag was true from the call above, so the function clears it as well as setting it.
  EXPECT_FALSE(cut);

  Item* item = nullptr;
  ASSERT_TRUE(resolveItemReference(g, "A.VN", 100, false, item)) << g.statusCode.str();
  EXPECT_FLOAT_EQ(asLine(item)->geometry.start.y, 5.0f) << "a plain line type asks for no offset";
  freeItem(&item);

  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "CAL");
  ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "CAL", 0.5f), 1);
  LineItem* bevel = newItemOf<LineItem>();
  bevel->typeCode = 268;
  bevel->pointage = 184;  // 30 degrees
  // The line lies on y = 0, so the new start height is the offset itself: tan 30 degrees * CAL =
  // 0.577 * 0.5 = 0.289. The side is not checked, hence fabs.
  bevel->geometry = straightSegment({0, 0}, {100, 0});
  Item* offset = offsetReferencedItem(&workspace, "A.VN", bevel);
  ASSERT_NE(offset, nullptr);
  EXPECT_NEAR(std::fabs(asLine(offset)->geometry.start.y), std::tan(float(M_PI) / 6.0f) * 0.5f,
              testkit::kComputedTolerance);
  freeItemList(&offset);
  // The offset call leaves the given line with the caller, which reuses it as type 1 and then
  // frees it through an Item pointer, as freeItem needs.
  Item* plain = bevel;
  bevel->typeCode = 1;
  EXPECT_EQ(offsetReferencedItem(&workspace, "A.VN", plain), nullptr);
  freeItem(&plain);
}

TEST_F(ItemParams, GettersCheckKindAndExistence) {
  SectionCursor cursor;
  Item* item = nullptr;
  auto [number, text] = reference("", 10.0f);  // item 10.00 of the top is section A
  EXPECT_TRUE(getItemParam(g, number, text, false, item, cursor));
  ASSERT_NE(asSection(item), nullptr);
  freeItem(&item);
  EXPECT_FALSE(getLineItemParam(g, number, text, false, item, cursor));
  EXPECT_EQ(g.statusCode, "UILDAT");
  EXPECT_NE(item, nullptr) << "the copy still goes to the caller";
  freeItem(&item);
  g.statusCode.clear();

  clearCommandState(g);
  std::tie(number, text) = reference("A", 9.0f);
  EXPECT_FALSE(getLineOrConItemCopy(g, number, text, false, cursor, item));
  EXPECT_EQ(g.statusCode, "UILNEX");
  g.statusCode.clear();

  clearCommandState(g);
  std::tie(number, text) = reference("C", 1.0f);
  SegmentGeom segment;
  // Preset to the opposite of the expected answer, so the getter has to write it.
  bool isConstruction = true;
  ASSERT_TRUE(getItemSegmentParam(g, number, text, segment, isConstruction)) << g.statusCode.str();
  EXPECT_FALSE(isConstruction);
  EXPECT_FLOAT_EQ(segment.start.y, 8.0f);
  ASSERT_TRUE(getLineOrArcParam(g, number, text, false, segment, isConstruction, cursor));
  EXPECT_EQ(cursor.section, child("C"));
}

TEST_F(ItemParams, NoDesignIsNoCurrentWorkspace) {
  EngineContext empty{engine::engineServices()};
  constructWorkspace(&empty);
  {
    // The inner block ends this scope before releaseWorkspace runs on the context it points to.
    CurrentContextScope other(&empty, nullptr);
    auto [number, text] = reference("A", 1.0f);
    SectionCursor cursor;
    Item* item = nullptr;
    EXPECT_FALSE(getItemParam(g, number, text, false, item, cursor));
    EXPECT_EQ(g.statusCode, "UWSCUR");
  }
  g.statusCode.clear();
  releaseWorkspace(&empty);
}

// Without LAYERs the root is the one section. With it, an unknown name sets no status, unlike in
// an item list, and the vector is refilled, so the root from the first call is gone.
TEST_F(ItemParams, LayerSectionsSkipThoseNotFound) {
  std::vector<ItemTreeNode*> sections;
  EXPECT_EQ(getLayerSections(g, &workspace, sections), 1);
  EXPECT_EQ(sections[0], workspace.root);

  for (const char* t : {":A", ":NOSUCH", ":C"}) ASSERT_TRUE(pushText(g, t));
  recordOptionParameter(g, optionKeywordNumber("LAYERs"));
  EXPECT_EQ(getLayerSections(g, &workspace, sections), 2);
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_EQ(sections, (std::vector<ItemTreeNode*>{child("A"), child("C")}));
}

}  // namespace item_params_test
}  // namespace
}  // namespace engine
