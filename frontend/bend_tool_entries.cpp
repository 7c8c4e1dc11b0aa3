/*
 * Connects the bend-panel tool to the picking, measuring and bending code of the 3D view. The
 * entries run their work through one scene call, which passes the scene to the body and otherwise
 * gives back the fallback value named at the call. Picking fills the scene's bend and hardware
 * selections; the read-outs and the bending entries then work from those selections instead of
 * taking a face as argument. Results that leave through pointers are gathered in locals first, so
 * they are defined even when the body did not run.
 */
#include "frontend/bend_tool_entries.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/designs/bend_part_measures.h"
#include "fold/hardware/bend_state.h"
#include "fold/mesh/face_display.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_release.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "frontend/entry_forms.h"
#include "view3d/picking/fold_picking.h"
#include "view3d/picking/view_selection.h"
#include "view3d/tools/bend_editing.h"
#include "view3d/tools/mate_area_tools.h"

namespace engine {
namespace {

inline constexpr EntryForm kBendForm = kContext;
constexpr float kPi = 3.14159265f;
constexpr float kDegreesPerRadian = 57.29578f;

// The first chosen region of an entry: 0, 1 or 2; -1 for none.
int firstRegion(const fold::BendSelectionEntry& entry) {
  // Bit r stands for region r, and the lowest set bit wins: a mask of 6 (bits 1 and 2) gives
  // region 1.
  for (int r = 0; r < 3; ++r)
    if (entry.regions & (1 << r)) return r;
  return -1;
}

// Skips entries without a face or without a chosen region, so callers may use both the face and
// the region of the result unchecked.
const fold::BendSelectionEntry* firstFaceEntry(const fold::Scene3D& scene) {
  for (const fold::BendSelectionEntry* e = scene.bendSelection; e; e = e->next)
    if (e->face && firstRegion(*e) >= 0) return e;
  return nullptr;
}

// The region's angle (radians; flat without bend parts); regions 0 to 2
// are the face's bend parts 1 to 3.
float regionAngle(const fold::Face& face, int region) {
  // Preset to a half turn because the result of the measure call is ignored: if it writes no
  // angle, the face reads as flat, 180 degrees.
  float angle = kPi;
  (void)fold::getBendPartMeasure(&face, region + 1, &angle);
  return angle;
}

// On false the state is left untouched; the caller supplies the zeros.
bool hardwareState(EngineContext* workspace, const fold::Scene3D& scene, HardwareBendState* state) {
  if (!fold::hasHardwareModels(scene)) return false;
  const fold::BendPanelState s = fold::getBendPanelState(workspace, nullptr);
  state->angle = s.angle;
  state->minimum = s.minimum;
  state->maximum = s.maximum;
  state->radius = s.radius;
  state->arcLength = s.arcLength;
  return true;
}

}  // namespace

int32_t enginePickBendItem(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, float tolerance,
                           const Camera* camera) {
  if (view == nullptr) return 0;
  return callSceneEntry(kBendForm, workspace, view, 0, [&](fold::Scene3D* scene) -> int32_t {
    // Both coordinates must be negative to empty the selections; (-1, 5) still goes on as a pick.
    // This path returns before the camera is touched.
    if (x < 0 && y < 0) {
      (void)render::releaseBendPanelSelection(workspace);
      scene->redrawRequested = 1;
      return 0;
    }
    // A close-up's pick measures with its camera; the view's comes back
    // afterwards, also when a fold fault unwinds the pick.
    struct CameraSwap {
      EngineView* view;
      Camera saved;
      // Without a close-up camera the view pointer is null and nothing is written back, so the
      // view keeps its camera as the pick left it.
      ~CameraSwap() {
        if (view) view->view3d.camera = saved;
      }
    } swap{camera ? view : nullptr, view->view3d.camera};
    // Must follow the construction of the swap, which has by then saved the view's own camera.
    if (camera) view->view3d.camera = *camera;
    (void)render::selectBendFaceAt(workspace, view, x, y, tolerance);
    // The answer tells whether a bend item is selected now, not whether this pick hit one: a miss
    // that leaves an earlier selection in place still gives 1.
    return scene->bendSelection != nullptr || fold::hasHardwareModels(*scene) ? 1 : 0;
  });
}

bool engineHighlightBendItemAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, float tolerance,
                               const Camera* camera) {
  if (view == nullptr) return false;
  return callSceneEntry(kBendForm, workspace, view, false, [&](fold::Scene3D*) {
    // The same swap as for the pick: the destructor restores the camera on every way out, after
    // the hover has been measured.
    struct CameraSwap {
      EngineView* view;
      Camera saved;
      ~CameraSwap() {
        if (view) view->view3d.camera = saved;
      }
    } swap{camera ? view : nullptr, view->view3d.camera};
    if (camera) view->view3d.camera = *camera;
    return render::highlightBendItemAt(workspace, view, x, y, tolerance);
  });
}

