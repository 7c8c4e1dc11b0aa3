/*
 * Works out the 3D frames that place the folds around a bent face relative to one another.
 * linkBendEndsToEntries first turns the curve entries into junctions on the bend ends;
 * frameAcrossCurvedFace needs those junctions to pair the points of two bends and derive a
 * rotation and a shift from them. listCurvedFaceFolds chains such frames outward from one base
 * fold and stores them in the curve record, where cornerTargetPoint reads them, while mapBendPoint
 * uses a single frame directly. A bend pair without junctions is reported in the scene's failure
 * record.
 */
#include "fold/solver/curved_face_frames.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/design_geometry/overlap_tests.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/placement/solver_geometry.h"

namespace fold {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

namespace {

constexpr int16_t kFoldLineType = 14;
// Compared with the cross product of a rib and the unit bend direction; for a rib of unit length,
// 0.18 is the sine of about 10 degrees.
constexpr float kRibCrossLimit = 0.18f;

// a over its hypot length (the frames' rounding depends on hypot).
void reportFailure(engine::EngineContext* workspace, SceneDesign* design, Face* face, int32_t code) {
  // The first failure wins: once a face or a code is recorded, later reports return here and leave
  // the record and the design's built flag alone. The outline is stored as a copy, separate from
  // the face's own list.
  Scene3D* scene = sceneOf(workspace);
  if (!scene || scene->curvedFoldFailure.face || scene->curvedFoldFailure.code != 0) return;
  scene->curvedFoldFailure.code = code;
  scene->curvedFoldFailure.design = design;
  scene->curvedFoldFailure.face = face;
  scene->curvedFoldFailure.outline = face ? engine::copyItemList(face->outline) : nullptr;
  if (design) design->built = 0;
}

// Whether the bend's side towards the face is its first one.
bool firstSideTowards(const Fold* fold, const Face* face) {
  // Decides whether the "first" or the "second" ribs of the bend points are read; a fold without
  // bend data counts as second side.
  return fold->bendData && fold->bendData->nearFace == face;
}

// The unit direction of the bend at point k, between its neighbours.
Point2D localBendDirection(const BendEnd& end, int32_t k) {
  // Clamping makes the direction one-sided at the extremes: with 4 points, k = 0 uses points 0 and
  // 1, k = 2 uses 1 and 3, and k = 3 uses 2 and 3.
  const int32_t a = std::max(k - 1, 0);
  const int32_t b = std::min(k + 1, end.pointCount - 1);
  return engine::normalized(end.points[b].position - end.points[a].position, 1e-7f);
}

// One fold's side of the measurement: its bend points seen towards the face.
struct BendSide {
  SceneDesign* design;
  const Fold* fold;
  const Face* face;
  // Set for hinge folds of the special closure, whose points may be replaced in position3D.
  bool hinge;
  bool first;

