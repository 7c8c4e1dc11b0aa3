#pragma once
// Dimensions under a transform, and measuring a dimension again from its
// defining points.
#include "engine/store/item.h"
#include "engine/store/transform.h"

namespace engine {

struct EngineContext;

// The destination takes the source's dimension fields with the four defining
// points mapped, the offsets and a positive width scaled and the value text's
// placement transformed (its size kept positive). With a workspace, the
// dimension is measured again when asked or when the transform scales the
// axes unequally. When the current view keeps texts readable, the value
// text is then turned upright. Source and destination may be the same item.
void transformDimension(EngineContext* workspace, bool remeasure, const DimensionItem& source,
                        const Transform2D& t, DimensionItem& dest);

// Measures the dimension again from its defining points and the position of
// its value text: a distance moves its two points to the level of the text, an
// angle moves its legs' points to the text's distance from their crossing, a
// radius or diameter measures from its second to its fourth point. The value
// (but an angle's) is given in the dimension's unit; the value text is then
// expanded, measured and placed again: a distance and an angle between or
// beside their arrows, a radius or diameter whose leader starts off the
// centre by putting its first point at the text (text placement 1) or half
// the text's extent beyond it. The status is left blank.
void remeasureDimension(EngineContext* workspace, const DimensionItem& source,
                        DimensionItem& dim);

// The dimension's value, a measured length, becomes factor times the value
// in the dimension's unit.
void rescaleTextSize(const EngineContext* workspace, DimensionItem& dim, float factor);

// Divisor from design units to a dimension's unit code: inches for 1, 3, 5
// and 7, the workspace's text unit for 0 (1 without a workspace),
// millimetres otherwise.
float dimensionUnitDivisor(const EngineContext* workspace, int16_t unitCode);

}  // namespace engine
