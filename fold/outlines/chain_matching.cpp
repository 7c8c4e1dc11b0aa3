// Rigid matches of outlines and matching mates.
#include "fold/outlines/chain_matching.h"

#include <cmath>
#include <limits>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_matching.h"
#include "engine/kernel/loop_queries.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;
using engine::Transform2D;

constexpr float kLengthTolerance = engine::kPointTolerance;
constexpr double kMateDistance = 0.1;

// A point of a list with the direction of travel there (radians).
struct Anchor {
  Point2D point;
  double direction = 0.0;
};

// Leaves *out alone and returns false for an item that is not a line, so such items never serve as
// anchors.
bool startAnchor(const Item* item, Anchor* out) {
  const engine::LineItem* line = engine::asLine(item);
  if (!line) return false;
  *out = {line->geometry.start, engine::itemStartDirection(*line)};
  return true;
}

bool endAnchor(const Item* item, Anchor* out) {
  const engine::LineItem* line = engine::asLine(item);
  if (!line) return false;
  *out = {line->geometry.end, engine::itemEndDirection(*line)};
  return true;
}

// The placement turning a's direction onto b's and carrying a's point onto
// b's; with the mirror, b is mirrored first and the mirror composed after.
Transform2D placementFor(const Anchor& a, Anchor b, bool mirror) {
  // Mirroring is done by negating x, which turns a direction d into pi - d. The rotation is solved
  // against that mirrored target, and the negation is undone at the end.
  if (mirror) {
    b.point.x = -b.point.x;
    b.direction = M_PI - b.direction;
  }
  const double turn = b.direction - a.direction;
  const double c = std::cos(turn), s = std::sin(turn);
  // The translation is what remains after turning a's point about the origin, so the finished
  // placement carries it exactly onto b's point.
  const double tx = b.point.x - (c * a.point.x - s * a.point.y);
  const double ty = b.point.y - (s * a.point.x + c * a.point.y);
  Transform2D t{float(tx), float(ty), float(c), float(-s), float(s), float(c)};
  if (mirror) {
    // Negating the x row mirrors the result. For a at (0, 0) and b at (5, 0), both with direction
    // 0, the turn is pi and the final placement takes (x, y) to (x + 5, -y).
    t.ox = -t.ox;
    t.a = -t.a;
    t.b = -t.b;
  }
  return t;
}

bool tryPlacement(const Item* a, const Item* b, const Anchor& pa, const Anchor& pb, bool mirror, Transform2D* out) {
  *out = placementFor(pa, pb, mirror);
  // *out is written before the test, so after a failed match it holds the last placement tried,
  // not the identity.
  return engine::transformedListMatches(a, *out, b);
}

float longestItemLength(const Item* list) {
  float longest = 0.0f;
  for (const Item* i = list; i; i = i->next) longest = std::fmax(longest, engine::itemLength(i));
  return longest;
}

}  // namespace

bool matchChains(const Item* a, const Item* b, bool mirror, Transform2D* out) {
  *out = engine::identityTransform();
  // Count and total length do not change under a rigid move, so these tests reject most pairs
  // cheaply. Two empty lists pass them but still end in false, as they offer no anchor.
  if (engine::countItems(a) != engine::countItems(b)) return false;
  if (std::fabs(engine::itemListLength(a) - engine::itemListLength(b)) > kLengthTolerance) return false;
  Anchor pa, pb;
  if (a && b && startAnchor(a, &pa) && startAnchor(b, &pb) && tryPlacement(a, b, pa, pb, mirror, out)) return true;
  // Pairs of ends of the longest items, A's length setting the bar for both.
  const float longA = longestItemLength(a) - kLengthTolerance;
  // A rigid move carries a longest item onto one of equal length, so just these need pairing. If
  // A's longest is 40, an item of 39 in either list is skipped.
  for (const Item* i = a; i; i = i->next) {
    if (engine::itemLength(i) < longA) continue;
    for (bool (*anchorA)(const Item*, Anchor*) : {&startAnchor, &endAnchor}) {
      if (!anchorA(i, &pa)) continue;
      for (const Item* j = b; j; j = j->next) {
        if (engine::itemLength(j) < longA) continue;
        for (bool (*anchorB)(const Item*, Anchor*) : {&startAnchor, &endAnchor})
          if (anchorB(j, &pb) && tryPlacement(a, b, pa, pb, mirror, out)) return true;
      }
    }
  }
  return false;
}

