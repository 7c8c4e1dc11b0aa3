#pragma once
// Clipping filled areas to a window. A fill area is a SECTION item of class
// 10 or more whose line type lies in 1000..1999; each closed outline of it is
// a fill piece: a SECTION item of class 20 named "P" and its number, holding
// the outline's lines, arcs and Beziers and ending with an END item.
//
// Clipping a fill's outlines to a window is not enough: the cut outlines are
// closed again along the window's border, so the clipped fill stays a closed
// area inside the window; a window wholly inside the fill becomes the
// window's rectangle. The lists made here are owned by the caller.
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {

// Line type of the border segments that close a clipped fill (14 while the
// DUPlicate command runs).
inline constexpr int16_t kBorderLineType = 215;
inline constexpr int16_t kBorderLineTypeDuplicate = 14;
inline constexpr int16_t kFillAreaClass = 10;
inline constexpr int16_t kFillPieceClass = 20;
// A point within this of an edge is on it; a point on no edge is also taken
// within the second tolerance.
inline constexpr float kBorderTolerance = 0.005f;
inline constexpr float kBorderSecondTolerance = 0.01f;

// The window's edge a point lies on: 1 bottom, 2 right, 3 top, 4 left, 0 none
// (edges tested in that order).
int borderEdgeOf(Point2D p, const BoundingBox& box);
// The distance along the border from the corner (xmin, ymin), counter-
// clockwise; -1 for a point on no edge.
float perimeterPosition(float x, float y, const BoundingBox& box);

// The pieces of a line, arc or Bezier that lie inside the box, in order
// along the item, appended to *out as new items of the same attributes.
// Other kinds give nothing.
void clipItemToBox(const Item& item, const BoundingBox& box, Item** out);

// The winding test of a point against the closed outlines of a list: 0 on
// an outline (within the tolerance), 1 inside, 2 outside, 3 no lines.
int classifyPointInOutlines(Point2D p, const Item* list, float tolerance);
// The signed area enclosed by the items (positive counter-clockwise).
double itemListSignedArea(const Item* list);

struct BorderClosing {
  int16_t borderLineType = kBorderLineType;
  // The outlines run clockwise (a mirrored transform): they are reversed
  // before they are closed.
  bool mirrored = false;
};

// Closes clipped outline pieces along the window's border. The items of
// `collected` (owned, consumed) are cut into chains where one does not start
// where the previous ended; chains are joined, and then joined into loops
// counter-clockwise along the border. Returns the closed loops in order.
std::vector<ItemListPtr> closeAlongBorder(Item* collected, const BoundingBox& box, const BorderClosing& how);

// The window's outline as border segments: from (xmin, ymin) through the
// four corners counter-clockwise back to it.
ItemListPtr windowOutline(const BoundingBox& box, int16_t lineType);

// The header of fill piece n of a fill of the line type ("P" and n, padded
// with blanks to ten characters; item number n).
SectionItem* newFillPiece(int16_t n, int16_t lineType);

// The closed area formed by the items of the list (after the transform)
// clipped to the box, as a flat fill area: a header "TEST" (line type 1000,
// class 10), the pieces each with its header and END item, and an END item.
// When nothing of the outlines lies in the box but the box's centre lies
// inside the area, the area holds the box's outline (line type 14) with no
// piece header; when neither, the result is null.
ItemListPtr clipAreaToBox(const Transform2D& transform, const BoundingBox& box, const Item* list);

// Keeps only the fill sections (class 10 or more) of a flat list with the
// items and END items that belong to them, each section set to class 10 and
// the line type; everything else is freed.
void keepFillPieces(int16_t lineType, Item** list);

}  // namespace engine
