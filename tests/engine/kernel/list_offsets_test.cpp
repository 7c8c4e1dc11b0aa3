// List offsets with their corners rebuilt and the assembly of offset runs,
// on small lists whose results are worked out by hand (the shapes against
// shapely are in numpy/list_offset_check.py).
#include "engine/kernel/list_offsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/offset_assembly.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace list_offsets_test {

// A record that owns item lists cannot be copied: a copy would free them twice.
static_assert(!std::is_copy_constructible_v<RunRecord> && !std::is_copy_assignable_v<RunRecord>);

constexpr float kTol = engine::kPointTolerance;
constexpr float kPi = 3.14159265f;

Item* chain(const std::vector<Point2D>& p) {
  return testkit::path(p, testkit::kMadeLineType);
}

Item* polygon(std::vector<Point2D> p) {
  p.push_back(p.front());
  return chain(p);
}

const SegmentGeom& geom(const Item* item) { return asLine(item)->geometry; }

bool near(Point2D p, float x, float y) { return testkit::pointsNear(p, {x, y}, kTol); }

// Runs of the list: (start, end, closed) for each stretch of connected items.
struct PathRun {
  Point2D start;
  Point2D end;
  bool closed;
};
std::vector<PathRun> runsOf(const Item* list) {
  std::vector<PathRun> out;
  for (const Item* at = list; at; at = at->next) {
    const bool joins = !out.empty() && near(geom(at).start, out.back().end.x, out.back().end.y);
    if (joins) out.back().end = geom(at).end;
    else out.push_back({geom(at).start, geom(at).end, false});
  }
  for (PathRun& r : out) r.closed = near(r.start, r.end.x, r.end.y);
  return out;
}

bool sameGeometry(const Item* a, const Item* b) {
  for (; a && b; a = a->next, b = b->next) {
    if (!near(geom(a).start, geom(b).start.x, geom(b).start.y) || !near(geom(a).end, geom(b).end.x, geom(b).end.y)) {
      return false;
    }
  }
  return !a && !b;
}

TEST(ListOffsets, TinyDistancesGiveCopies) {
  const ItemListPtr source(polygon({{0, 0}, {4, 0}, {4, 3}}));
  using Entry = ItemListPtr (*)(float, const Item*);
  const Entry entries[] = {
      [](float d, const Item* s) { return offsetListSafe(d, 0, 1, s); },
      [](float d, const Item* s) { return offsetListTwoHalves(d, 0, 1, s); },
      [](float d, const Item* s) { return offsetListAdaptive(d, 0, s); },
  };
  for (Entry entry : entries) {
    for (float d : {0.005f, -0.004f}) {
      const ItemListPtr copy = entry(d, source.get());
      ASSERT_NE(copy.get(), source.get());
      EXPECT_TRUE(sameGeometry(copy.get(), source.get())) << d;
    }
    EXPECT_EQ(entry(1.0f, nullptr), nullptr);
  }
}

// A gap ends a run: refused without gaps, offset run by run with them. Next
// to a connector (line type 32767, marker 101) a gap does not cut, and the
// connector stays where it was.
TEST(ListOffsets, GapsAndConnectors) {
  {
    Item* list = chain({{0, 0}, {5, 0}});
    appendItem(&list, makeLine({6, 0}, {10, 0}));
    EXPECT_EQ(offsetOpenList(1.0f, 0, 0, &list), kOffsetGap);
    EXPECT_EQ(list, nullptr);
  }
  {
    Item* list = chain({{0, 0}, {5, 0}});
    appendItem(&list, makeLine({6, 0}, {10, 0}));
    ASSERT_EQ(offsetOpenList(1.0f, 0, 1, &list), kOffsetDone);
    const ItemListPtr owned(list);
    const auto runs = runsOf(list);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(near(runs[0].start, 0, -1) && near(runs[0].end, 5, -1));
    EXPECT_TRUE(near(runs[1].start, 6, -1) && near(runs[1].end, 10, -1));
  }
  {
    Item* list = chain({{0, 0}, {5, 0}});
    LineItem* connector = makeLine({6, 0}, {7, 0});
    connector->typeCode = kUnmovedLineType;
    connector->marker = kUnmovedMarker;
    appendItem(&list, connector);
    appendItem(&list, makeLine({7, 0}, {10, 0}));
    ASSERT_EQ(offsetOpenList(1.0f, 0, 0, &list), kOffsetDone);
    const ItemListPtr owned(list);
    bool connectorKept = false;
    for (const Item* at = list; at; at = at->next) {
      if (near(geom(at).start, 6, 0) && near(geom(at).end, 7, 0)) connectorKept = true;
    }
    EXPECT_TRUE(connectorKept);
  }
}

