// The dimension tools: the alignment and text-position changes of the
// selected dimensions, their preview and the text-position pane.
#include "ui/tools/dimension_tools.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "frontend/dimension_tool_entries.h"
#include "frontend/hint_entries.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/tools/result_box.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/plot_hint.h"
#include "ui/viewcore/screen.h"

namespace {

constexpr UINT kAlignPrompt = 22295;
constexpr UINT kTextPositionPrompt = 22296;
constexpr UINT kNoMarkerSizeWarning = 24878;
constexpr UINT kChangeCaption = 18459;
constexpr UINT kExtendCaption = 20750;

// The coordinates snap mode while a tool waits for its point.
constexpr int kCoordinatesSnapMode = 0x100;
constexpr COLORREF kPreviewColour = 0xFF80FF;
// The height of a check box's mark at 96 dots per inch.
constexpr int kCheckBoxHeight = 13;

int scaled(double value, double scale) { return static_cast<int>(std::lround(value * scale)); }

}  // namespace

// ---- the checks ----

void CDimTool::CheckDimensionSizes() {
  cancelled_ = 0;
  CCadView* view = GetOwnerView();
  bool passes = view == nullptr;
  if (!passes) {
    DimensionSettings settings;
    if (CCadApp* app = GetCadApp()) app->ExchangeDimensionDefaults(settings, 1, view);
    int error = 0;
    const double markerSize = view->EvaluateNumber("#MSIZE", &error);
    // One true condition is enough to pass. The warning therefore needs view option 5 off, texts
    // scaled to the board, flag_ still set, #MSIZE evaluated without error and a size of 0 or
    // less; an expression that fails to evaluate does not ask.
    passes = engine::engineViewOption(view->GetWorkspace(), view->GetPlotContext(), 5) || settings.scaledToBoard == 0 ||
             flag_ == 0 || error != 0 || markerSize > 0.0;
  }
  if (!passes) {
    // Texts are to scale with the marker size, and the design has none yet.
    if (AppMessageBox(LoadResourceString(kNoMarkerSizeWarning), MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL)
      cancelled_ = 1;
    return;
  }
  CheckCanvasLayout();
  if (checkState_ && flag_) {
    // Cleared before CanStart runs, so a later check neither warns about the marker size nor calls
    // CanStart again unless flag_ is set anew.
    flag_ = 0;
    if (CanStart() == 0) cancelled_ = 1;
  }
}

// ---- the adjust-alignment tool ----

CAdjustDimAlignTool::CAdjustDimAlignTool() : promptText_(LoadResourceString(kAlignPrompt)) {}

CAdjustDimAlignTool::~CAdjustDimAlignTool() { freePreview(); }

void CAdjustDimAlignTool::freePreview() { engine::engineFreeItemList(&previewItems_); }

// The view is attached before PrepareDrag because the text-position tool's version answers 0
// without viewBase_. That 0 is handed back, and the stage and the prompt stay untouched.
int CAdjustDimAlignTool::Start(CCadView* view) {
  AttachView(view);
  const int prepared = PrepareDrag();
  if (prepared == 0) return prepared;
  SetView(view);
  Refresh();
  return 1;
}

// Takes the drawing away and nothing more; the preview list stays until the next preview replaces
// it or the destructor frees it.
void CAdjustDimAlignTool::End() { EraseFeedback(); }

void CAdjustDimAlignTool::Refresh() {
  SetStage(0);
  UpdateStatusText();
}

int CAdjustDimAlignTool::GetInitialMode(CCadView*) { return 1; }

void CAdjustDimAlignTool::Suspend(int flag) {
  CDragTool::Suspend(flag);
  if (flag == 0) {
    // Resumed without a selection there is nothing to change: finished.
    CSelectionRecord* selection = viewBase_ ? viewBase_->GetSelection() : nullptr;
    if (selection == nullptr || selection->IsEmpty()) stage_ = 2;
    SetStage(stage_);
  }
}

void CAdjustDimAlignTool::UpdateStatusText() {
  if (!viewBase_) return;
  if (viewBase_->IsToolInputBlocked()) {
    viewBase_->SetStatusText(std::string(), 0);
    return;
  }
  if (stage_ == 0) viewBase_->SetStatusText(promptText_, 0);
}

// Stage 1 is passed through, not rested in: the change runs inside this call, which then calls
// itself with 2, so the caller finds the tool finished. stage_ is stored first, so AfterSnap
// ignores a pick that arrives while the change runs.
void CAdjustDimAlignTool::SetStage(int stage) {
  stage_ = stage;
  if (stage == 0) {
    if (CCadApp* app = GetCadApp()) app->SetPickTargets(kCoordinatesSnapMode);
  } else if (stage == 1) {
    ApplyChange();
    SetStage(2);
  }
}

int CAdjustDimAlignTool::GetSnapFlags() {
  CCadApp* app = GetCadApp();
  const int options = app ? app->GetSnapFlags() : 0;
  return stage_ == 0 ? options | engine::kSnapFreeCoord : options;
}

void CAdjustDimAlignTool::AfterSnap() {
  if (stage_ != 0) return;
  // Text and coordinates are both kept before SetStage(1), which runs ApplyChange at once: it
  // starts from the text and may replace it with an expression made from the coordinates.
  pointText_ = GetReferenceText();
  acceptedPoint_ = GetCurrentPoint();
  SetStage(1);
}

void CAdjustDimAlignTool::DrawToolFeedback(CDC* dc) {
  CCadView* view = dragView_ ? dragView_ : viewBase_;
  if (!dc || !view) return;
  const CCoord cursor = cursorPoint_;
  // A new preview is computed when the cursor has moved beyond the tolerance in x or y; other
  // repaints draw the stored list again. lastPreviewPoint_ starts at 1e30, so the first drawing
  // computes one.
  if (std::fabs(cursor.x - lastPreviewPoint_.x) > engine::kPointTolerance || std::fabs(cursor.y - lastPreviewPoint_.y) > engine::kPointTolerance) {
    freePreview();
    CSelectionRecord* selection = viewBase_ ? viewBase_->GetSelection() : nullptr;
    float value = 0.0f;
    (void)engine::engineDimensionPreview(view->GetWorkspace(), view->GetPlotContext(),
                                         selection ? selection->items : nullptr, engine::Point2D{cursor.x, cursor.y},
                                         PreviewMode(), &previewItems_, &value);
    lastPreviewPoint_ = cursor;
  }
  if (!previewItems_) return;
  SelectFeedbackPen(dc, pal::PS_SOLID, kPreviewColour, 0);
  view->DrawTextItems(dc, previewItems_);
  ReleaseFeedbackPen(dc);
}

// The target is settled in three steps, a later one overriding an earlier: the snap's reference
// text, an expression for the accepted coordinates, and the position of a dimension picked outside
// the selection. The line is then put together as "change", the selection, levelText_ and the
// target, with KEEP at the end where it applies.
void CAdjustDimAlignTool::ApplyChange() {
  if (!viewBase_) return;
  CSelectionRecord* selection = viewBase_->GetSelection();
  std::string selected;
  if (selection) selection->FormatAsText(selected);
  // The command's middle part follows the tool's state, also without a
  // preview.
  (void)PreviewMode();
  CQNPlotHint hint(viewBase_);
  // A missing selection leaves the text empty too, so past this return selection is not null.
  if (selected.empty()) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  engine::EngineView* output = viewBase_->GetPlotContext();
  int kind = 0;
  // The items as they are before the command go into the hint. The call also fills kind, which the
  // point expression takes.
  engine::engineSelectionItems(workspace, output, selection->items, &kind, &hint.GetData()->items);
  std::string target = pointText_;
  if (workspace && workspace->mode != 3) {
    std::string expression;
    if (engine::enginePointExpression(workspace, output, selection->items, kind,
                                      engine::Point2D{acceptedPoint_.x, acceptedPoint_.y}, &expression))
      target = expression;
  }
  // A dimension picked outside the selection: the texts go to its position.
  const SnapResult& snap = snapResult_;
  const engine::Item* picked = snap.item.get();
  if (picked && !snap.itemReference.empty() && !engine::engineItemInItemList(picked->number, selection->items) &&
      engine::isDimensionKind(picked->kind)) {
    target = "position(" + snap.itemReference + ")";
    SetSnapText(target);
    target = " " + target;
  }
  // The text-position tool answers another command id, so KEEP is left to the alignment tool, for
  // a selection the engine does not report as aligned and whose lines it says to keep.
  if (GetCommandId() == kAdjustDimAlignToolId && engine::engineDimensionsAligned(workspace, output, selection->items) != 1 &&
      engine::engineSelectionKeepsLines(workspace, output, selection->items))
    target += " KEEP";
  lastCommand_ = "change " + selected + levelText_ + target;
  (void)viewBase_->RunUndoableWithItems(lastCommand_, 1, 0);
  // The command may have changed the items, so the list taken before it is freed and collected
  // afresh into the same pointer; the views are then updated with the new state.
  engine::engineFreeItemList(&hint.GetData()->items);
  engine::engineSelectionItems(workspace, output, selection->items, &kind, &hint.GetData()->items);
  viewBase_->UpdateAllViews(nullptr, 0, &hint);
  hint.ClearItems();
}

// ---- the text-position pane ----

CChangeDimTextPosCtrl::~CChangeDimTextPosCtrl() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

CButton* CChangeDimTextPosCtrl::Button(int id) {
  CButton* button = id == kChangeButtonId ? &changeButton_ : id == kExtendButtonId ? &extendButton_ : nullptr;
  return button != nullptr && button->GetSafeHwnd() != nullptr ? button : nullptr;
}

// Works without a window too: scale 1, top 0, no buttons, and the width is still answered. Example
// at scale 1 with texts 50 and 40 wide: the first button spans 12 to 75, the second 75 to 128, and
// the answer is 132.
int CChangeDimTextPosCtrl::CreateControls() {
  const double scale = GetSafeHwnd() != nullptr ? GetWindowDpiScale(GetSafeHwnd()) : 1.0;
  const std::string change = LoadResourceString(kChangeCaption);
  const std::string extend = LoadResourceString(kExtendCaption);
  const int box = scaled(kCheckBoxHeight, scale);
  const SIZE changeText = MeasureResultText(change);
  const SIZE extendText = MeasureResultText(extend);
  RECT client{};
  if (GetSafeHwnd() != nullptr) GetClientRect(&client);
  const int top = std::max<int>(0, (client.bottom - client.top - box) / 2);
  const int first = scaled(12, scale);
  const RECT changeRect{first, top, first + changeText.cx + box, top + box};
  const RECT extendRect{changeRect.right, top, changeRect.right + extendText.cx + box, top + box};
  if (GetSafeHwnd() != nullptr) {
    // WS_GROUP goes to the first button alone, which puts both into one group where Windows clears
    // one automatic radio button when the other is clicked.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    if (!changeButton_.Create(change, style | WS_GROUP, changeRect, this, kChangeButtonId) ||
        !extendButton_.Create(extend, style, extendRect, this, kExtendButtonId))
      return 0;
  }
  return extendRect.right + scaled(4, scale);
}

