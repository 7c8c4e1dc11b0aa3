/*
 * Finds what lies at a window position or in a window rectangle of the 3D scene: a design with its
 * face or mesh, a surface depth, a point on a face, or a mate, which can also be opened. The picks
 * walk the scene's designs, cull by bounding sphere, run the surviving polygons through the pick
 * polygon one at a time and keep the smallest depth. A design with a solid model is tested by its
 * meshes in the model frame, any other by the display nodes of its faces. The pick polygon's
 * vertices and the rectangle test's points are held in shared static buffers, so calls must not
 * overlap.
 */
#include "view3d/picking/scene_pick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "fold/outlines/outline_splitting.h"
#include "fold/hardware/bend_state.h"
#include "fold/mates/mate_opening.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/placement/face_mapping.h"
#include "fold/undo/undo_steps.h"
#include "view3d/camera/projection.h"
#include "view3d/camera/scene_scale.h"
#include "view3d/picking/mesh_bounds.h"
#include "view3d/picking/pick_polygon.h"
#include "view3d/picking/view_selection.h"

namespace render {

namespace {

// Lead in depth, in calipers of the face hit so far, that raised hardware gets over that face in
// pickModel.
constexpr float kRaisedCalipers = 5.0f;
// Hardware offsets up to this size count as none.
constexpr float kNoOffset = 1e-5f;
// Mate outlines are tested in pieces no longer than this.
constexpr float kMatePieceLength = 10.0f;
// Serves both as the distance reported when no mate is found and as the depth above which pickMate
// has found nothing.
constexpr float kNoMate = 1e10f;
// The face point search: its steps, how near the line of sight it aims,
// and the smallest thickness factor that measures against the outline.
constexpr int32_t kFacePointSteps = 10;
// Measured in model units, not pixels: facePointAtViewPosition divides the pixel error by the
// scale first.
constexpr float kOnSightLine = engine::kPointTolerance;
// isNearDesignFace adds its outline test from this factor upwards.
constexpr float kOutlineFactor = 2.0f;

// Primitives of these kinds list one polygon's boundary in order; the others are read as separate
// triangles.
bool isBandKind(int32_t kind) {
  return kind == fold::kEdgeQuad || kind == fold::kBendQuadUp || kind == fold::kBendQuadDown;
}

// Calls fn(indices, count) for each polygon of the node's tessellation: the
// triangles of its two sides, and each edge or bend band as one polygon.
template <typename Fn>
void forEachNodePolygon(const fold::FaceDisplayNode& node, Fn&& fn) {
  const fold::FaceTessellation* t = node.tessellation;
  if (!t || !t->primitives || !t->indices || !node.vertices) return;
  for (int32_t s = 0; s < t->primitiveCount; ++s) {
    const int32_t first = t->primitives[s].firstIndex;
    // The end of a primitive is the start of the next, so primitives needs a closing entry after
    // the last one. Starts 0, 12, 16 mean 12 indices (four triangles) and then 4 (one band).
    const int32_t count = t->primitives[s + 1].firstIndex - first;
    const int32_t* index = t->indices + first;
    // Primitives this short are not passed to fn, so callers that count polygons do not number
    // them.
    if (count < 3) continue;
    if (isBandKind(t->primitives[s].kind)) {
      fn(index, count);
    } else {
      for (int32_t k = 0; k + 2 < count; k += 3) fn(index + k, 3);
    }
  }
}

// Calls fn(indices, count) for each polygon of the mesh. polygonStarts needs polygonCount + 1
// entries, since the last polygon's length is read from the entry after it.
template <typename Fn>
void forEachMeshPolygon(const fold::Mesh& mesh, Fn&& fn) {
  if (!mesh.vertices || !mesh.indices || !mesh.polygonStarts) return;
  for (int32_t p = 0; p < mesh.polygonCount; ++p) {
    const int32_t first = mesh.polygonStarts[p];
    fn(mesh.indices + first, mesh.polygonStarts[p + 1] - first);
  }
}

// A sphere not measured yet (radius 0 or below) culls nothing.
bool spherePasses(const engine::Camera& camera, const engine::Frame3D* frame, const float* centre, float radius,
                  engine::Point2D position, float tolerance) {
  return radius <= 0.0f || pickSpherePasses(camera, frame, centre, radius, position, tolerance);
}

// Tests one polygon of the vertex array; answers the hit.
PickHit testPolygon(const engine::EngineView* view, const engine::Camera& camera, const engine::Frame3D& frame,
                    const float* vertices, const int32_t* index, int32_t count, bool twoSided, float tolerance,
                    engine::Point2D position, int32_t kind = kPickRegion) {
  PickPolygon polygon;
  beginPickPolygon(&polygon, camera, tolerance, frame, kind, count);
  // Has to follow beginPickPolygon, which clears the flag.
  polygon.twoSided = twoSided ? 1 : 0;
  for (int32_t k = 0; k < count; ++k) {
    // Vertices are packed as x, y, z, so index 7 starts at float 21.
    const float* v = vertices + 3 * index[k];
    addPickPolygonVertex(&polygon, {v[0], v[1], v[2]});
  }
  PickHit hit;
  testPickPolygon(view, polygon, position, &hit, nullptr, nullptr);
  return hit;
}

// Needs the scene's flag, a hardware model and at least one offset component that is not zero. The
// cheap flag is checked first.
bool raisedHardware(engine::EngineContext* workspace, const fold::Scene3D& scene, const fold::SceneDesign& design) {
  if (!scene.raisedHardware || !fold::isHardwareModelKind(workspace, &design, nullptr)) return false;
  for (float offset : design.hardwareOffset)
    if (std::fabs(offset) > kNoOffset) return true;
  return false;
}

// Callers rely on this before they dereference displayNode.
bool faceHasNode(const fold::Face& face) {
  return face.displayNode && face.displayNode->vertices && face.displayNode->tessellation;
}

// A node holding more vertices than its surface alone is tested without regard to the polygons'
// turn.
bool twoSidedNode(const fold::FaceDisplayNode& node) {
  return fold::nodeVertexCount(node) > fold::surfaceVertexCount(node);
}

// The best hit so far, carried through the whole walk over the designs. best starts at kPickMiss,
// so a hit without a depth never replaces it. A mesh hit stores caliper 0, a face hit its design's
// caliper.
struct PickResult {
  fold::SceneDesign* design = nullptr;
  fold::Mesh* mesh = nullptr;
  fold::Face* face = nullptr;
  int32_t polygon = 0;
  float best = kPickMiss;
  float caliper = 0.0f;  // of the face that is the result so far
};

void pickModel(engine::EngineContext* workspace, const fold::Scene3D& scene, const engine::EngineView* view,
               const engine::Camera& camera, fold::SceneDesign* design, fold::SolidModel* model,
               engine::Point2D position, float tolerance, PickResult* result) {
  const engine::Frame3D& frame = design->modelFrame;
  if (!spherePasses(camera, &frame, model->centre.data(), model->radius, position, tolerance)) return;
  const bool raised = raisedHardware(workspace, scene, *design);
  for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    // Comes before the sphere test below, which reads the mesh's centre and radius.
    if (scene.hardwareTypeFound) calcMeshBounds(mesh, nullptr);
    if (!spherePasses(camera, &frame, mesh->centre.data(), mesh->radius, position, tolerance)) continue;
    int32_t index = 0;
    forEachMeshPolygon(*mesh, [&](const int32_t* indices, int32_t count) {
      const PickHit hit =
          testPolygon(view, camera, frame, mesh->vertices, indices, count, model->twoSided != 0, tolerance, position);
      // The comparison is strict: a position inside has distance 0, so a tolerance of 0 finds
      // nothing.
      if (hit.distance < tolerance) {
        // Raised hardware wins over a face slightly in front of it. With a face of caliper 2 at
        // depth 500, a raised polygon at 503 counts as 503 - 5 * 2 = 493 and is taken. The reduced
        // value is what later designs are compared with, and once a mesh holds the result the
        // caliper is 0 and the lead is gone.
        const float v = raised ? hit.depth - kRaisedCalipers * result->caliper : hit.depth;
        if (v < result->best) *result = PickResult{design, mesh, nullptr, index, v, 0.0f};
      }
      // Counted for misses too, so the index is the polygon's place in the mesh.
      ++index;
    });
  }
}

void pickFaces(const fold::Scene3D& scene, const engine::EngineView* view, const engine::Camera& camera,
               fold::SceneDesign* design, engine::Point2D position, float tolerance, PickResult* result) {
  // A hidden design can still be picked while it is drawn. surfaceDepthAt and pickMate make no
  // such exception and leave out any non-zero state.
  if (design->state[fold::kStateHidden] == 1 && !isHiddenDesignDrawn(scene, design)) return;
  for (fold::Face* face = design->faces; face; face = face->nextFace) {
    if (!faceHasNode(*face)) continue;
    const fold::FaceDisplayNode& node = *face->displayNode;
    if (!spherePasses(camera, &face->frame, node.centre.data(), node.radius, position, tolerance)) continue;
    const bool twoSided = twoSidedNode(node);
    int32_t index = 0;
    forEachNodePolygon(node, [&](const int32_t* indices, int32_t count) {
      const PickHit hit =
          testPolygon(view, camera, face->frame, node.vertices, indices, count, twoSided, tolerance, position);
      // The depth condition also drops a position outside the polygon but within the tolerance,
      // whose depth is kPickMiss. At equal depths the earlier polygon stays.
      if (hit.distance < tolerance && hit.depth < result->best)
        *result = PickResult{design, nullptr, face, index, hit.depth, design->caliper};
      ++index;
    });
  }
}

// The hit of the mate's outline: its points mapped onto the face in 3D,
// moved off it along the normal, as one closed two-sided outline in world
// coordinates. A miss without points that map.
PickHit testMateOutline(const engine::EngineView* view, const engine::Camera& camera, const fold::Mate& mate,
                        engine::Point2D position, float tolerance) {
  PickHit miss;
  miss.distance = kPickMiss;
  miss.depth = kPickMiss;
  // The split changes the list, so it works on a copy and the mate's own items stay as they are.
  engine::Item* copy = engine::copyItemList(mate.items);
  // Each item contributes just its start point as a vertex. Without the split a line of length 35
  // would be one straight edge in space; in pieces of at most 10 it follows the face between its
  // ends.
  fold::splitLongElements(kMatePieceLength, copy);
  // Owns the copy from here, so the early returns below free it too.
  const engine::ItemListPtr outline(copy);
  int32_t count = 0;
  for (const engine::Item* item = outline.get(); item; item = item->next) ++count;
  if (count == 0) return miss;
  const float offset = mateFaceOffset(mate.design, &mate);
  PickPolygon polygon;
  // The points are added in world coordinates already, so no design or face frame is passed.
  beginPickPolygon(&polygon, camera, tolerance, engine::Frame3D{}, kPickOutline, count);
  polygon.twoSided = 1;
  for (const engine::Item* item = outline.get(); item; item = item->next) {
    engine::Point3D point, normal;
    // One point that does not map makes the whole outline a miss, since leaving it out would
    // change the shape.
    if (!fold::mapFacePointToWorld(mate.design, mate.face, engine::pathStart(*item), &point, &normal))
      return miss;
    addPickPolygonVertex(
        &polygon, {point.x + offset * normal.x, point.y + offset * normal.y, point.z + offset * normal.z});
  }
  PickHit hit;
  testPickPolygon(view, polygon, position, &hit, nullptr, nullptr);
  return hit;
}

// The face point p on the board surface facing the eye, in world
// coordinates; false when it cannot be mapped.
bool surfacePoint(const engine::Camera& camera, const fold::SceneDesign* design, const fold::Face* face,
                  engine::Point2D p, engine::Point3D* point, engine::Point3D* normal) {
  engine::Point3D n;
  if (!fold::mapFacePointToWorld(design, face, p, point, &n)) return false;
  // A step of one unit toward the eye gives the viewing direction at the point. A negative product
  // with the normal means the normal points away, so it is turned round.
  const engine::Point3D toward = moveTowardEye(camera, *point, 1.0f);
  const float facing =
      n.x * (toward.x - point->x) + n.y * (toward.y - point->y) + n.z * (toward.z - point->z);
  if (facing < 0.0f) n = {-n.x, -n.y, -n.z};
  // The mapped point is moved half the caliper along the turned normal: caliper 3 moves it 1.5
  // toward the viewer's side.
  const float half = design->caliper / 2.0f;
  *point = {point->x + half * n.x, point->y + half * n.y, point->z + half * n.z};
  if (normal) *normal = n;
  return true;
}

// Pixels a unit at the depth, across the line of sight.
float pixelsPerUnit(const engine::Camera& camera, float depth) {
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  // Half the viewport height in model units at this depth. With height 800, tangent 1 and depth
  // 400 the scale is 400 / 400 = 1 pixel a unit. A point at or behind the eye in perspective gives
  // 0, which the caller has to check before dividing.
  const float reach = std::tan(camera.fieldOfView / 2.0f) * (camera.perspectiveOn ? depth : camera.distance);
  return reach > 0.0f ? (static_cast<float>(height) / 2.0f) / reach : 0.0f;
}

// Segment against the rectangle: whether any part of it lies inside.
bool segmentTouchesRect(engine::Point2D a, engine::Point2D b, const engine::BoundingBox& rect) {
  // Clips the segment's parameter range against the four sides. For (0,5) to (20,5) and a
  // rectangle from 5 to 10 in x and 0 to 10 in y, the left side raises t0 to 5 / 20 = 0.25 and the
  // right side lowers t1 to 10 / 20 = 0.5; a range remains, so it touches.
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - rect.xmin, rect.xmax - a.x, a.y - rect.ymin, rect.ymax - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: the segment is either wholly outside it, or the side sets no limit.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    // A negative p means the segment enters across this side, a positive one that it leaves.
    if (p[i] < 0.0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
    // Strict, so a segment that only touches the border or a corner counts.
    if (t0 > t1) return false;
  }
  return true;
}

// The screen points of polygonTouchesRect: grown, never shrunk.
std::vector<engine::Point2D>& rectPoints() {
  static std::vector<engine::Point2D> points;
  return points;
}

}  // namespace

