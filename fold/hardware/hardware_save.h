#pragma once
// Bent hardware as a stored file holds it. While a 3D workspace is stored,
// each hardware model (bend handles, kinds 23 and 24) that one design of the
// scene shows bent takes the bent shape and angles into its own meshes, so
// that the file keeps the hardware as it stands; when the store is done the
// model gets its own unbent shape back. The live scene therefore never holds
// a model already bent, and the next bend starts from the unbent shape.
//
// The store opens a save record (beginSceneSave), the fold-state save
// bakes the models into it (restoreHardwareMeshes), and the store closes it
// (endSceneSave), which puts every model back and frees the record. Without
// an open record nothing is baked.
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneSaveRecord;

// Opens the save record of the workspace's scene; null without a scene or
// when one is open already.
SceneSaveRecord* beginSceneSave(engine::EngineContext* workspace);
// Puts back what the record kept and frees it; the scene's open record is
// cleared. Nothing for a null record.
void endSceneSave(engine::EngineContext* workspace, SceneSaveRecord* record);

// Within an open save record: every bend-handle model shown by exactly one
// design that shows it bent takes the bent model's vertices, normals and
// angles, its own kept in the record first (once per model). Nothing
// without an open record.
void restoreHardwareMeshes(engine::EngineContext* workspace);

// Models the record keeps (for checks).
int savedHardwareModels(const SceneSaveRecord* record);

}  // namespace fold
