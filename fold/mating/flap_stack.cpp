/*
 * Gathers the faces that lie on each other around a picked face and orders or measures them along
 * a common axis. findStackedFaces grows a stack outward from one face by overlap; collectFlapStack
 * instead takes the faces at one point, adds overlapping neighbours, filters them and settles the
 * axis. flapPairAxis and stackAxis derive that axis from the folds the flaps hang on, and
 * setStackHeights measures along it. Heights are comparable only when taken along the same axis,
 * so they are set again whenever the axis changes.
 */
#include "fold/mating/flap_stack.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "fold/mating/face_overlap.h"
#include "fold/mating/mate_measures.h"
#include "fold/mating/pick_geometry.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"

namespace fold {
namespace {

using engine::Point3D;

// Below this length a cross product counts as giving no direction; between two unit vectors 0.1 is
// an angle of about 5.7 degrees.
constexpr float kNoDirection = 0.1f;
// A cosine: a pair's axis has to lie within about 37 degrees of the base entry's normal to be
// summed.
constexpr float kAxisAgreement = 0.8f;
// Each summed axis adds more than 0.8 along the base normal, so one agreeing pair is enough to
// pass this length.
constexpr float kSummedAxisLength = 0.5f;
constexpr float kTopLevel = 0.02f;

Face* otherFace(const Fold* fold, const Face* face) {
  return fold->face1 == face ? fold->face2 : fold->face1;
}

// A fold's points are in flat coordinates that both its faces share, so they can be mapped through
// either one. Going through the other face gives the place where the flap is hinged, whatever the
// flap's own tilt.
bool onOtherFace(const StackEntry& entry, const engine::Point2D& p, Point3D* out) {
  const Face* other = otherFace(entry.fold, entry.face);
  return other && mapFacePointToWorld(entry.design, other, p, out, nullptr);
}

constexpr float kParallelNormals = 0.999f;

// The centre is that of the bounding box, so on a concave face it may lie outside the outline. It
// serves as a reference point for heights and offsets.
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
  // Twice the area over the outline length approximates the width of a narrow strip: a 2 by 50
  // overlap gives 200 / 104 = 1.92. This discards slivers along touching edges; a square of side s
  // measures s / 2.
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

// Expands entries one by one, adding parallel faces close to the expanded one that overlap the
// starting face, until no entry is left to expand. entries needs room for maxCount; entry 0 stays
// the starting face and the rest are sorted by rising height. Returns the number of entries, 0 for
// missing input.
int32_t findStackedFaces(engine::EngineContext* workspace, const engine::Camera* camera, SceneDesign* design,
                         Face* face, const engine::Item* clip, int32_t maxCount, StackEntry* entries) {
  if (!design || !face || maxCount < 1) return 0;
  StackEntry& first = entries[0];
  first = StackEntry{face, design};
  // This normal stands when the face has no usable outline box.
  Point3D normal{0.0f, 0.0f, -1.0f};
  boxCentreInWorld(design, face, &first.facePoint, &normal);
  first.stackNormal = normal;
  if (faceHasFixedFold(design, face)) return 1;
  Point3D heightAxis = normal;
  // The axis is turned to point away from the eye, so a greater height means farther from the
  // viewer.
  if (camera) {
    const Point3D viewing = camera->target - camera->eye;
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
    // The list is sorted by height, so searching from the back expands the highest unexpanded
    // entry first.
    int32_t next = -1;
    for (int32_t k = count - 1; k >= 0 && next < 0; --k)
      if (entries[k].order == 0) next = k;
    if (next < 0) break;
    StackEntry& expanding = entries[next];
    expanding.order = 1;
    // These values are copied because a new entry may overwrite the slot being expanded.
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
        // The absolute value accepts faces that look the opposite way; 0.999 allows a tilt of
        // about 2.6 degrees.
        if (!(std::fabs(engine::dotProduct3D(n, normal)) > kParallelNormals)) continue;
        // The offset is taken from the face being expanded, not the first one, so a thick stack is
        // climbed layer by layer. Two calipers of 0.5 allow less than 0.8 * 1 + 1.5 = 2.3.
        const float offset = engine::dotProduct3D(point - q, normal);
        if (!(std::fabs(offset) < 0.8f * (other->caliper + expandingCaliper) + 1.5f)) continue;
        engine::BoundingBox carriedBox;
        // Overlap is judged against the starting face, in its flat coordinates. The box tests come
        // first because they spare the much costlier region cut.
        engine::itemListBox(carriedFaceRegion(g, face).get(), &carriedBox);
        if (engine::isBoxEmpty(carriedBox) || !boxesMeet(carriedBox, faceBox) ||
            (clip && !boxesMeet(carriedBox, clipBox)))
          continue;
        if (!wideOverlap(g, face, wideLimit)) continue;
        StackEntry entry{g, other};
        entry.stackNormal = normal;
        entry.facePoint = point;
        entry.height = engine::dotProduct3D(point - first.facePoint, heightAxis);
        if (count < maxCount) {
          entries[count++] = entry;
          added = true;
        } else {
          // When the table is full, a nearer face replaces the highest entry. The comparison is
          // strict, so a face once pushed out cannot return and the expansion ends. Entry 0 is
          // never replaced, and with maxCount 1 nothing is.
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

// Derives the direction in which two flaps lie on each other, from the folds they hang on. Two
// folds at an angle span a plane, and its normal is the axis. False when either entry lacks a fold
// of kind 0 or 1, a fold end cannot be mapped, or no direction results; axis is then left as it
// was.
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
  // The cross product of parallel directions vanishes, so a line joining the two folds has to
  // supply the second direction. The longest of the four joins is the least likely to run along
  // the fold itself.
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
          longest = (*q) - (*p);
        }
      }
    if (engine::unitNormal3D(aDir, longest, &made) < kNoDirection) return false;
  }
  Point3D point, normal;
  if (mapFacePointToWorld(a.design, a.face, a.fold->start, &point, &normal)) {
    // A cross product's sign depends on the order of its operands, so the axis is turned to the
    // side of a's own normal. When it lies square to that normal there is no side to choose, and
    // the normal itself is taken.
    const float along = engine::dotProduct3D(made, normal);
    if (std::fabs(along) < 1e-5f)
      made = normal;
    else if (along < 0.0f)
      engine::negateVector3D(&made);
  }
  *axis = made;
  return true;
}

// Sets each height to the fold middle's coordinate along the axis, counted from the world origin.
// An entry without a fold, or whose middle cannot be mapped, keeps the height it had.
void setStackHeights(StackEntry* entries, int32_t count, const Point3D& axis) {
  for (int32_t k = 0; k < count; ++k) {
    StackEntry& entry = entries[k];
    Point3D middle;
    if (entry.fold && onOtherFace(entry, entry.fold->middle, &middle))
      entry.height = engine::dotProduct3D(middle, axis);
  }
}

// Chooses the common axis of a stack, based on the entry with the largest outline area. With keep
// set, that entry's normal is used as it is and 0 is returned; otherwise the agreeing pair axes
// are summed and the sum's length is returned. With no entries, axis stays untouched.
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
        // Pairs that disagree with the base normal are left out so that they cannot tilt or cancel
        // the sum.
        if (flapPairAxis(entries[i], entries[j], &pair) &&
            engine::dotProduct3D(pair, base.stackNormal) > kAxisAgreement)
          sum = sum + pair;
      }
    summedLength = engine::normalize3D(&sum);
    if (summedLength > kSummedAxisLength) result = sum;
  }
  // The sign is settled by the face the base flap hangs on: the axis points from the fold towards
  // that face's interior, so heights grow in that direction.
  if (base.fold) {
    const Face* other = otherFace(base.fold, base.face);
    engine::Point2D inside;
    Point3D middle, interior;
    if (other && engine::interiorPointOfList(other->outline, &inside) &&
        mapFacePointToWorld(base.design, other, base.fold->middle, &middle, nullptr) &&
        mapFacePointToWorld(base.design, other, inside, &interior, nullptr) &&
        engine::dotProduct3D(interior - middle, result) < 0.0f)
      engine::negateVector3D(&result);
  }
  *axis = result;
  return summedLength;
}

