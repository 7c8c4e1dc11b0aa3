#pragma once
// The pick polygon: what lies under a window position of the 3D view is
// found in screen space. A polygon of a face, of a hardware mesh or of a
// mate outline is projected vertex by vertex with the view's camera, and
// one test answers whether the position lies inside it or how far from it,
// and at which depth.
//
// Kinds: 1 a region (faces and meshes), 2 the nearest point on an edge, 3
// the nearest edge vertex or midpoint, 4 the surface depth (occlusion), 5
// a closed outline (mates). A polygon whose screen turn is positive in
// window coordinates (x right, y down) faces away from the eye and is
// missed unless it is marked two-sided.
//
// The vertices of the polygon being built live in one process-wide buffer,
// grown to the vertex count + 40 when a polygon is begun (its contents are
// not kept) and never shrunk: only one pick polygon exists at a time and
// no two picks may run at once. The polygon record itself is the caller's.
//
// Distances are window pixels, 1e11 meaning a miss; depths are view depths
// along the line of sight, 1e11 meaning none.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/context/camera.h"

namespace engine {
struct EngineView;
}  // namespace engine

namespace render {

inline constexpr int32_t kPickRegion = 1;
inline constexpr int32_t kPickEdgePoint = 2;
inline constexpr int32_t kPickEdgeVertex = 3;
inline constexpr int32_t kPickSurfaceDepth = 4;
inline constexpr int32_t kPickOutline = 5;

inline constexpr float kPickMiss = 1e11f;

struct PickVertex {
  float worldX, worldY, worldZ;  // through the owning frame
  float screenX, screenY;
  float depth;
};

struct PickPolygon {
  int32_t kind = kPickRegion;
  int32_t viewportWidth = 0;
  int32_t viewportHeight = 0;
  engine::Camera camera;
  int32_t vertexCount = 0;
  float tolerance = 0.0f;
  float minDepth = kPickMiss;
  float maxDepth = -kPickMiss;
  engine::BoundingBox box;        // of the screen vertices
  engine::Frame3D modelToCamera;  // the owning frame, then the camera's view frame
  engine::Frame3D frame;          // the owning frame: model to world
  int16_t twoSided = 0;
};

// The result of one test. The optional vertex outputs have the same layout
// with the first value unused.
struct PickHit {
  float distance = kPickMiss;  // 0 inside
  float depth = kPickMiss;
  float screenX = 0.0f;  // the nearest edge point (kind 2), the snapped vertex or midpoint (kind 3)
  float screenY = 0.0f;
  float worldX = 0.0f;  // kinds 2 and 3
  float worldY = 0.0f;
  float worldZ = 0.0f;
  float spare = 0.0f;
};

// Starts a polygon of up to vertexCount vertices with the camera, the
// tolerance (pixels), the owning frame and the kind.
void beginPickPolygon(PickPolygon* polygon, const engine::Camera& camera, float tolerance,
                      const engine::Frame3D& frame, int32_t kind, int32_t vertexCount);
// Projects the model point and appends it as the next vertex.
void addPickPolygonVertex(PickPolygon* polygon, const engine::Point3D& point);
// The vertices of the polygon being built.
const PickVertex* pickPolygonVertices();

// The test of the position against the polygon; answers the hit distance.
// The view gives only its camera's perspective flag (the polygon's camera
// when null).
float testPickPolygon(const engine::EngineView* view, const PickPolygon& polygon, engine::Point2D position,
                      PickHit* hit, PickHit* startVertex, PickHit* endVertex);

// The smallest window distance from the position to the polygon's closed
// boundary, with the nearest point and the index of its edge (from vertex i
// to vertex i + 1, the last back to the first); 1e11 without vertices. A
// later edge wins only when strictly nearer.
float nearestPolygonEdge(const PickPolygon& polygon, engine::Point2D position, engine::Point2D* nearest,
                         int32_t* edgeIndex);

// The bounding sphere test: the centre (through the frame, when given)
// projected and its radius widened by 1.2 at that depth; whether the
// position lies nearer to the centre than that radius plus the tolerance.
bool pickSpherePasses(const engine::Camera& camera, const engine::Frame3D* frame, const float centre[3], float radius,
                      engine::Point2D position, float tolerance);

}  // namespace render
