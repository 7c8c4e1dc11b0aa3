// Writes closed and open item lists (a square, an L, a slot with
// half-circle ends, a U whose arms nearly touch, two squares on a thin neck,
// an outline with an S-bend, random stars, and open paths) with their
// offsets outward and inward, rounded and sharp, by the list offset, the
// closed-list offset and the region offset, for list_offset_check.py, which
// compares them with shapely's buffer or offset curve. Lines:
//   K kind name d sharp | <source> | <offset>
// kind C (closed: offsetOpenList with gaps allowed), L (offsetClosedList),
// R (offsetByRegions), O (open path: offsetOpenList without gaps); items
// "L x0 y0 x1 y1 ;" and "A cx cy r a0 sweep ;".
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/region_offsets.h"
#include "testkit/geometry_kit.h"

namespace {

using namespace engine;
using testkit::line;
using testkit::path;
using testkit::polygon;

constexpr float kPi = 3.14159265f;

Item* slot() {
  Item* list = line({0, 0}, {10, 0});
  LineItem* right = testkit::arc({10, 2}, 2, -kPi / 2, kPi);
  right->geometry.start = {10, 0};
  right->geometry.end = {10, 4};
  appendItem(&list, right);
  appendItem(&list, line({10, 4}, {0, 4}));
  LineItem* left = testkit::arc({0, 2}, 2, kPi / 2, kPi);
  left->geometry.start = {0, 4};
  left->geometry.end = {0, 0};
  appendItem(&list, left);
  return list;
}

void print(const Item* list) {
  for (const Item* i = list; i; i = i->next) {
    const SegmentGeom& g = static_cast<const LineItem*>(i)->geometry;
    if (g.radius > 0) {
      std::printf("A %.7g %.7g %.7g %.7g %.7g ; ", g.centre.x, g.centre.y, g.radius,
                  std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x), g.sweep);
    } else {
      std::printf("L %.7g %.7g %.7g %.7g ; ", g.start.x, g.start.y, g.end.x, g.end.y);
    }
  }
}

struct Shape {
  const char* name;
  Item* (*make)();
  std::vector<float> distances;
};

Item* square() { return polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }
Item* ell() { return polygon({{0, 0}, {8, 0}, {8, 3}, {3, 3}, {3, 9}, {0, 9}}); }
// Arms 2 wide, 0.2 apart, over a base 2 high.
Item* you() { return polygon({{0, 0}, {4.2f, 0}, {4.2f, 6}, {2.2f, 6}, {2.2f, 2}, {2, 2}, {2, 6}, {0, 6}}); }
// Two 4 x 4 squares joined by a neck 0.6 wide and 2 long.
Item* bone() {
  return polygon({{0, 0}, {4, 0}, {4, 1.7f}, {6, 1.7f}, {6, 0}, {10, 0}, {10, 4}, {6, 4}, {6, 2.3f}, {4, 2.3f}, {4, 4},
                  {0, 4}});
}
// A top edge of two arcs that continue each other but bend opposite ways.
Item* wave() {
  Item* list = line({0, 0}, {8, 0});
  appendItem(&list, line({8, 0}, {8, 4}));
  LineItem* over = testkit::arc({6, 4}, 2, 0, kPi);
  over->geometry.start = {8, 4};
  over->geometry.end = {4, 4};
  appendItem(&list, over);
  LineItem* under = testkit::arc({2, 4}, 2, 0, -kPi / 2);
  under->geometry.start = {4, 4};
  under->geometry.end = {2, 2};
  appendItem(&list, under);
  appendItem(&list, line({2, 2}, {0, 2}));
  appendItem(&list, line({0, 2}, {0, 0}));
  return list;
}
Item* zigzag() { return path({{0, 0}, {4, 0}, {4, 3}, {8, 3}, {9, 7}}); }
Item* hook() { return path({{0, 0}, {6, 0}, {6, 4}, {1, 4}, {1, 2}}); }

void emit(char kind, const char* name, float d, int sharp, const Item* source, const Item* offset) {
  std::printf("%c %s %.7g %d | ", kind, name, d, sharp);
  print(source);
  std::printf("| ");
  print(offset);
  std::printf("\n");
}

}  // namespace

int main() {
  const Shape closed[] = {
      {"square", square, {1.0f, -1.0f, 2.5f, -4.0f}},
      {"ell", ell, {0.5f, -0.5f, 1.0f, -1.2f}},
      {"slot", slot, {1.0f, -1.5f, 0.25f}},
      {"u", you, {0.05f, 0.3f, 1.0f, -0.5f, -0.9f}},
      {"bone", bone, {-0.5f, 0.5f, -1.5f}},
      {"wave", wave, {0.5f, -0.5f, 1.5f}},
  };
  for (const Shape& shape : closed) {
    for (float d : shape.distances) {
      for (uint8_t sharp : {kOffsetRoundCorners, kOffsetSharpCorners}) {
        Item* source = shape.make();
        Item* list = copyItemList(source);
        const int code = offsetOpenList(d, sharp, 1, &list);
        if (code != kOffsetDone) std::printf("# %s %g code %d\n", shape.name, d, code);
        emit('C', shape.name, d, sharp, source, list);
        freeItemList(&list);
        list = copyItemList(source);
        offsetClosedList(d, sharp, &list);
        emit('L', shape.name, d, sharp, source, list);
        freeItemList(&list);
        Item* regions = nullptr;
        offsetByRegions(d, 0, sharp, 1, source, &regions);
        emit('R', shape.name, d, sharp, source, regions);
        freeItemList(&regions);
        freeItemList(&source);
      }
    }
  }
  const Shape open[] = {
      {"zigzag", zigzag, {0.5f, -0.5f, 1.0f}},
      {"hook", hook, {0.5f, -0.5f, 0.8f}},
  };
  for (const Shape& shape : open) {
    for (float d : shape.distances) {
      for (uint8_t sharp : {kOffsetRoundCorners, kOffsetSharpCorners}) {
        Item* source = shape.make();
        Item* list = copyItemList(source);
        const int code = offsetOpenList(d, sharp, 0, &list);
        if (code != kOffsetDone) std::printf("# %s %g code %d\n", shape.name, d, code);
        emit('O', shape.name, d, sharp, source, list);
        freeItemList(&list);
        freeItemList(&source);
      }
    }
  }
  // Random star-shaped polygons, corners turning both ways.
  uint32_t seed = 2024;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int k = 0; k < 40; ++k) {
    const int n = 3 + static_cast<int>(next() * 10);
    std::vector<Point2D> p;
    for (int i = 0; i < n; ++i) {
      const float a = 2 * kPi * (i + 0.8f * next()) / n;
      const float r = 2 + 8 * next();
      p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const float d = (next() - 0.5f) * 3;
    const uint8_t sharp = 0;
    Item* source = polygon(p);
    Item* list = copyItemList(source);
    const int code = offsetOpenList(d, sharp, 1, &list);
    if (code != kOffsetDone) std::printf("# star %d code %d\n", k, code);
    emit('C', "star", d, sharp, source, list);
    freeItemList(&list);
    Item* regions = nullptr;
    offsetByRegions(d, 0, sharp, 1, source, &regions);
    emit('R', "star", d, sharp, source, regions);
    freeItemList(&regions);
    freeItemList(&source);
  }
  freeRunRecords();
  return 0;
}
