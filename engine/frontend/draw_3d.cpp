#include "engine/frontend/draw_3d.h"

#include "engine/base/engine_status.h"
#include "engine/context/device_area.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/frontend/exception_log.h"
#include "platform/status_codes.h"

namespace engine {

int32_t Draw3D(EngineContext* workspace, EngineView* view, DeviceArea* area) {
  if (!workspace || !workspace->scene3d || !view || !area) return 0;
  CommandCrashRecord record;
  return runGuardedEntry(
      record, kDraw3D,
      []() -> int32_t {
        // No 3D renderer in this edition: say so rather than draw nothing silently.
        engineStatus().statusCode.set(status::UICSYS);
        return 0;
      },
      []() -> int32_t { return 0; });
}

}  // namespace engine
