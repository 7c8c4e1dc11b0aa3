#pragma once
// How large the scene shows in a camera's picture: the pixels per model unit
// at the scene's box, and the centre of the box of the scene's designs.
// The fit of a camera to the scene is camera_fitting.h's. Nothing here owns
// memory; the scene's cached box is filled on first need.
#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace render {

// Pixels per model unit at the scene's cached box (computed and cached when
// not valid; the scene's kept box while some face has no display node; the
// empty box is stored unmarked without designs): the screen lengths of the
// box's three edges from its minimum corner that are longer than one pixel
// over their model lengths. A camera of 0 x 0 pixels is first made 100 x
// 100. 0 when no edge is longer than a pixel.
float sceneScreenScale(engine::EngineContext* workspace, engine::Camera* camera);

// The centre of the box of every design of the scene; (0, 0, 0) without.
engine::Point3D sceneCentre(engine::EngineContext* workspace);

}  // namespace render
