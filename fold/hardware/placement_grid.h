#pragma once
// The layout of hardware copies in rows and columns over an area of the
// target face, while the scene's hardware is placed.
//
// Cell n stands in column n mod columns and row n div columns. Rows count
// down from the top row; the first column's reference point keeps the
// offset x from the area's left side (with right alignment: the last
// column's from its right side), and the top row's the offset y from the
// area's top (with bottom alignment: the bottom row's from its bottom), each
// measured to the hardware's box about its reference point.
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

// The reference point of the cell in the target face's coordinates; false
// (the point left alone) without an analysis or without copies in the
// layout.
bool gridCellPosition(engine::EngineContext* workspace, int cell, engine::Point2D* point);

}  // namespace fold

namespace engine {
struct Box3D;
struct Frame3D;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// The box of the four corners of the face's 2D box (its outside section's)
// mapped onto the folded face, each half the design's board thickness to
// either side along the face's normal there; empty when the face has no
// outside section or does not map.
void faceCornerBox3D(const SceneDesign* design, const Face* face, engine::Box3D* box);
// The box of the face's outline points at both board surfaces (half the
// thickness to either side of the face plane), carried by the face frame and
// then by `frame`.
void faceEdgeBox3D(const SceneDesign* design, const Face* face, const engine::Frame3D& frame,
                   engine::Box3D* box);

}  // namespace fold