// Answers the design with the nearest hit, or null. On a hit exactly one of *meshOut and *faceOut
// is set, depending on whether the design has a solid model. Polygon index 0 is a valid answer, so
// test the returned design to tell a hit from a miss.
fold::SceneDesign* pickSceneDesign(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                                   float tolerance, fold::Mesh** meshOut, fold::Face** faceOut,
                                   int32_t* polygonIndexOut, const fold::SceneDesign* excludedDesign) {
  // Cleared before any early return, so callers never read old values.
  if (meshOut) *meshOut = nullptr;
  if (faceOut) *faceOut = nullptr;
  if (polygonIndexOut) *polygonIndexOut = 0;
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !view) return nullptr;
  const engine::Camera& camera = view->view3d.camera;
  const engine::Point2D position{static_cast<float>(x), static_cast<float>(y)};
  PickResult result;
  // One result runs through all designs. The order matters for raised hardware: it gets its lead
  // only over a face found earlier in this list.
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (design == excludedDesign) continue;
    if (fold::SolidModel* model = fold::getDesignModel(design)) {
      pickModel(workspace, *scene, view, camera, design, model, position, tolerance, &result);
    } else {
      pickFaces(*scene, view, camera, design, position, tolerance, &result);
    }
  }
  if (!result.design) return nullptr;
  if (meshOut) *meshOut = result.mesh;
  if (faceOut) *faceOut = result.face;
  if (polygonIndexOut) *polygonIndexOut = result.polygon;
  return result.design;
}

