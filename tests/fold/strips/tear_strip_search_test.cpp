// Strips marked by perforation or partial-cut arcs across a panel: found
// when their ends rest on creases or they are clearly bent, their lines
// taken off the folds.
#include "fold/strips/tear_strip_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/tree_build.h"
#include "fold/outlines/enclosing_loop.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace tear_strip_search_test {

using engine::Item;
using engine::Point2D;

using testkit::line;

std::vector<int16_t> types(const Item* list) {
  std::vector<int16_t> out;
  for (; list; list = list->next) out.push_back(list->typeCode);
  return out;
}

std::vector<int16_t> layers(const Item* list) {
  std::vector<int16_t> out;
  for (; list; list = list->next) out.push_back(list->pen);
  return out;
}

// A panel 100 x 60: cuts along its bottom and top in the part section,
// creases along its sides in the crease list.
struct Panel {
  engine::testing::TreeWorkspace part;
  Item* creases = nullptr;
  Item* others = nullptr;
  Item* tears = nullptr;
  Item* specialRules = nullptr;
  Item* strips = nullptr;
  explicit Panel(int16_t sides = 2, int16_t ends = 1) {
    part.add(line({0, 0}, {100, 0}, ends));
    part.add(line({100, 60}, {0, 60}, ends));
    creases = line({0, 0}, {0, 60}, sides);
    engine::appendItem(&creases, line({100, 0}, {100, 60}, sides));
  }
  ~Panel() {
    for (Item** list : {&creases, &others, &tears, &specialRules, &strips}) engine::freeItemList(list);
  }
  int find() {
    return findTearStrips(&part.workspace, part.root(), &creases, &tears, &others, &specialRules, &strips);
  }
};

TEST(FindTearStrips, ArcsAcrossAPanelBetweenCreasesAreStrips) {
  // Two arcs from crease to crease, sagging 2 below their chords.
  const float sweep = 4.0f * std::atan(2.0f * 2.0f / 100.0f);
  for (int16_t type : {int16_t{3}, int16_t{4}}) {
    SCOPED_TRACE(type);
    Panel p;
    engine::appendItem(&p.creases, testkit::arcBetween({0, 20}, {100, 20}, sweep, type));
    engine::appendItem(&p.creases, testkit::arcBetween({0, 35}, {100, 35}, sweep, type));
    EXPECT_EQ(p.find(), type == 3 ? kPerforatedStrips : kPartialCutStrips);
    // The panel's creases stay; the strip lines move to the other lines,
    // marked, and copies make the strip list.
    EXPECT_EQ(types(p.creases), (std::vector<int16_t>{2, 2}));
    EXPECT_EQ(types(p.others), (std::vector<int16_t>{type, type}));
    EXPECT_EQ(layers(p.others), (std::vector<int16_t>{6, 6}));
    EXPECT_EQ(types(p.strips), (std::vector<int16_t>{type, type}));
    EXPECT_EQ(p.specialRules, nullptr);
  }
}

TEST(FindTearStrips, NoSearchOrNoStrip) {
  const float shallow = 4.0f * std::atan(2.0f * 1.0f / 60.0f);
  const float halfTurn = 3.14159265f;
  struct Case {
    const char* what;
    Point2D from, to;
    float sweep;
    bool tearLine;
    int16_t layer;
    int result;
    int16_t sides = 2;
    int16_t ends = 1;  // the line type of the panel's bottom and top
  };
  const Case cases[] = {
      {"straight perforations start no search", {0, 20}, {100, 20}, 0.0f, false, 0, 0},
      {"a part with tear lines is not searched", {0, 20}, {100, 20}, 0.1f, true, 0, 0},
      {"nor one with marked strip sides", {0, 20}, {100, 20}, 0.1f, false, 3, 0},
      {"a shallow arc from cut to cut", {50, 0}, {50, 60}, shallow, false, 0, 0},
      {"a shallow arc between sides that are not creases", {0, 30}, {100, 30}, shallow, false, 0, 0, 13},
      {"a shallow arc between creases running from cut to cut",
       {0, 20},
       {100, 20},
       shallow,
       false,
       0,
       kPerforatedStrips},
      // With creases all round, the sides lead to no other line: they are no
      // fold lines.
      {"a shallow arc in a ring of creases", {0, 20}, {100, 20}, shallow, false, 0, 0, 2, 2},
      {"a half circle standing on the cut", {70, 0}, {30, 0}, halfTurn, false, 0, kPerforatedStrips},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Panel p(c.sides, c.ends);
    Item* strip = c.sweep == 0.0f ? line(c.from, c.to, 3) : testkit::arcBetween(c.from, c.to, c.sweep, 3);
    if (c.layer) {
      strip->pen = c.layer;
      p.others = strip;
    } else {
      engine::appendItem(&p.creases, strip);
    }
    if (c.tearLine) p.tears = line({0, 50}, {100, 50}, 205);
    EXPECT_EQ(p.find(), c.result);
    if (c.result == 0) {
      EXPECT_EQ(p.strips, nullptr);
      EXPECT_EQ(types(p.creases).size(), c.layer ? 2u : 3u);
    } else {
      EXPECT_EQ(types(p.creases), (std::vector<int16_t>{2, 2}));
      EXPECT_EQ(types(p.strips), (std::vector<int16_t>{3}));
    }
  }
}

TEST(FindEnclosingLoop, TheSmallestRegionAroundThePointCounterClockwise) {
  // Two squares side by side sharing the line x = 10.
  engine::testing::TreeWorkspace ws;
  Item* list = line({0, 0}, {10, 0}, 1);
  engine::appendItem(&list, line({10, 0}, {20, 0}, 1));
  engine::appendItem(&list, line({20, 0}, {20, 10}, 1));
  engine::appendItem(&list, line({20, 10}, {10, 10}, 1));
  engine::appendItem(&list, line({10, 10}, {0, 10}, 1));
  engine::appendItem(&list, line({0, 10}, {0, 0}, 1));
  engine::appendItem(&list, line({10, 0}, {10, 10}, 2));
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTreeIn(&ws.workspace, &list, 0, &tree);
  for (Point2D p : {Point2D{13, 4}, Point2D{2, 8}, Point2D{9, 5}}) {
    const engine::ItemListPtr loop = findEnclosingLoop(tree, p);
    ASSERT_NE(loop.get(), nullptr);
    EXPECT_NEAR(engine::itemListSignedArea(loop.get()), 100.0, 0.01);
  }
  engine::freeItemTree(&tree);
}

}  // namespace tear_strip_search_test
}  // namespace
}  // namespace fold
