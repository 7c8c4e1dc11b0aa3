#include "fold/creases/face_beside.h"

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/cursor.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "fold/creases/face_lines.h"
#include "fold/model/face.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr int kCrossingLimit = 30000;
constexpr float kTwoPi = 6.2831853f;

// One way along a piece.
struct Step {
  const LineItem* piece = nullptr;
  bool forward = true;
  bool operator==(const Step& o) const { return piece == o.piece && forward == o.forward; }
};

Point2D headOf(const Step& s) { return s.forward ? s.piece->geometry.end : s.piece->geometry.start; }
Point2D tailOf(const Step& s) { return s.forward ? s.piece->geometry.start : s.piece->geometry.end; }

// The direction of travel leaving the tail and arriving at the head.
Point2D leaving(const Step& s) {
  Point2D t{};
  engine::segmentTangentAt(s.piece->geometry, tailOf(s), t);
  return s.forward ? t : Point2D{-t.x, -t.y};
}
Point2D arriving(const Step& s) {
  Point2D t{};
  engine::segmentTangentAt(s.piece->geometry, headOf(s), t);
  return s.forward ? t : Point2D{-t.x, -t.y};
}

// The clockwise turn from the way back to the way out, in (0, 2 pi]: the
// smallest is the sharpest turn to the left.
float clockwiseFromBack(Point2D in, Point2D out) {
  const Point2D back{-in.x, -in.y};
  float a = -std::atan2(engine::crossProduct(back, out), engine::dotProduct(back, out));
  if (a <= 1e-6f) a += kTwoPi;
  return a;
}

Step nextStep(const std::vector<const LineItem*>& pieces, const Step& at) {
  const Point2D v = headOf(at);
  const Point2D in = arriving(at);
  Step best{at.piece, !at.forward};
  float bestTurn = kTwoPi + 1.0f;
  for (const LineItem* p : pieces) {
    for (bool forward : {true, false}) {
      const Step s{p, forward};
      if (s.piece == at.piece && s.forward != at.forward) continue;
      if (!engine::pointsCoincide(tailOf(s), v)) continue;
      const float turn = clockwiseFromBack(in, leaving(s));
      if (turn < bestTurn) {
        bestTurn = turn;
        best = s;
      }
    }
  }
  return best;
}

Item* stepCopy(const Step& s) {
  Item* copy = engine::copyItem(s.piece);
  copy->next = nullptr;
  if (!s.forward) engine::reverseItemList(&copy);
  return copy;
}

}  // namespace

Item* collectFaceLinePieces(engine::EngineContext* workspace, const engine::SectionCursor& section) {
  engine::ItemTreeNode* tree = buildFaceLineTree(workspace, section, false);
  if (!tree) return nullptr;
  Item* items = nullptr;
  engine::forEachItemBelow(tree, [&](Item* item) {
    if (engine::asLine(item)) engine::appendItem(&items, engine::copyItem(item));
  });
  engine::freeItemTree(&tree);
  engine::splitAtSelfCrossings(&items, kCrossingLimit);
  engine::dropZeroLengthLines(&items);
  return items;
}

Face* findFaceBeside(const Item* pieces, Point2D start, Point2D end, Point2D probe) {
  // The piece under the probe point that runs most nearly the line's way
  // (at a joint several pieces touch it).
  const float dl = std::hypot(end.x - start.x, end.y - start.y);
  const Point2D way = dl > 0.0f ? Point2D{(end.x - start.x) / dl, (end.y - start.y) / dl} : Point2D{};
  std::vector<const LineItem*> all;
  const LineItem* under = nullptr;
  float bestAlong = -1.0f;
  for (const Item* i = pieces; i; i = i->next) {
    const LineItem* l = engine::asLine(i);
    if (!l) continue;
    all.push_back(l);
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
  const Step first{under, engine::dotProduct(tangent, {end.x - start.x, end.y - start.y}) >= 0.0f};
  Item* outline = nullptr;
  Step at = first;
  for (size_t n = 0; n <= 2 * all.size(); ++n) {
    engine::appendItem(&outline, stepCopy(at));
    at = nextStep(all, at);
    if (at == first) break;
  }
  Face* face = newFace();
  face->outline = outline;
  return face;
}

}  // namespace fold
