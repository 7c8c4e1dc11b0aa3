// Reading item references and item-list texts against a small tree: the
// path and the number of a reference and their two roundings, the tokens
// of a list with open ends, parentheses and failing paths, and number
// fields.
#include "engine/scan/item_reference_readers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../sections/tree_fixture.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/walks/item_walk.h"

namespace engine {
namespace {
namespace item_reference_readers_test {

using testing::numberedLine;
using testing::TreeWorkspace;

// Lines 200 and 300 at the top; :L1 (400) holding lines 100, 250 and 299
// and :L1:SUB (500) holding line 100.
struct ReferenceTree : TreeWorkspace {
  ItemTreeNode* l1 = nullptr;
  ItemTreeNode* sub = nullptr;
  ReferenceTree() {
    add(numberedLine(200));
    add(numberedLine(300));
    addSection("L1", 400);
    l1 = findSectionNode(root(), 400);
    for (int16_t n : {100, 250, 299}) add(numberedLine(n), l1);
    addSection("SUB", 500, l1);
    sub = findSectionNode(l1, 500);
    add(numberedLine(100, 7.0f), sub);
  }
};

TEST(ItemReferenceReader, PathNumberAndFailures) {
  ReferenceTree t;
  CurrentContextScope scope(&t.workspace, nullptr);
  struct Case {
    const char* text;
    ItemTreeNode* section;  // null: the read fails
    int16_t number;
  };
  for (const Case& c : {Case{"(L1,2.5)", t.l1, 250}, Case{"(2)", t.root(), 200}, Case{"(L1:SUB,1.00)", t.sub, 100},
                        Case{"(L1,2.994)", t.l1, 299},  // x 100 + 0.1: 299
                        Case{"(:L1,2.996)", t.l1, 299}, Case{"(,3)", t.root(), 300},
                        Case{"L1,2", nullptr, 0},        // no parentheses
                        Case{"(NOPE,2)", nullptr, 0},    // no such section
                        Case{"(L1,9)", nullptr, 0},      // no such item
                        Case{"(L1,)", nullptr, 0}}) {    // no number
    SectionCursor cursor;
    Item* item = nullptr;
    const int ok = parseItemReference(&t.workspace, nullptr, c.text, &cursor, &item);
    EXPECT_TRUE(engineStatus().statusCode.isBlank()) << c.text;
    if (!c.section) {
      EXPECT_EQ(ok, 0) << c.text;
      EXPECT_EQ(item, nullptr) << c.text;
      continue;
    }
    ASSERT_EQ(ok, 1) << c.text;
    ASSERT_NE(item, nullptr) << c.text;
    EXPECT_EQ(item->number, c.number) << c.text;
    EXPECT_EQ(cursor.section, c.section) << c.text;
    freeItem(&item);
  }
  // A number text longer than 255 characters is refused.
  Item* item = nullptr;
  SectionCursor cursor;
  EXPECT_EQ(parseItemReference(&t.workspace, nullptr, "(L1," + std::string(256, '0') + "1)", &cursor, &item), 0);
  EXPECT_EQ(parseItemReference(&t.workspace, nullptr, "(L1," + std::string(254, '0') + "1)", &cursor, &item), 1);
  freeItem(&item);
  // A view's target cursor is where a path starts.
  std::unique_ptr<EngineView> view(newEngineView());
  view->targetCursor.workspace = &t.workspace;
  view->targetCursor.section = t.l1;
  ASSERT_EQ(parseItemReference(&t.workspace, view.get(), "(SUB,1)", &cursor, &item), 1);
  EXPECT_EQ(cursor.section, t.sub);
  freeItem(&item);
}

using Ranges = std::vector<std::pair<int, int>>;

std::vector<std::pair<ItemTreeNode*, Ranges>> entriesOf(const ItemListEntry* list) {
  std::vector<std::pair<ItemTreeNode*, Ranges>> out;
  for (const ItemListEntry* e = list; e; e = e->next) {
    Ranges ranges;
    for (const NumberRange* r = e->ranges; r; r = r->next) ranges.push_back({r->first, r->last});
    out.push_back({e->cursor.section, ranges});
  }
  return out;
}

TEST(ItemListReader, TokensRangesAndOpenEnds) {
  ReferenceTree t;
  CurrentContextScope scope(&t.workspace, nullptr);
  ItemTreeNode* root = t.root();
  struct Case {
    const char* text;
    std::vector<std::pair<ItemTreeNode*, Ranges>> entries;
  };
  const std::vector<Case> cases = {
      {"L1,1..3,5  2..", {{t.l1, {{100, 300}, {500, 500}}}, {root, {{200, 30001}}}}},
      {"5,7..", {{root, {{500, 30001}, {700, 30001}}}}},
      {"..3,4", {{root, {{0, 300}, {0, 400}}}}},
      {"1..", {{root, {{100, 30001}}}}},
      {"(2)..(5)", {{root, {{200, 500}}}}},
      {"(L1:SUB,1..2.5)", {{t.sub, {{100, 250}}}}},
      {":L1,2.996 ^", {{t.l1, {{300, 300}}}}},  // x 100 + 0.5; "^" above the root fails and ends the list
      {"\tL1,2\x01\x01", {{t.l1, {{200, 200}}}}},
  };
  for (const Case& c : cases) {
    ItemListEntry* list = nullptr;
    const int failed = parseItemListText(&t.workspace, c.text, &list, false, false);
    EXPECT_EQ(failed, std::string(c.text).find('^') != std::string::npos ? 1 : 0) << c.text;
    EXPECT_TRUE(engineStatus().statusCode.isBlank()) << c.text;
    EXPECT_EQ(entriesOf(list), c.entries) << c.text;
    releaseItemList(&list);
  }
}

TEST(ItemListReader, AFailingPathStopsOrIsSkippedAndAppendKeepsTheList) {
  ReferenceTree t;
  CurrentContextScope scope(&t.workspace, nullptr);
  ItemListEntry* list = nullptr;
  EXPECT_EQ(parseItemListText(&t.workspace, "1 NOPE,2 3", &list, false, false), 1);
  EXPECT_EQ(entriesOf(list), (std::vector<std::pair<ItemTreeNode*, Ranges>>{{t.root(), {{100, 100}}}}));
  EXPECT_EQ(parseItemListText(&t.workspace, "NOPE,2 3", &list, true, true), 1);
  EXPECT_EQ(entriesOf(list),
            (std::vector<std::pair<ItemTreeNode*, Ranges>>{{t.root(), {{100, 100}}}, {t.root(), {{300, 300}}}}));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // A code the caller had is neither read nor withdrawn.
  engineStatus().statusCode.set("UIDMIS");
  EXPECT_EQ(parseItemListText(&t.workspace, "L1,4 NOPE", &list, false, true), 1);
  EXPECT_EQ(engineStatus().statusCode, "UIDMIS");
  engineStatus().statusCode.clear();
  EXPECT_EQ(parseItemListText(&t.workspace, "L1,4", &list, false, false), 0);  // emptied first
  EXPECT_EQ(entriesOf(list), (std::vector<std::pair<ItemTreeNode*, Ranges>>{{t.l1, {{400, 400}}}}));
  releaseItemList(&list);
}

// The items a walk yields, as "section:number" (the top section is ""),
// SECTION and END items left out.
std::string yielded(ItemWalk** walk, int count = 100) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    Item* item = nextWalkItem(walk);
    if (!item) break;
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) {  // new: the caller's
      freeItem(&item);
      --i;
      continue;
    }
    const ItemTreeNode* section = walkCurrentSection(*walk);
    std::string name = section && section->record ? std::string(section->record->name.data(), 10) : "";
    name.erase(name.find_last_not_of(' ') + 1);
    out += (out.empty() ? "" : " ") + name + ":" + std::to_string(item->number);
  }
  return out;
}

