// The face and mate finders of the closure analysis.
#include "fold/closures/closure_faces.h"

#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/boxes.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/copy_matching.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {

using engine::Point2D;

// The centre is the midpoint of the outline's box, not the centroid, so for an L-shaped face it
// can lie outside the face.
Point2D centreOf(const Face* face) {
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  return {(box.xmin + box.xmax) * 0.5f, (box.ymin + box.ymax) * 0.5f};
}

bool joins(const Fold* fold, const Face* a, const Face* b) {
  return (fold->face1 == a && fold->face2 == b) || (fold->face1 == b && fold->face2 == a);
}

// A null list holds no point, so callers may pass an empty chain or region.
bool regionHolds(const engine::Item* list, Point2D p) {
  return list && engine::classifyPointInList(p, list, engine::kPointTolerance) <= 1;
}

}  // namespace

// When no face qualifies, *fold stays null and the segment is left untouched. The direction must
// be a unit vector, since its dot product is compared with a fixed limit.
Face* findFaceAcrossFold(const SceneDesign* design, const Face* face, Point2D direction, Fold** fold,
                         Point2D segment[2]) {
  *fold = nullptr;
  if (!design || !face) return nullptr;
  const Point2D centre = centreOf(face);
  Face* best = nullptr;
  float bestScore = 0.0f;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    if (f->face1 != face && f->face2 != face) continue;
    Face* other = f->face1 == face ? f->face2 : f->face1;
    // A fold with a face on one side only leads nowhere.
    if (!other) continue;
    const Point2D there = centreOf(other);
    const float d = engine::hypotLength(centre - there);
    // Coinciding centres give no direction, and the next line divides by the distance.
    if (d <= 0.0f) continue;
    const float along = dot({(there.x - centre.x) / d, (there.y - centre.y) / d}, direction);
    // The score is the offset's projection on the direction, so reach counts as well as alignment.
    // For direction (1, 0), a neighbour offset by (100, 100) has along 0.71 and scores 100,
    // beating one at (80, 0) that scores 80. On a tie the earlier fold in the order stays.
    if (along <= 0.3f || along * d <= bestScore) continue;
    bestScore = along * d;
    best = other;
    *fold = f;
  }
  if (!best) return nullptr;
  // Widen the line to every fold between the same two faces along it.
  const Point2D s = (*fold)->start, e = (*fold)->end;
  const float length = engine::hypotLength(s - e);
  // A fold of no length has no unit vector to widen along, so its end points are returned as they
  // are.
  if (length <= 0.0f) {
    segment[0] = s;
    segment[1] = e;
    return best;
  }
  const Point2D u{(e.x - s.x) / length, (e.y - s.y) / length};
  // Both are distances from s along u, starting as the chosen fold's own extent, so the segment
  // can grow but not shrink.
  float low = 0.0f, high = length;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    if (!joins(f, face, best)) continue;
    for (Point2D p : {f->start, f->end}) {
      const Point2D r = p - s;
      // As u is a unit vector, the cross product is the point's distance from the line. Gaps
      // between pieces are bridged: a fold from 0 to 40 and another from 50 to 90 give one segment
      // from 0 to 90.
      if (std::fabs(cross(r, u)) > 0.02f) continue;
      low = std::min(low, dot(r, u));
      high = std::max(high, dot(r, u));
    }
  }
  segment[0] = {s.x + u.x * low, s.y + u.y * low};
  segment[1] = {s.x + u.x * high, s.y + u.y * high};
  return best;
}

Mate* findMateNearPoint(const SceneDesign* design, const Face* face, const engine::Item* items, const Face* other,
                        Point2D point, bool* fallback) {
  if (fallback) *fallback = false;
  if (!face) return nullptr;
  // A caliper of 0.5 gives a reach of 4.25; without a design the reach is 3.
  const float reach = (design ? design->caliper : 0.0f) * 2.5f + 3.0f;
  Mate *near = nullptr, *inside = nullptr, *last = nullptr;
  float nearDist = reach, insideDist = 1e10f;
  for (Mate* m = face->mates; m; m = m->nextInFace) {
    // A mate counts as connected only when it and its partner both have a non-zero state; an
    // unconnected one stays a candidate whatever face its partner is on.
    if (m->partner && m->state != 0 && m->partner->state != 0 && m->partner->face != other) continue;
    const float d = engine::hypotLength(m->anchor - point);
    if (d < nearDist) {
      nearDist = d;
      near = m;
    } else if (!near && regionHolds(m->closedChain, point)) {
      if (d < insideDist) insideDist = d, inside = m;
    } else if (items && regionHolds(items, m->anchor)) {
      last = m;
    }
  }
  // The three finds are ranked here and not in the loop, because a mate within reach may come
  // after weaker candidates in the face's list.
  if (near) return near;
  if (inside) return inside;
  if (last && fallback) *fallback = true;
  return last;
}

Mate* findCopyClosureMate(engine::EngineContext* workspace, const SceneDesign* design, Point2D point) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return nullptr;
  // A design without a master is its own source, so the master and its copies compare equal.
  const SceneDesign* source = design->masterDesign ? design->masterDesign : design;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    const ClosureAnalysis* analysis = d->closureAnalysis;
    if (d == design || !analysis || (d->masterDesign ? d->masterDesign : d) != source) continue;
    // The face of the copy under the point.
    Face* under = nullptr;
    // The point is tested without any transform, in the same flat coordinates as the given design.
    // The first face that holds it is taken.
    for (Face* f = d->faces; f && !under; f = f->nextFace)
      if (f->outline && engine::classifyPointInList(point, f->outline, engine::kPointTolerance) <= 1)
        under = f;
    if (!under) continue;
    Mate* found = nullptr;
    // There is no early exit, so the last match wins: flap mates take precedence over base mates
    // when both lie on the face.
    for (Mate* m : {analysis->baseMates[0], analysis->baseMates[1], analysis->flapMates[0], analysis->flapMates[2],
                    analysis->flapMates[1], analysis->flapMates[3]})
      if (m && m->face == under) found = m;
    if (!found) continue;
    // The mate is returned only when it is in the copy's own mate list; otherwise the search goes
    // on with the next copy.
    for (Mate* m = d->mates; m; m = m->nextInDesign)
      if (m == found) return found;
  }
  return nullptr;
}

}  // namespace fold
