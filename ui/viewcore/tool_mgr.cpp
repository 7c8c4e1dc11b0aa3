#include "ui/viewcore/tool_mgr.h"

#include <array>
#include <string>

#include "frontend/layer_entries.h"
#include "frontend/scene_view_entries.h"
#include "frontend/snap_entries.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/tool_layer_options.h"

namespace {

// The two halves of the message shown when a tool cannot be created.
constexpr UINT kToolNotCreated = 21655;
constexpr UINT kToolNotAvailable = 21656;
// The geometry-macro tool: selecting it again starts it afresh.
constexpr int kGeometryMacroToolId = 25908;
// The view-angle tool, and the 3D tools that fall back to it when they end.
constexpr int kViewAngleToolId = 25574;

// The application's snap mode (the kinds of items that may be picked); 0
// outside the application.
int appSnapMode() {
  CCadApp* app = GetCadApp();
  return app ? app->GetPickTargets() : 0;
}
void setAppSnapMode(int mode) {
  if (CCadApp* app = GetCadApp()) app->SetPickTargets(mode);
}

// The held place of a tool: its level, kept within the four places.
size_t placeOf(CTool* tool) {
  const int level = tool->GetLevel();
  return static_cast<size_t>(level < 0 ? 0 : level > 3 ? 3 : level);
}

bool endsIn3DFallback(int id) { return id == 25833 || id == 25834 || id == 25835; }

}  // namespace

CToolMgr::~CToolMgr() {
  ReleaseTools();
  current_ = nullptr;
}

// Ends and deletes the tool held in a place and forgets its snap mode; the
// current tool is forgotten too when it was that tool.
void CToolMgr::DropHeldTool(size_t place) {
  CTool* tool = held_[place];
  if (tool == nullptr) return;
  held_[place] = nullptr;
  savedSnapModes_[place] = 0;
  if (current_ == tool) current_ = nullptr;
  tool->End();
  delete tool;
}

CTool* CToolMgr::GetOrCreateTool(int commandId) {
  CTool* tool = CreateTool(commandId);
  if (tool == nullptr) {
    AppMessageBox(LoadResourceString(kToolNotCreated) + "; " + LoadResourceString(kToolNotAvailable), MB_OK);
    tool = new CNullTool();
  }
  SetCurrentTool(tool);
  return tool;
}

int CToolMgr::GetCurrentToolId() {
  CTool* tool = GetCurrentTool();
  return tool ? tool->GetCommandId() : 0;
}

void CToolMgr::ReleaseTools() {
  for (size_t place = 0; place < held_.size(); ++place) DropHeldTool(place);
  SetCurrentTool(nullptr);
}

void CToolMgr::SelectTool(int commandId, int checkFlag) {
  CToolLayerOptions options;
  options.LoadFromApplication();
  if (checkFlag && !options.switchOnToolExit && !CheckLayerForDrawingTool(view_, commandId)) return;

  CTool* current = GetCurrentTool();
  if (current && current->GetCommandId() == commandId) {
    if (current->IsSuspended()) current->Suspend(0);
    else current->Refresh();
    return;
  }
  if (current) {
    current->OnOtherToolSelected(commandId);
    current->Suspend(1);
    savedSnapModes_[placeOf(current)] = appSnapMode();
  }

  CTool* tool = nullptr;
  bool created = false;
  for (size_t place = 0; place < held_.size() && tool == nullptr; ++place) {
    CTool* held = held_[place];
    if (held == nullptr || held->GetCommandId() != commandId) continue;
    if (place == 1 && commandId == kGeometryMacroToolId) {
      // The macro tool starts afresh together with the tool under it.
      DropHeldTool(0);
      DropHeldTool(1);
      break;
    }
    tool = held;
    tool->Suspend(0);
  }
  if (tool == nullptr) {
    tool = GetOrCreateTool(commandId);
    created = true;
  }

  if (tool->HasTargetLayers()) TakeOverSavedLayer(tool);
  EndToolsAbove(tool, created);

  SetCurrentTool(tool);
  if (created) {
    tool->Start(view_);  // a tool that fails to start stays current
  } else {
    tool->SelectTargetLayer();
    tool->Refresh();
  }
  const size_t place = placeOf(tool);
  held_[place] = tool;
  savedSnapModes_[place] = appSnapMode();
  if (!tool->NoTracking()) {
    TrackToolStart(view_, tool->TrackingOption() != 0);
  }
}

