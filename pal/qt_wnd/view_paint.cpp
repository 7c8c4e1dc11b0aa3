#include <QPainter>

#include "pal/qt_wnd/docview.h"
#include "pal/qt_wnd/qt_impl.h"

namespace pal {

void CView::paintWindow() {
  QWidget* w = m_impl ? m_impl->widget.data() : nullptr;
  if (w == nullptr || currentPaintWidget() != w) return;
  QPainter painter(w);
  painter.fillRect(w->rect(), Qt::white);
}

}  // namespace pal
