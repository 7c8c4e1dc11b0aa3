#include "fold/mating/flap_stack.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/boxes.h"
#include "fold/mating/face_overlap.h"
#include "fold/mating/mate_measures.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene3d.h"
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

constexpr float kParallelNormals = 0.999f;

bool boxCentreInWorld(const SceneDesign* design, const Face* face, Point3D* point, Point3D* normal) {
  if (!face || !face->outline) return false;
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  if (engine::isBoxEmpty(box)) return false;
  return mapFacePointToWorld(design, face, {(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f},
                             point, normal);
}

bool boxesMeet(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// Whether some loop of the overlap is wider (2 x area / length) than the
// limit.
bool wideOverlap(const Face* face, const Face* target, float limit) {
  engine::Loop* loops = faceOverlapLoops(face, target);
  bool wide = false;
  for (const engine::Loop* loop = loops; loop && !wide; loop = loop->next) {
    float length = 0.0f;
    for (const engine::Item* item = loop->items; item; item = item->next) length += engine::itemLength(item);
    const double area = std::fabs(engine::itemListSignedArea(loop->items));
    wide = length > 0.0f && 2.0 * area / length > limit;
  }
  engine::freeLoopList(&loops);
  return wide;
}

}  // namespace

int32_t findStackedFaces(engine::EngineContext* workspace, const engine::Camera* camera, SceneDesign* design,
                         Face* face, const engine::Item* clip, int32_t maxCount, StackEntry* entries) {
  if (!design || !face || maxCount < 1) return 0;
  StackEntry& first = entries[0];
  first = StackEntry{face, design};
  Point3D normal{0.0f, 0.0f, -1.0f};
  boxCentreInWorld(design, face, &first.facePoint, &normal);
  first.stackNormal = normal;
  if (faceHasFixedFold(design, face)) return 1;
  Point3D heightAxis = normal;
  if (camera) {
    const Point3D viewing = minus(camera->target, camera->eye);
    if (engine::dotProduct3D(normal, viewing) < 0.0f) engine::negateVector3D(&heightAxis);
  }
  engine::BoundingBox faceBox, clipBox;
  engine::itemListBox(face->outline, &faceBox);
  if (clip) engine::itemListBox(clip, &clipBox);
  const float wideLimit = 1.5f * design->caliper + 1.0f;
  const Scene3D* scene = sceneOf(workspace);
  int32_t count = 1;
  // order marks an entry as expanded (and stays set).
  for (;;) {
    int32_t next = -1;
    for (int32_t k = count - 1; k >= 0 && next < 0; --k)
      if (entries[k].order == 0) next = k;
    if (next < 0) break;
    StackEntry& expanding = entries[next];
    expanding.order = 1;
    const Point3D q = expanding.facePoint;
    const float expandingCaliper = expanding.design->caliper;
    bool added = false;
    for (SceneDesign* other = scene ? scene->designs : design; other;
         other = scene ? other->nextDesign : nullptr) {
      for (Face* g = other->faces; g; g = g->nextFace) {
        bool taken = false;
        for (int32_t k = 0; k < count && !taken; ++k)
          taken = entries[k].face == g && entries[k].design == other;
        if (taken || faceHasFixedFold(other, g)) continue;
        Point3D point, n;
        if (!boxCentreInWorld(other, g, &point, &n)) continue;
        if (!(std::fabs(engine::dotProduct3D(n, normal)) > kParallelNormals)) continue;
        const float offset = engine::dotProduct3D(minus(point, q), normal);
        if (!(std::fabs(offset) < 0.8f * (other->caliper + expandingCaliper) + 1.5f)) continue;
        engine::Item* carried = carriedFaceRegion(g, face);
        engine::BoundingBox carriedBox;
        engine::itemListBox(carried, &carriedBox);
        engine::freeItemList(&carried);
        if (engine::isBoxEmpty(carriedBox) || !boxesMeet(carriedBox, faceBox) ||
            (clip && !boxesMeet(carriedBox, clipBox)))
          continue;
        if (!wideOverlap(g, face, wideLimit)) continue;
        StackEntry entry{g, other};
        entry.stackNormal = normal;
        entry.facePoint = point;
        entry.height = engine::dotProduct3D(minus(point, first.facePoint), heightAxis);
        if (count < maxCount) {
          entries[count++] = entry;
          added = true;
        } else {
          int32_t highest = 1;
          for (int32_t k = 2; k < count; ++k)
            if (entries[k].height > entries[highest].height) highest = k;
          if (count > 1 && entries[highest].height > entry.height) {
            entries[highest] = entry;
            added = true;
          }
        }
      }
    }
    if (added)
      std::stable_sort(entries + 1, entries + count,
                       [](const StackEntry& a, const StackEntry& b) { return a.height < b.height; });
  }
  return count;
}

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
