/*
 * Builds dimension arrows and rectangles as quads lying in a plane in space. Callers give plane
 * coordinates; an arrow is split into strokes, each stroke is widened into a quad, and the corners
 * are moved into space only when the quad is added. Everything is appended to the caller's arrays
 * and nothing in them is cleared, so many arrows can share one pair of vertex and index arrays.
 */
#include "render/lines/arrow_quads.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"

namespace render {

namespace {

constexpr float kHeadAngle = 0.3141592f;  // 18 degrees
constexpr float kOutsideArms = 2.4f;
constexpr float kOutsideShaftArms = 1.6f;
constexpr float kNearEndsArms = 0.05f;
constexpr float kNearEnds = engine::kPointTolerance;
constexpr float kLeastDirection2 = engine::kPointTolerance;

// Lengths and widths given in the plane keep their size in space only when the two axes are
// perpendicular unit vectors.
engine::Point3D inPlane(const ArrowPlane& plane, engine::Point2D p) {
  return {plane.origin.x + p.x * plane.xAxis.x + p.y * plane.yAxis.x,
          plane.origin.y + p.x * plane.xAxis.y + p.y * plane.yAxis.y,
          plane.origin.z + p.x * plane.xAxis.z + p.y * plane.yAxis.z};
}

engine::Point2D along(engine::Point2D p, engine::Point2D u, float s) {
  return {p.x + s * u.x, p.y + s * u.y};
}

// A positive angle turns from the plane's x axis towards its y axis.
engine::Point2D turned(engine::Point2D u, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * u.x - s * u.y, s * u.x + c * u.y};
}

void addPlaneQuad(const ArrowPlane& plane, engine::Point2D a, engine::Point2D b, engine::Point2D c,
                  engine::Point2D d, QuadArrays* arrays) {
  addQuadToVertexArrays(inPlane(plane, a), inPlane(plane, b), inPlane(plane, c), inPlane(plane, d), arrays);
}

}  // namespace

void addQuadToVertexArrays(const engine::Point3D& p0, const engine::Point3D& p1, const engine::Point3D& p2,
                           const engine::Point3D& p3, QuadArrays* arrays) {
  const engine::Point3D e1 = p1 - p0;
  const engine::Point3D e2 = p2 - p0;
  engine::Point3D n = engine::cross(e1, e2);
  const float length = engine::length(n);
  // The first three corners alone decide the normal, so the fourth should lie in their plane. When
  // they fall on one line the normal stays zero instead of being divided by zero.
  if (length > 0.0f) n = {n.x / length, n.y / length, n.z / length};
  // Taken before the corners are added, so that the indices point at the new ones: with 8 vertices
  // present they are 8, 9, 10 and 8, 10, 11.
  const auto base = static_cast<uint32_t>(arrays->vertices.size());
  for (const engine::Point3D& p : {p0, p1, p2, p3}) {
    RenderVertex v;
    v.position[0] = p.x;
    // The model's z axis becomes the y axis of the vertex and y becomes -z. This is a pure
    // rotation, so the winding is kept, and the normal has to go through the same change.
    v.position[1] = p.z;
    v.position[2] = -p.y;
    v.normal[0] = n.x;
    v.normal[1] = n.z;
    v.normal[2] = -n.y;
    arrays->vertices.push_back(v);
  }
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) arrays->indices.push_back(base + k);
}

void addArrowShaftQuads(const ArrowPlane& plane, engine::Point2D p, engine::Point2D q, float halfWidth,
                        QuadArrays* arrays) {
  const float dx = q.x - p.x, dy = q.y - p.y;
  const float length = engine::hypotLength(q - p);
  if (length <= 0.0f) return;
  // The stroke's left normal, scaled to half the width. From (0, 0) to (10, 0) with half width 1
  // the corners are (0, -1), (10, -1), (10, 1) and (0, 1), counter-clockwise in the plane.
  const engine::Point2D n{-dy / length * halfWidth, dx / length * halfWidth};
  addPlaneQuad(plane, p - n, q - n, q + n, p + n, arrays);
}

void addArrowHeadQuads(const ArrowPlane& plane, engine::Point2D p, engine::Point2D tip, float length,
                       float halfWidth, QuadArrays* arrays) {
  const float dx = p.x - tip.x, dy = p.y - tip.y;
  const float d = engine::hypotLength(p - tip);
  if (d <= 0.0f) return;
  // Only the direction from the tip to p matters here; the length of the head's strokes comes from
  // the parameter.
  const engine::Point2D back{dx / d, dy / d};
  // The two strokes open 18 degrees to either side of the shaft: a length of 10 reaches about 9.5
  // back and 3.1 sideways.
  for (float angle : {kHeadAngle, -kHeadAngle})
    addArrowShaftQuads(plane, tip, along(tip, turned(back, angle), length), halfWidth, arrays);
}

void addDimensionArrowQuads(const ArrowPlane& plane, engine::Point2D p, engine::Point2D q,
                            engine::Point2D direction, float arm, float halfWidth, QuadArrays* arrays) {
  const float span = engine::hypotLength(q - p);
  engine::Point2D u;
  // Ends this close give no dependable direction, so the caller's is used: with an arm of 10 this
  // holds for spans below 0.5 plus the tolerance. If that direction is too short as well, nothing
  // is added, not even the end bars.
  if (span < kNearEndsArms * arm + kNearEnds) {
    const float d2 = dot(direction, direction);
    if (d2 < kLeastDirection2) return;
    const float d = std::sqrt(d2);
    u = {direction.x / d, direction.y / d};
  } else {
    u = {(q.x - p.x) / span, (q.y - p.y) / span};
  }
  const engine::Point2D n{-u.y, u.x};
  // The bars across both ends, each two arms long and centred on its end point.
  addArrowShaftQuads(plane, along(p, n, -arm), along(p, n, arm), halfWidth, arrays);
  addArrowShaftQuads(plane, along(q, n, -arm), along(q, n, arm), halfWidth, arrays);
  // With an arm of 10, a span below 24 has too little room between the bars, so shafts of 16 are
  // set outside and their heads point inwards at p and q. Otherwise one shaft joins the ends and
  // the heads point outwards.
  if (span < kOutsideArms * arm) {
    const engine::Point2D before = along(p, u, -kOutsideShaftArms * arm);
    const engine::Point2D beyond = along(q, u, kOutsideShaftArms * arm);
    addArrowShaftQuads(plane, before, p, halfWidth, arrays);
    addArrowShaftQuads(plane, q, beyond, halfWidth, arrays);
    addArrowHeadQuads(plane, before, p, arm, halfWidth, arrays);
    addArrowHeadQuads(plane, beyond, q, arm, halfWidth, arrays);
  } else {
    addArrowShaftQuads(plane, p, q, halfWidth, arrays);
    addArrowHeadQuads(plane, q, p, arm, halfWidth, arrays);
    addArrowHeadQuads(plane, p, q, arm, halfWidth, arrays);
  }
}

void addPlaneRectQuad(const ArrowPlane& plane, float x0, float y0, float x1, float y1, QuadArrays* arrays) {
  // With x0 < x1 and y0 < y1 the corners run counter-clockwise like those of the strokes, so both
  // get the same normal; swapping just one pair would reverse it.
  addPlaneQuad(plane, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, arrays);
}

}  // namespace render
