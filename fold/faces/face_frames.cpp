/*
 * Builds coordinate frames on folded faces and answers small geometric questions about faces,
 * folds and item lists. The frame functions map a face point and its neighbour one unit along x
 * into space, take the difference as an axis and complete it with cross products. The list
 * functions walk linked items through their next pointers. keepItemsOnIndexedPoints and
 * repairBendNormals change what they are given in place, while pointsTowardFoldLine cuts up a
 * private copy and frees it. Nothing is remembered between calls.
 */
#include "fold/faces/face_frames.h"

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/type_params.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/outlines/loop_merging.h"
#include "fold/placement/face_mapping.h"

namespace fold {

namespace {

using engine::Point2D;
using engine::Point3D;

constexpr float kChainReach = 12.71f;

// With row frames a local point (u, v, w) lands at origin + u*x + v*y + w*z, so the argument order
// fixes which local axis each vector becomes.
engine::Frame3D frameOfRows(const Point3D& x, const Point3D& y, const Point3D& z, const Point3D& origin) {
  engine::Frame3D f;
  f.rotation = {{{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}}};
  f.translation = origin;
  return f;
}

}  // namespace

void faceLocalFrame(const SceneDesign* design, const Face* face, const Point3D& direction, engine::Frame3D* out) {
  if (!faceMappedByCurve(*face)) {
    *out = face->frame;
    return;
  }
  Point2D at{};
  // Without an interior point the face's own origin serves as the anchor.
  if (!engine::interiorPointOfList(face->outline, &at)) at = {0.0f, 0.0f};
  Point3D p0, p1, n;
  mapFacePointToWorld(design, face, at, &p0, &n);
  mapFacePointToWorld(design, face, Point2D{at.x + 1.0f, at.y}, &p1, nullptr);
  const Point3D a = engine::normalized(p1 - p0, 0.0f);
  const Point3D z{-direction.x, -direction.y, -direction.z};
  // The mapped direction a need not be square to z, so y is taken square to both and x is made
  // again from y and z. With direction (0, 0, -1) and a = (1, 0, 0), z is (0, 0, 1), y is (0, 1,
  // 0) and x is (1, 0, 0).
  const Point3D y = engine::normalized(cross(z, a), 0.0f);
  const Point3D x = engine::normalized(cross(y, z), 0.0f);
  engine::Frame3D shift;
  // The shift is applied first: it brings the anchor to the origin, which the row frame then
  // carries to p0, so the anchor lands on its own mapped place.
  shift.translation = {-at.x, -at.y, 0.0f};
  engine::composeTransforms3D(shift, frameOfRows(x, y, z, p0), out);
}

void frameAtFacePoint(const SceneDesign* design, const Face* face, Point2D point, engine::Frame3D* out) {
  // The starting values describe the unbent face: the point in the plane z = 0, the normal
  // straight up and the neighbour one unit along x.
  Point3D p0{point.x, point.y, 0.0f}, n{0.0f, 0.0f, 1.0f}, p1{point.x + 1.0f, point.y, 0.0f};
  mapFacePoint(design, face, point.x, point.y, &p0, &n);
  mapFacePoint(design, face, point.x + 1.0f, point.y, &p1, nullptr);
  const Point3D u = engine::normalized(p1 - p0, 0.0f);
  const Point3D nn = engine::normalized(n, 0.0f);
  const engine::Frame3D local = frameOfRows(u, engine::normalized(cross(nn, u), 0.0f), nn, p0);
  engine::composeTransforms3D(local, face->frame, out);
}

int32_t findPointIndex(const PointBoxTree& index, Point2D point) {
  int32_t first = -1, second = -1;
  searchPointBoxTree(index, index.root, point, false, &first, &second);
  return first;
}

int32_t findPointIndexPair(const PointBoxTree& index, Point2D point, int32_t* second) {
  int32_t first = -1;
  *second = -1;
  searchPointBoxTree(index, index.root, point, true, &first, second);
  return first;
}

void keepItemsOnIndexedPoints(const PointBoxTree& index, engine::Item** list) {
  // The slot is the pointer that leads to the current item, so the head is removed like any other
  // item. After a removal the slot stays put, because it already holds the follower.
  for (engine::Item** slot = list; *slot;) {
    engine::Item* item = *slot;
    const engine::LineItem* l = engine::asLine(item);
    // Items that are not lines never get past this value and are deleted too.
    bool keep = false;
    if (l) {
      Point2D m{};
      engine::itemMidpoint(*item, m);
      keep = findPointIndex(index, l->geometry.start) >= 0 && findPointIndex(index, m) >= 0 &&
             findPointIndex(index, l->geometry.end) >= 0;
    }
    if (keep) {
      slot = &item->next;
      continue;
    }
    *slot = item->next;
    item->next = nullptr;
    engine::freeItem(&item);
  }
}

Point2D farthestRayHit(const engine::Item* list, Point2D from, Point2D through) {
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  // Width plus height is at least the box's diagonal, so a ray starting inside the box gets out of
  // it: a 30 by 40 box gives 70 against a diagonal of 50.
  const float reach = (box.xmax - box.xmin) + (box.ymax - box.ymin);
  const float dx = through.x - from.x, dy = through.y - from.y;
  const float dl = engine::hypotLength(through - from);
  if (dl <= 0.0f || reach <= 0.0f) return through;
  engine::SegmentGeom ray;
  engine::segmentFromPoints(through, {through.x + reach * dx / dl, through.y + reach * dy / dl}, &ray);
  Point2D best = through;
  // Below zero, so that a crossing at the ray's very start, at distance 0, still counts.
  float bestAlong = -1.0f;
  for (const engine::Item* i = list; i; i = i->next) {
    const engine::LineItem* l = engine::asLine(i);
    if (!l) continue;
    Point2D h[2];
    const int n = engine::intersectSegments(ray, l->geometry, h[0], h[1]);
    for (int k = 0; k < n && k < 2; ++k) {
      const float along = (h[k].x - through.x) * dx / dl + (h[k].y - through.y) * dy / dl;
      if (along > bestAlong) {
        bestAlong = along;
        best = h[k];
      }
    }
  }
  return best;
}

engine::Chain* nearestChainWithin(const engine::Item* list, engine::Chain* chains) {
  // Holds the length still to walk. For lines of 10 and 30 it starts at 20, drops to 10 after the
  // first, and the middle lies 10 along the second.
  float half = engine::itemListLength(list) / 2.0f;
  Point2D middle{};
  engine::itemStartPoint(list, &middle);
  for (const engine::Item* i = list; i; i = i->next) {
    const engine::LineItem* l = engine::asLine(i);
    if (!l) continue;
    if (l->geometry.length >= half) {
      engine::pointAtDistanceOnSegment(l->geometry, half, middle);
      break;
    }
    half -= l->geometry.length;
  }
  engine::Chain* best = nullptr;
  // Starting from the reach with a strict comparison leaves out chains at or beyond it; among
  // equally near chains the first wins.
  float bestDistance = kChainReach;
  for (engine::Chain* c = chains; c; c = c->next) {
    const float d = engine::distanceToList(middle, c->items);
    if (d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

namespace {

bool soundLength(const engine::Point3D& v) { return dotProduct3D(v, v) >= 0.9f; }
bool soundLength(engine::Point2D v) {
  return dot(v, v) >= 0.9f;
}

// For a unit d this gives the opposite of n, freed of its part along d: d = (1, 0, 0) and n = (0,
// 0, 1) give (0, 0, -1).
engine::Point3D acrossBend(const engine::Point3D& d, const engine::Point3D& n) {
  engine::Point3D inner{}, outer{};
  engine::crossProduct3D(d, n, &inner);
  engine::normalize3D(&inner);
  engine::crossProduct3D(d, inner, &outer);
  engine::normalize3D(&outer);
  return outer;
}

// The generic line types a design line under a line may have.
bool isLineUnderType(int16_t t) {
  return (t >= 1 && t <= 6) || t == 8 || t == 9 || t == 15 || t == 108 || t == 109 || t == 206 || t == 223 ||
         t == 224 || (t >= 251 && t <= 256) || t == 261 || (t >= 267 && t <= 270);
}

// Signed distance of the point from the fold's line.
float offFoldLine(const Fold& fold, engine::Point2D p) {
  const float dx = fold.end.x - fold.start.x;
  const float dy = fold.end.y - fold.start.y;
  const float l = std::hypot(dx, dy);
  if (l <= 0.0f) return engine::hypotLength(p - fold.start);
  return (dx * (p.y - fold.start.y) - dy * (p.x - fold.start.x)) / l;
}

engine::Point2D itemStart(const engine::Item* i) {
  engine::Point2D s{}, e{};
  engine::itemEndPoints(i, &s, &e);
  return s;
}

engine::Point2D itemEnd(const engine::Item* i) {
  engine::Point2D s{}, e{};
  engine::itemEndPoints(i, &s, &e);
  return e;
}

}  // namespace

void repairBendNormals(const engine::Point3D& referenceNormal, Fold* fold) {
  if (!fold || !fold->bendData || fold->bendData->endCount < 1) return;
  BendEnd& end = fold->bendData->ends[0];
  if (end.pointCount < 1 || !end.points) return;
  BendPoint& first = end.points[0];
  // Both answers are taken before the loop below, which overwrites this first point as well.
  const bool firstSound = soundLength(first.normalFirst);
  const bool secondSound = soundLength(first.normalSecond);
  if (firstSound && secondSound && soundLength(first.ribFirst) && soundLength(first.ribSecond)) return;
  engine::Point3D d{};
  engine::unitVectorBetween3D(first.position3D, end.points[end.pointCount - 1].position3D, &d);
  engine::Point3D n1 = first.normalFirst, n2 = first.normalSecond;
  if (firstSound || secondSound) {
    // When just one normal is sound, the shorter one is the unsound one, so it is rebuilt from the
    // other.
    if (dotProduct3D(first.normalFirst, first.normalFirst) < dotProduct3D(first.normalSecond, first.normalSecond))
      n1 = acrossBend(d, first.normalSecond);
    else
      n2 = acrossBend(d, first.normalFirst);
  } else {
    engine::crossProduct3D(referenceNormal, d, &n1);
    engine::normalize3D(&n1);
    n2 = n1;
    engine::negateVector3D(&n2);
  }
  for (int k = 0; k < end.pointCount; ++k) {
    if (!firstSound) end.points[k].normalFirst = n1;
    if (!secondSound) end.points[k].normalSecond = n2;
  }
}

const engine::Item* findDesignLineUnder(engine::EngineContext* workspace, const engine::Item* line) {
  constexpr float kTolerance = engine::kPointTolerance;
  const engine::LineItem* l = engine::asLine(line);
  if (!workspace || !l || !workspace->root) return nullptr;
  // Two inner points rule out lines that merely cross, yet accept a line shorter than the given
  // one: at length 100 it has to pass through the points at 40 and 60.
  engine::Point2D a{}, b{};
  engine::pointAtDistanceOnSegment(l->geometry, 0.4f * l->geometry.length, a);
  engine::pointAtDistanceOnSegment(l->geometry, 0.6f * l->geometry.length, b);
  if (engine::designSide(workspace) < 0) {
    a.x = -a.x;
    b.x = -b.x;
  }
  // Mirroring or the line's direction can swap the two points, hence the minimum and maximum on
  // each axis.
  const engine::BoundingBox window{std::min(a.x, b.x) - kTolerance, std::max(a.x, b.x) + kTolerance,
                                   std::min(a.y, b.y) - kTolerance, std::max(a.y, b.y) + kTolerance};
  const engine::Item* found = nullptr;
  engine::forEachItemMeeting(workspace->root, window, [&](const engine::Item* item) {
    if (!engine::asLine(item) || item == line) return;
    if (!isLineUnderType(engine::itemBaseLineType(workspace, item))) return;
    if (engine::distanceToItem(a, *item) < kTolerance && engine::distanceToItem(b, *item) < kTolerance) found = item;
  });
  return found;
}

void pointsTowardFoldLine(const engine::Item* chain, const Fold& fold, engine::Point2D start, FoldLinePoints* out) {
  if (!out) return;
  out->count = 0;
  if (!chain) return;
  // The chain turned to start at the point.
  engine::Item* head = engine::copyItemList(chain);
  engine::Item* tail = engine::splitListAtPoint(start, &head).release();
  // A cut at an item's end can leave a piece without length, which would add a repeated point.
  engine::dropZeroLengthLines(&head);
  engine::dropZeroLengthLines(&tail);
  engine::appendItemChain(head, &tail);
  engine::Item* list = tail;
  if (!list) return;
  // The item start nearest the fold line, from the second item on.
  int index = -1, k = 0;
  float nearest = 1e30f;
  for (const engine::Item* i = list->next; i; i = i->next) {
    ++k;
    const float d = std::fabs(offFoldLine(fold, itemStart(i)));
    if (d < nearest) {
      nearest = d;
      index = k;
    }
  }
  engine::Item* path = list;
  if (index > 0) {
    engine::Item* last = list;
    // Stops at the item before the nearest start: for index 3 the front part keeps three items and
    // ends exactly there.
    for (int n = 1; n < index; ++n) last = last->next;
    engine::Item* back = last->next;
    last->next = nullptr;
    // The other way round runs back from the chain's end to the point.
    engine::reverseItemList(&back);
    // On equal lengths the front part stays. The part not chosen is freed here, the chosen one at
    // the end.
    if (engine::itemListLength(back) < engine::itemListLength(list)) {
      engine::freeItemList(&list);
      path = back;
    } else {
      engine::freeItemList(&back);
    }
  }
  // With the start 50 away and the nearest item start 5 away the limit is 32; the first end below
  // it is still stored, then the walk stops. A chain of a single item leaves nearest at 1e30, so
  // the walk ends after that item's end.
  const float limit = 0.6f * std::fabs(offFoldLine(fold, start)) + 0.4f * nearest;
  out->points[0] = start;
  out->count = 1;
  for (const engine::Item* i = path; i && out->count < int(out->points.size()); i = i->next) {
    const engine::Point2D e = itemEnd(i);
    out->points[size_t(out->count++)] = e;
    if (std::fabs(offFoldLine(fold, e)) < limit) break;
  }
  engine::freeItemList(&path);
}

}  // namespace fold
