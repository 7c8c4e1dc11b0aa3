/*
 * Runs a tool that fits a tab and a slot together from two picks and then lets the user step
 * through the alignments. Mode 0 waits for the first pick, mode 1 for the second, and mode 2 goes
 * with the alignment dialog. Pointer moves and clicks both query the engine, whose result code
 * selects the cursor and the status message; on a click it also decides whether the mode advances.
 * The engine's snap state and the tool's mode belong together, so a reset ends the former and sets
 * the latter to 0.
 */
#include "ui/views/snap_tab_slot_tool.h"

#include <cstdio>

#include "frontend/mate_tool_entries.h"
#include "frontend/tool_pick_entries.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/linked_design_docs.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

constexpr UINT kClientHitTest = 1;
constexpr int kDialogOffset = 20;

constexpr UINT kCursorWidthWarning = 12801;
constexpr UINT kCursorNothingNear = 12802;
constexpr UINT kCursorSecondNothingNear = 12803;
constexpr UINT kCursorCandidate = 12804;
constexpr UINT kCursorFits = 12805;
constexpr UINT kCursorRefused = 12806;

constexpr UINT kInchWord = 22142;
constexpr UINT kMillimetreWord = 22143;

}  // namespace

// A result of 0 means no cursor of the tool's own, and OnSetCursor then declines. Code 1 gets the
// candidate cursor except in mode 1, where it gets none.
UINT SnapCursorForCode(int code, int mode) {
  switch (code) {
    case 0:
      return mode == 1 ? kCursorSecondNothingNear : kCursorNothingNear;
    case 1:
      return mode == 1 ? 0 : kCursorCandidate;
    case 2:
      return kCursorFits;
    case 5:
    case 7:
    case 10:
    case 11:
    case 13:
      return kCursorWidthWarning;
    case 3:
    case 4:
    case 6:
    case 8:
    case 9:
    case 12:
      return kCursorRefused;
    default:
      return 0;
  }
}

// Codes 1 and 2 stay silent unless too many parallel plies were reported. Unknown codes give 0,
// which GetSnapMessage turns into an empty text.
UINT SnapMessageStringId(int code, bool tooManyParallel) {
  switch (code) {
    case 0:
      return 25014;
    case 1:
    case 2:
      return tooManyParallel ? 25231 : 0;
    case 3:
      return 25015;
    case 4:
      return 25016;
    case 5:
      return 25017;
    case 6:
      return 25018;
    case 7:
      return 25230;
    case 8:
      return 25228;
    case 9:
      return 25229;
    case 10:
      return 25232;
    case 11:
      return 25233;
    case 12:
      return 25234;
    case 13:
      return 25239;
    case 14:
      return 25257;
    default:
      return 0;
  }
}

UINT SnapPromptStringId(int mode) {
  switch (mode) {
    case 1:
      return 25013;
    case 2:
      return 19225;
    default:
      return 25012;
  }
}

// Codes 5, 7, 10, 11, 13 and 14 pass both this test and SnapPairFitted: they bring a message but
// do not stop the pick. Only 1 and 2 separate the two steps, so AfterSnap has to choose the test
// by mode.
bool SnapFirstPickTaken(int code) {
  return code == 1 || code == 5 || code == 7 || code == 10 || code == 11 || code == 13 || code == 14;
}

bool SnapPairFitted(int code) {
  return code == 2 || code == 5 || code == 7 || code == 10 || code == 11 || code == 13 || code == 14;
}

// The factor is the number of width units in one display unit, and above 1 it selects the inch
// word. With a factor of 25.4, a width of 50.8 is shown as 2 inches; a factor of zero or less is
// replaced by 1, which avoids the division and gives millimetres.
std::string FormatSnapWidth(float width, float unitFactor) {
  const float factor = unitFactor > 0.0f ? unitFactor : 1.0f;
  return FormatLength(width / factor, -1) + " " +
         LoadResourceString(factor > 1.0f ? kInchWord : kMillimetreWord);
}

// ---- the alignment dialog ----

C3DSnapTabSlotOptDlg::C3DSnapTabSlotOptDlg(C3DSnapTabSlot* owner)
    : CToolOptDlg(owner, kSnapAlignmentDialogId), owner_(owner) {}

BOOL C3DSnapTabSlotOptDlg::OnInitDialog() {
  const BOOL result = CToolOptDlg::OnInitDialog();
  (void)next_.SubclassDlgItem(kSnapNextButtonId, this);
  return result;
}

LRESULT C3DSnapTabSlotOptDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Other command ids leave the switch and reach the base dialog's handling.
      if (LOWORD(wParam) == kSnapNextButtonId) {
        owner_->NextAlignment();
        return 0;
      }
      break;
    case kArrowRightMessage:
      owner_->NextAlignment();
      return 0;
    case kArrowLeftMessage:
      owner_->PreviousAlignment();
      return 0;
    case kArrowEscapeMessage:
      owner_->Refresh();
      return 0;
    case kArrowUndoMessage:
      if (CCadView* view = owner_->GetCadView())
        if (CWnd* window = view->GetView()) window->SendMessage(WM_COMMAND, kViewUndoCommand, 0);
      return 0;
    default:
      break;
  }
  return CToolOptDlg::WindowProc(message, wParam, lParam);
}

