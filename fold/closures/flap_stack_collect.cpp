/*
 * Turns one picked face into a list of faces lying in nearly the same plane, each with its fold
 * and its height. collectFlapStack fixes a point and a normal on the picked face, then sorts the
 * candidate faces into those hit at that point and those beside it. Beside faces that overlap a
 * hit one are merged in, and for a cursor pick dropStackedOverFlaps thins and marks the result.
 * Heights only mean something along one axis, so setStackHeights has to run again whenever the
 * axis changes.
 */
#include "fold/closures/flap_stack_collect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/context/camera.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "fold/mating/face_overlap.h"
#include "fold/mating/mate_measures.h"
#include "fold/mating/pick_geometry.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene3d.h"
#include "fold/solver/face_mapping.h"

namespace fold {
namespace {

using engine::Point2D;
using engine::Point3D;

// Least absolute cosine between two face normals that still counts as parallel; 0.94 admits a tilt
// of about 20 degrees.
constexpr float kWideParallel = 0.94f;
constexpr float kNarrowParallel = 0.99999848f;   // cos 0.1 degrees
constexpr float kWideBendFactor = 0.052335956f;  // sin 3 degrees
// Goes with kNarrowParallel: a flap 100 deep that tilts by 0.1 degrees rises about 0.17 at its far
// end.
constexpr float kNarrowBendFactor = 0.0017453291f;
constexpr float kLeastMergeTolerance = 0.005f;
constexpr float kOutlineTolerance = 0.005f;
constexpr float kOpenedOut = 2.7925265f;  // 160 degrees between the faces
constexpr float kSmallerFlap = 0.9f;
// Compared with a squared length, so a summed axis shorter than about 0.894 counts as weak.
constexpr float kSummedAxisLimit = 0.8f;

Point3D minus(const Point3D& a, const Point3D& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The face must be one of the fold's two, since anything other than face1 is answered with face1.
Face* otherFace(const Fold* fold, const Face* face) {
  return fold->face1 == face ? fold->face2 : fold->face1;
}

bool inStack(const StackEntry* entries, int32_t count, const Face* face) {
  for (int32_t k = 0; k < count; ++k)
    if (entries[k].face == face) return true;
  return false;
}

// Every corner of the face's outline lies within the distance of the plane
// through the point across the normal.
bool outlineNearPlane(const SceneDesign* design, const Face* face, const Point3D& point,
                      const Point3D& normal, float distance) {
  for (const engine::Item* item = face->outline; item; item = item->next) {
    Point3D corner;
    // A corner that cannot be mapped is passed over and does not fail the face; an empty outline
    // passes as well.
    if (!mapFacePointToWorld(design, face, engine::itemStartPointValue(item), &corner, nullptr)) continue;
    if (std::fabs(engine::dotProduct3D(minus(corner, point), normal)) >= distance) return false;
  }
  return true;
}

// The summed area of the overlap of the two faces' regions.
double overlapArea(const Face* face, const Face* target) {
  // The loop list belongs to this function and has to be freed after the areas are summed.
  engine::Loop* loops = faceOverlapLoops(face, target);
  double area = 0.0;
  // Absolute areas keep loops running in opposite directions from cancelling out, which matters
  // because the caller asks whether any overlap exists.
  for (const engine::Loop* loop = loops; loop; loop = loop->next)
    area += std::fabs(engine::itemListSignedArea(loop->items));
  engine::freeLoopList(&loops);
  return area;
}

// Hidden designs are refused in both modes. Copies are taken only in narrow mode, and wide mode
// takes every other shown design whatever allDesigns says.
bool designTaken(const SceneDesign* candidate, const SceneDesign* own, bool wide, bool allDesigns) {
  if (candidate->state[kStateHidden] != 0) return false;
  if (candidate->state[kStateCopyIndex] != 0) return !wide && (allDesigns || candidate == own);
  return wide || allDesigns || candidate == own;
}

}  // namespace

void dropStackedOverFlaps(StackEntry* entries, int32_t* count) {
  if (!entries || !count) return;
  int32_t n = *count;
  // Opened out beyond 160 degrees from another face of the stack: one
  // board with it.
  int32_t kept = 0;
  for (int32_t k = 0; k < n; ++k) {
    const StackEntry& e = entries[k];
    const bool over =
        e.fold && std::fabs(e.fold->angle) > kOpenedOut && inStack(entries, n, otherFace(e.fold, e.face));
    if (!over) entries[kept++] = e;
  }
  n = kept;
  // Cleared in a pass of its own: clearing inside the pair loop would wipe marks that an earlier
  // host had already given.
  for (int32_t k = 0; k < n; ++k) entries[k].turnFlat = 0;
  for (int32_t a = 0; a < n; ++a) {
    const StackEntry& host = entries[a];
    if (!host.face || !host.face->outline) continue;
    const double hostArea = std::fabs(engine::itemListSignedArea(host.face->outline));
    const float clearance = (host.design ? host.design->caliper : 0.0f) + 2.0f;
    for (int32_t k = 0; k < n; ++k) {
      StackEntry& flap = entries[k];
      if (k == a || !flap.face || !flap.design) continue;
      // The strict 0.9 ratio keeps two flaps from lying on each other: with areas 100 and 95
      // neither is small enough to lie on the other.
      if (!(std::fabs(engine::itemListSignedArea(flap.face->outline)) < kSmallerFlap * hostArea)) continue;
      // Fold points are in the flap's own flat coordinates and must be carried into the host's
      // before they can be tested against its outline.
      const engine::Transform2D carry = faceToFaceTransform(flap.face, host.face);
      int32_t inside = 0;
      bool fails = false;
      for (const Fold* fold = flap.design->folds; fold && !fails; fold = fold->nextFold) {
        if (fold->face1 != flap.face && fold->face2 != flap.face) continue;
        Point2D middle;
        // The middle of the fold line stands for the whole line. With a host caliper of 0.5 it has
        // to lie more than 2.5 inside the outline.
        engine::transformPoint(
            Point2D{(fold->start.x + fold->end.x) / 2.0f, (fold->start.y + fold->end.y) / 2.0f}, carry,
            middle);
        const int16_t where = engine::classifyPointInList(middle, host.face->outline, kOutlineTolerance);
        if (where == 1 && engine::distanceToList(middle, host.face->outline) > clearance)
          ++inside;
        else
          fails = true;
      }
      // One fold outside the host is enough to refuse the flap, and a flap without folds is never
      // marked.
      if (inside > 0 && !fails) {
        entries[a].turnFlat = 2;
        flap.turnFlat = 1;
      }
    }
  }
  *count = n;
}

// The entries array needs room for maxCount. When no point or normal can be found the answer is 0,
// with the layered and overflow values already zeroed but entries and axis untouched.
int32_t collectFlapStack(engine::EngineContext* workspace, const engine::Camera* camera, SceneDesign* design,
                         Face* face, int32_t maxCount, bool allDesigns, int32_t x, int32_t y,
                         StackEntry* entries, Point3D* axis, int32_t* layered, int32_t* overflow) {
  if (layered) *layered = 0;
  if (overflow) *overflow = 0;
  if (!design || !face || !entries || maxCount < 1) return 0;
  const bool cursor = x >= 0 && y >= 0 && camera != nullptr;
  // The overflow pointer doubles as the mode switch, so passing it changes which faces are
  // accepted and not just what is reported.
  const bool wide = overflow != nullptr;

  // The point of the face the stack is measured at, and its normal.
  Point3D p;
  Point2D flat;
  if (cursor) {
    if (!screenPointToFacePoint(*camera, design, face, kSurfaceTowardEye, static_cast<float>(x),
                                static_cast<float>(y), &p, &flat))
      return 0;
  } else {
    if (!engine::interiorPointOfList(face->outline, &flat) ||
        !mapFacePointToWorld(design, face, flat, &p, nullptr))
      return 0;
  }
  Point3D normal;
  // Asks the face itself for the point again, because this call also supplies the normal that all
  // later distances are measured along.
  if (!nearestFacePoint(design, face, p, &flat, &p, &normal)) return 0;
  if (axis) *axis = normal;

  const float parallel = wide ? kWideParallel : kNarrowParallel;
  const float bendFactor = wide ? kWideBendFactor : kNarrowBendFactor;
  const float ownDepth = flapDepth(design, face);
  float mergeTolerance = kLeastMergeTolerance;
  bool overflowed = false;

  std::vector<StackEntry> under, beside;
  const Scene3D* scene = sceneOf(workspace);
  // Without a scene the loop visits the given design once and ends.
  for (SceneDesign* other = scene ? scene->designs : design; other;
       other = scene ? other->nextDesign : nullptr) {
    if (!designTaken(other, design, wide, allDesigns)) continue;
    for (Face* g = other->faces; g; g = g->nextFace) {
      const bool own = g == face && other == design;
      Point2D gFlat;
      Point3D gp, n;
      if (!nearestFacePoint(other, g, p, &gFlat, &gp, &n)) continue;
      const float v = engine::dotProduct3D(minus(gp, p), normal);
      // With calipers of 0.5 each and flap depths of 100 and 50, the narrow tolerance is 0.8 +
      // 0.26 + 1.5 = 2.56; the wide bend factor raises it to about 10.15.
      const float u =
          0.8f * (design->caliper + other->caliper) + bendFactor * (flapDepth(other, g) + ownDepth) + 1.5f;
      if (!own) {
        // The absolute cosine also admits faces turned upside down. The picked face itself skips
        // these checks.
        if (!(std::fabs(engine::dotProduct3D(normal, n)) > parallel) || !(std::fabs(v) < u)) continue;
        // Raised before the next two checks, so a face they reject still widens the height window
        // used for merging.
        mergeTolerance = std::max(mergeTolerance, u);
        if (faceHasFixedFold(other, g)) continue;
        // A near nearest point is not enough, since a slightly tilted face can still leave the
        // plane at its far corners.
        if (!outlineNearPlane(other, g, p, normal, u)) continue;
      }
      StackEntry entry{g, other};
      entry.fold = attachingFold(other, g);
      entry.stackNormal = normal;
      entry.facePoint = gp;
      entry.height = own ? 0.0f : v;
      entry.underCursor = 1;
      entry.order = own ? 1 : 0;
      // Without a cursor every face that got this far counts as hit; with one, the point has to
      // fall on the face's outline region.
      const bool hit =
          !cursor || own || engine::classifyPointInList(gFlat, g->outline, kOutlineTolerance) <= 1;
      if (!hit) {
        if (faceHasFixedFold(other, g)) continue;
        beside.push_back(entry);
      } else if (static_cast<int32_t>(under.size()) < maxCount) {
        under.push_back(entry);
      } else {
        overflowed = true;
      }
    }
  }

  Point3D stackAxisSoFar = normal;
  const bool merge = under.size() > 1 || (!cursor && !under.empty() && !beside.empty()) ||
                     (cursor && under.size() == 1 && !beside.empty());
  if (merge) {
    // The axis comes from the first two hit faces or, with a single hit, from it and the first
    // face beside it. If no pair axis is found the picked normal stays.
    const StackEntry& partner = under.size() > 1 ? under[1] : beside.front();
    Point3D pair;
    if (flapPairAxis(under[0], partner, &pair)) stackAxisSoFar = pair;
    // Both lists are measured along the same axis, otherwise the height difference tested below
    // would compare unlike values.
    setStackHeights(under.data(), static_cast<int32_t>(under.size()), stackAxisSoFar);
    setStackHeights(beside.data(), static_cast<int32_t>(beside.size()), stackAxisSoFar);
    // The second pass catches faces that overlap only a face merged late in the first. If B
    // overlaps only C, and C comes after B but overlaps a hit face, pass one takes C and pass two
    // takes B.
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<StackEntry> left;
      for (StackEntry& candidate : beside) {
        // A face outside the height window is not put into the left list, so the second pass does
        // not see it again.
        if (std::fabs(candidate.height - under[0].height) > mergeTolerance) continue;
        double best = 0.0;
        for (const StackEntry& taken : under) best = std::max(best, overlapArea(candidate.face, taken.face));
        if (best > 0.0 && static_cast<int32_t>(under.size()) < maxCount) {
          candidate.underCursor = 0;
          under.push_back(candidate);
        } else {
          if (best > 0.0) overflowed = true;
          left.push_back(candidate);
        }
      }
      beside.swap(left);
    }
  } else {
    setStackHeights(under.data(), static_cast<int32_t>(under.size()), normal);
  }

  int32_t count = static_cast<int32_t>(under.size());
  std::copy(under.begin(), under.end(), entries);
  if (cursor) dropStackedOverFlaps(entries, &count);

  bool anyTurned = false;
  for (int32_t k = 0; k < count; ++k) anyTurned = anyTurned || entries[k].turnFlat != 0;
  if (count > 1 || anyTurned) {
    Point3D common = stackAxisSoFar;
    const float summed = stackAxis(entries, count, anyTurned, &common);
    // Both sides of the test are squared lengths: a sum of 0.85 gives 0.7225 and keeps the earlier
    // axis, while 0.9 gives 0.81 and replaces it.
    const float before = engine::dotProduct3D(stackAxisSoFar, stackAxisSoFar);
    // A weak sum of pair axes keeps the axis found so far.
    if (!anyTurned && summed * summed < kSummedAxisLimit && before > kSummedAxisLimit)
      common = stackAxisSoFar;
    stackAxisSoFar = common;
    setStackHeights(entries, count, stackAxisSoFar);
  }
  if (axis) *axis = stackAxisSoFar;
  if (overflow) *overflow = overflowed ? 1 : 0;
  return count;
}

}  // namespace fold
