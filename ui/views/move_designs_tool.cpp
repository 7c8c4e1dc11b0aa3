/*
 * Turns mouse input in a view into moves of the engine's axis manipulator. A press the engine
 * accepts sets moving_ and captures the mouse, a drag it accepts sets moved_, and the release
 * gives both the capture and the manipulator back. After these steps redraw brings the tool's own
 * window and the document's other views up to date.
 */
#include "ui/views/move_designs_tool.h"

#include "frontend/tool_pick_entries.h"
#include "pal/qt_wnd/docview.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

constexpr int32_t kMoveManipulator = 1;

}  // namespace

C3DMoveDesignsTool::~C3DMoveDesignsTool() = default;

void C3DMoveDesignsTool::showManipulator(bool on) {
  if (viewBase_ == nullptr) return;
  engine::engineShowDesignManipulator(viewBase_->GetWorkspace(), on ? kMoveManipulator : 0);
}

// The tool's own window is painted at once through RDW_UPDATENOW; naming it as the sender then
// keeps UpdateAllViews from updating it a second time.
void C3DMoveDesignsTool::redraw(bool modified) {
  CWnd* window = viewBase_ != nullptr ? viewBase_->GetView() : nullptr;
  if (window != nullptr && window->GetSafeHwnd() != nullptr)
    (void)window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  auto* view = dynamic_cast<CView*>(window);
  CDocument* document = view != nullptr ? view->GetDocument() : nullptr;
  if (document == nullptr) return;
  document->UpdateAllViews(view);
  if (modified) document->SetModifiedFlag(TRUE);
}

int C3DMoveDesignsTool::Start(CCadView* view) {
  const int started = CDragTool::Start(view);
  showManipulator(true);
  redraw(false);
  return started;
}

void C3DMoveDesignsTool::Refresh() {
  CDragTool::Refresh();
  showManipulator(true);
  redraw(false);
}

void C3DMoveDesignsTool::End() {
  if (viewBase_ != nullptr) {
    // A tool ended in the middle of a drag still holds the capture, so it is given back here.
    if (moving_) ReleaseCapture();
    engine::engineReleaseManipulator(viewBase_->GetWorkspace());
    showManipulator(false);
    redraw(false);
  }
  moving_ = moved_ = false;
  CDragTool::End();
}

void C3DMoveDesignsTool::OnLButtonDown(CCadView*, UINT, CPoint point) {
  if (viewBase_ == nullptr || moving_) return;
  const float tolerance = viewBase_->GetViewValue(kSnapToleranceValue);
  // A press that misses the manipulator leaves moving_ false: later moves go to CDragTool and the
  // release does nothing.
  if (!engine::enginePressManipulator(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), point.x, point.y,
                                      tolerance))
    return;
  moving_ = true;
  moved_ = false;
  viewBase_->SetCapture();
  redraw(false);  // the picked axis drawn selected, with its ruler
}

void C3DMoveDesignsTool::OnMouseMove(CCadView* view, UINT flags, CPoint point) {
  if (viewBase_ == nullptr) return;
  if (!moving_) {
    CDragTool::OnMouseMove(view, flags, point);
    return;
  }
  if (engine::engineDragManipulator(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), point.x, point.y)) {
    moved_ = true;
    redraw(true);
  }
}

void C3DMoveDesignsTool::OnLButtonUp(CCadView*, UINT, CPoint) {
  if (viewBase_ == nullptr || !moving_) return;
  ReleaseCapture();
  engine::engineReleaseManipulator(viewBase_->GetWorkspace());
  moving_ = false;
  redraw(moved_);
}

}  // namespace views
