// The main window with no document left, in the real window: the sample
// design is opened and closed with its tab's close button; what lies under
// the middle of the main window is then the window's own empty area (the
// document area's background), with nothing of the closed document's window
// or its panes left shown over it, and nothing dark on the screen there: the
// area's light grey with its faint mark in the middle. Answers 0 on success.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QTabBar>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <string>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/x_screen.h"
#include "pal/qt_wnd/modal.h"
#include "tests/ui/smoke/smoke_app.h"

namespace {

int fail(const std::string& what) {
  std::fprintf(stderr, "empty area: %s\n", what.c_str());
  return 1;
}

void settle() {
  for (int i = 0; i < 20; ++i) {
    pal_test::pump();
    QThread::msleep(10);
  }
}

// A widget and the chain of its parents, for the failure message.
std::string describe(QWidget* widget) {
  std::string text;
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (!text.empty()) text += " in ";
    text += w->metaObject()->className();
    if (!w->objectName().isEmpty()) text += " '" + w->objectName().toStdString() + "'";
    text += " " + std::to_string(w->width()) + "x" + std::to_string(w->height());
  }
  return text;
}

}  // namespace

int main() {
  smoke::SmokeApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  app.m_start.files.emplace_back(ZOREZA_SAMPLE_FILE);
  app.SetTemplateRegistrar(&smoke::registerTemplates);
  pal::setModalHandler([](pal::ModalRequest& request) -> INT_PTR {
    std::fprintf(stderr, "empty area: answered a box: %s\n", request.text.c_str());
    return IDOK;
  });
  if (!app.InitInstance()) {
    app.ExitInstance();
    return fail("the application did not start");
  }
  settle();
  auto* main = app.m_pMainWnd != nullptr ? static_cast<QWidget*>(app.m_pMainWnd->nativeWidget()) : nullptr;
  auto* area = main != nullptr ? main->findChild<QMdiArea*>() : nullptr;
  auto* tabs = area != nullptr ? area->findChild<QTabBar*>() : nullptr;
  int result = 0;
  if (tabs == nullptr || tabs->count() != 1) {
    result = fail("the sample did not open in one document tab");
  } else {
    auto* close = qobject_cast<QAbstractButton*>(tabs->tabButton(0, QTabBar::RightSide));
    if (close == nullptr) {
      result = fail("the document tab has no close button");
    } else {
      close->click();
      settle();
      if (!area->subWindowList().isEmpty()) result = fail("the document is still open");
      const QPoint middle = area->mapToGlobal(area->rect().center());
      QWidget* under = QApplication::widgetAt(middle);
      std::printf("empty area: under the middle (%d,%d): %s\n", middle.x(), middle.y(), describe(under).c_str());
      if (under != area->viewport()) result = fail("the middle of the empty window shows " + describe(under));
      // The X server's own pixels of the area: its grey and the faint mark in
      // the middle, nothing dark that reads as a window or control left over.
      QWidget* viewport = area->viewport();
      const QImage shot = pal_test::grabXServerScreen(QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()));
      if (shot.isNull()) {
        result = fail("the X server gives no picture of the empty area");
      } else {
        int darkest = 255;
        QPoint at;
        for (int y = 0; y < shot.height(); ++y)
          for (int x = 0; x < shot.width(); ++x)
            if (const int grey = qGray(shot.pixel(x, y)); grey < darkest) {
              darkest = grey;
              at = QPoint(x, y);
            }
        std::printf("empty area: %dx%d, darkest grey %d at (%d,%d)\n", shot.width(), shot.height(), darkest, at.x(),
                    at.y());
        if (darkest < 180) result = fail("the empty area shows a dark spot at " + std::to_string(at.x()) + "," +
                                         std::to_string(at.y()));
      }
    }
  }
  app.m_pMainWnd->DestroyWindow();
  pal_test::pump();
  app.ExitInstance();
  return result;
}
