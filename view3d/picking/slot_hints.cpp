// Slot hints, the pick of the best one, and the design under the cursor.
#include "view3d/picking/slot_hints.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "fold/extents/scene_extents.h"
#include "fold/mating/pick_geometry.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lines.h"
#include "fold/placement/face_mapping.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "view3d/picking/line_snapping.h"
#include "view3d/picking/snapping.h"

namespace render {
namespace {

using engine::Point2D;
using engine::Point3D;

// Scales the caller's depth limit into the reach used by the edge tests: a limit of 10 lets
// through depths below 12, so an edge slightly behind the limiting surface is still offered.
constexpr float kNearerDepth = 1.2f;
// A limit at or above this value turns the depth tests of the edge hints off.
constexpr float kNoDepthLimit = 1e10f;
// Serves twice in wholeRun: as the tolerance for joining outline pieces, and as how far the edge's
// middle may lie from a joined run and still count as on it.
constexpr float kMergeTolerance = 0.01f;
constexpr float kOnLine = engine::kPointTolerance;
constexpr float kMinInset = 0.15f, kMaxInset = 1.5f;
constexpr float kStackMargin = 0.1f;
// Length added to both ends of a partner line before it is crossed with the picked line, so the
// two may cross a little outside the partner's own ends.
constexpr float kPartnerReach = 10.0f;
// Two, because a 3D segment gives one hint for each of the two faces it joins.
constexpr int32_t kMaxLineHints = 2;
constexpr int16_t kMarkerLine = 99;

// In these copy modes selected designs are left out of both picks below and the selection box
// offers no points.
bool movingMode(const fold::Scene3D& scene) {
  return scene.copyMode == 1 || scene.copyMode == 3 || scene.copyMode == 5;
}

bool selected(const fold::SceneDesign* design) {
  return design->state[fold::kStateSelection] != 0;
}

// A point of the face carried onto the board surface facing the eye (half
// a caliper off the middle plane).
bool surfacePoint(const engine::Camera& camera, const fold::SceneDesign* design, const fold::Face* face,
                  Point2D p, Point3D* out, Point3D* normalOut = nullptr) {
  // The sign of the dot product tells which side of the face the eye is on. With a caliper of 0.4
  // the point moves 0.2 along the normal when the eye is on its side, else 0.2 against it. On
  // failure neither output is written. The normal handed out is the mapped one, not turned toward
  // the eye.
  Point3D q, n;
  if (!fold::mapFacePointToWorld(design, face, p, &q, &n)) return false;
  const float facing = engine::dotProduct3D(camera.eye - q, n);
  const float half = (facing < 0.0f ? -0.5f : 0.5f) * design->caliper;
  *out = q + half * n;
  if (normalOut) *normalOut = n;
  return true;
}

// The depth is the return value of projectPointToScreen, so depths obtained here can be compared
// with each other.
Point2D screenOf(const engine::Camera& camera, const Point3D& p, float* depth = nullptr) {
  Point2D s;
  const float d = fold::projectPointToScreen(camera, p, &s);
  if (depth) *depth = d;
  return s;
}

// Face points of an item's ends.
void itemEnds(const engine::Item* item, Point2D* a, Point2D* b) {
  engine::itemStartPoint(item, a);
  engine::lineEndPoint(item, b);
}

// The initial distance is the miss value, so a null item means that no edge has qualified yet.
struct Ranked {
  const engine::Item* item = nullptr;
  float distance = kPickMiss;
  float along = 0.0f;  // of the cursor's foot on the item's screen image, clamped
};

// The screen distance from the cursor to the image of the face segment a-b
// on the surface (and on the middle plane for a fold line, keeping the
// smaller); the foot's fraction along it goes out.
float edgeScreenDistance(const engine::Camera& camera, const fold::SceneDesign* design, const fold::Face* face,
                         Point2D a, Point2D b, bool foldLine, Point2D cursor, float* along) {
  // The caller must set along beforehand: when neither image can be mapped it is still read by the
  // clamp at the end.
  Point3D wa, wb;
  float best = kPickMiss;
  if (surfacePoint(camera, design, face, a, &wa) && surfacePoint(camera, design, face, b, &wb)) {
    best = engine::segmentDistance(cursor, screenOf(camera, wa), screenOf(camera, wb), along);
  }
  if (foldLine) {
    Point3D ma, mb, n;
    if (fold::mapFacePointToWorld(design, face, a, &ma, &n) && fold::mapFacePointToWorld(design, face, b, &mb, &n)) {
      float t = 0.0f;
      const float d = engine::segmentDistance(cursor, screenOf(camera, ma), screenOf(camera, mb), &t);
      // Only a strictly smaller distance replaces the surface image, and the fraction must change
      // with it, since the two images have their feet at different places.
      if (d < best) {
        best = d;
        if (along) *along = t;
      }
    }
  }
  if (along) *along = std::clamp(*along, 0.0f, 1.0f);
  return best;
}

// The depth of the surface point of the face point.
float surfaceDepth(const engine::Camera& camera, const fold::SceneDesign* design, const fold::Face* face, Point2D p) {
  Point3D w;
  // An unmappable point answers the miss value instead of failing, leaving the caller's comparison
  // with its reach to judge it.
  if (!surfacePoint(camera, design, face, p, &w)) return kPickMiss;
  float depth = kPickMiss;
  (void)screenOf(camera, w, &depth);
  return depth;
}

// The straight run of the face's outline through the middle of a-b (the
// outline merged into continuous runs), else a-b itself.
void wholeRun(const fold::Face* face, Point2D* a, Point2D* b) {
  // Works on a copy because merging rewrites the list; the face's own outline stays as it is and
  // the copy is freed at the end. With an edge (0,0)-(4,0) continued by (4,0)-(10,0), the middle
  // (2,0) lies on the merged run and the ends become (0,0) and (10,0). Without a matching run a
  // and b keep their values.
  engine::Item* merged = engine::copyItemList(face->outline);
  engine::mergeAndCloseList(&merged, kMergeTolerance, 0);
  const Point2D middle = engine::lerp(*a, *b, 0.5f);
  for (engine::Item* item = merged; item; item = item->next) {
    const engine::LineItem* line = engine::asLine(item);
    // A radius above zero marks an arc, which has no straight run to offer.
    if (!line || line->geometry.radius > 0.0f) continue;
    if (engine::segmentDistance(middle, line->geometry.start, line->geometry.end) < kMergeTolerance) {
      *a = line->geometry.start;
      *b = line->geometry.end;
      break;
    }
  }
  engine::freeItemList(&merged);
}

// Inserts the hint in order of depth (before the first deeper one).
void insertByDepth(SlotHint* table, int32_t* count, const SlotHint& hint) {
  // The caller must make sure there is room for one more entry. Equal depths keep their order of
  // arrival: into depths 5, 8, 8 a new 8 goes last and a new 6 goes second. The front entry is the
  // one pickSlotHint uses.
  int32_t at = 0;
  while (at < *count && !(table[at].depth > hint.depth)) ++at;
  // Shifts from the back so that no entry is overwritten before it has been moved.
  for (int32_t k = *count; k > at; --k) table[k] = table[k - 1];
  table[at] = hint;
  ++*count;
}

// The nearest on the screen of the segment's start, end and middle (surface
// points) as the hint's snap point; whether any lies within the tolerance.
void chooseSnapPoint(const engine::Camera& camera, Point2D cursor, float tolerance, bool offerMiddle,
                     SlotHint* hint) {
  // The middle stands last so that a count of two leaves it out. On equal distances the earlier
  // point wins, so the start beats the end.
  const Point2D points[3] = {hint->start, hint->end, engine::lerp(hint->start, hint->end, 0.5f)};
  bool within = false;
  float best = kPickMiss;
  for (int32_t k = 0; k < (offerMiddle ? 3 : 2); ++k) {
    Point3D w;
    if (!surfacePoint(camera, hint->design, hint->face, points[k], &w)) continue;
    const float d = engine::hypotLength(screenOf(camera, w) - cursor);
    if (d < tolerance) within = true;
    if (d < best) {
      best = d;
      hint->snapPoint = points[k];
    }
  }
  // When none of the points can be mapped, the distance is the miss value, the hint is no hit and
  // the snap point is left as it was.
  hint->distance = best;
  hint->hit = within ? 1 : 0;
}

// The edge hints of one face, added while the table has room.
void faceEdgeHints(const engine::Camera& camera, fold::SceneDesign* design, fold::Face* face, Point2D cursor,
                   float tolerance, float depthLimit, SlotHint* table, int32_t* count) {
  // Cheap rejections come first (sphere on the screen, then depth of the face under the cursor),
  // then the outline is searched for its two nearest edges. At most one hint per face results.
  const bool depthTest = depthLimit < kNoDepthLimit;
  const float reach = kNearerDepth * depthLimit;
  // The face's bounding sphere, from its outline box.
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  // An inverted box means the outline gave nothing to measure.
  if (box.xmin > box.xmax) return;
  const Point2D middle{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  Point3D centre, n;
  if (!fold::mapFacePointToWorld(design, face, middle, &centre, &n)) return;
  float sx = 0, sy = 0, sr = 0;
  // Half the diagonal of the outline box: a box of 6 by 8 gives a radius of 5.
  const float radius = engine::hypotLength(Point2D{box.xmax - box.xmin, box.ymax - box.ymin}) / 2;
  fold::projectSphereToScreen(camera, centre, radius, &sx, &sy, &sr);
  // Written as a negated comparison so that a result that is not a number also rejects the face.
  if (!(engine::hypotLength(Point2D{sx, sy} - cursor) < sr + tolerance)) return;
  // With a limit in force, the face must have a point under the cursor, and that point must be
  // nearer than the reach.
  if (depthLimit > 0.0f && depthTest) {
    Point3D under;
    if (!fold::screenPointToFacePointFront(camera, design, face, cursor.x, cursor.y, &under, nullptr)) return;
    float depth = kPickMiss;
    (void)screenOf(camera, under, &depth);
    if (!(depth < reach)) return;
  }
  Ranked best, second;
  for (const engine::Item* item = face->outline; item; item = item->next) {
    if (item->typeCode == kMarkerLine || !engine::asLine(item)) continue;
    Point2D a, b;
    itemEnds(item, &a, &b);
    float along = 0.0f;
    const bool foldLine = engine::isFoldableLineType(item->typeCode);
    const float s = edgeScreenDistance(camera, design, face, a, b, foldLine, cursor, &along);
    if (!(s < tolerance)) continue;
    // Depth is taken at the foot nearest the cursor, not at the ends, because a long edge may run
    // from near to far.
    if (depthTest && !(surfaceDepth(camera, design, face, engine::lerp(a, b, along)) < reach)) continue;
    // The previous best moves down to second place, so both stay ordered after one pass. On equal
    // distances the earlier outline item stays best.
    if (s < best.distance) {
      second = best;
      best = {item, s, along};
    } else if (s < second.distance) {
      second = {item, s, along};
    }
  }
  if (!best.item) return;
  SlotHint hint;
  hint.design = design;
  hint.face = face;
  itemEnds(best.item, &hint.start, &hint.end);
  // Must be computed before wholeRun changes the ends, because the fraction belongs to the single
  // item. Halfway along an item from 0 to 4 is 2, but halfway along its merged run from 0 to 10
  // would be 5.
  const Point2D under = engine::lerp(hint.start, hint.end, best.along);
  wholeRun(face, &hint.start, &hint.end);
  // A second edge on the same straight line extends the hint, for instance across a gap between
  // two edges.
  if (second.item && *count < kMaxSlotHints - 1) {
    Point2D c, d;
    itemEnds(second.item, &c, &d);
    const Point2D mid = engine::lerp(hint.start, hint.end, 0.5f);
    const Point2D dir = engine::normalized(hint.end - hint.start, 0.0f);
    // The direction has unit length, so the cross product is the distance from the line; both ends
    // of the second edge must lie on it.
    if (std::fabs(engine::cross(c - hint.start, dir)) < kOnLine &&
        std::fabs(engine::cross(d - hint.start, dir)) < kOnLine) {
      // The end farther from the middle is taken over. For a hint from 0 to 10 and a second edge
      // from 12 to 20, the middle is 5, the distances are 7 and 15, and the hint becomes 0 to 20.
      if (std::fabs(engine::dot(c - mid, dir)) > std::fabs(engine::dot(d - mid, dir)))
        hint.start = c;
      else
        hint.end = d;
    }
  }
  // The test point: under the cursor on the edge, moved into the board by
  // the caliper.
  engine::SegmentGeom segment;
  (void)engine::segmentFromPoints(hint.start, hint.end, &segment);
  Point2D normal;
  engine::segmentNormalAt(segment, hint.start, normal);
  const float inset = std::clamp(design->caliper, kMinInset, kMaxInset);
  // Starts from the point under the cursor on the original item, not from the widened run's
  // middle, so the depth belongs to the place the user points at.
  const Point2D test = under - inset * normal;
  Point3D testWorld;
  // Also fills the hint's normal. A test point that cannot be mapped drops the hint.
  if (!surfacePoint(camera, design, face, test, &testWorld, &hint.normal)) return;
  (void)screenOf(camera, testWorld, &hint.depth);
  if (depthTest && !(hint.depth < reach)) return;
  // The snap point must be settled before the insertion, which copies the hint into the table.
  chooseSnapPoint(camera, cursor, tolerance, true, &hint);
  insertByDepth(table, count, hint);
}

// Reports the first intersection only, which is enough for two straight segments; the output is
// untouched when there is none.
bool crossing(Point2D a, Point2D b, Point2D c, Point2D d, Point2D* out) {
  engine::SegmentGeom s, t;
  (void)engine::segmentFromPoints(a, b, &s);
  (void)engine::segmentFromPoints(c, d, &t);
  Point2D h1, h2;
  if (engine::intersectSegments(s, t, h1, h2) < 1) return false;
  *out = h1;
  return true;
}

// Crossings of a hint's edge with the marked lines of its face.
void crossMarkedLines(engine::EngineContext* workspace, const engine::Camera& camera, Point2D cursor,
                      float tolerance, SlotHint* hint) {
  // The line search is limited to the hint's own face, so the crossings can be computed in that
  // face's 2D coordinates.
  fold::FaceLineRecord* line = nullptr;
  fold::FaceLineRecord* partner = nullptr;
  const float lineDistance =
      pickSceneLines(workspace, camera, tolerance, 0.0f, static_cast<int32_t>(cursor.x),
                     static_cast<int32_t>(cursor.y), kAllLineLists, hint->face, &line, &partner, nullptr);
  // A hint that is a hit already is reconsidered only when the marked line lies closer to the
  // cursor than its present snap point.
  if (!line || (hint->hit && !(lineDistance < hint->distance))) return;
  // Edge with line, edge with partner, line with partner. Without a partner the last two rows hold
  // placeholder points, which the loop stops short of.
  const Point2D pairs[3][4] = {{hint->start, hint->end, line->start, line->end},
                               {hint->start, hint->end, partner ? partner->start : Point2D{},
                                partner ? partner->end : Point2D{}},
                               {line->start, line->end, partner ? partner->start : Point2D{},
                                partner ? partner->end : Point2D{}}};
  for (int32_t k = 0; k < 3; ++k) {
    if (k > 0 && !partner) break;
    Point2D at;
    if (!crossing(pairs[k][0], pairs[k][1], pairs[k][2], pairs[k][3], &at)) continue;
    Point3D w;
    if (!surfacePoint(camera, hint->design, hint->face, at, &w)) continue;
    float depth = 0.0f;
    const float d = engine::hypotLength(screenOf(camera, w, &depth) - cursor);
    // The bound tightens as crossings are accepted: with a tolerance of 10, a first crossing at 6
    // pixels makes the hint a hit, and the next must come closer than 6.
    const float bound = hint->hit ? hint->distance : tolerance;
    if (d < bound) {
      hint->snapPoint = at;
      hint->distance = d;
      hint->depth = depth;
      hint->hit = 1;
    }
  }
}

// A hint that lies along a hit's point in space on a stacked board becomes
// a hit there.
void stackedEdges(const engine::Camera& camera, SlotHint* table, int32_t count) {
  // Runs after the marked lines have been crossed, because it starts from the final snap points. A
  // hint turned into a hit here can itself pass the hit on when the outer loop reaches it later.
  for (int32_t i = 0; i < count; ++i) {
    if (!table[i].hit) continue;
    Point3D h;
    if (!surfacePoint(camera, table[i].design, table[i].face, table[i].snapPoint, &h)) continue;
    for (int32_t j = 0; j < count; ++j) {
      SlotHint& e = table[j];
      if (j == i || e.hit || e.face == table[i].face) continue;
      Point3D a, b, n;
      if (!fold::mapFacePointToWorld(e.design, e.face, e.start, &a, &n) ||
          !fold::mapFacePointToWorld(e.design, e.face, e.end, &b, &n))
        continue;
      const Point3D ab = b - a;
      const float len = engine::length(ab);
      // Guards the division by the length below.
      if (len <= 0.0f) continue;
      const Point3D u = (1.0f / len) * ab;
      const float t = engine::dotProduct3D(h - a, u);
      // The hit's point is on its board surface while this edge is taken on the middle plane, so
      // the allowance grows with the caliper: 0.5 gives a margin of 0.6, both sideways and beyond
      // the ends.
      const float margin = e.design->caliper + kStackMargin;
      const Point3D foot = a + t * u;
      if (t < -margin || t > len + margin || engine::length(h - foot) > margin) continue;
      e.hit = 1;
      // The foot may lie past an end by the margin, but the snap point is kept on the edge: at
      // 10.3 along an edge of length 10 it becomes the end.
      e.snapPoint = engine::lerp(e.start, e.end, std::clamp(t / len, 0.0f, 1.0f));
    }
  }
}

// A hint from a face line or one face of a 3D segment: its ends on the face
// are given; distance, depth and snap point measured here.
SlotHint lineHint(const engine::Camera& camera, Point2D cursor, float tolerance, fold::SceneDesign* design,
                  fold::Face* face, Point2D start, Point2D end, const Point3D& worldStart,
                  const Point3D& worldEnd, bool offerMiddle) {
  SlotHint hint;
  hint.design = design;
  hint.face = face;
  hint.start = start;
  hint.end = end;
  const Point2D sa = screenOf(camera, worldStart), sb = screenOf(camera, worldEnd);
  float t = 0.0f;
  hint.distance = engine::segmentDistance(cursor, sa, sb, &t);
  Point3D normal, unused;
  // If the start cannot be mapped, the hint keeps its default normal, which the plane test below
  // then uses.
  if (fold::mapFacePointToWorld(design, face, start, &unused, &normal)) hint.normal = normal;
  Point3D onPlane;
  // The nearest place is found on the screen image and carried back to the plane through the line,
  // because under perspective a fraction on the screen is not the same fraction in space.
  const Point2D near = engine::lerp(sa, sb, std::clamp(t, 0.0f, 1.0f));
  if (fold::screenPointOnPlane(camera, worldStart, hint.normal, near.x, near.y, &onPlane))
    hint.depth = engine::length(onPlane - camera.eye);
  // Start, the end when nearer, the middle when nearer still.
  const Point3D wm = 0.5f * (worldStart + worldEnd);
  // The snap point is chosen by screen distance, and equal distances keep the earlier candidate.
  float best = engine::hypotLength(sa - cursor);
  hint.snapPoint = start;
  if (engine::hypotLength(sb - cursor) < best) {
    best = engine::hypotLength(sb - cursor);
    hint.snapPoint = end;
  }
  if (offerMiddle && engine::hypotLength(screenOf(camera, wm) - cursor) < best) {
    best = engine::hypotLength(screenOf(camera, wm) - cursor);
    hint.snapPoint = engine::lerp(start, end, 0.5f);
  }
  // The hit depends on the snap point, not on the line: with a tolerance of 10, a cursor 2 pixels
  // from the line but 30 from its nearest offered point has distance 2 and no hit.
  hint.hit = best < tolerance ? 1 : 0;
  return hint;
}

}  // namespace

// Collects edge hints face by face, refines them with marked lines and stacked boards, then lets a
// picked line or 3D segment replace them all. The table must hold kMaxSlotHints entries; the
// return value is the number filled, 0 without a scene or table.
int32_t findSlotHints(engine::EngineContext* workspace, const engine::Camera& camera, float tolerance,
                      float depthLimit, int32_t x, int32_t y, bool compact, SlotHint* table) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !table) return 0;
  const Point2D cursor{static_cast<float>(x), static_cast<float>(y)};
  int32_t count = 0;
  for (fold::SceneDesign* design = scene->designs; design && count < kMaxSlotHints; design = design->nextDesign) {
    // Designs with a solid model give no edge hints; the others are taken in scene order until the
    // table is full.
    if (fold::getDesignModel(design)) continue;
    for (fold::Face* face = design->faces; face && count < kMaxSlotHints; face = face->nextFace)
      if (face->displayNode) faceEdgeHints(camera, design, face, cursor, tolerance, depthLimit, table, &count);
  }
  // This order matters: stackedEdges spreads the hits that this pass may create or move.
  for (int32_t i = 0; i < count; ++i) crossMarkedLines(workspace, camera, cursor, tolerance, &table[i]);
  stackedEdges(camera, table, count);

