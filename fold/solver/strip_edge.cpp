/*
 * Finds where a strip ends by moving its chord across the face, as far as the entry's outline
 * reaches beyond a given segment. The direction is the segment's left normal or, for a bending
 * fold, a rib of its main fold's bend; the distance is read from the box of a transformed copy of
 * the outline. The outputs are written only at the end, so the early returns leave them untouched.
 */
#include "fold/solver/strip_edge.h"

#include <algorithm>
#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"
#include "fold/creases/bend_data_repair.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

using engine::Point2D;

namespace {

constexpr float kLeanLimit = 0.1f;

// The rib direction of the fold's main fold at its first bend point that
// points along n, and how far it leans towards n; false without a bend.
bool bendRibDirection(const SceneDesign* design, Fold* fold, Point2D n, Point2D* rib, float* lean) {
  Fold* main = fold ? getParentFold(design, fold) : nullptr;
  if (!main || !main->bendData || main->bendData->endCount < 1) return false;
  // The repair must come before the rib directions are read below, and it changes the main fold's
  // bend data although the design is const.
  repairBendVectors(main);
  const BendEnd& end = main->bendData->ends[0];
  if (end.pointCount < 1 || !end.points) return false;
  const BendPoint& p = end.points[0];
  const float first = dot(p.ribFirst, n);
  const float second = dot(p.ribSecond, n);
  *rib = first >= second ? p.ribFirst : p.ribSecond;
  *lean = std::max(first, second);
  return true;
}

}  // namespace

float oneSidedStripEdge(const SceneDesign* design, const CurveEntry* entry, int32_t mode, Fold* fold,
                        Point2D chordStart, Point2D chordEnd, Point2D segmentStart, Point2D segmentEnd,
                        Point2D* direction, engine::Transform2D* transform, StripSegment* chord,
                        StripSegment* edge) {
  if (!entry || !entry->outline) return 0.0f;
  Point2D s;
  float segmentLength = 0.0f;
  engine::unitVectorBetween(segmentStart, segmentEnd, s, segmentLength);
  if (segmentLength < 1e-6f) return 0.0f;
  // Left of the segment: a direction s of (1, 0) gives n = (0, 1).
  const Point2D n{-s.y, s.x};

  StripSegment chordRecord;
  chordRecord.start = chordStart;
  chordRecord.end = chordEnd;
  chordRecord.length = engine::pointDistance(chordStart, chordEnd);

  Point2D way = n;
  float lean = 0.0f;
  Point2D rib;
  bool alongRib = false;
  // The lean later divides the extent, so a rib nearly parallel to the segment would throw the
  // edge far out; beyond the 0.1 limit the extent grows less than tenfold.
  if (mode == kBendingStripMode && bendRibDirection(design, fold, n, &rib, &lean) &&
      std::fabs(lean) > kLeanLimit) {
    way = rib;
    alongRib = true;
  }

  // Segment start to the origin, its direction to +x: (x, y) maps to
  // ((p - start) . s, (p - start) . n).
  const engine::Transform2D toSegment{-dot(segmentStart, s), -dot(segmentStart, n), s.x, s.y, n.x, n.y};
  // The transform changes the items it is given, so it works on a copy and the entry's outline
  // keeps its place.
  engine::ItemListPtr copy = engine::copyItemListPtr(entry->outline.list());
  engine::transformItemList(toSegment, copy.get());
  engine::BoundingBox box;
  engine::itemListBox(copy.get(), &box);
  copy.reset();
  // Height above the segment. With ymax 4 and lean 0.8 the rib is followed for 5, which again
  // rises 4 along n; without a rib, ymax 4 and ymin -1 also give 5.
  float extent = box.ymax;
  if (alongRib)
    extent /= lean;
  else if (box.ymin < 0.0f)
    extent -= box.ymin;

  // Both ends move by the same vector, so the length and marker copied from the chord hold for the
  // edge too.
  StripSegment edgeRecord = chordRecord;
  edgeRecord.start = {chordStart.x + way.x * extent, chordStart.y + way.y * extent};
  edgeRecord.end = {chordEnd.x + way.x * extent, chordEnd.y + way.y * extent};
  if (direction) *direction = way;
  if (transform) *transform = toSegment;
  if (chord) *chord = chordRecord;
  if (edge) *edge = edgeRecord;
  return edgeRecord.length;
}

}  // namespace fold
