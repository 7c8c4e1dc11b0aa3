// The inner edges of the edge pieces of face outlines, for
// edge_band_check.py to compare with shapely's offsets. Each outline
// (counter-clockwise, its sides of the given line types) is cut into one
// piece per run of sides of one line type; per piece a line
// "P name offset n" then its n outline points "x y" (line ends; arcs as
// points every 0.5 along them), and "I m" with the m points of its inner edge, sampled
// alike.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_measures.h"
#include "engine/geometry/curves.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/mesh/outline_edge_bands.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/thick_edge_runs.h"
#include "testkit/geometry_kit.h"

namespace {

using engine::Item;
using engine::Point2D;

struct Outline {
  const char* name;
  std::vector<Item*> sides;  // counter-clockwise, each side a line or arc
};

void printPoints(const Item* list) {
  std::vector<Point2D> points;
  for (const Item* item = list; item; item = item->next) {
    const float length = engine::itemLength(item);
    const engine::LineItem* line = engine::asLine(item);
    const bool arc = line && line->geometry.radius > 0.0f;
    const int steps = arc ? std::max(1, int(std::ceil(length / 0.5f))) : 1;
    for (int k = item == list ? 0 : 1; k <= steps; ++k) {
      Point2D p;
      engine::pointAtDistanceOnList(item, length * float(k) / float(steps), &p);
      points.push_back(p);
    }
  }
  std::printf("%zu\n", points.size());
  for (Point2D p : points) std::printf("%.6f %.6f\n", double(p.x), double(p.y));
}

}  // namespace

int main() {
  fold::fillProfileTables();
  fold::SceneDesign* design = fold::newDesign3D();
  design->caliper = 0.5f;
  using testkit::line;
  std::vector<Outline> outlines{
      {"panel", {line({0, 0}, {100, 0}, 1), line({100, 0}, {100, 50}, 2), line({100, 50}, {0, 50}, 1),
                 line({0, 50}, {0, 0}, 2)}},
      {"tuck", {line({0, 0}, {80, 0}, 2), line({80, 0}, {80, 30}, 1), line({80, 30}, {70, 45}, 1),
                line({70, 45}, {10, 45}, 1), line({10, 45}, {0, 30}, 1), line({0, 30}, {0, 0}, 1)}},
      {"rounded", {line({0, 0}, {60, 0}, 1), testkit::arc({60, 10}, 10, -1.5707964f, 1.5707964f, 1),
                   line({70, 10}, {70, 40}, 1), line({70, 40}, {0, 40}, 103), line({0, 40}, {0, 0}, 1)}},
      {"l shape", {line({0, 0}, {60, 0}, 1), line({60, 0}, {60, 20}, 2), line({60, 20}, {20, 20}, 1),
                   line({20, 20}, {20, 70}, 1), line({20, 70}, {0, 70}, 2), line({0, 70}, {0, 0}, 1)}},
  };
  for (Outline& o : outlines) {
    std::vector<fold::EdgePiece> pieces(o.sides.size());
    int count = 0;
    for (size_t i = 0; i < o.sides.size(); ++i) {
      Item* side = o.sides[i];
      if (count > 0 && pieces[size_t(count - 1)].elements->typeCode == side->typeCode) {
        engine::appendItem(&pieces[size_t(count - 1)].elements, side);
      } else {
        pieces[size_t(count++)].elements = side;
      }
    }
    float last = 0, largest = 0;
    fold::computeEdgePieceOffsets(nullptr, design, pieces.data(), count, &last, &largest);
    for (int i = 0; i < count; ++i) {
      const fold::EdgePiece& p = pieces[size_t(i)];
      const float offset = p.elements->typeCode == 1 ? fold::edgeClearance(design, 1) : p.offsets[5];
      std::printf("P %s %.6f ", o.name, double(offset));
      printPoints(p.elements);
      std::printf("I ");
      printPoints(p.offsetLine);
    }
    fold::freeEdgePieces(pieces.data(), count);
  }
  fold::freeDesignList(design, fold::kFreeDesignsOnly);
  return 0;
}
