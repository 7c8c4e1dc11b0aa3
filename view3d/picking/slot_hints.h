#pragma once
// What the pointing tools of the 3D view find under the cursor before
// anything else: an edge point to snap to (the side of a slot, a tab, a cut
// edge, where such an edge crosses a marked line, or a point on a marked
// line or 3D segment), and the design whose box handles lie nearest.
//
// Hints are collected per call into a table the caller gives (at most six
// from face edges, one or two from a marked line or segment), ordered by
// their depth from the eye; a hint whose snap point lies within the
// tolerance on the screen is a hit. Nothing is kept between calls.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "view3d/picking/fold_picking.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace fold {
struct Face;
struct SceneDesign;
}  // namespace fold

namespace render {

inline constexpr int32_t kMaxSlotHints = 6;

struct SlotHint {
  fold::SceneDesign* design = nullptr;
  fold::Face* face = nullptr;
  void* spare = nullptr;
  engine::Point2D start;  // the edge or line on the face, face coordinates
  engine::Point2D end;
  engine::Point2D snapPoint;  // an end, the middle or a crossing, face coordinates
  int16_t hasReference = 0;   // 1 for a hint from a 3D segment
  engine::Point3D reference;  // the segment's first world point
  engine::Point3D normal;     // of the face at the edge
  float depth = 0.0f;         // from the eye
  float distance = 0.0f;      // on the screen, cursor to snap point
  int16_t hit = 0;
  int32_t midLine = 0;  // 1 for a hint from a middle-plane face line
};

// Fills the table (kMaxSlotHints entries) with the hints near (x, y) within
// the tolerance (pixels): edges of face outlines first, nearest in depth
// first, with crossings of marked lines and edges of stacked boards made
// hits; a marked line or segment nearer than the edges (or alone) replaces
// the first entries. A depth limit of 1e10 or more switches the depth tests
// off; with 0 or less no edge is near enough. Answers the number of hints;
// with compact the table is closed up to its hits and their number answered.
int32_t findSlotHints(engine::EngineContext* workspace, const engine::Camera& camera, float tolerance,
                      float depthLimit, int32_t x, int32_t y, bool compact, SlotHint* table);

// The pick of the best hit hint: its snap point (on the board surface facing
// the eye, moved along the face normal to the level of a segment's point)
// as the picked point and both ends, its design and face, its depth. 1 when
// one was found; 0 when none, or when a moving tool mode (1, 3, 5) is on
// and the hint's design is selected.
int32_t pickSlotHint(engine::EngineContext* workspace, const engine::Camera& camera, int32_t x, int32_t y,
                     float tolerance, float depthLimit, SnapResult* pick);

// The design whose box handle lies nearest to (x, y), below the tolerance:
// shown designs (box shown, not hidden, not selected while moving), the
// scene's own box while shown (its first design), and outside a moving
// mode the box round the selection (the last selected design that is not
// hidden). Null for a tolerance of 0 or less; the distance and the handle's
// number go out.
fold::SceneDesign* pickDesignAtCursor(engine::EngineContext* workspace, const engine::Camera& camera,
                                      int32_t x, int32_t y, float tolerance, float* distanceOut,
                                      int32_t* handleOut);

// The screen points of the selection box's handles (fold/mating/
// pick_geometry.h: boxScreenPoints); 0 without a selection box or in a
// moving mode.
int32_t selectionBoxScreenPoints(engine::EngineContext* workspace, const engine::Camera& camera,
                                 engine::Point2D* points, int32_t* countOut);

}  // namespace render
