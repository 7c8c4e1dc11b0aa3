// The canvas window in the real window, as a new user has it: started under
// a virtual X server with the sample canvas, the view comes up fitted (the
// sheet with its edge inside the view); the View menu's zooms, pan and
// redraw and the Options menu's entries are enabled; picking a part in the
// parts tree marks it in the view; Window > New Window of a design opens
// fitted. Screenshots go into the folder the first argument names. Answers
// 0 on success.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTreeWidget>
#include <cstdio>
#include <set>
#include <vector>
#include <string>

#include "frontend/part_entries.h"
#include "frontend/view_entries.h"
#include "pal/qt_wnd/modal.h"
#include "tests/ui/smoke/smoke_app.h"
#include "tests/ui/smoke/smoke_screen.h"
#include "ui/views/canvas_control_bar.h"

namespace {

using smoke::fail;

bool inked(QRgb p) { return qGray(p) < 200 || qRed(p) != qGreen(p) || qGreen(p) != qBlue(p); }

// The view's client area on the screen.
QRect clientOnScreen(CView* view) {
  CRect client;
  view->GetClientRect(&client);
  return QRect(smoke::widgetOf(view)->mapToGlobal(QPoint(0, 0)), QSize(client.Width(), client.Height()));
}

// The design's extents lie inside the view with room on every side, and
// nothing drawn (the parts' frames and tabs beside them) leaves the view.
void checkFitted(CView* view, const std::string& what) {
  smoke::settle();
  auto* cad = static_cast<views::CQNView*>(view);
  const QRect area = clientOnScreen(view);
  const QRect drawn = smoke::pixelBox(smoke::grab(what), area, inked);
  engine::BoundingBox box{};
  if (!engine::engineGetViewExtents(cad->GetWorkspace(), cad->GetPlotContext(), &box))
    return fail(what + ": the design has no extents");
  const CCoord low = cad->DesignToDevice(CCoord(box.xmin, box.ymin));
  const CCoord high = cad->DesignToDevice(CCoord(box.xmax, box.ymax));
  const QRect extents = QRect(QPoint(int(low.x), int(high.y)), QPoint(int(high.x), int(low.y)))
                            .translated(area.topLeft());
  std::printf("canvas: %s: extents (%d,%d)-(%d,%d), drawn (%d,%d)-(%d,%d) in the view (%d,%d)-(%d,%d)\n",
              what.c_str(), extents.left(), extents.top(), extents.right(), extents.bottom(), drawn.left(),
              drawn.top(), drawn.right(), drawn.bottom(), area.left(), area.top(), area.right(), area.bottom());
  if (!area.adjusted(3, 3, -3, -3).contains(extents)) fail(what + ": the design is not fitted into the view");
  // What reaches the view's edge is cut off there.
  if (drawn.isNull() || !area.adjusted(1, 1, -1, -1).contains(drawn)) fail(what + ": the drawing leaves the view");
}

std::string withoutMnemonic(std::string text) {
  for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at)) text.erase(at, 1);
  return text;
}

// Opens the menu bar's menu of that title as a user does; null when none.
QMenu* openMenu(QMainWindow* window, const std::string& title) {
  QMenuBar* bar = window->findChild<QMenuBar*>();
  for (QAction* action : bar ? bar->actions() : QList<QAction*>{}) {
    if (withoutMnemonic(action->text().toStdString()) != title || action->menu() == nullptr) continue;
    bar->setActiveAction(action);
    smoke::waitExposed(action->menu());
    return action->menu();
  }
  return nullptr;
}

void checkEnabled(QMainWindow* window, const std::string& title, const std::set<std::string>& entries) {
  QMenu* menu = openMenu(window, title);
  if (menu == nullptr) return fail("no " + title + " menu");
  (void)smoke::grab("canvas_menu_" + title);
  std::set<std::string> found;
  for (QAction* entry : menu->actions()) {
    const std::string text = withoutMnemonic(entry->text().toStdString()).substr(0, entry->text().indexOf('\t'));
    if (!entries.count(text)) continue;
    found.insert(text);
    if (!entry->isEnabled()) fail(title + " > " + text + " is disabled in the canvas");
  }
  for (const std::string& text : entries)
    if (!found.count(text)) fail("the canvas's " + title + " menu has no entry " + text);
  menu->hide();
  window->findChild<QMenuBar*>()->setActiveAction(nullptr);
  smoke::settle(3);
}

void collectToolbars(CWnd* parent, std::vector<CMFCToolBar*>& bars) {
  for (CWnd* child = parent->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
    if (auto* bar = dynamic_cast<CMFCToolBar*>(child); bar != nullptr && dynamic_cast<CMFCMenuBar*>(child) == nullptr)
      bars.push_back(bar);
    collectToolbars(child, bars);
  }
}

