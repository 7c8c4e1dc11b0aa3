// Bent hardware baked into its models for a store (hardware_save.h).
#include "fold/hardware/hardware_save.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/context/workspace.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

// What a model had before it was baked: each mesh's vertices and normals.
struct KeptMesh {
  Mesh* mesh = nullptr;
  // Three floats per vertex; empty when the mesh had no such array, and endSceneSave then writes
  // nothing back for it.
  std::vector<float> vertices;
  std::vector<float> normals;
};
struct KeptModel {
  SolidModel* model = nullptr;
  std::array<float, 3> angles{};
  std::vector<KeptMesh> meshes;
};

// The count is in vertices, so 4 vertices copy 12 floats. A null array on either side or a count
// of zero copies nothing.
void copyInto(float* to, const float* from, int32_t count) {
  if (to && from && count > 0) std::memcpy(to, from, sizeof(float) * size_t(count) * 3);
}

std::vector<float> keep(const float* values, int32_t count) {
  if (!values || count <= 0) return {};
  return std::vector<float>(values, values + size_t(count) * 3);
}

bool isBendHandle(const SolidModel* model) {
  return model->kind == kBendHandleHardwareKind || model->kind == kSingleBendHandleHardwareKind;
}

}  // namespace

struct SceneSaveRecord {
  std::vector<KeptModel> models;
};

SceneSaveRecord* beginSceneSave(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  // One record at a time: a store begun inside another gets null, and endSceneSave ignores null,
  // so the inner store cannot close the outer one.
  if (!scene || scene->openSave) return nullptr;
  scene->openSave = new SceneSaveRecord;
  return scene->openSave;
}

void endSceneSave(engine::EngineContext* workspace, SceneSaveRecord* record) {
  if (!record) return;
  for (KeptModel& kept : record->models) {
    kept.model->bendAngles = kept.angles;
    for (KeptMesh& m : kept.meshes) {
      copyInto(m.mesh->vertices, m.vertices.data(), int32_t(m.vertices.size() / 3));
      copyInto(m.mesh->normals, m.normals.data(), int32_t(m.normals.size() / 3));
    }
  }
  Scene3D* scene = sceneOf(workspace);
  // The scene's pointer is cleared before the delete, so restoreHardwareMeshes cannot pick up a
  // freed record.
  if (scene && scene->openSave == record) scene->openSave = nullptr;
  delete record;
}

void restoreHardwareMeshes(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  SceneSaveRecord* record = scene ? scene->openSave : nullptr;
  if (!record) return;
  for (SolidModel* model = scene->models; model; model = model->nextModel) {
    if (!isBendHandle(model)) continue;
    // A second bake would keep the bent shape as if it were the model's own, and the unbent one
    // would be lost.
    const bool kept = std::any_of(record->models.begin(), record->models.end(),
                                  [model](const KeptModel& k) { return k.model == model; });
    if (kept) continue;  // baked once per store
    SceneDesign* only = nullptr;
    int showing = 0;
    for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
      if (d->solidModel == model && ++showing == 1) only = d;
    // The model has one set of vertices, so it can hold one bend: with two designs showing it,
    // showing is 2 and it stays as it is.
    if (showing != 1) continue;
    const SolidModel* bent = only->overrideModel;
    if (!bent || bent == model || bent->sourceModel != model) continue;
    KeptModel k;
    k.model = model;
    k.angles = model->bendAngles;
    const Mesh* from = bent->meshes;
    for (Mesh* to = model->meshes; to && from; to = to->nextMesh, from = from->nextMesh) {
      // Meshes pair up by list position. A pair with unequal counts is left alone, since the copy
      // uses one count for both arrays.
      if (to->vertexCount != from->vertexCount) continue;
      // Kept before the copies below overwrite them.
      k.meshes.push_back({to, keep(to->vertices, to->vertexCount), keep(to->normals, to->vertexCount)});
      copyInto(to->vertices, from->vertices, to->vertexCount);
      if (from->normals) copyInto(to->normals, from->normals, to->vertexCount);
    }
    model->bendAngles = bent->bendAngles;
    record->models.push_back(std::move(k));
  }
}

int savedHardwareModels(const SceneSaveRecord* record) {
  return record ? int(record->models.size()) : 0;
}

}  // namespace fold
