// The pull-down display seam.
#include "engine/context/pull_down_display.h"

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/session/pull_down_menus.h"
#include "platform/status_codes.h"

namespace engine {

bool showPullDownMenus(EngineContext* workspace) {
  // A missing display is the one failure reported here. A display that ran and returned false
  // leaves the status as it stands.
  const PullDownMenuDisplay show = runningServices(workspace).pullDownDisplay;
  if (show != nullptr && show(workspace)) return true;
  if (show == nullptr) engineStatus().statusCode.set(status::UICSYS);
  return false;
}

bool resetEngineMenuBar(EngineContext* workspace, std::string_view title) {
  // The registry is reset before the display is tried, so the title-only bar stays even when
  // showing it fails.
  resetMenuBar(pullDownMenus(), title);
  return showPullDownMenus(workspace);
}

}  // namespace engine
