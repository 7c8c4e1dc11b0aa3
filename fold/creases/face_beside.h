#pragma once
// The face region on one side of a line of a flat design, for the
// operations that place a line by the faces it parts (the v-notch offset
// and the crease chains made from v-notch cuts).
//
// collectFaceLinePieces copies the design's face-bounding lines (the
// face-line tree) and cuts them where they cross, so that pieces meet only
// at their ends. findFaceBeside starts on the piece under the probe point,
// runs the way of the line and at every joint takes the sharpest turn to the
// left, until it is back on that piece (the path tracer, mode 2, gap 0.005): the outline it traces has the region
// to the left of the line on its left. A region inside the design comes out
// counterclockwise; beside the design's outline the trace runs round the
// outside of the design, clockwise. The answer is a temporary face record
// whose outline is the traced list (the caller takes it and frees the face
// with freeFaceList); null when no piece lies under the probe point.
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
struct Item;
struct SectionCursor;
}  // namespace engine

namespace fold {

struct Face;

// How far from the probe point a piece may lie.
inline constexpr float kFaceBesideReach = 0.01f;

// The face-bounding lines of the section cut at their crossings. Null when
// the section has none.
engine::ItemListPtr collectFaceLinePieces(engine::EngineContext* workspace, const engine::SectionCursor& section);

// The region to the left of the directed line start..end at the probe point.
Face* findFaceBeside(const engine::Item* pieces, engine::Point2D start, engine::Point2D end, engine::Point2D probe);

}  // namespace fold
