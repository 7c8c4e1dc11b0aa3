// Entries of the 3D view's dimension tools and property page.
#include "render/drawing/dimension_view.h"

#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/scene/design_selection.h"
#include "fold/state/design_removal.h"
#include "render/release/display_data_release.h"

namespace render {

// The selection is a list of groups, each with its own chain of members. The search stops at the
// first mesh, and an empty selection gives 0.
int32_t selectionHasMeshes(const fold::FoldSelectionEntry* selection) {
  for (const fold::FoldSelectionEntry* group = selection; group; group = group->nextGroup)
    for (const fold::FoldSelectionEntry* e = group; e; e = e->nextMember)
      if (e->mesh) return 1;
  return 0;
}

int32_t refreshSelectedDisplay(RenderState& state, engine::EngineContext* workspace,
                               engine::EngineView* view) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return 0;
  // Read before the flag is set: a redraw already requested means nothing is dropped this time.
  const bool wasClear = scene->redrawRequested == 0;
  scene->redrawRequested = 1;
  if (!wasClear) return 0;
  // Worked out once for the whole selection, so one selected mesh makes every selected design drop
  // its models too.
  const bool models = selectionHasMeshes(scene->selectedDesigns) != 0;
  for (fold::SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (fold::designSelectionState(workspace, d) != 0) invalidateDesignGL(state, workspace, view, d, models);
  return 1;
}

}  // namespace render
