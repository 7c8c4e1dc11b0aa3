#pragma once
// A filled polygon lying in a plane of the scene, facing the camera: the
// fill under a piece of hardware being fitted.
#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct Item;
}  // namespace engine

namespace render {

struct VertexBufferPair;

// The outline (its items' start points, in the plane's coordinates) cut into
// triangles, each vertex carried through the plane frame, into the pair
// (no texture coordinates). The normal is the frame's third axis, turned
// to face the eye; the triangles are wound to face it. Fewer than three
// items build nothing; running out of memory sets the scene's
// renderOutOfMemory flag.
void makePlaneFillBuffer(engine::EngineContext* workspace, const engine::Frame3D& plane, const engine::Item* outline,
                         const engine::Camera& camera, VertexBufferPair* buffer);

}  // namespace render
