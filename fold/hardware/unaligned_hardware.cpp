// Hardware models whose design has no "ALIGN" section are flagged.
#include "fold/hardware/unaligned_hardware.h"

#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"

namespace fold {

// Visits each model once and finds its design by walking the scene's design list from the start.
// The flag is set here but not cleared.
void flagUnalignedHardware(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  for (SolidModel* model = scene->models; model; model = model->nextModel) {
    if (model->kind <= kLastPlainModelKind) continue;
    const SceneDesign* design = scene->designs;
    while (design && getDesignModel(design) != model) design = design->nextDesign;
    // A model that no design shows ends the walk with null and is skipped.
    if (!design || !design->section) continue;
    engine::ItemTreeNode* hardware = engine::lookupSection(workspace, design->section, "HARDWARE");
    // A design without a "HARDWARE" section keeps its model unflagged.
    if (hardware && !engine::lookupSection(workspace, hardware, "ALIGN")) model->modelFlag = 1;
  }
}

}  // namespace fold