// The canvas bar's buttons that would place designs, pictures and texts on
// the canvas, or fit it: this edition changes no canvas, so they are
// disabled.
void checkPlacingDisabled(CMDIFrameWnd* frame) {
  std::vector<CMFCToolBar*> bars;
  collectToolbars(frame, bars);
  int seen = 0;
  for (CMFCToolBar* bar : bars) {
    if (!bar->IsWindowVisible()) continue;
    for (int i = 0; i < bar->GetCount(); ++i) {
      const UINT id = bar->GetItemID(i);
      if (id != 26230 && id != 26231 && id != 26232 && id != 26242) continue;
      ++seen;
      if ((bar->GetButtonStyle(i) & TBBS_DISABLED) == 0)
        fail("the canvas bar's button " + std::to_string(id) + " is enabled and places nothing");
    }
  }
  std::printf("canvas: %d placing buttons shown\n", seen);
}

void click(QWidget* widget, QPoint at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  smoke::settle();
}

// A click on the parts tree's entry of that label marks the part in the view.
void checkPick(CMDIFrameWnd* frame, CView* view, const std::string& label) {
  QTreeWidget* tree = nullptr;
  for (QTreeWidget* candidate : smoke::widgetOf(frame)->findChildren<QTreeWidget*>())
    if (candidate->isVisible()) tree = candidate;
  if (tree == nullptr) return fail("no parts tree shows");
  const QList<QTreeWidgetItem*> items = tree->findItems(QString::fromStdString(label), Qt::MatchRecursive);
  if (items.isEmpty()) return fail("the parts tree has no entry " + label);
  const QRect area = clientOnScreen(view);
  const QImage before = smoke::grab("").copy(area);
  click(tree->viewport(), tree->visualItemRect(items.front()).center());
  const QImage after = smoke::grab("canvas_picked").copy(area);
  int changed = 0;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y)) ++changed;
  int current = 0;
  (void)engine::engineCountLiveParts(static_cast<views::CQNView*>(view)->GetWorkspace(), &current);
  std::printf("canvas: picked %s: part %d current, %d pixels of the view changed\n", label.c_str(), current, changed);
  if (current != 2) fail("picking " + label + " did not make it the current part");
  if (changed < 50) fail("picking " + label + " shows nothing in the view");
}

}  // namespace

int main(int argc, char** argv) {
  smoke::failures().tag = "canvas";
  smoke::shotFolder() = argc > 1 ? argv[1] : ".";
  // The canvas control bar with its parts tree, as the program has it.
  views::InstallCanvasControlBar();
  smoke::SmokeApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  app.m_start.files.emplace_back(ZOREZA_CANVAS_FILE);
  app.SetTemplateRegistrar(&smoke::registerTemplates);
  pal::setModalHandler([](pal::ModalRequest& request) -> INT_PTR {
    std::printf("canvas: answered a box: %s\n", request.text.c_str());
    return IDOK;
  });
  if (!app.InitInstance()) {
    app.ExitInstance();
    std::fprintf(stderr, "canvas: the application did not start\n");
    return 1;
  }
  auto* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
  auto* window = qobject_cast<QMainWindow*>(smoke::widgetOf(frame));
  CView* view = smoke::activeView(frame);
  if (window == nullptr || dynamic_cast<views::CCanvasView*>(view) == nullptr) {
    fail("the canvas did not open in a canvas view");
  } else {
    smoke::waitExposed(smoke::widgetOf(view));
    checkFitted(view, "canvas_at_start");
    checkEnabled(window, "View",
                 {"Zoom to Fit", "Fit with Border", "Zoom Out", "Zoom Window", "Centre-Point Zoom", "Pan/Zoom",
                  "Close-up Window", "Redraw"});
    checkEnabled(window, "Options", {"Units and Format...", "Layers and Overlays...", "Isolation Mode"});
    checkPlacingDisabled(frame);
    checkPick(frame, view, "Tray");

    // A design, and a second window on it.
    (void)app.OpenDocumentFile(ZOREZA_SAMPLE_FILE);
    smoke::settle();
    (void)frame->SendMessage(WM_COMMAND, 57648, 0);
    smoke::settle();
    CView* second = smoke::activeView(frame);
    if (second == nullptr || second == view || dynamic_cast<views::CDesView*>(second) == nullptr)
      fail("Window > New Window opened no second design view");
    else
      checkFitted(second, "canvas_new_window");
  }
  pal::setModalHandler(nullptr);
  app.m_pMainWnd->DestroyWindow();
  pal_test::pump();
  app.ExitInstance();
  return smoke::failures().count == 0 ? 0 : 1;
}
