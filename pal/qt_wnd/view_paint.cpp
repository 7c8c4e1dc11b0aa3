#include <QPaintEvent>
#include <QPainter>

#include "pal/qt_wnd/docview.h"
#include "pal/qt_wnd/paint_dc.h"
#include "pal/qt_wnd/qt_impl.h"

namespace pal {

namespace {
CRect clientRect(CWnd* wnd) {
  CRect rc;
  if (wnd != nullptr) wnd->GetClientRect(&rc);
  return rc;
}
}  // namespace

CPaintDC::CPaintDC(CWnd* pWnd)
    : RasterDc(std::max<LONG>(clientRect(pWnd).Width(), 1), std::max<LONG>(clientRect(pWnd).Height(), 1)),
      wnd_(pWnd) {
  QRect update = currentPaintRect();
  m_ps.rcPaint = update.isEmpty() ? clientRect(pWnd)
                                  : CRect(update.left(), update.top(), update.right() + 1, update.bottom() + 1);
  m_ps.fErase = pWnd != nullptr && !pWnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<Dc*>(this)));
  if (pWnd != nullptr && pWnd->impl() != nullptr) {
    previousPaintDc_ = pWnd->impl()->paintDc;
    pWnd->impl()->paintDc = this;
  }
}

CPaintDC::~CPaintDC() {
  if (wnd_ != nullptr && wnd_->impl() != nullptr && wnd_->impl()->paintDc == this)
    wnd_->impl()->paintDc = previousPaintDc_;
  QWidget* w = wnd_ && wnd_->impl() ? wnd_->impl()->widget.data() : nullptr;
  if (w == nullptr || currentPaintWidget() != w) return;
  QPainter painter(w);
  painter.drawImage(0, 0, image());
  // What was painted is what the window shows: the client device context
  // draws on it from here. A paint of part of the window puts that part
  // into the picture the window keeps.
  WndImpl* impl = wnd_->impl();
  const QRect painted(m_ps.rcPaint.left, m_ps.rcPaint.top, m_ps.rcPaint.right - m_ps.rcPaint.left,
                      m_ps.rcPaint.bottom - m_ps.rcPaint.top);
  RasterDc* kept = impl->retained.get();
  if (kept != nullptr && kept->image().size() == image().size() && !painted.contains(image().rect())) {
    QPainter merge(&kept->image());
    merge.setCompositionMode(QPainter::CompositionMode_Source);
    merge.drawImage(painted.topLeft(), image(), painted);
    // What the client device context drew beside the painted part is shown
    // by the next paint.
    if (impl->showRetained) w->update();
  } else {
    if (!kept) impl->retained = std::make_unique<RasterDc>(1, 1);
    impl->retained->image() = image();
    impl->showRetained = false;
  }
  impl->invalid = QRegion();
  impl->repaintPending = false;
}

// The view's paint: OnPrepareDC and OnDraw on the paint context.
void CView::paintWindow() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

}  // namespace pal