TEST(ItemReferenceReader, SeekingMovesARunningWalk) {
  ReferenceTree t;
  CurrentContextScope scope(&t.workspace, nullptr);
  SectionCursor start;
  initSectionCursor(t.root(), &start);
  ItemWalk* walk = nullptr;
  auto restart = [&] {
    if (walk) endItemWalk(&walk);
    startItemWalk(start, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false, &walk);
  };
  restart();
  EXPECT_EQ(yielded(&walk), ":200 :300 L1:100 L1:250 L1:299 SUB:100");

  // Inside L1: the entry at or below 2.60 is 2.50; the walk goes on after it.
  restart();
  EXPECT_EQ(yielded(&walk, 3), ":200 :300 L1:100");
  EXPECT_EQ(seekWalkToReference(&t.workspace, "(:L1,2.6)", walk), 1);
  EXPECT_EQ(walkCurrentNumber(walk), 250);
  EXPECT_EQ(yielded(&walk), "L1:299 SUB:100");

  // From inside SUB back to L1: SUB's level is left and entered again.
  restart();
  EXPECT_EQ(yielded(&walk, 6), ":200 :300 L1:100 L1:250 L1:299 SUB:100");
  EXPECT_EQ(seekWalkToReference(&t.workspace, "(:L1,1.00)", walk), 1);
  EXPECT_EQ(yielded(&walk), "L1:250 L1:299 SUB:100");

  // A sub-section entry is taken whole: the walk goes on after it.
  restart();
  EXPECT_EQ(yielded(&walk, 3), ":200 :300 L1:100");
  EXPECT_EQ(seekWalkToReference(&t.workspace, "(:L1,5)", walk), 1);
  EXPECT_EQ(yielded(&walk), "");

  // Refused texts, paths, numbers and sections the walk is not in leave the
  // walk and the status alone.
  restart();
  EXPECT_EQ(yielded(&walk, 3), ":200 :300 L1:100");
  const std::string longNumber = "(:L1," + std::string(131, '1') + "1)";
  for (const std::string text : {"(:L1,0.5)", "(L1,)", "(1.0)", ":L1,1)", "(:(L1,1)", "(:L1,1",
                                 "(:NOPE,1)", "(:L1:SUB,1)", "(,2.0)", longNumber.c_str()}) {
    EXPECT_EQ(seekWalkToReference(&t.workspace, text, walk), 0) << text;
    EXPECT_TRUE(engineStatus().statusCode.isBlank()) << text;
  }
  EXPECT_EQ(yielded(&walk), "L1:250 L1:299 SUB:100");
  EXPECT_EQ(walk, nullptr);
  EXPECT_EQ(seekWalkToReference(&t.workspace, "(:L1,1)", walk), 0);  // no walk
}

TEST(ItemReferenceReader, NumberFields) {
  EXPECT_DOUBLE_EQ(parseFloatField("AB12.5)", 2, 5), 12.5);
  EXPECT_DOUBLE_EQ(parseFloatField("AB12.5)", 2, 3), 12.0);
  EXPECT_DOUBLE_EQ(parseFloatField("X" + std::string(20, '1'), 1, 20), 11111111111111111111.0);
  EXPECT_DOUBLE_EQ(parseFloatField("X" + std::string(21, '1'), 1, 21), 0.0);  // more than 20
  EXPECT_DOUBLE_EQ(parseFloatField("ABC", 0, 2), 0.0);
  EXPECT_DOUBLE_EQ(parseFloatField("12", 0, 5), 0.0);  // past the text
}

}  // namespace item_reference_readers_test
}  // namespace
}  // namespace engine