// Tells whether the flaps already lie at different heights, which must have been set along this
// same axis. With three to five entries, two or more sharing the top level are singled out:
// entries and count shrink to them and the answer is false, as that group is not layered in
// itself.
bool flapsAlreadyLayered(StackEntry* entries, int32_t* count, const Point3D& axis) {
  const int32_t n = *count;
  if (n <= 0) return false;
  float lowest = entries[0].height, highest = entries[0].height;
  for (int32_t k = 1; k < n; ++k) {
    lowest = std::min(lowest, entries[k].height);
    highest = std::max(highest, entries[k].height);
  }
  const float caliper = entries[0].design ? entries[0].design->caliper : 0.0f;
  // With a caliper of 0.5, the heights must spread by more than 0.225 plus the point tolerance.
  const bool layered = highest > lowest + 0.45f * caliper + engine::kPointTolerance;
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
    // Both ends of the fold must reach the top level, so a fold that slopes down from it does not
    // count. For heights 10, 10 and 9, two level folds at 10 stay and count becomes 2.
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

namespace {

// Cosine of about 20 degrees, the tilt allowed when the caller passes an overflow pointer.
constexpr float kWideParallel = 0.94f;
constexpr float kNarrowParallel = 0.99999848f;  // cos 0.1 degrees
constexpr float kWideBend = 0.052335956f;       // sin 3 degrees
constexpr float kNarrowBend = 0.0017453291f;
constexpr float kFoldedBack = 2.7925265f;  // 160 degrees
constexpr float kSmallerFlap = 0.9f;
constexpr float kClearOfOutline = 2.0f;
// Compared with a squared length: a unit axis passes and a vanished one fails.
constexpr float kLevelAxis = 0.8f;

double outlineArea(const Face* face) {
  return face && face->outline ? std::fabs(engine::itemListSignedArea(face->outline)) : 0.0;
}

// The summed area of the loops where the face lies over the target.
double overlapArea(const Face* face, const Face* target) {
  engine::Loop* loops = faceOverlapLoops(face, target);
  double area = 0.0;
  for (const engine::Loop* loop = loops; loop; loop = loop->next)
    area += std::fabs(engine::itemListSignedArea(loop->items));
  engine::freeLoopList(&loops);
  return area;
}

// Every vertex of the face's display node within the distance of the
// plane through the point with the normal (true without vertices).
bool nodeWithinPlane(const Face* face, const Point3D& point, const Point3D& normal, float distance) {
  // Testing the vertices catches a curved face that is near the plane at one point but bends away
  // elsewhere.
  const FaceDisplayNode* node = face->displayNode;
  if (!node || !node->vertices || !node->tessellation) return true;
  const int32_t count = node->tessellation->vertexCount;
  for (int32_t k = 0; k < count; ++k) {
    const Point3D local{node->vertices[3 * k], node->vertices[3 * k + 1], node->vertices[3 * k + 2]};
    Point3D world;
    engine::transformPoint3D(local, face->frame, &world);
    if (!(std::fabs(engine::dotProduct3D(world - point, normal)) < distance)) return false;
  }
  return true;
}

bool faceInside(const Face* face, const engine::Point2D& p) {
  if (face->outlineSection)
    return engine::classifyPointInSectionTol(p, face->outlineSection, engine::kPointTolerance) == 1;
  return face->outline && engine::classifyPointInList(p, face->outline, engine::kPointTolerance) == 1;
}

}  // namespace

// Collects the flaps lying at one point of the picked face: under the cursor when x and y are both
// non-negative, else at an interior point of its outline. Faces over that point go to first,
// parallel ones beside it to second, from which those overlapping the stack are added. entries
// needs room for maxCount. Returns 0 when the input is incomplete or the point cannot be found.
int32_t collectFlapStack(engine::EngineContext* workspace, const engine::Camera* camera, SceneDesign* design,
                         Face* face, int32_t maxCount, bool allDesigns, float x, float y, StackEntry* entries,
                         Point3D* axis, int32_t* flag, int32_t* overflow) {
  if (flag) *flag = 0;
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design || !face || !face->outline || !entries || maxCount < 1 || !axis) return 0;
  FaceNodeOptions options;
  options.display = &displayServicesOf(scene);
  (void)getFaceDisplayNode(scene->designs, design, face, options);
  const bool cursor = x >= 0.0f && y >= 0.0f;
  Point3D p;
  engine::Point2D flat;
  if (cursor) {
    if (!camera || !screenPointToFacePoint(*camera, design, face, kSurfaceTowardEye, x, y, &p, &flat)) return 0;
  } else {
    if (!engine::interiorPointOfList(face->outline, &flat) ||
        !mapFacePointToWorld(design, face, flat, &p, nullptr))
      return 0;
  }
  Point3D n;
  if (!nearestFacePoint(design, face, p, &flat, &p, &n)) return 0;
  *axis = n;

  // Passing overflow does more than ask for a report: it widens the angle and distance limits and
  // changes which designs are searched.
  const bool wide = overflow != nullptr;
  const float parallel = wide ? kWideParallel : kNarrowParallel;
  const float bend = wide ? kWideBend : kNarrowBend;
  const float depth0 = flapDepth(design, face);
  bool overflowed = false;
  float tolerance = engine::kPointTolerance;
  std::vector<StackEntry> first, second;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d->state[kStateHidden] != 0) continue;
    const bool copy = d->state[kStateCopyIndex] != 0;
    // Copies are skipped in wide mode and otherwise need allDesigns or the picked design. Other
    // designs all take part in wide mode, whatever allDesigns says.
    if (copy ? (wide || !(allDesigns || d == design)) : !(wide || allDesigns || d == design)) continue;
    for (Face* g = d->faces; g; g = g->nextFace) {
      const bool own = g == face && d == design;
      const bool fixed = faceHasFixedFold(d, g);
      if (fixed && !own) continue;
      engine::Point2D gFlat;
      Point3D gp, gn;
      if (!nearestFacePoint(d, g, p, &gFlat, &gp, &gn)) continue;
      const float v = engine::dotProduct3D(gp - p, n);
      // The allowance grows with flap depth, since a small tilt lifts a deep flap further. With
      // calipers of 0.5 and depths of 100 each, it is 0.8 + 0.35 + 1.5 = 2.65 in narrow mode and
      // about 12.77 in wide mode.
      const float u = 0.8f * (design->caliper + d->caliper) + bend * (flapDepth(d, g) + depth0) + 1.5f;
      if (!own && !(std::fabs(engine::dotProduct3D(n, gn)) > parallel && std::fabs(v) < u)) continue;
      // The largest allowance met is kept as the height limit for merging the second list.
      tolerance = std::max(tolerance, u);
      if (!own && !nodeWithinPlane(g, p, n, u)) continue;
      StackEntry entry{g, d};
      entry.fold = attachingFold(d, g);
      entry.stackNormal = n;
      entry.facePoint = gp;
      entry.height = v;
      entry.underCursor = 1;
      // Here order marks the picked face, so that the partition below can bring it to the front.
      entry.order = own ? 1 : 0;
      if (own || faceInside(g, gFlat)) {
        if (static_cast<int32_t>(first.size()) < maxCount)
          first.push_back(entry);
        else
          overflowed = true;
      } else if (!fixed) {
        entry.underCursor = 0;
        second.push_back(entry);
      }
    }
  }
  // The picked face leads the stack.
  std::stable_partition(first.begin(), first.end(), [](const StackEntry& e) { return e.order == 1; });

  // Both cursor cases come to the same: at least two faces in all, one of them in first. This
  // guarantees that second[0] exists when first[1] does not.
  const bool merge = first.size() > 1 || (!cursor && !first.empty() && !second.empty()) ||
                     (cursor && first.size() == 1 && !second.empty());
  if (merge) {
    Point3D pairAxis = n;
    if (!flapPairAxis(first[0], first.size() > 1 ? first[1] : second[0], &pairAxis)) pairAxis = n;
    setStackHeights(first.data(), static_cast<int32_t>(first.size()), pairAxis);
    setStackHeights(second.data(), static_cast<int32_t>(second.size()), pairAxis);
    // The second pass picks up faces that overlap just a face added late in the first. If B lies
    // on the picked face and C only on B, but C is listed before B, then C joins in pass two.
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<StackEntry> kept;
      for (StackEntry& entry : second) {
        // A face too far off in height is dropped for good, not kept for the next pass.
        if (std::fabs(entry.height - first[0].height) > tolerance) continue;
        double best = 0.0;
        for (const StackEntry& onStack : first) best = std::max(best, overlapArea(entry.face, onStack.face));
        if (best > 0.0 && static_cast<int32_t>(first.size()) < maxCount) {
          entry.underCursor = 0;
          first.push_back(entry);
        } else {
          kept.push_back(entry);
        }
      }
      second.swap(kept);
    }
  } else {
    setStackHeights(first.data(), static_cast<int32_t>(first.size()), n);
  }

  int32_t count = static_cast<int32_t>(first.size());
  std::copy(first.begin(), first.end(), entries);
  if (cursor) filterStackedFlaps(entries, &count);
  bool anyTurnFlat = false;
  for (int32_t k = 0; k < count; ++k) anyTurnFlat = anyTurnFlat || entries[k].turnFlat != 0;
  // A single unmarked entry keeps the picked face's normal and its heights as they are. Marked
  // entries make stackAxis keep the base normal instead of summing pair axes.
  if (count > 1 || anyTurnFlat) {
    const Point3D previous = *axis;
    Point3D common = previous;
    (void)stackAxis(entries, count, anyTurnFlat, &common);
    if (engine::dotProduct3D(common, common) < kLevelAxis &&
        engine::dotProduct3D(previous, previous) > kLevelAxis)
      common = previous;
    *axis = common;
    setStackHeights(entries, count, common);
  }
  if (overflow) *overflow = overflowed ? 1 : 0;
  return count;
}

