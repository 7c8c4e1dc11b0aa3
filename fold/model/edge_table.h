#pragma once
// The edge table of a face: the points of its tessellated outline and one
// vertex entry per outline corner, each tied to the fold (or the two folds)
// it lies on. The display node's vertices of the face's first surface are
// parallel to the table's points, so an entry's point index is also the
// index of its mesh vertex. The weld groups of a design (weld_groups.h) are
// found from the entries that lie on two folds.
//
// Ownership: a face owns its table (Face::edgeTable) and the table its
// arrays (general-allocator blocks); the folds it lists belong to the owner
// design. Tables come zeroed from newFaceEdgeTable.
#include <array>
#include <cstdint>

#include "engine/base/point2d.h"

namespace fold {

struct Fold;
struct SceneDesign;

inline constexpr int16_t kNoEdgeFold = -1;

struct EdgeEntry {
  int32_t pointIndex = 0;       // the entry's point, and its mesh vertex
  int32_t innerPointIndex = 0;  // the point on the inner side of the board
  // The entry's further points across a bend, outermost last; -1 none.
  std::array<int32_t, 4> morePointIndexes{{-1, -1, -1, -1}};
  int16_t foldIndex = kNoEdgeFold;        // into the table's folds; -1 none
  int16_t secondFoldIndex = kNoEdgeFold;  // the other fold of a corner where two meet
  int16_t lineType = 0;                   // of the fold item the entry lies by
  std::array<float, 3> direction{};       // unit, 3D: from the inner point's image to the point's
  engine::Point2D foldPoint;              // on the fold line (the point itself at a corner)
  engine::Point2D foldNormal;             // unit normal of the fold item there, into the face
  float depthRatio = 0.0f;                // distance to the fold over the fold's edge offset; 1 far off
};

// Where a fold's middle lies among the table's entries: the entry nearest
// to it, the entry on its other side along the fold and the weight of the
// first ((1 - weight) x second + weight x first). All zero: not found yet;
// entry -1: the fold has no entry.
struct FoldTie {
  int32_t entry = 0;
  int32_t secondEntry = 0;
  float weight = 0.0f;
};

struct FaceEdgeTable {
  uint16_t foldCount = 0;
  Fold** folds = nullptr;  // owned array of foldCount folds of owner
  FoldTie* foldTies = nullptr;  // owned, foldCount entries; null until the entries are tied
  int32_t pointCount = 0;
  engine::Point2D* points = nullptr;  // owned
  int32_t entryCount = 0;
  EdgeEntry* entries = nullptr;  // owned
  // The entries of the board's back and of its cut edges (owned; none
  // until a tessellation makes them).
  int32_t backEntryCount = 0;
  EdgeEntry* backEntries = nullptr;
  int32_t sideEntryCount = 0;
  EdgeEntry* sideEntries = nullptr;
  // The edge offsets of a flat crease (line type 2) and of the face's first
  // bend (line types 4 and 9; its second and third values kept equal).
  std::array<float, 6> edgeOffsets{};
  std::array<float, 6> bendOffsets{};
  SceneDesign* owner = nullptr;  // the design the table was built for
};

// A table with the given sizes, its arrays zeroed (entries with no folds).
[[nodiscard]] FaceEdgeTable* newFaceEdgeTable(int32_t pointCount, int32_t entryCount, uint16_t foldCount);
// Frees the arrays and the table; the slot is cleared. Nothing for null.
void freeFaceEdgeTable(FaceEdgeTable** slot);

}  // namespace fold
