// Smoke test of the real window: started under a virtual X server, the
// application opens the sample design in its main window; a screenshot of the
// screen is taken and the view's part of it must hold the design's lines
// (dark pixels) on the white paper. The screenshot is written beside the
// test for a look by eye. A second argument names the file to open in place
// of the sample design; a canvas (.xcq) must come up in the canvas view.
// The start with a file leaves the spooler's library unloaded: no name it
// opens is a printer's. Answers 0 on success.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <string>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/modal.h"
#include "testkit/loaded_files.h"
#include "tests/ui/smoke/smoke_app.h"

namespace {

using smoke::SmokeApp;
using smoke::registerTemplates;

int fail(const char* what) {
  std::fprintf(stderr, "smoke: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string shotPath = argc > 1 ? argv[1] : "zoreza_smoke.png";
  SmokeApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  const std::string file = argc > 2 ? argv[2] : ZOREZA_SAMPLE_FILE;
  const bool canvas = file.size() > 4 && file.substr(file.size() - 4) == ".xcq";
  app.m_start.files.emplace_back(file);
  app.SetTemplateRegistrar(&registerTemplates);
  // The load's follow-up commands may show their boxes; the smoke test is
  // about the window, so each box is answered at once.
  pal::setModalHandler([](pal::ModalRequest& request) -> INT_PTR {
    std::fprintf(stderr, "smoke: answered a box: %s\n", request.text.c_str());
    return IDOK;
  });
  if (!app.InitInstance()) {
    app.ExitInstance();
    return fail("the application did not start");
  }
  for (int i = 0; i < 20; ++i) pal_test::pump();

  auto* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
  CFrameWnd* child = frame ? frame->GetActiveFrame() : nullptr;
  CView* view = child && child != frame ? child->GetActiveView() : nullptr;
  auto* widget = view ? static_cast<QWidget*>(view->nativeWidget()) : nullptr;
  int result = 0;
  if (testkit::isFileMapped("/libcups.so.")) result = fail("the start loaded the spooler's library");
  if (widget == nullptr || !widget->isVisible()) {
    result = fail("no visible view");
  } else if (canvas && dynamic_cast<views::CCanvasView*>(view) == nullptr) {
    result = fail("the canvas did not open in the canvas view");
  } else {
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    shot.save(QString::fromStdString(shotPath));
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    int dark = 0, white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        if (!shot.rect().contains(x, y)) continue;
        const int grey = qGray(shot.pixel(x, y));
        if (grey < 96) ++dark;
        if (grey > 240) ++white;
      }
    std::printf("smoke: view %dx%d at (%d,%d): %d dark, %d white pixels; screenshot %s\n", area.width(),
                area.height(), area.left(), area.top(), dark, white, shotPath.c_str());
    if (dark < 200) result = fail("the design's lines are not visible");
    if (white < area.width() * area.height() / 2) result = fail("the view is not mostly paper");
  }
  app.m_pMainWnd->DestroyWindow();
  pal_test::pump();
  app.ExitInstance();
  return result;
}
