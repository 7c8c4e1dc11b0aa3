// The smoke program: the real main window on the X server it is given (run
// under xvfb-run by the smoke test), with its menu and status bar, and a
// screenshot of the screen written to the file named by argv[1]. Exits 0 when
// the window was shown and is on the screenshot.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "pal/qt_wnd/afx.h"
#include "pal/qt_wnd/loop.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  pal::ensureGuiApplication();
  auto& res = resourceTable();
  res.strings[100] = "Smoke";
  res.strings[40001] = "READY";
  res.menus[100] = {{"&File", 0, {{"E&xit", ID_APP_EXIT, {}, false}}, false}};
  CWinApp app("Smoke");
  auto* frame = new CMDIFrameWndEx;
  if (!frame->LoadFrame(100, WS_OVERLAPPEDWINDOW)) return 3;
  app.m_pMainWnd = frame;
  CMFCStatusBar status;
  const UINT indicators[] = {ID_SEPARATOR, 40001};
  if (!status.Create(frame) || !status.SetIndicators(indicators, 2)) return 4;
  frame->MoveWindow(100, 100, 600, 400);
  frame->ShowWindow(SW_SHOW);
  auto* widget = static_cast<QWidget*>(frame->nativeWidget());
  for (int i = 0; i < 500 && !(widget->windowHandle() && widget->windowHandle()->isExposed()); ++i) {
    pal::pumpMessages();
    pal::Sleep(10);
  }
  for (int i = 0; i < 20; ++i) {
    pal::pumpMessages();
    pal::Sleep(10);
  }
  if (!frame->IsWindowVisible()) return 5;
  QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  if (shot.isNull() || !shot.save(argv[1], "PNG")) return 6;
  CRect rc;
  frame->GetWindowRect(&rc);
  QColor centre = shot.pixelColor(rc.CenterPoint().x, rc.CenterPoint().y);
  std::printf("window %ld,%ld-%ld,%ld centre %s\n", static_cast<long>(rc.left), static_cast<long>(rc.top),
              static_cast<long>(rc.right), static_cast<long>(rc.bottom), qPrintable(centre.name()));
  // The X server's root is black; the window's client area is not.
  int result = centre == QColor(0, 0, 0) ? 7 : 0;
  frame->DestroyWindow();
  return result;
}
