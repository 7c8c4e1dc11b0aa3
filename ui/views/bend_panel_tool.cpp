#include "ui/views/bend_panel_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/tolerances.h"
#include "frontend/app_entries.h"
#include "frontend/bend_tool_entries.h"
#include "frontend/fold_tool_entries.h"
#include "frontend/scene_entries.h"
#include "pal/qt_wnd/text_extent.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/close_up_picks.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

constexpr UINT kBendPrompt = 18590;
constexpr UINT kRadiusText = 21496;
constexpr float kDegreesPerRadianFactor = 0.01745329f;
constexpr float kShortestArc = engine::kPointTolerance;
constexpr float kDefaultTolerance = 5.0f;

}  // namespace

// ---- the radius edit ----

bool C3DBendPanelRadEdit::evaluate(float* value) {
  CCadView* view = slider_ != nullptr ? slider_->GetView() : nullptr;
  int error = 0;
  const double evaluated = view != nullptr ? view->EvaluateNumber(GetWindowText(), &error) : 0.0;
  if (view == nullptr || error != 0 || !std::isfinite(evaluated)) return false;
  *value = static_cast<float>(evaluated);
  return true;
}

void C3DBendPanelRadEdit::ShowValue(float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  SetWindowText(text);
}

bool C3DBendPanelRadEdit::CommitValue() {
  float value = 0.0f;
  if (!evaluate(&value)) {
    if (slider_ != nullptr) slider_->ShowStatus(LoadResourceString(kSliderBadExpression), 1);
    if (GetSafeHwnd() != nullptr) SetSel(0, -1);
    return false;
  }
  // A bend needs a radius: zero would fold the panel to an edge.
  if (std::fabs(value) < kShortestArc) {
    if (slider_ != nullptr) slider_->ShowStatus(engine::engineLastErrorMessage("UIRSML"), 1);
    if (GetSafeHwnd() != nullptr) SetSel(0, -1);
    return false;
  }
  ShowValue(value);
  if (tool_ != nullptr) tool_->OnEditValue(value);
  if (tool_ == nullptr || slider_ == nullptr || !tool_->IsHardwareSelected()) return true;
  // Hardware keeps its length: the radius gives the angle it bends through.
  CCadView* view = slider_->GetView();
  const float factor = view != nullptr ? view->GetUnitFactor() : 1.0f;
  float angle = 0.0f;
  if (arcLength_ > kShortestArc && value != 0.0f)
    angle = arcLength_ / (factor * value * kDegreesPerRadianFactor);
  angle = std::clamp(angle, static_cast<float>(slider_->GetMin()), static_cast<float>(slider_->GetMax()));
  tool_->OnSliderTracking(nullptr, angle);
  slider_->SetValue(angle);
  ShowValue(value);
  return true;
}

BOOL C3DBendPanelRadEdit::PreTranslateMessage(MSG* msg) {
  if (msg == nullptr || static_cast<UINT>(msg->wParam) != VK_RETURN) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return FALSE;
  // Once per stroke, on whichever of the two arrives first.
  const bool release = msg->message == WM_KEYUP;
  if (release && enterTaken_) {
    enterTaken_ = false;
    return TRUE;
  }
  enterTaken_ = !release;
  (void)CommitValue();
  return TRUE;
}

// ---- the tool ----

C3DBendPanelTool::~C3DBendPanelTool() {
  if (!viewBase_) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  (void)engine::enginePickBendItem(workspace, viewBase_->GetPlotContext(), -1, -1, 0.0f);
  (void)engine::engineHighlightBendItemAt(workspace, viewBase_->GetPlotContext(), -1, -1, 0.0f);
  engine::engineShowBendRegions(workspace, false);
  viewBase_->UpdateAllViews(nullptr, 0, nullptr);
}

bool C3DBendPanelTool::selectionEmpty() const {
  if (!viewBase_) return true;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  return engine::engineGetBendRadius(workspace, nullptr, nullptr) == 0 &&
         !engine::engineBendSelectionHasHardware(workspace);
}

float C3DBendPanelTool::selectedAngle() const {
  if (!viewBase_ || hardwareSelected_) return C3DFoldAngTool::selectedAngle();
  return engine::engineGetSelectedBendAngle(viewBase_->GetWorkspace());
}

float C3DBendPanelTool::unitFactor() const {
  const float factor = viewBase_ ? viewBase_->GetUnitFactor() : 1.0f;
  return factor > 0.0f && std::isfinite(factor) ? factor : 1.0f;
}

