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