int32_t isNearDesignFace(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                         float tolerance, float thicknessFactor, fold::SceneDesign* design) {
  if (!workspace || !view || !design) return 0;
  // A copy, because sceneScreenScale takes a pointer to a camera that is not const.
  engine::Camera camera = view->view3d.camera;
  const float scale = sceneScreenScale(workspace, &camera);
  // The thickness is turned into pixels and the tolerance added: factor 2, scale 1.5, caliper 4
  // and tolerance 3 allow 12 + 3 = 15 pixels.
  const float allowed = thicknessFactor * scale * design->caliper + tolerance;
  const engine::Point2D position{static_cast<float>(x), static_cast<float>(y)};
  for (fold::Face* face = design->faces; face; face = face->nextFace) {
    if (!faceHasNode(*face)) continue;
    const fold::FaceDisplayNode& node = *face->displayNode;
    if (!spherePasses(camera, &face->frame, node.centre.data(), node.radius, position, allowed)) continue;
    bool near = false;
    forEachNodePolygon(node, [&](const int32_t* indices, int32_t count) {
      // The walk over the polygons cannot be stopped, so the rest are skipped here after a hit.
      if (near) return;
      const PickHit hit =
          testPolygon(view, camera, face->frame, node.vertices, indices, count, twoSidedNode(node), allowed, position);
      // Only the distance counts, so a position beside a polygon can be accepted although it has
      // no depth.
      near = hit.distance < allowed;
    });
    if (near) return 1;
    // Second test for large factors, in model units on the face: the position's point on the face
    // must be found to within reach, and the outline must pass within reach of it, on either side.
    // Factor 2 and caliper 4 give a reach of 8.
    if (thicknessFactor >= kOutlineFactor) {
      engine::Point2D onFace, nearest;
      float along = 0.0f;
      const float reach = thicknessFactor * design->caliper;
      if (facePointAtViewPosition(camera, design, face, position.x, position.y, nullptr, &onFace) < reach &&
          engine::nearestItemInList(face->outline, onFace, &nearest, &along) &&
          engine::hypotLength(nearest - onFace) < reach)
        return 1;
    }
  }
  return 0;
}

