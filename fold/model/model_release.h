#pragma once
// Releasing what a design's folded model and the scene build up between
// operations: the display data and bend records a rebuild replaces, the
// redo steps, the erect operations' temporary mates and the scene's shadow
// image.
//
// Each routine frees what its owner holds and clears the owner's pointer, so
// a second call does nothing. The designs are the workspace's scene's.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Scene3D;
struct SceneDesign;

// The kind of a temporary mate of the erect operations.
inline constexpr int16_t kTemporaryMateKind = 100;

// Prepares the design's folded model for a rebuild: frees its weld groups,
// the display data of every design of the scene sharing its source, and
// empties its faces' edge tables (the tables stay); then every design made
// from it (its source link names it) loses its faces' curve data and its
// folds' bend records and is marked not built.
void clearDesignFoldModel(engine::EngineContext* workspace, SceneDesign* design);
// Frees the scene's redo steps and clears the list.
void clearRedoSteps(Scene3D* scene);
// Frees the mates of kind 100 of the scene's temporary mate table and
// clears their slots, then frees the table; mates of other kinds stay where
// they are. Nothing without a scene or a table.
void freeTemporaryMates(engine::EngineContext* workspace);
// The same on the scene itself (its release).
void freeTemporaryMateTable(Scene3D* scene);
// Frees the texture of the scene's shadow image through the release the
// renderer left with it and clears it; the image stays. Nothing without a
// shadow image or texture.
void releaseShadowTexture(engine::EngineContext* workspace);
// releaseShadowTexture, then frees the image's pixels and the image and
// clears the scene's shadow; the renderer makes a new one when it needs it.
void freeSceneShadow(engine::EngineContext* workspace);
// The same on the scene itself (its release).
void freeShadowImage(Scene3D* scene);

}  // namespace fold
