#pragma once
// The commands that join two line or arc items at a corner, served by one
// handler:
//   BLEnd r [i1 i2]      a tangent arc of radius r (none for r <= 0.005)
//   CORner r [i1 i2]     the same, the arc marked as a corner for bridging
//   REBLEND r [i1 i2]    replaces a blend between the corner ends (a radius
//                        of 0.005 or less leaves the sharp corner)
//   CHAMFER i1 i2 BY b,c [AT d]   a straight cut at the distances b and c
//                        (with AT, c from b and the angle d in degrees)
//   BETween i1 i2 BLEnd r | THRough p [CORner [n]]   as BLEnd, or the arc
//                        that passes through the point
// with KEEp (the end each item keeps), LEFt / RIGht (which intersection of
// an arc) and ITEMREF (where the new item goes, replacing an item there).
// Without named items the last two items before the view's next number are
// taken ("WILNON", "WILONE" when there are fewer). Both items are trimmed or
// extended to the new item, which is numbered item 1 + 0.01 (item 1 - 0.01
// when item 1's corner is its start; after the section's last item when
// that is taken; "UIBEXT" beyond 300.00).
//
// Codes: "UIDMIS", "UIDINV" (negative radius), "UILBLN" (the items do not
// meet), "UILSHT" (an item shorter than 0.005), "UILCON" (no construction),
// "UIBEXT", "WILNBL" (the items already continue each other smoothly), and
// the item readers' codes; every one leaves the design as it was. Under the
// design rebuild's flag the status is cleared after the copies are freed.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/context/cursor.h"

namespace engine {

struct CommandCall;
struct CommandHandlers;

// What one run of the handler works on.
struct BlendState {
  LineItem* item1 = nullptr;  // copies; stored back only on success
  LineItem* item2 = nullptr;
  SectionCursor cursor1;
  SectionCursor cursor2;
  bool corner1AtStart = false;  // item 1 meets the corner with its start
  bool corner2AtEnd = false;    // item 2 meets the corner with its end
  int16_t keep1 = 0;            // KEEp values, 0 when not given
  int16_t keep2 = 0;
  int16_t corner = 0;  // CORner count: the new item is a bridging corner
  // The chamfer or blend parameters.
  float radius = 0.0f;
  float chamfer1 = 0.0f;
  float chamfer2 = 0.0f;
  float chamferAngle = 0.0f;  // degrees
  bool angleGiven = false;
  bool through = false;
  Point2D throughPoint;
  bool itemRefGiven = false;
  // An existing blend between the corner ends (REBLEND, CHAMFER, THRough).
  int16_t existingNumber = 0;
  SectionCursor existingCursor;
  bool existingFromItem2 = false;  // it runs from item 2's corner to item 1's
  Point2D corner1Point;
  Point2D corner2Point;
};

void blendCommand(const CommandCall& call);

// The geometry: both items trimmed or extended to the new segment (a blend
// arc, a chamfer line or a zero-length segment at a sharp corner), in their
// own directions. The corner-end flags of the state are set. False with the
// status set; the items may then be changed (they are the caller's copies).
[[nodiscard]] bool makeBlendBetween(BlendState& state, bool chamfer, bool reblend, SegmentGeom* made);

void addBlendCommandHandlers(CommandHandlers& table);

}  // namespace engine
