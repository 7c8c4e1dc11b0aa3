#include "frontend/draw_3d.h"

#include "engine/base/engine_status.h"
#include "engine/context/device_area.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/device_entries.h"
#include "frontend/exception_log.h"
#include "fold/scene/scene3d.h"
#include "platform/status_codes.h"

namespace engine {

using fold::Scene3D;

namespace {
constexpr int16_t kFlatDisplayMode = 2;
}  // namespace

int32_t Draw3D(EngineContext* workspace, EngineView* view, DeviceArea* area) {
  if (!workspace || !workspace->scene3d || !view || !area) return 0;
  Scene3D* scene = fold::sceneOf(workspace);
  CommandCrashRecord record;
  return runGuardedEntry(
      record, kDraw3D,
      [&]() -> int32_t {
        scene->drawFlags = 0;
        int32_t drawn = 0;
        if (scene->mode == kFlatDisplayMode) {
          drawn = drawFlatDisplay(workspace, view, area);
        } else {
          // The folded designs are drawn by the 3D renderer, which this
          // edition does not have: say so rather than draw nothing silently.
          engineStatus().statusCode.set(status::UICSYS);
        }
        if (scene->redrawRequested != 0) {
          scene->drawFlags = 1;
          scene->redrawRequested = 0;
        }
        return drawn;
      },
      []() -> int32_t { return 0; });
}

}  // namespace engine
