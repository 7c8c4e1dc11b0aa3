#pragma once
// The edge table of a face: the points of its tessellated outline and one
// vertex entry per outline corner, each tied to the fold (or the two folds)
// it lies on. The display node's vertices of the face's first surface are
// parallel to the table's points, so an entry's point index is also the
// index of its mesh vertex. The weld groups of a design (weld_groups.h) are
// found from the entries that lie on two folds.
//
// Ownership: a face owns its table (Face::edgeTable) and the table its three
// arrays (general-allocator blocks); the folds it lists belong to the owner
// design. Tables come zeroed from newFaceEdgeTable.
#include <cstdint>

#include "engine/base/point2d.h"

namespace fold {

struct Fold;
struct SceneDesign;

inline constexpr int16_t kNoEdgeFold = -1;

struct EdgeEntry {
  int32_t pointIndex = 0;       // the entry's point, and its mesh vertex
  int32_t innerPointIndex = 0;  // the point on the inner side of the board
  int16_t foldIndex = kNoEdgeFold;        // into the table's folds; -1 none
  int16_t secondFoldIndex = kNoEdgeFold;  // the other fold of a corner where two meet
  int16_t lineType = 0;
};

struct FaceEdgeTable {
  uint16_t foldCount = 0;
  Fold** folds = nullptr;  // owned array of foldCount folds of owner
  int32_t pointCount = 0;
  engine::Point2D* points = nullptr;  // owned
  int32_t entryCount = 0;
  EdgeEntry* entries = nullptr;  // owned
  SceneDesign* owner = nullptr;  // the design the table was built for
};

// A table with the given sizes, its arrays zeroed (entries with no folds).
[[nodiscard]] FaceEdgeTable* newFaceEdgeTable(int32_t pointCount, int32_t entryCount, uint16_t foldCount);
// Frees the arrays and the table; the slot is cleared. Nothing for null.
void freeFaceEdgeTable(FaceEdgeTable** slot);

}  // namespace fold
