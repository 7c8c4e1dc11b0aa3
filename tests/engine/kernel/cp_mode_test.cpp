// The counter-plate mode of region offsetting: its channel outlines, tool
// points and slot shapes with settings filled in by the tests (nothing in the
// program writes them), and the plain result with every setting 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_items.h"
#include "engine/kernel/cp_channels.h"
#include "engine/kernel/cp_settings.h"
#include "engine/kernel/cp_slot_shapes.h"
#include "engine/kernel/cp_tool_points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/region_offsets.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace cp_mode_test {
namespace {

constexpr float kTol = engine::kPointTolerance;
constexpr float kPi = 3.14159265f;

struct CpMode : ::testing::Test {
  void SetUp() override { resetCpSettings(); }
  void TearDown() override { resetCpSettings(); }
  CpSettings& cp = cpSettings();
};

const SegmentGeom& geom(const Item* item) { return asLine(item)->geometry; }
bool near(Point2D p, float x, float y) { return testkit::pointsNear(p, {x, y}, kTol); }

float signedArea(const Item* list) { return float(itemListSignedArea(list)); }

float leftmost(const Item* list) {
  float xmin = 1e9f;
  for (const Item* i = list; i; i = i->next) {
    BoundingBox box;
    segmentBox(geom(i), &box);
    xmin = std::min(xmin, box.xmin);
  }
  return xmin;
}

std::vector<const Item*> items(const Item* list) {
  std::vector<const Item*> out;
  for (const Item* i = list; i; i = i->next) out.push_back(i);
  return out;
}

bool closedChain(const Item* list) {
  const std::vector<const Item*> all = items(list);
  for (size_t i = 0; i < all.size(); ++i) {
    const Item* next = all[(i + 1) % all.size()];
    if (!near(geom(all[i]).end, geom(next).start.x, geom(next).start.y)) return false;
  }
  return !all.empty();
}

// With every setting 0 there are no channel items, so no region keeps a
// channel inside it: the result is empty, without error, and the source
// stays the caller's and untouched.
TEST_F(CpMode, ZeroSettingsGiveNoToolPaths) {
  const ItemListPtr square(testkit::polygon({{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
  engineStatus().statusCode.clear();
  Item* result = nullptr;
  offsetByRegions(2.0f, 1, 0, 1, square.get(), &result);
  const ItemListPtr owned(result);
  EXPECT_EQ(result, nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(cp.channels, nullptr);
  EXPECT_EQ(countItems(square.get()), 4);
  EXPECT_EQ(square->typeCode, 1);
}

// A short channel item in the middle keeps the region whose tool paths the
// tests look at; it lies far from every outline.
void channelInside(CpSettings& cp, Point2D a, Point2D b) {
  cp.toolRadius = 0.1f;
  cp.channelWidth = 0.2f;
  cp.scratch = makeLine(a, b);
  cp.scratch->typeCode = 2;
}

// A slot of two lines and two half circles 30 long (the forced break of a
// long arc beside a long line) gives its outline back at distance 0, and
// an inward distance of 1 gives the slot 1 inside: lines at y = 1 and 3,
// half circles of radius 1.
TEST_F(CpMode, SlotOutlineWithArcs) {
  Item* slot = makeLine({0, 0}, {30, 0});
  LineItem* right = makeLine({30, 0}, {30, 4});
  right->geometry.centre = {30, 2};
  right->geometry.radius = 2;
  right->geometry.sweep = kPi;
  right->geometry.length = 2 * kPi;
  appendItem(&slot, right);
  appendItem(&slot, makeLine({30, 4}, {0, 4}));
  LineItem* left = makeLine({0, 4}, {0, 0});
  left->geometry.centre = {0, 2};
  left->geometry.radius = 2;
  left->geometry.sweep = kPi;
  left->geometry.length = 2 * kPi;
  appendItem(&slot, left);
  const ItemListPtr source(slot);
  for (float offset : {0.0f, 1.0f}) {
    cp.offset = offset;
    channelInside(cp, {14, 2}, {16, 2});
    Item* result = nullptr;
    offsetByRegions(0.0f, 1, 0, 1, source.get(), &result);
    const ItemListPtr owned(result);
    EXPECT_NEAR(itemListLength(result), 60.0f + 2 * kPi * (2 - offset), 0.02f) << offset;
    EXPECT_NEAR(std::fabs(signedArea(result)), 30.0f * (4 - 2 * offset) + kPi * (2 - offset) * (2 - offset), 0.05f)
        << offset;
    for (const Item* i : items(result)) {
      const SegmentGeom& g = geom(i);
      EXPECT_EQ(i->typeCode, kPeripheryToolType);
      for (Point2D p : {g.start, g.end}) {
        const float x = std::clamp(p.x, 0.0f, 30.0f);
        EXPECT_NEAR(std::hypot(p.x - x, p.y - 2), 2 - offset, kTol) << offset << ": " << p.x << "," << p.y;
      }
    }
  }
}

// An inward CP distance of 1 lays the periphery path on the square 1 inside,
// its corners filleted with the largest radius allowed, 1.5 times the
// offset: 32 - 8 x 1.5 of straight sides and four quarter circles.
TEST_F(CpMode, PeripheryPathInsideTheLoop) {
  cp.offset = 1.0f;
  channelInside(cp, {5, 5}, {5.5f, 5});
  const ItemListPtr square(testkit::polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  Item* result = nullptr;
  offsetByRegions(0.0f, 1, 0, 1, square.get(), &result);
  const ItemListPtr owned(result);
  float inner = 0.0f;
  int arcs = 0;
  for (const Item* i : items(result)) {
    ASSERT_EQ(i->typeCode, kPeripheryToolType);
    const SegmentGeom& g = geom(i);
    for (Point2D p : {g.start, g.end}) {
      EXPECT_TRUE(std::fabs(p.x - 1) < kTol || std::fabs(p.x - 9) < kTol || std::fabs(p.y - 1) < kTol ||
                  std::fabs(p.y - 9) < kTol)
          << p.x << "," << p.y;
      EXPECT_TRUE(p.x > 1 - kTol && p.x < 9 + kTol && p.y > 1 - kTol && p.y < 9 + kTol) << p.x << "," << p.y;
    }
    if (g.radius > 0.0f) {
      ++arcs;
      EXPECT_NEAR(g.radius, 1.5f, kTol);
    }
    inner += g.length;
  }
  EXPECT_EQ(arcs, 4);
  EXPECT_NEAR(inner, 32.0f - 12.0f + 3.0f * kPi, 0.01f);
}

// An extra item with a line type becomes a closed loop of two items; one of
// line type 0 is dropped from the extra items. The loop's tool path lies in
// no outer region, so it is not kept either.
TEST_F(CpMode, ExtraItemsBecomeTwoItemLoops) {
  cp.offset = 0.5f;
  LineItem* kept = makeLine({20, 0}, {25, 0});
  kept->typeCode = 2;
  LineItem* dropped = makeLine({20, 5}, {25, 5});
  dropped->typeCode = 0;
  cp.extraItems = kept;
  kept->next = dropped;
  channelInside(cp, {2, 1.5f}, {2.2f, 1.5f});
  const ItemListPtr square(testkit::polygon({{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
  Item* result = nullptr;
  offsetByRegions(0.0f, 1, 0, 1, square.get(), &result);
  const ItemListPtr owned(result);
  ASSERT_NE(result, nullptr);
  for (const Item* i : items(result)) EXPECT_LT(geom(i).start.x, 4.0f + kTol);
  ASSERT_EQ(countItems(cp.extraItems), 1);
  EXPECT_EQ(cp.extraItems->typeCode, 2);
}

bool finite(const Item* list) {
  for (const Item* i = list; i; i = i->next) {
    const SegmentGeom& g = geom(i);
    for (float v : {g.start.x, g.start.y, g.end.x, g.end.y, g.length, g.sweep})
      if (!std::isfinite(v)) return false;
  }
  return true;
}

// The steps that divide by settings stay finite with every setting 0, and
// the side-angle search ends.
TEST_F(CpMode, ZeroSettingsNeverDivideByZero) {
  cp.scratch = makeLine({0, 0}, {10, 0});
  Item* source = nullptr;
  Item* channels = nullptr;
  buildChannelOutlines(&source, &channels);
  const ItemListPtr ownedChannels(channels);
  for (const ChannelRecord* r = cp.channels; r; r = r->next) {
    EXPECT_TRUE(finite(r->pointed));
    EXPECT_EQ(r->rounded, nullptr);
  }
  const ItemPtr line(makeLine({0, 5}, {10, 5}));
  CpToolPoint point;
  cpToolPoint(line.get(), *asLine(line.get()), 2.0f, &point);
  EXPECT_TRUE(near(point.toolPoint, 2, 5));
  const ItemPtr prev(makeLine({-3, 5}, {-1, 5}));
  const ItemPtr next(makeLine({11, 5}, {12, 5}));
  Item* out = nullptr;
  Item* extras = nullptr;
  slotShapeForItem(prev.get(), *line, next.get(), false, true, &out, &extras);
  const ItemListPtr ownedOut(out);
  const ItemListPtr ownedExtras(extras);
  EXPECT_TRUE(finite(out));
  EXPECT_TRUE(finite(extras));
}

// 1 when a line runs within the tolerance of the grain either way, else 2;
// arcs always 2.
TEST_F(CpMode, GrainTest) {
  cp.grainDirection = 0.0f;
  cp.grainTolerance = 0.1f;
  struct Case {
    Point2D a, b;
    int expected;
  } cases[] = {
      {{0, 0}, {10, 0}, 1},     {{10, 0}, {0, 0}, 1},  {{0, 0}, {10, 0.5f}, 1},
      {{0, 0}, {10, 2}, 2},     {{0, 0}, {0, 10}, 2},  {{10, 0.5f}, {0, 0}, 1},
      {{10, 2}, {0, 0}, 2},
  };
  for (const Case& c : cases) {
    const ItemPtr line(makeLine(c.a, c.b));
    EXPECT_EQ(isWithGrainLine(cp, *line), c.expected) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
  }
  ItemPtr arcItem(makeHalfCircle({0, 0}, {10, 0}));
  EXPECT_EQ(isWithGrainLine(cp, *arcItem), 2);
}

// The pointed outline of a channel 20 long with tool radius 1, channel
// width 4, end factor 0.5 and length factor 0.2: d = 0.6, the points lie
// 0.3 beyond the ends and the sides start 1.7 in, 4 to each side. The
// rounded outline is the band of radius 1 with half circle caps.
TEST_F(CpMode, ChannelOutlines) {
  cp.toolRadius = 1.0f;
  cp.channelWidth = 4.0f;
  cp.channelEndFactor = 0.5f;
  cp.channelLengthFactor = 0.2f;
  LineItem* channel = makeLine({0, 0}, {20, 0});
  channel->typeCode = 3;
  LineItem* taken = makeLine({0, 5}, {20, 5});
  taken->typeCode = kTakenOutLineType;
  channel->next = taken;
  cp.scratch = channel;
  Item* source = testkit::polygon({{-10, -10}, {30, -10}, {30, 10}, {-10, 10}});
  LineItem* gone = makeLine({0, 8}, {5, 8});
  gone->typeCode = kTakenOutLineType;
  appendItem(&source, gone);
  Item* channels = nullptr;
  buildChannelOutlines(&source, &channels);
  const ItemListPtr ownedSource(source);
  const ItemListPtr ownedChannels(channels);
  EXPECT_EQ(countItems(source), 4);
  ASSERT_EQ(countItems(channels), 1);
  ASSERT_NE(cp.channels, nullptr);
  EXPECT_EQ(cp.channels->next, nullptr);
  const Item* pointed = cp.channels->pointed;
  ASSERT_EQ(countItems(pointed), 6);
  const std::vector<const Item*> p = items(pointed);
  EXPECT_TRUE(near(geom(p[0]).start, 18.3f, 4) && near(geom(p[0]).end, 1.7f, 4));
  EXPECT_TRUE(near(geom(p[1]).end, -0.3f, 0));
  EXPECT_TRUE(near(geom(p[2]).end, 1.7f, -4));
  EXPECT_TRUE(near(geom(p[3]).start, 1.7f, -4) && near(geom(p[3]).end, 18.3f, -4));
  EXPECT_TRUE(near(geom(p[4]).end, 20.3f, 0));
  EXPECT_TRUE(near(geom(p[5]).end, 18.3f, 4));
  for (int i : {1, 2, 4, 5}) EXPECT_GT(geom(p[size_t(i)]).radius, 0.0f) << i;
  EXPECT_TRUE(closedChain(pointed));
  EXPECT_GT(signedArea(pointed), 0.0f);
  const Item* rounded = cp.channels->rounded;
  ASSERT_EQ(countItems(rounded), 4);
  EXPECT_TRUE(closedChain(rounded));
  EXPECT_NEAR(signedArea(rounded), 40.0f + kPi, 0.01f);
  EXPECT_NE(cp.channels->roundedTree, nullptr);
  EXPECT_NE(cp.channels->pointedTree, nullptr);
}

// A short channel narrows to three times its length plus d; a half-crease
// channel gets a ribbon with round caps of 0.7 b + 0.3 a.
TEST_F(CpMode, ChannelHalfWidths) {
  cp.toolRadius = 1.0f;
  cp.channelWidth = 4.0f;
  LineItem* shortOne = makeLine({0, 0}, {0.5f, 0});
  shortOne->typeCode = 3;
  LineItem* half = makeLine({0, 10}, {20, 10});
  half->typeCode = kHalfCreaseLineType;
  shortOne->next = half;
  cp.scratch = shortOne;
  Item* source = nullptr;
  Item* channels = nullptr;
  buildChannelOutlines(&source, &channels);
  const ItemListPtr ownedChannels(channels);
  ASSERT_EQ(countItems(channels), 2);
  // 3 (0.5 + 0.6) = 3.3 on each side.
  float ymax = -1e9f;
  for (const Item* i : items(cp.channels->pointed)) ymax = std::max(ymax, std::max(geom(i).start.y, geom(i).end.y));
  EXPECT_NEAR(ymax, 3.3f, kTol);
  const Item* ribbon = cp.channels->next->pointed;
  EXPECT_TRUE(closedChain(ribbon));
  // 0.7 * 4 + 0.3 * 1 = 3.1: a band 20 long and 6.2 wide with half circles.
  EXPECT_NEAR(std::fabs(signedArea(ribbon)), 20.0f * 6.2f + kPi * 3.1f * 3.1f, 0.05f);
}

// A tool point lies the offset to the left; a circle in its way holds it
// back to the circle's near side; with every setting 0 it is the point.
TEST_F(CpMode, ToolPoints) {
  const ItemPtr line(makeLine({0, 0}, {10, 0}));
  CpToolPoint r;
  cpToolPoint(line.get(), *asLine(line.get()), 5.0f, &r);
  EXPECT_TRUE(near(r.toolPoint, 5, 0));
  EXPECT_TRUE(near(r.point, 5, 0));
  EXPECT_EQ(r.found, 0);
  cp.offset = 2.0f;
  cp.toolRadius = 0.25f;
  cpToolPoint(line.get(), *asLine(line.get()), 5.0f, &r);
  EXPECT_TRUE(near(r.toolPoint, 5, 2));
  EXPECT_FLOAT_EQ(r.offsetUsed, 2.0f);
  LineItem* circle = makeLine({5.5f, 1.5f}, {5.5f, 1.5f});
  circle->geometry.centre = {5, 1.5f};
  circle->geometry.radius = 0.5f;
  circle->geometry.sweep = 2 * kPi;
  circle->geometry.length = kPi;
  cp.circles = circle;
  cpToolPoint(line.get(), *asLine(line.get()), 5.0f, &r);
  EXPECT_TRUE(near(r.toolPoint, 5, 1)) << r.toolPoint.x << "," << r.toolPoint.y;
  EXPECT_NEAR(r.offsetUsed, 1.0f, kTol);
  EXPECT_EQ(r.found, 1);
  EXPECT_FLOAT_EQ(r.channelDistance, 0.5f);
  // Never nearer than the minimum offset.
  cp.minimumOffset = 1.2f;
  cpToolPoint(line.get(), *asLine(line.get()), 5.0f, &r);
  EXPECT_NEAR(r.offsetUsed, 1.2f, kTol);
}

// Two crossing channels of tool radius 1 give one outline round both
// stadiums (2 x 10 + pi each, sharing a 2 x 2 square); a with-grain channel
// is shrunk by 0.03 first; skipped outlines give none.
TEST_F(CpMode, ChannelOutlineUnion) {
  cp.toolRadius = 1.0f;
  cp.channelWidth = 4.0f;
  const auto build = [&] {
    freeChannelRecords(&cp.channels);
    LineItem* across = makeLine({0, 0}, {10, 0});
    across->next = makeLine({5, -5}, {5, 5});
    cp.scratch = across;
    Item* source = nullptr;
    Item* channels = nullptr;
    buildChannelOutlines(&source, &channels);
    freeItemList(&channels);
  };
  build();
  ItemListPtr v = channelOutlineUnion();
  EXPECT_NEAR(std::fabs(signedArea(v.get())), 2 * (20 + kPi) - 4, 0.02f);
  cp.grainTolerance = 0.1f;
  build();
  v = channelOutlineUnion();
  const float shrunk = 10 * 1.94f + kPi * 0.97f * 0.97f;
  EXPECT_NEAR(std::fabs(signedArea(v.get())), shrunk + 20 + kPi - 2 * 1.94f, 0.02f);
  v.reset();
  cp.skipChannelOutlines = 1;
  EXPECT_EQ(channelOutlineUnion(), nullptr);
}

// A channel 1.5 beside the source holds the tool back: the probe reaches
// the pointed outline at 0.5 and the rounded one at 1, which is nearer than
// the offset, so the tool stops at the rounded outline's edge (scale a 1) or
// a share of the way there; never nearer than the minimum offset.
TEST_F(CpMode, ChannelHoldsTheToolBack) {
  cp.offset = 2.0f;
  cp.toolRadius = 0.5f;
  cp.channelWidth = 1.0f;
  cp.channelEndFactor = 0.5f;
  cp.channelLengthFactor = 0.2f;
  cp.scaleA = 1.0f;
  cp.scaleB = 1.0f;
  cp.scaleC = 1.0f;
  cp.scratch = makeLine({2, 1.5f}, {8, 1.5f});
  Item* source = nullptr;
  Item* channels = nullptr;
  buildChannelOutlines(&source, &channels);
  const ItemListPtr ownedChannels(channels);
  const ItemPtr line(makeLine({0, 0}, {10, 0}));
  CpToolPoint r;
  cpToolPoint(line.get(), *asLine(line.get()), 5.0f, &r);
  EXPECT_TRUE(near(r.toolPoint, 5, 1)) << r.toolPoint.x << "," << r.toolPoint.y;
  EXPECT_EQ(r.found, 1);
  EXPECT_EQ(r.kind, 0);
  EXPECT_NEAR(r.channelDistance, 0.5f, kTol);
  cp.scaleA = 0.5f;
  cpToolPoint(line.get(), *asLine(line.get()), 5.0f, &r);
  EXPECT_NEAR(r.offsetUsed, 0.75f, kTol);
  cp.minimumOffset = 1.5f;
  cpToolPoint(line.get(), *asLine(line.get()), 5.0f, &r);
  EXPECT_NEAR(r.offsetUsed, 1.5f, kTol);
  EXPECT_EQ(r.kind, 1);
  // Far from the channel the tool runs free at the full offset.
  cpToolPoint(line.get(), *asLine(line.get()), 0.0f, &r);
  EXPECT_TRUE(near(r.toolPoint, 0, 2));
  EXPECT_EQ(r.found, 0);
}

// A run of four held items on the quarter circle of radius 5 becomes one
// arc through the run's start, the end of its second item and its end.
TEST_F(CpMode, HeldRunsBecomeOneArc) {
  Item* list = makeLine({-5, 0}, {-4, 0});
  list->pen = kFreePen;
  for (int i = 0; i < 4; ++i) {
    const float a0 = kPi / 8 * float(i);
    const float a1 = kPi / 8 * float(i + 1);
    LineItem* chord = makeLine({5 * std::cos(a0), 5 * std::sin(a0)}, {5 * std::cos(a1), 5 * std::sin(a1)});
    chord->typeCode = kCreaseEndToolType;
    chord->pen = kHeldPen;
    appendItem(&list, chord);
  }
  LineItem* after = makeLine({0, 5}, {-1, 5});
  after->pen = kFreePen;
  appendItem(&list, after);
  const ItemListPtr owned(list);
  Item* head = list;
  cpJoinHeldRuns(&head);
  const std::vector<const Item*> got = items(head);
  ASSERT_EQ(got.size(), 3u);
  const SegmentGeom& g = geom(got[1]);
  EXPECT_NEAR(g.radius, 5.0f, kTol);
  EXPECT_TRUE(near(g.centre, 0, 0));
  EXPECT_TRUE(near(g.start, 5, 0));
  EXPECT_NEAR(std::fabs(g.sweep), kPi / 2, testkit::kRoundingTolerance);
  EXPECT_EQ(got[1]->typeCode, kPeripheryToolType);
  EXPECT_EQ(got[1]->pen, kFreePen);
  EXPECT_EQ(got[0]->pen, kFreePen);
}

// The channel item is cut where the tree's items cross it, not at its ends.
TEST_F(CpMode, ChannelItemSplitAtCrossings) {
  cp.toolRadius = 0.5f;
  Item* crossing = nullptr;
  for (float x : {7.0f, 3.0f, 0.0f, 3.002f}) appendItem(&crossing, makeLine({x, -2}, {x, 2}));
  ItemTreeNode* tree = nullptr;
  buildItemTree(&crossing, 0, &tree);
  const ItemTreePtr ownedTree(tree);
  Item* channel = makeLine({0, 0}, {10, 0});
  const ItemListPtr owned(channel);
  splitChannelItemAtCrossings(tree, *asLine(channel));
  const std::vector<const Item*> pieces = items(channel);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_TRUE(near(geom(pieces[0]).start, 0, 0) && near(geom(pieces[0]).end, 3.002f, 0));
  EXPECT_TRUE(near(geom(pieces[1]).start, 3.002f, 0) && near(geom(pieces[1]).end, 7, 0));
  EXPECT_TRUE(near(geom(pieces[2]).start, 7, 0) && near(geom(pieces[2]).end, 10, 0));
}

// One half of a slot shape from p = (0, 0) to q = (10, 0) with tool radius 1:
// the side arc runs from Q + R n to P + R n, the end is a cross at P.
TEST_F(CpMode, SlotShapeSides) {
  cp.toolRadius = 1.0f;
  struct Case {
    const char* what;
    float depth, angle, splice, gap;
    bool atEnd, slot;
    std::vector<std::vector<float>> expected;  // start x, y, end x, y, radius (-1 straight)
    int extras;
  } cases[] = {
      // A half circle side (angle pi/2) within the depth stays whole.
      {"whole", 10, kPi / 2, 0, 0, true, false, {{10, 1, 0, 1, 5}, {0, 1, 0, -1, -1}}, 0},
      // Deeper than 3 - 1: each half shrinks by 2/5 towards its end.
      {"flattened", 3, kPi / 2, 0, 0, true, false,
       {{10, 1, 8, 3, 2}, {8, 3, 2, 3, -1}, {2, 3, 0, 1, 2}, {0, 1, 0, -1, -1}}, 0},
      // Depth 0 leaves the straight chord.
      {"depth 0", 0, kPi / 2, 0, 0, true, false, {{10, 1, 0, 1, -1}, {0, 1, 0, -1, -1}}, 0},
      // A gap of 1 in the middle of the flat part.
      {"gap", 3, kPi / 2, 0, 1, true, true,
       {{10, 1, 8, 3, 2}, {8, 3, 5.5f, 3, -1}, {4.5f, 3, 2, 3, -1}, {2, 3, 0, 1, 2}, {0, 1, 0, -1, -1}}, 0},
      // Pulled in by 1: the end is a half circle about (1, 0), and a
      // crease-end cross at p goes to the extras.
      {"pulled in", 10, kPi / 2, 1, 0, false, false, {{9, 1, 1, 1, 4}, {1, 1, 1, -1, 1}}, 1},
      // Pulled in by 4 (0.4 of the length): 2 R = 2.4 exceeds g = 2, the end is dropped.
      {"no room", 10, kPi / 2, 4.5f, 0, false, false, {{6, 1.2f, 4, 1.2f, 1}}, 1},
  };
  for (const Case& c : cases) {
    cp.spliceDistance = c.splice;
    cp.slotGap = c.gap;
    cp.toolRadius = std::string(c.what) == "no room" ? 1.2f : 1.0f;
    Item* shape = nullptr;
    Item* extras = nullptr;
    slotShapeSide({0, 0}, {10, 0}, c.depth, c.angle, c.atEnd, c.slot, &shape, &extras);
    const ItemListPtr ownedShape(shape);
    const ItemListPtr ownedExtras(extras);
    const std::vector<const Item*> got = items(shape);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      const SegmentGeom& g = geom(got[i]);
      const std::vector<float>& e = c.expected[i];
      EXPECT_TRUE(near(g.start, e[0], e[1]) && near(g.end, e[2], e[3]))
          << c.what << " item " << i << ": " << g.start.x << "," << g.start.y << " " << g.end.x << "," << g.end.y;
      if (e[4] < 0) EXPECT_LE(g.radius, 0.0f) << c.what << " item " << i;
      else EXPECT_NEAR(g.radius, e[4], kTol) << c.what << " item " << i;
      EXPECT_EQ(got[i]->typeCode, kPeripheryToolType);
      EXPECT_EQ(got[i]->pen, kFreePen);
    }
    ASSERT_EQ(countItems(extras), c.extras) << c.what;
    if (extras) {
      EXPECT_EQ(extras->typeCode, kCreaseEndToolType);
      EXPECT_TRUE(near(geom(extras).start, 0, cp.toolRadius) && near(geom(extras).end, 0, -cp.toolRadius));
    }
  }
}

// A half circle end has length R pi and sweeps -pi.
TEST_F(CpMode, SlotEndHalfCircle) {
  cp.toolRadius = 1.0f;
  cp.spliceDistance = 1.0f;
  Item* shape = nullptr;
  Item* extras = nullptr;
  slotShapeSide({0, 0}, {10, 0}, 10, kPi / 2, false, false, &shape, &extras);
  const ItemListPtr ownedShape(shape);
  const ItemListPtr ownedExtras(extras);
  ASSERT_EQ(countItems(shape), 2);
  EXPECT_NEAR(geom(shape->next).sweep, -kPi, testkit::kRoundingTolerance);
  EXPECT_NEAR(geom(shape->next).length, kPi, testkit::kComputedTolerance);
  EXPECT_TRUE(near(geom(shape->next).centre, 1, 0));
}

// Slot items get closed shapes of both halves; flag byte 0 means depth 0
// (straight sides); without slot items nothing is laid and the list keeps
// what came before the given item.
TEST_F(CpMode, RebuildSlotShapes) {
  Item* list = makeLine({0, 20}, {1, 20});
  Item* first = list;
  appendItem(&list, makeLine({1, 20}, {2, 20}));
  ItemTreeNode* tree = nullptr;
  rebuildSlotShapes(&list, first, &tree);
  EXPECT_EQ(countItems(list), 1);
  ASSERT_NE(tree, nullptr);
  cp.toolRadius = 1.0f;
  cp.slotDepthScale = 5.0f;
  LineItem* slot = makeLine({0, 0}, {10, 0});
  slot->marker = 0;
  cp.slotItems = slot;
  rebuildSlotShapes(&list, first, &tree);
  const ItemTreePtr ownedTree(tree);
  std::vector<const Item*> got = items(list);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_TRUE(near(geom(got[1]).start, 10, 1) && near(geom(got[1]).end, 0, 1));
  EXPECT_TRUE(near(geom(got[2]).start, 0, 1) && near(geom(got[2]).end, 0, -1));
  EXPECT_TRUE(near(geom(got[3]).start, 0, -1) && near(geom(got[3]).end, 10, -1));
  EXPECT_TRUE(near(geom(got[4]).start, 10, -1) && near(geom(got[4]).end, 10, 1));
}

// With a neighbour 2 before the slot item and no slot limit, the side angle
// grows until the shape reaches no farther than 1 behind the item's start.
TEST_F(CpMode, SlotAngleSearchKeepsClearOfNeighbours) {
  cp.toolRadius = 0.5f;
  cp.slotDepthScale = 100.0f;
  cp.slotAngle = 0.5f;
  const ItemPtr prev(makeLine({-5, 0}, {-2, 0}));
  LineItem* item = makeLine({0, 0}, {10, 0});
  item->marker = 255;
  const ItemPtr owned(item);
  Item* out = nullptr;
  Item* extras = nullptr;
  slotShapeForItem(prev.get(), *item, nullptr, true, true, &out, &extras);
  const ItemListPtr ownedOut(out);
  const ItemListPtr ownedExtras(extras);
  const float xmin = leftmost(out);
  EXPECT_GT(xmin, -1.0f - 0.02f);
  EXPECT_LT(xmin, -1.0f + 0.1f);
  // Without the neighbour the angle stays and the major arc reaches far.
  Item* free = nullptr;
  slotShapeForItem(nullptr, *item, nullptr, true, true, &free, &extras);
  const ItemListPtr ownedFree(free);
  EXPECT_LT(leftmost(free), -5.0f);
}

}  // namespace
}  // namespace cp_mode_test
}  // namespace engine
