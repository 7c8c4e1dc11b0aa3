// Crease elements of a section and the measures of element lists: line-type
// tests, crease classes, bend types, the crease chains of a section, loops
// of a list, compactness and segments inside a section.
#include "fold/outlines/crease_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "testkit/line_type_defs.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace crease_lines_test {

using engine::Item;
using engine::Point2D;

using testkit::line;

// A workspace whose own line types 41 and 42 are defined: 41 of class 1
// (cut and gap), 42 a V-notch of class 2.
struct CreaseWorkspace : engine::testing::TreeWorkspace {
  CreaseWorkspace() {
    testkit::setLineTypeCount(&workspace, 2);
    const std::vector<std::pair<std::string, float>> first{
        {"TCODE", 41}, {"GENTP", 1}, {"CUT", 5}, {"GAP", 1}, {"LAND", 0.5f}};
    for (const auto& [member, value] : first)
      EXPECT_TRUE(testkit::setLineTypeMember(&workspace, 1, member, value));
    EXPECT_TRUE(testkit::setLineTypeText(&workspace, 1, "NAME$", "PERF"));
    const std::vector<std::pair<std::string, float>> second{
        {"TCODE", 42}, {"GENTP", 2}, {"VNOTCH", 1}, {"VANGLE", 45}};
    for (const auto& [member, value] : second)
      EXPECT_TRUE(testkit::setLineTypeMember(&workspace, 2, member, value));
    EXPECT_TRUE(testkit::setLineTypeText(&workspace, 2, "NAME$", "GROOVE"));
    // A board of caliper 1.5: the groove is 1.5 wide at 45 degrees.
    engine::VariableWorkspace* store = &workspace.variables.store;
    engine::defineVariable(store, engine::engineStatus().statusCode, "CAL");
    engine::setNumberVariable(store, engine::engineStatus().statusCode, "CAL", 1.5f);
  }
  engine::SectionCursor cursor() {
    engine::SectionCursor c;
    engine::setSectionCursor(&workspace, root(), &c);
    return c;
  }
  void addAll(Item* list) {
    while (Item* item = list) {
      list = item->next;
      item->next = nullptr;
      item->number = nextNumber += 100;
      add(item);
    }
  }
  int16_t nextNumber = 0;
};

TEST(CreaseLines, LineTypesOfAList) {
  engine::ItemListPtr list(
      testkit::listOf({line({0, 0}, {3, 0}, 2), line({0, 0}, {0, 4}, 1), line({0, 0}, {0, 5}, 2)}));
  EXPECT_EQ(hasLineType(list.get(), 2), 1);
  EXPECT_EQ(hasLineType(list.get(), 9), 0);
  EXPECT_FLOAT_EQ(sumLengthOfLineType(list.get(), 2), 8.0f);
  EXPECT_FLOAT_EQ(sumLengthOfLineType(list.get(), 7), 0.0f);
}

TEST(CreaseLines, CreaseTypesClassesAndBends) {
  CreaseWorkspace w;
  engine::EngineContext* ws = &w.workspace;
  const struct {
    int16_t type;
    int32_t crease;
  } creases[] = {{1, 1}, {2, 0}, {80, 0}, {41, 1}, {42, 0}, {50, 0}};
  for (const auto& c : creases) EXPECT_EQ(isCreaseLineType(ws, c.type), c.crease) << c.type;

  const auto classOf = [&](int16_t type, const engine::Chain* chains, int16_t* cls,
                           const engine::LineTypeEntry** definition) {
    engine::ItemListPtr element(line({0, 0}, {4, 0}, type));
    return getCreaseClass(ws, chains, element.get(), cls, definition);
  };
  int16_t cls = -1;
  const engine::LineTypeEntry* definition = nullptr;
  EXPECT_EQ(classOf(2, nullptr, &cls, &definition), 1);  // a crease folds
  EXPECT_EQ(cls, 2);
  EXPECT_EQ(definition, nullptr);
  EXPECT_EQ(classOf(1, nullptr, &cls, &definition), 0);  // a cut does not
  EXPECT_EQ(cls, 1);
  EXPECT_EQ(classOf(41, nullptr, &cls, &definition), 1);  // a cut-and-gap pattern (kind 1)
  EXPECT_EQ(cls, 1);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(classOf(50, nullptr, &cls, &definition), 0);  // undefined: class 13
  EXPECT_EQ(cls, 13);
  EXPECT_EQ(definition, nullptr);
  // A cut lying on a chain counts as folding.
  engine::ItemListPtr along(testkit::listOf({line({-1, 0}, {10, 0}, 2)}));
  engine::Chain* chains = engine::collectSectionChains(ws, along.release(), engine::kChainMatching, 0.0f,
                                                       engine::kPointTolerance);
  EXPECT_EQ(classOf(1, chains, &cls, nullptr), 1);
  engine::freeChainList(chains);
  engine::ItemListPtr text(engine::newItemOf<engine::TextItem>());
  EXPECT_EQ(getCreaseClass(ws, nullptr, text.get(), &cls, nullptr), 0);
  EXPECT_EQ(cls, 0);

  float width = -1;
  int32_t bend = -1;
  engine::ItemListPtr bevel(line({0, 0}, {5, 0}, 268));
  EXPECT_EQ(getBendType(ws, bevel.get(), &width, &bend), 268);
  EXPECT_EQ(bend, 1);
  engine::ItemListPtr groove(line({0, 0}, {5, 0}, 42));
  EXPECT_EQ(getBendType(ws, groove.get(), &width, &bend), 267);
  EXPECT_EQ(bend, 0);
  EXPECT_NEAR(width, 1.5f, testkit::kComputedTolerance);
  engine::ItemListPtr plain(line({0, 0}, {5, 0}, 2));
  EXPECT_EQ(getBendType(ws, plain.get(), &width, &bend), 0);
  EXPECT_EQ(width, 0.0f);
}

