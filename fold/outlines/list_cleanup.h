#pragma once
// Tidying the item lists the fold engine takes from a flat design:
// continuing pairs merged into one arc or line, slivers removed, two lists
// joined into a loop, and the nearest-point questions of the curved-face
// code. All work in place on lists of line and arc items; points coincide
// within 0.005.
//
// The caller owns the lists; items an operation removes it frees.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/context/engine_services.h"

namespace engine {
struct EngineContext;
struct Item;
struct SegmentIntersection;
}  // namespace engine

namespace fold {

// Merges each item with its successor of the same line type into one arc
// (or line) where they continue each other (end and start tangents'
// dot product above 0.98) and the arc through the first's start, the
// pair's middle and the second's end passes within 0.005 of their joint.
// Creases (line type 2), and with `all` every pair, merge only when one of
// the two is shorter than half the design's crease profile value.
void mergeContinuingPairs(float creaseProfile, engine::Item* list, bool all);
// The looser merge: joints that coincide, tangents' dot product above
// 0.97, and both midpoints and the joint within 0.05 x the shorter length
// + 0.005 of the arc through the pair.
void mergeIntoArcs(engine::Item* list);
// Removes every item shorter than minLength that has a successor (never
// the first or the last), then closes each joint so opened: both ends
// move to the crossing of the two items within 2 x minLength, or the
// successor's start to the item's end.
void removeShortItems(float minLength, engine::Item** list);
// Resolves the list's overlaps and crossings with itself (covered pieces
// go, crossing items are split) through `check`, the self-overlap check of
// the workspace's services, within the tolerance; the list comes back in
// the order of the checked tree (as it was when there is no check).
void cleanOverlapsAndCrossings(engine::SelfOverlapCheck check, float tolerance, engine::Item** list);
// Appends a copy of the list (reversed when asked, arcs cut into lines)
// to the target as a loop: each of the two joints moves to the crossing of
// its items within a quarter of their lengths, or gets a cut line.
void joinListsIntoLoop(bool reverse, const engine::Item* list, engine::Item** target);
// Of the record's two hits, the one lying less far outside the two
// segments (an arc's overshoot beyond its radius counting 1.5 times);
// the first on ties. Sets *second when that is the second hit.
engine::Point2D pickNearerHit(const engine::SegmentIntersection& record, const engine::SegmentGeom& first,
                              const engine::SegmentGeom& second, bool* secondHit);
// The item nearest the point, copied out; when the point lies within 3 of
// the item's end towards it, the neighbour there (wrapping round the list)
// must be a crease-like line (base type 2, 5 or 6) whose far end lies on
// the item's line, and the copy is extended to it. False when that
// neighbour does not continue the run.
bool nearestStraightRun(engine::EngineContext* workspace, const engine::Item* list, engine::Point2D point,
                        engine::SegmentGeom* out);
// The item nearest the point (feet clamped to the items; the first of
// equals), the nearest point and its distance along the list (unclamped
// along the item). Null for an empty list.
const engine::Item* nearestPointAlongList(const engine::Item* list, engine::Point2D point,
                                          engine::Point2D* nearest, float* along);
// Cuts every arc of the list into straight pieces turning by at most 5
// degrees.
void tessellateArcs(engine::Item** list);

}  // namespace fold
