#pragma once
// Where the two copies of a vertex of a face's edge table lie across the
// board's thickness: the front copy (on the face's outside) and the back
// copy, each as a point of the face's plane, an offset across the board and
// a side value (the tilt its normal takes towards the fold or the cut edge).
// The face tessellation asks this for every vertex of a face drawn with its
// thickness.
//
// A vertex of a regular entry lies by a fold and takes that fold's edge
// profile (twelve rows across the board, rows 0 to 5 on the back, 11 down
// to 6 on the front) at the entry's row among its six points; a back entry
// blends two rows by its depth; a side entry (a cut edge of the board)
// takes the cut edge's own look from its line type.
//
// Profiles come from the display node's stored bend profiles, or, for
// special creases, slits and folds that carry a profile of their own, from
// the design geometry that holds them (the caller's EdgeProfileSources); a
// vertex whose profile no source gives has no offsets.
//
// Faults (fold_check.h): "edgevxk" an entry number beyond the table's
// entries, "edgevxf" a fold index beyond the table's folds, "edgevxp" a fold
// beyond the node's stored profiles, "edgevxr" no row for the vertex.
#include <array>
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct FaceDisplayNode;
struct Fold;
struct SceneDesign;

inline constexpr int kEdgeProfileRows = 12;

// An edge profile: per row an offset along the fold's normal, one across the
// board and a side value.
struct EdgeProfile {
  std::array<float, kEdgeProfileRows> along{};
  std::array<float, kEdgeProfileRows> across{};
  std::array<float, kEdgeProfileRows> side{};
};

// The design geometry's profiles. An entry left null gives none.
struct EdgeProfileSources {
  // A special crease (line types 206, 101 and 3) at the angle on the caliper.
  bool (*specialCreaseGeometry)(const SceneDesign* design, const Fold* fold, float angle, float caliper,
                                EdgeProfile* out) = nullptr;
  // A slit (line types 108, 109).
  bool (*slitProfile)(const SceneDesign* design, const Fold* fold, EdgeProfile* out) = nullptr;
  // Whether the fold carries a profile of its own, and its line-type-103
  // profile.
  bool (*carriesOwnProfile)(const SceneDesign* design, const Fold* fold) = nullptr;
  bool (*lineType103Profile)(const SceneDesign* design, const Fold* fold, EdgeProfile* out) = nullptr;
};

// The depth value of the line-type-105 cut edges, as a new design has it.
inline constexpr float kCutDepth105 = 0.5f;

struct VertexCopy {
  engine::Point2D point;
  float offset = 0.0f;  // across the board
  float side = 0.0f;
};

struct VertexOffsets {
  VertexCopy front;
  VertexCopy back;
  int32_t profileRow = -1;  // the entry's row among its points; -1 for a back entry
};

// The two copies of the node's vertex `vertexIndex`. The node keeps its
// front vertices, then as many back vertices, then the vertices of the cut
// edges, and the table one entry per vertex: front vertex k names regular
// entry k (and is the table's point k), back vertex n + k back entry k, and
// the cut-edge vertices the side entries in turn (a back or cut-edge vertex
// stands at its entry's point). A vertex's row is its place among its
// entry's six points. False, out untouched, when the vertex needs no
// offsets: a back vertex of a table without back entries, an
// entry on no fold (or on a fold the table does not list), rows 0 and 5 of
// a side entry, a side entry of line type 206, or a profile no source gives.
[[nodiscard]] bool edgeVertexOffsets(engine::EngineContext* workspace, const SceneDesign* design,
                                     const Face* face, const FaceDisplayNode* node, int32_t vertexIndex,
                                     VertexOffsets* out, const EdgeProfileSources& sources = {});

}  // namespace fold
