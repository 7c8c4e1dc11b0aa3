/*
 * Turns Qt's drag events on a window into calls on the drop target registered for it, and turns
 * the target's answer back into accepting or ignoring the event. The link runs both ways: the
 * window's impl names the target and the target remembers the window, so Register and Revoke
 * change both sides together. Each forwarded enter, move or drop builds a fresh data object from
 * the event's addresses.
 */
#include "pal/qt_wnd/drop_target.h"

#include <QApplication>
#include <QMimeData>
#include <QUrl>

#include "pal/qt_wnd/qt_impl.h"

namespace pal {

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

namespace {

COleDropTarget* targetOf(CWnd* wnd) { return wnd && wnd->impl() ? wnd->impl()->dropTarget : nullptr; }

// The local files of the drag, in its order; an address that is no local
// file gives an empty name.
COleDataObject dataOf(const QMimeData* mime) {
  // A drag of one web address gives a list with one empty name, so IsDataAvailable(CF_HDROP) still
  // answers TRUE and a target has to check the names themselves.
  std::vector<std::string> files;
  if (mime != nullptr && mime->hasUrls())
    for (const QUrl& url : mime->urls()) files.push_back(url.isLocalFile() ? url.toLocalFile().toStdString() : "");
  return COleDataObject(std::move(files));
}

DWORD keyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  DWORD state = 0;
  if (buttons & Qt::LeftButton) state |= MK_LBUTTON;
  if (buttons & Qt::RightButton) state |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) state |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) state |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) state |= MK_CONTROL;
  return state;
}

CPoint pointOf(const QDropEvent* e) {
  const QPoint p = e->position().toPoint();
  return CPoint(p.x(), p.y());
}

// Only the copy bit counts: an effect without it refuses the drag.
void answer(QDropEvent* e, DROPEFFECT effect) {
  if (effect & DROPEFFECT_COPY) {
    e->setDropAction(Qt::CopyAction);
    e->accept();
  } else {
    e->ignore();
  }
}

}  // namespace

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* pWnd) {
  if (pWnd == nullptr || pWnd->impl() == nullptr || pWnd->impl()->widget.isNull()) return FALSE;
  // These checks come before Revoke, so a refused call leaves an earlier registration as it was.
  // After them the old window is let go, which keeps a target on one window at most.
  if (pWnd->impl()->dropTarget != nullptr && pWnd->impl()->dropTarget != this) return FALSE;
  Revoke();
  pWnd->impl()->dropTarget = this;
  pWnd->impl()->widget->setAcceptDrops(true);
  window_ = pWnd;
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (window_ == nullptr) return;
  // The window may have gone first: only a live window still names us.
  if (IsWindow(window_->m_hWnd) && window_->impl() != nullptr && window_->impl()->dropTarget == this) {
    window_->impl()->dropTarget = nullptr;
    if (!window_->impl()->widget.isNull()) window_->impl()->widget->setAcceptDrops(false);
  }
  // Cleared even when the window went first, so a second Revoke, such as the destructor's, returns
  // at once.
  window_ = nullptr;
}

// The defaults refuse every drag; a derived target overrides them to take files.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
void COleDropTarget::OnDragLeave(CWnd*) {}

void forwardDragEnter(CWnd* wnd, QDragEnterEvent* e) {
  COleDropTarget* target = targetOf(wnd);
  if (target == nullptr) return e->ignore();
  // The data object lives only for this call, so a target must copy what it wants to keep.
  COleDataObject data = dataOf(e->mimeData());
  answer(e, target->OnDragEnter(wnd, &data, keyStateOf(e->buttons(), e->modifiers()), pointOf(e)));
}

void forwardDragMove(CWnd* wnd, QDragMoveEvent* e) {
  COleDropTarget* target = targetOf(wnd);
  if (target == nullptr) return e->ignore();
  COleDataObject data = dataOf(e->mimeData());
  answer(e, target->OnDragOver(wnd, &data, keyStateOf(e->buttons(), e->modifiers()), pointOf(e)));
}

void forwardDragLeave(CWnd* wnd) {
  if (COleDropTarget* target = targetOf(wnd)) target->OnDragLeave(wnd);
}

void forwardDrop(CWnd* wnd, QDropEvent* e) {
  COleDropTarget* target = targetOf(wnd);
  if (target == nullptr) return e->ignore();
  COleDataObject data = dataOf(e->mimeData());
  // OnDrop is passed the copy effect whatever OnDragOver answered before.
  if (target->OnDrop(wnd, &data, DROPEFFECT_COPY, pointOf(e))) {
    e->setDropAction(Qt::CopyAction);
    e->accept();
  } else {
    e->ignore();
  }
}

FileDropResult inputFileDrop(CWnd* wnd, const std::vector<std::string>& files, CPoint point) {
  FileDropResult result;
  if (wnd == nullptr || wnd->impl() == nullptr || wnd->impl()->widget.isNull()) return result;
  QWidget* widget = wnd->impl()->widget.data();
  QMimeData mime;
  QList<QUrl> urls;
  for (const std::string& file : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file)));
  mime.setUrls(urls);
  const QPointF at(point.x, point.y);
  // The event only points to the mime data, which therefore has to outlive both sendEvent calls;
  // these return after the handling is done.
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  if (!enter.isAccepted()) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(widget, &leave);
    return result;
  }
  // Acceptance stands for the copy effect, since answer accepts nothing else. No move event is
  // sent, so OnDragOver is not called on this path.
  result.entered = DROPEFFECT_COPY;
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  result.dropped = drop.isAccepted();
  return result;
}

}  // namespace pal
