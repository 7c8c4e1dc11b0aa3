// The counter-plate mode end to end and its finishing steps: crease-end
// paths, insert loops, slot clearance, smoothing, region finishing and the
// result, with settings filled in by the tests.
#include "engine/kernel/cp_regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cp_fixture.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/cp_channels.h"
#include "engine/kernel/cp_crease_ends.h"
#include "engine/kernel/cp_insert_loops.h"
#include "engine/kernel/cp_settings.h"
#include "engine/kernel/cp_smoothing.h"
#include "engine/kernel/cp_tool_points.h"
#include "engine/kernel/region_offsets.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace cp_regions_test {
namespace {

struct CpRegions : ::testing::Test {
  void SetUp() override { resetCpSettings(); }
  void TearDown() override { resetCpSettings(); }
  CpSettings& cp = cpSettings();
};

const SegmentGeom& geom(const Item* item) {
  return asLine(item)->geometry;
}
const SegmentGeom& lastGeom(const Item* list) {
  while (list->next) list = list->next;
  return geom(list);
}

constexpr float kTol = engine::kPointTolerance;


void fill(CpSettings& cp) {
  cp_fixture::fillSettings(cp);
}
Item* design(CpSettings& cp) {
  return cp_fixture::sampleDesign(cp);
}

bool near(Point2D p, float x, float y) { return testkit::pointsNear(p, {x, y}, kTol); }

bool within(const Item* i, float x0, float y0, float x1, float y1) {
  const SegmentGeom& g = geom(i);
  for (Point2D p : {g.start, g.end})
    if (p.x < x0 - kTol || p.x > x1 + kTol || p.y < y0 - kTol || p.y > y1 + kTol) return false;
  return true;
}

// The small design end to end: the crease-end path where the loop runs
// through the channel (102, pen 3, the end-path offset inside the edge),
// the slot shape round the slot line (103, pen 4) with its end crosses
// (102, pen 4) pulled out by the end-path offset, the periphery loop 3
// inside (103, pen 4) with the channel outline's end (the channel's type)
// filling its crease-end run. The region along the design itself and the
// one round the insert piece (no channel inside) are dropped.
TEST_F(CpRegions, SmallDesignToolPaths) {
  fill(cp);
  const ItemListPtr source(design(cp));
  Item* result = nullptr;
  offsetByRegions(0.0f, 1, 0, 1, source.get(), &result);
  const ItemListPtr owned(result);
  int creaseEnds = 0;
  int slotCrosses = 0;
  int slotShape = 0;
  int periphery = 0;
  int fills = 0;
  for (const Item* i = result; i; i = i->next) {
    const SegmentGeom& g = geom(i);
    if (i->typeCode == kCreaseEndToolType && i->pen == kHeldAtMinimumPen) {
      ++creaseEnds;
      EXPECT_TRUE(near(g.start, 0.3f, 30.8f) && near(g.end, 0.3f, 29.2f));
    } else if (i->typeCode == kCreaseEndToolType && i->pen == kFreePen) {
      ++slotCrosses;
      EXPECT_TRUE((near(g.start, 64.7f, 15.8f) && near(g.end, 64.7f, 14.2f)) ||
                  (near(g.start, 85.3f, 14.2f) && near(g.end, 85.3f, 15.8f)));
    } else if (i->typeCode == kPeripheryToolType && i->pen == kFreePen) {
      if (within(i, 64.0f, 12.0f, 86.0f, 18.0f)) {
        ++slotShape;
      } else {
        ++periphery;
        EXPECT_TRUE(within(i, 1.3f, 3.0f, 97.0f, 57.0f)) << g.start.x << "," << g.start.y;
      }
    } else if (i->typeCode == 2) {
      ++fills;
      EXPECT_TRUE(within(i, -0.77f, 29.2f, 1.3f, 30.8f)) << g.start.x << "," << g.start.y;
    } else {
      ADD_FAILURE() << "line type " << i->typeCode << " pen " << i->pen;
    }
    EXPECT_FALSE(within(i, 39.0f, 4.0f, 51.0f, 6.0f)) << "the insert piece's region";
  }
  EXPECT_EQ(creaseEnds, 1);
  EXPECT_EQ(slotCrosses, 2);
  EXPECT_EQ(slotShape, 8);
  EXPECT_GE(periphery, 8);
  EXPECT_GE(fills, 2);
  // The periphery's straight sides lie 3 inside the rectangle.
  int sides = 0;
  for (const Item* i = result; i; i = i->next) {
    const SegmentGeom& g = geom(i);
    if (i->typeCode != kPeripheryToolType || g.radius > 0.0f || g.length < 40.0f) continue;
    EXPECT_TRUE(std::fabs(g.start.y - 3) < kTol || std::fabs(g.start.y - 57) < kTol ||
                std::fabs(g.start.x - 97) < kTol);
    ++sides;
  }
  EXPECT_EQ(sides, 3);
  EXPECT_EQ(cp.channels, nullptr);
  EXPECT_EQ(cp.insertLoops, nullptr);
  EXPECT_EQ(cp.slotItems, nullptr);
}

// Skipping the channel outlines: no fill, the crease-end run's periphery
// stays typed 103, the slot ends are square.
TEST_F(CpRegions, SkipChannelOutlines) {
  fill(cp);
  cp.skipChannelOutlines = 1;
  const ItemListPtr source(design(cp));
  Item* result = nullptr;
  offsetByRegions(0.0f, 1, 0, 1, source.get(), &result);
  const ItemListPtr owned(result);
  ASSERT_NE(result, nullptr);
  for (const Item* i = result; i; i = i->next) {
    EXPECT_NE(i->typeCode, 2);
    EXPECT_TRUE(i->typeCode == kPeripheryToolType || i->typeCode == kCreaseEndToolType) << i->typeCode;
    EXPECT_EQ(i->pen, kFreePen);
  }
}

// Where nearly consecutive items meet: a gap below 0.1 reach at its middle,
// none above 1.4 reach, a crossing within reach at the crossing.
TEST_F(CpRegions, MeetingPoints) {
  struct Case {
    Point2D x0, x1, y0, y1;
    float reach;
    bool met;
    Point2D at;
  } cases[] = {
      {{0, 0}, {10, 0}, {10.05f, 0}, {20, 0}, 1.0f, true, {10.025f, 0}},
      {{0, 0}, {10, 0}, {12, 0}, {20, 0}, 1.0f, false, {}},
      {{0, 0}, {10, 0}, {9, -1}, {9, 5}, 2.0f, true, {9, 0}},
  };
  for (const Case& c : cases) {
    const ItemPtr x(makeLine(c.x0, c.x1));
    const ItemPtr y(makeLine(c.y0, c.y1));
    const MeetingPoint m = meetingPoint(*asLine(x.get()), *asLine(y.get()), c.reach);
    EXPECT_EQ(m.met, c.met) << c.y0.x;
    if (c.met) {
      EXPECT_TRUE(near(m.point, c.at.x, c.at.y)) << m.point.x << "," << m.point.y;
    }
  }
}

// A short step between two long items is taken out where they meet; with
// every setting 0 the reach is 0 and nothing is taken out.
TEST_F(CpRegions, ZigZagsMeet) {
  for (float w : {0.0f, 1.0f}) {
    cp.offset = w;
    Item* run = makeLine({0, 0}, {10, 0});
    appendItem(&run, makeLine({10, 0}, {10, 0.1f}));
    appendItem(&run, makeLine({10, 0.1f}, {20, 0.1f}));
    bool changed = false;
    smoothZigZags(nullptr, w, 0.1f * w, &run, &changed);
    const ItemListPtr owned(run);
    EXPECT_EQ(changed, w > 0.0f);
    ASSERT_EQ(countItems(run), w > 0.0f ? 2 : 3);
    if (w > 0.0f) {
      EXPECT_TRUE(near(geom(run).end, 10, 0.05f));
      EXPECT_TRUE(near(geom(run->next).start, 10, 0.05f));
    }
  }
}

// The chord meets the item before it only where the crossing lies in its
// first half; otherwise nothing moves.
TEST_F(CpRegions, MeetChord) {
  cp.channelWidth = 1.0f;
  for (float x : {2.0f, 8.0f}) {
    const ItemPtr a(makeLine({x, -5}, {x, -1}));
    const ItemPtr b(makeLine({x, -1}, {0, 0}));
    const ItemPtr c(makeLine({0, 0}, {10, 0}));
    cpMeetChord(1, *asLine(a.get()), *asLine(b.get()), *asLine(c.get()));
    if (x < 5.0f) {
      EXPECT_TRUE(near(geom(b.get()).end, x, 0));
      EXPECT_TRUE(near(geom(c.get()).start, x, 0));
    } else {
      EXPECT_TRUE(near(geom(b.get()).end, 0, 0));
      EXPECT_TRUE(near(geom(c.get()).start, 0, 0));
    }
  }
}

// A chord past a circle goes round it on its right: tangent lines from the
// chord's ends and an arc of the circle's radius between the tangent points.
TEST_F(CpRegions, DetourAroundACircle) {
  Item* chord = makeLine({0, 0}, {20, 0});
  Item* circles = makeCircle({10, 1}, 4.0f, 1);
  detourAroundCircles(&chord, &circles);
  const ItemListPtr owned(chord);
  const ItemListPtr ownedCircles(circles);
  ASSERT_EQ(countItems(chord), 3);
  const std::vector<const Item*> p = {chord, chord->next, chord->next->next};
  EXPECT_TRUE(near(geom(p[0]).start, 0, 0));
  EXPECT_TRUE(near(geom(p[2]).end, 20, 0));
  EXPECT_NEAR(geom(p[1]).radius, 2.0f, kTol);
  for (Point2D t : {geom(p[0]).end, geom(p[2]).start}) {
    // On the circle, the tangent line square to the radius there, below the
    // chord's direction of travel.
    EXPECT_NEAR(std::hypot(t.x - 10, t.y - 1), 2.0f, kTol);
    EXPECT_LT(t.y, 1.0f);
  }
  const Point2D t1 = geom(p[0]).end;
  EXPECT_NEAR(t1.x * (t1.x - 10) + t1.y * (t1.y - 1), 0.0f, 0.01f);
  const Point2D t2 = geom(p[2]).start;
  EXPECT_NEAR((t2.x - 20) * (t2.x - 10) + t2.y * (t2.y - 1), 0.0f, 0.01f);
  EXPECT_TRUE(near(geom(p[1]).start, t1.x, t1.y) && near(geom(p[1]).end, t2.x, t2.y));
}

// Collinear items join the first one's group, reversed to run its way and
// sorted along it; equal starts keep their order, items off the line stay.
TEST_F(CpRegions, CollinearGroups) {
  Item* list = makeLine({0, 0}, {10, 0});
  LineItem* a = makeLine({2, 0}, {3, 0});
  a->typeCode = 1;
  LineItem* b = makeLine({2, 0}, {4, 0});
  b->typeCode = 2;
  appendItem(&list, makeLine({6, 0.05f}, {5, 0.05f}));
  appendItem(&list, a);
  appendItem(&list, makeLine({0, 5}, {1, 5}));
  appendItem(&list, b);
  Item* group = nullptr;
  sortCollinearItems(&list, 0.1f, &group);
  const ItemListPtr ownedList(list);
  const ItemListPtr ownedGroup(group);
  ASSERT_EQ(countItems(group), 4);
  ASSERT_EQ(countItems(list), 1);
  EXPECT_TRUE(near(geom(list).start, 0, 5));
  const std::vector<const Item*> g = {group, group->next, group->next->next, group->next->next->next};
  EXPECT_TRUE(near(geom(g[0]).start, 0, 0));
  EXPECT_EQ(g[1]->typeCode, 1);
  EXPECT_EQ(g[2]->typeCode, 2);
  EXPECT_TRUE(near(geom(g[3]).start, 5, 0.05f) && near(geom(g[3]).end, 6, 0.05f));
}

// The double items of the design: one between two channel items joins them
// and becomes a slot line (105 with the grain while shorter than the slot
// length limit, else a slot item of width share 255); one with only one end
// on a channel stays; without channel items nothing changes.
TEST_F(CpRegions, DoubleItemsBecomeSlots) {
  struct Case {
    float limit;
    bool channels;
    Point2D a, b;
    int withGrain, slots, sourceLeft;
  } cases[] = {
      {12.0f, true, {5, 0}, {15, 0}, 1, 0, 0},
      {5.0f, true, {5, 0}, {15, 0}, 0, 1, 0},
      {12.0f, true, {5, 0}, {5, 8}, 0, 0, 2},
      {12.0f, false, {5, 0}, {15, 0}, 0, 0, 2},
  };
  for (const Case& c : cases) {
    resetCpSettings();
    cp.slotLengthLimit = c.limit;
    cp.grainTolerance = 0.1f;
    if (c.channels) {
      cp.scratch = testkit::line({0, 0}, {10, 0}, 2);
      appendItem(&cp.scratch, testkit::line({10, 0}, {20, 0}, 2));
    }
    Item* source = testkit::line(c.a, c.b, 2);
    appendItem(&source, testkit::line(c.b, c.a, 2));
    Item* channels = nullptr;
    collectChannelItems(&source, &channels);
    const ItemListPtr ownedSource(source);
    const ItemListPtr ownedChannels(channels);
    EXPECT_EQ(countItems(cp.withGrainSlots), c.withGrain) << c.limit << c.b.y;
    EXPECT_EQ(countItems(cp.slotItems), c.slots) << c.limit << c.b.y;
    EXPECT_EQ(countItems(source), c.sourceLeft) << c.limit << c.b.y;
    if (c.withGrain) {
      EXPECT_EQ(cp.withGrainSlots->typeCode, 105);
      // The two channel items became one, the second taken out.
      const Item* joined = channels;
      EXPECT_TRUE(near(geom(joined).end, 20, 0));
      EXPECT_EQ(joined->next->typeCode, kTakenOutLineType);
    }
    if (c.slots) {
      EXPECT_EQ(asLine(cp.slotItems)->marker, 255);
    }
  }
}

// Skipping the channel outlines, the fill only retypes the loop as a
// periphery path.
TEST_F(CpRegions, FillWithoutChannelOutlines) {
  cp.skipChannelOutlines = 1;
  Item* loop = testkit::polygon({{0, 0}, {4, 0}, {4, 3}}, kCreaseEndToolType);
  asLine(loop)->marker = 9;
  Item* removed = nullptr;
  cpFillGapRuns(nullptr, &loop, false, &removed);
  const ItemListPtr owned(loop);
  EXPECT_EQ(removed, nullptr);
  ASSERT_EQ(countItems(loop), 3);
  for (const Item* i = loop; i; i = i->next) {
    EXPECT_EQ(i->typeCode, kPeripheryToolType);
    EXPECT_EQ(i->pen, kFreePen);
    EXPECT_EQ(asLine(i)->marker, 0);
  }
}

// The refinement of tool points ends for a sample step of 0 (nothing to
// refine) and for a tiny one (no two points nearer than 0.005).
TEST_F(CpRegions, RefinementIsBounded) {
  const ItemPtr line(makeLine({0, 0}, {10, 0}));
  for (float step : {0.0f, 1e-6f, 2.0f}) {
    cp.sampleStep = step;
    CpToolPoint* first = newCpToolPoint();
    CpToolPoint* last = newCpToolPoint();
    cpToolPoint(line.get(), *asLine(line.get()), 0.0f, first);
    cpToolPoint(line.get(), *asLine(line.get()), 10.0f, last);
    first->next = last;
    cpRefineSamples(first);
    int count = 0;
    float least = 1e9f;
    for (const CpToolPoint* r = first; r; r = r->next) {
      ++count;
      if (r->next) least = std::min(least, r->next->along - r->along);
    }
    freeCpToolPoints(&first);
    if (step == 0.0f) {
      EXPECT_EQ(count, 2);
    }
    if (step == 2.0f) {
      EXPECT_EQ(count, 9);  // 10 halved until 1.25 apart
    }
    EXPECT_GE(least, engine::kPointTolerance / 2.0f) << step;
    EXPECT_LE(count, 4097) << step;
  }
}

// A path is cut where a channel item's end comes within the reach of it
// (the piece before the cut marked 0); with a reach of 0 only an end lying
// on the path cuts it.
TEST_F(CpRegions, PathTrimmedAtChannelEnds) {
  for (float g : {1.0f, 0.0f}) {
    Item* path = makeLine({0, 0}, {10, 0});
    appendItem(&path, makeLine({10, 0}, {20, 0}));
    const ItemListPtr channels(makeLine({6, 0.5f}, {6, 5}));
    bool found = false;
    Item* hit = nullptr;
    trimPathAtChannel(&path, channels.get(), g, &found, &hit);
    const ItemListPtr owned(path);
    EXPECT_EQ(found, g > 0.0f);
    if (!found) {
      EXPECT_EQ(countItems(path), 2);
      continue;
    }
    ASSERT_EQ(hit, path);
    EXPECT_EQ(hit->typeCode, kPathCutMark);
    EXPECT_TRUE(near(geom(hit).end, 6, 0));
    EXPECT_EQ(countItems(path), 3);
  }
}

// A crease-end path moves the end-path offset to its left; with an offset of
// 0 it stays.
TEST_F(CpRegions, CreaseEndPathOffset) {
  for (float po : {0.0f, 0.5f}) {
    cp.endPathOffset = po;
    CreaseEndPath* e = newCreaseEndPath();
    e->items = makeLine({0, 0}, {10, 0});
    offsetCreaseEndPath(*e);
    ASSERT_NE(e->items, nullptr);
    EXPECT_TRUE(near(geom(e->items).start, 0, po)) << po;
    EXPECT_TRUE(near(lastGeom(e->items).end, 10, po)) << po;
    freeCreaseEndPaths(&e);
    EXPECT_EQ(e, nullptr);
  }
}

// A window in the design gets its own periphery loop 3 round it, which lies
// inside the outer one and stays a loop of its own.
TEST_F(CpRegions, WindowKeepsItsOwnLoop) {
  fill(cp);
  Item* d = design(cp);
  appendItemChain(testkit::polygon({{40, 35}, {40, 50}, {60, 50}, {60, 35}}), &d);
  const ItemListPtr source(d);
  Item* result = nullptr;
  offsetByRegions(0.0f, 1, 0, 1, source.get(), &result);
  const ItemListPtr owned(result);
  int round = 0;
  for (const Item* i = result; i; i = i->next) {
    if (i->typeCode != kPeripheryToolType || !within(i, 36.9f, 31.9f, 63.1f, 53.1f)) continue;
    ++round;
    // Outside the window, 3 from it but where the smoothing bends it a
    // little nearer.
    const SegmentGeom& g = geom(i);
    for (Point2D p : {g.start, g.end}) {
      const float dx = std::max({40.0f - p.x, 0.0f, p.x - 60.0f});
      const float dy = std::max({35.0f - p.y, 0.0f, p.y - 50.0f});
      EXPECT_NEAR(std::hypot(dx, dy), 3.0f - 0.05f, 0.06f) << p.x << "," << p.y;
    }
  }
  EXPECT_GE(round, 4);
}

// Settings that reach the less used steps (a circle to keep clear of, end
// marks, the insert extension modes, no end-path offset, a window with a
// channel through it) give finite tool paths of the CP line types only.
TEST_F(CpRegions, SettingVariantsStaySound) {
  struct Variant {
    const char* name;
    void (*apply)(CpSettings&, Item**);
  } variants[] = {
      {"circle",
       [](CpSettings& c, Item**) {
         c.circles = makeCircle({50, 55}, 6.0f, 1);
       }},
      {"end marks", [](CpSettings& c, Item**) { c.markPathEnds = 1; }},
      {"extension 0", [](CpSettings& c, Item**) { c.insertExtensionMode = 0; }},
      {"extension 2",
       [](CpSettings& c, Item**) {
         c.insertExtensionMode = 2;
         c.insertExtensionLimit = 10.0f;
       }},
      {"no end offset", [](CpSettings& c, Item**) { c.endPathOffset = 0.0f; }},
      {"window channel",
       [](CpSettings& c, Item** d) {
         appendItemChain(testkit::polygon({{40, 35}, {40, 50}, {60, 50}, {60, 35}}), d);
         appendItem(&c.scratch, testkit::line({30, 42}, {50, 42}, 2));
       }},
      {"bulges",
       [](CpSettings& c, Item**) {
         c.bulgeLimit = 5.0f;
         c.offset = 6.0f;
       }},
  };
  for (const Variant& v : variants) {
    resetCpSettings();
    fill(cp);
    Item* d = design(cp);
    v.apply(cp, &d);
    const ItemListPtr source(d);
    Item* result = nullptr;
    offsetByRegions(0.0f, 1, 0, 1, source.get(), &result);
    const ItemListPtr owned(result);
    EXPECT_NE(result, nullptr) << v.name;
    for (const Item* i = result; i; i = i->next) {
      const SegmentGeom& g = geom(i);
      for (float x : {g.start.x, g.start.y, g.end.x, g.end.y, g.length, g.sweep})
        ASSERT_TRUE(std::isfinite(x)) << v.name;
      EXPECT_TRUE(within(i, -2.0f, -2.0f, 102.0f, 62.0f)) << v.name << " " << g.start.x << "," << g.start.y;
      EXPECT_TRUE(i->typeCode == kPeripheryToolType || i->typeCode == kCreaseEndToolType || i->typeCode == 2)
          << v.name << " line type " << i->typeCode;
    }
  }
}
}  // namespace
}  // namespace cp_regions_test
}  // namespace engine