  Point2D rib2D(const BendPoint& p) const { return first ? p.ribFirst : p.ribSecond; }
  Point3D rib3D(const BendPoint& p) const { return first ? p.rib3DFirst : p.rib3DSecond; }
  // The stored 3D position, except that on a hinge fold the closure hook may overwrite points of
  // the first bend end. The hook's result is ignored because p already holds the stored value to
  // fall back on.
  Point3D position3D(const BendEnd& end, int32_t k) const {
    Point3D p = end.points[k].position3D;
    if (hinge && &end == &fold->bendData->ends[0]) (void)hookClosureBendPoint(design, fold, k, &p);
    return p;
  }
  // Whether the rib at point k leaves the bend clearly across it.
  bool ribCrosses(const BendEnd& end, int32_t k) const {
    // A rib running nearly along its bend says little about the direction across the face, so
    // meanRib leaves such points out and the weighting in frameAcrossCurvedFace can give them
    // weight 0.
    return std::fabs(cross(rib2D(end.points[k]), localBendDirection(end, k))) > kRibCrossLimit;
  }
};

// One end of bend A matched with the end of bend B it meets across the face. The count is the
// smaller of both point counts, so k below it is valid in either end.
struct EndPair {
  BendEnd* a;
  BendEnd* b;
  bool opposite;  // B's points run against A's
  int32_t count;  // the points paired
  // With B holding 5 points that run against A's, k = 0, 1, 2 give B's points 4, 3, 2.
  int32_t bIndex(int32_t k) const { return opposite ? b->pointCount - 1 - k : k; }
};

// The mean 3D rib direction of one side's matched ends towards the face.
Point3D meanRib(const BendSide& side, const std::vector<BendEnd*>& ends) {
  // Averages in two passes so that stray ribs don't tilt the result: the first sums every crossing
  // rib, the second keeps only those within about 14 degrees (cosine 0.97) of that sum's direction
  // and averages again.
  Point3D first{};
  for (const BendEnd* end : ends)
    for (int32_t k = 0; k < end->pointCount; ++k)
      if (side.ribCrosses(*end, k)) {
        const Point3D r = side.rib3D(end->points[k]);
        first = first + r;
      }
  Point3D unitFirst = first;
  unitFirst = engine::normalized(unitFirst, 1e-7f);
  Point3D kept{};
  for (const BendEnd* end : ends)
    for (int32_t k = 0; k < end->pointCount; ++k)
      if (side.ribCrosses(*end, k)) {
        Point3D r = side.rib3D(end->points[k]);
        Point3D u = r;
        u = engine::normalized(u, 1e-7f);
        if (engine::dotProduct3D(u, unitFirst) >= 0.97f) kept = kept + r;
      }
  kept = engine::normalized(kept, 1e-7f);
  return kept;
}

// Applies a first and b second; the callers rely on this order when they align one direction and
// then correct the turn about it.
Frame3D then(const Frame3D& a, const Frame3D& b) {
  Frame3D out;
  engine::composeTransforms3D(a, b, &out);
  return out;
}

// The turn of the single-entry face: fold B's bend extremes mapped through
// the bent face give the chord and normal the bend must take.
bool singleEntryFrame(SceneDesign* design, Face* q, const Fold* foldB, const BendSide& sideB,
                      const Point3D& v, Frame3D* out) {
  // Takes the first and last end and their points without checking endCount, so the caller must
  // have tested hasBendPoints.
  const BendData& bend = *foldB->bendData;
  const BendEnd& e0 = bend.ends[0];
  const BendEnd& eLast = bend.ends[bend.endCount - 1];
  if (e0.pointCount < 1 || eLast.pointCount < 1) return false;
  const Point2D p0 = e0.points[0].position;
  const Point2D p1 = eLast.points[eLast.pointCount - 1].position;
  Point3D m0, m1, n0, nm;
  // Both extremes must map onto the bent face; the normal found at the second one is what the
  // bend's own normal is turned to below.
  if (!mapBendFacePoint(design, q, p0, &m0, &n0) || !mapBendFacePoint(design, q, p1, &m1, &nm)) return false;
  Point3D c;
  engine::subtractPoints3D(m0, m1, &c);
  if (length(c) >= 1e-6f) c = engine::normalized(c, 0.0f);
  const Point2D u2 = engine::normalized(p1 - p0, 1e-7f);
  const Point3D u{u2.x, u2.y, 0.0f};
  Frame3D r1;
  // The first turn lays the flat bend direction along the mapped chord; the second then brings the
  // normal into line.
  rotationBetweenDirections(u, c, &r1);
  Point3D vTurned;
  engine::transformVector3D(v, r1, &vTurned);
  Point3D n = engine::normalized(engine::cross(c, vTurned), 1e-7f);
  const Point2D ref = q->curveData->axisPoint;
  // The cross product alone leaves the normal's sign open. It is flipped when the first extreme
  // lies beyond the axis point along the bend direction, that is, when the dot product is
  // positive.
  if ((p0.x - ref.x) * u2.x + (p0.y - ref.y) * u2.y > 0.0f) engine::negateVector3D(&n);
  Frame3D r2;
  rotationBetweenDirections(n, nm, &r2);
  Frame3D r = then(r1, r2);
  // The shift is cleared so that "moved" holds the purely rotated first bend point; the difference
  // to m0 is then exactly the shift that puts this point on its mapped place.
  r.translation = {0.0f, 0.0f, 0.0f};
  Point3D moved;
  engine::transformPoint3D(sideB.position3D(e0, 0), r, &moved);
  r.translation = m0 - moved;
  *out = r;
  return true;
}

// The bend extremes of the fold, mapped by the frame.
void mappedExtremes(const Fold* fold, const Frame3D& frame, Point3D* e1, Point3D* e2) {
  const BendData& bend = *fold->bendData;
  const BendEnd& last = bend.ends[bend.endCount - 1];
  engine::transformPoint3D(bend.ends[0].points[0].position3D, frame, e1);
  engine::transformPoint3D(last.points[last.pointCount - 1].position3D, frame, e2);
}

// Guards the code that reads the first point of the first end and the last point of the last end
// without further checks.
bool hasBendPoints(const Fold* fold) {
  const BendData* bend = fold ? fold->bendData : nullptr;
  if (!bend || bend->endCount < 1) return false;
  return bend->ends[0].pointCount > 0 && bend->ends[bend->endCount - 1].pointCount > 0;
}

// Gives 2 for a point at an end of a listed fold, 1 for one within 0.01 of a fold's line, else 0.
// The end match returns at once, so it outranks a line hit found on an earlier fold.
int16_t pointKindOnFolds(Point2D p, Fold* const* folds, int32_t count) {
  int16_t kind = 0;
  for (int32_t i = 0; i < count; ++i) {
    const Fold* f = folds[i];
    if (!f) continue;
    if (engine::pointsCoincide(p, f->start) || engine::pointsCoincide(p, f->end)) return 2;
    if (engine::segmentDistance(p, f->start, f->end) < 0.01f) kind = 1;
  }
  return kind;
}

}  // namespace

// Goes over the whole array of ends, not just the first endCount. Linking only adds or updates
// junctions, so old ones stay until they are cleared here.
void clearBendJunctions(Fold* fold) {
  if (!fold || !fold->bendData) return;
  for (BendEnd& end : fold->bendData->ends) {
    end.junctionCount = 0;
    end.junctions = {};
  }
}

// Each complete entry is recorded on both of its ends, so a frame can be asked for in either
// direction. Entries lacking a fold or an end on one side are skipped.
void linkBendEndsToEntries(Face* face) {
  FaceCurveData* curve = face ? face->curveData : nullptr;
  if (!curve) return;
  auto add = [face](BendEnd* end, Fold* other, BendEnd* otherEnd, uint8_t reversed, uint8_t otherReversed) {
    int32_t slot = 0;
    // A junction is identified by the other end together with the face. Linking the same face
    // again therefore overwrites its slot instead of using up another one.
    while (slot < end->junctionCount &&
           !(end->junctions[slot].end == otherEnd && end->junctions[slot].face == face))
      ++slot;
    if (slot == end->junctionCount) {
      foldCheck(slot >= kMaxBendJunctions, "bendjunc");
      ++end->junctionCount;
    }
    end->junctions[slot] = BendJunction{other, otherEnd, face, reversed, otherReversed};
  };
  for (int32_t i = 0; i < std::min<int32_t>(curve->entryCount, kMaxCurveEntries); ++i) {
    CurveEntry& e = curve->entries[i];
    if (!e.endA || !e.endB || !e.foldA || !e.foldB) continue;
    add(e.endA, e.foldB, e.endB, e.reversedA, e.reversedB);
    // The reversed flags are swapped along with the ends, so a junction holds its own end's flag
    // first.
    add(e.endB, e.foldA, e.endA, e.reversedB, e.reversedA);
  }
}

// Returns the partner from the first entry that has one; a fold with several partners across the
// face yields just the earliest in entry order.
Fold* curvePartnerFold(const Face* face, const Fold* fold) {
  const FaceCurveData* curve = face ? face->curveData : nullptr;
  if (!curve || !fold) return nullptr;
  for (int32_t i = 0; i < std::min<int32_t>(curve->entryCount, kMaxCurveEntries); ++i) {
    const CurveEntry& e = curve->entries[i];
    if (e.foldA == fold && e.foldB) return e.foldB;
    if (e.foldB == fold && e.foldA) return e.foldA;
  }
  return nullptr;
}

// The resulting frame carries fold B's 3D coordinates into fold A's. It comes from matched
// directions (ribs and chords) for the rotation and from matched mean points for the shift; "out"
// is written only on success.
bool frameAcrossCurvedFace(engine::EngineContext* workspace, SceneDesign* design, Fold* foldA, Face* q,
                           Fold* foldB, Frame3D* out) {
  // Step 1: the special closure sets the face up; its hinge folds take their
  // points from it.
  hookPrepareClosureFace(workspace, design, q);
  const BendSide sideA{design, foldA, q, hookIsHingeFoldOfClosure(design, foldA), firstSideTowards(foldA, q)};
  const BendSide sideB{design, foldB, q, foldB && hookIsHingeFoldOfClosure(design, foldB),
                       foldB && firstSideTowards(foldB, q)};

  // Step 2: the ends of A that meet B across q.
  std::vector<EndPair> pairs;
  if (foldA && foldA->bendData && foldB) {
    BendData& bend = *foldA->bendData;
    for (int32_t i = 0; i < std::min<int32_t>(bend.endCount, kMaxBendEnds); ++i) {
      BendEnd& end = bend.ends[i];
      for (int32_t j = 0; j < std::min<int32_t>(end.junctionCount, kMaxBendJunctions); ++j) {
        const BendJunction& junction = end.junctions[j];
        // A junction without a face is accepted for any face; one naming another face is not,
        // since the same two folds may also meet elsewhere.
        if (junction.fold != foldB || !junction.end || (junction.face && junction.face != q)) continue;
        const int32_t count = std::min(end.pointCount, junction.end->pointCount);
        if (count < 1 || !end.points || !junction.end->points) continue;
        // The ends run against each other exactly when their two flags differ. The break below
        // keeps at most one partner for each end of A.
        pairs.push_back({&end, junction.end, junction.reversed != junction.otherReversed, count});
        break;
      }
    }
  }
  if (pairs.empty()) {
    reportFailure(workspace, design, q, 6);
    return false;
  }

  // Step 3: the weighted means of both bends' points.
  const EndPair& firstPair = pairs.front();
  const EndPair& lastPair = pairs.back();
  // The outermost matched points, taken from the first and last pair; how far apart they lie in
  // the flat decides how the means are formed.
  const Point2D a0 = firstPair.a->points[0].position;
  const Point2D b0 = firstPair.b->points[firstPair.bIndex(0)].position;
  const Point2D a1 = lastPair.a->points[lastPair.count - 1].position;
  const Point2D b1 = lastPair.b->points[lastPair.bIndex(lastPair.count - 1)].position;
  const bool extremesClose = engine::hypotLength(a0 - b0) <= 1.5f && engine::hypotLength(a1 - b1) <= 1.5f;

  double wSum = 0.0;
  double mA3[3] = {0, 0, 0}, mB3[3] = {0, 0, 0}, mA2[2] = {0, 0}, mB2[2] = {0, 0};
  auto addPair = [&](const EndPair& p, int32_t k, double w) {
    const int32_t kb = p.bIndex(k);
    const Point3D pa = sideA.position3D(*p.a, k);
    const Point3D pb = sideB.position3D(*p.b, kb);
    const Point2D qa = p.a->points[k].position;
    const Point2D qb = p.b->points[kb].position;
    mA3[0] += w * pa.x, mA3[1] += w * pa.y, mA3[2] += w * pa.z;
    mB3[0] += w * pb.x, mB3[1] += w * pb.y, mB3[2] += w * pb.z;
    mA2[0] += w * qa.x, mA2[1] += w * qa.y;
    mB2[0] += w * qb.x, mB2[1] += w * qb.y;
    wSum += w;
  };
  // When both extremes lie within 1.5 of their partners, those two point pairs alone fix the
  // means, with equal weight. Otherwise all paired points count, the closer ones more.
  if (extremesClose) {
    addPair(firstPair, 0, 1.0);
    addPair(lastPair, lastPair.count - 1, 1.0);
  } else {
    for (const EndPair& p : pairs)
      for (int32_t k = 0; k < p.count; ++k) {
        const int32_t kb = p.bIndex(k);
        const float d = engine::hypotLength((p.a->points[k].position) - (p.b->points[kb].position));
        // The weight falls with the flat distance: points 0.5 apart weigh about 2, points 2 apart
        // about 0.5. The added tolerance keeps touching points from dividing by zero.
        double w = 1.0 / (d + engine::kPointToleranceD);
        // Beyond a gap of 0.1, a pair counts only if both ribs clearly cross their bends; for
        // nearly touching points the rib direction hardly matters.
        if (d > 0.1f && (!sideA.ribCrosses(*p.a, k) || !sideB.ribCrosses(*p.b, kb))) w = 0.0;
        addPair(p, k, w);
      }
  }
  // Keeps the divisions below defined when every pair got weight 0.
  if (wSum <= 0.0) wSum = 1.0;
  const Point3D meanA3{float(mA3[0] / wSum), float(mA3[1] / wSum), float(mA3[2] / wSum)};
  const Point3D meanB3{float(mB3[0] / wSum), float(mB3[1] / wSum), float(mB3[2] / wSum)};
  // The length of the difference of the two means, not the mean of the distances, so sideways
  // offsets in opposite directions cancel. It becomes the spacing of the bends in 3D.
  const float gap2D =
      engine::hypotLength(Point2D{float((mA2[0] - mB2[0]) / wSum), float((mA2[1] - mB2[1]) / wSum)});

  // Step 4: the mean rib directions towards q.
  std::vector<BendEnd*> endsA, endsB;
  for (const EndPair& p : pairs) endsA.push_back(p.a), endsB.push_back(p.b);
  Point3D ribA = meanRib(sideA, endsA);
  Point3D ribB = meanRib(sideB, endsB);

  // Step 5: the chords, B's in the order its points pair with A's.
  Point3D chordA, chordB;
  // Both chords go from the first matched pair to the last. Taking B's points through bIndex keeps
  // the chords in the same sense; otherwise an opposed bend would come out turned end for end.
  engine::subtractPoints3D(sideA.position3D(*firstPair.a, 0),
                           sideA.position3D(*lastPair.a, lastPair.count - 1), &chordA);
  engine::subtractPoints3D(sideB.position3D(*firstPair.b, firstPair.bIndex(0)),
                           sideB.position3D(*lastPair.b, lastPair.bIndex(lastPair.count - 1)), &chordB);
  chordA = engine::normalized(chordA, 1e-6f);
  chordB = engine::normalized(chordB, 1e-6f);

  // Step 6: the ribs square to their chords when the bends run side by side.
  if (extremesClose) {
    // The double cross product removes the rib's part along the chord. For chord (1,0,0) and rib
    // (0.6,0.8,0), t is (0,0,0.8) and the new rib (0,1,0).
    Point3D t;
    engine::crossProduct3D(chordA, ribA, &t);
    ribA = engine::normalized(engine::cross(t, chordA), 1e-7f);
    engine::crossProduct3D(chordB, ribB, &t);
    ribB = engine::normalized(engine::cross(t, chordB), 1e-7f);
  }
  // Both ribs point into the face from opposite sides, so B's has to be reversed before it can be
  // laid on A's.
  Point3D v = ribB;
  engine::negateVector3D(&v);

  if (q && q->curveData && q->curveData->singleEntry && hasBendPoints(foldB))
    return singleEntryFrame(design, q, foldB, sideB, v, out);

  Frame3D r1, r2;
  // The first turn lays B's reversed rib on A's. The second lines up the normals, which are both
  // square to ribA, so it turns about ribA and keeps that match.
  rotationBetweenDirections(v, ribA, &r1);
  Point3D chordTurned;
  engine::transformVector3D(chordB, r1, &chordTurned);
  rotationBetweenDirections(engine::normalized(engine::cross(chordTurned, ribA), 1e-7f),
                            engine::normalized(engine::cross(chordA, ribA), 1e-7f), &r2);
  Frame3D r = then(r1, r2);
  r.translation = {0.0f, 0.0f, 0.0f};
  Point3D moved, target;
  engine::transformPoint3D(meanB3, r, &moved);
  // B's mean point goes to A's mean moved along ribA by the flat gap, which keeps the distance
  // across the face as it was in the flat.
  engine::offsetPoint3D(meanA3, ribA, gap2D, &target);
  r.translation = target - moved;
  *out = r;
  return true;
}

// Turns the direction at a bend point towards the extreme of the partner bend that its rib best
// aims at. If no frame can be had, the result is 0 and the direction remains the stored rib of the
// chosen side.
float mapBendPoint(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, const Fold* other,
                   const BendPoint& point, bool side, Point3D* direction) {
  *direction = side ? point.rib3DFirst : point.rib3DSecond;
  if (!fold) return 0.0f;
  // The face bent between the folds is face1 if the other fold borders it too; in all other cases,
  // including no other fold, face2 is used.
  const bool otherOnFirst = other && (other->face1 == fold->face1 || other->face2 == fold->face1);
  Face* q = otherOnFirst ? fold->face1 : fold->face2;
  Fold* partner = curvePartnerFold(q, fold);
  if (!partner || !hasBendPoints(partner)) return 0.0f;
  Frame3D f;
  if (!frameAcrossCurvedFace(workspace, design, fold, q, partner, &f)) return 0.0f;
  Point3D e1, e2;
  mappedExtremes(partner, f, &e1, &e2);
  // The cross product's length is proportional to the extreme's distance from the line along the
  // rib: with offset (3,4,0) and rib (1,0,0) it is 4. The extreme with the smaller value wins, the
  // second on a tie.
  auto crossWith = [&](const Point3D& e) {
    Point3D d, c;
    engine::subtractPoints3D(point.position3D, e, &d);
    engine::crossProduct3D(d, *direction, &c);
    return length(c);
  };
  const Point3D& winner = crossWith(e1) < crossWith(e2) ? e1 : e2;
  return engine::unitVectorBetween3D(point.position3D, winner, direction);
}

bool cornerTargetPoint(const FaceCurveData* curve, const Fold* foldA, const Fold* foldB, int32_t endA,
                       int32_t endB, Point3D* outA, Point3D* outB) {
  // Needs the fold list and frames that listCurvedFaceFolds stores; both folds must be in that
  // list.
  if (!curve || !curve->folds || !curve->foldFrames) return false;
  auto indexOf = [curve](const Fold* f) {
    for (int32_t i = 0; i < curve->foldCount; ++i)
      if (curve->folds[i] == f) return i;
    return -1;
  };
  const int32_t ia = indexOf(foldA);
  const int32_t ib = indexOf(foldB);
  if (ia < 0 || ib < 0) return false;
  struct Extension {
    Point2D outer2D;
    Point2D u;
    Point3D outer3D;
    Point3D d;
  };
  // Collects the bend's outward direction at one extreme, in 2D and in 3D, from its outermost
  // point and the neighbour. A nonzero flag picks the last point of the last end, zero the first
  // point of the first.
  auto extension = [](const Fold* f, int32_t flag, Extension* x) {
    const BendData* bend = f->bendData;
    if (!bend || bend->endCount < 1) return false;
    const BendEnd& end = flag ? bend->ends[bend->endCount - 1] : bend->ends[0];
    if (end.pointCount < 2 || !end.points) return false;
    const BendPoint& outer = flag ? end.points[end.pointCount - 1] : end.points[0];
    const BendPoint& inner = flag ? end.points[end.pointCount - 2] : end.points[1];
    x->outer2D = outer.position;
    x->u = engine::normalized(outer.position - inner.position, 1e-7f);
    x->outer3D = outer.position3D;
    engine::subtractPoints3D(inner.position3D, outer.position3D, &x->d);
    x->d = engine::normalized(x->d, 1e-6f);
    return true;
  };
  Extension a, b;
  if (!extension(foldA, endA, &a) || !extension(foldB, endB, &b)) return false;
  const float denominator = cross(a.u, b.u);
  // Nearly parallel extensions have no usable meeting point.
  if (std::fabs(denominator) < 1e-7f) return false;
  const Point2D ba = b.outer2D - a.outer2D;
  // Solves where the extended bends meet in the flat. With A at (0,0) heading (1,0) and B at
  // (3,-2) heading (0,1), s is 3 and t is 2, both reaching (3,0). The same lengths are then
  // stepped off in 3D, each along its own bend, before the fold's frame is applied.
  const float s = cross(ba, b.u) / denominator;
  const float t = cross(ba, a.u) / denominator;
  Point3D pa, pb;
  engine::offsetPoint3D(a.outer3D, a.d, s, &pa);
  engine::offsetPoint3D(b.outer3D, b.d, t, &pb);
  engine::transformPoint3D(pa, curve->foldFrames[ia], outA);
  engine::transformPoint3D(pb, curve->foldFrames[ib], outB);
  return true;
}

// Fills the curve record's folds and foldFrames, all relative to the first fold of the base entry.
// Returns the number listed, 0 without a curve record, or -1 when a frame across the face cannot
// be found; foldCount is not updated in that last case.
int32_t listCurvedFaceFolds(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                            bool* subFaceStop) {
  if (subFaceStop) *subFaceStop = false;
  FaceCurveData* curve = face ? face->curveData : nullptr;
  if (!curve) return 0;
  const int32_t n = std::min<int32_t>(curve->entryCount, kMaxCurveEntries);
  foldCheck(n < 1, "curvfold");
  auto hasKind4 = [](const CurveEntry& e) {
    return (e.foldA && e.foldA->kind == 4) || (e.foldB && e.foldB->kind == 4);
  };
  int32_t base = 0;
  // The base is the entry with the largest area. The first pass counts entries touching a kind 4
  // fold as 0, so areas 5 (kind 4), 3 and 2 select the 3; only if nothing else has area does the
  // second pass consider them.
  for (int pass = 0; pass < 2; ++pass) {
    double best = 0.0;
    base = -1;
    for (int32_t i = 0; i < n; ++i) {
      const CurveEntry& e = curve->entries[i];
      const double area = pass == 0 && hasKind4(e) ? 0.0 : engine::itemListSignedArea(e.outline.list());
      if (base < 0 || area > best) base = i, best = area;
    }
    if (best != 0.0) break;
  }
  if (!curve->folds) {
    Fold* bordering[kMaxFaceFolds];
    // Each entry names at most two folds, so twice the entry limit covers the folds of all
    // entries, with one slot spare. The arrays are made once and reused by later calls.
    const int32_t room = std::max<int32_t>(foldsOfFace(design, face, bordering), 2 * kMaxCurveEntries) + 1;
    curve->folds = newArray<Fold*>(size_t(room));
    curve->foldFrames = newArray<Frame3D>(size_t(room));
    curve->foldRoom = room;
  }
  if (curve->foldRoom < curve->foldCount + 1) curve->foldRoom = curve->foldCount + 1;
  const int32_t room = curve->foldRoom;
  const CurveEntry& first = curve->entries[base];
  curve->folds[0] = first.foldA;
  // The base fold keeps its own coordinates, and every other frame leads back to them.
  engine::setIdentity3D(&curve->foldFrames[0]);
  int32_t count = 1;
  if (first.foldB) {
    foldCheck(room < 2, "curvfold");
    curve->folds[1] = first.foldB;
    count = 2;
    // For a face of kind 4 the listing ends with the base pair, before a frame for the second fold
    // is worked out; the flag tells the caller so.
    if (face->kind == 4) {
      curve->foldCount = count;
      if (subFaceStop) *subFaceStop = true;
      return count;
    }
    if (hookClosurePlacesFoldPair(workspace, design, first.foldA, first.foldB))
      engine::setIdentity3D(&curve->foldFrames[1]);
    else if (!hookIsClosureHingeFace(design, face) &&
             !frameAcrossCurvedFace(workspace, design, first.foldA, face, first.foldB, &curve->foldFrames[1]))
      return -1;
  }
  auto indexOf = [&](const Fold* f) {
    for (int32_t i = 0; i < count; ++i)
      if (curve->folds[i] == f) return i;
    return -1;
  };
  auto listed = [&](const Fold* f) { return f->kind == 4 || indexOf(f) >= 0; };
  // Each round adds one fold reached through an entry whose other fold is known. With A-B as base
  // and entries C-D, B-C, the first round skips C-D and adds C, the second adds D; entries never
  // reached are left out.
  for (;;) {
    const CurveEntry* next = nullptr;
    for (int32_t i = 0; i < n && !next; ++i) {
      const CurveEntry& e = curve->entries[i];
      if (e.foldA && e.foldB && listed(e.foldA) != listed(e.foldB)) next = &e;
    }
    if (!next) break;
    const bool knownIsA = listed(next->foldA);
    Fold* known = knownIsA ? next->foldA : next->foldB;
    Fold* added = knownIsA ? next->foldB : next->foldA;
    const int32_t k = indexOf(known);
    foldCheck(k < 0 || count >= room, "curvfold");
    Frame3D step;
    if (!frameAcrossCurvedFace(workspace, design, known, face, added, &step)) return -1;
    // The step leads from the added fold to the known one, whose own frame then leads on to the
    // base, so the order of the two matters.
    engine::composeTransforms3D(step, curve->foldFrames[k], &curve->foldFrames[count]);
    curve->folds[count++] = added;
  }
  curve->foldCount = count;
  return count;
}

// Records as a seam each fold line two entries share, and replaces the seam count of any earlier
// run.
void linkAdjacentCurveEntries(FaceCurveData* curve, Fold* const* folds, int32_t foldCount) {
  if (!curve) return;
  int32_t seams = 0;
  const int32_t n = std::min<int32_t>(curve->entryCount, kMaxCurveEntries);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i; j < n; ++j) {
      const CurveEntry& ei = curve->entries[i];
      const CurveEntry& ej = curve->entries[j];
      if (!engine::boxesOverlapMargin(ei.box, ej.box, 0.01f)) continue;
      bool found = false;
      Point2D seamStart, seamEnd;
      for (const engine::Item* a = ei.outline.list(); a && a->kind != engine::ItemKind::End; a = a->next) {
        if (a->typeCode != kFoldLineType) continue;
        Point2D as, ae;
        if (!engine::itemEndPoints(a, &as, &ae)) continue;
        for (const engine::Item* b = ej.outline.list(); b && b->kind != engine::ItemKind::End; b = b->next) {
          if (b == a || b->typeCode != kFoldLineType) continue;
          Point2D bs, be;
          if (!engine::itemEndPoints(b, &bs, &be)) continue;
          // Only lines with the same ends in opposite order match, as for areas lying side by side
          // whose outlines run the same way round.
          if (engine::pointsCoincide(as, be) && engine::pointsCoincide(ae, bs)) {
            found = true;
            seamStart = as;
            seamEnd = ae;
            break;
          }
        }
      }
      if (!found || !ei.endA || !ej.endB) continue;
      foldCheck(seams >= kMaxCurveSeams, "curveseam");
      CurveSeam& seam = curve->seams[seams++];
      seam.start = seamStart;
      seam.end = seamEnd;
      seam.firstEntry = static_cast<int16_t>(i);
      seam.secondEntry = static_cast<int16_t>(j);
      // The kinds tell whether the seam's ends sit at a fold's end, on a fold's line or away from
      // the given folds.
      seam.startKind = pointKindOnFolds(seamStart, folds, foldCount);
      seam.endKind = pointKindOnFolds(seamEnd, folds, foldCount);
    }
  curve->seamCount = seams;
}

}  // namespace fold
