#pragma once
// The lasso move with stretch (MOVELASSO with KEEp above 0): the items a
// lasso holds wholly move by the transform, those with only their start or
// only their end inside are stretched. Each item becomes a stretch record
// (a copy with its new start and end); the ends that were moved are kept in
// a point map of old and new positions, so that items wholly inside that
// met a stretched end follow it; then the records are written back in
// place of the stored items.
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct Item;
struct ItemListEntry;
struct ItemTreeNode;

// One old position of a moved end and its new position.
struct StretchPoint {
  Point2D from;
  Point2D to;
};
using StretchPointMap = std::vector<StretchPoint>;

// Stretch modes.
inline constexpr int kStretchWhole = 0;  // the whole item moves
inline constexpr int kStretchStart = 1;  // its start moves
inline constexpr int kStretchEnd = 2;    // its end moves

// One item on its way through a lasso move: the item (a copy the record
// owns until it is written back), the section it came from (or none), and
// the new positions of its start and end.
struct StretchRecord {
  Item* item = nullptr;
  ItemTreeNode* section = nullptr;
  Point2D newStart;
  Point2D newEnd;
};

// Mode 0: the item moves by the transform, then its start and end go to
// the record's points (a line shorter than 0.005 collapses onto the new
// start). Mode 1 moves its start to the new start, mode 2 its end to the
// new end. With keep 2 an arc stretched at one end keeps its radius and
// centre, refitted to its new ends, and keeps bulging to the same side.
void stretchItemToPoints(EngineContext* workspace, const Transform2D& transform, int mode, int keep,
                         const StretchRecord& record, Item* item);

// Records for copies of the listed items (lines, arcs, curves, texts,
// arrows and dimensions; others are left out) in the stretch mode: mode 0
// takes both ends under the transform; modes 1 and 2 move the start or the
// end, sliding it along the item (keep 1, straight lines and curves) until
// it has gone as far as the transform moves it in its direction, or onto
// the arc's circle across the move; the moved ends go into the point map.
std::vector<StretchRecord> collectStretchRecords(EngineContext* workspace, const ItemListEntry* items, int keep,
                                                 int mode, const Transform2D& transform, StretchPointMap* points);
// Writes the records back in place of the stored items (or, without
// writeBack, hands the items over in the returned list): the dimension pass
// takes only dimensions, the other pass every other kind. The records let
// go of their items.
Item* applyStretchRecords(EngineContext* workspace, bool writeBack, bool dimensionPass, int keep, int mode,
                          const Transform2D& transform, std::vector<StretchRecord>* records);
// The dimensions among the records follow their geometry: a distance
// dimension's ends go to the moved ends found on the rays through its
// extension ends (else under the transform), an angle dimension whose two
// legs met ends moved alike moves with them (one wholly inside moves with
// the transform when a corner of it lies on a line moved with it), and a
// radius dimension keeps its arrow at the same fraction of its stretched
// arc. Each is laid out again.
void followLassoDimensions(EngineContext* workspace, const StretchPointMap& points, const Transform2D& transform,
                           int keep, std::vector<StretchRecord>* inside, std::vector<StretchRecord>* starts,
                           std::vector<StretchRecord>* ends);
// MOVELASSO with KEEp above 0 over its three item lists; everything is
// written back. The items collected when nothing is written back (none).
Item* lassoMoveWithStretch(EngineContext* workspace, int keep, const ItemListEntry* insideItems,
                           const ItemListEntry* startItems, const ItemListEntry* endItems,
                           const Transform2D& transform);

}  // namespace engine
