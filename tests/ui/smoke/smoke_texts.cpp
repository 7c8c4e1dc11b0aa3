// The sample design's texts in the real window: started under a virtual X
// server with the sample carton, the view shows every text the engine's
// plotter draws for it (the title 20 mm below the blank and "Front" on its
// panel), fitted: what is drawn fills the view with the same room above as
// below, and the print dialog's size is the size of what is drawn.
// Screenshots go into the folder the first argument names. Answers 0 on
// success.
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <string>

#include "frontend/view_entries.h"
#include "pal/qt_wnd/modal.h"
#include "tests/ui/smoke/smoke_app.h"
#include "tests/ui/smoke/smoke_screen.h"
#include "ui/app/ui_helpers.h"
#include "ui/views/print_dlg.h"

namespace {

using smoke::fail;

bool inked(QRgb p) { return qGray(p) < 200 || qRed(p) != qGreen(p) || qGreen(p) != qBlue(p); }

// The box (in the screen's pixels) of the design's rectangle in the view.
QRect onScreen(views::CDesView* view, QWidget* widget, float xmin, float xmax, float ymin, float ymax) {
  const CCoord a = view->DesignToDevice(CCoord(xmin, ymax));
  const CCoord b = view->DesignToDevice(CCoord(xmax, ymin));
  const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
  return QRect(QPoint(int(std::lround(a.x)), int(std::lround(a.y))) + origin,
               QPoint(int(std::lround(b.x)), int(std::lround(b.y))) + origin);
}

}  // namespace

int main(int argc, char** argv) {
  smoke::failures().tag = "texts";
  smoke::shotFolder() = argc > 1 ? argv[1] : ".";
  smoke::SmokeApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  app.m_start.files.emplace_back(ZOREZA_SAMPLE_FILE);
  app.SetTemplateRegistrar(&smoke::registerTemplates);
  std::string printedSize;
  pal::setModalHandler([&](pal::ModalRequest& request) -> INT_PTR {
    if (request.kind == pal::ModalKind::Dialog && request.templateId == views::CPrintDlg::IDD) {
      // Full size: the size the dialog shows is the design's own.
      auto& dialog = dynamic_cast<views::CPrintDlg&>(*request.dialog);
      dialog.m_scaling = 1;
      dialog.UpdateScale();
      printedSize = dialog.m_outputSize;
      return IDCANCEL;
    }
    fail("unexpected box: " + request.text);
    return IDCANCEL;
  });
  if (!app.InitInstance()) {
    app.ExitInstance();
    std::fprintf(stderr, "texts: the application did not start\n");
    return 1;
  }
  auto* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
  auto* view = dynamic_cast<views::CDesView*>(smoke::activeView(frame));
  QWidget* widget = smoke::widgetOf(view);
  if (widget == nullptr || !widget->isVisible()) {
    fail("no visible design view");
  } else {
    smoke::waitExposed(widget);
    const QImage shot = smoke::grab("texts");
    CRect client;
    view->GetClientRect(&client);
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), QSize(client.Width(), client.Height()));
    // The title: "Tuck-end carton 60 x 40 x 120", 6 high from y -20; "Front"
    // 4 high about (130, 80).
    const QRect title = onScreen(view, widget, 0, 90, -20, -14);
    const QRect front = onScreen(view, widget, 115, 145, 77, 83);
    const int titleInk = smoke::countPixels(shot, title, inked);
    const int frontInk = smoke::countPixels(shot, front, inked);
    const QRect drawn = smoke::pixelBox(shot, area, inked);
    const int above = drawn.top() - area.top(), below = area.bottom() - drawn.bottom();
    std::printf("texts: title %d inked pixels, Front %d; drawn (%d,%d)-(%d,%d) in the view (%d,%d)-(%d,%d)\n", titleInk,
                frontInk, drawn.left(), drawn.top(), drawn.right(), drawn.bottom(), area.left(), area.top(),
                area.right(), area.bottom());
    if (titleInk < title.width() * title.height() / 20) fail("the title below the blank is not drawn");
    if (frontInk < front.width() * front.height() / 20) fail("Front is not drawn");
    if (above < 3 || below < 3) fail("the drawing touches the view's edge");
    if (std::abs(above - below) > 12) fail("the drawing is not fitted: " + std::to_string(above) + " pixels above it, " +
                                            std::to_string(below) + " below");

    // The size the print dialog gives is the size of what is drawn.
    engine::BoundingBox box{};
    if (!engine::engineGetViewExtents(view->GetWorkspace(), view->GetPlotContext(), &box))
      fail("the design has no extents");
    (void)frame->SendMessage(WM_COMMAND, views::kPrintCommand, 0);
    smoke::settle();
    const std::string extents = FormatSize(CCoord(box.xmax - box.xmin, box.ymax - box.ymin));
    std::printf("texts: print dialog size %s, extents %s\n", printedSize.c_str(), extents.c_str());
    if (printedSize != extents) fail("the print dialog's size is not the size of what is drawn");
    if (std::fabs(box.ymin + 20.0f) > 0.5f) fail("the extents do not reach down to the title");
  }
  pal::setModalHandler(nullptr);
  app.m_pMainWnd->DestroyWindow();
  pal_test::pump();
  app.ExitInstance();
  return smoke::failures().count == 0 ? 0 : 1;
}
