#pragma once
// Small value tests and one display-node step the renderer shares with the
// fold tools: the unit vector of an axis number, the overlap of two boxes
// within a tolerance, whether two picks of the 3D tools are one, and
// rebuilding one face's display node. (How a mesh
// stands in the fold selection is isSolidSelected, render/solids/
// colour_lists.h.)
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/mesh/face_display.h"
#include "fold/scene/tool_pick.h"

namespace render {

// (1, 0, 0) for axis 1, (0, 1, 0) for axis 2, (0, 0, 1) for any other value.
engine::Point3D axisUnitVector(std::int32_t axis);

// On each of x, y and z the first box's maximum exceeds the other's minimum
// less the tolerance and its minimum is below the other's maximum plus the
// tolerance (strict comparisons).
bool boxesOverlapWithin(const engine::Box3D& box, const engine::Box3D& other, float tolerance);

// Two picks are the same when they lie on the same face, are of the same
// kind and their points on the face coincide (within 0.005 in x and y).
bool samePick(const fold::ToolPick& pick, const fold::ToolPick& other);

// Drops the face's reference to its display node and gets the node again,
// which builds a new one; answers it.
fold::FaceDisplayNode* rebuildFaceDisplayNode(fold::SceneDesign* designs, fold::SceneDesign* design,
                                              fold::Face* face, const fold::FaceNodeOptions& options);

}  // namespace render
