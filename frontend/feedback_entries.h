#pragma once
// The engine's side of the feedback drawing of the user interface: the
// conversions that turn items the window cannot draw straight into items it
// can (outlines at a distance, the drawable parts of texts and dimensions,
// the outlines of images and file windows, the pieces of a bridged line),
// the sampling of Bezier curves and the geometry the drawer asks about
// (end points, arrow arcs, text boxes in plot units).
//
// Ownership: the items passed in stay the caller's; every list written to
// an out slot is new and belongs to the caller, who frees it with
// freeItemList. An out slot is always set (null when there is nothing).
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct DeviceArea;
struct EngineContext;
struct EngineView;

// The outline of the LINE items (lines and arcs) of the list at the
// distance: each one offset to both sides, the two offsets joined at the
// ends, so that the item is drawn round at that distance. Other kinds are
// left out.
void engineOutlineItems(float distance, const Item* items, Item** out);

// The drawable parts of a TEXT or dimension item (kinds 3 and 5-8): line
// items and one TEXT item per text line. False, with *out null, when the
// item is of another kind or the engine cannot break it up.
bool engineItemToParts(EngineContext* workspace, EngineView* view, const Item* item, Item** out, int includeFlag);

// The closed outline of an image's or a file window's extent, as four lines.
// False, with *out null, for an item of another kind.
bool engineImageToItems(EngineContext* workspace, EngineView* view, const Item* item, Item** out, int includeFlag);
bool engineFileWindowToItems(EngineContext* workspace, EngineView* view, const Item* item, Item** out,
                             int includeFlag);

// The pieces of a LINE item between its bridges (a line without bridges
// gives a copy of itself). False, with *out null, for another kind.
bool engineExplodeLine(const Item* item, Item** out);

// The number of straight segments that follow a BEZIER item within the
// tolerance (at least 1; 1 for another kind or a tolerance that is not
// positive), and the point at the parameter t (0..1) of the curve.
int engineBezierSegments(float tolerance, const Item* item);
Point2D engineBezierPoint(const Item* item, float t);

// The start and end point of a line, arc, Bezier curve, arrow or dimension;
// false for other kinds.
bool engineItemEndPoints(const Item* item, Point2D& start, Point2D& end);

// The centre and radius of a curved arrow (sweep not 0); false for a
// straight one.
bool engineArrowArc(const Item* item, Point2D& centre, float& radius);

// A text part's box in plot units of the device area (x1 <= x2, y1 <= y2,
// y upwards), its anchor in plot units, its direction (radians, on the
// device) and its size (character height) in plot units, and its text. False for an item
// that is not a text or has no text.
struct TextPartBox {
  float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
  Point2D anchor;
  float angle = 0.0f;
  float height = 0.0f;
  std::string text;
};
bool engineTextPartBox(const DeviceArea& area, const Item* item, TextPartBox& out);

}  // namespace engine
