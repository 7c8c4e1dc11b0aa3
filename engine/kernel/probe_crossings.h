#pragma once
// Probe intersections for path following: the engine-wide cache of the items
// near a probe, the crossings of a probe with every cached item, and the
// robust intersection of a probe with one item that does the real work.
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/context/cursor.h"

namespace engine {

struct ItemFilter;

// The work record of one probe-item intersection: A is the probe, B the
// item; up to two hits, each as points on both and distances along both.
struct ProbeIntersection {
  int16_t count = 0;
  float tolerance = 0.0f;
  Point2D hitA[2];
  Point2D hitB[2];
  float alongA[2] = {0.0f, 0.0f};
  float alongB[2] = {0.0f, 0.0f};
  SegmentGeom segA;
  bool unboundedA = false;
  SegmentGeom segB;
  bool unboundedB = false;
};

// Copies of the items of the cursor's section that pass the filter, in the
// cursor's outer coordinates, as a list that becomes the caller's: the walk
// through which the cache takes a stored section's items.
using PathItemWalk = Item* (*)(const SectionCursor& cursor, const ItemFilter* filter);

// The items near the last probe: copies of the follower's section's lines
// and arcs longer than 0.005 and construction items, and the arc pieces of
// its Beziers (numbered by their curve, 1, 2, ... in walk order), inside the
// cache window. Taken through the walk, lines, arcs and construction items
// are numbered 0; without a walk they are copies of the items below the
// section (external sections not entered, the cursor's transform applied,
// no filter) that keep their numbers. The cache owns its copies: it cannot
// be copied or moved.
struct PathCandidateCache {
  PathCandidateCache() = default;
  PathCandidateCache(const PathCandidateCache&) = delete;
  PathCandidateCache& operator=(const PathCandidateCache&) = delete;

  Item* items = nullptr;
  BoundingBox window;  // empty: nothing cached
  SectionCursor cursor;
  const ItemFilter* filter = nullptr;
  PathItemWalk walk = nullptr;
  int16_t bezierGroup = 0;     // the last group number given
  int16_t followedBezier = 0;  // the group being followed, 0 for none
};
PathCandidateCache& pathCandidateCache();
// Sets the section, filter and walk the cache is taken from and empties it.
// A filter needs a walk: without one nothing passes it.
void setPathCandidateSource(const SectionCursor& cursor, const ItemFilter* filter, PathItemWalk walk);
// Frees the cached items and empties the window.
void releasePathCandidates();

// Brings the cache up to date for the probe and returns the probe's box
// grown by the margin. Nothing is reloaded while that box lies inside the
// cache window; otherwise the window becomes the box grown by a further 4
// (a construction probe: the probe's own extent, the window left empty) and
// the items in it are cached again.
BoundingBox loadPathCandidates(const Item& probe, float margin);

// One hit of the probe on a cached item.
struct ProbeHit {
  Point2D point;      // on the probe
  Point2D itemPoint;  // on the item (apart from point by up to the tolerance)
  float alongProbe = 0.0f;
  float alongItem = 0.0f;
  const Item* item = nullptr;
};
struct ProbeCrossings {
  std::vector<ProbeHit> hits;  // in cache order
  float bestDistance = 1e11f;  // the smallest distance along the probe
  ProbeHit nearest;            // the hit at that distance
  bool noHit = false;  // a Bezier is followed and nothing was hit
};
// Intersects the probe (a line or arc, bounded; a construction item,
// unbounded) with every cached item.
ProbeCrossings rayPathCrossings(const Item& probe, const BoundingBox& box, float tolerance);

// The fold-back test of a shared end: J is A's start (aStart) or end, P is
// B's end (bEnd) or start, the far end of B from the junction. When B goes
// on beyond J (dot(J - A's other end, P - J) > 0) the flag is cleared; an
// arc B of |sweep| 2.45 or more leaves it as it is.
void clearFoldBackFlag(const SegmentGeom& a, const SegmentGeom& b, bool aStart, bool bEnd, bool& foldBack);

// Fills the work record with the intersection of its probe (segA) and the
// item: identical segments meet at both ends; shared end points come first
// (with an arc among the two, only when the item goes on beyond the shared
// end: one that folds back is left to the plain intersection);
// two lines overlapping from a shared start meet at the probe's end; end
// points lying on the other segment count as touches; hits closer than the
// tolerance along the probe are one; hits on a bounded operand are clamped
// to it.
void intersectProbeWithItem(ProbeIntersection& work, bool pairedBridge, float tolerance, const BoundingBox& box,
                            const Item& item);

}  // namespace engine
