#pragma once
// Dimensions under a transform (transformDimension, declared with the item
// transforms), and measuring a dimension again from its defining points.
#include "engine/base/item.h"
#include "engine/geometry/transform.h"
#include "engine/sections/transform_items.h"

namespace engine {

struct EngineContext;

// Measures the dimension again from its defining points and the position of
// its value text: a distance moves its two points to the level of the text, an
// angle moves its legs' points to the text's distance from their crossing, a
// radius or diameter measures from its second to its fourth point. The value
// (but an angle's) is given in the dimension's unit; the value text is then
// expanded, measured and placed again: a distance and an angle between or
// beside their arrows, a radius or diameter whose leader starts off the
// centre by putting its first point at the text (text placement 1) or half
// the text's extent beyond it. The status is left blank.
// A length is measured at the scale (that of the detail section the
// dimension lies in; 1 elsewhere).
void remeasureDimension(EngineContext* workspace, const DimensionItem& source,
                        DimensionItem& dim, float measureScale = 1.0f);

// The dimension's value, a measured length, becomes factor times the value
// in the dimension's unit.
void rescaleTextSize(const EngineContext* workspace, DimensionItem& dim, float factor);

// Divisor from design units to a dimension's unit code: inches for 1, 3, 5
// and 7, the dimension unit scale for 0 (the workspace's text unit, else its
// unit factor; 1 without a workspace), millimetres otherwise.
float dimensionUnitDivisor(const EngineContext* workspace, int16_t unitCode);

}  // namespace engine
