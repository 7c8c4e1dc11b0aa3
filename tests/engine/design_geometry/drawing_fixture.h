#pragma once
// A section of lines and arcs for the path-tracing tests: items numbered
// 1.00, 2.00, ... in the order they are added, of line type 1.
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_fit.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine::testing {

struct Drawing : TreeWorkspace {
  int16_t next = 100;
  LineItem* add(LineItem* item) {
    item->number = next;
    item->typeCode = item->typeCode ? item->typeCode : int16_t(1);
    next = static_cast<int16_t>(next + 100);
    (void)TreeWorkspace::add(item);
    return item;
  }
  LineItem* line(Point2D p, Point2D q) { return add(makeLine(p, q)); }
  // The arc from p to q turning through the sweep (counterclockwise when
  // positive).
  LineItem* arc(Point2D p, Point2D q, float sweep) {
    LineItem* item = makeLine(p, q);
    item->geometry = segmentWithSweep(p, q, sweep);
    return add(item);
  }
  LineItem* circle(Point2D centre, float radius) { return add(makeCircle(centre, 2.0f * radius, 1)); }
  void square(float x0, float y0, float x1, float y1) {
    line({x0, y0}, {x1, y0});
    line({x1, y0}, {x1, y1});
    line({x1, y1}, {x0, y1});
    line({x0, y1}, {x0, y0});
  }
};

// A traced list freed with the test.
struct Owned {
  Item* items = nullptr;
  ~Owned() { freeItemList(&items); }
};

}  // namespace engine::testing
