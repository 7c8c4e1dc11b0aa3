// The load-time line services: tight arcs against the board's caliper,
// whether a crease runs on straight along its section's path, midpoints on
// a list, and the offsets with their fallbacks.
#include "fold/creases/load_line_services.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loops.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "fold/creases/fold_queries.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace load_line_services_test {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kTol = engine::kPointTolerance;

struct List {
  Item* items = nullptr;
  List() = default;
  explicit List(Item* first) : items(first) {}
  explicit List(engine::ItemListPtr first) : items(first.release()) {}
  ~List() { engine::freeItemList(&items); }
  List(const List&) = delete;
  List& operator=(const List&) = delete;
};

// An arc of the radius about the origin from angle 0 through the sweep.
LineItem* arc(float radius, float sweep, int16_t type = 2) {
  return testkit::arcBetween({radius, 0}, {radius * std::cos(sweep), radius * std::sin(sweep)}, sweep, type);
}

class LoadLineServices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine::setNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, "CAL",
                                        1.5f),
              1);
  }
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
};

TEST_F(LoadLineServices, TightArcsAgainstTheCaliper) {
  struct Case {
    float radius;
    float sweep;
    int appended;     // copies added to the slot
    bool straight;    // the copy came back straight
  };
  const Case cases[] = {
      {2.0f, 1.5707964f, 1, false},  // 2 < 1.5 x 1.5 - 0.005: tight, long enough to keep
      {3.0f, 1.5707964f, 0, false},  // not tight
      {2.0f, 0.05f, 0, true},        // tight and 0.1 long, below a tenth of its radius
  };
  for (const Case& c : cases) {
    List source(arc(c.radius, c.sweep));
    List slot;
    List copy(splitTightArcs(workspace.get(), 0, source.items, &slot.items));
    ASSERT_NE(copy.items, nullptr);
    EXPECT_EQ(engine::countItems(slot.items), c.appended) << c.radius << " " << c.sweep;
    EXPECT_EQ(engine::countItems(copy.items), 1);
    const auto& g = static_cast<LineItem*>(copy.items)->geometry;
    EXPECT_EQ(g.radius < 0.0f, c.straight) << c.radius << " " << c.sweep;
    // Straight or not, the copy runs from the arc's start to its end.
    EXPECT_NEAR(g.start.x, c.radius, kTol);
    EXPECT_NEAR(g.end.x, c.radius * std::cos(c.sweep), kTol);
    EXPECT_NEAR(g.end.y, c.radius * std::sin(c.sweep), kTol);
    if (c.appended) {
      EXPECT_NEAR(static_cast<LineItem*>(slot.items)->geometry.radius, c.radius, kTol);
      EXPECT_NE(slot.items, source.items);
    }
  }
  List none(splitTightArcs(workspace.get(), 0, nullptr, nullptr));
  EXPECT_EQ(none.items, nullptr);
}

TEST_F(LoadLineServices, ABezierIsCheckedAsArcs) {
  // A quarter circle of radius 2 drawn as a cubic: its arcs are tight.
  auto* curve = engine::newItemOf<engine::BezierItem>();
  curve->typeCode = 2;
  const float k = 0.5523f * 2.0f;
  curve->start = {2, 0};
  curve->control1 = {2, k};
  curve->control2 = {k, 2};
  curve->end = {0, 2};
  List source(curve);
  List slot;
  List copy(splitTightArcs(workspace.get(), 0, source.items, &slot.items));
  ASSERT_NE(copy.items, nullptr);
  EXPECT_EQ(copy.items->kind, engine::ItemKind::Line);
  EXPECT_GE(engine::countItems(slot.items), 1);
  EXPECT_NEAR(engine::itemListLength(copy.items), 3.14159f, 0.02f);
}

TEST_F(LoadLineServices, MidpointsOnAList) {
  List a(testkit::line({0, 0}, {10, 0}, 1));
  List on(testkit::line({4, 0}, {6, 0}, 2));
  List print(testkit::line({4, 0}, {6, 0}, 14));
  List off(testkit::line({4, 0.01f}, {6, 0.01f}, 2));
  EXPECT_TRUE(anyMidpointOnList(a.items, on.items));
  EXPECT_FALSE(anyMidpointOnList(a.items, print.items)) << "print-image lines do not count";
  EXPECT_FALSE(anyMidpointOnList(a.items, off.items));
  // One item of several is enough.
  print.items->next = testkit::line({9, 0}, {9, 5}, 2);
  print.items->next->next = testkit::line({1, 0.001f}, {3, 0.001f}, 2);
  EXPECT_TRUE(anyMidpointOnList(a.items, print.items));
  EXPECT_FALSE(anyMidpointOnList(nullptr, on.items));
}

