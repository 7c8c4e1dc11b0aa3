#include <QPainter>

#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_wnd/docview.h"
#include "pal/qt_wnd/qt_impl.h"

namespace pal {

// The view draws into a raster device context of its client size (white to
// begin with), which then goes to the screen in one piece.
void CView::paintWindow() {
  QWidget* w = m_impl ? m_impl->widget.data() : nullptr;
  if (w == nullptr || currentPaintWidget() != w) return;
  RasterDc dc(std::max(w->width(), 1), std::max(w->height(), 1));
  OnPrepareDC(&dc);
  OnDraw(&dc);
  QPainter painter(w);
  painter.drawImage(0, 0, dc.image());
}

}  // namespace pal
