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
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"
#include "view3d/picking/fold_picking.h"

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

// The boxes a snap reaches are the scene's box (while it is shown) and the
// box round the design selection. A box's reference points: its eight
// corners and twelve edge middles, in this order: round the bottom from
// the minimum corner (corner, middle, corner ...: 8 points), the four
// upright edges' middles, round the top likewise.
inline constexpr int32_t kBoxReferencePoints = 20;
std::array<engine::Point3D, kBoxReferencePoints> boxReferencePoints(const engine::Box3D& box);

// The box edge nearest to (x, y) on the screen, over the boxes of shown
// designs whose box is shown, the scene's box while it is shown and the
// box round the design selection: for each box the four
// bottom edges, the four top edges, then the four upright ones, a later
// edge winning only when strictly nearer. With it nearer than the
// tolerance the result holds the edge's ends, as the hit its middle, and
// the design of a design's box, and the answer is 1; else 0 (also for a tolerance of 0 or less, or no
// box).
int32_t snapToBoxEdges(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                       float tolerance, SnapResult* result);

// The point where two faces under (x, y) meet: for each pair of faces
// within the distance whose planes are not parallel, the line both planes
// hold, as far as each face's outline covers it. Of these edges the first
// whose end lies within the distance gives that end; else the nearest of
// their middles, else the nearest point along one. A point farther from
// the eye than 1.2 times the depth limit (when it lies strictly between 0
// and 1e10) does not count. Answers 1 with the result holding the point as
// start, end and hit, with that edge's design and face (state 1); else 0.
int32_t snapToFacePoint(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                        float distance, float depthLimit, SnapResult* result);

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
// A box edge nearer than every candidate answers 3 in the edge modes; in
// the vertex mode a box reference point within the tolerance answers 2
// before any candidate, then a point where two faces meet (snapToFacePoint)
// within the tolerance. In the edge modes a marked line (line_snapping.h)
// within reach decides next: a 3D segment or middle-plane face line
// answers 2 with the line in mode 2; otherwise a point where faces meet
// answers 2, and without one a special line answers 3 and an ordinary face
// line leaves the answer to the candidates. In the vertex mode a special
// line answers 2 with the first of its start, middle and end nearer than
// the best candidate. While the scene
// keeps a hover list (it is not empty), the list is rebuilt for the
// position and the best candidate's distance first.
int32_t snap3DPoint(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                    float tolerance, int32_t mode, SnapResult* result, fold::Fold** foldOut);

// The box of the designs of the scene's design selection; false (the box
// left empty) when nothing is selected, no selected design has a box, or
// both of the scene's selection-box switches are set. With a frame to fill,
// selectedDesignsFrameBox (view3d/picking/design_boxes.h): with the group-
// frame option in the reference frame of the largest selected design, which
// the frame receives; without one, the union of every selected design in
// scene coordinates (selectedDesignsBox). The selection boxes drawn
// over the scene (render/lines/selection_boxes.h) are these.
[[nodiscard]] bool designSelectionBox(engine::EngineContext* workspace, engine::Box3D* out,
                                      engine::Frame3D* frame = nullptr);

// The design of the largest box (the sum of its sides, in scene
// coordinates) among designs (not empty); the first of equals.
fold::SceneDesign* largestDesign(engine::EngineContext* workspace, const std::vector<fold::SceneDesign*>& designs);

}  // namespace render
