#pragma once
// Cylinder coordinates of a lofted solid, for labels that wrap all the way
// round it (sleeves).
//
// u is the position round the body: the arc length along a ring from its
// front seam point, scaled so that one full turn is the label's width, and
// wrapped so that the two ends of the sleeve meet at the back (u runs from
// minus half the width to half the width). v is the height measured along
// the surface, so that a sleeve stays straight on a gently tapering body;
// it is anchored so that it equals the plain height at the band in which
// the label's centre lies.
//
// Everything here reads the model's sections with its loft vertices, which
// must still be present.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace fold {

struct SolidLabel;
struct SolidModel;
struct SolidSection;

// The ring index of the front seam point of the section: the point with the
// smallest |x| among those whose y lies below the middle of the ring's y
// range (first of equals); 0 for an empty ring.
int32_t seamPoint(const SolidModel& model, const SolidSection& section);
// Fills every section's circumference, seamPoint and unwrapHeight for the
// label (the label's section box gives the anchor).
void computeUnwrapHeights(SolidModel* model, const SolidLabel& label);
// The scaled arc position of the point on the section's ring; 0 for a ring
// of one point or of no length.
float ringArcPosition(const SolidModel& model, float labelWidth, const SolidSection& section,
                      const engine::Point3D& point);
// The surface height v at height z, between the sections round it.
float unwrapHeight(const SolidModel& model, float z);
// The label coordinates (u, v) of a vertex of the solid; returns u.
float unwrapPointOnModel(const SolidModel& model, float labelWidth, const engine::Point3D& vertex,
                         float coords[2]);

}  // namespace fold