bool engineClearBendItems(EngineContext* workspace) {
  return callSceneEntry(kBendForm, workspace, nullptr, false,
                        [&](fold::Scene3D*) { return render::releaseBendPanelSelection(workspace) == 1; });
}

bool engineBendSelectionHasHardware(EngineContext* workspace) {
  return callSceneEntry(kBendForm, workspace, nullptr, false,
                        [](fold::Scene3D* scene) { return fold::hasHardwareModels(*scene); });
}

float engineGetSelectedBendAngle(EngineContext* workspace) {
  return callSceneEntry(kBendForm, workspace, nullptr, 0.0f, [](fold::Scene3D* scene) {
    const fold::BendSelectionEntry* e = firstFaceEntry(*scene);
    // The first usable entry and its lowest region decide, even when several faces with different
    // angles are selected.
    return e ? regionAngle(*e->face, firstRegion(*e)) * kDegreesPerRadian : 0.0f;
  });
}

bool engineGetHardwareBendState(EngineContext* workspace, HardwareBendState* state) {
  HardwareBendState found;
  const bool known = callSceneEntry(kBendForm, workspace, nullptr, false, [&](fold::Scene3D* scene) {
    return hardwareState(workspace, *scene, &found);
  });
  // Written whether or not the state is known, so a caller's old values never survive a failed
  // call.
  if (state) *state = known ? found : HardwareBendState{};
  return known;
}

bool engineHardwareRangesAgree(EngineContext* workspace) {
  // The fallback is true, so a missing scene does not read as a disagreement between ranges.
  return callSceneEntry(kBendForm, workspace, nullptr, true,
                        [&](fold::Scene3D*) { return render::hardwareRangesAgree(workspace); });
}

int32_t engineGetBendRadius(EngineContext* workspace, float* radius, float* arcLength) {
  float r = 0.0f, length = 0.0f;
  const int32_t answer =
      callSceneEntry(kBendForm, workspace, nullptr, 0, [&](fold::Scene3D* scene) -> int32_t {
        // Either kind of selection is enough. Without one the ratio is not asked for, and both
        // lengths keep their zeros.
        if (!fold::hasHardwareModels(*scene) && firstFaceEntry(*scene) == nullptr) return 0;
        r = render::bendPanelRatio(workspace, *scene, &length);
        return 1;
      });
  if (radius) *radius = r;
  if (arcLength) *arcLength = length;
  return answer;
}

int32_t engineSetBendAngle(EngineContext* workspace, render::BendTool* drag, int32_t mode, float degrees) {
  if (drag == nullptr) return 0;
  return callSceneEntry(kBendForm, workspace, nullptr, 0, [&](fold::Scene3D*) {
    // Only the final mode frees the shadow picture; any other value is treated as a live bend and
    // keeps it, so a drag does not give it up at every step.
    const int32_t shadow = mode == kBendFinal ? render::kBendFreeShadow : render::kBendKeepShadow;
    return render::setBendAngle(workspace, drag, shadow, degrees) ? 1 : 0;
  });
}

int32_t engineSetBendRadius(EngineContext* workspace, render::BendTool* drag, float radius) {
  // The finite test is needed beside the tolerance: a NaN compares false with everything and would
  // pass the second check. The sign is kept, so -2 is accepted while -0.004 is refused.
  if (drag == nullptr || !std::isfinite(radius) || std::fabs(radius) < kPointTolerance) return 0;
  return callSceneEntry(kBendForm, workspace, nullptr, 0, [&](fold::Scene3D*) {
    return render::setBendFromHardware(workspace, drag, radius) ? 1 : 0;
  });
}

void engineShowBendRegions(EngineContext* workspace, bool on) {
  (void)callSceneEntry(kBendForm, workspace, nullptr, 0, [&](fold::Scene3D* scene) {
    fold::setCurvedFaceDisplay(workspace, on);
    // Switching the colouring does not itself ask for a picture here, so the redraw is requested
    // for both on and off.
    scene->redrawRequested = 1;
    return 0;
  });
}

}  // namespace engine
