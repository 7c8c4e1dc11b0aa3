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

void dump(const char* what, const Item* list) {
  std::printf("%s\n", what);
  for (const Item* i = list; i; i = i->next) {
    const SegmentGeom& g = geom(i);
    std::printf("  t%d p%d (%.3f,%.3f)-(%.3f,%.3f) r%.3f s%.3f l%.3f\n", i->typeCode, i->pen, g.start.x, g.start.y,
                g.end.x, g.end.y, g.radius, g.sweep, g.length);
  }
}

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

TEST_F(CpRegions, Explore) {
  fill(cp);
  const ItemListPtr source(design(cp));
  Item* result = nullptr;
  offsetByRegions(0.0f, 1, 0, 1, source.get(), &result);
  const ItemListPtr owned(result);
  dump("result", result);
}

}  // namespace
}  // namespace cp_regions_test
}  // namespace engine