// Smallest depth of the visible surfaces at the position, or kPickMiss. view may be null; the
// perspective flag then comes from camera.
float surfaceDepthAt(engine::EngineContext* workspace, const engine::EngineView* view, const engine::Camera& camera,
                     engine::Point2D position, float tolerance) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene) return kPickMiss;
  float best = kPickMiss;
  const auto take = [&](const PickHit& hit) {
    // Misses carry depth kPickMiss, so they need no separate check of the distance.
    if (hit.depth < best) best = hit.depth;
  };
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (design->state[fold::kStateHidden] != 0) continue;
    if (fold::SolidModel* model = fold::getDesignModel(design)) {
      const engine::Frame3D& frame = design->modelFrame;
      for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
        if (!spherePasses(camera, &frame, mesh->centre.data(), mesh->radius, position, tolerance)) continue;
        forEachMeshPolygon(*mesh, [&](const int32_t* indices, int32_t count) {
          take(testPolygon(view, camera, frame, mesh->vertices, indices, count, model->twoSided != 0, tolerance,
                           position, kPickSurfaceDepth));
        });
      }
      // A design with a model is measured by its meshes alone, as in pickSceneDesign.
      continue;
    }
    for (fold::Face* face = design->faces; face; face = face->nextFace) {
      if (!faceHasNode(*face)) continue;
      const fold::FaceDisplayNode& node = *face->displayNode;
      if (!spherePasses(camera, &face->frame, node.centre.data(), node.radius, position, tolerance)) continue;
      forEachNodePolygon(node, [&](const int32_t* indices, int32_t count) {
        take(testPolygon(view, camera, face->frame, node.vertices, indices, count, twoSidedNode(node), tolerance,
                         position, kPickSurfaceDepth));
      });
    }
  }
  return best;
}

