// A scripted session in the real window, as a new user has it: started under
// a virtual X server with a copy of the sample design, the menu bar shows the
// design's menu titles, drawn; each menu opens and draws its entries; each
// toolbar button shows a picture, and pressing each one that is enabled
// leaves the design in the view; the print and layers buttons open their
// dialogs; a design without grain or side asks for them. Every dialog the
// session opens is shown on the screen and must show the controls of its
// template, drawn inside it. Screenshots of the menus and dialogs are written
// into the folder the first argument names, for a look by eye. The pictures
// are the X server's own (its root window's pixels), not the toolkit's grab.
// Checks count dark (text) and black pixels in a region and never compare
// exact pixels. Answers 0 on success.
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "pal/qt_print/print_setup.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/x_screen.h"
#include "pal/qt_wnd/modal.h"
#include "pal/resources/resource_chain.h"
#include "testkit/sample_designs.h"
#include "tests/ui/smoke/smoke_app.h"

namespace {

using smoke::SmokeApp;
using smoke::registerTemplates;

int failures = 0;
std::string shotFolder;

void fail(const std::string& what) {
  std::fprintf(stderr, "session: %s\n", what.c_str());
  ++failures;
}

// Events and paints settle: a few rounds of the loop with short waits, so
// that the X server has mapped, exposed and drawn what was shown.
void settle(int rounds = 8) {
  for (int i = 0; i < rounds; ++i) {
    pal_test::pump();
    QThread::msleep(15);
  }
}

void waitExposed(QWidget* widget) {
  for (int i = 0; i < 100; ++i) {
    QWindow* window = widget->window()->windowHandle();
    if (window != nullptr && window->isExposed()) break;
    pal_test::pump();
    QThread::msleep(10);
  }
  settle();
}

QImage grab(const std::string& name) {
  QImage shot = pal_test::grabXServerScreen();
  if (shot.isNull()) {
    fail("the X server gives no picture of the screen" + (name.empty() ? std::string() : " for " + name));
    return shot;
  }
  if (!name.empty()) shot.save(QString::fromStdString(shotFolder + "/" + name + ".png"));
  return shot;
}

QRect screenRect(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

int darkPixels(const QImage& shot, const QRect& area) {
  int dark = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) < 110) ++dark;
  return dark;
}

// Pixels of pure black: a window the server shows unpainted.
int blackPixels(const QImage& shot, const QRect& area) {
  int black = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shot.rect().contains(x, y) && (shot.pixel(x, y) & 0xFFFFFF) == 0) ++black;
  return black;
}

int lightPixels(const QImage& shot, const QRect& area) {
  int light = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) > 180) ++light;
  return light;
}

// A window the server shows painted: mostly light, not a black box.
void checkPainted(const QImage& shot, const QRect& area, const std::string& name) {
  const int pixels = area.width() * area.height();
  if (blackPixels(shot, area) > pixels / 4) fail(name + " is black on the screen");
  if (lightPixels(shot, area) < pixels / 2) fail(name + " is not painted");
}

std::string withoutMnemonic(std::string text) {
  for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at)) text.erase(at, 1);
  return text;
}

