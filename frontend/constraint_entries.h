#pragma once
// The front end's entries behind the drag tool's constraints: the
// directions of the items that meet at a point (the angle candidates a
// dragged direction is pulled onto), and the circles and arcs that touch two
// items and pass through a point (the round radii of fillets).
//
// The touching circles and arcs are solved for straight segments: the centre
// lies on a bisector of the two lines, on the side of the point. Segments
// that are arcs give no circle (the entries answer none).
#include <cstdint>
#include <string>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// One direction a dragged line may take: radians, counter-clockwise; the
// label shown for it (at most 131 characters and the terminating zero); a
// value of the engine's (the item number of the item that gives it).
struct AngleCandidate {
  float angle = 0.0f;
  char label[132] = {};
  int16_t tag = 0;
};

// Under the engine lock: fills at most capacity entries with the directions
// in which the lines and arcs of the workspace leave the point (within the
// workspace's tolerance of one of their ends), labelled by the direction in
// degrees; answers how many. The reference text names the point for the
// engine and is not needed to find the items.
int engineAngleCandidates(EngineContext* workspace, EngineView* view, Point2D point, AngleCandidate* entries,
                          int capacity, const std::string& reference);

// The circle that touches segment a near pick a and segment b near pick b
// and passes through the point: its radius (0 when there is none) and its
// centre.
float engineTangentCircleThroughPoint(const SegmentGeom& a, Point2D pickA, const SegmentGeom& b, Point2D pickB,
                                      Point2D point, Point2D* centre);
// The centre of the circle of the new radius that touches both segments on
// the side of the circle found before (whose centre the slot holds on the
// way in); 1 when found, 0 when not (the slot is then left as it was).
int16_t engineTangentCircleCentre(const SegmentGeom& a, const SegmentGeom& b, float radiusFound, float newRadius,
                                  Point2D* centre);

// The arc that touches item a near pick a and item b near pick b and passes
// through the point, from its touching point on a to the one on b the short
// way round; choice records the sides of the two lines the circle lies on
// and flag is 1 when the arc turns clockwise. False when there is none.
bool engineTangentArcThroughPoint(const Item* a, const Item* b, Point2D pickA, Point2D pickB, Point2D point,
                                  SegmentGeom* arc, int* choice, int* flag);
// The arc of the given radius on the sides the choice names, from a to b
// the short way; a negative radius gives a negative sweep (the arc then
// runs from b to a when the short way turns the other way). False when
// there is none.
bool engineTangentArcWithRadius(const Item* a, const Item* b, float radius, int choice, SegmentGeom* arc);

}  // namespace engine
