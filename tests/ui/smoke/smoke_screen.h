#pragma once
// What the smoke tests look at on the virtual X server: events and paints
// settled, the server's own picture of the screen (written into the shot
// folder for a look by eye), pixel counts of a region, and the failures a
// session met. Counts never compare exact pixels.
#include <QApplication>
#include <QImage>
#include <QRect>
#include <QString>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <string>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/x_screen.h"
#include "pal/qt_wnd/afx.h"

namespace smoke {

// The failures of a session: each is printed with the program's tag.
struct Failures {
  const char* tag = "smoke";
  int count = 0;
  void operator()(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", tag, what.c_str());
    ++count;
  }
};

inline Failures& failures() {
  static Failures all;
  return all;
}
inline void fail(const std::string& what) { failures()(what); }

inline std::string& shotFolder() {
  static std::string folder = ".";
  return folder;
}

// Events and paints settle: a few rounds of the loop with short waits, so
// that the X server has mapped, exposed and drawn what was shown.
inline void settle(int rounds = 8) {
  for (int i = 0; i < rounds; ++i) {
    pal_test::pump();
    QThread::msleep(15);
  }
}

inline void waitExposed(QWidget* widget) {
  for (int i = 0; i < 100; ++i) {
    QWindow* window = widget->window()->windowHandle();
    if (window != nullptr && window->isExposed()) break;
    pal_test::pump();
    QThread::msleep(10);
  }
  settle();
}

// The screen as the server holds it; written as NAME.png into the shot
// folder when a name is given.
inline QImage grab(const std::string& name) {
  QImage shot = pal_test::grabXServerScreen();
  if (shot.isNull()) {
    fail("the X server gives no picture of the screen" + (name.empty() ? std::string() : " for " + name));
    return shot;
  }
  if (!name.empty()) shot.save(QString::fromStdString(shotFolder() + "/" + name + ".png"));
  return shot;
}

inline QRect screenRect(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

template <typename Test>
int countPixels(const QImage& shot, const QRect& area, Test test) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shot.rect().contains(x, y) && test(shot.pixel(x, y))) ++count;
  return count;
}

inline int darkPixels(const QImage& shot, const QRect& area) {
  return countPixels(shot, area, [](QRgb p) { return qGray(p) < 110; });
}
// Pixels of pure black: a window the server shows unpainted.
inline int blackPixels(const QImage& shot, const QRect& area) {
  return countPixels(shot, area, [](QRgb p) { return (p & 0xFFFFFF) == 0; });
}
inline int lightPixels(const QImage& shot, const QRect& area) {
  return countPixels(shot, area, [](QRgb p) { return qGray(p) > 180; });
}

// The box of the pixels that pass the test inside the area (null when none).
template <typename Test>
QRect pixelBox(const QImage& shot, const QRect& area, Test test) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shot.rect().contains(x, y) && test(shot.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}
inline QRect darkBox(const QImage& shot, const QRect& area) {
  return pixelBox(shot, area, [](QRgb p) { return qGray(p) < 110; });
}

// A window the server shows painted: mostly light, not a black box.
inline void checkPainted(const QImage& shot, const QRect& area, const std::string& name) {
  const int pixels = area.width() * area.height();
  if (blackPixels(shot, area) > pixels / 4) fail(name + " is black on the screen");
  if (lightPixels(shot, area) < pixels / 2) fail(name + " is not painted");
}

// The active view of the main frame and its window.
inline CView* activeView(CMDIFrameWnd* frame) {
  CFrameWnd* child = frame ? frame->GetActiveFrame() : nullptr;
  return child && child != frame ? child->GetActiveView() : nullptr;
}
inline QWidget* widgetOf(CWnd* wnd) { return wnd ? static_cast<QWidget*>(wnd->nativeWidget()) : nullptr; }

}  // namespace smoke