// The dialog as its modal loop shows it on the screen: each control of its
// template is there and visible (unless its set-up hides it), and the
// dialog's area is painted (mostly light) with drawn text. Answers the end
// code the session gives the dialog.
std::set<UINT> dialogsSeen;
INT_PTR checkShownDialog(pal::ModalRequest& request) {
  CDialog* dialog = request.dialog;
  const UINT id = request.templateId;
  dialogsSeen.insert(id);
  auto* widget = static_cast<QWidget*>(dialog->nativeWidget());
  waitExposed(widget);
  const std::string name = "dialog_" + std::to_string(id);
  const QImage shot = grab(name);
  const QRect area = screenRect(widget);
  const std::string title = dialog->GetWindowText();
  std::printf("session: dialog %u \"%s\" %dx%d at (%d,%d), %d dark pixels\n", id, title.c_str(), area.width(),
              area.height(), area.left(), area.top(), darkPixels(shot, area));
  if (title.empty() || title == "Zoreza") fail(name + " has no caption of its own");
  if (area.width() == 800 && area.height() == 600) fail(name + " has the size of an empty window");
  int controls = 0;
  if (auto* chooser = dynamic_cast<pal::CPrintDialog*>(dialog)) {
    // The printer chooser is the window system's own dialog; a machine
    // without printers offers none, so the session picks one for it.
    for (QWidget* child : widget->findChildren<QWidget*>())
      if (child->isVisible()) ++controls;
    if (controls < 4) fail(name + " shows fewer than four controls");
    checkPainted(shot, area, name);
    chooser->SelectPrinter("Session printer");
    return IDOK;
  }
  if (const pal::res::DialogTemplate* dialogTemplate = pal::res::findDialog(id)) {
    for (const pal::res::DialogControl& statement : dialogTemplate->controls) {
      const UINT controlId = statement.id & 0xFFFF;
      if (controlId == 0 || controlId == 0xFFFF) continue;
      CWnd* control = dialog->GetDlgItem(controlId);
      if (control == nullptr) {
        fail(name + " lacks control " + std::to_string(controlId));
        continue;
      }
      const bool shownByTemplate =
          (pal::templateControlClass(statement.kind, statement.className, statement.style).style & WS_VISIBLE) != 0;
      if (!control->IsWindowVisible()) {
        // The dialog's own set-up may hide a control for its state.
        if (shownByTemplate) std::printf("session: %s hides control %u\n", name.c_str(), controlId);
        continue;
      }
      ++controls;
      auto* controlWidget = static_cast<QWidget*>(control->nativeWidget());
      if (controlWidget != nullptr && !area.contains(screenRect(controlWidget).center()))
        fail(name + " shows control " + std::to_string(controlId) + " outside it");
    }
  } else {
    fail(name + " has no template");
  }
  if (controls == 0) fail(name + " shows no control");
  if (darkPixels(shot, area) < 150) fail(name + " shows no text");
  checkPainted(shot, area, name);
  return IDCANCEL;
}

// Runs the dialog in the platform's own modal loop, as the program does; once
// the loop shows it, it is looked at and ended.
INT_PTR showDialog(pal::ModalRequest& request) {
  CDialog* dialog = request.dialog;
  QTimer::singleShot(0, [&request, dialog] {
    const INT_PTR code = checkShownDialog(request);
    dialog->EndDialog(static_cast<int>(code));
  });
  pal::ModalHandler session = pal::setModalHandler(nullptr);
  const INT_PTR result = pal::runModal(request);
  (void)pal::setModalHandler(std::move(session));
  return result;
}

INT_PTR answer(pal::ModalRequest& request) {
  switch (request.kind) {
    case pal::ModalKind::Dialog:
      return showDialog(request);
    case pal::ModalKind::MessageBox:
      std::printf("session: answered a box: %s\n", request.text.c_str());
      // A new user's profile is empty, but the installation is there: its
      // registry key names the shared defaults (the measure tool asks).
      if (request.text.rfind("Unable to open registry key", 0) == 0) fail("the installation's registry is not found");
      return IDOK;
    case pal::ModalKind::FileDialog:
      return IDCANCEL;
  }
  return IDCANCEL;
}

QMainWindow* mainWindowOf(CWnd* frame) {
  auto* widget = static_cast<QWidget*>(frame->nativeWidget());
  return widget ? qobject_cast<QMainWindow*>(widget->window()) : nullptr;
}

