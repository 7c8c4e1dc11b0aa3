/*
 * Runs the pick sequences that fold a 3D design until two lines meet. A button release stores the
 * point and calls AfterSnap, where the one-crease or two-crease tool sends the pick for its
 * current step to the engine and moves on when it is accepted. The engine holds the picks, so
 * step_ here and the count there must agree; SetStep keeps them so by telling the engine how many
 * picks still count. An accepted last pick also applies the fold and takes the tool back to step
 * 0.
 */
#include "ui/views/fold_meet_tools.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/tool_pick_entries.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

constexpr UINT kClientHitTest = 1;

constexpr UINT kSelectFirstLine = 21685;
constexpr UINT kSelectCrease = 21686;
constexpr UINT kSelectSecondLine = 21687;
constexpr UINT kSelectFirstCrease = 21688;
constexpr UINT kSelectSecondCrease = 21689;

constexpr UINT kNoLineNear = 21625;
constexpr UINT kNoCreaseNear = 21628;
constexpr UINT kCreaseMated = 20534;
constexpr UINT kLineSelected = 21715;
constexpr UINT kCreaseSelected = 21716;
constexpr UINT kFoldedOnePoint = 21717;
constexpr UINT kFoldedTwoPoint = 21690;
constexpr UINT kNotOneDesign = 21692;
constexpr UINT kLineNotEditable = 21693;
constexpr UINT kUnexpectedError = 21694;

constexpr UINT kLineCursor = 158;
constexpr UINT kCreaseCursor = 156;
constexpr UINT kSecondCreaseCursor = 157;

UINT creaseFailure(int32_t answer) {
  return answer == engine::kMeetCreaseMated ? kCreaseMated : kNoCreaseNear;
}

}  // namespace

// ---- the common steps ----

C3DFoldMeetTool::~C3DFoldMeetTool() {
  // No pick counts once the tool is gone.
  if (viewBase_)
    (void)engine::engineFoldToMeetPick(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                       engine::kMeetCountOnly, 0, 0, 0, 0.0f);
}

int C3DFoldMeetTool::Start(CCadView* view) {
  if (view) {
    // Picks and selection left from earlier work are cleared before the base class starts the
    // tool; a null view skips this.
    engine::engineClearScenePick(view->GetWorkspace());
    view->ResetSelection(1);
  }
  return CDragTool::Start(view);
}

void C3DFoldMeetTool::Refresh() {
  CDragTool::Refresh();
  // When the tool is at step 0 already, this renews the prompt but sends nothing to the engine.
  SetStep(0);
}

void C3DFoldMeetTool::SetStep(int32_t step) {
  const int32_t old = step_;
  step_ = step;
  UpdateStatusText();
  // An unchanged step stops here, so the engine is told and the views are updated just on a real
  // change. The count sent then equals the step: moving to step 2 leaves picks 1 and 2 counting,
  // and step 0 drops them all.
  if (step == old || !viewBase_) return;
  (void)engine::engineFoldToMeetPick(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                     engine::kMeetCountOnly, std::min<int32_t>(step, 4), 0, 0, 0.0f);
  viewBase_->UpdateAllViews(nullptr, 0, nullptr);
}

void C3DFoldMeetTool::UpdateStatusText() {
  if (!viewBase_) return;
  if (viewBase_->IsToolInputBlocked()) {
    viewBase_->SetStatusText(std::string(), 0);
    return;
  }
  if (const UINT prompt = promptOf(step_)) viewBase_->SetStatusText(LoadResourceString(prompt), 0);
}

int C3DFoldMeetTool::OnSetCursor(CCadView* view, UINT hitTest, UINT) {
  if (hitTest != kClientHitTest || !view || view != viewBase_) return 0;
  (void)ShowAppCursor(cursorOf(step_));
  return 1;
}

void C3DFoldMeetTool::OnLButtonDown(CCadView* view, UINT flags, CPoint point) {
  // A press makes no pick; it is handled as a mouse move, and the pick waits for the release.
  CDragTool::OnMouseMove(view, flags, point);
}

void C3DFoldMeetTool::OnLButtonUp(CCadView* view, UINT flags, CPoint point) {
  // A release in another view switches the tool to that view before AfterSnap runs the pick.
  if (view && view != dragView_) SetView(view);
  deviceSnapPoint_ = CCoord(point.x, point.y);
  mouseFlags_ = static_cast<int32_t>(flags);
  AfterSnap();
}

void C3DFoldMeetTool::AfterSnap() {}

