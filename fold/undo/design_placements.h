#pragma once
// Where a design of the 3D scene stands, as snapshots record it: a design
// placement holds the design's base face number, its hidden state word, the
// frame that places it (its base face's frame; its own frame when it is shown
// as a solid model or has no base face) and its reference point in scene
// coordinates. Applying a snapshot puts the frame back and, for undo and
// redo, shifts the design so that its reference point is where it was.
//
// The reference point is a point fixed on the design: the middle of its base
// face's outline box carried into the scene by the base face's frame (the
// frame's translation when the face has no outline, or for a design without
// a base face or shown as a solid model).
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct DesignPlacement;
struct SceneDesign;
struct StateSnapshot;

// The frame a placement of the design records: its base face's, or its own
// for a design shown as a solid model or without a base face.
const engine::Frame3D& placedFrame(const SceneDesign* design);
// The design's reference point in scene coordinates.
void designReferencePoint(const SceneDesign* design, engine::Point3D* out);
// A placement of the design as it stands now, appended at the end of the
// snapshot's placements; null for a null design or snapshot.
DesignPlacement* addDesignPlacement(engine::EngineContext* workspace, SceneDesign* design,
                                    StateSnapshot* snapshot);
// True when the snapshot holds a placement of the design already; otherwise
// adds one (addDesignPlacement) and returns false.
bool recordDesignPlacement(engine::EngineContext* workspace, StateSnapshot* snapshot, SceneDesign* design);
// Records the placement of every design of the workspace's scene whose
// selection mark is set and that the snapshot does not hold yet.
void recordSelectedDesigns(engine::EngineContext* workspace, StateSnapshot* snapshot);

}  // namespace fold
