#pragma once
// Dimensions as plain pieces for output: extension lines, the dimension line
// or arc in one or two parts, arrowheads (or ARROW items that carry them),
// diamond markers, the leader of a text standing off its line, and the text
// lines. explodeDimension is the services' dimension explosion, which the
// annotation explosion (engine/dimensions/annotation_explode) calls and
// which frees the item.
//
// Head modes: 0 outlined heads, 1 filled heads, 2 the dimension-line parts
// become ARROW items carrying the heads (no heads drawn as lines).
//
// Extension lines already drawn during an output are remembered per
// workspace (the newest 20), so that a later extension line along the same
// line stops where an earlier one begins and nothing is drawn twice. The
// output clears the record before and after it runs.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct DimFormatOverride;

inline constexpr int kExtensionLineRingSize = 20;

// Dimension flags (the head-size class's neighbour word): no arrowhead and
// no outer part at point 2 / point 1, a diamond marker at point 2 / point 1.
inline constexpr int16_t kNoHeadAtSecond = 1;
inline constexpr int16_t kNoHeadAtFirst = 2;
inline constexpr int16_t kDiamondAtSecond = 4;
inline constexpr int16_t kDiamondAtFirst = 8;
inline int16_t dimensionFlags(const DimensionItem& dim) { return dim.cleared[1]; }

// Set by the front end while a view is printed or shown in print preview:
// only then is the first extension line of a DISTANCE whose text stands at
// its second end drawn.
bool& devicePlotFlag();
// Set while the engine is asked to show dimensions in the units of a view
// that has units of its own, whatever the plot's target.
bool& dimensionViewUnitsFlag();

// The three explosions append their pieces to *out; the item stays the
// caller's. explodeDimension picks the one of the item's kind.
void explodeDistanceDimension(EngineContext* workspace, EngineView* view, DimensionItem* dim,
                              int32_t headMode, float width, Item** out);
void explodeAngleDimension(EngineContext* workspace, EngineView* view, DimensionItem* dim,
                           int32_t headMode, float width, Item** out);
void explodeRadialDimension(EngineContext* workspace, EngineView* view, DimensionItem* dim,
                            int32_t headMode, float width, Item** out);
void explodeDimension(EngineContext* workspace, EngineView* view, DimensionItem* dim, int32_t headMode,
                      float width, Item** out);

// The extension line from base toward far for arrow size g: drawn only when
// longer than g / 2 + 0.005; it starts at base (mode 2) or g / 4 before it,
// and is cut where an extension line already recorded for the workspace
// begins on the same line. A drawn line is recorded.
void clipExtensionLine(EngineContext* workspace, int mode, Point2D base, Point2D far, float g,
                       Point2D& start, Point2D& end, bool& drawn);
// Forgets the workspace's recorded extension lines.
void clearExtensionLineRing(const EngineContext* workspace);
// How many extension lines are recorded for the workspace.
int extensionLineRingCount(const EngineContext* workspace);

// ARROW items for a dimension-line part (head mode 2): head count 0 one
// headless item, 1 one item with its head at point, 2 (straight parts) two
// items from the middle with heads at both ends. point may be null.
void makeDimensionArrowItems(const SegmentGeom& segment, const Point2D* point, int16_t lineType,
                             int headCount, int16_t style, float size, float width, Item** out);
// Four line pieces (pen 2) forming a diamond of half-diagonal 0.17 |size|
// around point: bottom-right, right-top, top-left and left-bottom edges.
void makeDiamondMarker(Point2D point, float size, int16_t lineType, Item** out);

// The value (and the tolerances shown) from inches to millimetres for a
// factor above 1, else from millimetres to inches.
void convertDimensionUnits(DimensionItem& dim, float factor);
// A view's dimension units on a dimension: the value (and the tolerances)
// converted between inches and millimetres, the format in the view's inch
// or millimetre decimals and letter (fractions "F", "Q" and sixteenths kept,
// anything else decimal; the alternative letters with the view's switch),
// the other unit's format as the second format, the view's unit code and
// rounding.
void applyViewDimensionUnits(const EngineContext* workspace, const DimFormatOverride& units, DimensionItem& dim);

}  // namespace engine