// The new tool takes the layer to return to from the first held tool that
// keeps one.
void CToolMgr::TakeOverSavedLayer(CTool* tool) {
  for (CTool* held : held_) {
    if (held == nullptr || held == tool || !held->HasSavedLayer()) continue;
    tool->SetSavedLayer(held->GetSavedLayer());
    held->SetSavedLayer(-1);
    return;
  }
}

// Ends every held tool at the new tool's level and above. A tool that
// keeps a layer to return to hands it on when the new tool can work on the
// current layer, else goes back to it.
void CToolMgr::EndToolsAbove(CTool* tool, bool created) {
  for (size_t place = placeOf(tool); place < held_.size(); ++place) {
    CTool* old = held_[place];
    if (old == nullptr || old == tool) continue;
    if (old->HasSavedLayer()) {
      if (created) {
        engine::EngineContext* workspace = view_ ? view_->GetWorkspace() : nullptr;
        const int layer = engine::engineCurrentLayer(workspace);
        if (tool->IsLayerAcceptable(view_, layer, 0)) {
          if (!tool->HasSavedLayer()) tool->SetSavedLayer(layer);
        } else {
          old->RestoreLayer();
        }
      } else {
        old->RestoreLayer();
      }
    }
    DropHeldTool(place);
  }
}

bool CToolMgr::ReturnsToDefaultAfter3DTool() {
  if (view_ == nullptr || !view_->Is3DView()) return false;
  engine::EngineContext* workspace = view_->GetWorkspace();
  std::array<int16_t, 12> switches{};
  float first = 0.0f;
  float second = 0.0f;
  if (!engine::engineGet3DViewSettings(workspace, view_->GetPlotContext(), &switches, &first, &second)) return false;
  return switches[10] != 0 && engine::workspace3DMode(workspace) != 0;
}

int CToolMgr::ResumeAfterFinished() {
  if (GetCurrentTool() == nullptr) SelectTool(defaultToolId_, 0);
  CTool* finished = GetCurrentTool();
  if (finished == nullptr || !finished->IsFinished()) return 1;

  const int finishedId = finished->GetCommandId();
  const bool alwaysRefresh = finished->GetLevel() == 1 || finishedId == kRestartToolId;

  for (size_t i = held_.size(); i-- > 0;) {
    CTool* tool = held_[i];
    if (tool == nullptr) continue;
    if (!tool->IsFinished()) {
      SetCurrentTool(tool);
      tool->Suspend(0);
      setAppSnapMode(savedSnapModes_[i]);
      if (alwaysRefresh || tool->RefreshOnResume(finishedId)) tool->Refresh();
      return 4;
    }
    DropFinishedTool(i);
  }

  if (endsIn3DFallback(finishedId)) {
    // The cutting, cross-section and run-standard tools hand back to the
    // default tool only in a 3D view whose settings ask for it; otherwise the
    // view-angle tool follows. A view that takes no tool input now keeps the
    // new tool suspended.
    SelectTool(ReturnsToDefaultAfter3DTool() ? defaultToolId_ : kViewAngleToolId, 0);
    if (view_ && !view_->IsToolHandlingOn())
      if (CTool* tool = GetCurrentTool()) tool->Suspend(1);
  } else {
    SelectTool(defaultToolId_, 0);
  }
  return 2;
}

// A finished held tool goes: the highest unfinished tool below becomes
// current, and the layer the finished tool kept is handed to it when it
// wants a layer switch and cannot work on that layer.
void CToolMgr::DropFinishedTool(size_t place) {
  CTool* tool = held_[place];
  for (size_t below = place; below-- > 0;) {
    CTool* lower = held_[below];
    if (lower && !lower->IsFinished()) SetCurrentTool(lower);
  }
  if (GetCurrentTool() == tool) SetCurrentTool(nullptr);
  CTool* current = GetCurrentTool();
  if (tool->HasSavedLayer() && current && view_) {
    if (current->WantsLayerSwitch() && !current->IsLayerAcceptable(view_, tool->GetSavedLayer(), 0)) {
      current->SetSavedLayer(tool->GetSavedLayer());
      tool->SetSavedLayer(-1);
      current->SelectTargetLayer();
    } else {
      tool->RestoreLayer();
    }
  }
  DropHeldTool(place);
}
