// Layers in the real window: a design whose view state hides its layer
// "Dimensions" (a frame around the carton) and locks its layer "Notes" (one
// line below the carton) opens with the frame off the screen and "Notes"
// locked; hiding "Notes" in the layers dialog takes its line off the view,
// and showing "Dimensions" there brings the frame, the lowest and leftmost
// lines of the design, onto it. Screenshots of each state go into the folder
// named by the first argument. Answers 0 on success.
#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "frontend/layer_entries.h"
#include "frontend/layer_lock_entries.h"
#include "frontend/layer_table_entries.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/modal.h"
#include "testkit/design_writer.h"
#include "testkit/sample_designs.h"
#include "tests/ui/smoke/smoke_app.h"
#include "tests/ui/smoke/smoke_screen.h"
#include "ui/views/layers_dialog.h"

namespace {

using smoke::fail;

// Hides or shows a layer by a click on its eye cell in the layers dialog.
bool clickEye(views::CDesView* view, int layer) {
  bool found = false;
  pal_test::ModalScript script;
  script.expectDialog(views::CLayersDialog::IDD, [&](CDialog& dialog) -> INT_PTR {
    auto& layers = dynamic_cast<views::CLayersDialog&>(dialog);
    for (int i = 0; i < layers.m_list.GetCount(); ++i) {
      if (layers.m_list.GetRow(i)->layer != layer) continue;
      layers.m_list.OnLButtonDown();
      layers.m_list.OnLButtonUp(CPoint(8, i * 16 + 4));  // the eye cell of row i
      found = true;
    }
    return IDOK;
  });
  views::CLayersDialog dialog(view);
  dialog.DoModal();
  return found;
}

// The view's drawing area on the screen: the view without its scroll bars.
QRect drawingArea(QWidget* view) {
  QRect area = smoke::screenRect(view);
  for (QScrollBar* bar : view->window()->findChildren<QScrollBar*>()) {
    if (!bar->isVisible()) continue;
    const QRect r = smoke::screenRect(bar);
    if (!r.intersects(area)) continue;
    if (bar->orientation() == Qt::Vertical) area.setRight(std::min(area.right(), r.left() - 1));
    else area.setBottom(std::min(area.bottom(), r.top() - 1));
  }
  return area.adjusted(2, 2, -2, -2);
}

// The share of dark pixels down the left edge of the drawn box: a frame
// drawn around everything makes it whole.
double leftEdgeShare(const QImage& shot, const QRect& box) {
  int dark = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    if (qGray(shot.pixel(box.left(), y)) < 110 || qGray(shot.pixel(box.left() + 1, y)) < 110) ++dark;
  return box.height() > 0 ? double(dark) / box.height() : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  smoke::failures().tag = "layers";
  smoke::shotFolder() = argc > 1 ? argv[1] : ".";
  const std::string file = smoke::shotFolder() + "/LAYERED.XRQ";
  testkit::writeFileBytes(file, testkit::writeLayeredDesign());
  smoke::SmokeApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  app.m_start.files.emplace_back(file);
  app.SetTemplateRegistrar(&smoke::registerTemplates);
  pal::setModalHandler([](pal::ModalRequest& request) -> INT_PTR {
    std::fprintf(stderr, "layers: answered a box: %s\n", request.text.c_str());
    return IDOK;
  });
  if (!app.InitInstance()) {
    app.ExitInstance();
    fail("the application did not start");
    return 1;
  }
  smoke::settle(20);
  auto* view = dynamic_cast<views::CDesView*>(smoke::activeView(dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd)));
  QWidget* widget = smoke::widgetOf(view);
  if (view == nullptr || widget == nullptr || !widget->isVisible()) {
    fail("the design did not open in a visible view");
  } else {
    smoke::waitExposed(widget);
    engine::EngineContext* workspace = view->GetWorkspace();
    engine::LayerTable table;
    (void)engine::engineGetLayerTable(workspace, view->GetPlotContext(), &table);
    engine::LayerLockStates locks{};
    (void)engine::engineGetLayerLockStates(workspace, false, &locks);
    std::printf("layers: opened with shown %d %d %d, locked %d %d %d\n", table.shown[0], table.shown[1],
                table.shown[2], locks[0], locks[1], locks[2]);
    if (table.shown[0] != 1 || table.shown[1] != 0 || table.shown[2] != 1)
      fail("the stored view state does not hide Dimensions alone");
    if (locks[2] != 1 || locks[1] != 0) fail("the stored view state does not lock Notes alone");
    const QRect area = drawingArea(widget);
    const QImage atOpen = smoke::grab("layers_opened");
    const QRect opened = smoke::darkBox(atOpen, area);
    // Notes hidden: its line, the lowest of the carton's drawing, goes.
    if (!clickEye(view, 2)) fail("the dialog has no row for Notes");
    smoke::settle(20);
    const QImage withoutNotes = smoke::grab("layers_notes_hidden");
    const QRect hidden = smoke::darkBox(withoutNotes, area);
    // Dimensions shown: its frame lies lower and further left than the rest.
    if (!clickEye(view, 1)) fail("the dialog has no row for Dimensions");
    smoke::settle(20);
    const QImage withFrame = smoke::grab("layers_dimensions_shown");
    const QRect framed = smoke::darkBox(withFrame, area);
    std::printf("layers: drawn boxes opened (%d,%d)-(%d,%d), Notes hidden (%d,%d)-(%d,%d), "
                "Dimensions shown (%d,%d)-(%d,%d)\n",
                opened.left(), opened.top(), opened.right(), opened.bottom(), hidden.left(), hidden.top(),
                hidden.right(), hidden.bottom(), framed.left(), framed.top(), framed.right(), framed.bottom());
    if (opened.isNull() || hidden.isNull() || framed.isNull()) {
      fail("the view shows no lines");
    } else {
      // Notes is the lowest line: without it the drawing ends higher.
      if (hidden.bottom() >= opened.bottom() - 3) fail("hiding Notes left its line on the view");
      const double before = leftEdgeShare(atOpen, opened), after = leftEdgeShare(withFrame, framed);
      std::printf("layers: left edge dark %.2f at the open, %.2f with Dimensions\n", before, after);
      if (before > 0.8) fail("the frame of Dimensions was on the view at the open");
      if (after < 0.95) fail("showing Dimensions in the dialog did not bring its frame");
    }
    (void)engine::engineGetLayerTable(workspace, view->GetPlotContext(), &table);
    if (table.shown[1] != 1 || table.shown[2] != 0) fail("the dialog's eye clicks did not reach the layer table");
  }
  app.m_pMainWnd->DestroyWindow();
  pal_test::pump();
  app.ExitInstance();
  return smoke::failures().count == 0 ? 0 : 1;
}
