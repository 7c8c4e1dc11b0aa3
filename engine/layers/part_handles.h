#pragma once
// The nine handle points of a canvas part's box, numbered like a telephone
// keypad with y growing upward (1 top left, 5 centre, 9 bottom right; the
// corners are 1, 3, 7 and 9), the part corner nearest to a point, and a new
// part's box placed beside a corner of another part together with the
// anchor text that places it there in a logged command.
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;

// Handle k of the box; (0, 0) for a void box. Numbers outside 1..9 still
// name a point of the box (0 the top centre, 10 the middle left).
Point2D boxHandlePoint(const BoundingBox& box, int k);

// The corner handle (1, 3, 7, 9) of another part nearest to p, among the
// parts 1 .. partCount - 1 other than excludedPart with a cached box; while
// the current part is of type 0 or 1 output, layout and document-plot parts
// are passed over. Ties keep the lower part and the earlier handle. False,
// with part and handle -1 and point (0, 0), when there is none.
bool findNearestPartCorner(EngineContext* workspace, Point2D p, int excludedPart, int& part, int& handle,
                           Point2D& point);

// A number written for command text with its leading blanks, the zeros
// after its decimal point and a bare point taken off ("  12.500" gives
// "12.5", "3.000" gives "3"); a text without a point keeps its zeros.
std::string trimNumberText(std::string text);

// A length for command text: divided by the unit scale, "%5.3f" below a
// scale of 10 else "%7.5f", trailing zeros and a bare point removed, "*#M"
// or "*#I" appended; "-" before a negative value and, with withSign, "+"
// before any other.
std::string formatSignedLength(float value, float unitScale, bool withSign);
// The same in the workspace's unit (its unit factor; 1 without a
// workspace).
std::string formatCommandLength(const EngineContext* workspace, float value, bool withPlus);

// The box of a W x H part beside the corner of the neighbour's box nearest
// to p, the gaps Gx and Gy away; flipX (flipY) when the new box runs left
// (down) from its anchor. With anchorText, the anchor as a coordinate
// relative to that corner handle of the neighbour.
struct CornerPlacement {
  BoundingBox box;
  bool flipX = false;
  bool flipY = false;
};
CornerPlacement placeBesidePartCorner(Point2D p, const BoundingBox& neighbourBox, int neighbour, float w,
                                      float h, float gx, float gy, float unitScale, std::string* anchorText);

}  // namespace engine