// The menu bar shows the design's menu titles, drawn, and each menu opens
// with its entries drawn.
void checkMenus(QMainWindow* window) {
  QMenuBar* bar = window->findChild<QMenuBar*>();
  if (bar == nullptr || !bar->isVisible()) return fail("no menu bar shows");
  std::vector<std::string> titles;
  for (QAction* action : bar->actions())
    if (action->isVisible() && !action->isSeparator()) titles.push_back(withoutMnemonic(action->text().toStdString()));
  const std::vector<std::string> expected{"File", "View", "Options", "Info", "Window", "Help"};
  if (titles != expected) {
    std::string shown;
    for (const auto& title : titles) shown += " " + title;
    fail("the menu bar shows" + shown);
  }
  const QImage shot = grab("menubar");
  if (darkPixels(shot, screenRect(bar)) < 60) fail("the menu bar's titles are not drawn");
  for (QAction* action : bar->actions()) {
    QMenu* menu = action->menu();
    if (menu == nullptr || !action->isVisible()) continue;
    const std::string title = withoutMnemonic(action->text().toStdString());
    bar->setActiveAction(action);
    waitExposed(menu);
    if (!menu->isVisible()) {
      fail("the " + title + " menu does not open");
      continue;
    }
    int entries = 0, enabled = 0;
    for (QAction* entry : menu->actions()) {
      if (!entry->isVisible() || entry->isSeparator()) continue;
      ++entries;
      if (entry->isEnabled()) ++enabled;
    }
    const QImage menuShot = grab("menu_" + title);
    const int dark = darkPixels(menuShot, screenRect(menu));
    std::printf("session: menu %s: %d entries (%d enabled), %d dark pixels\n", title.c_str(), entries, enabled, dark);
    if (entries == 0) fail("the " + title + " menu is empty");
    if (dark < enabled * 20) fail("the " + title + " menu's entries are not drawn");
    checkPainted(menuShot, screenRect(menu), "the " + title + " menu");
    menu->hide();
    settle(3);
  }
  bar->setActiveAction(nullptr);
  settle(3);
}

void collectToolbars(CWnd* parent, std::vector<CMFCToolBar*>& bars) {
  for (CWnd* child = parent->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
    if (auto* bar = dynamic_cast<CMFCToolBar*>(child); bar != nullptr && dynamic_cast<CMFCMenuBar*>(child) == nullptr)
      bars.push_back(bar);
    collectToolbars(child, bars);
  }
}

// A button's tip, shown where the cursor would rest on it, is painted with
// its text.
void checkTip(QToolButton* button, const QString& tip) {
  QToolTip::showText(button->mapToGlobal(QPoint(button->width() / 2, button->height())), tip, button);
  QWidget* label = nullptr;
  for (int i = 0; i < 100 && label == nullptr; ++i) {
    settle(1);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->inherits("QTipLabel")) label = top;
  }
  if (label == nullptr) return fail("the tip " + tip.toStdString() + " does not show");
  waitExposed(label);
  const QImage shot = grab("tooltip");
  const QRect area = screenRect(label);
  std::printf("session: tip \"%s\" %dx%d, %d dark pixels\n", tip.toStdString().c_str(), area.width(),
              area.height(), darkPixels(shot, area));
  checkPainted(shot, area, "the tip " + tip.toStdString());
  if (darkPixels(shot, area) < 20) fail("the tip " + tip.toStdString() + " shows no text");
  QToolTip::hideText();
  settle(3);
}

// Commands a press must not reach in a session: they would end it.
bool endsSession(UINT id) { return id == 57665 || id == 57602 || id == 57603 || id == 57604 || id == 57666; }

