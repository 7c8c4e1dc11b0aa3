#pragma once
// Keeping dimensions right while the design around them changes: the live
// re-layout of a dimension tool's drag, dimension texts kept level after a
// transform, re-measuring after a unit change; and the small set-ups the
// dimension commands and the drawing import share (an ANGLE from its two
// legs, the ends of an imported angle's arc, the default number format).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct SectionCursor;

// Modes of relayoutDimensionsForDrag.
inline constexpr int kDragMoveText = 1;
inline constexpr int kDragMoveLine = 2;
inline constexpr int kDragAlignExtensions = 3;
inline constexpr int kDragTextPositionOnly = 4;

// The dimensions of the selection (a list of item copies, not changed)
// laid out again for a dimension tool's drag to the point: their texts
// moved to it (mode 1, laid out with the line through the text), their
// lines through it (2), their extension lines aligned to it (3: DISTANCE,
// ANGLE and RADIUS; a DIAMETER stays as it was) or only the text position
// set (4). The laid-out copies are appended to *out (the caller's); other
// items are left out. angle out: in mode 3, when every aligned dimension
// runs parallel (|dot| of 0.9999 at least) to the first, the polar angle of
// the first one's direction in [0, 2 pi), else 1e10. Returns the last
// alignment offset (0 outside mode 3). Leaves no status.
float relayoutDimensionsForDrag(EngineContext* workspace, const Item* selection, Point2D point, int mode,
                                Item** out, float* angle);
// The extension lines of a DISTANCE or ANGLE moved to reach the point's
// offset along them (at least half the text size); returns that offset, 0
// for other kinds (unchanged).
float alignDimensionExtensions(EngineContext* workspace, DimensionItem& dim, Point2D point);

// After a transform T of the items first..last of the cursor's section:
// every dimension whose text read horizontally before the transform (the
// text direction turned back through T's linear part has x above 0.99, or
// below -0.99 under a mirroring T) gets angle 0 and is laid out again.
// Nothing for an identity linear part; external sections are not entered.
void keepDimensionTextsLevel(EngineContext* workspace, const Transform2D& t, const SectionCursor& cursor,
                             int16_t first, int16_t last);

// After the workspace's unit changed: DISTANCE, RADIUS and DIAMETER items of
// unit code 0 measured again (at the scale of the detail they lie in) in
// the new unit with the default number format, laid out and put back; the
// changed areas (boxes grown by 0.005) merged into the regions. Stroke
// groups, sections of class 11 or 992 and external sections are not
// entered. Whether any dimension was re-measured.
bool remeasureDimensions(EngineContext* workspace, std::vector<BoundingBox>* regions);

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
