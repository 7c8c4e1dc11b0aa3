#pragma once
// Path following: a connected path traced through the lines and arcs of an
// item tree the way a pen follows an outline. From a start point and a
// direction the trace walks from item to item; at every junction it takes the
// item that turns farthest to its turn side (side 0: the leftmost turn, side
// 1: the rightmost), bridges gaps up to 1.3 x the gap with straight lines
// (dropped again where the items on either side, carried on, meet within
// 0.2 x the gap + 0.005 of their ends), follows construction items as the
// lines they stand for, cuts the last item where it reaches the end point
// and hands back the traced pieces as a new list of copies (each keeping its source's number, line type
// and pointage).
//
// Items are split where they cross or touch each other, so a junction may lie
// in the middle of an item. Engine thread only.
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

// Traces from the start point in the direction (radians) until the path
// reaches the end point (which may be the start point: a closed path).
// The start point is moved onto the first item (searched within 0.005, then
// 0.015, then 0.04); the end point holds where the trace ended. Null when no
// item is found at the start, the path runs into a dead end or comes back on
// itself before reaching the end point, or it closes on a sliver (|signed
// area| below 0.03 x its length). The list is the caller's.
Item* followPathFromSection(const ItemTreeNode* tree, Point2D& start, float angle, Point2D& end, int turnSide,
                            float gap);

// Trace kinds of followPathFromSectionMode.
inline constexpr int kFollowToEnd = 0;       // to the end point, as above
inline constexpr int kFollowUntilFirst = 2;  // until the path returns to its first piece or ends
inline constexpr int kFollowUntilRepeat = 3;  // to the end point, or until it repeats or ends
// followPathFromSection by kind: the first kind ignores the end point and is
// complete when the trace comes back onto its first piece or runs into a
// dead end (no sliver test); the second is complete at the end point, at a
// dead end or when it comes back on itself. The end point holds where the
// trace ended.
Item* followPathFromSectionMode(const ItemTreeNode* tree, Point2D& start, float angle, Point2D& end, int turnSide,
                                float gap, int mode);

}  // namespace engine
