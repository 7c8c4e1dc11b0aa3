#include "fold/creases/face_beside.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/cursor.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/path_queries.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/creases/face_lines.h"
#include "fold/model/face.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr int kCrossingLimit = 30000;
constexpr int kLeftmostTurn = 0;
constexpr int kUntilBackOnFirst = 2;  // the tracer's mode: until back on its first item

// One way along a piece.
struct Step {
  const LineItem* piece = nullptr;
  bool forward = true;
};

Point2D tailOf(const Step& s) { return s.forward ? s.piece->geometry.start : s.piece->geometry.end; }

// The direction of travel leaving the tail.
Point2D leaving(const Step& s) {
  Point2D t{};
  engine::segmentTangentAt(s.piece->geometry, tailOf(s), t);
  return s.forward ? t : Point2D{-t.x, -t.y};
}

}  // namespace

engine::ItemListPtr collectFaceLinePieces(engine::EngineContext* workspace, const engine::SectionCursor& section) {
  engine::ItemTreeNode* tree = buildFaceLineTree(workspace, section, false);
  if (!tree) return nullptr;
  engine::ItemListPtr items;
  engine::forEachItemBelow(tree, [&](Item* item) {
    if (engine::asLine(item)) engine::appendItem(items.head(), engine::copyItem(item));
  });
  engine::freeItemTree(&tree);
  engine::splitAtSelfCrossings(items.head(), kCrossingLimit);
  engine::dropZeroLengthLines(items.head());
  return items;
}

Face* findFaceBeside(const Item* pieces, Point2D start, Point2D end, Point2D probe) {
  // The piece under the probe point that runs most nearly the line's way
  // (at a joint several pieces touch it).
  const float dl = engine::hypotLength(end - start);
  const Point2D way = dl > 0.0f ? Point2D{(end.x - start.x) / dl, (end.y - start.y) / dl} : Point2D{};
  const LineItem* under = nullptr;
  float bestAlong = -1.0f;
  for (const Item* i = pieces; i; i = i->next) {
    const LineItem* l = engine::asLine(i);
    if (!l) continue;
    Point2D foot{};
    float along = 0.0f, d = 0.0f;
    engine::nearestPointOnItem(probe, *l, &foot, &along, &d);
    if (d > kFaceBesideReach) continue;
    Point2D t{};
    engine::segmentTangentAt(l->geometry, foot, t);
    const float alike = std::fabs(engine::dotProduct(t, way));
    if (alike > bestAlong + 1e-6f) {
      bestAlong = alike;
      under = l;
    }
  }
  if (!under) return nullptr;
  Point2D tangent{};
  engine::segmentTangentAt(under->geometry, probe, tangent);
  const Step first{under, engine::dotProduct(tangent, end - start) >= 0.0f};
  // The path tracer over the pieces, from the tail of that piece the way of
  // the line, taking the sharpest turn to the left at every joint until it
  // is back on that piece.
  Item* copies = engine::copyItemList(pieces);
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(&copies, 0, &tree);
  Point2D from = tailOf(first), to = from;
  const Point2D out = leaving(first);
  engine::ItemListPtr outline = engine::followPathInTree(tree, from, std::atan2(out.y, out.x), to, kLeftmostTurn,
                                                         kUntilBackOnFirst, engine::kPointTolerance);
  engine::freeItemTree(&tree);
  if (!outline) return nullptr;
  Face* face = newFace();
  face->outline = outline.release();
  return face;
}

}  // namespace fold
