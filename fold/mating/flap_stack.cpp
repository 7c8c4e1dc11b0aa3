#include "fold/mating/flap_stack.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/point2d.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/solver/face_mapping.h"

namespace fold {
namespace {

using engine::Point3D;

constexpr float kNoDirection = 0.1f;
constexpr float kAxisAgreement = 0.8f;
constexpr float kSummedAxisLength = 0.5f;
constexpr float kTopLevel = 0.02f;

Point3D minus(const Point3D& a, const Point3D& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Face* otherFace(const Fold* fold, const Face* face) {
  return fold->face1 == face ? fold->face2 : fold->face1;
}

bool onOtherFace(const StackEntry& entry, const engine::Point2D& p, Point3D* out) {
  const Face* other = otherFace(entry.fold, entry.face);
  return other && mapFacePointToWorld(entry.design, other, p, out, nullptr);
}

}  // namespace

bool flapPairAxis(const StackEntry& a, const StackEntry& b, Point3D* axis) {
  if (!a.fold || !b.fold || a.fold->kind > 1 || b.fold->kind > 1 || a.fold->kind < 0 || b.fold->kind < 0)
    return false;
  Point3D aStart, aEnd, bStart, bEnd;
  if (!onOtherFace(a, a.fold->start, &aStart) || !onOtherFace(a, a.fold->end, &aEnd) ||
      !onOtherFace(b, b.fold->start, &bStart) || !onOtherFace(b, b.fold->end, &bEnd))
    return false;
  Point3D aDir, bDir, made;
  engine::unitVectorBetween3D(aStart, aEnd, &aDir);
  engine::unitVectorBetween3D(bStart, bEnd, &bDir);
  if (engine::unitNormal3D(aDir, bDir, &made) < kNoDirection) {
    // Parallel folds: across A's fold and the longest join of the ends.
    const Point3D* aEnds[2] = {&aStart, &aEnd};
    const Point3D* bEnds[2] = {&bStart, &bEnd};
    Point3D longest;
    float best = -1.0f;
    for (const Point3D* p : aEnds)
      for (const Point3D* q : bEnds) {
        const float length = engine::pointDistance3D(*p, *q);
        if (length > best) {
          best = length;
          longest = minus(*q, *p);
        }
      }
    if (engine::unitNormal3D(aDir, longest, &made) < kNoDirection) return false;
  }
  Point3D point, normal;
  if (mapFacePointToWorld(a.design, a.face, a.fold->start, &point, &normal)) {
    const float along = engine::dotProduct3D(made, normal);
    if (std::fabs(along) < 1e-5f)
      made = normal;
    else if (along < 0.0f)
      engine::negateVector3D(&made);
  }
  *axis = made;
  return true;
}

void setStackHeights(StackEntry* entries, int32_t count, const Point3D& axis) {
  for (int32_t k = 0; k < count; ++k) {
    StackEntry& entry = entries[k];
    Point3D middle;
    if (entry.fold && onOtherFace(entry, entry.fold->middle, &middle))
      entry.height = engine::dotProduct3D(middle, axis);
  }
}

float stackAxis(const StackEntry* entries, int32_t count, bool keep, Point3D* axis) {
  if (count <= 0) return 0.0f;
  int32_t largest = 0;
  double largestArea = -std::numeric_limits<double>::infinity();
  for (int32_t k = 0; k < count; ++k) {
    const double area = entries[k].face ? engine::itemListSignedArea(entries[k].face->outline) : 0.0;
    if (area > largestArea) {
      largestArea = area;
      largest = k;
    }
  }
  const StackEntry& base = entries[largest];
  Point3D result = base.stackNormal;
  float summedLength = 0.0f;
  if (!keep) {
    Point3D sum;
    for (int32_t i = 0; i < count; ++i)
      for (int32_t j = i + 1; j < count; ++j) {
        Point3D pair;
        if (flapPairAxis(entries[i], entries[j], &pair) &&
            engine::dotProduct3D(pair, base.stackNormal) > kAxisAgreement)
          sum = {sum.x + pair.x, sum.y + pair.y, sum.z + pair.z};
      }
    summedLength = engine::normalize3D(&sum);
    if (summedLength > kSummedAxisLength) result = sum;
  }
  if (base.fold) {
    const Face* other = otherFace(base.fold, base.face);
    engine::Point2D inside;
    Point3D middle, interior;
    if (other && engine::interiorPointOfList(other->outline, &inside) &&
        mapFacePointToWorld(base.design, other, base.fold->middle, &middle, nullptr) &&
        mapFacePointToWorld(base.design, other, inside, &interior, nullptr) &&
        engine::dotProduct3D(minus(interior, middle), result) < 0.0f)
      engine::negateVector3D(&result);
  }
  *axis = result;
  return summedLength;
}

bool flapsAlreadyLayered(StackEntry* entries, int32_t* count, const Point3D& axis) {
  const int32_t n = *count;
  if (n <= 0) return false;
  float lowest = entries[0].height, highest = entries[0].height;
  for (int32_t k = 1; k < n; ++k) {
    lowest = std::min(lowest, entries[k].height);
    highest = std::max(highest, entries[k].height);
  }
  const float caliper = entries[0].design ? entries[0].design->caliper : 0.0f;
  const bool layered = highest > lowest + 0.45f * caliper + 0.005f;
  if (!layered || n < 3 || n > 5) return layered;
  int32_t top[5];
  int32_t kept = 0;
  for (int32_t k = 0; k < n; ++k) {
    const StackEntry& entry = entries[k];
    Point3D start = entry.facePoint, end = entry.facePoint;
    if (entry.fold) {
      mapFacePointToWorld(entry.design, entry.face, entry.fold->start, &start, nullptr);
      mapFacePointToWorld(entry.design, entry.face, entry.fold->end, &end, nullptr);
    }
    if (engine::dotProduct3D(start, axis) > highest - kTopLevel &&
        engine::dotProduct3D(end, axis) > highest - kTopLevel)
      top[kept++] = k;
  }
  if (kept < 2) return true;
  // The top entries move to the front in their order (each lies at or
  // after its new place).
  for (int32_t k = 0; k < kept; ++k) entries[k] = entries[top[k]];
  *count = kept;
  return false;
}

}  // namespace fold
