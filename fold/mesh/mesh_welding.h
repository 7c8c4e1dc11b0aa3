#pragma once
// Welding the mesh vertices of neighbouring faces after folding.
//
// Where faces meet along folds and at corners, one corner of the board is a
// vertex of several face meshes; the faces are placed one by one, and small
// differences open cracks. buildWeldGroups records, from the faces' edge
// tables (fold/model/edge_table.h), which vertices stand for one point (the
// groups of fold/model/weld_groups.h); weldFaceVertices moves each group's
// vertices to their mean position in the design's space once the faces are
// placed.
//
// Broken state stops the operation with the fold fault: "weldgrp" when the
// groups outgrow the capacity counted from the design's folds, "weldpnt"
// when an entry names a point its table does not hold, "weldvert" when a
// member names a vertex its face's mesh does not hold.
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Rebuilds the design's weld groups (the old ones are freed first): a vertex
// group for every point where an edge-table entry lies on two folds, neither
// of them out of the fold walk (state 1), holding every entry of every face
// at that point; then a pair for every edge-table point of the narrower face
// of a bridge fold (first item of line type 101) that lies on its bridge
// lines (101, 102) and is a point of the other face's table too. A design
// without folds gets none. weldState becomes 2.
void buildWeldGroups(SceneDesign* design);

// Moves the vertices of every weld group of a built design to the group's
// mean position (a pair's second member onto its first), front and, while
// the workspace's scene shows the thickness of a board thicker than 0.1,
// back vertices; a vertex farther from the mean than 2.5 x the caliper (at
// least 0.5) stays. A face without a display node gets one first. Nothing
// for a design without groups or not built.
void weldFaceVertices(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
