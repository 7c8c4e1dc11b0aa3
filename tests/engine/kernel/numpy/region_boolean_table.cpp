// Writes the loops that combineRegions makes from pairs of regions (squares
// and a circle of two arcs) for region_boolean_check.py, which compares
// their areas with shapely's Boolean operations on the sampled inputs. One
// line per case:
//   R <type> <region A> | <region B> | <loop> | <loop> ... | .
// Type 4 is uniteRegions of the two, nested.
// A region or loop is a run of "L x0 y0 x1 y1 ;" and "A cx cy r a0 sweep ;".
#include <cmath>
#include <cstdio>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "testkit/geometry_kit.h"

namespace {

using namespace engine;

constexpr float kPi = 3.14159265f;

// A counterclockwise square of lines as the engine makes them.
Item* square(float x, float y, float side) {
  return testkit::square(x, y, side, false, testkit::kMadeLineType);
}

Item* circle(float cx, float cy, float r) {
  Item* a = testkit::arc({cx, cy}, r, 0.0f, kPi, 0);
  a->next = testkit::arc({cx, cy}, r, kPi, kPi, 0);
  asLine(a->next)->geometry.end = asLine(a)->geometry.start;
  return a;
}

void printList(const Item* list) {
  for (const Item* item = list; item; item = item->next) {
    const LineItem* l = asLine(const_cast<Item*>(item));
    if (!l) continue;
    const SegmentGeom& g = l->geometry;
    if (g.radius < 0.0f) {
      std::printf(" L %.9g %.9g %.9g %.9g ;", g.start.x, g.start.y, g.end.x, g.end.y);
    } else {
      const float a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
      std::printf(" A %.9g %.9g %.9g %.9g %.9g ;", g.centre.x, g.centre.y, g.radius, a0, g.sweep);
    }
  }
}

// Combines A (only read) with B (consumed) and prints the case.
void combine(Item* (*makeA)(), Item* (*makeB)(), int16_t type) {
  Item* a = makeA();
  Item* aCopy = copyItemList(a);
  ItemTreeNode* aTree = nullptr;
  buildItemTree(&aCopy, 0, &aTree);
  Item* b = makeB();
  Item* bShown = copyItemList(b);
  Item* bCursor = b;
  ItemTreeNode* bTree = nullptr;
  buildItemTree(&bCursor, 0, &bTree);
  Loop* loops = nullptr;
  if (type < 4) {
    combineRegions(a, aTree, b, bTree, type, &loops);
  } else {
    releaseItemTree(&bTree);
    uniteRegions({copyItemList(a), b}, true, &loops);
  }
  std::printf("R %d", type);
  printList(a);
  std::printf(" |");
  printList(bShown);
  std::printf(" |");
  for (const Loop* loop = loops; loop; loop = loop->next) {
    printList(loop->items);
    std::printf(" |");
  }
  std::printf(" .\n");
  freeLoopList(&loops);
  freeItemTree(&aTree);
  freeItemList(&a);
  freeItemList(&bShown);
}

Item* unitSquare() { return square(0, 0, 1); }
Item* shiftedSquare() { return square(0.5f, 0, 1); }
Item* bigSquare() { return square(0, 0, 10); }
Item* cornerSquare() { return square(5, 5, 10); }
Item* circleOnCorner() { return circle(10, 10, 4); }
Item* circleInside() { return circle(5, 5, 3); }
Item* circleAcross() { return circle(0.5f, 0.5f, 0.6f); }

}  // namespace

int main() {
  for (int16_t type = 0; type < 5; ++type) {
    combine(unitSquare, shiftedSquare, type);
    combine(bigSquare, cornerSquare, type);
    combine(bigSquare, circleOnCorner, type);
    combine(circleOnCorner, bigSquare, type);
    combine(unitSquare, circleAcross, type);
    combine(bigSquare, circleInside, type);
  }
  // A region given twice, and a circle twice: combined every way and united.
  for (int16_t type = 0; type < 5; ++type) {
    combine(unitSquare, unitSquare, type);
    combine(circleAcross, circleAcross, type);
  }
  return 0;
}
