// The view's navigation tools in the real window, as a new user has them:
// started under a virtual X server with the sample design, View > Pan/Zoom
// and drags with the left button move the view: after each drag the design
// point under the press is under the pointer, the screen shows the carton
// moved by the drag, and the toolkit never reports a repaint from inside a
// paint. Six drags in a row leave the program running. The Pan/Zoom pane's
// zoom choice then zooms by dragging up. Screenshots go into the folder the
// first argument names. Answers 0 on success.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "frontend/view_gesture_entries.h"
#include "pal/qt_wnd/modal.h"
#include "tests/ui/smoke/smoke_app.h"
#include "tests/ui/smoke/smoke_screen.h"

namespace {

using smoke::fail;

constexpr UINT kPanZoomCommand = 25866;

int recursiveRepaints = 0;
QtMessageHandler previousHandler = nullptr;

void countRepaints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains("Recursive repaint")) ++recursiveRepaints;
  if (previousHandler) previousHandler(type, context, message);
}

void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
  for (int i = 0; i < 3; ++i) pal_test::pump();
}

// A left-button drag from `from` to `to` in a few moves.
void leftDrag(QWidget* widget, QPoint from, QPoint to) {
  mouse(widget, QEvent::MouseMove, from, Qt::NoButton);
  mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
  for (int step = 1; step <= 5; ++step)
    mouse(widget, QEvent::MouseMove, from + (to - from) * step / 5, Qt::LeftButton);
  mouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The view's client area on the screen, after events and paints settled.
QImage viewOnScreen(views::CDesView* view, QWidget* widget, const std::string& name) {
  smoke::settle();
  CRect client;
  view->GetClientRect(&client);
  return smoke::grab(name).copy(QRect(widget->mapToGlobal(QPoint(0, 0)), QSize(client.Width(), client.Height())));
}

bool dark(const QImage& picture, int x, int y) {
  return picture.rect().contains(x, y) && qGray(picture.pixel(x, y)) < 200;
}

// The share of the dark pixels of `before` (away from the edges) that are
// dark in `after` moved by `by`, within a pixel.
double sharedAfterMove(const QImage& before, const QImage& after, QPoint by) {
  int lines = 0, kept = 0;
  const int margin = std::max(std::abs(by.x()), std::abs(by.y())) + 4;
  for (int y = margin; y < before.height() - margin; ++y)
    for (int x = margin; x < before.width() - margin; ++x) {
      if (!dark(before, x, y)) continue;
      ++lines;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) found = dark(after, x + by.x() + dx, y + by.y() + dy);
      if (found) ++kept;
    }
  return lines == 0 ? 0.0 : double(kept) / lines;
}

void checkDrag(views::CDesView* view, QWidget* widget, QPoint from, QPoint to, int drag) {
  const std::string name = "pan_" + std::to_string(drag);
  const QImage before = viewOnScreen(view, widget, "");
  const CCoord grabbed = view->DeviceToDesign(CCoord(from.x(), from.y()));
  const int repaintsBefore = recursiveRepaints;
  leftDrag(widget, from, to);
  const CCoord now = view->DesignToDevice(grabbed);
  const QImage after = viewOnScreen(view, widget, name);
  const double moved = sharedAfterMove(before, after, to - from);
  const double stayed = sharedAfterMove(before, after, QPoint(0, 0));
  std::printf("pan: drag %d by (%d,%d): grabbed point at (%.1f,%.1f), pointer (%d,%d); lines moved %.2f, stayed %.2f\n",
              drag, to.x() - from.x(), to.y() - from.y(), now.x, now.y, to.x(), to.y(), moved, stayed);
  const std::string which = "drag " + std::to_string(drag);
  if (recursiveRepaints != repaintsBefore)
    fail(which + " repainted the view from inside its paint " + std::to_string(recursiveRepaints - repaintsBefore) +
         " times");
  if (std::fabs(now.x - to.x()) > 1.0f || std::fabs(now.y - to.y()) > 1.0f)
    fail(which + ": the design point under the press did not follow the pointer");
  if (moved < 0.9 || stayed > 0.5) fail(which + ": the screen does not show the carton moved by the drag");
}

}  // namespace

int main(int argc, char** argv) {
  smoke::failures().tag = "pan";
  smoke::shotFolder() = argc > 1 ? argv[1] : ".";
  smoke::SmokeApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  app.m_start.files.emplace_back(ZOREZA_SAMPLE_FILE);
  app.SetTemplateRegistrar(&smoke::registerTemplates);
  pal::setModalHandler([](pal::ModalRequest& request) -> INT_PTR {
    fail("unexpected box: " + request.text);
    return IDOK;
  });
  if (!app.InitInstance()) {
    app.ExitInstance();
    std::fprintf(stderr, "pan: the application did not start\n");
    return 1;
  }
  previousHandler = qInstallMessageHandler(&countRepaints);
  auto* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
  auto* view = dynamic_cast<views::CDesView*>(smoke::activeView(frame));
  QWidget* widget = smoke::widgetOf(view);
  if (widget == nullptr || !widget->isVisible()) {
    fail("no visible design view");
  } else {
    smoke::waitExposed(widget);
    // View > Pan/Zoom, as the menu sends it.
    (void)frame->SendMessage(WM_COMMAND, kPanZoomCommand, 0);
    smoke::settle();
    if (view->GetCurrentToolId() != static_cast<int>(kPanZoomCommand)) fail("View > Pan/Zoom did not start its tool");
    const QPoint centre(widget->width() / 2, widget->height() / 2);
    const QPoint steps[] = {{60, 40}, {-60, -40}, {-30, 50}, {30, -50}, {45, 0}, {-45, 0}};
    int drag = 1;
    for (const QPoint& step : steps) checkDrag(view, widget, centre, centre + step, drag++);

    // Tab switches the pane to zoom; a drag up by a fifth of the window
    // zooms in by e to the power 0.8.
    const float scale = engine::engineTransformScale(view->GetDrawState());
    pal_test::pressKey(VK_TAB);
    smoke::settle(3);
    const int up = widget->height() / 5;
    leftDrag(widget, centre, centre - QPoint(0, up));
    const float zoomed = engine::engineTransformScale(view->GetDrawState());
    const double expected = std::exp(4.0 * up / view->GetDrawState()->height);
    std::printf("pan: zoom drag up %d pixels: scale x%.4f (expected x%.4f)\n", up, zoomed / scale, expected);
    if (std::fabs(zoomed / scale - expected) > 0.01 * expected) fail("the zoom drag did not zoom by its height");
    (void)smoke::grab("pan_zoomed");
  }
  qInstallMessageHandler(previousHandler);
  app.m_pMainWnd->DestroyWindow();
  pal_test::pump();
  app.ExitInstance();
  return smoke::failures().count == 0 ? 0 : 1;
}
