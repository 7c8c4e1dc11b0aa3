#pragma once
// How large the scene is in the picture of a camera, and the camera fitted
// to it.
//
// A fit box is a BoundingBox in the camera's picture plane at the camera's
// distance: a point at view position (x, depth, z) goes onto it as
// (x k, z k), with k = distance / depth for a perspective camera and 1 for a
// parallel one. The extents operations widen the box, record for each side
// (xmin, xmax, ymin, ymax) the depth of the point that last moved it, and
// keep the smallest depth met.
//
// Points are placed as the designs pass draws them: faces by their own
// frames, measured by their display vertices (both board surfaces when the
// node holds them) or, without a display node, by the start points of their
// outline at -caliper / 2 and +caliper / 2; a design with a solid model by
// its mesh vertices through the model's placement (modelFrame). The 3D dimensions and the floor shadow are not part of
// the fit.
//
// zoomCameraToFit aims the camera at the centre of the box of the visible
// designs and scales its distance until the fit box fills the picture less
// the margin (per cent of the picture on each side); the field of view
// stays. Nothing here owns memory.
#include <array>
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace fold {
struct SceneDesign;
}  // namespace fold

namespace render {

// The running measure of the extents operations.
struct FitExtents {
  engine::BoundingBox box;           // empty to start
  std::array<float, 4> depths{};     // xmin, xmax, ymin, ymax
  float nearestDepth = 0.0f;         // the caller starts it (the camera distance)
};

// Puts the scene point (after the frame, when given) onto the extents.
void addFitPoint(const engine::Camera& camera, const engine::Frame3D* frame, const engine::Point3D& point,
                 FitExtents* extents);
// The eight corners of the box; answers the smallest depth.
float boxExtents(const engine::Camera& camera, const engine::Box3D& box, FitExtents* extents);
// Every vertex of the design.
void designExtents(const engine::Camera& camera, const fold::SceneDesign* design, FitExtents* extents);

// The fit box of the scene for the camera in a fit mode: every design, but
// ghosted designs only when all of them are. A perspective camera at
// distance 0 gives the empty box and leaves the nearest depth as it was.
// The fit depths are written when asked for (zeros first).
void fitCameraDistance(engine::EngineContext* workspace, const engine::Camera& camera, int32_t mode,
                       engine::BoundingBox* fitBox, float* nearestDepth, std::array<float, 4>* fitDepths);

// Pixels per model unit at the scene's cached box (computed and cached when
// not valid; the scene's kept box while some face has no display node; the
// empty box is stored unmarked without designs): the screen lengths of the
// box's three edges from its minimum corner that are longer than one pixel
// over their model lengths. A camera of 0 x 0 pixels is first made 100 x
// 100. 0 when no edge is longer than a pixel.
float sceneScreenScale(engine::EngineContext* workspace, engine::Camera* camera);

// The centre of the box of every design of the scene; (0, 0, 0) without.
engine::Point3D sceneCentre(engine::EngineContext* workspace);

// Fits the camera to the scene for a picture of width x height pixels: its
// target at the centre of the scene's box, its distance (the scene's view
// distance when it has none) scaled until the fit box in the given mode
// fills the picture less `margin` per cent on each side. The eye and the
// view frame are rebuilt. Nothing for a scene without designs.
void zoomCameraToFit(engine::EngineContext* workspace, engine::Camera* camera, int32_t width, int32_t height,
                     int32_t mode, float margin);

}  // namespace render