// Searches for the face point whose image falls on (x, y) and answers how far it remained from the
// line of sight, in model units. The point is not held inside the outline, so callers that need
// that must check it. The outputs are left untouched when kPickMiss is returned.
float facePointAtViewPosition(const engine::Camera& camera, const fold::SceneDesign* design,
                              const fold::Face* face, float x, float y, engine::Point3D* normalOut,
                              engine::Point2D* pointOut) {
  if (!design || !face || !face->outline) return kPickMiss;
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  if (engine::isBoxEmpty(box)) return kPickMiss;
  engine::Point2D p{(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
  // Distance for the numeric derivatives, a thousandth of the outline's longer side: 0.2 for a 200
  // by 50 face, and at least 0.001.
  const float step = std::max(1e-3f, 1e-3f * std::max(box.xmax - box.xmin, box.ymax - box.ymin));
  engine::Point3D point, normal;
  float left = kPickMiss;
  // Up to 11 projections with 10 corrections between them.
  for (int32_t k = 0; k <= kFacePointSteps; ++k) {
    if (!surfacePoint(camera, design, face, p, &point, &normal)) return kPickMiss;
    float sx = 0.0f, sy = 0.0f;
    const float depth = projectToScreen(camera, nullptr, point, &sx, &sy);
    const float scale = pixelsPerUnit(camera, depth);
    if (scale <= 0.0f) return kPickMiss;
    const float ex = x - sx, ey = y - sy;
    left = std::hypot(ex, ey) / scale;
    // The loop ends before p changes again, so p, normal and left belong together. The same holds
    // for the two breaks further down.
    if (left < kOnSightLine || k == kFacePointSteps) break;
    // One Newton step through the screen derivatives of the face point.
    engine::Point3D pu, pv;
    if (!surfacePoint(camera, design, face, {p.x + step, p.y}, &pu, nullptr) ||
        !surfacePoint(camera, design, face, {p.x, p.y + step}, &pv, nullptr))
      break;
    float ux = 0.0f, uy = 0.0f, vx = 0.0f, vy = 0.0f;
    projectToScreen(camera, nullptr, pu, &ux, &uy);
    projectToScreen(camera, nullptr, pv, &vx, &vy);
    // Pixels moved for each unit of p.x (a in x, c in y) and of p.y (b in x, d in y).
    const float a = (ux - sx) / step, c = (uy - sy) / step;
    const float b = (vx - sx) / step, d = (vy - sy) / step;
    const float det = a * d - b * c;
    // The two directions fall on one screen line, as on a face seen edge-on, and no step can be
    // solved for. The search stops with its last point, and the returned distance tells how far
    // off that is.
    if (std::fabs(det) < 1e-12f) break;
    // Solves the two equations for the step. With a = d = 2, b = c = 0 and an error of (10, -4)
    // pixels, det is 4 and p moves by (5, -2).
    p = {p.x + (d * ex - b * ey) / det, p.y + (a * ey - c * ex) / det};
  }
  if (normalOut) *normalOut = normal;
  if (pointOut) *pointOut = p;
  return left;
}

// Signed distance along the face normal at which testMateOutline places the outline: half the
// caliper, negative for sideFlag 1. Caliper 3 gives -1.5 or 1.5, and kinds 4, 5 and 8 stay at 0.
float mateFaceOffset(const fold::SceneDesign* design, const fold::Mate* mate) {
  if (!design || !mate || mate->kind == 4 || mate->kind == 5 || mate->kind == 8) return 0.0f;
  const float half = design->caliper / 2.0f;
  return mate->sideFlag == 1 ? -half : half;
}

// Answers the mate with the smallest depth, not the one whose outline is nearest on the screen.
// Outlines are tested from both sides and are not compared with the board surfaces in front of
// them.
fold::Mate* pickMate(engine::EngineContext* workspace, const engine::EngineView* view,
                     const engine::Camera& camera, int32_t x, int32_t y, float tolerance,
                     float* distanceOut) {
  if (distanceOut) *distanceOut = kNoMate;
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene) return nullptr;
  const engine::Point2D position{static_cast<float>(x), static_cast<float>(y)};
  fold::Mate* found = nullptr;
  float best = kPickMiss;
  float distance = kNoMate;
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (design->state[fold::kStateHidden] != 0) continue;
    for (fold::Mate* mate = design->mates; mate; mate = mate->nextInDesign) {
      const fold::Face* face = mate->face;
      if (!face || !faceHasNode(*face) || !mate->items) continue;
      const fold::FaceDisplayNode& node = *face->displayNode;
      // Culls by the sphere of the whole face, which saves copying and mapping the outlines of its
      // mates.
      if (!spherePasses(camera, &face->frame, node.centre.data(), node.radius, position, tolerance)) continue;
      const PickHit hit = testMateOutline(view, camera, *mate, position, tolerance);
      // A miss has depth kPickMiss and cannot be below best, even at the start. On a tie the
      // earlier mate stays.
      if (hit.depth < best) {
        best = hit.depth;
        found = mate;
        distance = hit.distance;
      }
    }
  }
  if (best > kNoMate) return nullptr;
  if (distanceOut) *distanceOut = distance;
  return found;
}

