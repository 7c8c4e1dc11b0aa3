#pragma once
// How large the scene shows in a camera's picture: the pixels per model unit
// at the scene's box, and the centre of the box of the scene's designs; the
// frame a design's box is measured in.
// The fit of a camera to the scene is camera_fitting.h's. Nothing here owns
// memory; the scene's cached box is filled on first need.
#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace fold {
struct SceneDesign;
}  // namespace fold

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

// The frame a design is squared up in: a solid model's placement; else, of
// at most five faces (the base face, then the faces of the largest outline
// width + height), the frame of the one whose orientation agrees with the
// most later ones up to quarter turns (each row of the relative rotation
// has a component above 0.9995 in size), the earliest on ties; the identity
// for a design without faces.
void designReferenceFrame(const fold::SceneDesign* design, engine::Frame3D* frame);

// The design's box: with a frame to fill, in the design's reference frame
// when the scene measures designs in their own frames (the frame is set to
// it and answered), else in scene coordinates with the frame set to the
// identity (answered null); without a frame, in scene coordinates.
const engine::Frame3D* designExtentsInFrame(engine::EngineContext* workspace, fold::SceneDesign* design,
                                            bool includeInvisible, engine::Frame3D* frame,
                                            engine::Box3D* out);

}  // namespace render
