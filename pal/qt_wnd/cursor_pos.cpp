/*
 * Reads and moves the mouse pointer through QCursor; both calls return FALSE and change nothing
 * while no QGuiApplication exists.
 */
#include "pal/qt_wnd/cursor_pos.h"

#include <QCursor>
#include <QGuiApplication>

namespace pal {

BOOL GetCursorPos(POINT* point) {
  if (!point || !QGuiApplication::instance()) return FALSE;
  const QPoint at = QCursor::pos();
  point->x = at.x();
  point->y = at.y();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  if (!QGuiApplication::instance()) return FALSE;
  QCursor::setPos(x, y);
  return TRUE;
}

}  // namespace pal
