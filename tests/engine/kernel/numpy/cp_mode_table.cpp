// Writes the counter-plate tool paths of a small design (a rectangle with a
// crease channel from its left side, a slot drawn along a second channel
// and an insert piece) and a periphery run pushed clear of a slot item, for
// cp_mode_check.py. Lines:
//   S <tool radius> | <design loop> | <channel items>
//   R <line type> <pen> <item>          (one result item)
//   P <slot item> | <run before> | <run after>
// with items "L x0 y0 x1 y1 ;" and "A cx cy r a0 sweep ;".
#include <cmath>
#include <cstdio>
#include <vector>

#include "../cp_fixture.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/cp_insert_loops.h"
#include "engine/kernel/cp_settings.h"
#include "engine/kernel/region_offsets.h"

namespace {

using namespace engine;

void print(const Item* item) {
  const SegmentGeom& g = asLine(item)->geometry;
  if (g.radius < 0.0f) {
    std::printf(" L %.6f %.6f %.6f %.6f ;", g.start.x, g.start.y, g.end.x, g.end.y);
  } else {
    const float a0 = angleAboutCentre(g.centre, g.start);
    std::printf(" A %.6f %.6f %.6f %.6f %.6f ;", g.centre.x, g.centre.y, g.radius, a0, g.sweep);
  }
}

void printList(const Item* list) {
  for (const Item* i = list; i; i = i->next) print(i);
}

}  // namespace

int main() {
  CpSettings& cp = cpSettings();
  resetCpSettings();
  cp_fixture::fillSettings(cp);
  Item* design = cp_fixture::sampleDesign(cp);
  Item* channels = copyItemList(cp.scratch);
  std::printf("S %.6f |", cp.toolRadius);
  printList(design);
  std::printf(" |");
  printList(channels);
  std::printf("\n");
  Item* result = nullptr;
  offsetByRegions(0.0f, 1, 0, 1, design, &result);
  for (const Item* i = result; i; i = i->next) {
    std::printf("R %d %d", i->typeCode, i->pen);
    print(i);
    std::printf("\n");
  }
  freeItemList(&result);
  freeItemList(&design);
  freeItemList(&channels);

  // A periphery run 1 above a slot item of depth 2 is pushed clear of it.
  resetCpSettings();
  cp.slotDepthScale = 2.0f;
  cp.slotLimit = 0.5f;
  cp.slotAngle = 0.5f;
  cp.clearance = 0.5f;
  cp.toolRadius = 0.4f;
  LineItem* slot = testkit::line({0, 0}, {20, 0}, 2);
  slot->marker = 255;
  cp.slotItems = slot;
  Item* region = testkit::polygon({{-5, 1}, {25, 1}, {25, 10}, {-5, 10}}, kPeripheryToolType);
  bool changed = false;
  cpCheckRegionAgainstTree(nullptr, &region, &changed);
  // The run as it was, for the distances before.
  std::printf("P");
  print(slot);
  std::printf(" |");
  Item* plain = testkit::polygon({{-5, 1}, {25, 1}, {25, 10}, {-5, 10}}, kPeripheryToolType);
  printList(plain);
  std::printf(" |");
  printList(region);
  std::printf(" | %d\n", changed ? 1 : 0);
  freeItemList(&plain);
  freeItemList(&region);
  resetCpSettings();
  return 0;
}
