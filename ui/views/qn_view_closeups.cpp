// The close-up windows of the common view: the view keeps the list (newest
// first), makes close-ups on still clicks, redraws and closes them with
// itself, zooms a dynamic close-up under the wheel, and finds
// the close-up under a point for the tools.
#include <algorithm>
#include <cmath>

#include "frontend/display_entries.h"
#include "ui/viewcore/tool.h"
#include "ui/views/qn_view.h"
#include "ui/views/zoom_wnd.h"

namespace views {

// Keeps a view's list of close-up windows and runs the operations that go through it. MakeCloseUp
// adds a window once its handle exists, and RemoveCloseUp takes it out again when it goes. The
// list holds plain pointers with the newest at the front, so CloseUpAtScreen finds the newest of
// overlapping windows first. The wheel zoom relies on that lookup, while colour, draw option and
// closing are passed to the whole list.
void CQNView::AddCloseUp(CZoomWnd* closeUp) {
  if (closeUp == nullptr) return;
  if (std::find(closeUps_.begin(), closeUps_.end(), closeUp) != closeUps_.end()) return;
  closeUps_.insert(closeUps_.begin(), closeUp);
}

void CQNView::RemoveCloseUp(CZoomWnd* closeUp) {
  closeUps_.erase(std::remove(closeUps_.begin(), closeUps_.end(), closeUp), closeUps_.end());
  // The input pointer is cleared with the list entry, or later input could reach a window that is
  // gone.
  if (inputCloseUp_ == closeUp) inputCloseUp_ = nullptr;
}

void CQNView::CloseAllCloseUps() {
  // Each window's destruction removes it from the list.
  const std::vector<CZoomWnd*> closeUps = closeUps_;
  // The loop walks a copy, because both branches change closeUps_ and would invalidate its
  // iterators.
  for (CZoomWnd* closeUp : closeUps) {
    if (closeUp->GetSafeHwnd() != nullptr) {
      closeUp->DestroyWindow();
    } else {
      // Without a window there is no destruction to trigger the removal, so the entry is taken out
      // and the owner link cut by hand.
      RemoveCloseUp(closeUp);
      closeUp->DetachOwner();
    }
  }
}

void ApplyBackgroundColour(CQNView* view) {
  if (view == nullptr) return;
  // 0xFFFFFFFF is not passed on as a colour: it becomes white, 0xFFFFFF, for the engine and the
  // close-ups alike.
  const COLORREF colour = view->GetBackgroundColour() == 0xFFFFFFFF ? 0xFFFFFF : view->GetBackgroundColour();
  engine::engineSetBackgroundColour(colour);
  for (CZoomWnd* closeUp : view->GetCloseUps()) closeUp->SetBackgroundColour(colour);
}

CZoomWnd* CQNView::CloseUpAtScreen(const POINT& screen) {
  for (CZoomWnd* closeUp : closeUps_) {
    if (closeUp->GetSafeHwnd() == nullptr || !closeUp->IsWindowVisible()) continue;
    CRect rect;
    closeUp->GetWindowRect(&rect);
    // The right and bottom edges are exclusive: with left 10 and right 20, x from 10 to 19 hits.
    if (screen.x >= rect.left && screen.x < rect.right && screen.y >= rect.top && screen.y < rect.bottom)
      return closeUp;
  }
  return nullptr;
}

int CQNView::MakeCloseUp(CPoint point, int mode, float factor, int multiply) {
  if (CView::GetSafeHwnd() == nullptr) return 0;
  auto* closeUp = new CZoomWnd(this, point, mode, factor, multiply);
  if (closeUp->GetSafeHwnd() == nullptr) {
    // The window could not be made: nothing owns the object yet.
    closeUp->DetachOwner();
    delete static_cast<CObject*>(closeUp);
    return 0;
  }
  AddCloseUp(closeUp);
  return 1;
}

void CQNView::EndCloseUpPan(CGWnd* closeUp) {
  for (CZoomWnd* own : closeUps_)
    if (own == closeUp) own->EndMiddlePan();
}

void CQNView::RunStillClickAction(CZoomWnd* closeUp, const CPoint& point, int action, float factor, int multiply) {
  switch (action) {
    case kActionCloseUp1:
    case kActionCloseUp2:
      (void)MakeCloseUp(point, action == kActionCloseUp1 ? 1 : 2, factor, multiply);
      return;
    case kActionRefresh:
      // Refresh has three outcomes: repaint the given close-up if multiply is not 0, else close
      // the open close-ups, else, with none open, redraw the view.
      if (closeUp != nullptr && multiply != 0) {
        closeUp->Invalidate(TRUE);
      } else if (!closeUps_.empty()) {
        CloseAllCloseUps();
      } else {
        RedrawView(false);
      }
      return;
    default:
      return;
  }
}

void CQNView::SetDrawOption(int option) {
  CGWnd::SetDrawOption(option);
  for (CZoomWnd* closeUp : closeUps_) closeUp->SetDrawOption(option);
}

void CQNView::ZoomCloseUpAt(const CPoint& screen, int delta, double step) {
  CZoomWnd* closeUp = CloseUpAtScreen(POINT{screen.x, screen.y});
  if (closeUp == nullptr || closeUp->IsDynamic() == 0) return;
  const bool high = HighGraphics();
  // High graphics is off only while the zoomed picture is drawn. UpdateWindow paints at once, so
  // it must come before the switch is restored.
  if (high) SetHighGraphics(false);
  CRect client;
  closeUp->CWnd::GetClientRect(&client);
  // The wheel factor multiplies the present zoom, so successive notches compound: a factor of 1.5
  // takes a zoom of 2 to 3.
  const double factor = closeUp->GetCloseUpZoom() * CloseUpWheelFactor(step, delta);
  closeUp->SetCloseUpZoom(client.Width(), client.Height(), static_cast<float>(factor));
  closeUp->UpdateWindow();
  if (high) SetHighGraphics(true);
}

}  // namespace views