void CChangeDimTextPosCtrl::ExchangeMode(bool toTool) {
  CButton* change = Button(kChangeButtonId);
  CButton* extend = Button(kExtendButtonId);
  if (!change || !extend || !tool_) return;
  if (toTool) {
    tool_->SetTextMode(extend->GetCheck() == BST_CHECKED ? 1 : 0);
    return;
  }
  change->SetCheck(tool_->GetTextMode() == 1 ? BST_UNCHECKED : BST_CHECKED);
  extend->SetCheck(tool_->GetTextMode() == 1 ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CChangeDimTextPosCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kChangeButtonId || id == kExtendButtonId) {
    // Both checks are set before ExchangeMode(true), which reads the extend button to find the
    // mode. The focus then returns to the view.
    if (CButton* change = Button(kChangeButtonId)) change->SetCheck(id == kChangeButtonId ? BST_CHECKED : BST_UNCHECKED);
    if (CButton* extend = Button(kExtendButtonId)) extend->SetCheck(id == kExtendButtonId ? BST_CHECKED : BST_UNCHECKED);
    ExchangeMode(true);
    if (view_) view_->SetFocus();
    return TRUE;
  }
  return CControlsWindow::OnCommand(wParam, lParam);
}

// ---- the text-position tool ----

CChangeDimTextPosTool::CChangeDimTextPosTool() {
  promptText_ = LoadResourceString(kTextPositionPrompt);
  levelText_ = " level 0 to position ";
}

