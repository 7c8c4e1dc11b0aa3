#pragma once
// The weld groups of a folded design: mesh vertices of neighbouring faces
// that stand for one point of the board, so that after folding they can be
// moved together and close the cracks between the faces' meshes.
//
// A design's groups are one array (SceneDesign::weldGroups) of
// weldGroupCount records: first the vertexWeldCount groups found at the
// corners of the faces' edge tables, whose members name edge-table entries
// (face, entry index), then the hinge groups of bridge folds, pairs whose
// members name edge-table points (face, point index): member 0 the target,
// member 1 moved onto it. weldState is 2 while the groups are built and not
// yet welded, 0 when there are none.
//
// Ownership: the design owns the array and each group its member array
// (general-allocator blocks); the faces the members name are the design's.
// They are made by fold/mesh/mesh_welding.h and freed here.
#include <cstdint>

#include "engine/base/point2d.h"

namespace fold {

struct Face;
struct SceneDesign;

inline constexpr int16_t kWeldGroupsBuilt = 2;

struct WeldMember {
  Face* face;
  int32_t index;
};

struct WeldGroup {
  int32_t memberCount;
  int32_t capacity;
  WeldMember* members;  // owned array of capacity
  engine::Point2D point;  // the point the members share, in the flat design
};

// Frees the member arrays of every group and the array, clears weldGroups
// and both counts and sets weldState to 0 (also when there are no groups).
// Nothing for a null design.
void freeWeldGroups(SceneDesign* design);

}  // namespace fold
