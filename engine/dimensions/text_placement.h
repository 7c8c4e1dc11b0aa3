#pragma once
// Where and how a text sits: the direction of a dimension's text line, the
// reading angle of a text laid along it, and how far a text block reaches
// along a direction.
#include <string_view>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/drawing/font_table.h"
#include "engine/geometry/text_upright.h"

namespace engine {

struct EngineContext;

// A new text item, the only item of *list (whatever the list held is freed):
// number 0, justification 6 (bottom left), the font number as its type code,
// the text packed, and its width and height measured in the font with the
// expansion as character spacing.
void makeTextItem(const FontMetrics* font, float expand, float widthScale, std::string_view text,
                  Point2D position, const TextPlacement& sizeAngleSlant, int16_t fontNumber,
                  Item** list);

// Call mode of placeTextItem that sets no status code.
inline constexpr int kQuietPlacement = 2;

// The head size class of a dimension: it scales the text size into the
// arrow unit.
inline int16_t dimensionHeadSizeClass(const DimensionItem& dim) { return dim.cleared[0]; }
// The text placement of a dimension: 0 centred on its position, 1 beside the
// dimension line, 2 at the second end.
inline int16_t dimensionTextPlacement(const DimensionItem& dim) { return dim.settings[2]; }

// Expands the dimension's text (its value field filled in) and measures it in
// the dimension's font into its text block; false, with "UITBUF", when the
// expanded text is longer than a dimension's text field.
bool measureDimensionText(EngineContext* workspace, DimensionItem& dim);

// Places a dimension's value text between or beside its arrows at points 1
// and 2: expands and measures the text into the dimension's text block and
// sets the two extents (offsets), the run of the dimension line from each
// arrow toward the text, negative when the arrow goes outside with a line of
// that length. A straight dimension passes a negative radius; an angular one
// the arc's centre, radius and the angles of points 1 and 2. A text that
// covers an arrow point or the line leaves "UITOVL", one too close to an
// arrowhead "UIAOVL", unless the call is quiet; a text too long for its field
// leaves "UITBUF". A placement that ends early keeps the previous extents.
void placeTextItem(EngineContext* workspace, DimensionItem& dim, int mode, Point2D centre,
                   float radius, float startAngle, float endAngle);

// After a transform: a value text turned a half turn reads upright again; a
// distance or angle dimension whose text is placed again successfully at
// angle 0 takes that placement (else it stays as it was, status cleared);
// for the other kinds the angle becomes 0 when the size exceeds
// |width - height|.
void uprightDimensionText(EngineContext* workspace, DimensionItem& dim);


// The angle, in (-pi, pi], of a text laid along the dimension's direction,
// turned half round where needed so that it reads left to right, or upwards
// when it stands within 5 degrees of vertical.
float parallelTextAngle(const DimensionItem& dim);

// How many units along v fit before the text block's edge is reached:
// 1 / max(|v . d| / width, |v x d| / height) with d the text's direction;
// 0 when the block has no width or height. A vector shorter than 1e-5
// (|x| + |y|) is taken as (1, 0).
float textScaleForDirection(Point2D v, const TextPlacement& block);

}  // namespace engine
