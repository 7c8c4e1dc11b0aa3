// Printed artwork on the sample design in the real window: started under a
// virtual X server with the sample carton, the carton's cut outline filled
// in red (GFILL) and its two creases stroked in blue, 3 mm wide (GSTROKE),
// the view shows the panels red and the creases as wide blue bands.
// Screenshots go into the folder the first argument names. Answers 0 on
// success.
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/ui/smoke/smoke_app.h"
#include "tests/ui/smoke/smoke_screen.h"
#include "ui/documents/qn_doc.h"

namespace {

using smoke::fail;

bool red(QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; }
bool blue(QRgb p) { return qBlue(p) > qRed(p) + 50 && qBlue(p) > qGreen(p) + 50; }

QRect onScreen(views::CDesView* view, QWidget* widget, float xmin, float xmax, float ymin, float ymax) {
  const CCoord a = view->DesignToDevice(CCoord(xmin, ymax));
  const CCoord b = view->DesignToDevice(CCoord(xmax, ymin));
  const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
  return QRect(QPoint(int(std::lround(a.x)), int(std::lround(a.y))) + origin,
               QPoint(int(std::lround(b.x)), int(std::lround(b.y))) + origin);
}

}  // namespace

int main(int argc, char** argv) {
  smoke::failures().tag = "artwork";
  smoke::shotFolder() = argc > 1 ? argv[1] : ".";
  smoke::SmokeApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  app.m_start.files.emplace_back(ZOREZA_SAMPLE_FILE);
  app.SetTemplateRegistrar(&smoke::registerTemplates);
  if (!app.InitInstance()) {
    app.ExitInstance();
    std::fprintf(stderr, "artwork: the application did not start\n");
    return 1;
  }
  auto* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
  auto* view = dynamic_cast<views::CDesView*>(smoke::activeView(frame));
  QWidget* widget = smoke::widgetOf(view);
  if (widget == nullptr || !widget->isVisible()) {
    fail("no visible design view");
  } else {
    smoke::waitExposed(widget);
    const QImage before = smoke::grab("artwork_before");
    auto* doc = dynamic_cast<documents::CQNDoc*>(view->GetDocument());
    const char* lines[] = {
        "GFILL (:S:U:CUT,1)..(:S:U:CUT,10) ITEMREF (:S:U,8) CMYK 0 100 100 0",
        "GSTROKE (:S:U:CREASE,1)..(:S:U:CREASE,2) ITEMREF (:S:U,9) CMYK 100 100 0 0 SWIDth 3",
    };
    for (const char* line : lines) {
      int error = 0;
      if (!doc || !doc->RunDocumentCommand(line, &error) || error)
        fail(std::string("the command did not run: ") + line);
    }
    if (doc) doc->UpdateAllViews(nullptr);
    smoke::settle();
    const QImage shot = smoke::grab("artwork");
    // A panel of the blank (the front panel about "Front" at (130, 80)) and
    // a band across the first crease (x 60, y 40..120).
    const QRect panel = onScreen(view, widget, 110, 125, 50, 70);
    const QRect crease = onScreen(view, widget, 50, 70, 55, 105);
    const int panelRed = smoke::countPixels(shot, panel, red);
    const int panelRedBefore = smoke::countPixels(before, panel, red);
    const int creaseBlue = smoke::countPixels(shot, crease, blue);
    const QRect band = smoke::pixelBox(shot, crease, blue);
    std::printf("artwork: panel %d of %d pixels red (%d before); crease %d blue, band %d pixels wide\n", panelRed,
                panel.width() * panel.height(), panelRedBefore, creaseBlue, band.width());
    if (panelRed < panel.width() * panel.height() * 8 / 10) fail("the filled panel is not drawn in its colour");
    if (panelRedBefore > 0) fail("the panel was red before GFILL");
    // 3 mm at the view's scale.
    const double wide = std::fabs(view->DesignToDevice(CCoord(3, 0)).x - view->DesignToDevice(CCoord(0, 0)).x);
    if (creaseBlue == 0 || band.width() < wide * 0.6) fail("the stroked crease is not drawn in its width");
  }
  app.m_pMainWnd->DestroyWindow();
  pal_test::pump();
  app.ExitInstance();
  return smoke::failures().count == 0 ? 0 : 1;
}
