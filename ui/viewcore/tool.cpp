#include "ui/viewcore/tool.h"

#include <algorithm>
#include <initializer_list>

#include "frontend/document_entries.h"
#include "frontend/layer_entries.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/tool_layer_options.h"

namespace {

// The string shown when a print-item tool asks for its layer.
constexpr UINT kPrintItemLayerPrompt = 20589;
// The 3D view's command that switches the transparent display of all views.
constexpr UINT kTransparentDisplayCommand = 27773;
// The tool flag a tool sets while it shows the 3D display transparent.
constexpr int kTransparentToolFlag = 4;
// Kinds of temporary view items a refresh clears, in this order.
constexpr int kRefreshClearedKinds[] = {12, 0, 5, 8};
// Layer classes that every tool with target layers accepts.
constexpr int kDiagramLayerClass = 11;
constexpr int kOutputLayerClass = 13;

bool isIn(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
bool inRange(int id, int low, int high) { return id >= low && id <= high; }

// The dimension tools.
bool isDimensionTool(int id) {
  return id == 25541 || inRange(id, 25544, 25548) || id == 25612 || inRange(id, 25707, 25710);
}
// The print-item tools.
bool isPrintItemTool(int id) { return id == 25950 || inRange(id, 25953, 25956) || id == 25958; }
// The navigation tools of the views (zoom, pan, view angle ...).
bool isViewToolCommand(int id) {
  return isIn(id, {25521, 25574, 25575, 25837, 25838}) || inRange(id, 25828, 25831) || inRange(id, 25865, 25868);
}

engine::EngineContext* workspaceOf(CCadView* view) { return view ? view->GetWorkspace() : nullptr; }

}  // namespace

// ---- attaching and modes ----

void CTool::AttachView(CCadView* view) {
  viewBase_ = view;
  mode_ = view ? GetInitialMode(view) : 0;
  view_ = view ? view->GetWnd() : nullptr;
}

int CTool::GetInitialMode(CCadView* view) { return view ? view->GetDefaultToolMode() : 0; }

void CTool::ClearToolFlag() {
  if (viewBase_) viewBase_->SetToolFlag(0);
}

void CTool::UpdateStatusText() {
  if (viewBase_) viewBase_->SetStatusText("", 0);
}

void CTool::Refresh() {
  if (viewBase_ == nullptr) return;
  viewBase_->ClearPendingFlag();
  if (viewBase_->Is3DView() && viewBase_->GetToolFlag() == kTransparentToolFlag &&
      !isViewToolCommand(GetCommandId())) {
    // Switches the transparent display that the tool turned on back off.
    if (CWnd* window = viewBase_->GetView()) window->SendMessage(WM_COMMAND, kTransparentDisplayCommand, 0);
  }
  ClearToolFlag();
  for (int kind : kRefreshClearedKinds) viewBase_->ClearItems(kind);
}

// ---- target layers ----

std::vector<int> CTool::GetTargetLayerClasses(int side, int firstOnly) {
  const int id = GetCommandId();
  std::vector<int> classes;
  if (id == 25712 || id == 25713) {
    // The inside and outside layers change places when the design is seen
    // from its other side (or the side cannot be told).
    engine::EngineContext* workspace = workspaceOf(viewBase_);
    const bool reversed = side < 0 && (workspace == nullptr || !engine::engineHasSideVariable(workspace) ||
                                       engine::engineDesignSide(workspace) == -1);
    if (id == 25712) classes = reversed ? std::vector<int>{7, 16} : std::vector<int>{16, 7};
    else classes = reversed ? std::vector<int>{10, 14, 15, 18} : std::vector<int>{18, 10, 14, 15};
  } else if (isDimensionTool(id)) {
    classes = {3, 4};
  } else if (id == 25556) {
    classes = {5, 22, 23, 8};
  } else if (isIn(id, {25559, 25561, 25862})) {
    classes = {5, 3, 4};
  } else if (id == 25560) {
    classes = {5, 3, 4, 8, 17};
  } else if (id == 25880) {
    classes = {23, 22};
  } else if (id == 25919) {
    classes = {24};
  } else if (id == 25920) {
    classes = {25};
  } else if (isPrintItemTool(id)) {
    classes = {5};
  }
  if (firstOnly && classes.size() > 1) classes.resize(1);
  return classes;
}

std::string CTool::GetLayerPrompt() {
  return isPrintItemTool(GetCommandId()) ? LoadResourceString(kPrintItemLayerPrompt) : std::string();
}

int CTool::IsTargetLayer(CCadView* view, int layer) {
  engine::EngineContext* workspace = workspaceOf(view);
  if (workspace == nullptr) return 0;
  const int id = GetCommandId();
  if (isDimensionTool(id)) return engine::engineLayerHoldsKinds(workspace, layer, 5, 8, 0);
  if (id == 25556) return engine::engineLayerHoldsSection(workspace, layer, 903);
  if (id == 25559) return engine::engineLayerHoldsSection(workspace, layer, 905);
  if (id == 25560) return engine::engineLayerHoldsKinds(workspace, layer, 3, 3, 0);
  if (id == 25561) return engine::engineLayerHoldsKinds(workspace, layer, 4, 4, 0);
  if (id == 25862) return engine::engineLayerHoldsSection(workspace, layer, 906);
  if (isPrintItemTool(id)) {
    // Print items go where print items already are: the current layer counts.
    return engine::engineLayerHoldsPrintItem(workspace, engine::engineCurrentLayer(workspace), 0);
  }
  return 0;
}

int CTool::WantsLayerSwitch() {
  if (!HasTargetLayers()) return 0;
  const int id = GetCommandId();
  if (isDimensionTool(id)) return 1;
  if (id == 25712 || id == 25713) {
    CToolLayerOptions options;
    options.LoadFromApplication();
    return options.showOnlyInPrintItem ? 0 : 1;
  }
  if (id == 25880) return 0;
  return 1;
}

int CTool::HasTargetLayers() { return GetTargetLayerClasses(-1, 0).empty() ? 0 : 1; }

int CTool::HasSavedLayer() { return savedLayer_ >= 0 && HasTargetLayers() ? 1 : 0; }

int CTool::IsLayerAcceptable(CCadView* view, int layer, int firstOnly) {
  if (view == nullptr) return 0;
  const std::vector<int> classes = GetTargetLayerClasses(-1, firstOnly);
  if (classes.empty()) return 0;
  engine::EngineContext* workspace = view->GetWorkspace();
  if (IsTargetLayer(view, engine::engineCurrentLayer(workspace))) return 1;
  engine::LayerTable table;
  const int count = engine::engineGetLayerTable(workspace, view->GetPlotContext(), &table);
  // A layer outside the table has no class: it is not in the list.
  if (layer < 0 || layer > count) return 0;
  const int layerClass = table.classes[static_cast<size_t>(layer)];
  if (layerClass == kDiagramLayerClass || layerClass == kOutputLayerClass) return 1;
  return std::find(classes.begin(), classes.end(), layerClass) != classes.end() ? 1 : 0;
}

void CTool::SelectTargetLayer() {
  if (viewBase_ == nullptr || viewBase_->GetWorkspace() == nullptr || !HasTargetLayers()) return;
  const int current = engine::engineCurrentLayer(viewBase_->GetWorkspace());
  CToolLayerOptions options;
  options.LoadFromApplication();
  if (IsLayerAcceptable(viewBase_, current, options.promptWhenNotDefault ? 1 : 0)) return;
  if (options.switchOnToolExit && !HasSavedLayer()) savedLayer_ = current;
  if (WantsLayerSwitch() && options.switchOnToolStart) {
    // The layer switch request takes the prompt and the classes; this
    // edition has no layer switching, so the current layer stays.
    (void)GetLayerPrompt();
    (void)GetTargetLayerClasses(-1, 0);
  }
}

// ---- the simple tools ----

int CNullTool::Start(CCadView* view) {
  AttachView(view);
  return 1;
}

int CRestartCurTool::Start(CCadView* view) {
  AttachView(view);
  return 1;
}

int COneShotTool::Start(CCadView* view) {
  AttachView(view);
  SelectTargetLayer();
  finished_ = 0;
  Execute();
  finished_ = 1;
  return 1;
}