// ---- the tool ----

C3DSnapTabSlot::~C3DSnapTabSlot() {
  if (viewBase_) {
    engine::engineEndSnapTabSlot(viewBase_->GetWorkspace());
    engine::engineSetMateToolMode(viewBase_->GetWorkspace(), 0);
  }
  DestroyOptionDlg();
}

int C3DSnapTabSlot::Start(CCadView* view) {
  if (view) engine::engineClearScenePick(view->GetWorkspace());
  return CToolWithOptDlg::Start(view);
}

// SetMode comes last, so the status prompt left standing is the one for the first pick.
void C3DSnapTabSlot::Refresh() {
  cursorId_ = 0;
  DestroyOptionDlg();
  CToolWithOptDlg::Refresh();
  if (viewBase_) {
    engine::engineEndSnapTabSlot(viewBase_->GetWorkspace());
    updateAllViews();
  }
  SetMode(0);
}

// True hides the dialog and false shows it again. Outside mode 2 nothing happens, so a dialog
// hidden by a new first pick does not reappear.
void C3DSnapTabSlot::SetActive(bool covered) {
  if (mode_ == 2 && optionDlg_ && IsWindow(optionDlg_->GetSafeHwnd()))
    optionDlg_->ShowWindow(covered ? SW_HIDE : SW_SHOW);
}

void C3DSnapTabSlot::Suspend(int flag) {
  CToolWithOptDlg::Suspend(flag);
  SetActive(flag != 0);
}

// The engine call passes 1 where a click in AfterSnap passes 0. Whatever code comes back, a move
// changes the cursor and message but never the mode.
void C3DSnapTabSlot::OnMouseMove(CCadView* view, UINT flags, CPoint point) {
  cursorId_ = 0;
  if (viewBase_) {
    CCadView* under = view ? view : viewBase_;
    uint8_t redraw = 0;
    uint8_t manyPlies = 0;
    const float tolerance = viewBase_->GetViewValue(kSnapToleranceValue);
    const int code = engine::engineSnapTabSlot(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                               under->GetDrawState(), &linked_, 1, tolerance, point.x,
                                               point.y, &redraw, &manyPlies, 0);
    cursorId_ = static_cast<int>(SnapCursorForCode(code, mode_));
    (void)OnSetCursor(viewBase_, kClientHitTest, WM_MOUSEMOVE);
    if (redraw) updateAllViews();
    showMessage(code, manyPlies != 0);
  }
  CToolWithOptDlg::OnMouseMove(view, flags, point);
}

void C3DSnapTabSlot::OnKeyDown(CCadView*, UINT key, UINT, UINT) {
  if (mode_ != 2) return;
  if (key == VK_LEFT) PreviousAlignment();
  if (key == VK_RIGHT) NextAlignment();
}

// Returning 0 leaves the cursor to the caller. That happens outside the client area, over a view
// other than the tool's own, or when the last code has no cursor.
int C3DSnapTabSlot::OnSetCursor(CCadView* view, UINT hitTest, UINT) {
  if (hitTest != kClientHitTest || view == nullptr || view != viewBase_ || cursorId_ == 0) return 0;
  (void)ShowAppCursor(static_cast<UINT>(cursorId_));
  return 1;
}

void C3DSnapTabSlot::UpdateStatusText() {
  if (!viewBase_) return;
  viewBase_->SetStatusText(LoadResourceString(SnapPromptStringId(mode_)), 0);
}

// A click in mode 0 or 2 is a first pick, so after a finished pair the next one can start without
// closing the dialog. In mode 1 the click is the second pick.
void C3DSnapTabSlot::AfterSnap() {
  if (!viewBase_) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  CCadView* under = pickView();
  const float tolerance = viewBase_->GetViewValue(kSnapToleranceValue);
  const int32_t x = static_cast<int32_t>(deviceSnapPoint_.x);
  const int32_t y = static_cast<int32_t>(deviceSnapPoint_.y);
  uint8_t redraw = 0;
  uint8_t manyPlies = 0;
  auto click = [&] {
    return engine::engineSnapTabSlot(workspace, viewBase_->GetPlotContext(), under->GetDrawState(), &linked_,
                                     0, tolerance, x, y, &redraw, &manyPlies, 0);
  };
  int code = 0;
  if (mode_ != 1) {
    HideOptionDlg();
    code = click();
    if (SnapFirstPickTaken(code)) {
      updateAllViews();
      SetMode(1);
    }
  } else {
    code = click();
    if (SnapPairFitted(code)) {
      // The picture flag and edge caches are dealt with before updateAllViews, so that the repaint
      // works from the new geometry.
      if (C3DView* view = dynamic_cast<C3DView*>(viewBase_)) {
        view->SetFinalPictureFlag(1);
        view->DiscardEdgeCaches();
      }
      updateAllViews();
      (void)viewBase_->NotifyDocument(viewBase_, nullptr);
      documents::RefreshLinkedDesignDocs(linked_);
      // Destroying the old dialog makes ShowOptionDlg create a new one. The offset is added in
      // client coordinates: a click at (100, 50) places it at (120, 70), then converted to the
      // screen through the view that was clicked.
      DestroyOptionDlg();
      POINT screen{x + kDialogOffset, y + kDialogOffset};
      if (CWnd* window = under->GetView()) window->ClientToScreen(&screen);
      ShowOptionDlg(screen);
      SetMode(2);
    } else if (code == 0) {
      // A second pick near nothing drops the first one too. Other codes that do not fit keep mode
      // 1, so the second pick can be tried again.
      engine::engineEndSnapTabSlot(workspace);
      updateAllViews();
      SetMode(0);
    }
  }
  showMessage(code, manyPlies != 0);
}

