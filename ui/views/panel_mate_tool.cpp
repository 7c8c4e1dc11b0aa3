/*
 * Turns mouse moves and clicks over a view into calls of enginePanelMate, and its answer code into
 * a prompt, a cursor and, for an accepted click, a change notice to the document. TrackDrag asks
 * on a move and keeps the answer in code_, which ShowPrompt and OnSetCursor use; AfterSnap asks
 * again for the click. Both pass the pane's radio value, which PrepareDrag loads from the document
 * and OnModeCommand writes back. Start switches the engine's mate mode on and the destructor
 * switches it off.
 */
#include "ui/views/panel_mate_tool.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "frontend/mate_tool_entries.h"
#include "frontend/scene_entries.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/linked_design_docs.h"
#include "ui/documents/qn_doc.h"
#include "ui/tools/result_box.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/screen.h"
#include "ui/views/qn_view.h"
#include "ui/views/three_d_view.h"

namespace views {
namespace {

constexpr UINT kMatePanelMateCaption = 20692;
constexpr UINT kMateEdgeMateCaption = 20693;
constexpr UINT kMateClientHitTest = 1;
constexpr int kMateLinkedDesignMode = 3;
// The view value of the snap tolerance in pixels, and its fallback.
constexpr int kMateSnapToleranceValue = 22039;
constexpr float kMateDefaultTolerance = 5.0f;
// A move of the mouse by this much (design units) or less picks nothing.
constexpr float kMateSamePoint = engine::kPointTolerance;
// The pane's gap in pixels at a display scale of 1.
constexpr double kMatePaneGap = 6.0;
// The width of a radio button's check mark at a display scale of 1.
constexpr double kMateCheckMarkWidth = 15.0;

documents::CQNDoc* mateToolDocument(CCadView* view) {
  CQNView* window = view ? view->GetWnd() : nullptr;
  return window ? window->GetQNDocument() : nullptr;
}

// The answers after which AfterSnap stops without telling the document. PanelMateCursorId uses the
// same list, so the cursor shown while hovering agrees with what the click then does.
bool mateClickRefused(int code) {
  switch (code) {
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 9:
    case 11:
    case 17:
    case 18:
      return true;
    default:
      return false;
  }
}

void redrawMateView(CCadView* view) {
  CWnd* window = view ? view->GetView() : nullptr;
  if (window && window->GetSafeHwnd() != nullptr)
    (void)window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}  // namespace

UINT PanelMatePromptId(int code) {
  return static_cast<UINT>(engine::enginePanelMatePrompt(code));
}

// Refused codes are sorted out first: 4 gives 12521, 5 gives 12801, and 0 or any code not listed
// gives 194.
UINT PanelMateCursorId(int code) {
  if (mateClickRefused(code)) return 12521;
  switch (code) {
    case 5:
    case 6:
    case 10:
    case 14:
    case 15:
    case 16:
      return 12801;
    default:
      return 194;
  }
}

// ---- the pane ----

C3DPanelMateCtrl::~C3DPanelMateCtrl() {
  // Members are destroyed only after this body, so the child windows go while the two button
  // objects still exist.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

CButton* C3DPanelMateCtrl::Button(int id) {
  CButton* button = id == kPanelMateButtonId  ? &panelButton_
                    : id == kEdgeMateButtonId ? &edgeButton_
                                              : nullptr;
  return button != nullptr && button->GetSafeHwnd() != nullptr ? button : nullptr;
}

// Also works without a window: the scale is then 1, the client rectangle is empty and just the
// width is worked out. At a scale of 1.5 the gap is 9 and the check mark 22 (22.5 cut off); with
// texts 60 and 50 wide the first button spans 9 to 91, the second 100 to 172, and the answer is
// 181.
int C3DPanelMateCtrl::CreateControls() {
  const double scale = GetSafeHwnd() != nullptr ? GetWindowDpiScale(GetSafeHwnd()) : 1.0;
  const int gap = static_cast<int>(kMatePaneGap * scale);
  const std::string panel = LoadResourceString(kMatePanelMateCaption);
  const std::string edge = LoadResourceString(kMateEdgeMateCaption);
  // The platform has no metric for the check mark of a menu or a radio
  // button: the size it draws them at.
  const int check = static_cast<int>(kMateCheckMarkWidth * scale);
  const SIZE panelText = MeasureResultText(panel);
  const SIZE edgeText = MeasureResultText(edge);
  RECT client{};
  if (GetSafeHwnd() != nullptr) GetClientRect(&client);
  const RECT panelRect{gap, client.top, gap + check + panelText.cx, client.bottom};
  const RECT edgeRect{gap + panelRect.right, client.top, gap + panelRect.right + check + edgeText.cx,
                      client.bottom};
  if (GetSafeHwnd() != nullptr) {
    // WS_GROUP goes on the first button alone, so that both belong to one group and checking one
    // by a click clears the other.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    if (!panelButton_.Create(panel, style | WS_GROUP, panelRect, this, kPanelMateButtonId) ||
        !edgeButton_.Create(edge, style, edgeRect, this, kEdgeMateButtonId))
      return 0;
    const HFONT font = GetFont();
    panelButton_.SetFont(font);
    edgeButton_.SetFont(font);
    SetRadioValue(radio_);
  }
  return gap + edgeRect.right;
}

// Any value but 1 becomes 0, so radio_ stays 0 or 1 whatever number the document supplies. It is
// kept even without buttons, and CreateControls shows it once they exist.
void C3DPanelMateCtrl::SetRadioValue(int value) {
  radio_ = value == 1 ? 1 : 0;
  if (CButton* panel = Button(kPanelMateButtonId)) panel->SetCheck(radio_ == 0 ? BST_CHECKED : BST_UNCHECKED);
  if (CButton* edge = Button(kEdgeMateButtonId)) edge->SetCheck(radio_ == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void C3DPanelMateCtrl::OnModeCommand(int id) {
  if (id != kPanelMateButtonId && id != kEdgeMateButtonId) return;
  // The automatic radio buttons have moved the check; without windows the
  // click itself says which one.
  CButton* edge = Button(kEdgeMateButtonId);
  int value = id == kEdgeMateButtonId ? 1 : 0;
  if (edge != nullptr) value = edge->GetCheck() == BST_CHECKED ? 1 : 0;
  SetRadioValue(value);
  if (documents::CQNDoc* doc = mateToolDocument(view_); doc && value >= 0)
    doc->toolSettings.panelMateMode = static_cast<int16_t>(value);
}

BOOL C3DPanelMateCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kPanelMateButtonId || id == kEdgeMateButtonId) {
    // The checks are set before OnModeCommand, which trusts the edge button's check over the id; a
    // command sent without a real click would otherwise store the old choice.
    if (CButton* panel = Button(kPanelMateButtonId))
      panel->SetCheck(id == kPanelMateButtonId ? BST_CHECKED : BST_UNCHECKED);
    if (CButton* edge = Button(kEdgeMateButtonId))
      edge->SetCheck(id == kEdgeMateButtonId ? BST_CHECKED : BST_UNCHECKED);
    OnModeCommand(id);
    return TRUE;
  }
  return CControlsWindow::OnCommand(wParam, lParam);
}

// ---- the tool ----

C3DPanelMateTool::C3DPanelMateTool() : controls_(std::make_unique<C3DPanelMateCtrl>()) {}

C3DPanelMateTool::~C3DPanelMateTool() {
  // Undoes the mode set in Start; End leaves that mode alone.
  if (viewBase_) engine::engineSetMateToolMode(viewBase_->GetWorkspace(), 0);
  controls_.reset();
  documents::FreeLinkedDesignEntries(&linked_);
}

int C3DPanelMateTool::Start(CCadView* view) {
  if (auto* threeD = dynamic_cast<C3DView*>(view)) threeD->ResetSelection(1);
  if (view) engine::engineSetMateToolMode(view->GetWorkspace(), 1);
  return CDragTool::Start(view);
}

int C3DPanelMateTool::documentMode() const {
  const documents::CQNDoc* doc = mateToolDocument(viewBase_);
  return doc ? doc->toolSettings.panelMateMode : 0;
}

int C3DPanelMateTool::PrepareDrag() {
  if (!viewBase_) return 0;
  // The pane gets its view first, because OnModeCommand reaches the document through it.
  controls_->SetView(viewBase_);
  if (controls_->CreatePane(static_cast<CWnd*>(viewBase_->GetFrameObject()), 0) == 0) return 0;
  controls_->SetRadioValue(documentMode());
  return 1;
}

void C3DPanelMateTool::End() {
  // The engine call and the clearing of the status text need a view that still has a window; the
  // base class's End runs in either case.
  if (viewBase_ && viewBase_->GetView() != nullptr) {
    if (engine::engineEndPanelMate(viewBase_->GetWorkspace())) viewBase_->UpdateAllViews(nullptr, 0, nullptr);
    viewBase_->SetStatusText(std::string(), 1);
  }
  CDragTool::End();
}

void C3DPanelMateTool::Refresh() {
  if (viewBase_) viewBase_->UpdateAllViews(nullptr, 0, nullptr);
  code_ = 0;
  ShowPrompt();
}

std::string C3DPanelMateTool::GetPrompt() const {
  return LoadResourceString(PanelMatePromptId(code_));
}

void C3DPanelMateTool::ShowPrompt() {
  if (viewBase_) viewBase_->SetStatusText(GetPrompt(), 1);
}

void C3DPanelMateTool::UpdateStatusText() {
  ShowPrompt();
}

int C3DPanelMateTool::OnSetCursor(CCadView*, UINT hitTest, UINT) {
  if (hitTest == kMateClientHitTest) (void)ShowAppCursor(PanelMateCursorId(code_));
  return 1;
}

void C3DPanelMateTool::ShowControls(int show) {
  if (!show) {
    // Hiding drops the list, so the next show collects the linked designs afresh.
    documents::FreeLinkedDesignEntries(&linked_);
    if (controls_->GetSafeHwnd() != nullptr) controls_->ShowWindow(SW_HIDE);
    return;
  }
  if (linked_.empty() && viewBase_)
    documents::CollectLinkedDesignDocs(viewBase_->GetWorkspace(), &linked_, nullptr, kMateLinkedDesignMode);
  if (controls_->GetSafeHwnd() != nullptr) controls_->ShowWindow(SW_SHOW);
}

void C3DPanelMateTool::BeforeMouseMove(CCadView* view, UINT, CPoint point) {
  TrackDrag(view, point);
}

void C3DPanelMateTool::TrackDrag(CCadView* view, CPoint point) {
  if (!view) return;
  if (!viewBase_) AttachView(view);
  const CCoord at = view->DeviceToDesign(CCoord(point.x, point.y));
  // Compared in design units, although the engine gets pixels. The first move has no earlier point
  // and always picks. A skipped move leaves lastTracked_ as it was, so a slow drift adds up until
  // it exceeds the tolerance and picks again.
  if (tracked_ && std::fabs(at.x - lastTracked_.x) <= kMateSamePoint &&
      std::fabs(at.y - lastTracked_.y) <= kMateSamePoint)
    return;
  float tolerance = view->GetViewValue(kMateSnapToleranceValue);
  if (tolerance <= 0.0f) tolerance = kMateDefaultTolerance;
  uint8_t redraw = 0;
  // The 0 before the redraw flag marks a move; AfterSnap passes 1 there for the click.
  code_ = engine::enginePanelMate(view->GetWorkspace(), view->GetPlotContext(), point.x, point.y, tolerance,
                                  controls_->GetRadioValue(), 0, &redraw);
  if (redraw) redrawMateView(view);
  lastTracked_ = at;
  tracked_ = true;
  ShowPrompt();
  (void)OnSetCursor(view, kMateClientHitTest, 0);
}

void C3DPanelMateTool::AfterSnap() {
  if (!viewBase_) return;
  float tolerance = viewBase_->GetViewValue(kMateSnapToleranceValue);
  if (tolerance <= 0.0f) tolerance = kMateDefaultTolerance;
  uint8_t redraw = 0;
  // Asks again at the snap point, cut to whole pixels. The answer stays local, so code_ and the
  // prompt keep the answer of the last move.
  const int code = engine::enginePanelMate(
      viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), static_cast<int32_t>(deviceSnapPoint_.x),
      static_cast<int32_t>(deviceSnapPoint_.y), tolerance, controls_->GetRadioValue(), 1, &redraw);
  if (mateClickRefused(code)) return;
  // The cached edges go before the notice, so a view that reacts to it finds them already dropped.
  if (auto* threeD = dynamic_cast<C3DView*>(viewBase_)) threeD->DiscardEdgeCaches();
  if (documents::CQNDoc* doc = mateToolDocument(viewBase_)) doc->NotifyChanged(nullptr, 0);
}

}  // namespace views
