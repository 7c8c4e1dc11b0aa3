#pragma once
// Picks of the 3D view built on the pick polygon (pick_polygon.h): the
// design, face or hardware mesh under a window position, whether a position
// lies on a face of a given design, and whether a face or mesh touches a
// window rectangle (window selection).
//
// Designs are walked in scene order. A design with a solid model is tested
// mesh by mesh, polygon by polygon; any other design face by face over the
// polygons of each face's display node (its triangles and edge bands), a
// face without a display node having nothing to hit. Bounding spheres of
// designs, meshes and faces are tested before any polygon. The nearest depth
// wins, the first in scene order among equals; a hardware mesh raised off
// the face it sits on (the scene's raisedHardware, a hardware model kind and
// a non-zero hardware offset) still wins over that face from up to five of
// the face's calipers behind it.
//
// Points go through the frames the designs pass draws with: a face's own
// frame, a solid model's placement (modelFrame). The camera is the view's.
// The picks share the pick polygon's vertex buffer: one pick at a time.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
struct Item;
}  // namespace engine

namespace fold {
struct Face;
struct Mate;
struct Mesh;
struct SceneDesign;
}  // namespace fold

namespace render {

// The design under the window position (x, y) within the tolerance (pixels),
// or null; the face or the hardware mesh that was hit goes out (the other
// null) with the index of the hit polygon within it. The excluded design
// (may be null) is skipped. Every output is cleared first.
fold::SceneDesign* pickSceneDesign(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                                   float tolerance, fold::Mesh** meshOut, fold::Face** faceOut,
                                   int32_t* polygonIndexOut, const fold::SceneDesign* excludedDesign);

// 1 when the position lies on a face of the design within the tolerance
// widened by thicknessFactor x the scene's screen scale x the design's
// caliper, else 0. With a factor of 2 or more a face whose polygons miss
// still answers 1 when the position, carried onto the face, lies within
// factor x caliper of its outline.
int32_t isNearDesignFace(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                         float tolerance, float thicknessFactor, fold::SceneDesign* design);

// The nearest surface depth at the position over the faces and meshes of
// the shown designs (surface-depth tests within the tolerance); kPickMiss
// where no surface lies.
float surfaceDepthAt(engine::EngineContext* workspace, const engine::EngineView* view, const engine::Camera& camera,
                     engine::Point2D position, float tolerance);

// The face point under the window position (x, y): from the centre of the
// face's outline box, up to ten steps move it until its 3D point on the
// board surface facing the eye (half a caliper off the face) lies within
// 0.005 of the line of sight. The 2D point goes to pointOut, the normal of
// that surface (world, toward the eye) to normalOut (either may be null);
// answers the distance left from the line of sight (kPickMiss for a face
// that cannot be mapped).
float facePointAtViewPosition(const engine::Camera& camera, const fold::SceneDesign* design,
                              const fold::Face* face, float x, float y, engine::Point3D* normalOut,
                              engine::Point2D* pointOut);

// How far a mate's outline stands off its face along the face normal: half
// the design's caliper, 0 for mates of kinds 4, 5 and 8, negated on side 1.
float mateFaceOffset(const fold::SceneDesign* design, const fold::Mate* mate);

// The mate whose outline lies under the position within the tolerance,
// nearest in depth, or null; distanceOut (may be null) receives its distance
// in pixels (1e10 when none). Mates of shown designs (hidden state 0) on
// faces with a display node are tested: the outline is cut into pieces no
// longer than 10, its points carried onto the face in 3D and off it by
// mateFaceOffset, and tested as one closed two-sided outline.
fold::Mate* pickMate(engine::EngineContext* workspace, const engine::EngineView* view,
                     const engine::Camera& camera, int32_t x, int32_t y, float tolerance, float* distanceOut);
// pickMate with the view's camera.
fold::Mate* pickMateInView(engine::EngineContext* workspace, const engine::EngineView* view, int32_t x,
                           int32_t y, float tolerance);

// The unglue-faces tool's click: the mate under the position
// (pickMateInView) opened in an undo step of its own (fold::unglueMate),
// the scene's shadow image freed and the step ended. kUnglueNoMate when no
// mate lies there, kUnglueMateOpen when the mate found is open already
// (nothing changes), kUnglueMateOpened after ungluing it; a closure mate,
// which the closure code opens, answers kUnglueLeftToClosures with the step
// cancelled and nothing changed.
inline constexpr int32_t kUnglueNoMate = 0;
inline constexpr int32_t kUnglueMateOpened = 1;
inline constexpr int32_t kUnglueMateOpen = 2;
inline constexpr int32_t kUnglueLeftToClosures = 3;
[[nodiscard]] int32_t unglueMateAt(engine::EngineContext* workspace, const engine::EngineView* view,
                                   int32_t x, int32_t y, float tolerance);

// 1 when a polygon of the face's display node (or of the mesh) touches the
// window rectangle (xmin, xmax, ymin, ymax of the box), the points taken
// through the frame; else 0. A vertex counts inside with x within the x
// range (bounds included) and y strictly between the y bounds.
int32_t polygonTouchesRect(const engine::Camera& camera, const fold::Face* face, const fold::Mesh* mesh,
                           const engine::Frame3D& frame, const engine::BoundingBox& rect);

}  // namespace render
