#pragma once
// The seam through which the front end shows the pull-down menus that
// programs define (the registry is engine/session/pull_down_menus.h): the
// front end draws the menu bar and its menus from the registry and reports
// the item chosen there. The start-up routine puts the front end's entry
// into the engine's services (engine/context/engine_services.h); without one
// nothing is shown and "UICSYS" is left in the engine's status.
#include <string_view>

namespace engine {

struct EngineContext;

// Shows the registry's menu bar again; false when it could not.
using PullDownMenuDisplay = bool (*)(EngineContext* workspace);

// The menu bar shown again through the workspace's services.
bool showPullDownMenus(EngineContext* workspace);
// Empties the menu bar down to its title item, then shows it again.
bool resetEngineMenuBar(EngineContext* workspace, std::string_view title);

}  // namespace engine
