#pragma once
// Flat outlines of 3D hardware and the small tests the hardware analysis
// runs on them: the feature edges of a mesh seen along its y axis, an
// outline traced by rolling a circle around a set of lines, the placement of
// a rendered picture over a design's box, whether an outline falls short of
// a box, a span copied out of a closed list, and the facing of two items
// that run side by side as the two faces of a strip of material.
//
// Lists are item lists of lines and arcs; the caller owns every list these
// return. Line types are used as temporary marks: line type 20 marks the
// closing line a trace adds.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {
struct ImageItem;
struct Item;
}  // namespace engine

namespace fold {

struct Mesh;

// The geometry of a line or arc item; null for other kinds and null.
const engine::SegmentGeom* lineGeometry(const engine::Item* item);
// The box of the list's items.
engine::BoundingBox listBoxOf(const engine::Item* list);
// The unit direction of travel at the segment's start.
engine::Point2D startDirection(const engine::SegmentGeom& s);

// The line type of the line that closes a traced outline.
inline constexpr int16_t kTraceClosingLineType = 20;

// The lines, in the plane of the vertices' x and z, along which a mesh seen
// along its y axis shows an edge: an edge shared by two polygons when it is
// longer than 0.005 and either polygon stands nearly edge-on to y (|n.y|
// below 0.06) or the two face opposite ways in y (added once from each
// side); a polygon with no such neighbour lying nearly edge-on (|n.y| below
// 0.08) adds its edges longer than 0.05. Null for an empty mesh.
[[nodiscard]] engine::Item* meshFeatureEdges(const Mesh* mesh);

// An outline traced by rolling a circle of the radius along the lines from
// the end point of greatest x, starting upwards: each step crosses the
// lines with the circle ahead and to the right and follows the crossed
// item, up to the crossing back near the start, the circle growing (1.1, 1.25, 1.5, 1.75, 2, 0.2, 0.4, 2.25, 2.5,
// 3.6, 5 times) while no crossing is found; `tight` follows the lines more
// closely. A trace that ends away from its start is closed by a line of
// line type 20. Null when the list has no line.
[[nodiscard]] engine::Item* traceOutlineWithCircle(const engine::Item* list, float radius, bool tight);

// The nearest crossing of the circle of the radius about the point, run
// counterclockwise from point + radius x direction, with the lines of the
// list: the crossed item, *reversed whether its end farther from the point
// is its start (the trace follows it that way), and the crossing point. Null when nothing crosses, or when two
// items of unlike direction (|dot| below 0.96) cross within 0.01 of each
// other.
const engine::Item* probeNearestCrossing(const engine::Item* list, engine::Point2D point, float radius,
                                         engine::Point2D direction, bool* reversed, engine::Point2D* crossing);

// The scale of a picture `pixelWidth` pixels wide rendered over a box
// running from x0 to x1: floor(pixelWidth x 25.4) / floor(x1 - x0), clamped
// to 1..10; a box narrower than one unit gives 10.
[[nodiscard]] int outlineImageScale(int32_t pixelWidth, float x0, float x1);
// Places a picture rendered of a 3D box (seen along y) over the box's x and
// z ranges: corners (x0, z0), (x1, z0), (x0, z1), (x1, z1), both scale
// values outlineImageScale, the placement the identity moved to (x0, z0).
void placeOutlineImage(engine::ImageItem* image, const engine::Box3D& box);

// True when the list has no last item, ends with a line of line type 20
// longer than 2, or its box stays more than 0.2 inside the box on any side.
[[nodiscard]] bool listFallsShortOfBox(const engine::BoundingBox& box, const engine::Item* list);

// Copies of the items after `from` up to, not including, `to` (wrapping
// from the list's end to its start), closed by a straight line from `to`'s
// start to `from`'s end in the line type and pen of the last copy. An empty
// list (null) when `to` follows `from`; null too when an argument is
// missing.
[[nodiscard]] engine::Item* copyListSpan(const engine::Item* list, const engine::Item* from, const engine::Item* to);

// Whether item B faces item A at the distance: B's ends projected onto A
// (A's end onto B where B's start falls beyond A's end, A's start onto B
// where B's end falls before A's start) lie e and f off; with a positive
// distance both within the tolerance of it, else within the tolerance of
// each other; and the two run opposite ways (start tangents' dot below
// -0.9). *mean gets (e + f) / 2.
[[nodiscard]] bool facingAtDistance(const engine::Item* a, const engine::Item* b, float distance, float tolerance,
                                    float* mean);

// Grows the facing pair (A, B) of the closed list along it both ways while
// the next items face at the distance and are not marked; every item taken
// gets `mark` as its line type. *sideA and *sideB get copies of each side's
// run in list order.
void growStripPair(engine::Item* list, int16_t mark, engine::Item* a, engine::Item* b, float distance,
                   float tolerance, engine::Item** sideA, engine::Item** sideB);

}  // namespace fold
