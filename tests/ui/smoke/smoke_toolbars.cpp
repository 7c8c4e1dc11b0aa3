// The frame's toolbars in the real window, as a new user meets them: the
// menu of bars (a right click on a bar) names every entry once; the grain
// button's menu names the grain in its first entry; a toolbar
// closed from that menu is hidden, not destroyed; the design's window going
// keeps the layout with that bar hidden, and the design opened again shows
// the layout as it was left, the hidden bar coming back docked when asked.
// Screenshots go into the folder the first argument names. Answers 0 on
// success.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "pal/qt_wnd/modal.h"
#include "pal/registry.h"
#include "pal/win_error.h"
#include "platform/strings.h"
#include "tests/ui/smoke/smoke_app.h"
#include "tests/ui/smoke/smoke_screen.h"
#include "ui/app/main_frame.h"
#include "ui/controls/drop_down_toolbar.h"

namespace {

using smoke::fail;

constexpr UINT kViewBar = 25401;

// The frame's menu of bars, shown as a right click shows it; every entry
// has a name and no name is there twice. Answers the entry of that name.
QAction* barEntry(QMainWindow* window, const QString& name, const std::string& shot) {
  QMenu* menu = window->createPopupMenu();
  if (menu == nullptr) {
    fail("the frame has no menu of bars");
    return nullptr;
  }
  menu->popup(window->mapToGlobal(QPoint(400, 40)));
  smoke::waitExposed(menu);
  (void)smoke::grab(shot);
  std::map<QString, int> names;
  QAction* found = nullptr;
  for (QAction* entry : menu->actions()) {
    if (entry->isSeparator()) continue;
    if (entry->text().trimmed().isEmpty()) {
      fail("the menu of bars has an entry without a name");
      continue;
    }
    if (++names[entry->text()] == 2) fail("the menu of bars lists " + entry->text().toStdString() + " twice");
    if (entry->text() == name) found = entry;
  }
  menu->hide();
  smoke::settle(3);
  if (found == nullptr) fail("the menu of bars has no entry " + name.toStdString());
  return found;
}

// The shown flag the saved design layout holds for the bar; -1 without one.
long savedShown(UINT id) {
  pal::HKEY key = nullptr;
  if (pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan\\Trevan Zoreza\\Toolbars\\Toolbars Design", 0,
                        pal::KEY_READ, &key) != pal::ERROR_SUCCESS)
    return -1;
  DWORD value = 0, size = sizeof value, type = 0;
  const bool read = pal::RegQueryValueEx(key, platform::utf8ToWide(std::to_string(id).c_str()), &type, reinterpret_cast<BYTE*>(&value), &size) ==
                        pal::ERROR_SUCCESS &&
                    type == pal::REG_DWORD;
  pal::RegCloseKey(key);
  return read ? static_cast<long>(value) : -1;
}

QToolBar* barWidget(CMainFrame* frame, UINT id);

// The design bar's grain button drops its menu down: the first entry names
// the design's grain as the menu's other entries do, in a few words.
void checkGrainMenu(CMainFrame* frame) {
  QToolBar* bar = barWidget(frame, 25410);
  QMenu* menu = nullptr;
  for (QToolButton* button : bar != nullptr ? bar->findChildren<QToolButton*>() : QList<QToolButton*>{})
    if (button->isVisible() && button->menu() != nullptr) menu = button->menu();
  if (menu == nullptr) return fail("the design bar has no grain menu");
  menu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
  smoke::waitExposed(menu);
  (void)smoke::grab("toolbars_grain_menu");
  const QString first = menu->actions().isEmpty() ? QString() : menu->actions().front()->text();
  std::printf("toolbars: the grain menu's first entry: %s\n", first.toStdString().c_str());
  if (first != "Grain runs vertically" && first != "Grain runs horizontally")
    fail("the grain menu's first entry is " + first.toStdString());
  menu->hide();
  smoke::settle(3);
}

// Undo and Redo have nothing to undo in a viewer: their buttons are shown
// disabled, and the Help menu's about box is there to open.
void checkViewerButtons(CMainFrame* frame, QMainWindow* window) {
  CTrevalnixToolBar* bar = frame->FindToolbar(25410);
  int seen = 0;
  for (int i = 0; bar != nullptr && i < bar->GetCount(); ++i) {
    const UINT id = bar->GetItemID(i);
    if (id != 57643 && id != 57644) continue;
    ++seen;
    if ((bar->GetButtonStyle(i) & TBBS_DISABLED) == 0)
      fail("the design bar's button " + std::to_string(id) + " is enabled with nothing to undo");
  }
  if (seen != 2) fail("the design bar does not show Undo and Redo");
  QMenuBar* menus = window->findChild<QMenuBar*>();
  QMenu* help = nullptr;
  for (QAction* action : menus != nullptr ? menus->actions() : QList<QAction*>{})
    if (action->text().remove('&') == "Help") help = action->menu();
  if (help == nullptr) return fail("no Help menu");
  menus->setActiveAction(help->menuAction());
  smoke::waitExposed(help);
  (void)smoke::grab("toolbars_help_menu");
  bool about = false;
  for (QAction* entry : help->actions())
    if (entry->text().remove('&').startsWith("About")) about = entry->isEnabled();
  help->hide();
  menus->setActiveAction(nullptr);
  smoke::settle(3);
  if (!about) fail("Help > About is missing or disabled");
}

