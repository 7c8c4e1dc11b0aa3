#pragma once
// The view's markers on the screen: soft coloured areas round the items a
// die-making command wants the user to see, pointers along an item, and
// items drawn plainly on top. Every colour passes the background contrast
// rule before use; the first area drawn is filled twice.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "pal/win_types.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;
struct PlotContext;
struct ViewMarkerEntry;

// The distance of a marker's area from its items on the plot (divided by the
// placement's scale for section lengths).
inline constexpr float kMarkerDistance = 1.16f;
// Marker kinds with a meaning of their own.
inline constexpr int16_t kMarkerPointer = 16;
inline constexpr int16_t kMarkerPlainItems = 21;
// The pen of plainly drawn marker items.
inline constexpr int32_t kMarkerItemPen = 5;

// The fill colour of a marker before the contrast rule: by its kind, the
// second type code of its first item (a line's pointage) and, for the
// kinds without a colour of their own, the length of its items against d.
pal::COLORREF markerColour(const ViewMarkerEntry& entry, float d);

// True when the outline's x-range does not cover the box's x-range within 2
// percent of the box's width.
bool outlineMissesItem(const BoundingBox& box, const Item* outline);

// The closed outline round the entry's items at distance d (section
// lengths; a new list the caller owns, null when none): kinds 20, 22 and 23
// (and a distance that is not positive) give a copy of the items; short items get a wider distance, tiny ones a
// circle; items too fine to offset are offset at ten times their size.
Item* markerOutline(const ViewMarkerEntry& entry, float d);

// The pointer of a kind-16 marker along the item's start tangent: a closed
// outline of straight lines (line type 14). With code 3 and a short item the
// pointer reaches beyond the item's end and *second receives the same shape
// turned half a turn about the item's midpoint; otherwise *second is null.
Item* pointerOutline(int code, const Item& item, float d, Item** second);

// Draws the markers of the view's list in order through the placement on
// the screen: areas cut to the clip box and filled, then the kind-21 items
// clipped with kMarkerItemPen. Answers the count of areas filled.
int drawViewMarkers(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement);

}  // namespace engine
