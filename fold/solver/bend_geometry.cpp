#include "fold/solver/bend_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "fold/creases/bend_data_repair.h"
#include "fold/creases/fold_stack.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/solver/bend_sections.h"
#include "fold/solver/curved_face_frames.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/vertex_solvers.h"

namespace fold {

namespace {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

constexpr float kPi = 3.1415927f;
constexpr int16_t kMemberRole = 2;
constexpr int16_t kSubFoldRole = 4;
constexpr int kClosureRoleQuery = 2;  // the mode the closure role is asked in

Point3D map2D(Point2D v, const Frame3D& facet) {
  Point3D out;
  engine::transformVector3D({v.x, v.y, 0.0f}, facet, &out);
  return out;
}

Frame3D turned(const Frame3D& facet, const Point3D& axis, float turn) {
  Frame3D rotation;
  engine::makeAxisRotation(axis, turn + kPi, &rotation);
  Frame3D out;
  engine::composeTransforms3D(facet, rotation, &out);
  out.translation = {};
  return out;
}

// The signed turn about the unit axis that carries u onto v (both seen
// across the axis).
float turnAbout(const Point3D& axis, const Point3D& u, const Point3D& v) {
  const float ua = engine::dotProduct3D(u, axis), va = engine::dotProduct3D(v, axis);
  const Point3D up{u.x - ua * axis.x, u.y - ua * axis.y, u.z - ua * axis.z};
  const Point3D vp{v.x - va * axis.x, v.y - va * axis.y, v.z - va * axis.z};
  Point3D c;
  engine::crossProduct3D(up, vp, &c);
  return std::atan2(engine::dotProduct3D(c, axis), engine::dotProduct3D(up, vp));
}

// The board of each side of the crease piece walked last, as the frame that
// carries design-plane directions onto it.
struct Walk {
  Frame3D first;
  Frame3D second;
  float angle = kPi;  // of the piece walked last
};

// The 2D side directions of one bend end's points (bendSectionDirections).
struct EndSides {
  FoldWorkArray<Point2D, kMaxBendSectionPieces + 1> directions{"bendsect"};
  FoldWorkArray<Point2D, kMaxBendSectionPieces + 1> first{"bendsect"};
  FoldWorkArray<Point2D, kMaxBendSectionPieces + 1> second{"bendsect"};
  bool eased = false;  // the running angle is eased towards the fold's
};

void storeSides(BendPoint* p, Point2D first, Point2D second, const Walk& walk) {
  p->rib3DFirst = map2D(first, walk.first);
  p->rib3DSecond = map2D(second, walk.second);
  engine::normalize3D(&p->rib3DFirst);
  engine::normalize3D(&p->rib3DSecond);
  engine::transformVector3D({0.0f, 0.0f, 1.0f}, walk.first, &p->normalFirst);
  engine::transformVector3D({0.0f, 0.0f, 1.0f}, walk.second, &p->normalSecond);
}

// The vertex at g between the piece from k and the piece to n: the ribs of g
// from the boards of the piece behind, the vertex solved from that piece's
// angle, the boards of the piece ahead and n's position.
void solveVertex(const BendPoint& k, BendPoint* g, Point2D sideFirst, Point2D sideSecond, BendPoint* n,
                 Walk* walk) {
  storeSides(g, sideFirst, sideSecond, *walk);
  const Point2D back = engine::unitBetween(g->position, k.position);
  const Point2D ahead = engine::unitBetween(g->position, n->position);
  const bool firstNext = engine::crossProduct(back, sideFirst) > 0.0f;
  const std::array<Point2D, 4> around{back, firstNext ? sideFirst : sideSecond, ahead,
                                      firstNext ? sideSecond : sideFirst};
  std::array<float, 4> sines{}, cosines{};
  for (int i = 0; i < 4; ++i) {
    cosines[i] = engine::dotProduct(around[i], around[(i + 1) % 4]);
    sines[i] = engine::crossProduct(around[i], around[(i + 1) % 4]);
  }
  std::array<float, 4> angles{walk->angle, kPi, walk->angle, kPi};
  solveFourFoldFromOne(sines, cosines, angles);
  Frame3D& boardX = firstNext ? walk->first : walk->second;
  Frame3D& boardY = firstNext ? walk->second : walk->first;
  const Point3D ribX = firstNext ? g->rib3DFirst : g->rib3DSecond;
  const Point3D ribY = firstNext ? g->rib3DSecond : g->rib3DFirst;
  // The board ahead on side X turns about X's rib; of the two senses the
  // one that meets side Y's rib at the angle the design has.
  const float turn = kPi - angles[1];
  const float wanted = engine::dotProduct(ahead, around[3]);
  Frame3D best = turned(boardX, ribX, turn);
  Point3D forward = map2D(ahead, best);
  const Frame3D other = turned(boardX, ribX, -turn);
  const Point3D otherForward = map2D(ahead, other);
  if (std::fabs(engine::dotProduct3D(otherForward, ribY) - wanted) <
      std::fabs(engine::dotProduct3D(forward, ribY) - wanted)) {
    best = other;
    forward = otherForward;
  }
  engine::normalize3D(&forward);
  const Point3D unturned = map2D(ahead, boardY);
  boardY = turned(boardY, ribY, turnAbout(ribY, unturned, forward));
  boardX = best;
  walk->angle = angles[2];
  const float step = engine::pointDistance(g->position, n->position);
  n->position3D = {g->position3D.x + step * forward.x, g->position3D.y + step * forward.y,
                   g->position3D.z + step * forward.z};
}

// Walks the points from index from by step (+1 or -1) to the end of the
// array, the piece behind the first vertex being (behind, points[from]).
// The first vertex is solved from the fold's angle, each later one from the
// angle the vertex before gave, eased towards the fold's when the end asks.
void walkHalf(const BendPoint& behind, BendPoint* points, int32_t count, const EndSides& sides, int32_t from,
              int32_t step, Walk walk) {
  const float foldAngle = walk.angle;
  const BendPoint* k = &behind;
  for (int32_t i = from; i + step >= 0 && i + step < count; i += step) {
    if (i != from && sides.eased) walk.angle = easedBendAngle(walk.angle, foldAngle);
    solveVertex(*k, &points[i], sides.first[i], sides.second[i], &points[i + step], &walk);
    k = &points[i];
  }
  if (from >= 0 && from < count) {
    int32_t last = from;
    for (int32_t i = from; i >= 0 && i < count; i += step) last = i;
    storeSides(&points[last], sides.first[last], sides.second[last], walk);
  }
}

// The side directions of the end, taken at the point index.
void endSides(const Fold& fold, const BendEnd& end, int32_t index, EndSides* sides) {
  sides->eased = !bendSectionDirections(fold, end.points, end.pointCount, index, sides->directions.data(),
                                        sides->first.data(), sides->second.data());
}

// The walk of the bend points from the middle to both ends.
void computeBend(Fold* fold);

}  // namespace

float easedBendAngle(float running, float foldAngle) {
  const float w = foldAngle >= 0.0f ? (kPi - running) / kPi : (running + kPi) / kPi;
  return (1.0f - w * w) * running + w * w * foldAngle;
}

int32_t calcBendGeometry(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                         const FoldStackServices& closures) {
  if (!fold || !fold->bendData) return 0;
  if (fold->groupRole == kMemberRole) return 0;
  if (fold->groupRole == kSubFoldRole) return kBendFollowsMainFold;
  if (fold->kind == 0 || fold->kind == 4 || fold->kind == 7 || fold->kind == 8) repairBendVectors(fold);
  // A fold of the design's special closure follows the closure's rules when
  // the closure gives it a role.
  if (hookIsClosureFold(design, fold)) {
    repairBendVectors(fold);
    auto* role = closures.closureFoldRole;
    const int32_t closureRole = role ? role(design, fold, kClosureRoleQuery) : 0;
    if (closureRole > 0) return closureRole;
  }
  computeBend(fold);
  return hookIsHingeFoldOfClosure(design, fold) ? hookClosureHingeStep(workspace, design, fold) : 0;
}

namespace {

void computeBend(Fold* fold) {
  BendData& data = *fold->bendData;
  if (data.endCount < 1) return;
  BendEnd& end0 = data.ends[0];
  if (end0.pointCount < 2) return;
  const bool twoEnds = data.endCount >= 2 && data.ends[1].pointCount >= 2;
  const int32_t s = twoEnds ? end0.pointCount - 1 : end0.pointCount / 2;
  BendPoint* start = &end0.points[s];
  EndSides sides0;
  endSides(*fold, end0, s, &sides0);
  // The piece before the start point: the one from the point before it.
  const int32_t before = s - 1;
  BendPoint* previous = &end0.points[before];
  const Point2D piece = engine::unitBetween(previous->position, start->position);
  const bool exchanged = engine::crossProduct(piece, sides0.first[s]) < 0.0f;
  start->position3D = {start->position.x, start->position.y, 0.0f};
  previous->position3D = {previous->position.x, previous->position.y, 0.0f};
  // One side stays in the design plane, the other turns about the piece.
  Walk walk;
  walk.angle = fold->angle;
  Frame3D folded;
  engine::makeAxisRotation({piece.x, piece.y, 0.0f}, fold->angle, &folded);
  (exchanged ? walk.first : walk.second) = folded;
  storeSides(start, sides0.first[s], sides0.second[s], walk);
  storeSides(previous, sides0.first[before], sides0.second[before], walk);
  // Half 0 down from the point before the start, half 1 up from the start.
  walkHalf(*start, end0.points, end0.pointCount, sides0, before, -1, walk);
  if (twoEnds) {
    BendEnd& end1 = data.ends[1];
    EndSides sides1;
    endSides(*fold, end1, 0, &sides1);
    end1.points[0].position3D = start->position3D;
    walkHalf(*previous, end1.points, end1.pointCount, sides1, 0, 1, walk);
  } else {
    walkHalf(*previous, end0.points, end0.pointCount, sides0, s, 1, walk);
  }
}

}  // namespace

Point3D blendRibCorrection(const Face* face, const CurveEntry& entry, int32_t i, int32_t j, Point2D p,
                           float w) {
  if (!entry.ribs || entry.ribCount < 1 || !face->curveData) return {};
  const FaceCurveData& curve = *face->curveData;
  indexCheck(i, curve.foldCount, "ribblend");
  indexCheck(j, curve.foldCount, "ribblend");
  const Rib& last = entry.ribs[entry.ribCount - 1];
  const bool fromLast = last.end != nullptr;
  const Rib& r = fromLast ? last : entry.ribs[0];
  const Rib& other = fromLast ? entry.ribs[0] : last;
  if (!r.start || !r.end) return {};
  Point3D a, b, d;
  engine::transformPoint3D(r.end->position3D, curve.foldFrames[j], &a);
  engine::transformPoint3D(r.start->position3D, curve.foldFrames[i], &b);
  const Fold* fold = curve.folds[i];
  const bool nearSide = fold && fold->bendData && fold->bendData->nearFace == face;
  engine::transformVector3D(nearSide ? r.start->rib3DFirst : r.start->rib3DSecond, curve.foldFrames[i], &d);
  const Point3D ab = a - b;
  const float h = std::sqrt(engine::dotProduct3D(ab, ab));
  Point2D foot;
  float along = 0.0f, o1 = 0.0f, o2 = 0.0f;
  engine::projectPointOnSegment(p, r.segment, foot, along, o1);
  engine::projectPointOnSegment(p, other.segment, foot, along, o2);
  const float across = std::fabs(o1) + std::fabs(o2);
  const float share = across > 0.0f ? w * std::fabs(o2) / across : 0.0f;
  return {(ab.x - h * d.x) * share, (ab.y - h * d.y) * share, (ab.z - h * d.z) * share};
}

int32_t solveParallelGroup(const GroupEntry& entry, std::span<float> angles) {
  const int32_t n =
      std::min<int32_t>({entry.group->foldCount, kGroupEntrySlots, static_cast<int32_t>(angles.size())});
  bool anyFree = false;
  int32_t driver = -1;
  int32_t driverState = -1;
  for (int32_t s = 0; s < n; ++s) {
    const FoldTarget* t = entry.slots[s];
    const Fold* fold = entry.group->folds[s];
    angles[s] = t ? t->angle : fold ? fold->angle : 0.0f;
    if (!t) continue;
    anyFree = anyFree || t->state == kTargetFree;
    const int32_t state = std::min<int32_t>(t->state, kTargetSolvedUnchanged);
    if (state > driverState) driverState = state, driver = s;
  }
  if (!anyFree || driver < 0) return 1;
  for (int32_t s = 0; s < n; ++s) {
    const FoldTarget* t = entry.slots[s];
    if (s != driver && t && t->state <= kTargetSolvedUnchanged) angles[s] = angles[driver];
  }
  return 1;
}

namespace {

// How far the rib is from running along w: the sine of the angle between
// them, counted from 1 up for a rib pointing away from w.
float awayFrom(const Point3D& rib, const Point3D& w) {
  const float sine = engine::length(engine::cross(rib, w));
  return engine::dotProduct3D(rib, w) >= 0.0f ? sine : 2.0f - sine;
}

// Where the probed bend's panel across the fold's other face actually goes:
// towards the bend of the fold's partner across that face, carried over it.
// The rib nearer that direction is replaced by it.
void towardsCurvedPartner(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                          const FoldGroup* group, const Point3D& at, Point3D* r1, Point3D* r2) {
  if (!group) return;
  const Fold* p = group->folds[1] != fold ? group->folds[1] : group->folds[2];
  if (!p) return;
  Face* q = (p->face1 == fold->face1 || p->face2 == fold->face1) ? fold->face2 : fold->face1;
  Fold* partner = curvePartnerFold(q, fold);
  const BendData* bend = partner ? partner->bendData : nullptr;
  if (!bend || bend->endCount < 1 || bend->ends[0].pointCount < 1 ||
      bend->ends[bend->endCount - 1].pointCount < 1)
    return;
  Frame3D across;
  if (!frameAcrossCurvedFace(workspace, design, fold, q, partner, &across)) return;
  const BendEnd& lastEnd = bend->ends[bend->endCount - 1];
  Point3D e1, e2, w1, w2;
  engine::transformPoint3D(bend->ends[0].points[0].position3D, across, &e1);
  engine::transformPoint3D(lastEnd.points[lastEnd.pointCount - 1].position3D, across, &e2);
  engine::subtractPoints3D(at, e1, &w1);
  engine::subtractPoints3D(at, e2, &w2);
  const float viaSecond =
      std::min(engine::length(engine::cross(w2, *r1)), engine::length(engine::cross(w2, *r2)));
  const float viaFirst =
      std::min(engine::length(engine::cross(w1, *r1)), engine::length(engine::cross(w1, *r2)));
  Point3D w = viaSecond > viaFirst ? w1 : w2;
  if (std::sqrt(engine::dotProduct3D(w, w)) >= 1e-6f) engine::normalize3D(&w);
  if (awayFrom(*r1, w) <= awayFrom(*r2, w))
    *r1 = w;
  else
    *r2 = w;
}

}  // namespace

float probeFoldAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle,
                     const FoldGroup* group) {
  fold->angle = angle;
  (void)calcBendGeometry(workspace, design, fold);
  const BendData* bend = fold->bendData;
  if (!bend || bend->endCount < 1 || bend->ends[0].pointCount < 1 || !bend->ends[0].points) return angle;
  const BendEnd& end = bend->ends[0];
  const BendPoint& first = end.points[0];
  const BendPoint& last = end.points[end.pointCount - 1];
  Point3D d;
  engine::subtractPoints3D(last.position3D, first.position3D, &d);
  if (std::sqrt(engine::dotProduct3D(d, d)) >= 1e-6f) engine::normalize3D(&d);
  const Point2D vertex = group ? group->vertex : Point2D{};
  const bool lastNearer =
      engine::hypotLength(last.position - vertex) < engine::hypotLength(first.position - vertex);
  const BendPoint& chosen = lastNearer ? last : first;
  Point3D r1 = chosen.rib3DFirst;
  Point3D r2 = chosen.rib3DSecond;
  towardsCurvedPartner(workspace, design, fold, group, chosen.position3D, &r1, &r2);
  Point3D c1, c2;
  engine::crossProduct3D(r1, d, &c1);
  engine::crossProduct3D(r2, d, &c2);
  if (std::sqrt(engine::dotProduct3D(c1, c1)) > 1e-7f) engine::normalize3D(&c1);
  if (std::sqrt(engine::dotProduct3D(c2, c2)) > 1e-7f) engine::normalize3D(&c2);
  const float x = engine::dotProduct3D(c1, c2);
  const float result = std::atan2(std::fabs(x) >= 1.0f ? 0.0f : std::sqrt(1.0f - x * x), x);
  return angle < 0.0f ? -result : result;
}

}  // namespace fold
