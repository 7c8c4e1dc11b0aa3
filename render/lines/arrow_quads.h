#pragma once
// Flat arrow geometry of the measurement overlays: shafts, heads, the
// arrows of a dimension and plain rectangles, built as quadrilaterals in a
// plane of the scene and appended to vertex and index arrays for drawing.
//
// Points are 2D in the plane (its origin and two unit axes in scene
// coordinates); each quadrilateral becomes four vertices in the drawing's
// axes (scene x, y, z go to x, z, -y) with the plane's normal, and two
// triangles. The arrays belong to the caller.
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace render {

// One vertex of the overlay arrays: position, normal, texture coordinates.
struct RenderVertex {
  float position[3] = {0.0f, 0.0f, 0.0f};
  float normal[3] = {0.0f, 0.0f, 0.0f};
  float texture[2] = {0.0f, 0.0f};
};

struct QuadArrays {
  std::vector<RenderVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, three indices each
  int32_t quadCount() const { return static_cast<int32_t>(vertices.size() / 4); }
};

// The plane the arrows lie in.
struct ArrowPlane {
  engine::Point3D origin;
  engine::Point3D xAxis{1.0f, 0.0f, 0.0f};
  engine::Point3D yAxis{0.0f, 1.0f, 0.0f};
};

// Appends the quadrilateral p0 p1 p2 p3 (scene coordinates): four vertices
// with the normal of the plane through p0, p1 and p2, and the triangles
// (v, v+1, v+2) and (v, v+2, v+3).
void addQuadToVertexArrays(const engine::Point3D& p0, const engine::Point3D& p1, const engine::Point3D& p2,
                           const engine::Point3D& p3, QuadArrays* arrays);

// The bar from p to q, halfWidth either side; nothing when p and q meet.
void addArrowShaftQuads(const ArrowPlane& plane, engine::Point2D p, engine::Point2D q, float halfWidth,
                        QuadArrays* arrays);
// The head at the tip q of an arrow coming from p: two bars of the length
// from the tip back towards p, 18 degrees either side of the line.
void addArrowHeadQuads(const ArrowPlane& plane, engine::Point2D p, engine::Point2D tip, float length,
                       float halfWidth, QuadArrays* arrays);
// The arrows of a dimension from p to q: bars of the arm either side across
// both ends; closer than 2.4 arms the arrows stand outside (shafts of 1.6
// arms before p and beyond q, heads pointing at p and q), else the shaft
// joins p and q and the heads point outwards. Ends closer than 0.05 arm +
// 0.005 take the given direction instead (nothing when it has no length).
void addDimensionArrowQuads(const ArrowPlane& plane, engine::Point2D p, engine::Point2D q,
                            engine::Point2D direction, float arm, float halfWidth, QuadArrays* arrays);
// The rectangle with the corners (x0, y0) and (x1, y1).
void addPlaneRectQuad(const ArrowPlane& plane, float x0, float y0, float x1, float y1, QuadArrays* arrays);

}  // namespace render
