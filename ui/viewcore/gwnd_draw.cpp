// The graphics window's drawing: the design through the engine's device
// entry, the whole paint of a view in its fixed order, and the overlay pass.
// Each step draws over the one before it.
#include <memory>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/device_entries.h"
#include "frontend/edge_rendering_entries.h"
#include "pal/qt_wnd/docview.h"
#include "pal/qt_wnd/paint_dc.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/gwnd.h"
#include "ui/viewcore/tool.h"

namespace {

constexpr UINT kEdgeRenderingFailedText = 29519;
constexpr UINT kErrorCaption = 21668;

// The rectangle to redraw: the paint rectangle of a paint context, else the
// whole client area of the device area.
engine::DeviceClipRect clipRectOf(CDC* dc, const engine::DeviceArea& area) {
  if (const auto* paint = dynamic_cast<const pal::CPaintDC*>(dc)) {
    const RECT& r = paint->m_ps.rcPaint;
    return engine::DeviceClipRect{r.left, r.right, r.top, r.bottom};
  }
  return engine::DeviceClipRect{0, area.width, 0, area.height};
}

// The application's wait cursor while a view's design is drawn.
class WaitCursorScope {
 public:
  explicit WaitCursorScope(bool show) : app_(show ? GetCadApp() : nullptr) {
    if (app_) app_->BeginWaitCursor();
  }
  ~WaitCursorScope() {
    if (app_) app_->EndWaitCursor();
  }
  WaitCursorScope(const WaitCursorScope&) = delete;
  WaitCursorScope& operator=(const WaitCursorScope&) = delete;

 private:
  CCadApp* app_;
};

bool displayOn(const engine::EngineView* view) {
  return view && view->displayOn != 0;
}

}  // namespace

void CGWnd::beginDeviceDraw(CDC* dc) {
  const CCoord origin = DesignToDevice(CCoord(0.0f, 0.0f));
  deviceArea_.originX = origin.x;
  deviceArea_.originY = origin.y;
  deviceArea_.dc = dc;
}

engine::DeviceArea* CGWnd::Draw(CDC* dc) {
  lastDrawResult_ = 0;
  const engine::DeviceClipRect clip = clipRectOf(dc, deviceArea_);
  beginDeviceDraw(dc);
  CWnd* window = GetView();
  deviceArea_.window = window ? window->GetSafeHwnd() : nullptr;
  engine::EngineContext* workspace = GetWorkspace();
  engine::EngineView* view = GetPlotContext();
  // The design is drawn whenever one is loaded; the view's display switch
  // only keeps the overlay and the temporary items off (see PaintInto).
  if (dc && view && workspace && workspace->currentSection.section) {
    CCadView* cadView = GetCadView();
    WaitCursorScope wait(GetWnd() != nullptr && !(cadView && cadView->Is3DView()));
    lastDrawResult_ = engine::enginePlotToDevice(workspace, view, &deviceArea_, 0, &clip, nullptr,
                                                 drawOption_, 1, flatFlag_);
    // A 3D view tells the user once when its edges could not be rendered.
    if (cadView && cadView->Is3DView() && cadView->GetMessageHandler(0) &&
        engine::engineTakeEdgeRenderingFailure(workspace))
      (void)AppMessageBoxIds(kEdgeRenderingFailedText, kErrorCaption, MB_OK | MB_ICONERROR, window);
  }
  deviceArea_.dc = engine::DeviceArea::outsideDraw();
  return &deviceArea_;
}

void CGWnd::Paint() {
  CWnd* window = GetView();
  if (!window) return;
  pal::CPaintDC dc(window);
  if (auto* view = dynamic_cast<CView*>(window)) view->OnPrepareDC(&dc);
  PaintInto(&dc);
}

void CGWnd::PaintInto(CDC* dc) {
  if (!dc) return;
  Draw(dc);
  CCadView* cadView = GetCadView();
  if (cadView) {
    cadView->AfterDraw(this, dc);
    if (cadView->GetSelectionMode() != 0) cadView->DrawSelection(this, dc);
    if (CTool* tool = cadView->GetCurrentTool(0)) tool->Paint(this, dc);
  }
  if (!displayOn(GetPlotContext())) return;
  DrawOverlay(dc);
  DrawTemporaryItems(dc);
}

engine::DeviceArea* CGWnd::DrawOverlay(CDC* dc) {
  if (!dc) return &deviceArea_;
  const engine::DeviceClipRect clip = clipRectOf(dc, deviceArea_);
  const int previous = dc->SetROP2(pal::R2_MASKPEN);
  beginDeviceDraw(dc);
  (void)engine::enginePlotOverlay(GetWorkspace(), GetPlotContext(), &deviceArea_, &clip);
  dc->SetROP2(previous);
  deviceArea_.dc = engine::DeviceArea::outsideDraw();
  return &deviceArea_;
}
