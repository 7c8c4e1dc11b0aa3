#pragma once
// A closure record of a design: the points its hinge folds are placed from
// and the faces that choose among them. Each of the three face slots names
// the face that reads the point set of the same position; any other face
// reads the fourth set. A point set holds the hinge's two edge points (A and
// B) and the two points (C and D) whose midpoint, with the edge, spans the
// plane the hinge frame lies in. Points are in the design's 3D frame.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"

namespace fold {

struct Face;

struct ClosurePointSet {
  std::array<engine::Point3D, 4> points{};  // A, B, C, D
};

struct ClosureRecord {
  int16_t kind = 0;
  std::array<ClosurePointSet, 4> pointSets{};
  std::array<Face*, 3> faceSlots{};  // not owned
  ClosureRecord* next = nullptr;
};

// The point set a face reads: the set of its face slot (the first slot
// holding it), else the fourth.
const ClosurePointSet& closurePointSetOfFace(const ClosureRecord& closure, const Face* face);

}  // namespace fold