// The second run ends where the first starts: joined, they offset as one.
TEST(ListOffsets, RunsInWrongOrderAreJoined) {
  Item* list = chain({{5, 0}, {10, 0}, {10, 5}});
  appendItem(&list, makeLine({0, 0}, {5, 0}));
  ASSERT_EQ(offsetOpenList(-1.0f, kOffsetSharpCorners, 1, &list), kOffsetDone);
  const ItemListPtr owned(list);
  const auto runs = runsOf(list);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(near(runs[0].start, 0, 1));
  EXPECT_TRUE(near(runs[0].end, 9, 5));
}

// An open run whose offset crosses its first item closes: the inward offset
// of a square open by 0.5 at its last corner is the square 1..9 (area 64).
TEST(ListOffsets, OpenRunClosingOnItselfBecomesALoop) {
  for (uint8_t gaps : {uint8_t{0}, uint8_t{1}}) {
    Item* list = chain({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.5f}});
    ASSERT_EQ(offsetOpenList(-1.0f, kOffsetSharpCorners, gaps, &list), kOffsetDone);
    const ItemListPtr owned(list);
    const auto runs = runsOf(list);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].closed);
    EXPECT_NEAR(itemListSignedArea(list), 64.0, 0.05);
  }
}

// A 2 x 2 square shrunk by 1.5: nothing is left. The list offset succeeds
// with an empty list; a closed path reports 1.
TEST(ListOffsets, EveryOffsetVanishing) {
  Item* list = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  EXPECT_EQ(offsetOpenList(-1.5f, 0, 1, &list), kOffsetDone);
  EXPECT_EQ(list, nullptr);
  list = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  EXPECT_EQ(offsetPath(-1.5f, 0, &list), 1);
  EXPECT_EQ(list, nullptr);
}

// Closed lists keep their longest loop; the square shrunk to its minimum
// length (0.2 of the source) is found by the region offset.
TEST(ListOffsets, ClosedListsByHand) {
  struct Case {
    float d;
    double area;
  };
  for (const Case& c : {Case{-1.0f, 64.0}, Case{-4.0f, 4.0}, Case{1.0f, 144.0}, Case{-5.5f, 0.0}}) {
    Item* list = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    offsetClosedList(c.d, kOffsetSharpCorners, &list);
    const ItemListPtr owned(list);
    EXPECT_NEAR(itemListSignedArea(list), c.area, 0.01) << c.d;
  }
}

// A clockwise square offset by +1 shrinks: the result is not longer than
// the source, so the safe offset retries in two half steps and still gives
// the 8 x 8 square.
TEST(ListOffsets, SafeOffsetRetriesShorterResults) {
  const ItemListPtr source(polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
  const ItemListPtr result = offsetListSafe(1.0f, kOffsetSharpCorners, 1, source.get());
  EXPECT_NEAR(itemListSignedArea(result.get()), -64.0, 0.01);
}

// The band around a path: both sides |d| away, flat ends; with mitred
// corners its area is 2 |d| times the path length. A closed path is opened
// by 0.5 at its end first.
TEST(ListOffsets, BothSides) {
  struct Case {
    std::vector<Point2D> path;
    float d;
    double area;
  };
  const Case cases[] = {
      {{{0, 0}, {10, 0}}, 1.0f, 20.0},
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 0.2f, 2 * 0.2 * 39.5},
  };
  for (const Case& c : cases) {
    Item* list = chain(c.path);
    offsetBothSides(c.d, &list);
    const ItemListPtr owned(list);
    const auto runs = runsOf(list);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].closed);
    EXPECT_NEAR(std::fabs(itemListSignedArea(list)), c.area, 0.01);
  }
}

