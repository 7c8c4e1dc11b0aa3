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
#include "engine/base/tolerances.h"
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
inline constexpr float kBorderTolerance = kPointTolerance;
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
  // The window lies inside the fill's box. While it does not, an outline
  // that would reach its next entry only round three or four corners runs
  // the wrong way round (clockwise) and is reversed instead.
  bool windowInsideFill = true;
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

// What an item walk keeps while it clips the fills it walks: the clipped
// outline of the current piece, the fill's own outlines (for the test of a
// window wholly inside it), what finished pieces produced and what is being
// handed out. Every list is owned here.
struct FillClipState {
  ItemListPtr collected;    // the current piece's clipped outline so far
  ItemListPtr fillOutline;  // the current fill's lines and Beziers, unclipped
  ItemListPtr output;       // pieces finished for the current fill
  ItemListPtr handOut;      // produced items still to be handed out
  ItemListPtr pending;      // other items met inside the fill, handed out after it
  ItemListPtr header;       // a copy of the fill section's header
  BoundingBox window;       // the clip window, in the items' coordinates
  bool clipping = false;    // lines, arcs and Beziers are cut to the window
  float tolerance = 0.0f;   // the walk's clip tolerance
  int16_t lineType = 0;     // the current fill's line type
  int16_t fillDepth = 0;    // the depth at which fills begin
  int16_t depth = 0;        // the depth of the items stepped so far
  int16_t depthLimit = 0;
  bool insideFill = false;  // a fill piece has begun
  bool fillClip = false;    // pieces are closed along the window's border
  bool active = false;      // beginFillClip ran and the walk clips fills
  BoundingBox fillBox;      // the fill section's box, grown by its width
  bool fillBoxKnown = false;
  int16_t pieceCount = 0;   // pieces numbered 1, 2, ... per clipping run
  int16_t borderLineType = kBorderLineType;
  ItemKind lastKind = ItemKind::End;  // kind of the last item handed out
};

// Finishes the current piece of a clipped fill into state.output. With
// fill-clip on, outlines made only of border segments or hidden lines (line
// type 98 or more) are dropped, and with the whole-window switch the
// window's rectangle takes their place; when nothing was collected, the
// window's rectangle becomes the piece with the whole-window switch, the
// fill's box containing the window and the window's centre inside the
// fill's outlines; otherwise the outline is closed along the border.
// With fill-clip off, the collected items get a piece header and an END.
// mirrored: the outlines run clockwise and are reversed first.
void closePiece(FillClipState& state, bool wholeWindow, bool mirrored);

// Clips every item of the list to the box, except the items inside fill
// areas (from a fill section to its END), which stay as they are.
void clipItemsOutsideFills(const BoundingBox& box, Item** list);

// Keeps only the fill sections (class 10 or more) of a flat list with the
// items and END items that belong to them, each section set to class 10 and
// the line type; everything else is freed.
void keepFillPieces(int16_t lineType, Item** list);

}  // namespace engine
