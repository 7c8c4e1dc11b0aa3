/*
 * Projects a polygon to window pixels and answers how far a position lies from it and at which
 * view depth. A caller begins a polygon, marks it two-sided if needed, adds the vertices in
 * boundary order and then runs the test, which rejects by box and by turn before it measures
 * distance and depth. The vertices sit in one shared buffer while the record holds just their
 * count and bounds, so beginning another polygon makes the earlier record unusable. Distances are
 * taken on the screen; in perspective, screen fractions are converted before they are applied to
 * depths or world points.
 */
#include "view3d/picking/pick_polygon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/boxes.h"
#include "view3d/camera/projection.h"

namespace render {

namespace {

// Room on top of the announced count: a polygon begun with 4 vertices has space for at least 44,
// and the buffer grows again only when a 45th is added to a buffer of that size.
constexpr int32_t kSpareVertices = 40;
constexpr float kInsideTolerance = engine::kPointTolerance;
// Depths closer together than this count as equal, which keeps planeDepth from dividing by a
// difference near zero.
constexpr float kFlatDepth = engine::kPointTolerance;
// A depth above this still holds the starting value kPickMiss (1e11), so none has been found yet.
// The gap between the two avoids an exact comparison of floats.
constexpr float kNoDepthYet = 1e10f;
// Limit on extrapolation in planeDepth, as a multiple of the reference vertex's distance from the
// level line.
constexpr float kFarLine = 1000.0f;
// Three vertices whose triangle is thinner than this share of the square of
// its longest side lie on one screen line.
constexpr float kFlatTriangle = 1e-4f;
constexpr int16_t kOnBoundary = 0;
constexpr int16_t kInside = 1;
constexpr float kSphereWidening = 1.2f;

// The one vertex buffer of the pick polygons.
struct VertexBuffer {
  std::unique_ptr<PickVertex[]> vertices;
  int32_t capacity = 0;
};

VertexBuffer& vertexBuffer() {
  static VertexBuffer buffer;
  return buffer;
}

// Makes room for `needed` vertices; `keep` of them are kept.
void reserveVertices(int32_t needed, int32_t keep) {
  // Growing moves the vertices, so references from vertexAt and the pointer from
  // pickPolygonVertices are stale afterwards. Entries past keep are uninitialised.
  VertexBuffer& buffer = vertexBuffer();
  if (buffer.capacity >= needed) return;
  std::unique_ptr<PickVertex[]> grown(new PickVertex[static_cast<size_t>(needed)]);
  if (keep > 0) std::copy(buffer.vertices.get(), buffer.vertices.get() + keep, grown.get());
  buffer.vertices = std::move(grown);
  buffer.capacity = needed;
}

const PickVertex& vertexAt(int32_t i) { return vertexBuffer().vertices[static_cast<size_t>(i)]; }

engine::Point2D screenOf(const PickVertex& v) { return {v.screenX, v.screenY}; }

// The screen outline as straight line items, in vertex order.
engine::Item* screenOutline(int32_t count) {
  // The caller owns the list and has to free it. The last line runs back to vertex 0, which closes
  // the outline.
  engine::Item* list = nullptr;
  for (int32_t i = 0; i < count; ++i)
    engine::appendItem(&list, engine::makeLine(screenOf(vertexAt(i)), screenOf(vertexAt((i + 1) % count))));
  return list;
}

// 3D fraction along an edge from a screen fraction f between depths u0, u1.
float perspectiveFraction(float f, float u0, float u1) {
  // Equal steps on the screen are not equal steps in depth under perspective. With f = 0.5 between
  // depths 10 and 30, below is 15 + 5 = 20 and the answer is 5 / 20 = 0.25, a depth of 15 rather
  // than 20.
  const float below = (1.0f - f) * u1 + u0 * f;
  return below != 0.0f ? u0 * f / below : f;
}

void setVertexOut(const PickVertex& v, PickHit* out) {
  if (!out) return;
  out->depth = v.depth;
  out->screenX = v.screenX;
  out->screenY = v.screenY;
  out->worldX = v.worldX;
  out->worldY = v.worldY;
  out->worldZ = v.worldZ;
}

// The depth along edge g at the screen point's fraction of it.
float edgeDepthAt(int32_t g, int32_t n, engine::Point2D point, bool perspective, float* fraction) {
  // The foot is clamped to the edge, and an edge without screen length gives fraction 0, the depth
  // of its first vertex. *fraction receives the fraction in 3D, not the one on the screen, so
  // edgeHit can apply it directly to world coordinates.
  const PickVertex& a = vertexAt(g);
  const PickVertex& b = vertexAt((g + 1) % n);
  const float lx = b.screenX - a.screenX, ly = b.screenY - a.screenY;
  const float length2 = lx * lx + ly * ly;
  float f = length2 > 0.0f ? ((point.x - a.screenX) * lx + (point.y - a.screenY) * ly) / length2 : 0.0f;
  f = std::clamp(f, 0.0f, 1.0f);
  if (perspective) f = perspectiveFraction(f, a.depth, b.depth);
  *fraction = f;
  return a.depth * (1.0f - f) + b.depth * f;
}

// Signed distance of p from the line through a and m (positive to its left).
float lineOffset(engine::Point2D a, engine::Point2D m, engine::Point2D p) {
  const float dx = m.x - a.x, dy = m.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Coinciding points define no line. planeDepth then sees both offsets as 0 and falls back to the
  // middle depth.
  if (length == 0.0f) return 0.0f;
  return (dx * (p.y - a.y) - dy * (p.x - a.x)) / length;
}

// Twice the screen area of the triangle of three vertices.
float screenArea2(const PickVertex& a, const PickVertex& b, const PickVertex& c) {
  return std::fabs((b.screenX - a.screenX) * (c.screenY - a.screenY) -
                   (b.screenY - a.screenY) * (c.screenX - a.screenX));
}

// The three vertices that carry the polygon's plane: the first three, or,
// when they lie on one screen line (an outline cut into pieces along a
// straight side), the first, the one farthest from it and the one farthest
// from the line through those two.
std::array<int32_t, 3> planeVertices(int32_t n) {
  // Example: screen vertices (0,0), (10,0), (20,0), (20,15). The first three have area 0, so the
  // search runs: vertex 3 is farthest from vertex 0 (625 squared), and vertex 2 gives area 300
  // with it against 150 for vertex 1, so the answer is {0, 3, 2}. With n = 3 there is nothing else
  // to choose from.
  std::array<int32_t, 3> chosen{0, 1, 2};
  const PickVertex& a = vertexAt(0);
  const auto span2 = [&](int32_t i) {
    const float dx = vertexAt(i).screenX - a.screenX, dy = vertexAt(i).screenY - a.screenY;
    return dx * dx + dy * dy;
  };
  const float reach2 = std::max(span2(1), span2(2));
  if (n == 3 || screenArea2(a, vertexAt(1), vertexAt(2)) > kFlatTriangle * reach2) return chosen;
  int32_t far = 1;
  for (int32_t i = 2; i < n; ++i)
    if (span2(i) > span2(far)) far = i;
  int32_t apex = far == 1 ? 2 : 1;
  for (int32_t i = 1; i < n; ++i)
    if (i != far &&
        screenArea2(a, vertexAt(far), vertexAt(i)) > screenArea2(a, vertexAt(far), vertexAt(apex)))
      apex = i;
  // The widest triangle found can still be a sliver, as when a face is seen edge-on. The first
  // three vertices are used then, and planeDepth limits the result.
  if (screenArea2(a, vertexAt(far), vertexAt(apex)) <= kFlatTriangle * span2(far)) return chosen;
  return {0, far, apex};
}

// The depth at the position of the plane through planeVertices.
float planeDepth(const PickPolygon& polygon, engine::Point2D position, bool perspective) {
  const int32_t n = polygon.vertexCount;
  // Fewer than three vertices span no plane, so the first vertex's depth stands for the whole.
  if (n < 3) return n > 0 ? vertexAt(0).depth : kPickMiss;
  const std::array<int32_t, 3> k = planeVertices(n);
  // Each row is a base pair followed by the remaining vertex, the apex. The pair with the widest
  // depth difference becomes the base, which makes the division by dv - du as stable as it can be.
  const int32_t pairs[3][3] = {{k[0], k[1], k[2]}, {k[1], k[2], k[0]}, {k[0], k[2], k[1]}};
  int best = 0;
  float widest = -1.0f;
  for (int i = 0; i < 3; ++i) {
    const float d = std::fabs(vertexAt(pairs[i][0]).depth - vertexAt(pairs[i][1]).depth);
    if (d > widest) {
      widest = d;
      best = i;
    }
  }
  const PickVertex& u = vertexAt(pairs[best][0]);
  const PickVertex& v = vertexAt(pairs[best][1]);
  const PickVertex& apex = vertexAt(pairs[best][2]);
  const float du = u.depth, dv = v.depth, da = apex.depth;
  if (std::fabs(dv - du) < kFlatDepth) return du;
  // Fraction of the way from u to v at which the depth equals the apex's: depths 10 and 20 with an
  // apex at 15 give 0.5. The base has the widest difference, so the apex depth lies between its
  // ends and d stays within 0 to 1.
  float d = (da - du) / (dv - du);
  if (perspective) {
    // d is a fraction in 3D but is applied to screen points, so this is the inverse of
    // perspectiveFraction: 0.5 between depths 10 and 30 becomes 15 / 20 = 0.75.
    const float below = (1.0f - d) * du + dv * d;
    if (below != 0.0f) d = dv * d / below;
  }
  const engine::Point2D su = screenOf(u), sv = screenOf(v), sa = screenOf(apex);
  // The line from the apex to this point has the apex's depth throughout, so the depth changes
  // only with the distance from that line.
  const engine::Point2D onBase{su.x + (sv.x - su.x) * d, su.y + (sv.y - su.y) * d};
  // The base end farther from the level line is taken as reference, so that q is as large as
  // possible.
  const bool vEnd = d < 0.5f;
  const engine::Point2D end = vEnd ? sv : su;
  const float dr = vEnd ? dv : du;
  const float q = lineOffset(sa, onBase, end);
  const float r = lineOffset(sa, onBase, position);
  // This also catches q = 0, so the division below never has a zero divisor.
  if (std::fabs(r) >= kFarLine * std::fabs(q)) return (polygon.minDepth + polygon.maxDepth) / 2.0f;
  float f = r / q;
  if (perspective) {
    const float below = (1.0f - f) * dr + da * f;
    if (below != 0.0f) f = da * f / below;
  }
  // f is 0 on the level line and 1 at the reference end: da = 15, dr = 10 and f = 0.5 give 12.5.
  const float depth = (1.0f - f) * da + f * dr;
  // An outline can be hit from just outside it, where the plane is extrapolated; the clamp holds
  // the answer to depths the polygon really has.
  return std::clamp(depth, polygon.minDepth, polygon.maxDepth);
}

// Kinds 2 and 3: the nearest edge point, or the nearest vertex or midpoint.
void edgeHit(const PickPolygon& polygon, engine::Point2D position, bool perspective, PickHit* hit,
             PickHit* startVertex, PickHit* endVertex) {
  const int32_t n = polygon.vertexCount;
  engine::Point2D nearest;
  int32_t g = 0;
  const float d = nearestPolygonEdge(polygon, position, &nearest, &g);
  hit->distance = d;
  // Only the distance is reported here. The depth keeps kPickMiss, and testPickPolygon replaces it
  // with the plane's depth when the position is inside.
  if (d > polygon.tolerance || n == 0) return;
  const PickVertex& a = vertexAt(g);
  const PickVertex& b = vertexAt((g + 1) % n);
  if (polygon.kind == kPickEdgePoint) {
    float f = 0.0f;
    hit->depth = edgeDepthAt(g, n, nearest, perspective, &f);
    hit->screenX = nearest.x;
    hit->screenY = nearest.y;
    hit->worldX = a.worldX + (b.worldX - a.worldX) * f;
    hit->worldY = a.worldY + (b.worldY - a.worldY) * f;
    hit->worldZ = a.worldZ + (b.worldZ - a.worldZ) * f;
    setVertexOut(a, startVertex);
    setVertexOut(b, endVertex);
    return;
  }
  // Where the 3D midpoint appears on the screen. In perspective it lies nearer the deeper end:
  // depths 10 and 30 give s = 0.75.
  const float s = perspective && a.depth + b.depth != 0.0f ? b.depth / (a.depth + b.depth) : 0.5f;
  hit->screenX = a.screenX + (b.screenX - a.screenX) * s;
  hit->screenY = a.screenY + (b.screenY - a.screenY) * s;
  hit->depth = (a.depth + b.depth) / 2.0f;
  hit->worldX = (a.worldX + b.worldX) / 2.0f;
  hit->worldY = (a.worldY + b.worldY) / 2.0f;
  hit->worldZ = (a.worldZ + b.worldZ) / 2.0f;
  // From here the distance is to the snapped point, not to the edge, so it can exceed the
  // tolerance although the edge itself was near enough. A vertex replaces the midpoint only when
  // strictly nearer.
  hit->distance = std::hypot(position.x - hit->screenX, position.y - hit->screenY);
  for (const PickVertex* v : {&a, &b}) {
    const float to = std::hypot(position.x - v->screenX, position.y - v->screenY);
    if (to >= hit->distance) continue;
    hit->distance = to;
    hit->screenX = v->screenX;
    hit->screenY = v->screenY;
    hit->depth = v->depth;
    hit->worldX = v->worldX;
    hit->worldY = v->worldY;
    hit->worldZ = v->worldZ;
  }
}

}  // namespace

void beginPickPolygon(PickPolygon* polygon, const engine::Camera& camera, float tolerance,
                      const engine::Frame3D& frame, int32_t kind, int32_t vertexCount) {
  reserveVertices(std::max(vertexCount, 0) + kSpareVertices, 0);
  polygon->vertexCount = 0;
  polygon->camera = camera;
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  polygon->viewportWidth = width;
  polygon->viewportHeight = height;
  polygon->tolerance = tolerance;
  polygon->kind = kind;
  polygon->frame = frame;
  engine::composeTransforms3D(frame, camera.viewFrame, &polygon->modelToCamera);
  // Inverted limits, so the first vertex sets both.
  polygon->minDepth = kPickMiss;
  polygon->maxDepth = -kPickMiss;
  engine::resetBox(&polygon->box);
  // Cleared on each begin, so a caller marks the polygon two-sided after this call and before the
  // test.
  polygon->twoSided = 0;
}

void addPickPolygonVertex(PickPolygon* polygon, const engine::Point3D& point) {
  const int32_t i = polygon->vertexCount;
  // More vertices than announced are allowed; the ones already added are kept when the buffer
  // grows.
  if (i >= vertexBuffer().capacity) reserveVertices(i + kSpareVertices, i);
  PickVertex& v = vertexBuffer().vertices[static_cast<size_t>(i)];
  v.depth = projectToScreen(polygon->camera, &polygon->frame, point, &v.screenX, &v.screenY);
  engine::Point3D world;
  engine::transformPoint3D(point, polygon->frame, &world);
  v.worldX = world.x;
  v.worldY = world.y;
  v.worldZ = world.z;
  engine::addPointToBox({v.screenX, v.screenY}, &polygon->box);
  polygon->minDepth = std::min(polygon->minDepth, v.depth);
  polygon->maxDepth = std::max(polygon->maxDepth, v.depth);
  polygon->vertexCount = i + 1;
}

const PickVertex* pickPolygonVertices() { return vertexBuffer().vertices.get(); }

float nearestPolygonEdge(const PickPolygon& polygon, engine::Point2D position, engine::Point2D* nearest,
                         int32_t* edgeIndex) {
  const int32_t n = polygon.vertexCount;
  float best = kPickMiss;
  for (int32_t i = 0; i < n; ++i) {
    const engine::Point2D a = screenOf(vertexAt(i)), b = screenOf(vertexAt((i + 1) % n));
    const engine::SegmentGeom segment = engine::straightSegment(a, b);
    engine::Point2D foot;
    float along = 0.0f, offset = 0.0f;
    engine::projectPointOnSegment(position, segment, foot, along, offset);
    engine::Point2D at = foot;
    // The foot lies before the start or past the end of the edge, or the edge has no length, so
    // the nearest point is one of its vertices.
    if (along < 0.0f || segment.length <= 0.0f) {
      at = a;
    } else if (along > segment.length) {
      at = b;
    }
    const float d = engine::hypotLength(position - at);
    if (d >= best) continue;
    best = d;
    if (nearest) *nearest = at;
    if (edgeIndex) *edgeIndex = i;
  }
  return best;
}

float testPickPolygon(const engine::EngineView* view, const PickPolygon& polygon, engine::Point2D position,
                      PickHit* hit, PickHit* startVertex, PickHit* endVertex) {
  *hit = PickHit{};
  hit->distance = 0.0f;
  if (startVertex) *startVertex = PickHit{0.0f, 0.0f};
  if (endVertex) *endVertex = PickHit{0.0f, 0.0f};
  const int32_t kind = polygon.kind;
  const int32_t n = polygon.vertexCount;
  const float t = polygon.tolerance;
  const bool perspective = view ? view->view3d.camera.perspectiveOn != 0 : polygon.camera.perspectiveOn != 0;

  // The box test.
  const bool edgeKind = kind == kPickEdgePoint || kind == kPickEdgeVertex || kind == kPickOutline;
  engine::BoundingBox box;
  // Edge and outline kinds can be hit from outside, so their box is widened by the full pick
  // tolerance.
  engine::growBox(polygon.box, edgeKind ? t : kInsideTolerance, &box);
  if (position.x < box.xmin || position.x > box.xmax || position.y < box.ymin || position.y > box.ymax) {
    hit->distance = kPickMiss;
    return kPickMiss;
  }

  // The turn and the class of the position.
  bool inside = false;
  if (n >= 3) {
    engine::Item* outline = screenOutline(n);
    const double area = engine::itemListSignedArea(outline);
    // The list is freed on this path as well as after the classification below.
    if (area > 0.0 && !polygon.twoSided) {
      engine::freeItemList(&outline);
      hit->distance = kPickMiss;
      return kPickMiss;
    }
    // Gives the classification the same turn whichever side of a two-sided polygon is seen.
    if (area < 0.0) engine::reverseItemList(&outline);
    const int16_t where = engine::classifyPointInList(position, outline, kInsideTolerance);
    engine::freeItemList(&outline);
    inside = where == kOnBoundary || where == kInside;
  }

  bool edgeDepth = false;  // kind 4 near an edge: the depth along that edge
  engine::Point2D nearest = position;
  int32_t edge = 0;
  if (kind == kPickEdgePoint || kind == kPickEdgeVertex) {
    edgeHit(polygon, position, perspective, hit, startVertex, endVertex);
  } else if (kind == kPickSurfaceDepth && !inside) {
    hit->distance = kPickMiss;
  } else {
    hit->distance = nearestPolygonEdge(polygon, position, &nearest, &edge);
    // Near an edge the depth is read along that edge at its nearest point instead of from the
    // plane.
    if (kind == kPickSurfaceDepth && hit->distance <= t) {
      edgeDepth = true;
    } else {
      nearest = position;
    }
    if (inside) hit->distance = 0.0f;
  }

  // A region hit from outside but within the tolerance passes this line, yet matches no case below
  // and keeps depth kPickMiss. Callers that compare depths therefore ignore it, while callers that
  // look at the distance alone accept it.
  if (hit->distance > t && !inside) {
    hit->depth = kPickMiss;
  } else if (kind == kPickSurfaceDepth || kind == kPickOutline || (inside && hit->depth > kNoDepthYet)) {
    float f = 0.0f;
    hit->depth = edgeDepth ? edgeDepthAt(edge, n, nearest, perspective, &f) : planeDepth(polygon, position, perspective);
  }
  return hit->distance;
}

bool pickSpherePasses(const engine::Camera& camera, const engine::Frame3D* frame, const float centre[3], float radius,
                      engine::Point2D position, float tolerance) {
  float x = 0.0f, y = 0.0f;
  const float depth = projectToScreen(camera, frame, {centre[0], centre[1], centre[2]}, &x, &y);
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  // Example in perspective: height 800, tan of the half angle 1 and depth 200 give 400 / 200 = 2
  // pixels a unit, so radius 50 covers 50 * 1.2 * 2 = 120 pixels. Without perspective the scale
  // depends on the camera distance alone.
  float along = camera.perspectiveOn ? depth : camera.distance;
  // Avoids a division by zero; a centre level with the eye gets a huge radius and so is not
  // culled.
  if (std::fabs(along) < 1e-6f) along = 1e-6f;
  const double scale = (height / 2.0) / (std::tan(camera.fieldOfView / 2.0) * std::fabs(along));
  const double projected = radius * kSphereWidening * scale;
  return std::hypot(position.x - x, position.y - y) < projected + tolerance;
}

}  // namespace render
