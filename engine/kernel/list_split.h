#pragma once
// Splitting item lists and items: a list in two at a point of one of its
// items (the parts are new lists of copies, the caller frees them; the pieces
// of a cut line keep the bridges that still fit on them), an item of a list
// at a point, an item at a table of crossings, the two ends of an item set
// exactly, the items of a list ordered along a reference list, and the
// operations on open path pieces that come before closing them into loops:
// merging pieces that overlap, adding joined copies, and taking the stretch
// of a piece between two points. Items are lines, arcs and Beziers.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/kernel/loop_queries.h"

namespace engine {

// Splits at parameter t of the item (an item of the list) whose point p is:
// *first gets copies of the items before it and its piece up to t, *second
// its piece from t and copies of the items after it. When p coincides with
// the item's start the item goes whole to the second part, with its end
// whole to the first; so either part is null when p is the list's start or
// end. The list is not changed.
void splitListAtItem(const Item* list, Point2D p, const Item* item, float t, Item** first, Item** second);
// Splits *list at its point nearest to p (nearestItemAndParameter): the old
// items are freed, *list gets the first part and the second is returned.
// Null, with nothing changed, for a null reference or an empty list.
ItemListPtr splitListAtPoint(Point2D p, Item** list);

// Sets the item's ends exactly: a line's length follows; an arc is refitted
// about its centre (a nearly straight one becomes a line first, one whose
// ends meet becomes a line keeping its length). Beziers take both ends, a
// construction item its anchor.
void setItemEnds(Point2D start, Point2D end, Item& item);
// Makes an item of the list (lines and arcs, p within 0.01 of it) end at p:
// the item when p lies at its end, the item before (the list's last for the
// first) when p lies at its start, else the item cut there (its second part
// linked after it). Null when p lies on no item.
Item* splitItemAtListPoint(Item* list, Point2D p);

// Swaps the two parameters of every crossing, then sorts them by the first
// (stable: equal values keep their order).
void swapAndSortHits(CurveHit* hits, int count);
// The most crossings one item is split at; a larger table is refused.
inline constexpr int kMaxSplitHits = kMaxCurveHits;
inline constexpr int kSplitTableFull = -1;
// Splits the item in place at the crossings (sorted, the parameter along this
// item first; a negative count means none): the item keeps the first piece
// and copies linked after it hold the others, each with its ends set exactly
// to the cut points. Crossings within 0.005 of a line's or arc's ends and
// ones at the point of the cut before are passed over (of two at one point
// the later parameter wins above 0.5). Mark mode 0 none, 1 always, 2 only
// when really split: the pieces' line types below 2767 are raised by 30000.
// A line's bridges are shared out over its pieces. Returns the number of
// pieces (1: not split), or kSplitTableFull with the item unchanged when the
// table holds more than kMaxSplitHits crossings.
[[nodiscard]] int splitItemAtHits(const CurveHit* hits, int count, int markMode, Item& item);
// The same without bridges; the mark sets the pieces' pen to 2 when the item
// was really split.
[[nodiscard]] int splitItemAtHitsPlain(const CurveHit* hits, int count, int markMode, Item& item);

// Reorders the list's items by where their midpoints lie along the reference
// list (stable).
void sortItemsAlongList(const Item* reference, Item** list);

// Merges pieces that overlap within x: one lying along another is dropped,
// two that overlap at their ends become one, and the scan starts again after
// every merge. The pieces' start and end points are their items' ends
// afterwards.
void mergeOverlappingPieces(float x, PathPiece** pieces);
// For each piece present at the call, the first later one that starts or
// ends on it (or it on that one, within 0.005) gives a joined copy appended
// at the end of the list.
void addJoinedPieces(PathPiece** pieces);
// Finds from `search` on the first piece that passes q (within 0.02, not at
// its end) and p, or the start of a piece of `first`; inserts after it a new
// piece holding its stretch from q to that point (a straight line when none
// is left) and returns it in *piece, the matched piece in *previous. A
// piece that already runs from q to the point is itself the stretch.
// Without a match: *found false, *piece null, *previous the last piece passed.
void extractPieceStretch(const PathPiece* first, PathPiece* search, Point2D p, Point2D q, bool* found,
                         PathPiece** piece, PathPiece** previous);

}  // namespace engine