int C3DBendPanelTool::Start(CCadView* view) {
  tracking_ = false;
  return CDragTool::Start(view);
}

int C3DBendPanelTool::PrepareDrag() {
  slider_.SetSameAsButton(false);
  if (slider_.GetSafeHwnd() != nullptr) return 1;
  CWnd* bar = viewBase_ ? static_cast<CWnd*>(viewBase_->GetFrameObject()) : nullptr;
  // Without a tool bar the controls keep their values without windows.
  if (bar == nullptr) return 1;
  CPoint at(0, 0);
  if (!slider_.Create(at, this, bar)) return 0;
  int x = at.x;
  const std::string label = LoadResourceString(kRadiusText) + ":";
  const int w = static_cast<int>(pal::windowTextExtent(bar, label).cx);
  if (!radiusLabel_.Create(label, WS_CHILD | WS_VISIBLE, CRect(x + 4, 4, x + 4 + w, 20), bar,
                           kBendRadiusLabelId))
    return 0;
  x += w + 4;
  const int w8 = static_cast<int>(pal::windowTextExtent(bar, "8").cx);
  if (!radiusEdit_.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(x + 4, 3, x + 4 + 15 * w8, 24), bar,
                          kBendRadiusEditId))
    return 0;
  radiusEdit_.SetOwner(this, &slider_);
  // The keypad button beside the field opens the calculator.
  (void)radiusEdit_.AttachButtons(bar, true, false);
  return 1;
}

void C3DBendPanelTool::ShowControls(int show) {
  slider_.Show(show != 0);
  const int command = show != 0 ? SW_SHOW : SW_HIDE;
  if (radiusLabel_.GetSafeHwnd() != nullptr) (void)radiusLabel_.ShowWindow(command);
  if (radiusEdit_.GetSafeHwnd() != nullptr) radiusEdit_.ShowWithButtons(command);
}

void C3DBendPanelTool::UpdateStatusText() {
  if (!viewBase_) return;
  if (viewBase_->IsToolInputBlocked()) {
    viewBase_->SetStatusText(std::string(), 0);
    return;
  }
  viewBase_->SetStatusText(LoadResourceString(kBendPrompt), 0);
}

void C3DBendPanelTool::enableRadius(bool on) {
  if (radiusEdit_.GetSafeHwnd() != nullptr) radiusEdit_.EnableWithButtons(on);
  if (radiusLabel_.GetSafeHwnd() != nullptr) (void)radiusLabel_.EnableWindow(on);
}

void C3DBendPanelTool::clearControls() {
  storedAngle_ = 0.0f;
  slider_.SetValue(0.0f);
  slider_.Enable(false);
  sliderEnabled_ = false;
  tracking_ = false;
  radiusValue_ = 0.0f;
  radiusEdit_.SetArcLength(0.0f);
  radiusEdit_.ShowValue(0.0f);
  enableRadius(false);
}

void C3DBendPanelTool::Refresh() {
  CTool::Refresh();
  if (viewBase_) {
    viewBase_->ResetSelection(1);
    (void)engine::engineClearBendItems(viewBase_->GetWorkspace());
  }
  if (!slider_.IsShown()) ShowControls(1);
  slider_.wrap = 0;
  clearControls();
  hardwareSelected_ = false;
  SetPressed(false);
  if (viewBase_) {
    engine::engineShowBendRegions(viewBase_->GetWorkspace(), true);
    updateViews();
  }
}

void C3DBendPanelTool::OnLButtonDown(CCadView*, UINT, CPoint) {
  SetPressed(false);
}

void C3DBendPanelTool::OnMouseMove(CCadView* view, UINT flags, CPoint point) {
  CDragTool::OnMouseMove(view, flags, point);
  if (!viewBase_) return;
  // The bendable item under the pointer is shown highlighted, measured in
  // the close-up under it when there is one.
  float tolerance = std::trunc(viewBase_->GetViewValue(kSnapToleranceValue));
  if (tolerance <= 0.0f) tolerance = kDefaultTolerance;
  const PickPlace place = pickPlaceOf(view, point);
  engine::EngineView* plot = (view ? view : viewBase_)->GetPlotContext();
  if (engine::engineHighlightBendItemAt(viewBase_->GetWorkspace(), plot, place.point.x, place.point.y, tolerance,
                                        cameraOf(place)))
    updateViews();
}