// Run records go back to the free list on every road; a repeated call takes
// the same records again, and freeing empties the list.
TEST(ListOffsets, RunRecordsReturn) {
  auto offsetThree = [] {
    Item* list = chain({{0, 0}, {5, 0}});
    appendItem(&list, makeLine({6, 0}, {8, 0}));
    appendItem(&list, makeLine({9, 0}, {10, 0}));
    (void)offsetOpenList(1.0f, 0, 1, &list);
    freeItemList(&list);
    list = chain({{0, 0}, {5, 0}});
    appendItem(&list, makeLine({6, 0}, {8, 0}));
    (void)offsetOpenList(1.0f, 0, 0, &list);
  };
  offsetThree();
  const int idle = idleRunRecordCount();
  EXPECT_GE(idle, 3);
  offsetThree();
  EXPECT_EQ(idleRunRecordCount(), idle);
  freeRunRecords();
  EXPECT_EQ(idleRunRecordCount(), 0);
}

// --- assembly ---

LineItem* marked(LineItem* line) {
  line->bridgeMode = kCollapsedArcBridgeMode;
  return line;
}

// A closed loop is kept when it turns the wanted way and is not mostly
// collapsed-arc chords (unmarked length more than 7 times the marked).
TEST(OffsetAssembly, LoopsByTurnAndChords) {
  struct Case {
    bool ccw;
    float chordShare;  // marked fraction of the bottom edge's length
    bool kept;
  };
  // Marked 1 of 16 is kept; 2 of 16 (14 = 7 x 2, not more) is not.
  const Case cases[] = {
      {true, 0.0f, true}, {false, 0.0f, false}, {true, 0.25f, true}, {true, 0.5f, false}, {true, 1.0f, false}};
  for (const Case& c : cases) {
    // The bottom edge, 4 long, has its marked part; the loop is 16 long.
    Item* path = nullptr;
    const float m = 4 * c.chordShare;
    if (m < 4) appendItem(&path, makeLine({0, 0}, {4 - m, 0}));
    if (m > 0) appendItem(&path, marked(makeLine({4 - m, 0}, {4, 0})));
    appendItem(&path, makeLine({4, 0}, {4, 4}));
    appendItem(&path, makeLine({4, 4}, {0, 4}));
    appendItem(&path, makeLine({0, 4}, {0, 0}));
    if (!c.ccw) reverseItemList(&path);
    Item* output = nullptr;
    AssemblyContext context;
    context.output = &output;
    context.anyClosed = 1;
    context.wantedCcw = 1;
    acceptTracedPath(&path, context);
    const ItemListPtr owned(output);
    EXPECT_EQ(path, nullptr);
    EXPECT_EQ(output != nullptr, c.kept) << c.ccw << " " << c.chordShare;
  }
}

// An open path is kept only when it ends at a run's end; that run leaves
// the group, and the group is done when none is left.
TEST(OffsetAssembly, OpenPathsEndAtARunsEnd) {
  for (float endX : {10.0f, 6.0f}) {
    RunRecord* run = takeRunRecord();
    run->start = {0, 0};
    run->end = {10, 0};
    Item* output = nullptr;
    AssemblyContext context;
    context.output = &output;
    context.group = run;
    Item* path = chain({{0, 0}, {endX, 0}});
    acceptTracedPath(&path, context);
    const ItemListPtr owned(output);
    const bool kept = endX == 10.0f;
    EXPECT_EQ(output != nullptr, kept);
    EXPECT_EQ(context.group == nullptr, kept);
    EXPECT_EQ(context.groupDone, kept ? 1 : 0);
    EXPECT_EQ(context.ownStart, kept ? 1 : 0);
    if (context.group) returnRunRecord(context.group);
  }
}

