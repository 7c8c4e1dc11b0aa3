/*
 * Reads the scene's selection lists to decide whether a pick may start, and runs both kinds of
 * pick through one routine, render::selectDesignAt, whose flag after the tolerance tells designs
 * from hardware. The readiness tests change nothing. A pick copies the selection marks, lets the
 * routine change the selection, then hands the copy to the display refresh. The picks do not
 * repeat the readiness tests, so a caller that wants them asks first.
 */
#include "frontend/scene_pick_entries.h"

#include "fold/model/fold.h"
#include "fold/scene/design_selection.h"
#include "fold/model/scene3d.h"
#include "frontend/entry_forms.h"
#include "view3d/picking/view_selection.h"

namespace engine {

namespace {

using fold::Scene3D;

// An empty selection counts as having no follower, so engineLabelPickReady accepts it as it
// stands, while engineFoldPickReady has to test for the empty list separately.
bool firstEntryHasFollower(const Scene3D* scene) {
  return scene->selectedDesigns != nullptr && scene->selectedDesigns->nextGroup != nullptr;
}

}  // namespace

bool engineFoldPickReady(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [](Scene3D* scene) {
    return scene->selectedDesigns == nullptr || firstEntryHasFollower(scene);
  });
}

bool engineLabelPickReady(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, false,
                        [](Scene3D* scene) { return !firstEntryHasFollower(scene); });
}

bool engineHardwarePickReady(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, false,
                        [](Scene3D* scene) { return scene->hardwareSelection.size() <= 1; });
}

bool engineDimensionPickReady(EngineContext* workspace) {
  return callSceneEntry(kContext, workspace, nullptr, false,
                        [](Scene3D* scene) { return scene->dimensionSelection.empty(); });
}

bool enginePickDesignAt(EngineContext* workspace, EngineView* view, DeviceArea*, int32_t x, int32_t y,
                        float tolerance, int32_t startFlag) {
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D*) {
    int32_t clicked = 0;
    // The marks must be copied before selectDesignAt runs: taken later, the copy would already
    // hold the new selection and give the refresh no earlier state to work from.
    const std::vector<int16_t> before = fold::designSelectionMarks(workspace);
    const bool picked = render::selectDesignAt(workspace, view, x, y, tolerance, false,
                                               startFlag == 1 ? &clicked : nullptr) != render::kSelectNothing;
    fold::refreshSelectionDisplay(workspace, before);
    return picked;
  });
}

bool enginePickHardwareAt(EngineContext* workspace, EngineView* view, DeviceArea*, int32_t x, int32_t y,
                          float tolerance, int32_t) {
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D*) {
    const std::vector<int16_t> before = fold::designSelectionMarks(workspace);
    const bool picked =
        render::selectDesignAt(workspace, view, x, y, tolerance, true, nullptr) != render::kSelectNothing;
    fold::refreshSelectionDisplay(workspace, before);
    return picked;
  });
}

}  // namespace engine
