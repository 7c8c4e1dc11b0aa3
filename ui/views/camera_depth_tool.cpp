/*
 * Sets the perspective of a 3D view through a bar with a scroll bar and a check box. The tool's
 * PrepareDrag creates the slider window in the view's frame object, and Refresh loads the engine's
 * current state into it. Scroll messages reach the slider's WindowProc, become a clamped position
 * and go to the tool through owner_: tracking calls only prepare the view for a drag, while
 * commits write to the engine and notify the document. The check box bypasses the tool and writes
 * to the engine itself.
 */
#include "ui/views/camera_depth_tool.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/context/view.h"
#include "frontend/scene_pick_entries.h"
#include "frontend/scene_view_entries.h"
#include "pal/qt_wnd/paint_dc.h"
#include "pal/qt_wnd/system_colors.h"
#include "pal/qt_wnd/text_extent.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/qn_view.h"
#include "ui/views/three_d_view.h"

namespace views {
namespace {

// The hit-test code of a view's client area.
constexpr UINT kCursorHitClient = 1;

// Shows the wait cursor for the length of a block. Copying is disabled because a copy would call
// EndWaitCursor a second time for one BeginWaitCursor.
struct WaitCursor {
  WaitCursor() {
    if (CCadApp* app = GetCadApp()) app->BeginWaitCursor();
  }
  ~WaitCursor() {
    if (CCadApp* app = GetCadApp()) app->EndWaitCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Goes from the view to its window and on to the document; a null or a different type at any step
// means nobody is notified.
void notifyChanged(CCadView* view) {
  auto* window = view != nullptr ? dynamic_cast<CView*>(view->GetView()) : nullptr;
  auto* document = window != nullptr ? dynamic_cast<documents::CQNDoc*>(window->GetDocument()) : nullptr;
  if (document != nullptr) document->NotifyChanged(nullptr, 0);
}

}  // namespace

// ---- the scroll bar ----

IMPLEMENT_DYNAMIC(CSliderScrollCheck, CScrollBar)

BOOL CSliderScrollCheck::CreateBar(CPerspecSlider* slider, const RECT& rect, CWnd* parent, UINT id) {
  // Stored before the window is created because the style comes from the slider and later position
  // changes need it.
  slider_ = slider;
  const DWORD style = slider != nullptr ? slider->GetBarStyle() : WS_VISIBLE;
  return Create(SBS_HORZ | WS_CHILD | style, rect, parent, id);
}

// Bar positions count from zero, so the minimum is subtracted and a fraction is cut off: with a
// minimum of 0, 42.7 lands on 42. Without a window nothing happens, which lets SetState run for a
// slider that was never created.
void CSliderScrollCheck::SetPositionFromValue(float value) {
  if (slider_ == nullptr || GetSafeHwnd() == nullptr) return;
  (void)SetScrollPos(static_cast<int>(value - static_cast<float>(slider_->GetMin())), TRUE);
}

// ---- the slider ----

IMPLEMENT_DYNAMIC(CPerspecSlider, CWnd)

BEGIN_MESSAGE_MAP(CPerspecSlider, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CPerspecSlider::CPerspecSlider() : brush_(pal::CreateSolidBrush(pal::GetSysColor(pal::COLOR_BTNFACE))) {}

CPerspecSlider::~CPerspecSlider() {
  // The window goes first because OnPaint fills with brush_, which is deleted next.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  (void)pal::DeleteObject(brush_);
}

CCadView* CPerspecSlider::GetView() {
  return owner_ != nullptr ? owner_->GetCadView() : nullptr;
}

// Lays out the label, bar, second label and check box from left to right with x as the running
// edge. On success point.x moves past the slider plus a gap of 4, ready for a neighbour; on
// failure point is unchanged.
bool CPerspecSlider::Create(CPoint& point, C3DPerspecTool* owner, CWnd* parent) {
  if (parent == nullptr) return false;
  owner_ = owner;
  if (!parent->IsWindowVisible()) parent->ShowWindow(SW_SHOW);
  // Created with an empty rectangle because the total width is known only once the children are
  // placed; MoveWindow sets the real size at the end.
  if (!CWnd::Create(nullptr, "CONTROL", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, GetControlId()))
    return false;
  const auto fail = [this] {
    pal::destroyWindowNoDelete(this);
    return false;
  };
  const int y = GetTopOffset();
  const int h = GetRowHeight();
  int x = GetOuterGap() + GetInnerGap();
  const std::string less = LoadResourceString(kLessText);
  // The width is measured from the loaded text, so the layout follows the length of the resource
  // string.
  const int lessWidth = static_cast<int>(pal::windowTextExtent(this, less).cx);
  if (!lessLabel_.Create(less, WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(x, y, x + lessWidth, y + h), this,
                         kSliderPartId))
    return fail();
  x += lessWidth + GetInnerGap();
  const int barWidth = GetBarWidth();
  if (!bar_.CreateBar(this, CRect(x, y, x + barWidth, y + h), this, GetControlId())) return fail();
  bar_.SetScrollRange(GetMin(), GetMax(), FALSE);
  x += barWidth + GetInnerGap();
  const std::string more = LoadResourceString(kMoreText);
  const int moreWidth = static_cast<int>(pal::windowTextExtent(this, more).cx);
  if (!moreLabel_.Create(more, WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(x, y, x + moreWidth, y + h), this,
                         kSliderPartId))
    return fail();
  x += moreWidth + GetOuterGap();
  if (!checkBox_.Create(LoadResourceString(kCheckBoxText), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                        CRect(x, y, x + GetCheckBoxWidth(), y + 24), this, GetCheckBoxId()))
    return fail();
  // OnCheckBox flips perspective_ without asking the control, so the mark and the field have to
  // start out equal.
  checkBox_.SetCheck(BST_CHECKED);
  perspective_ = 1;
  x += GetCheckBoxWidth();
  MoveWindow(point.x, point.y, x, GetTopOffset() + h + 10);
  point.x += x + 4;
  return true;
}

void CPerspecSlider::Show(bool show) {
  if (GetSafeHwnd() != nullptr) ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CPerspecSlider::Enable(bool enable) {
  if (bar_.GetSafeHwnd() != nullptr) bar_.EnableWindow(enable ? TRUE : FALSE);
  if (checkBox_.GetSafeHwnd() != nullptr) checkBox_.EnableWindow(enable ? TRUE : FALSE);
}

void CPerspecSlider::FocusCheckBox() {
  if (checkBox_.GetSafeHwnd() != nullptr) (void)checkBox_.SetFocus();
}

// Updates the display only and calls neither the owner nor the engine. Just mode 1 counts as on;
// any other value clears the mark and disables the bar, while the check box stays usable.
void CPerspecSlider::SetState(int mode, float amount) {
  amount_ = amount;
  perspective_ = mode == 1 ? 1 : 0;
  if (checkBox_.GetSafeHwnd() != nullptr) checkBox_.SetCheck(perspective_ != 0 ? BST_CHECKED : BST_UNCHECKED);
  bar_.SetPositionFromValue(amount);
  if (bar_.GetSafeHwnd() != nullptr) bar_.EnableWindow(perspective_ != 0 ? TRUE : FALSE);
}

// Runs for each move of a dragged thumb. The owner does not change the engine's perspective here;
// that waits for CommitPosition.
void CPerspecSlider::TrackPosition(int position) {
  const float amount = static_cast<float>(GetMin() + position);
  {
    WaitCursor wait;
    if (owner_ != nullptr) owner_->OnPerspecTracking(this, amount);
  }
  amount_ = amount;
}

void CPerspecSlider::CommitPosition(int position) {
  const float amount = static_cast<float>(GetMin() + position);
  {
    // The inner block puts the normal cursor back before the status text is set.
    WaitCursor wait;
    if (owner_ != nullptr) owner_->OnPerspecChanged(this, amount);
  }
  amount_ = amount;
  if (CCadView* view = GetView()) (void)view->SetStatusText(LoadResourceString(kSliderDistanceText), 1);
}

// Turns a scroll code into a step from the current position and keeps the result between 0 and
// GetMax() - GetMin(). With a range of 100, a page down from 95 asks for 105 and stops at 100.
void CPerspecSlider::OnScrollRequest(UINT code, int thumbPosition) {
  if (bar_.GetSafeHwnd() == nullptr) return;
  const int current = bar_.GetScrollPos();
  int step = 0;
  switch (code) {
    case SB_LINEUP:
      step = -1;
      break;
    case SB_LINEDOWN:
      step = 1;
      break;
    case SB_PAGEUP:
      step = -10;
      break;
    case SB_PAGEDOWN:
      step = 10;
      break;
    // Tracking has already moved the bar to its final place, so the current position is committed.
    // It returns early because the test for an unchanged position below would otherwise swallow
    // the commit that ends the drag.
    case SB_THUMBPOSITION:
      CommitPosition(current);
      return;
    case SB_THUMBTRACK:
      step = thumbPosition - current;
      break;
    case SB_TOP:
      step = -current;
      break;
    case SB_BOTTOM:
      step = GetMax() - GetMin() - current;
      break;
    // Other codes, such as SB_ENDSCROLL, keep step 0 and leave at the unchanged-position test.
    default:
      break;
  }
  const int next = std::clamp(current + step, 0, GetMax() - GetMin());
  if (next == current) return;
  (void)bar_.SetScrollPos(next, TRUE);
  if (code == SB_THUMBTRACK)
    TrackPosition(next);
  else
    CommitPosition(next);
}

void CPerspecSlider::OnCheckBox() {
  CCadView* view = GetView();
  WaitCursor wait;
  // The new state comes from the field, not from the button, which is why OnCommand sets the mark
  // again afterwards.
  perspective_ = perspective_ != 0 ? 0 : 1;
  engine::EngineContext* workspace = view != nullptr ? view->GetWorkspace() : nullptr;
  engine::EngineView* plot = view != nullptr ? view->GetPlotContext() : nullptr;
  if (perspective_ == 0) {
    engine::engineSetViewPerspective(workspace, plot, 0, amount_);
  } else {
    // The bar's position becomes the fraction the camera takes.
    if (amount_ > 1.0f)
      amount_ = (amount_ - static_cast<float>(GetMin())) / static_cast<float>(GetMax() - GetMin());
    engine::engineSetViewPerspective(workspace, plot, 1, amount_);
  }
  // The bar can be moved only while perspective is on, the same rule as in SetState.
  if (bar_.GetSafeHwnd() != nullptr) bar_.EnableWindow(perspective_ != 0 ? TRUE : FALSE);
  notifyChanged(view);
  if (auto* qnView = view != nullptr ? dynamic_cast<CQNView*>(view->GetView()) : nullptr) qnView->ZoomToFit();
  notifyChanged(view);
}

LRESULT CPerspecSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A scroll bar control sends WM_HSCROLL to its parent with its own handle in lParam; messages
  // from another source go to the base class.
  if (message == WM_HSCROLL && bar_.GetSafeHwnd() != nullptr &&
      reinterpret_cast<HWND>(lParam) == bar_.GetSafeHwnd()) {
    // The thumb position is a signed 16-bit value in the high word: 0xFFFF becomes -1, which the
    // clamp turns into 0. Positions above 32767 would not survive the cast.
    OnScrollRequest(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CPerspecSlider::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == GetCheckBoxId() && HIWORD(wParam) == BN_CLICKED) {
    OnCheckBox();
    // The automatic check box has already flipped its own mark, so this makes it follow
    // perspective_ whatever it showed.
    if (checkBox_.GetSafeHwnd() != nullptr)
      checkBox_.SetCheck(perspective_ != 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CPerspecSlider::OnPaint() {
  // Constructing the paint DC also validates the window's update region; without it WM_PAINT would
  // keep coming.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  (void)dc.FillRect(client, brush_);
}

// ---- the tool ----

C3DPerspecTool::C3DPerspecTool() = default;

// Sets the flag on the input area to 0 while the thumb is dragged and to 1 on a commit or at the
// tool's end. Does nothing for a view window that is not a CQNView.
void C3DPerspecTool::setFinalPicture(int16_t value) {
  auto* view = viewBase_ != nullptr ? dynamic_cast<CQNView*>(viewBase_->GetView()) : nullptr;
  if (view == nullptr) return;
  if (engine::DeviceArea* area = view->InputArea()) area->finalPicture = value;
}

void C3DPerspecTool::End() {
  CDragTool::End();
  // A drag can stop without a commit, so the flag is put back here too.
  setFinalPicture(1);
}

int C3DPerspecTool::PrepareDrag() {
  // An existing slider window is reused, so repeated calls do not build a second one. The answer
  // is 0 only when creating the window fails.
  if (slider_.GetSafeHwnd() != nullptr) return 1;
  CWnd* bar = viewBase_ ? static_cast<CWnd*>(viewBase_->GetFrameObject()) : nullptr;
  // Without a tool bar (a view outside the main frame) the slider keeps its
  // values without windows.
  if (bar == nullptr) return 1;
  CPoint at(0, 0);
  return slider_.Create(at, this, bar) ? 1 : 0;
}

void C3DPerspecTool::readPerspective() {
  if (viewBase_ == nullptr) return;
  int32_t on = 0;
  const float fraction =
      engine::engineGetViewPerspective(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), &on);
  perspectiveOn_ = static_cast<uint8_t>(on == 1 ? 1 : 0);
  // The engine holds a fraction of the slider's range: 0.25 with a range of 100 gives 25.
  amount_ = fraction * static_cast<float>(slider_.GetMax() - slider_.GetMin());
  slider_.SetState(on == 1 ? 1 : 0, amount_);
}

void C3DPerspecTool::Refresh() {
  CDragTool::Refresh();
  slider_.Show(true);
  if (viewBase_ != nullptr && !engine::engineDimensionPickReady(viewBase_->GetWorkspace()))
    viewBase_->ResetSelection(1);
  // Read on every refresh, so a perspective changed elsewhere shows up in the slider.
  readPerspective();
}

void C3DPerspecTool::UpdateStatusText() {
  if (viewBase_ == nullptr) return;
  (void)viewBase_->SetStatusText(
      viewBase_->IsToolInputBlocked() ? std::string() : LoadResourceString(kPrompt), 0);
}

int C3DPerspecTool::OnSetCursor(CCadView* view, UINT hitTest, UINT) {
  // Takes the cursor only inside the client area of the tool's own view; 1 reports it as set.
  if (hitTest != kCursorHitClient || view == nullptr || view != viewBase_) return 0;
  (void)ShowAppCursor(kCursor);
  return 1;
}

void C3DPerspecTool::OnKeyDown(CCadView*, UINT key, UINT repeat, UINT flags) {
  // Only Tab is passed on; other keys are dropped here.
  if (key == VK_TAB) OnControlKeyDown(key, repeat, flags);
}

// The amount is ignored during a drag. The flag is cleared and the drag outline freed, while the
// perspective stays as it was.
void C3DPerspecTool::OnPerspecTracking(CPerspecSlider*, float) {
  setFinalPicture(0);
  if (viewBase_ != nullptr) engine::engineFreeSceneDragOutline(viewBase_->GetWorkspace());
}

void C3DPerspecTool::OnPerspecChanged(CPerspecSlider* slider, float amount) {
  if (viewBase_ == nullptr) return;
  // Without a slider the flag from the last readPerspective is used.
  const int on = slider != nullptr ? slider->PerspectiveFlag() : perspectiveOn_;
  const float range = static_cast<float>(slider_.GetMax() - slider_.GetMin());
  // The engine gets the new value before the caches are dropped and the document is notified, so a
  // redraw caused by either already finds it.
  engine::engineSetViewPerspective(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), on,
                                   amount / range);
  setFinalPicture(1);
  if (auto* view = dynamic_cast<C3DView*>(viewBase_->GetView())) (void)view->DiscardViewCaches();
  notifyChanged(viewBase_);
}

}  // namespace views
