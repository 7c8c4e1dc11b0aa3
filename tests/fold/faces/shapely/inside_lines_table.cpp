// Writes random faces with the design's lines they take as inside lines,
// for inside_lines_check.py to compare with shapely, one record a line:
//   F caliper         a face follows
//   O x y ...         its outline (a rectangle)
//   H x y ...         its hole (a square inside it)
//   G x1 y1 x2 y2     a cut line of the design (may cross the outline)
//   L x1 y1 x2 y2     an inside line made
#include <cstdio>
#include <random>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "fold/faces/face_inside_lines.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"

namespace {

using engine::Item;
using engine::Point2D;

Item* polygon(const std::vector<Point2D>& p, bool clockwise) {
  Item* list = testkit::polygon(p);
  if (clockwise) engine::reverseItemChain(&list);
  return list;
}

void printPoints(char tag, const std::vector<Point2D>& p) {
  std::printf("%c", tag);
  for (const Point2D& q : p) std::printf(" %.9g %.9g", q.x, q.y);
  std::printf("\n");
}

}  // namespace

int main() {
  std::mt19937 random(20261229);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int n = 0; n < 60; ++n) {
    const float w = 40.0f + 80.0f * unit(random), h = 30.0f + 60.0f * unit(random);
    const float caliper = 0.2f + 1.5f * unit(random);
    const std::vector<Point2D> outline = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const float s = 5.0f + 8.0f * unit(random);
    const float hx = 3.0f + (w - s - 6.0f) * unit(random), hy = 3.0f + (h - s - 6.0f) * unit(random);
    const std::vector<Point2D> hole = {{hx, hy}, {hx + s, hy}, {hx + s, hy + s}, {hx, hy + s}};

    fold::Face face;
    face.outline = polygon(outline, false);
    face.holes = engine::newLoop();
    face.holes->items = polygon(hole, true);
    fold::SceneDesign design;
    design.caliper = caliper;
    design.faces = &face;

    std::printf("F %.9g\n", caliper);
    printPoints('O', outline);
    printPoints('H', hole);
    engine::Chain* chains = nullptr;
    const int count = 3 + static_cast<int>(6 * unit(random));
    for (int k = 0; k < count; ++k) {
      Point2D a{-10.0f + (w + 20.0f) * unit(random), -10.0f + (h + 20.0f) * unit(random)};
      Point2D b{-10.0f + (w + 20.0f) * unit(random), -10.0f + (h + 20.0f) * unit(random)};
      // Now and then a short stub from an edge into the face.
      if (k == 0) {
        a = {0.0f, h * unit(random)};
        b = {caliper * (0.5f + 2.0f * unit(random)), a.y};
      }
      std::printf("G %.9g %.9g %.9g %.9g\n", a.x, a.y, b.x, b.y);
      engine::Chain* chain = engine::newChain();
      chain->items = engine::makeLine(a, b);
      chain->items->typeCode = 1;
      engine::refreshChainBox(chain);
      engine::appendChainList(chain, &chains);
    }
    fold::buildFaceInsideLines(nullptr, &design, chains);
    for (const Item* i = face.insideItems; i; i = i->next) {
      const Point2D p = engine::pathStart(*i), q = engine::pathEnd(*i);
      std::printf("L %.9g %.9g %.9g %.9g\n", p.x, p.y, q.x, q.y);
    }
    engine::freeChainList(chains);
    engine::freeItemList(&face.outline);
    engine::freeItemList(&face.insideItems);
    engine::freeLoopAndContents(&face.holes);
  }
  return 0;
}