  // Marked lines and segments.
  fold::SceneSegment* segment = nullptr;
  const float g = pickSceneSegment(workspace, camera, tolerance, x, y, &segment);
  fold::FaceLineRecord* line = nullptr;
  fold::FaceLineRecord* partner = nullptr;
  int32_t list = -1;
  float l = kPickMiss;
  // Once edge hints exist, marked lines are searched only if the scene's option asks for them.
  if (count == 0 || scene->hintOption != 0) {
    l = pickSceneLines(workspace, camera, tolerance, depthLimit, x, y, kAllLineLists, nullptr, &line, &partner,
                       &list);
    // Beside edge hints only a middle-plane line may take over. Resetting the distance along with
    // the line keeps a dropped line from competing with the segment.
    if (count > 0 && line && line->kind != fold::kMiddlePlaneLine) {
      line = nullptr;
      l = kPickMiss;
    }
  }
  if (line || segment) {
    int32_t lines = 0;
    SlotHint made[kMaxLineHints];
    // The segment needs to be strictly nearer; on equal distances the line is used.
    if (segment && (!line || g < l)) {
      fold::Face* faces[2] = {segment->firstFace, segment->secondFace};
      for (fold::Face* face : faces) {
        if (!face || lines >= kMaxLineHints) continue;
        Point2D fa, fb;
        Point3D wa, wb, n;
        // The segment's ends are carried to the nearest points of this face; a face where either
        // end fails gives no hint.
        if (!fold::nearestFacePoint(segment->design, face, segment->start, &fa, &wa, &n) ||
            !fold::nearestFacePoint(segment->design, face, segment->end, &fb, &wb, &n))
          continue;
        made[lines] = lineHint(camera, cursor, tolerance, segment->design, face, fa, fb, segment->start,
                               segment->end, true);
        // Keeps a point of the segment in space, with which pickSlotHint brings the snapped point
        // back to the segment's level.
        made[lines].hasReference = 1;
        made[lines].reference = segment->start;
        ++lines;
      }
    } else if (line) {
      Point3D wa, wb;
      if (faceLineEnds(camera, *line, &wa, &wb)) {
        // Lines of list 1 offer only their two ends, unless they are middle-plane lines.
        const bool middle = !(list == 1 && line->kind != fold::kMiddlePlaneLine);
        made[0] = lineHint(camera, cursor, tolerance, line->design, line->face, line->start, line->end, wa, wb,
                           middle);
        made[0].midLine = line->kind == fold::kMiddlePlaneLine ? 1 : 0;
        if (partner) {
          const Point2D dir = engine::normalized(partner->end - partner->start, 0.0f);
          Point2D at;
          // The partner is lengthened at both ends, so one running from 2 to 5 is tested from -8
          // to 15; the picked line keeps its own length.
          if (crossing(partner->start - kPartnerReach * dir, partner->end + kPartnerReach * dir, line->start,
                       line->end, &at)) {
            Point3D w;
            if (surfacePoint(camera, line->design, line->face, at, &w)) {
              const float d = engine::hypotLength(screenOf(camera, w) - cursor);
              // A crossing within the tolerance takes precedence over the ends and middle chosen
              // by lineHint, even if one of those is closer.
              if (d < tolerance) {
                made[0].snapPoint = at;
                made[0].distance = d;
                made[0].hit = 1;
              }
            }
          }
        }
        lines = 1;
      }
    }
    // Line hints replace the edge hints from the front of the table. If none could be made, the
    // edge hints remain.
    if (lines > 0) {
      for (int32_t k = 0; k < lines; ++k) table[k] = made[k];
      count = lines;
    }
  }
  // Packs the hits together in place, keeping their order; the write position never passes the
  // read position.
  if (compact) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
      if (table[i].hit) table[kept++] = table[i];
    count = kept;
  }
  return count;
}

