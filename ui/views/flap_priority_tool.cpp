#include "ui/views/flap_priority_tool.h"

#include "engine/context/device_area.h"
#include "frontend/scene_view_entries.h"
#include "frontend/tab_priority_entries.h"
#include "pal/qt_wnd/cursor_pos.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/gwnd.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

constexpr UINT kClientHitTest = 1;
constexpr int kSnapFlagBit = 0x2;
// The tool flag of a view whose transparency a tool switched on.
constexpr int kForcedTransparencyFlag = 4;

constexpr UINT kSelectTabPrompt = 25026;
constexpr UINT kNoOtherTabPrompt = 25027;
constexpr UINT kAlreadyLayeredPrompt = 25028;
constexpr UINT kAutoBottomPrompt = 20535;
constexpr UINT kMatedPanelPrompt = 20536;
constexpr UINT kClosurePrompt = 20743;

void setSnapMode() {
  if (CCadApp* app = GetCadApp()) app->SetPickTargets(CFlapPriorityTool::kSnapMode);
}

}  // namespace

UINT ClosureKindNameId(int32_t kind) {
  switch (kind) {
    case 0:
      return 21952;
    case 1:
      return 20680;
    case 9:
      return 29790;
    case 10:
      return 29791;
    case 11:
      return 29792;
    case 12:
      return 29793;
    case 13:
      return 29854;
    case 14:
      return 23430;
    default:
      return 29789;
  }
}

std::string FlapPriorityPrompt(int32_t state, int32_t closureKind) {
  switch (state) {
    case 2:
      return LoadResourceString(kNoOtherTabPrompt);
    case 3:
      return LoadResourceString(kAlreadyLayeredPrompt);
    case 4:
      return LoadResourceString(kAutoBottomPrompt);
    case 5:
      return LoadResourceString(kMatedPanelPrompt);
    case 6:
      return LoadResourceString(kClosurePrompt) + " " + LoadResourceString(ClosureKindNameId(closureKind));
    default:
      return LoadResourceString(kSelectTabPrompt);
  }
}

void CFlapPriorityTool::UpdateStatusText() {
  if (viewBase_ != nullptr) (void)viewBase_->SetStatusText(FlapPriorityPrompt(state_, closureKind_), 0);
}

int CFlapPriorityTool::OnSetCursor(CCadView* view, UINT hitTest, UINT) {
  if (hitTest != kClientHitTest || view == nullptr || view != viewBase_) return 0;
  (void)ShowAppCursor(kCursor);
  return 1;
}

int CFlapPriorityTool::GetSnapFlags() {
  CCadApp* app = GetCadApp();
  return (app != nullptr ? app->GetSnapFlags() : 0) | kSnapFlagBit;
}

void CFlapPriorityTool::OnLButtonUp(CCadView* view, UINT flags, CPoint point) {
  setSnapMode();
  deviceSnapPoint_ = CCoord(point.x, point.y);
  CDragTool::OnLButtonUp(view, flags, point);
}

bool CFlapPriorityTool::PickTab() {
  if (viewBase_ == nullptr) return false;
  CCadView* under = dragView_ != nullptr ? dragView_ : viewBase_;
  engine::DeviceArea* drawState = under->GetDrawState();
  if (drawState == nullptr) drawState = viewBase_->GetDrawState();
  closureKind_ = 0;
  state_ = engine::engineTabPriority(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), drawState,
                                     static_cast<int32_t>(deviceSnapPoint_.x),
                                     static_cast<int32_t>(deviceSnapPoint_.y),
                                     viewBase_->GetViewValue(kSnapToleranceValue), &closureKind_);
  if (state_ == 1) {
    viewBase_->UpdateAllViews(nullptr, 0, nullptr);
    (void)viewBase_->NotifyDocument(viewBase_, nullptr);
  }
  UpdateStatusText();
  return state_ == 1;
}

void CFlapPriorityTool::Refresh() {
  if (viewBase_ == nullptr) return;
  // A transparency the view forced for an earlier tool ends here.
  if (auto* view = dynamic_cast<C3DView*>(viewBase_);
      view != nullptr && view->GetToolFlag() == kForcedTransparencyFlag) {
    engine::View3DDisplayRecord record;
    if (engine::engineGet3DViewSettings(view->GetWorkspace(), view->GetPlotContext(), &record) &&
        record.transparent == 1)
      view->ToggleDisplaySwitch(kTransparentCommand);
  }
  setSnapMode();
  CWnd* window = viewBase_->GetView();
  POINT cursor{};
  if (window != nullptr && window->GetSafeHwnd() != nullptr && GetCursorPos(&cursor)) {
    window->ScreenToClient(&cursor);
    RECT client{};
    viewBase_->GetClientRect(&client);
    if (cursor.x >= client.left && cursor.x < client.right && cursor.y >= client.top &&
        cursor.y < client.bottom) {
      deviceSnapPoint_ = CCoord(cursor.x, cursor.y);
      (void)PickTab();
      return;
    }
  }
  UpdateStatusText();
}

}  // namespace views
