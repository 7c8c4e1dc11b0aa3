// Writes random one-face designs torn by straight perforations with the
// designs made of their pieces, for torn_designs_check.py to compare with
// shapely, one record a line:
//   D                 a design follows
//   O x y ...         its face's outline (a rectangle)
//   H x y ...         a hole of the face (every fourth design)
//   T x1 y1 x2 y2     a perforation across it (from edge to edge or beyond)
//   Q                 a piece design follows
//   F x y ...         the outline of one of its faces
//   G x y ...         a hole of that face
#include <cstdio>
#include <random>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "fold/model/face.h"
#include "fold/model/part_faces.h"
#include "fold/model/scene_design.h"
#include "fold/strips/torn_designs.h"
#include "fold/strips/torn_parts.h"
#include "testkit/geometry_kit.h"

namespace {

using engine::Item;
using engine::Point2D;

// A point on the rectangle's edge k (0 bottom, 1 right, 2 top, 3 left).
Point2D onEdge(int k, float t, float w, float h) {
  switch (k) {
    case 0:
      return {t * w, 0};
    case 1:
      return {w, t * h};
    case 2:
      return {t * w, h};
    default:
      return {0, t * h};
  }
}

}  // namespace

int main() {
  std::mt19937 random(1229);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int n = 0; n < 40; ++n) {
    const float w = 40.0f + 60.0f * unit(random), h = 30.0f + 40.0f * unit(random);
    fold::Face& face = *fold::newFace();
    face.outline = testkit::rectangle(0, 0, w, h);
    fold::SceneDesign& design = *fold::newDesign3D();
    design.caliper = 0.5f;
    design.designNumber = 1;
    design.faces = &face;
    std::printf("D\nO 0 0 %.9g 0 %.9g %.9g 0 %.9g\n", w, w, h, h);
    if (n % 4 == 0) {
      const float s = 6.0f, x = 0.2f * w + 0.5f * w * unit(random), y = 0.2f * h + 0.5f * h * unit(random);
      const Point2D hole[] = {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}};  // clockwise
      face.holes = engine::newLoop();
      for (int i = 0; i < 4; ++i) {
        engine::LineItem* line = engine::makeLine(hole[i], hole[(i + 1) % 4]);
        line->typeCode = 1;
        engine::appendItem(&face.holes->items, line);
      }
      std::printf("H %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", hole[0].x, hole[0].y, hole[1].x, hole[1].y,
                  hole[2].x, hole[2].y, hole[3].x, hole[3].y);
    }
    engine::Chain* chains = nullptr;
    const int count = 1 + n % 3;
    for (int k = 0; k < count; ++k) {
      const int from = static_cast<int>(4 * unit(random)) % 4;
      const int to = (from + 1 + static_cast<int>(3 * unit(random)) % 3) % 4;
      Point2D a = onEdge(from, 0.15f + 0.7f * unit(random), w, h);
      Point2D b = onEdge(to, 0.15f + 0.7f * unit(random), w, h);
      // Every other line runs on past the edges.
      if (k % 2 == 1) {
        const Point2D d = b - a;
        a = {a.x - 0.1f * d.x, a.y - 0.1f * d.y};
        b = {b.x + 0.1f * d.x, b.y + 0.1f * d.y};
      }
      std::printf("T %.9g %.9g %.9g %.9g\n", a.x, a.y, b.x, b.y);
      engine::Chain* chain = engine::newChain();
      chain->items = engine::makeLine(a, b);
      chain->items->typeCode = 3;
      chain->items->subtype = 5;
      chain->items->next = engine::makeLine(a, b);  // its cut
      chain->items->next->typeCode = 1;
      engine::refreshChainBox(chain);
      engine::appendChainList(chain, &chains);
    }
    fold::findDesignPieces(nullptr, chains, nullptr, &design);
    fold::buildAllPieceDesigns(nullptr, nullptr, 0, &design);
    for (fold::SceneDesign* piece = design.nextDesign; piece; piece = piece->nextDesign) {
      std::printf("Q\n");
      for (fold::Face* f = piece->faces; f; f = f->nextFace) {
        std::printf("F");
        for (const Item* i = f->outline; i; i = i->next) {
          const Point2D q = engine::pathStart(*i);
          std::printf(" %.9g %.9g", q.x, q.y);
        }
        std::printf("\n");
        for (const engine::Loop* l = f->holes; l; l = l->next) {
          std::printf("G");
          for (const Item* i = l->items; i; i = i->next) {
            const Point2D q = engine::pathStart(*i);
            std::printf(" %.9g %.9g", q.x, q.y);
          }
          std::printf("\n");
        }
      }
    }
    fold::freeDesignPieces(&design);
    engine::freeChainList(chains);
    for (fold::SceneDesign* d = &design; d; d = d->nextDesign)
      for (fold::Face* f = d->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    fold::freeDesignList(&design, fold::kFreeDesignsOnly);
  }
  return 0;
}