// The View bar's More button (a quick click runs its command) drops its
// choices down in a window of their own, and they close again.
void checkMoreButton(CMainFrame* frame) {
  CTrevalnixToolBar* bar = frame->FindToolbar(kViewBar);
  const int index = bar != nullptr ? bar->CommandToIndex(7873) : -1;
  auto* more = dynamic_cast<CTrevalnixDropDownToolbarButton*>(index >= 0 ? bar->GetButton(index) : nullptr);
  if (more == nullptr) return fail("the View bar has no More button");
  const auto shownWindows = [] {
    int count = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) count += top->isVisible() ? 1 : 0;
    return count;
  };
  const int before = shownWindows();
  (void)frame->SendMessage(WM_COMMAND, 7873, 0);
  smoke::settle();
  (void)smoke::grab("toolbars_more");
  if (!more->ChoicesShown() || shownWindows() <= before) return fail("More shows no choices");
  more->CloseChoices();
  smoke::settle();
  if (more->ChoicesShown()) fail("the More choices stay open");
}

QToolBar* barWidget(CMainFrame* frame, UINT id) {
  CTrevalnixToolBar* bar = frame->FindToolbar(id);
  return bar != nullptr && IsWindow(bar->GetSafeHwnd()) ? qobject_cast<QToolBar*>(smoke::widgetOf(bar)) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  smoke::failures().tag = "toolbars";
  smoke::shotFolder() = argc > 1 ? argv[1] : ".";
  // A new user: no layout kept from an earlier run.
  if (const char* home = std::getenv("XDG_CONFIG_HOME"); home != nullptr && *home != '\0')
    std::filesystem::remove_all(std::filesystem::path(home) / "zoreza");
  smoke::SmokeApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  app.m_start.files.emplace_back(ZOREZA_SAMPLE_FILE);
  app.SetTemplateRegistrar(&smoke::registerTemplates);
  pal::setModalHandler([](pal::ModalRequest& request) -> INT_PTR {
    std::printf("toolbars: answered a box: %s\n", request.text.c_str());
    return IDOK;
  });
  if (!app.InitInstance()) {
    app.ExitInstance();
    std::fprintf(stderr, "toolbars: the application did not start\n");
    return 1;
  }
  auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  auto* window = frame != nullptr ? qobject_cast<QMainWindow*>(smoke::widgetOf(frame)) : nullptr;
  if (window == nullptr || smoke::activeView(frame) == nullptr || barWidget(frame, kViewBar) == nullptr) {
    fail("the design did not open with the View toolbar");
  } else {
    smoke::waitExposed(window);
    checkGrainMenu(frame);
    checkViewerButtons(frame, window);
    checkMoreButton(frame);
    QAction* view = barEntry(window, "View", "toolbars_menu");
    if (view != nullptr && barWidget(frame, kViewBar)->isVisible()) {
      view->trigger();
      smoke::settle();
      QToolBar* bar = barWidget(frame, kViewBar);
      if (bar == nullptr) fail("closing the View toolbar from the menu destroyed it");
      else if (bar->isVisible()) fail("the View toolbar closed from the menu still shows");
    }
    // The design's window goes (as it does at exit) and the design opens again.
    app.CloseAllDocuments(FALSE);
    smoke::settle();
    std::printf("toolbars: the kept layout shows the View toolbar: %ld\n", savedShown(kViewBar));
    if (savedShown(kViewBar) != 0) fail("the kept layout does not have the View toolbar hidden");
    (void)app.OpenDocumentFile(ZOREZA_SAMPLE_FILE);
    smoke::settle();
    QToolBar* bar = barWidget(frame, kViewBar);
    if (smoke::activeView(frame) == nullptr || bar == nullptr) {
      fail("the design did not open again with its toolbars");
    } else {
      (void)smoke::grab("toolbars_reopened");
      if (bar->isVisible()) fail("the View toolbar hidden before came back");
      if (QAction* again = barEntry(window, "View", "toolbars_menu_again")) again->trigger();
      smoke::settle();
      (void)smoke::grab("toolbars_view_shown");
      if (!bar->isVisible()) fail("the View toolbar does not show when asked");
      else if (bar->isWindow()) fail("the View toolbar shows afloat, not docked where it was");
    }
  }
  pal::setModalHandler(nullptr);
  app.m_pMainWnd->DestroyWindow();
  pal_test::pump();
  app.ExitInstance();
  return smoke::failures().count == 0 ? 0 : 1;
}
