#pragma once
// The outer outline of a design, or of one canvas part: the closed contour of
// its cutting lines without inner cut-outs and creases, found by a ladder of
// growing gap tolerances (real designs overlap, leave nicks and end curves a
// hair apart), then a retry over every item kind, and as the last resort the
// largest closed loop. The canvas keeps one outline per part in its parts
// table; layouts measure and check placements with it.
//
// An attempt at gap g closes the candidate lines into loops with gaps of up
// to g bridged and takes the largest outer loop as the outline. It is
// accepted when its |area| is at least 0.005 x its length and at least the
// minimum area (a sixteenth of the design's box); the first accepted outline
// that also spans the candidates' box (within 1% + 0.01 of each side) ends the
// search. When the first attempts find nothing, the candidates are checked
// once for overlaps and crossings with one another (0.005: duplicates go,
// overlaps are trimmed, crossings split) before the larger gaps are tried.
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {

struct EngineContext;

struct ItemTreeNode;

// A counter layout's outline is searched in the items the engine's services'
// selection gathers (OutlineSelectionBuilder,
// engine/context/engine_services.h): the scan and the overlap check stand
// above this folder.

// The smallest design that has an outline (box width and height).
inline constexpr float kSmallestOutlinedDesign = 5.0f;

// The gap tolerances of the first pass, in order: with an extra tolerance
// above 0.005, 0.0127, 0.02, 0.127, 0.79375, 1.5875, 2, 2.5, 3 with the extra
// one before the first value above it (after 3 when above 3; not at all when
// it equals one of them); without, 0.127, 1.5875, 0.79375, 0.0127, 0.02.
std::vector<float> outlineGapLadder(float gapTolerance);

// The outer outline of the workspace's design (part <= 0) or of canvas part
// `part`, counterclockwise, cleaned (pieces below 0.005 dropped, continuing
// pieces merged, a repeat at the closing point removed), in *outline (null
// when none). With cutsAsType1 line type 99 counts as cutting and comes back
// as line type 1; placement (may be null) moves the candidates first;
// gapTolerance (0: none) is one more tolerance to try. A design narrower or
// lower than 5 gives no outline and a blank status; an outline enclosing less
// than a sixteenth of the design's box is refused with "UINPTH". True when an
// outline came back.
bool extractDesignOutline(EngineContext* workspace, int part, bool cutsAsType1, const Transform2D* placement,
                          float gapTolerance, Item** outline);

// extractDesignOutline of the part with cutsAsType1; false (blank status, null
// outline) when there is none.
bool collectPartElements(EngineContext* workspace, int part, float gapTolerance, Item** outline);

// Fills the part's outline cache slot when it is empty: its outline, else
// (with boxFallback) the rectangle of the part's box in four lines of line
// type 1 unless the box is void or wider than 1e10. The status is left blank.
void ensurePartOutline(EngineContext* workspace, int part, bool boxFallback);
// Empties the part's cache slot.
void dropPartOutline(EngineContext* workspace, int part);
// The signed area of the part's cached outline (made without fallback); 0
// without one.
double partOutlineArea(EngineContext* workspace, int part);
// The box of the part's cached outline (made without fallback); true when it
// is not empty.
bool partOutlineBox(EngineContext* workspace, int part, BoundingBox* box);

// The centroid of the outline of the whole design (arcs taken as chords that
// stray at most 0.5 from them); a copy of the outline in *outline when asked.
// False, with the centroid (0, 0), when there is no outline or it encloses
// 0.01 or less.
bool designOutlineCentroid(EngineContext* workspace, Item** outline, Point2D* centroid);

struct ItemFilter;
// Copies of the lines, arcs and curves below root (of canvas part `part`
// alone when it is above 0) that pass the filter (null: every kind but
// construction items), under the transform, in walk order. The status is
// left blank.
Item* collectDesignPaths(EngineContext* workspace, ItemTreeNode* root, int part, const ItemFilter* filter,
                         const Transform2D& t);

// The box of the lines, arcs and curves of a list.
BoundingBox pathListBox(const Item* list);

// Four lines of line type 1 round the box, counterclockwise from its lower
// left corner.
ItemListPtr boxToItemList(const BoundingBox& box);

}  // namespace engine