fold::Mate* pickMateInView(engine::EngineContext* workspace, const engine::EngineView* view, int32_t x,
                           int32_t y, float tolerance) {
  if (!view) return nullptr;
  return pickMate(workspace, view, view->view3d.camera, x, y, tolerance, nullptr);
}

int32_t unglueMateAt(engine::EngineContext* workspace, const engine::EngineView* view, int32_t x, int32_t y,
                     float tolerance) {
  // The pick and the state check come before the undo scope, so a click that changes nothing opens
  // no step.
  fold::Mate* mate = pickMateInView(workspace, view, x, y, tolerance);
  if (!mate) return kUnglueNoMate;
  if (mate->state == 0) return kUnglueMateOpen;
  fold::UndoStepScope scope(workspace, fold::kUndoRecording);
  // Nested in an operation that records, the change joins its step.
  fold::StateSnapshot* step = scope.step() ? scope.step() : fold::currentUndoStep(workspace);
  // On any other answer the scope is cancelled, so no step of its own is left behind.
  if (fold::unglueMate(workspace, mate, step) != fold::kUnglueDone) {
    scope.cancel();
    return kUnglueLeftToClosures;
  }
  // Reached only after the mate has been opened; the other paths leave the scene's shadow alone.
  fold::freeSceneShadow(workspace);
  (void)scope.end();
  return kUnglueMateOpened;
}