void C3DSnapTabSlot::ShowOptionDlg(POINT screen) {
  if (!optionDlg_) {
    auto* dialog = new C3DSnapTabSlotOptDlg(this);
    CWnd* parent = viewBase_ ? viewBase_->GetView() : nullptr;
    // optionDlg_ is set only after a successful Create; on failure the dialog is deleted here and
    // the pointer stays null.
    if (!dialog->Create(kSnapAlignmentDialogId, parent)) {
      delete dialog;
      return;
    }
    dialog->ShowWindow(SW_HIDE);
    optionDlg_ = dialog;
  }
  ShowOptionDlgAt(screen);
}

void C3DSnapTabSlot::OnOptionDlgClosing() {
  OnOptionDlgClosed();
}

// Closing the dialog ends the engine's snap state and returns the tool to the first pick.
void C3DSnapTabSlot::OnOptionDlgClosed() {
  if (viewBase_) {
    engine::engineEndSnapTabSlot(viewBase_->GetWorkspace());
    updateAllViews();
  }
  SetMode(0);
}

void C3DSnapTabSlot::SetMode(int mode) {
  mode_ = mode;
  // Mode 1 keeps the cursor of the last query until the next move; the other modes start without
  // one.
  if (mode != 1) cursorId_ = 0;
  UpdateStatusText();
}

void C3DSnapTabSlot::NextAlignment() {
  if (!viewBase_) return;
  (void)engine::engineStepSnapAlignment(viewBase_->GetWorkspace(), 1);
  refreshAfterAlignment();
}

void C3DSnapTabSlot::PreviousAlignment() {
  if (!viewBase_) return;
  (void)engine::engineStepSnapAlignment(viewBase_->GetWorkspace(), -1);
  refreshAfterAlignment();
}

// Besides building the text, codes 5 and 7 switch the cursor to the width warning, and code 14
// also shows the text in a message box.
std::string C3DSnapTabSlot::GetSnapMessage(int code, bool tooManyParallel) {
  const UINT id = SnapMessageStringId(code, tooManyParallel);
  if (id == 0) return std::string();
  std::string text = LoadResourceString(id);
  if (code == 5 || code == 7) {
    cursorId_ = static_cast<int>(kCursorWidthWarning);
    float tab = 0.0f;
    float slot = 0.0f;
    if (viewBase_) engine::engineSnapWidths(viewBase_->GetWorkspace(), &tab, &slot);
    const float factor = viewBase_ ? viewBase_->GetUnitFactor() : 1.0f;
    const std::string first = FormatSnapWidth(tab, factor);
    const std::string second = FormatSnapWidth(slot, factor);
    std::string filled;
    size_t from = 0;
    int taken = 0;
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", from)) {
      filled += text.substr(from, at - from);
      // The counter is raised before the second test, so the first %s gets the tab width, the
      // second sees 2 and gets the slot width, and further ones are removed. Searching resumes in
      // the original text, so inserted widths are never scanned.
      filled += taken++ == 0 ? first : taken == 2 ? second : std::string();
      from = at + 2;
    }
    text = filled + text.substr(from);
  }
  if (code == 14) (void)AppMessageBox(text, MB_OK);
  return text;
}

void C3DSnapTabSlot::showMessage(int code, bool tooManyParallel) {
  if (viewBase_) viewBase_->SetStatusText(GetSnapMessage(code, tooManyParallel), 1);
}

void C3DSnapTabSlot::refreshAfterAlignment() {
  if (C3DView* view = dynamic_cast<C3DView*>(viewBase_)) {
    view->SetFinalPictureFlag(1);
    view->DiscardEdgeCaches();
  }
  updateAllViews();
}

void C3DSnapTabSlot::updateAllViews() {
  if (viewBase_) viewBase_->UpdateAllViews(nullptr, 0, nullptr);
}

// The click's coordinates and draw state must belong to the same view, so the drag view takes
// precedence over the tool's own when set.
CCadView* C3DSnapTabSlot::pickView() const {
  return dragView_ ? dragView_ : viewBase_;
}

}  // namespace views
