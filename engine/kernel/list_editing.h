#pragma once
// Small structural edits of plain item lists: reversing items, splitting an
// item or a list at a point, making a closed list start elsewhere, dropping
// items of a line type, splitting wide arcs, ordering items from left to
// right, shaping a profile for nesting, closed quadrilaterals, and setting the
// line type, pointage and marker byte of every item of a list.
//
// Everything works in place on singly linked lists (engine/geometry/
// item_list.h). New items are copies of list items; removed items are freed.
// A line or arc runs from its start to its end, a Bezier from its first to
// its last control point, an arrow from its first to its second point.
// Reversing a whole list is reverseItemList (engine/drawing/bevel_lines.h).
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;

// Line type and code of a wide arc that splitWideArcs leaves whole.
inline constexpr int16_t kUnsplitArcLineType = 102;
// Line type of the bridge lines that join a hole to its outline.
inline constexpr int16_t kHoleBridgeLineType = 99;

// --- direction ---
// A line or arc is reversed with its bridges, a Bezier's control points run
// backward, an arrow swaps its points and negates its sweep; other kinds stay.
// Returns the item's kind.
ItemKind reverseItem(Item& item);
// Reverses the order of a linked list and each item in it (reverseItem).
void reverseItemChain(Item** list);
// A line or arc as reverseItem; any other item is taken as a Bezier.
void reverseCurveItem(Item& item);
// Reverses the order of four consecutive points.
void reverseFourPoints(Point2D points[4]);

// --- splitting and rotating ---
// A copy of the line or arc is linked after it; the item then ends at p and
// the copy starts there, both renormalised.
void splitItemAtPoint(LineItem& item, Point2D p);
// As splitItemAtPoint, except nothing when p coincides with an end.
void splitItemAtPointUnlessEnd(LineItem& item, Point2D p);
// Cuts the list at its point nearest to p and makes it start there: the part
// from p to the old end comes first, then the part from the old start to p.
// The old items are freed. Nothing for an empty list.
void splitListAtNearestPoint(Point2D p, Item** list);
// The list starts at the item (which must be in it): the items before it move,
// in order, behind the old last item. Nothing for null or the first item.
void rotateListStart(Item* item, Item** list);
// Unlinks and frees every item, of any kind, with the line type.
void dropItemsOfLineType(int16_t lineType, Item** list);
// Splits at their midpoints, pass after pass, the arcs that turn through more
// than maxSweep, whose line type is not 102 and which are longer than a fifth
// of the engine's split length.
void splitWideArcs(float maxSweep, Item* list);

// --- ordering and profiles ---
// Items running leftward are reversed; then the items are ordered by start x
// (a stable sort).
void sortItemsLeftToRight(Item** list);
// On a profile of lines and arcs running left to right: items ending within
// 0.005 of a are dropped from the front (one always stays), and the first
// start moves to x = a; the same at the back for b.
void trimProfileEnds(Item** profile, float a, float b);
// Makes the profile usable as the lower edge of a shape: wide arcs split,
// the ends trimmed (with trim), and each overhang where the profile turns back
// cut off by a vertical piece; then merged (with merge) or cleaned of lines
// shorter than 0.005.
void makeMonotoneProfile(Item** profile, bool trim, bool merge, float a, float b);
// The closed list p0-p1, p1-p2, p2-p3, p3-p0 of straight lines (line type
// 14), always counterclockwise.
void makeQuadrilateral(Point2D p0, Point2D p1, Point2D p2, Point2D p3, Item** out);

// --- attributes ---
// Every item gets the line type and pointage; with clearMarker its marker
// byte becomes 0. Lines and arcs get their bridge data laid out plainly again.
void setListLineType(Item* list, int16_t pointage, int16_t lineType, bool clearMarker);
void setListLineTypeClear(Item* list, int16_t pointage, int16_t lineType);
// As setListLineType, but items of line type 99 keep their type, pointage and
// marker (their bridge data is still laid out again).
void setListLineTypeKeep99(Item* list, int16_t pointage, int16_t lineType, bool clearMarker);
// The three values on every item, nothing else.
void setListAttributes(Item* list, int16_t pointage, int16_t lineType, uint8_t marker);
// The marker byte of every line, arc and Bezier.
void setListItemFlag(Item* list, uint8_t marker);
// The bridge data of every line and arc laid out plainly again.
void refreshListGeometry(Item* list);
// Every line and arc gets the bridges of the workspace's automatic bridging.
void refreshListBridges(EngineContext* workspace, Item* list);

}  // namespace engine
