#pragma once
// Keeping dimensions right while the design around them changes: the live
// re-layout of a dimension tool's drag, dimension texts kept level after a
// transform, re-measuring after a unit change; and the small set-ups the
// dimension commands and the drawing import share (an ANGLE from its two
// legs, the ends of an imported angle's arc, the default number format).
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct SectionCursor;
struct BoundingBox;

// The ANGLE through its two legs: point 1 and point 2 lie on the legs on
// entry, each leg running along its normal turned by a quarter turn
// counterclockwise. The vertex is where the legs cross; the arc's radius is
// leg 1's reach (leg 2's when only leg 2 was given as a line), at least 4.4
// text sizes (the extension lines then start at the vertex); the value is
// the angle between the legs in degrees. "UIDZER" for parallel legs.
void angleDimensionFromDirections(float textSize, Point2D normal1, Point2D normal2, bool leg1, bool leg2,
                                  bool leg2AxisAligned, DimensionItem& dim);

// An imported ANGLE: the arc ends at radius along the two unit leg
// directions from the vertex, the extension ends kept half a text size off
// them; the legs' polar angles in [0, 2 pi) (pi/2 for a direction shorter
// than 1e-6). Returns angle 2.
float placeAngleArcEnds(DimensionItem& dim, Point2D vertex, float radius, Point2D leg1, Point2D leg2,
                        float* angle1, float* angle2);

// The workspace's default number format of dimension values: decimal (the
// metric decimals; "." with the alternative letters, else "D") when the
// dimension unit scale is within 0.005 of 1, else the letter of the style's
// format code with the inch decimals. Width is always 0.
void defaultDimensionFormat(const EngineContext* workspace, char* letter, int16_t* decimals, int16_t* width);

}  // namespace engine
