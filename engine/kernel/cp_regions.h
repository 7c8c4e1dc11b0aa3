#pragma once
// The last steps of the counter-plate (CP) mode of region offsetting: the
// region loops of the band union are finished (stretches in channel shapes
// and round circles set aside, short periphery stretches dropped, wandering
// ones cut back to a chord or a gentle arc, crease-end paths spliced in,
// insert loops cut in) and the result is assembled from the outer and inner
// loops, the slot shapes and the channel outline pieces that fill the
// crease-end runs. Distances come from the CP settings (cp_settings.h).
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {

struct ChannelRecord;
struct CreaseEndPath;
struct ItemTreeNode;
struct Loop;

// What the region finishing reads of the CP frame: the design copy U0 with
// its tree T1, the design-plus-loops list U with its tree TU (U null when it
// was not built; TU is then T1), the channel items and the crease-end paths.
struct CpFrame {
  Item* designCopy = nullptr;
  ItemTreeNode* t1 = nullptr;
  Item* u = nullptr;
  Item* uLast = nullptr;
  ItemTreeNode* tu = nullptr;
  const Item* channelItems = nullptr;
  CreaseEndPath* paths = nullptr;
  float distance = 0.0f;
};

// Finishes the region loops of the union (consumed) into the outer and the
// inner lists.
void cpFinishRegions(CpFrame& frame, Loop** regions, Loop** outer, Loop** inner);

// Marks stretches inside channel shapes and grown circles as set aside,
// drops short periphery stretches and replaces wandering ones by chords or
// arcs; every item not of line type 102 ends as a periphery path.
void cutBackPeriphery(const ItemTreeNode* t1, const Item* channelItems, Item** list);
// The straight chord becomes a path that passes the circles (sorted in
// place along it) on the right of its direction.
void detourAroundCircles(Item** chord, Item** circles);
// Shortens each run after a crease-end item with a chord, a bulge (away
// from the design) and a fillet; side 1 works on a reversed loop.
void cutCornerAfterCreaseEnd(const Item* design, int side, Item** list);

// Appends the finished region loops, the slot shapes and the fills to the
// result; frees every loop record.
void cpAssembleResult(const Item* channelItems, const ItemTreeNode* t1, const ItemTreeNode* tu, const Item* v,
                      Loop** inner, Loop** outer, Item** result);
// Replaces the loop's crease-end runs by matching pieces of the channel
// outlines V (inside or outside the loop); the runs taken out go to removed.
void cpFillGapRuns(const Item* v, Item** loop, bool inside, Item** removed);
// Cleans the region loop and splices the crease-end paths into its runs.
void cpTrimRegionLoop(const Item* designCopy, const CreaseEndPath* paths, Item** loop);
// Cuts the insert loop's clearance into the region loop between F and P (k
// the straight item from P's start to F's start).
void cpOffsetInsertLoop(const ItemTreeNode* designTree, const Item* channelItems, const LineItem& k,
                        Loop& insert, Item* f, Item* p, Item** loop, float distance);
// Moves two item ends to the crossing of a and c: mode 1 with c the chord,
// b before it and a before b; other modes with a the chord, b after it and
// c after b.
void cpMeetChord(int mode, LineItem& a, LineItem& b, LineItem& c);
// The closed outline round the record's channel item with notched ends
// (null when an offset fails).
ItemListPtr cpChannelShape(const ChannelRecord& record);

}  // namespace engine
