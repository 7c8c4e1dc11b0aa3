#include "ui/views/dimension_3d_tool.h"

#include <cmath>
#include <memory>
#include <string>

#include "frontend/tool_pick_entries.h"
#include "pal/qt_wnd/text_extent.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/window_fonts.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/qn_view.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

constexpr UINT kClientHitTest = 1;
constexpr UINT kDimensionCursor = 158;
constexpr UINT kDirectionText = 19156;
constexpr UINT kFirstPrompt = 21696;
constexpr UINT kSecondPrompt = 21698;
constexpr UINT kPositionPrompt = 21697;
// The snap flag the dimension tool adds to the application's.
constexpr int kDimensionSnapFlag = 0x2;
// Placement mode of a new dimension measured along the direction.
constexpr int32_t kPlaceAlongDirection = 2;

documents::CQNDoc* documentOf(CCadView* view) {
  CQNView* own = view ? view->GetWnd() : nullptr;
  return own ? own->GetQNDocument() : nullptr;
}

}  // namespace

// ---- the pane ----

C3DDimControls::~C3DDimControls() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

int C3DDimControls::DocumentValue() const {
  const documents::CQNDoc* doc = documentOf(view_);
  return doc ? doc->toolSettings.dimensionDirection : -1;
}

int C3DDimControls::CreateControls() {
  CWnd* bar = GetParent();
  font_ = CreateFontLikeWindow(bar ? bar : this);
  const std::string text = LoadResourceString(kDirectionText);
  const int width = static_cast<int>(pal::windowTextExtent(bar ? bar : this, text).cx);
  const RECT rect{12, 3, width + 36, 24};
  if (!directionBox_.Create(text, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, rect, this, kDirectionBoxId))
    return 0;
  if (font_) directionBox_.SetFont(font_, FALSE);
  ExchangeCheck(false);
  return rect.right + 4;
}

void C3DDimControls::ExchangeCheck(bool toValue) {
  if (directionBox_.GetSafeHwnd() == nullptr) return;
  if (toValue)
    checkValue_ = directionBox_.GetCheck() == BST_CHECKED ? 1 : 0;
  else
    directionBox_.SetCheck(checkValue_ != 0 ? BST_CHECKED : BST_UNCHECKED);
}

BOOL C3DDimControls::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != kDirectionBoxId) return CControlsWindow::OnCommand(wParam, lParam);
  ExchangeCheck(true);
  if (documents::CQNDoc* doc = documentOf(view_))
    doc->toolSettings.dimensionDirection = checkValue_ == 1 ? 1 : 0;
  return TRUE;
}

// ---- the tool ----

C3DDimensionTool::C3DDimensionTool() : controls_(std::make_unique<C3DDimControls>()) {}

C3DDimensionTool::~C3DDimensionTool() = default;

int C3DDimensionTool::Start(CCadView* view) {
  if (view) view->ResetSelection(1);
  controls_->SetView(view);
  return CDragTool::Start(view);
}

int C3DDimensionTool::PrepareDrag() {
  if (!viewBase_) return 0;
  if (controls_->GetSafeHwnd() != nullptr) return 1;
  return controls_->CreatePane(static_cast<CWnd*>(viewBase_->GetFrameObject()), 0) != 0 ? 1 : 0;
}

void C3DDimensionTool::dropPicks() {
  if (!viewBase_) return;
  (void)engine::engineFoldToMeetPick(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                     engine::kMeetCountOnly, 0, 0, 0, 0.0f);
  setDirectionMode(false);
}

void C3DDimensionTool::End() {
  dropPicks();
  if (viewBase_) viewBase_->UpdateAllViews(nullptr, 0, nullptr);
  CDragTool::End();
}

void C3DDimensionTool::Refresh() {
  CDragTool::Refresh();
  dropPicks();
  if (viewBase_) viewBase_->ResetSelection(1);
  if (controls_->GetSafeHwnd() != nullptr) {
    const int document = controls_->DocumentValue();
    controls_->SetCheckValue(document < 0 ? 1 : (document == 1 ? 1 : 0));
    controls_->ExchangeCheck(false);
  }
  SetStep(0);
}

void C3DDimensionTool::SetStep(int32_t step) {
  const int32_t old = step_;
  step_ = step;
  UpdateStatusText();
  if (step != old && viewBase_) viewBase_->UpdateAllViews(nullptr, 0, nullptr);
}

void C3DDimensionTool::UpdateStatusText() {
  if (!viewBase_) return;
  if (viewBase_->IsToolInputBlocked()) {
    viewBase_->SetStatusText(std::string(), 0);
    return;
  }
  static constexpr UINT kPrompts[] = {kFirstPrompt, kDirectionText, kSecondPrompt, kPositionPrompt};
  if (step_ >= 0 && step_ < 4) viewBase_->SetStatusText(LoadResourceString(kPrompts[step_]), 0);
}

int C3DDimensionTool::OnSetCursor(CCadView* view, UINT hitTest, UINT) {
  if (hitTest != kClientHitTest || !view || view != viewBase_) return 0;
  (void)ShowAppCursor(kDimensionCursor);
  return 1;
}

void C3DDimensionTool::ShowControls(int show) {
  if (controls_->GetSafeHwnd() != nullptr) controls_->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

int C3DDimensionTool::GetSnapFlags() {
  return CDragTool::GetSnapFlags() | kDimensionSnapFlag;
}

bool C3DDimensionTool::pickAt(int32_t engineStep, CPoint point) {
  if (!viewBase_) return false;
  CCadView* under = dragView_ ? dragView_ : viewBase_;
  const float tolerance = viewBase_->GetViewValue(kSnapToleranceValue);
  return engine::engineDimPick(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), under->GetDrawState(),
                               engineStep, point.x, point.y, tolerance);
}

bool C3DDimensionTool::placeAt(CPoint point) {
  if (!viewBase_) return false;
  CCadView* under = dragView_ ? dragView_ : viewBase_;
  return engine::engineDimPlace(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), under->GetDrawState(),
                                kPlaceAlongDirection, point.x, point.y);
}

void C3DDimensionTool::setDirectionMode(bool on) {
  if (viewBase_) engine::engineDimDirectionMode(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), on);
}

void C3DDimensionTool::AfterSnap() {
  const CPoint at(static_cast<int>(std::trunc(deviceSnapPoint_.x)),
                  static_cast<int>(std::trunc(deviceSnapPoint_.y)));
  switch (step_) {
    case 0: {
      if (!pickAt(1, at)) break;
      int32_t next = 2;
      if (controls_->GetCheckValue() != 0) {
        setDirectionMode(true);
        next = 1;
      }
      SetStep(next);
      break;
    }
    case 1:
      if (pickAt(2, at)) {
        SetStep(2);
        setDirectionMode(false);
      }
      break;
    case 2:
      if (pickAt(3, at)) SetStep(3);
      break;
    default:
      if (placeAt(at))
        if (documents::CQNDoc* doc = documentOf(viewBase_)) doc->NotifyChanged(nullptr, 0);
      SetStep(0);
      break;
  }
}

}  // namespace views
