#pragma once
// Path following: the keys and pieces the path tracer (path_tracer.h) uses
// at its junctions and gaps (the pseudo-angle and the arc tie-break, the
// repeat test, gap bridges, the join of the items on either side of a gap,
// construction items as lines), the engine's current follow gap, and the
// trace through the items of an item tree: the path tracer on a cursor over
// the tree with no item filter. Engine thread only.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct ItemTreeNode;

// Line type of a gap-bridge line while the trace runs.
inline constexpr int16_t kGapBridgeType = 32764;
// Line type of a traced line reached through a gap bridge while the trace
// runs (it takes its own type back when the bridges are joined).
inline constexpr int16_t kBridgedReachType = 32766;
// Line type of items the trace may not pass more than ten times in a row.
inline constexpr int16_t kNoRepeatType = 32767;

// The follow gap the engine's path-following commands use when they give
// none of their own.
float currentFollowGap();
void setCurrentFollowGap(float gap);

// A monotone code of the direction (c, s) in [0, 8): 0 at 0 degrees, 2, 4
// and 6 at 90, 180 and 270 degrees.
float pseudoAngle(float c, float s);
// The tie-break of an arc at a junction: 2 - r for a radius of 1 or less,
// else 1 / r, negated for a clockwise arc, times 0.1 for turn side 1 and
// -0.1 for side 0. Straight lines give 0.
float curvatureKey(const SegmentGeom& g, int turnSide);

// True when the trace has come back on itself at `current`: an item of the
// traced list before it has the same start and end (within 0.005), the same
// radius (within 0.005) and, for arcs, the same sweep (within 1e-5); or the
// run of consecutive items of line type kNoRepeatType ending at it is longer
// than ten. `current` is the last item walked (the whole list when it is not
// in it).
bool pathRepeats(const Item* traced, const Item* current);

// One gap crossed by the trace: from the end of the current traced item to
// the start of the next one.
struct PathGapStep {
  Item** traced = nullptr;  // the traced list and its last item
  Item** tail = nullptr;
  const Item* current = nullptr;  // the item the bridge leaves
  Point2D from;                   // where it leaves it
  Point2D to;                     // where the next item starts
  Item* reached = nullptr;        // the next item, marked when given
};
// Appends a gap-bridge line from `from` to `to` to the traced list: a copy
// of the current item (a construction item first becomes a line) made
// straight (radius -1, length the distance), without bridges, of line type
// kGapBridgeType. A reached line of a lower type gets kBridgedReachType.
void addGapBridge(PathGapStep& step);

// The items on either side of a gap meet where their lines or circles cross,
// at the crossing nearest the end of the item before, when that lies within
// the reach of both their ends: before's end and after's start move there.
// False (both left as they were) otherwise.
bool joinAtCrossing(LineItem& before, LineItem& after, float reach);

// Replaces a construction item by a line item of its geometry (a line gives
// a piece of length 100 from its point along its direction, a circle the
// full circle), with the current workspace's default line type and pointage
// (1 and 2 without a workspace), its number, subtype and link. The
// construction item is freed. Other items are left as they are.
void conToLineItem(Item** item);

// The path tracer over the tree (followPath, mode 0) from the start point
// in the direction (radians) to the end point (which may be the start
// point: a closed path). The start point is moved onto the first item
// (searched within 0.005, then 0.015, then 0.04); the end point holds where
// the trace ended. Null when no item is found at the start, the path comes
// back on itself before reaching the end point, or it closes on a sliver
// (|signed area| below 0.03 x its length). The list is the caller's.
Item* followPathFromSection(const ItemTreeNode* tree, Point2D& start, float angle, Point2D& end, int turnSide,
                            float gap);

// Trace kinds of followPathFromSectionMode: the path tracer's modes.
inline constexpr int kFollowToEnd = 0;       // to the end point, as above
inline constexpr int kFollowUntilFirst = 2;  // until the path returns to its first item or ends
inline constexpr int kFollowUntilRepeat = 3;  // to the end point, or until it repeats or ends
// followPathFromSection in any of the path tracer's modes (0 to 4; see
// followPath).
Item* followPathFromSectionMode(const ItemTreeNode* tree, Point2D& start, float angle, Point2D& end, int turnSide,
                                float gap, int mode);

}  // namespace engine