// A run of a single item comes back as a copy of it, one shorter than
// 0.005 as nothing; no collapsed-arc mark reaches the output.
TEST(OffsetAssembly, SingleItemsAndMarks) {
  for (float length : {3.0f, 0.004f}) {
    RunRecord* run = takeRunRecord();
    run->items = marked(makeLine({0, 0}, {length, 0}));
    run->start = {0, 0};
    run->end = {length, 0};
    run->box = {0, length, 0, 0};
    Item* output = nullptr;
    EXPECT_EQ(assembleOffsetRuns(run, 1.0f, 0, &output), kAssemblyDone);
    const ItemListPtr owned(output);
    ASSERT_EQ(output != nullptr, length > 1.0f);
    if (output) {
      EXPECT_EQ(asLine(output)->bridgeMode, 0);
      EXPECT_NEAR(geom(output).length, length, testkit::kComputedTolerance);
    }
  }
}

TEST(OffsetAssembly, TurnsLeft) {
  struct Case {
    Point2D b;
    int left;
  };
  const LineItem* a = makeLine({0, 0}, {2, 0});
  for (const Case& c : {Case{{2, 2}, 1}, Case{{2, -2}, 0}, Case{{4, 0.5f}, 1}, Case{{0, -1}, 0}}) {
    LineItem* b = makeLine({2, 0}, c.b);
    EXPECT_EQ(turnsLeftAt(*a, *b), c.left) << c.b.x << "," << c.b.y;
    Item* item = b;
    freeItem(&item);
  }
  // An arc turning left out of the line.
  LineItem* arc = makeLine({2, 0}, {3, 1});
  arc->geometry.centre = {2, 1};
  arc->geometry.radius = 1;
  arc->geometry.sweep = kPi / 2;
  arc->geometry.length = kPi / 2;
  EXPECT_EQ(turnsLeftAt(*a, *arc), 1);
  Item* item = arc;
  freeItem(&item);
  item = const_cast<LineItem*>(a);
  freeItem(&item);
}

// A thousand random polygons, closed and open, offset both ways: every call
// ends (the tracing's repeat guard holds), closed results are closed loops,
// and no run record stays in use.
TEST(OffsetAssembly, RandomPolygonsEnd) {
  uint32_t seed = 777;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  freeRunRecords();
  int maxIdle = 0;
  for (int k = 0; k < 1000; ++k) {
    const int n = 3 + static_cast<int>(next() * 12);
    std::vector<Point2D> p;
    for (int i = 0; i < n; ++i) {
      const float a = 2 * kPi * (i + 0.8f * next()) / n;
      const float r = 1 + 9 * next();
      p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const bool closed = k % 3 != 0;
    if (closed) p.push_back(p.front());
    const float d = (next() - 0.5f) * 4;
    Item* list = chain(p);
    const int code = offsetOpenList(d, static_cast<uint8_t>(k % 2), closed ? 1 : 0, &list);
    const ItemListPtr owned(list);
    ASSERT_GE(code, kOffsetDone);
    ASSERT_LE(code, kOffsetEmpty);
    if (code == kOffsetDone && closed) {
      for (const PathRun& r : runsOf(list)) EXPECT_TRUE(r.closed) << k;
    }
    maxIdle = std::max(maxIdle, idleRunRecordCount());
  }
  // Records are reused: the free list holds no more than one call needs.
  EXPECT_LE(maxIdle, 2);
}

}  // namespace list_offsets_test
}  // namespace
}  // namespace engine
