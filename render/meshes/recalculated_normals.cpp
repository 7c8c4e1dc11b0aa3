/*
 * Discards and rebuilds the vertex normals of the selected designs' solid models. A first pass
 * over the selection counts entries and notes whether any names a mesh; only if there is work does
 * a second pass open the undo step, drop each model's display data and remake normals.
 */
#include "render/meshes/recalculated_normals.h"

#include <algorithm>
#include <vector>

#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/undo/undo_steps.h"
#include "render/meshes/mesh_normals.h"
#include "render/solids/solid_drawing.h"
#include "render/state/render_state.h"

namespace render {

namespace {

void remakeNormals(RenderState& state, fold::StateSnapshot* step, fold::SolidModel* model, fold::Mesh* mesh) {
  // The mesh is recorded while it still has its old arrays. Freeing the normals is required, since
  // calcPartNormals returns at once for a mesh that has some.
  if (step) fold::recordMeshInUndoStep(step, model, mesh);
  fold::freeBuffer(&mesh->normals);
  calcPartNormals(state, mesh);
}

}  // namespace

int32_t recalculateNormals(engine::EngineContext* workspace, bool countOnly) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return 0;
  int32_t count = 0;
  bool anyMesh = false;
  for (fold::FoldSelectionEntry* group = scene->selectedDesigns; group; group = group->nextGroup) {
    if (group->design && group->design->solidModel) ++count;
    for (fold::FoldSelectionEntry* e = group; e; e = e->nextMember)
      if (e->mesh) anyMesh = true;
  }
  // This counts entries, while the final result counts distinct models: two designs sharing one
  // model give 2 here and 1 after the work.
  if (countOnly || count == 0) return count;
  RenderState& state = *getRenderState();
  fold::UndoStepScope undo(workspace, 1);
  std::vector<fold::SolidModel*> treated;
  for (fold::FoldSelectionEntry* group = scene->selectedDesigns; group; group = group->nextGroup) {
    fold::SolidModel* model = group->design ? group->design->solidModel : nullptr;
    if (!model || std::find(treated.begin(), treated.end(), model) != treated.end()) continue;
    treated.push_back(model);
    freeSolidDisplayData(state, model);
    if (anyMesh) {
      for (fold::FoldSelectionEntry* e = group; e; e = e->nextMember)
        if (e->mesh) remakeNormals(state, undo.step(), model, e->mesh);
    } else {
      for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) remakeNormals(state, undo.step(), model, mesh);
    }
  }
  (void)undo.end();
  return static_cast<int32_t>(treated.size());
}

}  // namespace render