CChangeDimTextPosTool::~CChangeDimTextPosTool() = default;

int CChangeDimTextPosTool::PrepareDrag() {
  if (!viewBase_) return 0;
  controls_ = std::make_unique<CChangeDimTextPosCtrl>();
  controls_->SetView(viewBase_);
  controls_->SetTool(this);
  const int created = controls_->CreatePane(static_cast<CWnd*>(viewBase_->GetFrameObject()), 0);
  if (created == 0) {
    controls_.reset();
    return 0;
  }
  textMode_ = viewBase_->GetWnd() ? viewBase_->GetDimensionTextMode() : 0;
  controls_->ExchangeMode(false);
  CSelectionRecord* selection = viewBase_->GetSelection();
  // The pane is created in either case but stays hidden when the engine finds no extendable text
  // in the selection; ShowControls reads this flag, so it is set first.
  paneWanted_ = engine::engineSelectionHasExtendableTexts(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                                          selection ? selection->items : nullptr)
                    ? 1
                    : 0;
  ShowControls(1);
  return 1;
}

void CChangeDimTextPosTool::ShowControls(int show) {
  if (!controls_ || controls_->GetSafeHwnd() == nullptr) return;
  if (viewBase_ && viewBase_->IsToolInputBlocked()) return;
  controls_->ShowWindow(show && paneWanted_ ? SW_SHOW : SW_HIDE);
}

int CChangeDimTextPosTool::PreviewMode() {
  // Preview and command both come through here, so levelText_ follows textMode_; mode 1 is the
  // shoulder form, other values the plain position.
  const bool shoulder = textMode_ == 1;
  levelText_ = shoulder ? " level 0 to dn position " : " level 0 to position ";
  return shoulder ? engine::kPreviewTextShoulder : engine::kPreviewTextPosition;
}

void CChangeDimTextPosTool::SetTextMode(int16_t mode) {
  textMode_ = mode;
  if (viewBase_) viewBase_->SetDimensionTextMode(mode);
}
