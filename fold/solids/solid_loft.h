#pragma once
// The surface of a lofted solid: one vertex per outline point of each cross
// section at the section's height, and a band of triangles between each
// pair of consecutive sections.
//
// loftSections works on the finished section list of a solid (bottom to top,
// every outline counterclockwise and made of straight pieces). It cuts the
// outlines' long pieces so that a ring's points lie no farther apart than a
// share of its length set by the tessellation resolution, numbers the rings'
// vertices and the bands' triangles section by section from the bottom
// (SolidSection::firstVertex, pointCount, firstTriangle, triangleCount),
// makes the vertex and triangle arrays and frees the outlines.
//
// stitchRings makes one band: it pairs the points of two closed rings that
// may differ in point count and shape without twisting and without links
// that cut across a ring. Each triangle names its vertex on the upper ring,
// its vertex on the lower ring and a third vertex, and says whether it
// advanced along the upper ring.
//
// A ring shorter than 0.005 (the closing point at the top of a solid) stands
// for one point: it is never advanced along and adds no triangles, so the
// band towards it is a fan of the other ring's point count.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct LoftTriangle;
struct SolidSection;

// The vertices and triangles of the loft over the sections. The arrays come
// zeroed from the general allocator (record_lists.h newArray) and belong to
// the caller (a model frees them with its loft arrays); null with a count of
// 0 when there are none. The section outlines are freed.
void loftSections(float resolution, SolidSection* sections, int32_t* vertexCount, int32_t* triangleCount,
                  engine::Point3D** vertices, LoftTriangle** triangles);

// The band between two rings (the start points of the outlines' items):
// writes the band's triangles from band on, as many as loftTriangleBandSize
// gives. The lower ring's vertices start at firstLowerVertex, the upper
// ring's right after them.
void stitchRings(const engine::Item* lower, const engine::Item* upper, int32_t firstLowerVertex,
                 LoftTriangle* band);

// The number of triangles stitchRings makes between the two rings: the point
// counts of both, a ring shorter than 0.005 counting none.
int32_t loftTriangleBandSize(const engine::Item* lower, const engine::Item* upper);

}  // namespace fold
