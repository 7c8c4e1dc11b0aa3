/*
 * Makes cursors and applies them to the widget under the mouse. An HCURSOR here is a QCursor
 * pointer cast to a handle, owned by the cache or a function static, so callers never free it.
 * UpdateWindowCursor records the widget and sends WM_SETCURSOR; a SetCursor call made by the
 * handler then lands on that widget.
 */
#include "pal/qt_wnd/cursors.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

#include "pal/qt_wnd/qt_impl.h"
#include "pal/qt_wnd/wnd.h"
#include "pal/resources/resource_chain.h"

namespace pal {

namespace {

// Entries are never erased, so a handle given out stays valid.
std::map<UINT, std::unique_ptr<QCursor>>& loadedCursors() {
  static std::map<UINT, std::unique_ptr<QCursor>> cursors;
  return cursors;
}

// The widget being asked for its cursor, and the cursor last set.
QPointer<QWidget>& cursorTarget() {
  static QPointer<QWidget> target;
  return target;
}
HCURSOR g_current = nullptr;

}  // namespace

HCURSOR LoadCursorResource(UINT id) {
  auto& cursors = loadedCursors();
  if (auto it = cursors.find(id); it != cursors.end()) return reinterpret_cast<HCURSOR>(it->second.get());
  const res::Bytes* bytes = res::findCursor(id);
  if (bytes == nullptr || bytes->empty()) return nullptr;
  QImage image;
  if (!image.loadFromData(bytes->data(), static_cast<int>(bytes->size()), "PNG")) return nullptr;
  // The hot spot is the image's centre, rounded down: 33 by 32 pixels gives (16, 16).
  auto cursor = std::make_unique<QCursor>(QPixmap::fromImage(image), image.width() / 2, image.height() / 2);
  QCursor* raw = cursor.get();
  cursors[id] = std::move(cursor);
  return reinterpret_cast<HCURSOR>(raw);
}

HCURSOR LoadStandardCursor(UINT id) {
  if (id != IDC_SIZEWE) return nullptr;
  static QCursor sizeWe(Qt::SizeHorCursor);
  return reinterpret_cast<HCURSOR>(&sizeWe);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_current;
  g_current = cursor;
  // The QPointer turns null once its widget is destroyed; then only the remembered handle changes.
  if (QWidget* target = cursorTarget().data()) {
    if (cursor != nullptr) {
      target->setCursor(*reinterpret_cast<QCursor*>(cursor));
    } else {
      target->unsetCursor();
    }
  }
  return previous;
}

HCURSOR GetCursor() { return g_current; }

void UpdateWindowCursor(CWnd* wnd, UINT mouseMessage) {
  if (wnd == nullptr || wnd->impl() == nullptr) return;
  WndImpl* impl = wnd->impl();
  QWidget* widget = impl->client ? impl->client.data() : impl->widget.data();
  if (widget == nullptr) return;
  // Must come before the message, or SetCursor would act on the previous widget.
  cursorTarget() = widget;
  const LRESULT handled = wnd->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd->m_hWnd),
                                           MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(mouseMessage)));
  // Zero means no handler chose a cursor, so the widget falls back to its inherited one.
  if (handled == 0) {
    g_current = nullptr;
    widget->unsetCursor();
  }
}

}  // namespace pal
