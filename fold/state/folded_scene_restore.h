#pragma once
// A scene made again from a workspace that a 3D file was read into: the
// workspace's folded designs restored into the scene, each design settled
// as its own master unless it copies one that is, its faces bound to their
// sections, its tree folds numbered, and the scene finished (which designs
// of each copy group show, the count of source workspaces).
#include <cstdint>

#include "engine/base/engine_status.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct Scene3D;
struct SceneDesign;

// Every design with faces and no solid model whose master is missing (none,
// or no design of the scene) becomes its own master, numbered by its 1-based
// scene position. One whose master is itself a copy takes that copy's own
// master (found along the links, and in the scene) instead, numbered by its
// position: the design shares that master's outlines, which only their one
// master frees; without such a master it becomes its own.
void settleMasterDesigns(engine::EngineContext* workspace);

// Before a workspace's own restored scene binds its mates: every master
// design (its own master, or without one; not a solid model) readies its
// faces: a face without a placement frame (all zero) stands at the identity,
// and a face without a display outline takes a copy of its outline as one
// when the outline is closed (no gap above kDisplayOutlineGap from one item
// to the next, nor from the last to the first). Copies draw their master's
// faces.
void prepareMasterFaces(engine::EngineContext* workspace);

// The design and every design after it: the design's section bound when it
// has none, and each face k bound to "FACE%d" with k under it.
void bindFaceSectionsOfDesigns(engine::EngineContext* workspace, SceneDesign* first);

// The scene-wide steps after a restore: the copies of each copy group shown
// or hidden as their master says (settleCopyVisibility) and the number of
// source workspaces counted again.
void finishFoldedScene(engine::EngineContext* workspace);

// After a 3D file was read into the workspace, whose scene `scene` is: the
// workspace's root section "PASTE" goes; the folded designs are restored
// (seen from the view, reporting into the status); when some came back the masters are
// settled and every design's faces bound; in any case the tree folds of
// every design are numbered and the scene finished. Returns the first
// restored design, null when none (or when the scene is not the
// workspace's).
SceneDesign* restoreFoldedScene(engine::EngineContext* workspace, Scene3D* scene, engine::EngineView* view,
                                engine::EngineStatus& status);

}  // namespace fold
