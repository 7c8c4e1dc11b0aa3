/*
 * Mends the rib directions stored in a fold's bend record and settles which bend ends a curve
 * entry refers to. normaliseBendEnds and repairBendVectors overwrite directions inside the record,
 * while dropStrayBendEnds and chooseBendEndSides only change the entry's pointers and leave the
 * records alone. The second pair judges an end by how far the two points of its chord lie from the
 * entry's outline.
 */
#include "fold/creases/bend_data_repair.h"

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"

namespace fold {

namespace {

using engine::Point2D;

constexpr int16_t kMemberRole = 2;
constexpr float kUnitTolerance = 0.01f;
constexpr float kDegenerate = 0.1f;
constexpr float kAgreeing = 0.9f;
constexpr float kStrayEnd = 0.5f;

bool hasRecord(const Fold* fold) { return fold && fold->groupRole < kMemberRole && fold->bendData; }

// The squared length is tested, so the tolerance on the length itself is about half of 0.01: a
// length of 1.004 passes (1.008), 1.006 does not (1.012).
bool notUnit(const engine::Point3D& v) {
  return std::fabs(dot(v, v) - 1.0f) > kUnitTolerance;
}

void copy3DRibs(BendPoint* to, const BendPoint& from) {
  to->rib3DFirst = from.rib3DFirst;
  to->rib3DSecond = from.rib3DSecond;
}

// The direction of the end point replaced by its neighbour's when it is
// degenerate or disagrees with it.
void mendEndDirection(Point2D* direction, Point2D neighbour) {
  // Between unit vectors a dot product below 0.9 means they are more than about 26 degrees apart.
  if (lengthSquared(*direction) < kDegenerate || engine::dotProduct(*direction, neighbour) < kAgreeing)
    *direction = neighbour;
}

// The perpendicular of the unit chord with no positive dot product with
// the reference.
Point2D awayFrom(Point2D chord, Point2D reference) {
  const Point2D left{-chord.y, chord.x};
  // For the chord (1, 0) and the reference (0, 1) the left perpendicular (0, 1) has a positive
  // product, so (0, -1) is returned.
  return engine::dotProduct(left, reference) > 0.0f ? Point2D{chord.y, -chord.x} : left;
}

float chordDistance(const BendEnd* end, const engine::Item* outline) {
  return engine::distanceToList(end->chordStart, outline) + engine::distanceToList(end->chordEnd, outline);
}

bool strays(const BendEnd* end, const engine::Item* outline) {
  return engine::distanceToList(end->chordStart, outline) > kStrayEnd ||
         engine::distanceToList(end->chordEnd, outline) > kStrayEnd;
}

BendEnd* nearerEnd(Fold* fold, const engine::Item* outline, BendEnd* current) {
  // Without exactly two ends there is nothing to choose between, so the entry keeps what it has,
  // null included.
  if (!fold || !fold->bendData || fold->bendData->endCount != 2) return current;
  BendEnd* first = &fold->bendData->ends[0];
  BendEnd* second = &fold->bendData->ends[1];
  return chordDistance(first, outline) < chordDistance(second, outline) ? first : second;
}

}  // namespace

void normaliseBendEnds(Fold* fold) {
  if (!hasRecord(fold)) return;
  BendData& data = *fold->bendData;
  if (data.endCount < 1) return;
  BendEnd& first = data.ends[0];
  // A neighbour must exist to copy from, hence the count of 2. With a single bend end, first and
  // last are the same object and both its extremes are mended.
  if (first.pointCount >= 2 && (notUnit(first.points[0].rib3DFirst) || notUnit(first.points[0].rib3DSecond)))
    copy3DRibs(&first.points[0], first.points[1]);
  BendEnd& last = data.ends[data.endCount - 1];
  const int32_t n = last.pointCount;
  if (n >= 2 && (notUnit(last.points[n - 1].rib3DFirst) || notUnit(last.points[n - 1].rib3DSecond)))
    copy3DRibs(&last.points[n - 1], last.points[n - 2]);
}

void repairBendVectors(Fold* fold) {
  if (!hasRecord(fold)) return;
  BendData& data = *fold->bendData;
  for (int32_t e = 0; e < data.endCount; ++e) {
    BendEnd& end = data.ends[e];
    const int32_t n = end.pointCount;
    // An end without points stops the whole repair, so the ends after it stay as they are.
    if (n <= 0 || !end.points) break;
    BendPoint* p = end.points;
    // The extremes are mended before the loop below, because that loop takes the directions at
    // point 0 as its reference.
    if (n >= 2) {
      mendEndDirection(&p[0].ribFirst, p[1].ribFirst);
      mendEndDirection(&p[0].ribSecond, p[1].ribSecond);
      mendEndDirection(&p[n - 1].ribFirst, p[n - 2].ribFirst);
      mendEndDirection(&p[n - 1].ribSecond, p[n - 2].ribSecond);
    }
    Point2D chord;
    float distance = 0.0f;
    engine::unitVectorBetween(p[0].position, p[n - 1].position, chord, distance);
    for (int32_t i = 0; i < n; ++i) {
      if (lengthSquared(p[i].ribFirst) < kDegenerate)
        p[i].ribFirst = awayFrom(chord, p[0].ribSecond);
      else if (lengthSquared(p[i].ribSecond) < kDegenerate)
        p[i].ribSecond = awayFrom(chord, p[0].ribFirst);
    }
  }
}

void dropStrayBendEnds(CurveEntry* entry) {
  if (!entry) return;
  if (entry->endA && strays(entry->endA, entry->outline.list())) entry->endA = nullptr, entry->foldA = nullptr;
  if (entry->endB && strays(entry->endB, entry->outline.list())) entry->endB = nullptr, entry->foldB = nullptr;
  // Keeps the rule that an entry with any end left has it in endA, together with its fold.
  if (!entry->endA && entry->endB) {
    entry->endA = entry->endB;
    entry->foldA = entry->foldB;
    entry->endB = nullptr;
    entry->foldB = nullptr;
  }
}

void chooseBendEndSides(CurveEntry* entry) {
  if (!entry) return;
  entry->endA = nearerEnd(entry->foldA, entry->outline.list(), entry->endA);
  entry->endB = nearerEnd(entry->foldB, entry->outline.list(), entry->endB);
}

}  // namespace fold