int32_t C3DFoldMeetTool::pickAt(int32_t number, CPoint point) {
  // Without a view the answer counts as a failed pick, so the callers keep their step.
  if (!viewBase_) return engine::kMeetNoLine;
  const float tolerance = viewBase_->GetViewValue(kSnapToleranceValue);
  return engine::engineFoldToMeetPick(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), meetMode(),
                                      number, point.x, point.y, tolerance);
}

int32_t C3DFoldMeetTool::applyMeet() {
  if (!viewBase_) return engine::kMeetFailed;
  return engine::engineFoldToMeetApply(viewBase_->GetWorkspace(), viewBase_->GetPlotContext());
}

void C3DFoldMeetTool::showMessage(UINT id) {
  if (viewBase_) viewBase_->SetStatusText(LoadResourceString(id), 1);
}

bool C3DFoldMeetTool::pickAndFold(int32_t number, CPoint point, UINT doneMessage) {
  if (pickAt(number, point) != engine::kMeetPicked) {
    showMessage(kNoLineNear);
    return false;
  }
  // Once the pick is accepted the function returns true whatever the fold answers, so a refused
  // fold also sends the tool back to step 0 instead of waiting at the last step.
  switch (applyMeet()) {
    case engine::kMeetDone:
      // Edges cached before the fold no longer match the design, so a 3D view drops them before
      // the document is notified.
      if (auto* view = dynamic_cast<C3DView*>(viewBase_)) view->DiscardEdgeCaches();
      showMessage(doneMessage);
      if (viewBase_) (void)viewBase_->NotifyDocument(viewBase_, nullptr);
      break;
    case engine::kMeetNotOneDesign:
      showMessage(kNotOneDesign);
      break;
    case engine::kMeetLineFixed:
      showMessage(kLineNotEditable);
      break;
    default:
      showMessage(kUnexpectedError);
      break;
  }
  return true;
}

// ---- one crease ----

UINT C3DChange1FoldTool::promptOf(int32_t step) const {
  switch (step) {
    case 0:
      return kSelectFirstLine;
    case 1:
      return kSelectCrease;
    case 2:
      return kSelectSecondLine;
    default:
      return 0;
  }
}

UINT C3DChange1FoldTool::cursorOf(int32_t step) const {
  return step == 1 ? kCreaseCursor : kLineCursor;
}

void C3DChange1FoldTool::AfterSnap() {
  // Drops the fraction toward zero, so 12.9 becomes 12; points stored by OnLButtonUp are whole
  // pixels already.
  const CPoint at(static_cast<int>(std::trunc(deviceSnapPoint_.x)),
                  static_cast<int>(std::trunc(deviceSnapPoint_.y)));
  switch (step_) {
    case 0:
      if (pickAt(1, at) == engine::kMeetPicked)
        SetStep(1);
      else
        showMessage(kNoLineNear);
      break;
    case 1: {
      const int32_t answer = pickAt(2, at);
      if (answer == engine::kMeetPicked)
        SetStep(2);
      else
        showMessage(creaseFailure(answer));
      break;
    }
    default:
      // False means that the pick missed, and the tool stays at step 2 for another try at the
      // second line.
      if (pickAndFold(3, at, kFoldedOnePoint)) SetStep(0);
      break;
  }
}

// ---- two creases ----

UINT C3DChange2FoldTool::promptOf(int32_t step) const {
  switch (step) {
    case 0:
      return kSelectFirstLine;
    case 1:
      return kSelectFirstCrease;
    case 2:
      return kSelectSecondCrease;
    case 3:
      return kSelectSecondLine;
    default:
      return 0;
  }
}

UINT C3DChange2FoldTool::cursorOf(int32_t step) const {
  switch (step) {
    case 1:
      return kCreaseCursor;
    case 2:
      return kSecondCreaseCursor;
    default:
      return kLineCursor;
  }
}

void C3DChange2FoldTool::AfterSnap() {
  const CPoint at(static_cast<int>(std::trunc(deviceSnapPoint_.x)),
                  static_cast<int>(std::trunc(deviceSnapPoint_.y)));
  switch (step_) {
    case 0:
      if (pickAt(1, at) != engine::kMeetPicked) {
        showMessage(kNoLineNear);
        break;
      }
      showMessage(kLineSelected);
      SetStep(1);
      break;
    case 1:
    case 2: {
      // Steps count from 0 and picks from 1, so step 1 sends pick 2 for the first crease and step
      // 2 sends pick 3 for the second.
      const int32_t answer = pickAt(step_ + 1, at);
      if (answer != engine::kMeetPicked) {
        showMessage(creaseFailure(answer));
        break;
      }
      showMessage(kCreaseSelected);
      SetStep(step_ + 1);
      break;
    }
    default:
      if (pickAndFold(4, at, kFoldedTwoPoint)) Refresh();
      break;
  }
}

}  // namespace views