// Each shown toolbar button has a picture; pressing each enabled one (the
// drop-down buttons open their menus) leaves the program running.
std::set<UINT> checkToolbars(CWnd* frame) {
  std::vector<CMFCToolBar*> bars;
  collectToolbars(frame, bars);
  std::set<UINT> pressed;
  int shown = 0;
  for (CMFCToolBar* bar : bars) {
    auto* toolbar = qobject_cast<QToolBar*>(static_cast<QWidget*>(bar->nativeWidget()));
    if (toolbar == nullptr || !toolbar->isVisible()) continue;
    std::printf("session: toolbar %u with %d buttons\n", bar->GetDlgCtrlID(), bar->GetCount());
    const QList<QAction*> actions = toolbar->actions();
    for (int i = 0; i < bar->GetCount() && i < actions.size(); ++i) {
      const UINT id = bar->GetItemID(i);
      auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(actions[i]));
      if (id == 0 || button == nullptr || !button->isVisible()) continue;
      ++shown;
      const std::string tip = actions[i]->toolTip().toStdString();
      if (actions[i]->icon().isNull()) fail("toolbar button " + std::to_string(id) + " (" + tip + ") has no picture");
      if (tip.empty()) fail("toolbar button " + std::to_string(id) + " has no tooltip");
      if (shown == 1 && !tip.empty()) checkTip(button, actions[i]->toolTip());
      if (!button->isEnabled() || endsSession(id)) continue;
      std::printf("session: pressing %u (%s)\n", id, tip.c_str());
      if (button->menu() != nullptr) {
        button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
        waitExposed(button->menu());
        if (!button->menu()->isVisible()) fail("toolbar button " + std::to_string(id) + " drops down no menu");
        button->menu()->hide();
      } else {
        button->click();
      }
      pressed.insert(id);
      settle(4);
    }
  }
  std::printf("session: %d toolbar buttons shown, %zu pressed\n", shown, pressed.size());
  if (shown < 10) fail("fewer than ten toolbar buttons show");
  return pressed;
}

QWidget* activeViewWidget(CMDIFrameWnd* frame) {
  CFrameWnd* child = frame->GetActiveFrame();
  CView* view = child && child != frame ? child->GetActiveView() : nullptr;
  return view ? static_cast<QWidget*>(view->nativeWidget()) : nullptr;
}

void checkDesignShows(CMDIFrameWnd* frame, const std::string& when) {
  QWidget* widget = activeViewWidget(frame);
  if (widget == nullptr || !widget->isVisible()) return fail("no visible view " + when);
  settle();
  const QImage shot = grab("view_" + when);
  const int dark = darkPixels(shot, screenRect(widget));
  std::printf("session: view %s: %d dark pixels\n", when.c_str(), dark);
  if (dark < 200) fail("the design's lines are not visible " + when);
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  shotFolder = argc > 1 ? argv[1] : "session_shots";
  QDir().mkpath(QString::fromStdString(shotFolder));
  const std::string sample = shotFolder + "/carton.xrq";
  const std::string withoutGrain = shotFolder + "/nograin.xrq";
  if (!writeFile(sample, testkit::writeSampleCarton()) ||
      !writeFile(withoutGrain, testkit::writeCartonWithoutSideAndGrain())) {
    std::fprintf(stderr, "session: cannot write the designs into %s\n", shotFolder.c_str());
    return 1;
  }
  SmokeApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  app.m_start.files.push_back(sample);
  app.SetTemplateRegistrar(&registerTemplates);
  pal::setModalHandler(&answer);
  if (!app.InitInstance()) {
    app.ExitInstance();
    std::fprintf(stderr, "session: the application did not start\n");
    return 1;
  }
  auto* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
  QMainWindow* window = frame ? mainWindowOf(frame) : nullptr;
  if (window == nullptr) {
    std::fprintf(stderr, "session: no main window\n");
    return 1;
  }
  waitExposed(window);
  checkDesignShows(frame, "at_start");
  checkMenus(window);
  const std::set<UINT> pressed = checkToolbars(frame);
  settle();
  if (pressed.count(57607) == 0) fail("the print button was not pressed");
  if (dialogsSeen.count(9) == 0) fail("the print button did not open the print dialog");
  checkDesignShows(frame, "after_buttons");

  (void)app.OpenDocumentFile(withoutGrain.c_str());
  settle();
  if (dialogsSeen.count(473) == 0) fail("a design without grain or side did not ask for them");
  checkDesignShows(frame, "without_grain");

  std::string seen;
  for (UINT id : dialogsSeen) seen += " " + std::to_string(id);
  std::printf("session: dialogs seen:%s; screenshots in %s\n", seen.c_str(), shotFolder.c_str());
  pal::setModalHandler(nullptr);
  app.m_pMainWnd->DestroyWindow();
  pal_test::pump();
  app.ExitInstance();
  return failures == 0 ? 0 : 1;
}