// Removes flaps folded back by more than 160 degrees onto a face that is in the stack too, then
// marks pairs in which a smaller face has its folds well inside a larger one. The remaining
// entries close up in order, and turnFlat is written afresh for each.
void filterStackedFlaps(StackEntry* entries, int32_t* count) {
  if (!entries || !count) return;
  int32_t n = *count;
  const auto inStack = [&](const Face* f) {
    for (int32_t k = 0; k < n; ++k)
      if (entries[k].face == f) return true;
    return false;
  };
  int32_t kept = 0;
  for (int32_t k = 0; k < n; ++k) {
    const StackEntry& e = entries[k];
    const bool foldedBack =
        e.fold && std::fabs(e.fold->angle) > kFoldedBack && inStack(otherFace(e.fold, e.face));
    if (!foldedBack) entries[kept++] = e;
  }
  n = kept;
  *count = n;
  for (int32_t k = 0; k < n; ++k) entries[k].turnFlat = 0;
  for (int32_t a = 0; a < n; ++a) {
    const Face* onto = entries[a].face;
    const double area = outlineArea(onto);
    if (!onto || !onto->outline) continue;
    // With a caliper of 0.5, a fold middle must lie more than 2.5 inside the larger outline.
    const float clear = (entries[a].design ? entries[a].design->caliper : 0.0f) + kClearOfOutline;
    for (int32_t k = 0; k < n; ++k) {
      // The smaller face needs less than nine tenths of the larger one's area, so near-equal faces
      // are not paired: 899 against 1000 passes, 900 does not.
      if (k == a || !entries[k].face || !(outlineArea(entries[k].face) < kSmallerFlap * area)) continue;
      const engine::Transform2D into = faceToFaceTransform(entries[k].face, onto);
      bool any = false, all = true;
      for (const Fold* f = entries[k].design ? entries[k].design->folds : nullptr; f && all;
           f = f->nextFold) {
        if (f->face1 != entries[k].face && f->face2 != entries[k].face) continue;
        const engine::Point2D m{into.a * f->middle.x + into.b * f->middle.y + into.ox,
                                into.c * f->middle.x + into.d * f->middle.y + into.oy};
        if (engine::classifyPointInList(m, onto->outline, engine::kPointTolerance) == 1 &&
            engine::distanceToList(m, onto->outline) > clear)
          any = true;
        else
          all = false;
      }
      // Requiring any as well keeps out a face without folds, for which all would stay true. A
      // face found in several pairs carries the mark written last.
      if (any && all) {
        entries[a].turnFlat = 2;
        entries[k].turnFlat = 1;
      }
    }
  }
}

}  // namespace fold
