#pragma once
// The handle of a bend handle, drawn flat in its hardware design and bent in
// the scene.
//
// The handle lines (the `handle` list of a fit's HandleLines) are a short
// chain of lines and arcs. fitHandleArcs finds the arcs in which the handle
// bends: one for a bend handle (kind 23), two for a single bend handle (kind
// 24). makeBendHandleLines makes the bent lines for three angles (degrees):
// for kind 23 one arc of the first angle between two straight pieces, the
// whole keeping the unbent length and the handle meeting the back plate at
// the same height; for kind 24 a grip piece (second angle) and two arcs
// (first and third angle), each keeping its length. getHandleShift tells how
// far bent lines must move in y so that the handle meets its back plate at
// the plate's mid-thickness.
//
// The walks along a chain (pointOnPath and friends) extend the chain
// straight before its start and after its end, along its end tangents.
#include <array>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct HardwareFit;
struct SceneDesign;

inline constexpr float kDegreesToRadians = 0.01745329f;

// The point at distance d along the chain of lines and arcs, its unit
// tangent (direction of travel) and unit normal (as segmentNormalAt gives
// it on the item); before the start and past the end the chain runs on
// straight. False for a chain without lines.
bool pointOnPath(const engine::Item* list, float d, engine::Point2D* point, engine::Point2D* tangent,
                 engine::Point2D* normal);
// The distance along the chain of its point nearest to q (0 for an empty
// chain) and that point.
float distanceAlongPath(const engine::Item* list, engine::Point2D q, engine::Point2D* nearest = nullptr);
// The box of the chain's lines and arcs (arcs with their extreme points).
void pathBox(const engine::Item* list, float* xmin, float* ymin, float* xmax, float* ymax);

// The bend arcs of the handle lines and the distance along them at which
// arc 1 starts. Kind 24: arc 2 through the point Q nearest the top right
// corner of the lines' box (at t along them), the point at (t + L) / 2 and
// the lines' end; arc 1 through the points at b = (L - t) / 2, (b + t) / 2
// and Q; the result b. Other kinds: t1, t2 the distances of the points
// nearest the fit's two intersection points, d = ((L - t2) + t1) / 2 -
// 0.01 L, arc 1 = arc 2 the arc through the points at d, L / 2 and L - d;
// the result d.
float fitHandleArcs(const HardwareFit& fit, engine::SegmentGeom* arc1, engine::SegmentGeom* arc2);

// The bent handle lines (a new list) for the angles in
// degrees; null unless the fit's kind is 23 or 24. For kind 24 with a third
// angle above 30 degrees and a bend index of -1 or 3 the first angle is
// corrected so that the handle clears its back plate, and handed back.
engine::ItemListPtr makeBendHandleLines(const HardwareFit& fit, int bendIndex, float* firstAngle, float secondAngle,
                                  float thirdAngle);
// The kind-24 branch of makeBendHandleLines over the handle's two arcs.
engine::ItemListPtr makeSingleHandleLines(const HardwareFit& fit, const engine::SegmentGeom& arc1,
                                    const engine::SegmentGeom& arc2, int bendIndex, float* firstAngle,
                                    float secondAngle, float thirdAngle);
// The kind-24 pieces: the grip piece (second angle), arc 1 (first angle)
// and arc 2 (third angle), each keeping the length it has unbent; a piece of
// an angle below 0.1 degree is straight.
engine::ItemListPtr buildGripAndArcs(const HardwareFit& fit, const engine::SegmentGeom& arc1,
                               const engine::SegmentGeom& arc2, float firstAngle, float secondAngle,
                               float thirdAngle);

// The y shift of bent lines for the three angles: the bottom of the back
// plate less half its thickness, less the y of the point at intPoint3Along
// on the bent lines moved half the handle's width against their normal; 0
// when no bent lines can be made.
float getHandleShift(const HardwareFit& fit, float firstAngle, float secondAngle, float thirdAngle);

// The angles the drawn handle has, stored in the design's model: the first
// the size of arc 1's sweep in degrees, the second 0, the third 0 (for kind
// 24 the size of arc 2's sweep).
void initialiseBendAngle(SceneDesign* design, const HardwareFit& fit);
// The bent lines of a design of kind 23 or 24 (read from its hardware
// section); null for other designs.
engine::ItemListPtr bendHandleLinesFor(engine::EngineContext* workspace, SceneDesign* design, int bendIndex,
                                 float* firstAngle, float secondAngle, float thirdAngle);

}  // namespace fold
