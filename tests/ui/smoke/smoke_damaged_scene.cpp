// A damaged 3D scene in the real window: started under a virtual X server,
// the application opens the sample folded carton whose face 1 lost its
// outline (one damaged byte). The 3D view cannot be set up: the user is
// told that the workspace is corrupted, and the program goes on: its view
// is shown, takes a drag and a wheel turn through the window system and
// paints, and the application closes normally. The screenshot is written
// beside the test. Answers 0 on success.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/modal.h"
#include "testkit/design_writer.h"
#include "testkit/sample_designs.h"
#include "tests/ui/smoke/smoke_app.h"

namespace {

int fail(const char* what) {
  std::fprintf(stderr, "damaged scene: %s\n", what);
  return 1;
}

void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
  for (int i = 0; i < 3; ++i) pal_test::pump();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string shotPath = argc > 1 ? argv[1] : "zoreza_damaged_scene.png";
  const std::filesystem::path file = std::filesystem::path(shotPath).replace_extension(".x3q");
  if (!testkit::writeFileBytes(file.string(), testkit::writeFoldedCartonWithoutFaceOutline()))
    return fail("the damaged scene could not be written");
  smoke::SmokeApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  app.m_start.files.emplace_back(file.string());
  app.SetTemplateRegistrar(&smoke::registerTemplates);
  std::vector<std::string> boxes;
  pal::setModalHandler([&](pal::ModalRequest& request) -> INT_PTR {
    std::fprintf(stderr, "damaged scene: answered a box: %s\n", request.text.c_str());
    boxes.push_back(request.text);
    return IDOK;
  });
  if (!app.InitInstance()) {
    app.ExitInstance();
    return fail("the application did not start");
  }
  for (int i = 0; i < 20; ++i) pal_test::pump();

  auto* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
  CFrameWnd* child = frame ? frame->GetActiveFrame() : nullptr;
  auto* view = dynamic_cast<views::C3DView*>(child && child != frame ? child->GetActiveView() : nullptr);
  auto* widget = view ? static_cast<QWidget*>(view->nativeWidget()) : nullptr;
  int result = 0;
  bool told = false;
  for (const std::string& text : boxes) told = told || text.find("Corrupted workspace") != std::string::npos;
  if (!told) result = fail("no message said that the workspace is corrupted");
  if (widget == nullptr || !widget->isVisible()) {
    result = fail("no visible 3D view");
  } else {
    const QPoint from(widget->width() / 2, widget->height() / 2), to = from + QPoint(60, 30);
    mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QWheelEvent wheel(QPointF(to), QPointF(widget->mapToGlobal(to)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    widget->repaint();
    for (int i = 0; i < 10; ++i) pal_test::pump();
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    shot.save(QString::fromStdString(shotPath));
    if (!app.m_pMainWnd || !widget->isVisible()) result = fail("the window went away");
    std::printf("damaged scene: %zu box(es), the window runs on; screenshot %s\n", boxes.size(),
                shotPath.c_str());
  }
  app.m_pMainWnd->DestroyWindow();
  pal_test::pump();
  app.ExitInstance();
  std::error_code error;
  std::filesystem::remove(file, error);
  return result;
}