TEST_F(LoadLineServices, CreaseRunsOnStraightAlongItsSection) {
  // A 10 x 10 square section of creases; the crease list is its bottom side.
  engine::ItemTreeNode* root = nullptr;
  int16_t counter = 0;
  const Point2D p[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int i = 0; i < 4; ++i)
    engine::appendNumberedItem(testkit::line(p[i], p[(i + 1) % 4], 2), &root, &counter);
  List crease(testkit::line({0, 0}, {10, 0}, 2));
  List cut(testkit::line({0, 0}, {10, 0}, 1));
  EXPECT_TRUE(creaseRunsStraight(workspace.get(), root, crease.items, {5, 0}));
  EXPECT_FALSE(creaseRunsStraight(workspace.get(), root, cut.items, {5, 0})) << "not a crease";
  EXPECT_FALSE(creaseRunsStraight(workspace.get(), nullptr, crease.items, {5, 0}));
  engine::freeItemTree(&root);
}

TEST_F(LoadLineServices, SectionClassesOfALoadWalk) {
  engine::ItemWalk walk;
  walk.level = 3;
  int16_t remembered = -1;
  int16_t colour = 0;
  auto* section = engine::newItemOf<engine::SectionItem>();
  List owner(section);
  // 24 and 25 become 8 whatever the walk.
  for (int16_t cls : {24, 25}) {
    section->typeCode = cls;
    mapLoadSectionClass(workspace.get(), nullptr, section, &walk, &remembered, &colour);
    EXPECT_EQ(section->typeCode, 8);
  }
  EXPECT_EQ(remembered, -1);
  // A print-area section remembers the level below it.
  section->typeCode = 908;
  mapLoadSectionClass(workspace.get(), nullptr, section, &walk, &remembered, &colour);
  EXPECT_EQ(section->typeCode, 0);
  EXPECT_EQ(remembered, 4);
  // Met at another level nothing changes.
  section->typeCode = 1000;
  mapLoadSectionClass(workspace.get(), nullptr, section, &walk, &remembered, &colour);
  EXPECT_EQ(section->typeCode, 1000);
  // At the remembered level: class 1000 takes line type 20's stand-in colour.
  walk.level = 4;
  mapLoadSectionClass(workspace.get(), nullptr, section, &walk, &remembered, &colour);
  EXPECT_EQ(section->typeCode, colourNumberForRgb(workspace.get(), 0xFF0000));
  EXPECT_GT(section->typeCode, 1000);
  EXPECT_EQ(colour, section->typeCode);
  // A section named "L..." takes the layer stand-in colour, stroked 0.712.
  section->name[0] = 'L';
  section->typeCode = 0;
  mapLoadSectionClass(workspace.get(), nullptr, section, &walk, &remembered, &colour);
  EXPECT_EQ(section->typeCode, colourNumberForRgb(workspace.get(), 0xFF00));
  EXPECT_EQ(section->marginMode, 1);
  EXPECT_FLOAT_EQ(section->margin, 0.712f);
}

TEST_F(LoadLineServices, OffsetsWithFallback) {
  // An open run whose plain offset works: the same as the safe offset.
  List run(testkit::line({0, 0}, {10, 0}, 2));
  engine::appendItem(&run.items, testkit::line({10, 0}, {10, 10}, 2));
  List safe(engine::offsetListSafe(1.0f, engine::kOffsetSharpCorners, 1, run.items).release());
  List withFallback(offsetWithFallback(1.0f, run.items));
  ASSERT_NE(safe.items, nullptr);
  ASSERT_NE(withFallback.items, nullptr);
  ASSERT_EQ(engine::countItems(safe.items), engine::countItems(withFallback.items));
  for (const Item *s = safe.items, *w = withFallback.items; s; s = s->next, w = w->next) {
    const auto& gs = static_cast<const LineItem*>(s)->geometry;
    const auto& gw = static_cast<const LineItem*>(w)->geometry;
    EXPECT_NEAR(gs.start.x, gw.start.x, kTol);
    EXPECT_NEAR(gs.start.y, gw.start.y, kTol);
    EXPECT_NEAR(gs.end.x, gw.end.x, kTol);
    EXPECT_NEAR(gs.end.y, gw.end.y, kTol);
  }
  // The open offset lies 1 from the source all along.
  List open(offsetOpenWithFallback(1.0f, run.items));
  ASSERT_NE(open.items, nullptr);
  for (const Item* i = open.items; i; i = i->next) {
    Point2D middle;
    engine::itemMidpoint(*i, middle);
    EXPECT_NEAR(engine::nearestPointOnList(run.items, middle, nullptr, nullptr, nullptr), 1.0f, kTol);
  }
  EXPECT_EQ(offsetWithFallback(1.0f, nullptr).get(), nullptr);
  EXPECT_EQ(offsetOpenWithFallback(1.0f, nullptr).get(), nullptr);
}

}  // namespace load_line_services_test
}  // namespace
}  // namespace fold
