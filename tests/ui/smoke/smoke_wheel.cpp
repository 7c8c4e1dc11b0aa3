// Wheel zoom and middle-button pan in the real window: started under a
// virtual X server, the application opens the sample design in its design
// view; wheel events sent to the view's window zoom its view transform as a
// wheel sequence does: each notch multiplies the scale from the sequence's
// start, and the design point under the pointer at the first notch stays
// under the pointer. A drag with the middle button then pans: the design
// point under the press follows the pointer and the scale stays. Answers 0
// on success.
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <string>

#include "frontend/view_gesture_entries.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/modal.h"
#include "tests/ui/smoke/smoke_app.h"

namespace {

using smoke::SmokeApp;
using smoke::registerTemplates;

int fail(const char* what) {
  std::fprintf(stderr, "wheel: %s\n", what);
  return 1;
}

void wheel(QWidget* widget, QPoint at, int delta) {
  QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
  for (int i = 0; i < 5; ++i) pal_test::pump();
}

void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::MiddleButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
  for (int i = 0; i < 3; ++i) pal_test::pump();
}

// A middle-button drag from `from` to `to` over a few moves.
void middleDrag(QWidget* widget, QPoint from, QPoint to) {
  mouse(widget, QEvent::MouseButtonPress, from, Qt::MiddleButton);
  for (int step = 1; step <= 4; ++step)
    mouse(widget, QEvent::MouseMove, from + (to - from) * step / 4, Qt::MiddleButton);
  mouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Checks the scale against the start and the anchor against the pointer.
int check(views::CDesView* view, float startScale, double expected, const CCoord& anchor, QPoint at,
          const char* what) {
  const float scale = engine::engineTransformScale(view->GetDrawState());
  const CCoord pixel = view->DesignToDevice(anchor);
  std::printf("wheel: %s: scale %.5f (x%.5f, expected x%.5f); anchor at (%.1f, %.1f), pointer (%d, %d)\n", what,
              scale, scale / startScale, expected, pixel.x, pixel.y, at.x(), at.y());
  if (std::fabs(scale / startScale - expected) > 1e-3) return fail("the scale is not the sequence's product");
  if (std::fabs(pixel.x - at.x()) > 1.0f || std::fabs(pixel.y - at.y()) > 1.0f)
    return fail("the design point left the pointer");
  return 0;
}

}  // namespace

int main(int, char**) {
  SmokeApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  app.m_start.files.emplace_back(ZOREZA_SAMPLE_FILE);
  app.SetTemplateRegistrar(&registerTemplates);
  pal::setModalHandler([](pal::ModalRequest&) -> INT_PTR { return IDOK; });
  if (!app.InitInstance()) {
    app.ExitInstance();
    return fail("the application did not start");
  }
  for (int i = 0; i < 20; ++i) pal_test::pump();

  auto* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
  CFrameWnd* child = frame ? frame->GetActiveFrame() : nullptr;
  auto* view = dynamic_cast<views::CDesView*>(child && child != frame ? child->GetActiveView() : nullptr);
  auto* widget = view ? static_cast<QWidget*>(view->nativeWidget()) : nullptr;
  int result = 0;
  if (widget == nullptr || !widget->isVisible()) {
    result = fail("no visible design view");
  } else {
    view->SetFocus();
    pal_test::pump();
    const QPoint first(widget->width() / 3, widget->height() / 3);
    const float startScale = engine::engineTransformScale(view->GetDrawState());
    const CCoord anchor = view->DeviceToDesign(CCoord(first.x(), first.y()));
    // The wheel step is 10 % (the settings hold 0). One notch, then a second
    // 5 pixels away in the same sequence.
    wheel(widget, first, 120);
    result |= check(view, startScale, 1.1, anchor, first, "one notch");
    const QPoint second(first.x() + 3, first.y() + 4);
    wheel(widget, second, 120);
    result |= check(view, startScale, 1.21, anchor, first, "two notches");

    // Far from the wheel's point: a middle drag pans by the pointer's way.
    const QPoint press(widget->width() / 2, widget->height() / 2);
    const QPoint release(press.x() + 60, press.y() - 40);
    const float zoomedScale = engine::engineTransformScale(view->GetDrawState());
    const CCoord grabbed = view->DeviceToDesign(CCoord(press.x(), press.y()));
    middleDrag(widget, press, release);
    result |= check(view, zoomedScale, 1.0, grabbed, release, "middle-button pan");
  }
  app.m_pMainWnd->DestroyWindow();
  pal_test::pump();
  app.ExitInstance();
  return result;
}