// Answers 1 when a vertex lies in the rectangle or an edge crosses it. A mesh takes precedence
// over a face when both are given, and frame must be the one that belongs to the chosen vertices.
int32_t polygonTouchesRect(const engine::Camera& camera, const fold::Face* face, const fold::Mesh* mesh,
                           const engine::Frame3D& frame, const engine::BoundingBox& rect) {
  const float* vertices = nullptr;
  int32_t count = 0;
  if (mesh) {
    vertices = mesh->vertices;
    count = mesh->vertexCount;
  } else if (face && faceHasNode(*face)) {
    vertices = face->displayNode->vertices;
    count = fold::nodeVertexCount(*face->displayNode);
  }
  if (!vertices || count <= 0) return 0;
  std::vector<engine::Point2D>& points = rectPoints();
  // The buffer may be longer than count and hold points of an earlier call past it, so only the
  // first count entries may be read.
  if (points.size() < static_cast<size_t>(count)) points.resize(static_cast<size_t>(count));
  bool allLeft = true, allRight = true, allAbove = true, allBelow = true;
  for (int32_t i = 0; i < count; ++i) {
    const float* v = vertices + 3 * i;
    engine::Point2D& p = points[static_cast<size_t>(i)];
    projectToScreen(camera, &frame, {v[0], v[1], v[2]}, &p.x, &p.y);
    // One vertex inside settles it. A vertex exactly on the upper or lower border is not accepted
    // here and is left to the edge test.
    if (p.x >= rect.xmin && p.x <= rect.xmax && p.y > rect.ymin && p.y < rect.ymax) return 1;
    allLeft = allLeft && p.x < rect.xmin;
    allRight = allRight && p.x > rect.xmax;
    allAbove = allAbove && p.y < rect.ymin;
    allBelow = allBelow && p.y > rect.ymax;
  }
  // With every vertex beyond the same side no edge can reach the rectangle. Vertices beyond
  // different sides prove nothing, since an edge between them may still cross it.
  if (allLeft || allRight || allAbove || allBelow) return 0;
  bool touches = false;
  // Runs after all vertices are projected, because the indices may refer to any of them. The last
  // vertex is joined back to the first, and touches ends the work for the remaining polygons.
  const auto testBoundary = [&](const int32_t* indices, int32_t n) {
    for (int32_t k = 0; k < n && !touches; ++k) {
      const engine::Point2D a = points[static_cast<size_t>(indices[k])];
      const engine::Point2D b = points[static_cast<size_t>(indices[(k + 1) % n])];
      touches = segmentTouchesRect(a, b, rect);
    }
  };
  if (mesh) {
    forEachMeshPolygon(*mesh, testBoundary);
  } else {
    // Without a mesh the vertices came from the face, so its display node is known to exist here.
    forEachNodePolygon(*face->displayNode, testBoundary);
  }
  return touches ? 1 : 0;
}


}  // namespace render