void C3DBendPanelTool::OnLButtonUp(CCadView* view, UINT flags, CPoint point) {
  PickBendAt(view, point, flags);
  SetPressed(false);
}

void C3DBendPanelTool::refreshRadius() {
  float radius = 0.0f, length = 0.0f;
  (void)engine::engineGetBendRadius(viewBase_->GetWorkspace(), &radius, &length);
  radiusEdit_.SetArcLength(length);
  radiusValue_ = radius / unitFactor();
  radiusEdit_.ShowValue(radiusValue_);
}

void C3DBendPanelTool::PickBendAt(CCadView* view, CPoint point, UINT flags) {
  if (!viewBase_) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  engine::EngineView* plot = (view ? view : viewBase_)->GetPlotContext();
  float tolerance = std::trunc(viewBase_->GetViewValue(kSnapToleranceValue));
  if (tolerance <= 0.0f) tolerance = kDefaultTolerance;
  bool cleared = false;
  if ((flags & (MK_SHIFT | MK_CONTROL)) == 0) cleared = engine::engineClearBendItems(workspace);
  // Measured in the close-up under the pointer when there is one.
  const PickPlace place = pickPlaceOf(view, point);
  int32_t picked =
      engine::enginePickBendItem(workspace, plot, place.point.x, place.point.y, tolerance, cameraOf(place));
  if (picked == 1 && engine::engineBendSelectionHasHardware(workspace) &&
      !engine::engineHardwareRangesAgree(workspace)) {
    // Panels of different ranges cannot share the slider: only the one
    // under the pointer stays.
    (void)engine::engineClearBendItems(workspace);
    picked = engine::enginePickBendItem(workspace, plot, place.point.x, place.point.y, tolerance, cameraOf(place));
  }
  if (picked == 1) {
    hardwareSelected_ = engine::engineBendSelectionHasHardware(workspace);
    float low = -180.0f, high = 180.0f, angle = 0.0f;
    if (hardwareSelected_) {
      engine::HardwareBendState state;
      (void)engine::engineGetHardwareBendState(workspace, &state);
      angle = state.angle;
      low = state.minimum;
      high = state.maximum;
    } else {
      angle = engine::engineGetSelectedBendAngle(workspace);
    }
    slider_.SetLimits(low, high, kFoldLimitKindA, 0, hardwareSelected_);
    storedAngle_ = angle;
    slider_.SetValue(angle);
    slider_.Enable(true);
    sliderEnabled_ = true;
    (void)slider_.FocusValueBox();
    enableRadius(true);
    refreshRadius();
    drag_ = render::BendTool{};
    engine::engineEndFoldDrag(workspace, plot);
  } else {
    clearControls();
    hardwareSelected_ = false;
    SetPressed(false);
    if (!cleared) return;
  }
  updateViews();
}

void C3DBendPanelTool::OnSliderTracking(CSlider*, float value) {
  if (!viewBase_) return;
  tracking_ = true;
  (void)engine::engineSetBendAngle(viewBase_->GetWorkspace(), &drag_, engine::kBendLive, value);
  refreshRadius();
  if (C3DView* view = threeDView()) view->SetFinalPictureFlag(0);
  updateViews();
}

void C3DBendPanelTool::OnSliderChanged(CSlider*, float value) {
  if (!viewBase_) return;
  tracking_ = false;
  (void)engine::engineSetBendAngle(viewBase_->GetWorkspace(), &drag_, engine::kBendFinal, value);
  // The next change is a drag of its own.
  drag_ = render::BendTool{};
  refreshRadius();
  if (C3DView* view = threeDView()) {
    view->SetFinalPictureFlag(1);
    view->DiscardEdgeCaches();
  }
  (void)viewBase_->NotifyDocument(viewBase_, nullptr);
  updateViews();
}

void C3DBendPanelTool::OnEditValue(float value) {
  if (!viewBase_) return;
  if (radiusEdit_.GetSafeHwnd() != nullptr) radiusEdit_.SetSel(0, -1);
  radiusValue_ = value;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  (void)engine::engineSetBendRadius(workspace, &drag_, value * unitFactor());
  drag_ = render::BendTool{};
  storedAngle_ = selectedAngle();
  slider_.SetValue(storedAngle_);
  if (C3DView* view = threeDView()) view->DiscardEdgeCaches();
  (void)viewBase_->NotifyDocument(viewBase_, nullptr);
  updateViews();
}

}  // namespace views