bool listsMatchByPointPair(Point2D p, Point2D q, Point2D r, Point2D s, bool mirror, const Item* items,
                           const Item* otherItems, Transform2D* out) {
  // r and s are read as direction vectors: their angle counts, their length does not.
  const Anchor from{p, std::atan2(double(r.y), double(r.x))};
  const Anchor to{q, std::atan2(double(s.y), double(s.x))};
  *out = placementFor(from, to, mirror);
  return engine::transformedItemsMatchInOrder(items, *out, otherItems);
}

int pointOnChains(const engine::Chain* const* chains, int32_t count, Point2D point) {
  constexpr float kNear = 0.02f;
  bool onLine = false;
  for (int32_t k = 0; k < count; ++k) {
    for (const Item* item = chains[k] ? chains[k]->items : nullptr; item; item = item->next) {
      // An end point decides at once, while a hit inside a line is merely remembered, because a
      // later item may still have an end there. For (5, 0.01), a line from (0, 0) to (10, 0) gives
      // 1, but 2 if another item starts at (5, 0).
      if (engine::hypotLength(engine::curveItemStart(*item) - point) < kNear ||
          engine::hypotLength(engine::curveItemEnd(*item) - point) < kNear)
        return 2;
      const engine::LineItem* line = engine::asLine(item);
      // A negative radius marks a straight line here; arcs count by their end points alone.
      if (line && line->geometry.radius < 0.0f &&
          engine::segmentDistance(point, line->geometry.start, line->geometry.end) < kNear)
        onLine = true;
    }
  }
  return onLine ? 1 : 0;
}

namespace {

constexpr int16_t kDroppedFace = 99;

// The interior point of the face (of its outline section, else its outline).
bool faceInteriorPoint(const Face* face, Point2D* out) {
  if (face->outlineSection) {
    engine::interiorPointOfSection(face->outlineSection, out);
    return true;
  }
  return face->outline && engine::interiorPointOfList(face->outline, out);
}

// The side of the fold's line the point lies on.
bool besideLeft(const Fold* fold, Point2D q) {
  // The callers compare two of these answers with each other, so it matters that they agree, not
  // which side gives true. A point on the line gives false.
  return engine::crossProduct(fold->direction, fold->middle - q) > 0.0f;
}

}  // namespace

Face* replacementSideFace(const SceneDesign* design, const Fold* fold, const Face* dropped, Face* kept) {
  if (!kept || !fold) return kept;
  // A kept face whose outline still runs by the fold's middle needs no replacement.
  if (kept->outline && engine::distanceToList(fold->middle, kept->outline) < 0.15f) return kept;
  Point2D q;
  if (!faceInteriorPoint(kept, &q)) return kept;
  const bool side = besideLeft(fold, q);
  Face* best = nullptr;
  // Starts as the search limit: outlines 1.5 or further away are not considered.
  float nearest = 1.5f;
  for (Face* f = design ? design->faces : nullptr; f; f = f->nextFace) {
    if (f == dropped || f->faceMark == kDroppedFace || !f->outline) continue;
    const float d = engine::distanceToList(fold->middle, f->outline);
    Point2D inside;
    // The distance is tested first, which saves finding an interior point for distant faces. The
    // kept face is not excluded and may win again.
    if (d < nearest && faceInteriorPoint(f, &inside) && besideLeft(fold, inside) == side) {
      nearest = d;
      best = f;
    }
  }
  return best ? best : kept;
}

Mate* findMatchingMate(const SceneDesign* design, const Mate* mate) {
  if (!design || !mate) return nullptr;
  double best = kMateDistance;
  Mate* found = nullptr;
  // The given mate is not skipped, so if it belongs to this design it can be found itself at
  // distance 0. Of equally near mates the first in the list wins.
  for (Mate* m = design->mates; m; m = m->nextInDesign) {
    if (m->kind != mate->kind) continue;
    const double d = engine::distanceD(m->anchor, mate->anchor);
    if (d < best) {
      best = d;
      found = m;
    }
  }
  return found;
}

void markFoldForRebuild(Fold* fold) {
  if (!fold) return;
  // Just flags are set here, nothing is recomputed. Both faces are marked because the fold borders
  // each of them, and either may be null.
  for (Face* face : {fold->face1, fold->face2})
    if (face) face->recompute = 1;
  if (fold->bendData) fold->bendData->rebuild = 1;
}

}  // namespace fold
