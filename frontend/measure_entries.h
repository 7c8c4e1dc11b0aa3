#pragma once
// The front end's entries for measuring and for reading a rule's die-making
// attributes: the expanded bridge layout of a line, whether a line type is a
// crease-like (reserved) rule, the direction of a segment at its ends and the
// crossings of two segments.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct ItemList;

struct EngineContext;
struct EngineView;
struct Item;
struct SectionCursor;

// The expanded bridge and nick layout of a line item; an empty layout for any
// other item (or none).
void engineLineBridgeLayout(const Item* item, BridgeLayout& out);

// Under the engine lock: whether the line type, reduced to its base type
// (user types 41-79 through the workspace's line-type table, the bevel types
// to their generic types), is one of the reserved crease-like codes.
bool engineIsReservedLineType(EngineContext* workspace, int16_t lineType);

// The direction of travel at the start (end) of a segment, radians in
// (-pi, pi]: the chord of a straight segment, the tangent of an arc.
float engineSegmentStartAngle(const SegmentGeom& segment);
float engineSegmentEndAngle(const SegmentGeom& segment);

// The crossings of two segments with the engine's 0.005 tolerance: count 0,
// 1 or 2 (the points in out), or -1 for straight segments that overlap.
int engineIntersectSegments(const SegmentGeom& a, const SegmentGeom& b, Point2D out[2]);

// The crossing of two segments (copies of the caller's) nearest a point: 1
// and the point, or 0 when they do not cross (overlapping straight segments
// included). The curves form takes only a crossing within the search window
// (a distance from the point).
int engineIntersectSegmentsAt(SegmentGeom a, SegmentGeom b, Point2D near, Point2D* out);
int engineIntersectAtPoint(SegmentGeom a, SegmentGeom b, Point2D near, Point2D* out);
int engineIntersectCurvesAt(SegmentGeom a, SegmentGeom b, Point2D near, float window, Point2D* out);

// With the workspace current: the length of each item of the list, in list
// order (nothing for no list).
void engineItemLengths(EngineContext* workspace, const Item* list, std::vector<float>* lengths);

// With the workspace and output object current: the box of everything in
// the cursor's section (sections only where they hold something) and, in
// *textBox, the box of its texts and dimensions (kinds 3 and 5 to 8) alone.
// Their item numbers go to *marked (when given), in the order met, and with
// a list record the copies taken of them are marked in it (as
// engineMarkItemsInRecord marks them, by number in the cursor's section).
// Both boxes start empty; a status pending at the start is blanked and the
// empty box answered. Entries that scan items stop at a status and blank it.
BoundingBox engineCollectTextItems(EngineContext* workspace, EngineView* view, const SectionCursor& cursor,
                                   BoundingBox* textBox, std::vector<int16_t>* marked, ItemList* record = nullptr);

// With the workspace and output object current: the length of the rules of
// the design the section path names (":DIE", ":STRIP"), millimetres; false
// and 0 when the path names no section (the status blanked).
bool engineDesignRuleLengths(EngineContext* workspace, EngineView* view, std::string_view path, double* length);

// With the workspace and output object current: the area of the design's
// outer loops, that less its holes, and the cut length (the length of the
// loops' items), as partAreaAndLength (engine/layouts/design_extents.h)
// measures the whole design; the loops go to *loops when asked for (the
// caller's), else they are freed and the output object's highlight loops
// become the closed loops of the items of the workspace's current item type
// (gaps up to 0.254 closed): kind 22 for an outer loop, 23 for a hole, part
// 0. True when the outline closes.
bool enginePartAreaAndLength(EngineContext* workspace, EngineView* view, float* area, float* netArea,
                             float* cutLength, Item** loops);

}  // namespace engine