// Turns the front hint into a snap result. The result is written only on success, so a return of 0
// leaves the caller's pick unchanged.
int32_t pickSlotHint(engine::EngineContext* workspace, const engine::Camera& camera, int32_t x, int32_t y,
                     float tolerance, float depthLimit, SnapResult* pick) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !pick) return 0;
  SlotHint table[kMaxSlotHints];
  if (findSlotHints(workspace, camera, tolerance, depthLimit, x, y, true, table) == 0 || !table[0].hit) return 0;
  const SlotHint& hint = table[0];
  // A front hint on a selected design ends the pick; the hints behind it are not tried.
  if (movingMode(*scene) && selected(hint.design)) return 0;
  Point3D world, normal;
  if (!surfacePoint(camera, hint.design, hint.face, hint.snapPoint, &world, &normal)) return 0;
  // Moves the point along the normal into the plane through the reference: if the surface point
  // lies 0.2 above the reference, the product is -0.2 and the point drops by 0.2.
  if (hint.hasReference) world = world + engine::dotProduct3D(hint.reference - world, normal) * normal;
  PickHit h;
  float depth = 0.0f;
  const Point2D s = screenOf(camera, world, &depth);
  h.screenX = s.x;
  h.screenY = s.y;
  h.worldX = world.x;
  h.worldY = world.y;
  h.worldZ = world.z;
  h.depth = depth;
  h.distance = engine::hypotLength(s - Point2D{static_cast<float>(x), static_cast<float>(y)});
  // A single point was snapped to, so hit, start and end are the same.
  pick->hit = pick->start = pick->end = h;
  pick->design = hint.design;
  pick->face = hint.face;
  pick->nearestDepth = depth;
  pick->state = 1;
  return 1;
}

