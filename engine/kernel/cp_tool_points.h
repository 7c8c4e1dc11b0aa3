#pragma once
// Where the milling tool of a counter plate may run beside the design's
// items: the tool point of one point of an item (held back by channel
// outlines and circles), the sampled offset of one item built from its tool
// points, the fitting of rounded corner joins, the bowing of chords and the
// filling of gaps in a list. All distances come from the CP settings
// (cp_settings.h); with every setting 0 a tool point is its source point.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/cp_settings.h"

namespace engine {

struct ItemTreeNode;

// Contact codes of a probe against a channel's outline.
inline constexpr int32_t kProbeFree = 0;
inline constexpr int32_t kProbeSide = 1;
inline constexpr int32_t kProbeEnd = 2;     // an end cap, or a start inside the outline
inline constexpr int32_t kProbeSeveral = 3;

// 1 when the item is straight and runs within the grain tolerance of the
// grain direction (either way), else 2 (every arc).
int isWithGrainLine(const CpSettings& settings, const Item& item);
// Fills the record for the point at distance along the source item (a line
// or arc of the loop that starts at loopFirst): the tool point lies the
// offset to the left of it, nearer where a channel's outline or a circle
// holds the tool back.
void cpToolPoint(const Item* loopFirst, const LineItem& source, float along, CpToolPoint* record);
// Where a probe from a point of the source item meets a channel's pointed
// outline (code kProbeEnd at its end caps, kProbeSide at its sides): the hit
// point, the reach along the probe and the contact code.
void cpChannelReach(const Item* loopFirst, const LineItem& source, const LineItem& probe, const LineItem& channel,
                    const Item* outline, Point2D* hit, float* reach, int32_t* code);
// The tool-path pieces beside the source item in order (line type 103, pen
// 4 where the tool runs free; 102 with pen 2 or 3 where it is held back),
// with the first and last tool points. A counterclockwise arc whose tool
// offset reaches its radius is made straight first and sets the step flag.
void cpOffsetItem(const Item* loopFirst, LineItem& source, bool* step, Item** pieces, Point2D* start, Point2D* end);
// Inserts tool points between neighbours that lie too far apart (the sample
// step, nearer to channels a share of their distance, on arcs half the
// radius); a step of 0 sets no spacing, and the halving stops at 0.005.
void cpRefineSamples(CpToolPoint* first);
// Retypes a rounded corner join and pulls its middle to the tool point the
// channels and circles leave there; the join may become two items (linked
// after it) or straight.
void cpFitJoin(const Item* loopFirst, LineItem& join);
// A straight segment becomes a flat counterclockwise arc through its ends,
// its centre three chord lengths to the left of the chord's middle.
void bowChord(SegmentGeom& segment);
// The same with a factor that grows with the chord up to half the offset.
void bowConnector(SegmentGeom& segment);
// Closes every gap between consecutive items with a straight copy of the
// item before it in the line type; the last item is not joined to the first.
void fillListGaps(int16_t lineType, Item* list);

// Every run of consecutive items of pen 2 (held back by a channel) becomes
// its first item, made the arc through the run's start, the end of its
// middle item and the end of its last item; the first items of such runs
// become periphery paths (line type 103, pen 4).
void cpJoinHeldRuns(Item** list);

// A straight copy of the item (its bridges plain) from a to b; a new line
// when the item is none or no line.
LineItem* cpStraightCopy(const Item* from, Point2D a, Point2D b);
// The distance from the point to the nearest item of the tree within the
// reach (1e10 when none lies that near), with that item when asked.
float cpTreeDistance(const ItemTreeNode* tree, Point2D p, float reach, const Item** item = nullptr);

// Every item of the list gets the line type and the pen, its flag byte
// cleared and a plain bridge layout.
void cpSetListType(Item* list, int16_t pen, int16_t lineType);

// The region outline's part of a list: the pieces of the list (consumed) on
// the wanted side of the closed outline.
ItemListPtr piecesBy(const Item* outline, bool inside, ItemListPtr&& list);

}  // namespace engine
