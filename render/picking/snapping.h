#pragma once
// Snapping in the 3D view: the 3D point under the cursor on an edge of a
// face or of a hardware mesh, on a vertex or the middle of such an edge, or
// on a fold line at the board's surface. The edges round the position are
// gathered as candidates (fold_picking.h: at most ten, nearest first),
// those hidden behind a nearer surface are dropped, the nearest fold line
// adds its point, and the first remaining candidate is the answer.
//
// Faces are measured along their outlines (the edges the user sees, not
// the triangles they are drawn with), meshes along their polygons. The
// picks share the pick polygon's vertex buffer: one snap at a time.
#include <cstdint>

#include "render/picking/fold_picking.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace fold {
struct Fold;
struct SceneDesign;
}  // namespace fold

namespace render {

inline constexpr int32_t kSnapNothing = 0;
inline constexpr int32_t kSnapFound = 1;
inline constexpr int32_t kSnapSpecial = 2;  // a box corner
inline constexpr int32_t kSnapBoxEdge = 3;
// Snap modes: points on edges (1 and 2), vertices and edge middles (3).
inline constexpr int32_t kSnapEdgePoint = 2;
inline constexpr int32_t kSnapVertex = 3;

// The fold line nearest to (x, y) within twice maxDistance, placed on the
// board surface of the side nearer the position (half a caliper out from
// the fold's faces, along the bisector of its opening); the nearest of that
// line's ends and middle goes into the candidate list. Answers the fold
// when that side lies within maxDistance (its distance through
// distanceOut, the side plus 2 through kindOut: 3 or 4), else null.
fold::Fold* snapToFoldEdge(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                           float maxDistance, SnapResult* candidates, int32_t* count, float* nearestDepth,
                           int32_t* kindOut, float* distanceOut);

// The edge of the scene's box (while the box is shown) nearest to (x, y)
// on the screen: the four bottom edges, the four top edges, then the four
// upright ones, a later edge winning only when strictly nearer. With it
// nearer than the tolerance the result holds the edge's ends and, as the
// hit, its middle, and the answer is 1; else 0 (also for a tolerance of 0
// or less, or an empty box).
int32_t snapToBoxEdges(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                       float tolerance, SnapResult* result);

// Rebuilds the scene's hover list (fold/model/highlight_list.h) for the
// position: every face of a shown design without a solid model whose
// outline lies within the distance of (x, y) on the screen (inside it
// counts 0), nearest in depth first; the current entry is the first, the
// last the last.
void refreshSnapHover(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                      float distance);

// The snap at (x, y) within the tolerance (pixels) in the mode; 1 with the
// result filled (its nearest surface depth set) and the fold found on the
// way through foldOut (null when none), 0 when nothing lies near enough.
// An edge of the shown scene box nearer than every candidate answers 3 in
// the edge modes; in the vertex mode a box corner within the tolerance
// answers 2 before any candidate. Then a marked 3D segment or middle-plane
// face line (line_snapping.h) within reach answers: in mode 2 with 2 and
// the line, in mode 1 with 3; in the vertex mode with 2 and the first of
// its start, middle and end nearer than the best candidate. Ordinary
// marked face lines leave the answer to the candidates. While the scene
// keeps a hover list (it is not empty), the list is rebuilt for the
// position and the best candidate's distance first.
int32_t snap3DPoint(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                    float tolerance, int32_t mode, SnapResult* result, fold::Fold** foldOut);

}  // namespace render
