// Selecting the current part of a canvas in a view.
#include "engine/layouts/part_selection.h"

#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/part_queries.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// The boxes of the sheets of part n's job into the view's change region.
void redrawJobSheets(EngineContext* workspace, EngineView* view, int n) {
  // A part without a master counts as a job of one sheet, the part itself.
  const int master = getPartMaster(workspace, n);
  for (int sheet : master > 0 ? listMasterSheets(workspace, master) : std::vector<int>{n})
    addRedrawBox(workspace, view, partBox(workspace, sheet));
}

}  // namespace

// The old index is read before currentPartNumber changes, because the sheets of a layout part
// being left must still be found and redrawn. Selecting the same layout part again skips that
// step, so its sheets are pushed once, not twice.
bool selectPart(EngineContext* workspace, EngineView* view, int k) {
  if (!workspace) return false;
  const int n = partNumberOfLiveIndex(workspace, k);
  const int old = currentPartIndex(workspace);
  if (old > 0 && old != n && getPartType(workspace, old) == kPartTypeLayout) redrawJobSheets(workspace, view, old);
  defineVariable(&workspace->variables.store, engineStatus().statusCode, "STDR.");
  setNumberVariable(&workspace->variables.store, engineStatus().statusCode, "STDR.IPART",
                    static_cast<float>(n));
  // Whatever code the two variable calls left is dropped, so a failure there does not reach the
  // caller.
  engineStatus().statusCode.clear();
  workspace->currentPartNumber = n;
  workspace->selectedPart = -1;
  if (n > 0 && getPartType(workspace, n) == kPartTypeLayout) {
    redrawJobSheets(workspace, view, n);
    return false;
  }
  bool shown = false;
  if (n > 0 && getPartType(workspace, n) == kPartTypeDocPlot && partHiddenByLayers(workspace, view, n))
    shown = showDocPlotLayerOfPart(workspace, view, n);
  // This comes after the layer change, so the full redraw already includes a layer that has just
  // been shown.
  resetDirtyRegions(view);
  return shown;
}

}  // namespace engine
