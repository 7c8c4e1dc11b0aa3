// The counter-plate mode end to end and its finishing steps: crease-end
// paths, insert loops, slot clearance, smoothing, region finishing and the
// result, with settings filled in by the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/cp_settings.h"
#include "engine/kernel/region_offsets.h"

namespace engine {
namespace cp_regions_test {
namespace {

struct CpRegions : ::testing::Test {
  void SetUp() override { resetCpSettings(); }
  void TearDown() override { resetCpSettings(); }
  CpSettings& cp = cpSettings();
};

const SegmentGeom& geom(const Item* item) { return asLine(item)->geometry; }

Item* polygon(const std::vector<Point2D>& p, int16_t type = 1) {
  Item* list = nullptr;
  for (size_t i = 0; i < p.size(); ++i) {
    LineItem* line = makeLine(p[i], p[(i + 1) % p.size()]);
    line->typeCode = type;
    appendItem(&list, line);
  }
  return list;
}

LineItem* typed(Point2D a, Point2D b, int16_t type) {
  LineItem* line = makeLine(a, b);
  line->typeCode = type;
  return line;
}

constexpr float kTol = 0.005f;

void fill(CpSettings& cp) {
  cp.offset = 3.0f;
  cp.channelWidth = 1.5f;
  cp.bulgeLimit = 1.0f;
  cp.endSpacing = 1.0f;
  cp.clearance = 1.0f;
  cp.toolRadius = 0.8f;
  cp.scaleA = 1.0f;
  cp.scaleB = 1.0f;
  cp.creaseEndDistance = 3.0f;
  cp.spliceDistance = 1.0f;
  cp.endPathOffset = 0.3f;
  cp.endShift = 0.2f;
  cp.endWidth = 1.0f;
  cp.endLength = 1.0f;
  cp.slotAngle = 0.5f;
  cp.slotDepthScale = 2.0f;
  cp.slotLimit = 0.5f;
  cp.grainTolerance = 0.1f;
  cp.slotLengthLimit = 5.0f;
  cp.sampleStep = 2.0f;
  cp.channelEndFactor = 1.0f;
  cp.channelLengthFactor = 0.3f;
  cp.scaleC = 1.0f;
  cp.minimumOffset = 0.5f;
  cp.connectorLineType = kPeripheryToolType;
  cp.circleMargin = 0.2f;
}

// The design: a rectangle with a crease channel from its left side, a slot
// drawn as a line and its reverse along a second channel, and an insert
// piece drawn the same way away from the channels.
Item* design(CpSettings& cp) {
  Item* d = polygon({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
  appendItem(&d, typed({65, 15}, {85, 15}, 2));
  appendItem(&d, typed({85, 15}, {65, 15}, 2));
  appendItem(&d, typed({40, 5}, {50, 5}, 5));
  appendItem(&d, typed({50, 5}, {40, 5}, 5));
  cp.scratch = typed({0, 30}, {50, 30}, 2);
  appendItem(&cp.scratch, typed({60, 15}, {90, 15}, 2));
  return d;
}

bool near(Point2D p, float x, float y) { return std::fabs(p.x - x) < kTol && std::fabs(p.y - y) < kTol; }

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
    EXPECT_TRUE(std::fabs(g.start.y - 3) < kTol || std::fabs(g.start.y - 57) < kTol || std::fabs(g.start.x - 97) < kTol);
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
}  // namespace
}  // namespace cp_regions_test
}  // namespace engine
