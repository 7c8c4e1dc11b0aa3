#include "fold/faces/face_frames.h"

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/boxes.h"
#include "fold/faces/loop_merging.h"
#include "fold/model/face.h"
#include "fold/solver/face_mapping.h"

namespace fold {

namespace {

using engine::Point2D;
using engine::Point3D;

constexpr float kChainReach = 12.71f;

Point3D sub(const Point3D& a, const Point3D& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point3D unit(const Point3D& v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0.0f ? Point3D{v.x / l, v.y / l, v.z / l} : v;
}
Point3D cross(const Point3D& a, const Point3D& b) {
  Point3D out;
  engine::crossProduct3D(a, b, &out);
  return out;
}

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
  if (!engine::interiorPointOfList(face->outline, &at)) at = {0.0f, 0.0f};
  Point3D p0, p1, n;
  mapFacePointToWorld(design, face, at, &p0, &n);
  mapFacePointToWorld(design, face, Point2D{at.x + 1.0f, at.y}, &p1, nullptr);
  const Point3D a = unit(sub(p1, p0));
  const Point3D z{-direction.x, -direction.y, -direction.z};
  const Point3D y = unit(cross(z, a));
  const Point3D x = unit(cross(y, z));
  engine::Frame3D shift;
  shift.translation = {-at.x, -at.y, 0.0f};
  engine::composeTransforms3D(shift, frameOfRows(x, y, z, p0), out);
}

void frameAtFacePoint(const SceneDesign* design, const Face* face, Point2D point, engine::Frame3D* out) {
  Point3D p0{point.x, point.y, 0.0f}, n{0.0f, 0.0f, 1.0f}, p1{point.x + 1.0f, point.y, 0.0f};
  mapFacePoint(design, face, point.x, point.y, &p0, &n);
  mapFacePoint(design, face, point.x + 1.0f, point.y, &p1, nullptr);
  const Point3D u = unit(sub(p1, p0));
  const Point3D nn = unit(n);
  const engine::Frame3D local = frameOfRows(u, unit(cross(nn, u)), nn, p0);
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
  for (engine::Item** slot = list; *slot;) {
    engine::Item* item = *slot;
    const engine::LineItem* l = engine::asLine(item);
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
  const float reach = (box.xmax - box.xmin) + (box.ymax - box.ymin);
  const float dx = through.x - from.x, dy = through.y - from.y;
  const float dl = std::hypot(dx, dy);
  if (dl <= 0.0f || reach <= 0.0f) return through;
  engine::SegmentGeom ray;
  engine::segmentFromPoints(through, {through.x + reach * dx / dl, through.y + reach * dy / dl}, &ray);
  Point2D best = through;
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

}  // namespace fold