// Chooses by the nearest box handle on the screen, not by the surface under the cursor, so depth
// plays no part.
fold::SceneDesign* pickDesignAtCursor(engine::EngineContext* workspace, const engine::Camera& camera,
                                      int32_t x, int32_t y, float tolerance, float* distanceOut,
                                      int32_t* handleOut) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !(tolerance > 0.0f)) return nullptr;
  const bool moving = movingMode(*scene);
  const Point2D cursor{static_cast<float>(x), static_cast<float>(y)};
  float best = kPickMiss;
  int32_t handle = -1;
  fold::SceneDesign* found = nullptr;
  // All boxes compete through the same best distance. The strict comparison lets the box tested
  // first win ties: designs in scene order, then the scene box, then the selection box. An
  // inverted box is empty and is skipped.
  const auto test = [&](const engine::Box3D& box, fold::SceneDesign* owner) {
    if (box.min.x > box.max.x) return;
    Point2D points[fold::kBoxHandlesWithCentres];
    const int32_t n = fold::boxScreenPoints(camera, box.min, box.max, false, nullptr, points, nullptr);
    for (int32_t k = 0; k < n; ++k) {
      const float d = engine::hypotLength(points[k] - cursor);
      if (d < best) {
        best = d;
        handle = k;
        found = owner;
      }
    }
  };
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (!design->displayFlag || design->state[fold::kStateHidden] != 0 || (moving && selected(design))) continue;
    engine::Box3D box;
    fold::getDesignExtents(workspace, design, design, false, nullptr, &box);
    test(box, design);
  }
  // The box around the whole scene has no design of its own, so a hit on it answers the first
  // design of the scene.
  if (scene->boundingBoxOn && scene->designs) test(scene->sceneBox, scene->designs);
  if (!moving) {
    engine::Box3D box;
    if (designSelectionBox(workspace, &box)) {
      fold::SceneDesign* last = nullptr;
      fold::SceneDesign* lastShown = nullptr;
      // The selection box answers the last selected design that is not hidden, or the last
      // selected one if all are hidden.
      for (const fold::FoldSelectionEntry* e = scene->selectedDesigns; e; e = e->nextGroup) {
        if (!e->design) continue;
        last = e->design;
        if (e->design->state[fold::kStateHidden] == 0) lastShown = e->design;
      }
      test(box, lastShown ? lastShown : last);
    }
  }
  // Both outputs describe the nearest handle even when it lies outside the tolerance and null is
  // returned. The early return above, without a scene or with a tolerance not above zero, leaves
  // them untouched.
  if (distanceOut) *distanceOut = best;
  if (handleOut) *handleOut = handle;
  return best < tolerance ? found : nullptr;
}

// Makes the same box call as pickDesignAtCursor, so an index here matches the handle it reports
// for the selection box; the array needs room for kBoxHandlesWithCentres points. The count is 0
// without a scene or selection box, or in a moving mode.
int32_t selectionBoxScreenPoints(engine::EngineContext* workspace, const engine::Camera& camera,
                                 engine::Point2D* points, int32_t* countOut) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  int32_t n = 0;
  engine::Box3D box;
  if (scene && !movingMode(*scene) && designSelectionBox(workspace, &box))
    n = fold::boxScreenPoints(camera, box.min, box.max, false, nullptr, points, nullptr);
  if (countOut) *countOut = n;
  return n;
}

}  // namespace render
