#pragma once
// Small services of the 3D drawers and tools: where a design starts, a
// point on the visible surface of a face, how far a mate line lies from
// the board's middle, and the polygons of a mesh as chains of lines (in
// the mesh's plane or in the picture).
//
// Ownership: the line chains are the caller's (engine::freeItemList).
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct Camera;
struct Item;
}  // namespace engine

namespace fold {
struct Face;
struct Mate;
struct Mesh;
struct SceneDesign;
}  // namespace fold

namespace render {

// The translation of the design's frame for a design with a solid model,
// else that of its base face's frame (the origin without a base face).
engine::Point3D designOrigin(const fold::SceneDesign* design);

// Half the design's caliper, 0 for mates of kinds 4, 5 and 8; negated for
// a mate on side 1.
float mateSurfaceOffset(const fold::SceneDesign* design, const fold::Mate* mate);

// A point of the face lifted onto its surface on the side given by the
// sign: the point given, else the start of the face's first outline item,
// else the centre of its outline section's box, mapped into the design's
// space with its normal. The lift is half the caliper for a face drawn with
// both surfaces (1e-4 otherwise), turned round when the side sign and the
// side the eye looks at (the sign of (point - eye) . normal) differ.
// Answers the lift; the point goes to `point` when given.
float faceSurfacePoint(const engine::Camera& camera, const fold::SceneDesign* design, const fold::Face* face,
                       float sideSign, const engine::Point2D* at, engine::Point3D* normal,
                       engine::Point3D* point);

// The mesh's vertices at the index positions first .. end - 1 as a closed
// chain of straight lines through their (x, y), each line keeping the z of
// its start and end in its geometry's centre (x and y), which a straight
// line does not use otherwise. Null for fewer than two vertices or
// positions outside the mesh's index list.
engine::Item* meshPolygonLines(const fold::Mesh* mesh, std::int32_t first, std::int32_t end);
// The same vertices projected into the camera's picture (through the view
// frame when given), y negated.
engine::Item* projectedPolygonLines(const engine::Camera& camera, const fold::Mesh* mesh,
                                    const engine::Frame3D* viewFrame, std::int32_t first, std::int32_t end);

}  // namespace render
