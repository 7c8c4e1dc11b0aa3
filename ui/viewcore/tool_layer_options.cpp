#include "ui/viewcore/tool_layer_options.h"

#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"

void CToolLayerOptions::LoadFromApplication() {
  CCadApp* app = GetCadApp();
  if (app == nullptr) return;
  ToolLayerSettings settings;
  app->ExchangeToolLayerSettings(settings, kFill);
  switchOnToolStart = settings.switchOnToolStart != 0;
  switchOnToolExit = settings.switchOnToolExit != 0;
  promptWhenNotDefault = settings.promptWhenNotDefault != 0;
  alwaysPromptForBandV = settings.alwaysPromptForBandV != 0;
  showOnlyInPrintItem = settings.showOnlyInPrintItem != 0;
}

int CheckLayerForDrawingTool(CCadView* view, int toolId) {
  return view != nullptr ? view->CheckLayerForTool(toolId) : 1;
}
