#include "ui/views/fold_angle_tools.h"

#include <algorithm>
#include <cmath>

#include "frontend/fold_tool_entries.h"
#include "frontend/scene_entries.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

// Prompts and messages.
constexpr UINT kPromptSelectCreases = 21680;
constexpr UINT kPromptSelectForAll = 22054;
constexpr UINT kPromptChangeAngle = 21679;
constexpr UINT kPromptCopyAngle = 21718;
constexpr UINT kNotCloseToLine = 21625;
// The snap tolerance when the view gives none.
constexpr float kDefaultTolerance = 5.0f;
// 1e-5 radians in degrees: two fold angles closer than this are the same.
constexpr float kSameAngleDegrees = 0.000573f;

}  // namespace

C3DFoldAngTool::C3DFoldAngTool() { slider_.SetOwner(this); }

C3DView* C3DFoldAngTool::threeDView() const { return dynamic_cast<C3DView*>(viewBase_); }

bool C3DFoldAngTool::selectionEmpty() const {
  return !viewBase_ || engine::engineIsFoldSelectionEmpty(viewBase_->GetWorkspace());
}

void C3DFoldAngTool::updateViews() {
  if (!viewBase_) return;
  viewBase_->UpdateAllViews(nullptr, 0, nullptr);
  // The picture of the scene as it was is cached: drop it and paint now.
  if (C3DView* view = threeDView()) {
    (void)view->DiscardViewCaches();
    if (view->GetSafeHwnd() != nullptr) (void)view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

int C3DFoldAngTool::Start(CCadView* view) {
  tracking_ = false;
  return CDragTool::Start(view);
}

void C3DFoldAngTool::Refresh() {
  if (viewBase_) engine::engineClearFoldSelection(viewBase_->GetWorkspace());
  slider_.Show(true);
  slider_.SetLimits(-180.0f, 180.0f, kFoldLimitFree, 0, false);
  slider_.SetValue(0.0f);
  sliderEnabled_ = !selectionEmpty();
  slider_.Enable(sliderEnabled_);
  tracking_ = false;
  SetPressed(false);
}

void C3DFoldAngTool::SetPressed(bool pressed) {
  if (pressed_ && !pressed) ReleaseCapture();
  pressed_ = pressed;
  UpdateStatusText();
}

void C3DFoldAngTool::UpdateStatusText() {
  if (!viewBase_) return;
  UINT prompt = kPromptChangeAngle;
  if (slider_.sameAsPicked != 0)
    prompt = kPromptCopyAngle;
  else if (selectionEmpty())
    prompt = IsAllFolds() ? kPromptSelectForAll : kPromptSelectCreases;
  viewBase_->SetStatusText(LoadResourceString(prompt), 0);
}

void C3DFoldAngTool::OnLButtonDown(CCadView* view, UINT flags, CPoint point) {
  toggledOff_ = false;
  if (pressed_) SetPressed(false);
  if ((flags & (MK_SHIFT | MK_CONTROL)) == 0 && slider_.sameAsPicked == 0 && viewBase_) {
    engine::engineClearFoldSelection(viewBase_->GetWorkspace());
    updateViews();
  }
  pressPoint_ = point;
  pressView_ = view;
  SetPressed(true);
  if (viewBase_) viewBase_->SetCapture();
}

void C3DFoldAngTool::OnLButtonUp(CCadView* view, UINT, CPoint point) {
  if (!pressed_) return;
  PickFoldsAt(view, point);
  SetPressed(false);
  if (viewBase_ && selectionEmpty()) viewBase_->SetStatusText(LoadResourceString(kNotCloseToLine), 1);
}

void C3DFoldAngTool::PickFoldsAt(CCadView* view, CPoint point) {
  toggledOff_ = false;
  if (!viewBase_) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  engine::EngineView* plot = viewBase_->GetPlotContext();
  float tolerance = viewBase_->GetViewValue(kSnapToleranceValue);
  if (tolerance <= 0.0f) tolerance = kDefaultTolerance;
  const float dx = static_cast<float>(point.x - pressPoint_.x);
  const float dy = static_cast<float>(point.y - pressPoint_.y);
  if (view == pressView_ && dx * dx + dy * dy < tolerance * tolerance) {
    const int32_t answer =
        engine::engineSelectFoldAt(workspace, plot, pressPoint_.x, pressPoint_.y, tolerance, IsAllFolds());
    toggledOff_ = answer == 2;
  } else {
    (void)engine::engineSelectFoldsAcross(workspace, plot, pressPoint_.x, pressPoint_.y, point.x, point.y,
                                          IsAllFolds());
  }
  updateViews();
  if (selectionEmpty()) {
    slider_.SetLimits(-180.0f, 180.0f, kFoldLimitFree, 0, false);
    slider_.SetValue(0.0f);
    slider_.Enable(false);
    sliderEnabled_ = false;
    return;
  }
  slider_.SetLimits(-180.0f, 180.0f, kFoldLimitFree, 0, false);
  slider_.Enable(true);
  sliderEnabled_ = true;
  slider_.SetValue(engine::engineGetSelectedFoldAngle(workspace));
  engine::engineEndFoldDrag(workspace);
}

void C3DFoldAngTool::OnLButtonDblClk(CCadView* view, UINT flags, CPoint point) {
  if (slider_.sameAsPicked != 0 || !viewBase_) return;
  if (toggledOff_) PickFoldsAt(view, point);
  if (selectionEmpty()) return;
  float angle = (flags & MK_CONTROL) != 0 ? -90.0f : 90.0f;
  // Already there (within the angle tolerance, 1e-5 radians): lay it flat.
  if (std::fabs(engine::engineGetSelectedFoldAngle(viewBase_->GetWorkspace()) - angle) <= kSameAngleDegrees)
    angle = 180.0f;
  if (static_cast<float>(slider_.GetMin()) > angle)
    angle = static_cast<float>(slider_.GetMin());
  else
    angle = std::min(angle, static_cast<float>(slider_.GetMax()));
  foldTo(angle);
  slider_.SetValue(angle);
}

void C3DFoldAngTool::foldTo(float degrees) {
  (void)engine::engineSetSelectedFoldAngle(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), degrees,
                                           engine::kFoldFinal);
  if (C3DView* view = threeDView()) {
    view->SetFinalPictureFlag(1);
    view->DiscardEdgeCaches();
    if (CDocument* doc = view->GetDocument()) doc->SetModifiedFlag(TRUE);
  }
  updateViews();
}

void C3DFoldAngTool::OnSliderTracking(CSlider*, float value) {
  if (!viewBase_) return;
  tracking_ = true;
  (void)engine::engineSetSelectedFoldAngle(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), value,
                                           engine::kFoldPreview);
  if (C3DView* view = threeDView()) view->SetFinalPictureFlag(0);
  updateViews();
}

void C3DFoldAngTool::OnSliderChanged(CSlider*, float value) {
  if (!viewBase_) return;
  tracking_ = false;
  foldTo(value);
}

}  // namespace views