TEST(CreaseLines, TheCreaseElementsOfASectionAndTheirChains) {
  CreaseWorkspace w;
  // A cut square, a crease across it, a perforated cut (type 41) beside it.
  w.addAll(testkit::square(0, 0, 10, false));
  w.addAll(testkit::listOf({line({0, 5}, {10, 5}, 2), line({10, 0}, {14, 0}, 41)}));
  bool others = true;
  platform::StatusWord read;
  engine::ItemListPtr elements(collectCreaseElements(&w.workspace, w.cursor(), nullptr, nullptr, &others, read));
  EXPECT_FALSE(others);
  EXPECT_EQ(engine::countItems(elements.get()), 5);  // the crease is left out
  EXPECT_EQ(hasLineType(elements.get(), 2), 0);
  // The walk stops on a code in the word it is given, not on one the engine holds.
  read.set("UIDMIS");
  EXPECT_EQ(collectCreaseElements(&w.workspace, w.cursor(), nullptr, nullptr, &others, read), nullptr);
  read.clear();
  engine::engineStatus().statusCode.set("UIDMIS");
  EXPECT_EQ(engine::countItems(collectCreaseElements(&w.workspace, w.cursor(), nullptr, nullptr, &others, read).get()), 5);
  EXPECT_EQ(engine::engineStatus().statusCode, "UIDMIS");
  engine::engineStatus().statusCode.clear();

  // The chains of the whole section: found; handed out only with a second
  // filter (the tear-line chains need the fold variables).
  engine::Chain* chains = nullptr;
  engine::EngineStatus status;
  EXPECT_EQ(findCreaseChains(&w.workspace, w.cursor(), nullptr, nullptr, nullptr, status), 1);
  EXPECT_EQ(findCreaseChains(&w.workspace, w.cursor(), nullptr, nullptr, &chains, status), 0);
  EXPECT_EQ(status.statusCode.trimmed(), "UICSYS");
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());  // the engine's own status is left alone
  status.statusCode.clear();
  EXPECT_EQ(chains, nullptr);

  // With a second filter: the cuts it passes must lie on the chains.
  engine::ItemFilter cuts;
  engine::initItemFilter(&cuts);
  ASSERT_EQ(findCreaseChains(&w.workspace, w.cursor(), nullptr, &cuts, &chains, status), 1);
  ASSERT_NE(chains, nullptr);
  EXPECT_TRUE(isElementOnChains(chains, elements.get()));
  engine::ItemListPtr away(line({20, 20}, {21, 20}));
  EXPECT_FALSE(isElementOnChains(chains, away.get()));
  engine::freeChainList(chains);
  engine::resetItemFilter(&cuts);

  // A text among the elements ends a walk with a second filter.
  auto* text = engine::newItemOf<engine::TextItem>();
  text->number = 5000;
  w.add(text);
  engine::initItemFilter(&cuts);
  EXPECT_EQ(findCreaseChains(&w.workspace, w.cursor(), nullptr, &cuts, nullptr, status), 0);
  engine::resetItemFilter(&cuts);
  w.workspace.mode = 3;
  EXPECT_EQ(findCreaseChains(&w.workspace, w.cursor(), nullptr, nullptr, nullptr, status), 0);
}

TEST(CreaseLines, LoopsCompactnessAndSegmentsInside) {
  Item* list = testkit::square(0, 0, 10, false);
  Item* last = list;
  while (last->next) last = last->next;
  last->next = line({20, 0}, {25, 0});  // an open run
  replaceWithLoops(&list);
  EXPECT_EQ(engine::countItems(list), 4);
  EXPECT_FLOAT_EQ(compactness(list), 0.21f * 2 * 100 / 40);
  engine::freeItemList(&list);
  EXPECT_EQ(compactness(nullptr), 0.0f);

  Item* edges = testkit::square(0, 0, 10, false);
  engine::ItemTreeNode* section = nullptr;
  engine::buildItemTree(&edges, 0, &section);
  EXPECT_TRUE(isSegmentInside(section, {2, 2}, {8, 8}, engine::kPointTolerance));
  EXPECT_FALSE(isSegmentInside(section, {-2, 5}, {5, 5}, engine::kPointTolerance));  // crosses the left side
  EXPECT_TRUE(
      isSegmentInside(section, {0, 0}, {10, 10}, engine::kPointTolerance));  // the corners' items end there
  EXPECT_FALSE(isSegmentInside(section, {20, 20}, {30, 30}, engine::kPointTolerance));
  // Along the boundary: inside only with a tolerance below 0.005.
  EXPECT_TRUE(isSegmentInside(section, {0, 0}, {0, 10}, 0.001f));
  EXPECT_FALSE(isSegmentInside(section, {0, 0}, {0, 10}, engine::kPointTolerance));
  engine::freeItemTree(&section);
}

}  // namespace crease_lines_test
}  // namespace
}  // namespace fold
