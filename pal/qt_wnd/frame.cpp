/*
 * Puts frame windows on Qt: each CFrameWnd gets native widgets from createNativeWindow, and Qt
 * events come back as window messages or direct calls. Menu picks are posted as WM_COMMAND and run
 * through OnCmdMsg, from the active child and its view outwards to the application. MDI
 * activation, whether Qt or the program starts it, meets in childActivated and childGone, which
 * share active_, send WM_MDIACTIVATE and swap the menu. Callbacks that may outlive a frame keep
 * its HWND and look the object up again, or hold a pointer that detach() clears.
 */
#include "pal/qt_wnd/frame.h"

#include <algorithm>

#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QHelpEvent>
#include <QPainter>
#include <QTabBar>
#include <QToolTip>
#include <QToolBar>
#include <QVBoxLayout>

#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_wnd/app.h"
#include "pal/qt_wnd/bars.h"
#include "pal/qt_wnd/docview.h"
#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/menu_data.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/qt_wnd/resource_table.h"

namespace pal {

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWndEx, CMDIFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWndEx, CMDIChildWnd)

namespace {

// The client area of a frame: lays out the frame's view when it changes size.
class ClientArea : public QWidget {
 public:
  ClientArea(CFrameWnd* frame, QWidget* parent) : QWidget(parent), frame_(frame) {}
  // After this a late resize from Qt finds no frame and does nothing more than the widget's own
  // handling.
  void detach() { frame_ = nullptr; }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    // Qt can resize the widget while the frame's handle is not valid, so the handle is checked as
    // well as the pointer.
    if (frame_ && IsWindow(frame_->m_hWnd)) frame_->RecalcLayout();
  }

 private:
  CFrameWnd* frame_;
};

// A frame's own window. Its menu of panes and toolbars (the right click on a
// bar) lists the named ones only: a pane without a name (the drop-down
// toolbars, which show from their buttons) has no entry.
class FrameWindow : public Forwarding<QMainWindow> {
 public:
  using Forwarding<QMainWindow>::Forwarding;

 protected:
  QMenu* createPopupMenu() override {
    QMenu* menu = Forwarding<QMainWindow>::createPopupMenu();
    // Qt returns null when the main window has no bars or dock widgets to list.
    if (menu == nullptr) return nullptr;
    // actions() returns a list by value, so removing entries from the menu does not disturb the
    // loop.
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->text().trimmed().isEmpty()) menu->removeAction(action);
    return menu;
  }
};

// Joins ClientArea to the ForwarderBase interface: detach() clears the frame pointer, while
// rebind() leaves it pointing at the frame given on construction.
class ClientAreaForwarder : public ClientArea, public ForwarderBase {
 public:
  using ClientArea::ClientArea;
  void detach() override { ClientArea::detach(); }
  void rebind(CWnd*) override {}
};

// The MDI child's container: closing it closes the child frame.
class ChildSubWindow : public QMdiSubWindow, public ForwarderBase {
 public:
  explicit ChildSubWindow(CMDIChildWnd* child) : child_(child) {}
  void detach() override { child_ = nullptr; }
  // A window of another class gives null here, and closeEvent then only refuses the close.
  void rebind(CWnd* wnd) override { child_ = dynamic_cast<CMDIChildWnd*>(wnd); }

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The event is ignored so that Qt does not close the sub-window by itself. The request goes to
    // the child frame as SC_CLOSE instead, and the sub-window stays open if the frame declines to
    // close.
    e->ignore();
    if (child_) child_->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  }

 private:
  CMDIChildWnd* child_;
};

// Lets an MDI frame paint its area's background and hear of its size changes.
class MdiAreaHooks : public QObject {
 public:
  // Keeps the handle rather than the object: the lookup in eventFilter gives null once the frame
  // is gone, and the filter then passes the event on.
  MdiAreaHooks(HWND frame, QObject* parent) : QObject(parent), frame_(frame) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The two hooks are virtuals of CMDIFrameWndEx, so for a plain CMDIFrameWnd the cast gives
    // null and the area behaves as Qt's own.
    auto* frame = dynamic_cast<CMDIFrameWndEx*>(CWnd::FromHandle(frame_));
    auto* viewport = qobject_cast<QWidget*>(watched);
    if (frame == nullptr || viewport == nullptr) return false;
    if (event->type() == QEvent::Paint) {
      // The frame draws into an off-screen image first. The size is raised to at least 1 by 1, so
      // a viewport of width 0 and height 50 gives a 1 by 50 image.
      RasterDc dc(std::max(viewport->width(), 1), std::max(viewport->height(), 1));
      // Returning false lets Qt paint its own background; the image is dropped.
      if (!frame->OnEraseMDIClientBackground(&dc)) return false;
      QPainter painter(viewport);
      painter.drawImage(0, 0, dc.image());
      // True ends the event here, otherwise the area would paint over the image just drawn.
      return true;
    }
    if (event->type() == QEvent::Resize) {
      auto* resize = static_cast<QResizeEvent*>(event);
      // The first resize carries an invalid old size (-1 by -1), which is reported as 0 by 0. A
      // first resize to 800 by 600 thus calls OnSizeMDIClient with (0,0,0,0) and (0,0,800,600).
      QSize was = resize->oldSize().isValid() ? resize->oldSize() : QSize(0, 0);
      frame->OnSizeMDIClient(CRect(0, 0, was.width(), was.height()),
                             CRect(0, 0, resize->size().width(), resize->size().height()));
    }
    // Resizes are only observed; the area must still receive them to lay out its sub-windows.
    return false;
  }

 private:
  HWND frame_;
};

// The tool tips of the MDI tabs, asked of the frame as each one is shown.
class MdiTabToolTips : public QObject {
 public:
  // Parented to the tab bar, so the filter is deleted together with the bar it watches and tabs_
  // does not dangle.
  MdiTabToolTips(HWND frame, QTabBar* tabs) : QObject(tabs), frame_(frame), tabs_(tabs) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != tabs_ || event->type() != QEvent::ToolTip) return false;
    auto* frame = dynamic_cast<CMDIFrameWndEx*>(CWnd::FromHandle(frame_));
    if (frame == nullptr) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    // tabAt() gives -1 when the pointer is beside the tabs. GetTabToolTip answers that with an
    // empty text, which hides any tip still on show.
    const std::string text = frame->GetTabToolTip(tabs_->tabAt(help->pos()));
    if (text.empty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), QString::fromStdString(text), tabs_);
    // Handled even without a text, so that the tab bar does not put up a tip of its own.
    return true;
  }

 private:
  HWND frame_;
  QTabBar* tabs_;
};

}  // namespace

// Fills a Qt menu from a menu tree; commands go to the frame as WM_COMMAND and
// each popup asks the frame for its items' states before it opens.
void fillQtMenu(QWidget* target, MenuData* menu, CFrameWnd* frame) {
  for (size_t i = 0; i < menu->items.size(); ++i) {
    MenuData::Item& item = menu->items[i];
    QString text = QString::fromStdString(item.text).replace('\t', "\t");
    // A separator is added only to a QMenu; on a menu bar it is skipped.
    if (item.flags & MF_SEPARATOR) {
      if (auto* m = qobject_cast<QMenu*>(target)) m->addSeparator();
      continue;
    }
    if (item.popup) {
      auto* sub = new QMenu(text, target);
      MenuData* popup = item.popup.get();
      UINT index = static_cast<UINT>(i);
      // The lambda below takes the handle and not the frame pointer, because the Qt menu can still
      // open after the frame object has gone.
      HWND hwnd = frame->m_hWnd;
      QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, popup, index, hwnd] {
        CWnd* f = CWnd::FromHandle(hwnd);
        // The MenuData is held by raw pointer, so its handle must still resolve to a menu before
        // it is used.
        if (f == nullptr || menuData(popupHandle(popup)) == nullptr) return;
        // Sent, not posted: the frame's WM_INITMENUPOPUP handler has to finish updating the items
        // before the menu is rebuilt from them. The low word of lParam is the popup's position in
        // its parent menu.
        f->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popupHandle(popup)), MAKELPARAM(static_cast<WORD>(index), 0));
        // The rebuild shows the states, texts and items the update has just written to the tree;
        // the entries made earlier would be out of date.
        sub->clear();
        fillQtMenu(sub, popup, dynamic_cast<CFrameWnd*>(f));
      });
      // Items exist before the first show, so that keyboard navigation finds them.
      fillQtMenu(sub, popup, frame);
      if (auto* bar = qobject_cast<QMenuBar*>(target)) {
        bar->addMenu(sub);
      } else if (auto* m = qobject_cast<QMenu*>(target)) {
        m->addMenu(sub);
      }
      continue;
    }
    auto* action = new QAction(text, target);
    // Only the part before the first newline is the status text: "Open a file\nOpen" gives "Open a
    // file". Without a newline find() returns npos and the whole string is kept.
    if (std::string prompt; LoadStringResource(item.id, prompt))
      action->setStatusTip(QString::fromStdString(prompt.substr(0, prompt.find('\n'))));
    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    // An action must be checkable before setChecked() takes effect. An item without a check mark
    // is left non-checkable, and it becomes checkable when a later rebuild finds MF_CHECKED.
    action->setCheckable((item.flags & MF_CHECKED) != 0);
    action->setChecked((item.flags & MF_CHECKED) != 0);
    UINT id = item.id;
    HWND hwnd = frame->m_hWnd;
    // Posted, so the command runs from the message loop after Qt has finished with the menu, not
    // inside the action's signal.
    QObject::connect(action, &QAction::triggered, action, [hwnd, id] { PostMessage(hwnd, WM_COMMAND, id, 0); });
    target->addAction(action);
  }
}


// The number is assigned at run time from the name, so it cannot be a case label in a switch.
const UINT AFX_WM_ON_GET_TAB_TOOLTIP = RegisterWindowMessage("AFX_WM_ON_GET_TAB_TOOLTIP");

// Rebuilds the whole bar. A null or unknown menu handle leaves it empty.
void buildQtMenuBar(QMenuBar* bar, HMENU hMenu, CFrameWnd* frame) {
  bar->clear();
  if (MenuData* menu = menuData(hMenu)) fillQtMenu(bar, menu, frame);
}

// A frame with a menu bar pane shows its menu there; a plain frame in its
// window's own menu bar.
void showFrameMenu(CWnd* wnd) {
  auto* frame = dynamic_cast<CFrameWnd*>(wnd);
  if (frame == nullptr || frame->impl() == nullptr) return;
  // The caller sets impl()->menu first; this function only displays it.
  const HMENU menu = frame->impl()->menu;
  for (CBasePane* pane : frame->panes())
    if (auto* bar = dynamic_cast<CMFCMenuBar*>(pane); bar != nullptr && IsWindow(bar->m_hWnd)) {
      // The bar is told whether this is the frame's default menu or one lent by an active child.
      bar->CreateFromMenu(menu, menu == frame->m_hMenuDefault, FALSE);
      return;
    }
  auto* main = qobject_cast<QMainWindow*>(frame->impl()->widget.data());
  if (main == nullptr) return;
  buildQtMenuBar(main->menuBar(), menu, frame);
}

// A null hMenuAlt means going back to the default menu. When the wanted menu is already recorded
// nothing is rebuilt, so callers may repeat the call freely, as childActivated and LoadFrame do.
void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
  if (!m_impl) return;
  const HMENU menu = hMenuAlt != nullptr ? hMenuAlt : m_hMenuDefault;
  if (menu == m_impl->menu) return;
  // Recorded before showFrameMenu, which reads it from here.
  m_impl->menu = menu;
  showFrameMenu(this);
}

// ---- CFrameWnd ----

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_COMMAND_EX_RANGE(0xE800, 0xE8FF, &CFrameWnd::OnBarCheck)
  ON_UPDATE_COMMAND_UI_RANGE(0xE800, 0xE8FF, &CFrameWnd::OnUpdateControlBarMenu)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() {
  // The frame does not own its panes. Those that are still alive lose their pointer back to it, so
  // they cannot reach a deleted frame.
  for (CBasePane* pane : panes_) pane->owner_ = nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  (void)cs;
  return TRUE;
}

void CFrameWnd::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  (void)cs;
  (void)parent;
  // The client area is the central widget, so Qt places it within the space the bars and docks
  // leave free, and its resize event leads to RecalcLayout.
  auto* main = new FrameWindow(this);
  auto* client = new ClientAreaForwarder(this, main);
  main->setCentralWidget(client);
  m_impl->widget = main;
  m_impl->client = client;
}

BOOL CFrameWnd::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nIDMenu, DWORD dwExStyle, CCreateContext* pContext) {
  // Stored before the window is created, so that title updates during creation already find it.
  m_strTitle = lpszWindowName ? lpszWindowName : "";
  if (!CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, 0, pContext)) return FALSE;
  if (nIDMenu != 0) {
    auto menu = std::make_unique<CMenu>();
    if (menu->LoadMenu(nIDMenu)) {
      // m_impl owns the menu, which keeps the bare handle in m_hMenuDefault valid. The handle is
      // copied after the move, through the new owner. A menu that fails to load leaves the frame
      // without one but does not fail the creation.
      m_impl->menuOwner = std::move(menu);
      m_hMenuDefault = m_impl->menuOwner->m_hMenu;
      SetMenu(m_impl->menuOwner.get());
    }
  }
  return TRUE;
}

// The one resource id selects the title string, the menu and the accelerators. The title is the
// string's part before the first newline. The accelerators are loaded only once the window exists.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  std::string title;
  if (LoadStringResource(nIDResource, title)) title = title.substr(0, title.find('\n'));
  if (!Create(nullptr, title.c_str(), dwDefaultStyle, CRect(), pParentWnd, nIDResource, 0, pContext)) return FALSE;
  m_hAccelTable = LoadAccelerators(nIDResource);
  if (dwDefaultStyle & FWS_ADDTOTITLE) OnUpdateFrameTitle(TRUE);
  return TRUE;
}

// The creation context arrives through lpCreateParams, the last argument of CreateEx. Returning -1
// makes the window creation fail, which is how a view that cannot be made stops the frame too.
int CFrameWnd::OnCreate(CREATESTRUCT* cs) {
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  if (!OnCreateClient(cs, context)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* pContext) {
  // Without a context or a view class the frame is simply created empty, and that counts as
  // success.
  if (pContext != nullptr && pContext->m_pNewViewClass != nullptr) return CreateView(pContext) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  // The view class is known only at run time, so the object comes from its runtime class. One that
  // is not a CWnd has no window to clean it up and is deleted here.
  CObject* object = pContext->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CWnd*>(object);
  if (view == nullptr) {
    delete object;
    return nullptr;
  }
  // A failed creation deletes the view (PostNcDestroy).
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext)) return nullptr;
  return view;
}

// Stretches the window with id AFX_IDW_PANE_FIRST, the id CreateView gives by default, over the
// client area. It is called on creation, on WM_SIZE and from the client widget's resize, so it
// must cope with a frame that has no client widget or no view yet.
void CFrameWnd::RecalcLayout(BOOL) {
  if (!m_impl || !m_impl->client) return;
  CRect rc;
  GetClientRect(&rc);
  if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST)) pane->MoveWindow(rc);
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* old = m_pViewActive;
  if (old == pViewNew) return;
  // Set before either view is told, so that GetActiveView() gives the new view inside their
  // handlers. With bNotify FALSE only the pointer changes.
  m_pViewActive = pViewNew;
  if (!bNotify) return;
  if (old != nullptr) old->OnActivateView(FALSE, pViewNew, old);
  // The old view's handler may itself have activated another view. In that case pViewNew is no
  // longer the active one and must not be told that it is.
  if (pViewNew != nullptr && m_pViewActive == pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // -1 means "as fits": a minimised frame is restored, another one is just shown.
  if (nCmdShow == -1) nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
  ShowWindow(nCmdShow);
  // Only a frame without a parent can be the active top-level window; an MDI child is activated
  // through its MDI frame.
  if (GetParent() == nullptr) SetActiveWindow();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  CView* view = nullptr;
  if (GetActiveView() == nullptr) {
    view = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST));
    // Made active without notice, because the view has not had its WM_INITIALUPDATE yet.
    // OnActivateView follows below, once the contents are set up and the frame is shown. If a view
    // was active already, `view` stays null and no such call is made.
    if (view != nullptr) SetActiveView(view, FALSE);
  }
  if (bMakeVisible) {
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    // An initial update runs the views' code, which may close the frame.
    if (!IsWindow(m_hWnd)) return;
    ActivateFrame(-1);
    if (view != nullptr && IsWindow(view->m_hWnd)) view->OnActivateView(TRUE, view, view);
  }
  (void)pDoc;
  OnUpdateFrameTitle(TRUE);
}

// Puts the document in front of the frame's own title: document "a.txt" in a frame titled "Editor"
// gives "a.txt - Editor", and with an empty frame title just "a.txt". Both the argument and the
// FWS_ADDTOTITLE style are needed for this; otherwise the plain title is set.
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  std::string text = m_strTitle;
  if (bAddToTitle && (m_impl->style & FWS_ADDTOTITLE)) {
    CDocument* doc = GetActiveDocument();
    if (doc != nullptr) text = doc->GetTitle() + (text.empty() ? "" : " - " + text);
  }
  SetWindowText(text);
}

// The first status bar among the panes serves as the message bar; null when there is none.
CWnd* CFrameWnd::GetMessageBar() {
  for (CBasePane* pane : panes_) {
    if (dynamic_cast<CMFCStatusBar*>(pane) != nullptr) return pane;
  }
  return nullptr;
}

void CFrameWnd::GetMessageString(UINT nID, std::string& rMessage) const {
  rMessage.clear();
  if (LoadStringResource(nID, rMessage)) rMessage = rMessage.substr(0, rMessage.find('\n'));
}

// The text goes to the status bar pane whose id is ID_SEPARATOR. Without a status bar or such a
// pane it is dropped.
void CFrameWnd::SetMessageText(const std::string& text) {
  if (auto* bar = dynamic_cast<CMFCStatusBar*>(GetMessageBar())) {
    int index = bar->CommandToIndex(ID_SEPARATOR);
    if (index >= 0) bar->SetPaneText(index, text);
  }
}

void CFrameWnd::addPane(CBasePane* pane) {
  // A pane is listed once however often it is added, so that each idle pass updates it once.
  if (std::find(panes_.begin(), panes_.end(), pane) == panes_.end()) panes_.push_back(pane);
}

void CFrameWnd::removePane(CBasePane* pane) { std::erase(panes_, pane); }

CBasePane* CFrameWnd::GetControlBar(UINT nID) const {
  for (CBasePane* pane : panes_) {
    if (pane->GetDlgCtrlID() == nID) return pane;
  }
  return nullptr;
}

void CFrameWnd::ShowControlBar(CBasePane* pBar, BOOL bShow, BOOL bDelay) {
  if (pBar != nullptr) pBar->ShowPane(bShow, bDelay, FALSE);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  // Walks a copy of the list: an update handler may add or remove a pane, which would invalidate
  // iterators into panes_.
  for (CBasePane* pane : std::vector<CBasePane*>(panes_)) {
    if (IsWindow(pane->m_hWnd)) pane->OnUpdateCmdUI(this, TRUE);
  }
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CBasePane* bar = GetControlBar(pCmdUI->m_nID);
  if (bar == nullptr) {
    // An id in the bar range that belongs to no pane here is left to the next handler on the
    // route.
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CBasePane* bar = GetControlBar(nID);
  // FALSE tells the routing that the command was not handled, so others still get their turn.
  if (bar == nullptr) return FALSE;
  ShowControlBar(bar, !bar->IsVisible(), FALSE);
  return TRUE;
}

// View first, then the frame's own map, then the application.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CView* view = GetActiveView(); view != nullptr && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  // A frame inside another frame does not ask the application. Otherwise an MDI child would reach
  // the application's handlers before the MDI frame had tried its own map; the outer frame asks it
  // last.
  return app != nullptr && GetParentFrame() == nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (!IsWindowEnabled()) return FALSE;
  HACCEL accel = GetDefaultAccelerator();
  return accel != nullptr && TranslateAccelerator(m_hWnd, accel, pMsg);
}

LRESULT CFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      RecalcLayout();
      return 0;
    case WM_SETFOCUS:
      // The frame does not keep the focus for itself but passes it on to its active view.
      if (CView* view = GetActiveView(); view != nullptr && IsWindow(view->m_hWnd)) view->SetFocus();
      return 0;
    case WM_SYSCOLORCHANGE:
      SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE);
      return 0;
    case WM_INITMENUPOPUP: {
      // Each command item of the popup takes the state its update handler gives;
      // an item without handlers is enabled only when a command handler exists.
      CMenu* popup = CMenu::FromHandle(reinterpret_cast<HMENU>(wParam));
      if (popup == nullptr) return 0;
      // An update handler may add or remove items around its own (the
      // recent files): the count is read again for every item.
      for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        UINT id = popup->GetMenuItemID(i);
        // Separators have the id 0 and popups report -1; neither has a command to update.
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_nIndexMax = static_cast<UINT>(popup->GetMenuItemCount());
        ui.m_pOther = popup;
        // ModifyMenu replaces the item's text along with its flags, so the present text is kept
        // and written back when the handler sets none.
        std::string before;
        popup->GetMenuString(static_cast<UINT>(i), before, MF_BYPOSITION);
        // The update starts from the item's present state, which stands when nothing on the route
        // changes it.
        ui.enabled = !(popup->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED);
        ui.DoUpdate(this, TRUE);
        // The flags are built anew each time, so an old check mark goes unless the handler sets it
        // again. An enabled, checked item gets MF_ENABLED with MF_CHECKED, which fillQtMenu then
        // turns into a ticked action.
        UINT flags = MF_BYPOSITION | (ui.enabled ? MF_ENABLED : MF_GRAYED) | (ui.check ? MF_CHECKED : MF_UNCHECKED);
        popup->ModifyMenu(static_cast<UINT>(i), flags, id, ui.textSet ? ui.text : before);
      }
      return 0;
    }
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  // Closing the main window ends the whole session: a refusal in SaveAllModified keeps everything
  // open, and only then are the documents closed.
  if (app != nullptr && app->m_pMainWnd == this) {
    if (!app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    if (IsWindow(m_hWnd)) DestroyWindow();
    return;
  }
  if (CDocument* doc = GetActiveDocument()) {
    if (!doc->CanCloseFrame(this)) return;
    // Stays true only when every view of the document sits in this frame. With a second frame on
    // the same document it turns false, and just this window is destroyed while the document stays
    // open; with no other frame the document itself is closed.
    bool onlyFrame = true;
    for (CView* view : doc->views()) onlyFrame = onlyFrame && view->GetParentFrame() == this;
    if (onlyFrame) {
      doc->OnCloseDocument();
      return;
    }
  }
  DestroyWindow();
}

// An MDI child that goes hands the activation on first (its view is told
// that it loses it); then the frame has no active view.
void CFrameWnd::OnDestroy() {
  // For an MDI child this reaches the WM_DESTROY branch of CMDIChildWnd::DefWindowProc and so
  // childGone, which still needs the active view. Clearing the pointer first would lose the view's
  // deactivation.
  Default();
  m_pViewActive = nullptr;
}

void CFrameWnd::OnSysCommand(UINT, LPARAM) { Default(); }

// The frame deletes itself when its window is gone, so it has to be allocated with new, and nobody
// may use the pointer afterwards.
void CFrameWnd::PostNcDestroy() { delete this; }

// ---- MDI frame ----

void CMDIFrameWnd::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  (void)cs;
  (void)parent;
  auto* main = new FrameWindow(this);
  auto* area = new QMdiArea(main);
  main->setCentralWidget(area);
  m_impl->widget = main;
  // The viewport, not the area, counts as the client: it is the widget the sub-windows lie in and
  // the one that gets the background's paint events.
  m_impl->client = area->viewport();
  m_impl->mdiArea = area;
  HWND hwnd = m_hWnd;
  area->viewport()->installEventFilter(new MdiAreaHooks(hwnd, area));
  QObject::connect(area, &QMdiArea::subWindowActivated, area, [hwnd](QMdiSubWindow* sub) {
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(hwnd));
    // Qt also emits the signal with null when no sub-window is active. That is ignored, and
    // active_ keeps the last child until childGone clears it.
    if (frame == nullptr || sub == nullptr) return;
    for (CMDIChildWnd* child : frame->childFrames()) {
      if (child->impl()->sub == sub) frame->childActivated(child);
    }
  });
}

namespace {

// The child frames of an MDI area in the area's order of its sub-windows.
std::vector<CMDIChildWnd*> childFramesOf(QMdiArea* area, QMdiArea::WindowOrder order) {
  std::vector<CMDIChildWnd*> children;
  if (area == nullptr) return children;
  for (QMdiSubWindow* sub : area->subWindowList(order)) {
    // Goes from Qt's sub-window back to the frame object: the inner widget made by
    // CMDIChildWnd::createNativeWindow knows its CWnd. Sub-windows with other contents, and
    // children whose handle is no longer valid, are left out.
    if (auto* fw = dynamic_cast<Forwarding<QWidget>*>(sub->widget())) {
      if (auto* child = dynamic_cast<CMDIChildWnd*>(fw->wnd())) {
        if (IsWindow(child->m_hWnd)) children.push_back(child);
      }
    }
  }
  return children;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_COMMAND_EX_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnMDIWindowCmd)
  ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  QMdiArea* area = m_impl ? m_impl->mdiArea.data() : nullptr;
  // FALSE passes the command on along the route, since tabs cannot be arranged.
  if (area == nullptr || area->viewMode() == QMdiArea::TabbedView) return FALSE;
  // QMdiArea offers a single tiling without a direction, so both tile commands give the same
  // result, and arranging is done as a cascade.
  if (nID == ID_WINDOW_CASCADE) area->cascadeSubWindows();
  else if (nID == ID_WINDOW_ARRANGE) area->cascadeSubWindows();
  else area->tileSubWindows();
  return TRUE;
}

// The arrangements have nothing to arrange while the documents are tabs.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) {
  QMdiArea* area = m_impl ? m_impl->mdiArea.data() : nullptr;
  pCmdUI->Enable(area != nullptr && area->viewMode() != QMdiArea::TabbedView && !childFrames().empty());
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::childFrames() const {
  return childFramesOf(m_impl ? m_impl->mdiArea.data() : nullptr, QMdiArea::CreationOrder);
}

BOOL CMDIFrameWnd::OnWindowNew() {
  CMDIChildWnd* active = MDIGetActive();
  CDocument* doc = active ? active->GetActiveDocument() : nullptr;
  CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
  if (docTemplate == nullptr) return FALSE;
  // The active child is passed along as the frame the new one is modelled on. The new frame shares
  // the document, so both show the same data.
  CFrameWnd* frame = docTemplate->CreateNewFrame(doc, active);
  if (frame == nullptr) return FALSE;
  docTemplate->InitialUpdateFrame(frame, doc, TRUE);
  return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  // active_ can briefly name a child whose window has gone; such a child counts as none, and
  // *pbMaximized is then FALSE.
  CMDIChildWnd* active = active_ != nullptr && IsWindow(active_->m_hWnd) ? active_ : nullptr;
  if (pbMaximized != nullptr) *pbMaximized = active != nullptr && active->IsZoomed();
  return active;
}

// The one place where the active child changes, for Qt's signal as well as for the program's own
// calls. Order: record the new child, tell the old one, tell the new one, then refresh menu and
// title.
void CMDIFrameWnd::childActivated(CMDIChildWnd* child) {
  CMDIChildWnd* old = MDIGetActive();
  if (old == child) return;
  // Set before setActiveSubWindow() below, whose signal leads straight back into this method. The
  // nested call finds old equal to child and returns, which ends the loop.
  active_ = child;
  HWND oldHwnd = old ? old->m_hWnd : nullptr;
  HWND newHwnd = child ? child->m_hWnd : nullptr;
  if (old != nullptr) old->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(oldHwnd), reinterpret_cast<LPARAM>(newHwnd));
  // The old child's handler has run in between, so the new child's handle is checked again before
  // it is used.
  if (child != nullptr && IsWindow(newHwnd)) {
    if (m_impl->mdiArea && child->impl()->sub && m_impl->mdiArea->activeSubWindow() != child->impl()->sub) {
      m_impl->mdiArea->setActiveSubWindow(child->impl()->sub);
    }
    child->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(oldHwnd), reinterpret_cast<LPARAM>(newHwnd));
  }
  // The active document's menu, or the frame's own without one.
  CMDIChildWnd* active = MDIGetActive();
  OnUpdateFrameMenu(active != nullptr ? active->m_hMenuShared : nullptr);
  OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::childGone(CMDIChildWnd* child) {
  if (active_ != child) return;
  // Cleared before the next child is activated, so that childActivated finds no old child and does
  // not deactivate the going one a second time.
  active_ = nullptr;
  // The next child: the one active last before it when the area keeps its
  // activation history, else the first one made.
  QMdiArea* area = m_impl ? m_impl->mdiArea.data() : nullptr;
  std::vector<CMDIChildWnd*> candidates = childFrames();
  if (area != nullptr && area->activationOrder() == QMdiArea::ActivationHistoryOrder) {
    candidates = childFramesOf(area, QMdiArea::ActivationHistoryOrder);
    // Qt lists the most recently activated sub-window last. With A, B and C activated in that
    // order and C closing, the reversed list is C, B, A; C is skipped and B comes next.
    std::reverse(candidates.begin(), candidates.end());
  }
  CMDIChildWnd* next = nullptr;
  for (CMDIChildWnd* other : candidates) {
    // A child that is itself being destroyed is passed over, or it would be activated just before
    // it goes.
    if (other != child && !other->impl()->destroying) {
      next = other;
      break;
    }
  }
  // The going child loses the activation while its views are still there
  // (they keep what they save on deactivation, such as the toolbar layout).
  child->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd),
                     reinterpret_cast<LPARAM>(next != nullptr ? next->m_hWnd : nullptr));
  if (next != nullptr && IsWindow(next->m_hWnd) && !next->impl()->destroying) {
    childActivated(next);
    return;
  }
  // No child is left to take over, so the frame's default menu comes back.
  OnUpdateFrameMenu(nullptr);
  OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  if (auto* child = dynamic_cast<CMDIChildWnd*>(pWndActivate)) childActivated(child);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
  if (pWnd != nullptr) pWnd->ShowWindow(SW_SHOWMAXIMIZED);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
  if (pWnd != nullptr) pWnd->ShowWindow(SW_RESTORE);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<CFrameWnd*>(child) : this;
}

// The active child frame (its view, its document) comes before the frame.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CMDIChildWnd* child = MDIGetActive(); child != nullptr && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
    return TRUE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  // While a modal window is open the frame takes no shortcuts.
  if (!IsWindowEnabled()) return FALSE;
  // The active child's shortcuts win over the frame's. They are translated against the MDI frame's
  // window, so the resulting command starts at the top and finds the child through OnCmdMsg.
  if (CMDIChildWnd* child = MDIGetActive();
      child != nullptr && child->m_hAccelTable != nullptr && TranslateAccelerator(m_hWnd, child->m_hAccelTable, pMsg)) {
    return TRUE;
  }
  HACCEL accel = GetDefaultAccelerator();
  return accel != nullptr && TranslateAccelerator(m_hWnd, accel, pMsg);
}

void CMDIFrameWnd::OnIdleUpdateCmdUI() {
  CFrameWnd::OnIdleUpdateCmdUI();
  // The child frame has panes of its own, which the base call does not cover.
  if (CMDIChildWnd* child = MDIGetActive()) child->OnIdleUpdateCmdUI();
}

// The options are always stored, but they reach the area only if it exists already, so call this
// after the frame has been created.
void CMDIFrameWndEx::EnableMDITabsEx(const CMDITabInfo& params) {
  tabs_ = true;
  tabInfo_ = params;
  if (m_impl && m_impl->mdiArea) {
    QMdiArea* area = m_impl->mdiArea;
    // The view mode comes first: QMdiArea creates its tab bar when it switches to tabs, and the
    // search for it below relies on that.
    area->setViewMode(QMdiArea::TabbedView);
    area->setTabsClosable(params.m_bActiveTabCloseButton != 0);
    area->setTabsMovable(params.m_bEnableTabSwap != 0);
    area->setTabPosition(params.m_tabLocation == 0 ? QTabWidget::North : QTabWidget::South);
    // The property marks a tab bar that already has the filter, so repeated calls do not install a
    // second one.
    if (auto* tabs = area->findChild<QTabBar*>(); tabs != nullptr && tabs->property("palTabTips").isNull()) {
      tabs->setProperty("palTabTips", true);
      tabs->installEventFilter(new MdiTabToolTips(m_hWnd, tabs));
    }
  }
}

// Only sets the area's activation order; childGone reads it back to choose the child that follows
// a closed one. Without an area the call has no effect.
void CMDIFrameWndEx::EnableMDITabLastActiveActivation(BOOL enable) {
  if (m_impl && m_impl->mdiArea)
    m_impl->mdiArea->setActivationOrder(enable ? QMdiArea::ActivationHistoryOrder : QMdiArea::CreationOrder);
}

// The tab index is used directly as an index into childFrames(), so the two orders have to agree.
// The message is sent synchronously, as `info` lives on the stack and its text is read right after
// the call.
std::string CMDIFrameWndEx::GetTabToolTip(int index) {
  const std::vector<CMDIChildWnd*> children = childFrames();
  if (index < 0 || static_cast<size_t>(index) >= children.size()) return std::string();
  CMFCTabToolTipInfo info;
  info.m_pTabWnd = children[static_cast<size_t>(index)];
  info.m_nTabIndex = index;
  (void)SendMessage(AFX_WM_ON_GET_TAB_TOOLTIP, 0, reinterpret_cast<LPARAM>(&info));
  return info.m_strText;
}

// Only registers the pane, for updates and lookup by id; DockPane gives it its place. The pane's
// window must exist already.
BOOL CMDIFrameWndEx::AddPane(CBasePane* pBar, BOOL) {
  if (pBar == nullptr || !IsWindow(pBar->m_hWnd)) return FALSE;
  addPane(pBar);
  return TRUE;
}

void CMDIFrameWndEx::DockPane(CBasePane* pBar, UINT nDockBarID, const RECT*) {
  if (pBar == nullptr) return;
  // 0 means the top, and an id that names none of the four sides also ends up at the top in the
  // choice below.
  UINT bar = nDockBarID != 0 ? nDockBarID : AFX_IDW_DOCKBAR_TOP;
  pBar->setDock(bar);
  auto* main = qobject_cast<QMainWindow*>(m_impl->widget.data());
  QWidget* w = pBar->impl() ? pBar->impl()->widget.data() : nullptr;
  Qt::DockWidgetArea area = bar == AFX_IDW_DOCKBAR_LEFT     ? Qt::LeftDockWidgetArea
                            : bar == AFX_IDW_DOCKBAR_RIGHT  ? Qt::RightDockWidgetArea
                            : bar == AFX_IDW_DOCKBAR_BOTTOM ? Qt::BottomDockWidgetArea
                                                            : Qt::TopDockWidgetArea;
  if (auto* dock = qobject_cast<QDockWidget*>(w); dock && main) {
    dock->setFloating(false);
    main->addDockWidget(area, dock);
  } else if (auto* tb = qobject_cast<QToolBar*>(w); tb && main) {
    // Turns a tool bar that floats in its own window back into an ordinary child widget, so that
    // the main window can lay it out.
    tb->setWindowFlags(Qt::Widget);
    // The cast through int works because Qt gives both enums the same values: left 1, right 2, top
    // 4, bottom 8.
    main->addToolBar(static_cast<Qt::ToolBarArea>(static_cast<int>(area)), tb);
  }
}

void CMDIFrameWndEx::ShowPane(CBasePane* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate) {
  if (pBar != nullptr) pBar->ShowPane(bShow, bDelay, bActivate);
}

// ---- MDI child ----

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Added whatever style the caller passes, since a child frame lives inside the MDI area.
  cs.style |= static_cast<LONG>(WS_CHILD);
  return CFrameWnd::PreCreateWindow(cs);
}

// A child frame has no menu of its own: it shares its document template's,
// which the MDI frame shows while the child is active.
BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
  // Refused before any member is changed: without an MDI frame there is no area to hold the child.
  if (dynamic_cast<CMDIFrameWnd*>(pParentWnd) == nullptr) return FALSE;
  m_nIDHelp = nIDResource;
  std::string title;
  if (LoadStringResource(nIDResource, title)) title = title.substr(0, title.find('\n'));
  // Known before the window exists: the area activates a new child at once.
  std::unique_ptr<CMenu> own;
  if (CDocTemplate* docTemplate = pContext ? pContext->m_pNewDocTemplate : nullptr) {
    // Menu and accelerators belong to the template here and are only borrowed. In the other branch
    // the child loads them itself and must keep the menu alive.
    m_hMenuShared = docTemplate->SharedMenu();
    m_hAccelTable = docTemplate->SharedAccelerators();
  } else {
    own = std::make_unique<CMenu>();
    m_hMenuShared = own->LoadMenu(nIDResource) ? own->m_hMenu : nullptr;
    m_hAccelTable = LoadAccelerators(nIDResource);
  }
  if (!Create(nullptr, title.c_str(), dwDefaultStyle, CRect(), pParentWnd, 0, 0, pContext)) return FALSE;
  // Moved once the creation has succeeded, so the handle in m_hMenuShared stays valid as long as
  // the window's data. On failure `own` frees the menu on return.
  if (own && own->m_hMenu != nullptr) m_impl->menuOwner = std::move(own);
  // Covers a child that became active while it was being created. If its menu is on show already,
  // OnUpdateFrameMenu returns at once.
  if (CMDIFrameWnd* frame = GetMDIFrame(); frame != nullptr && frame->MDIGetActive() == this)
    frame->OnUpdateFrameMenu(m_hMenuShared);
  if (dwDefaultStyle & FWS_ADDTOTITLE) OnUpdateFrameTitle(TRUE);
  return TRUE;
}

void CMDIChildWnd::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  (void)cs;
  auto* mdiFrame = dynamic_cast<CMDIFrameWnd*>(parent);
  // Three widgets are nested: the sub-window that the area manages, this widget with the frame's
  // handle, and within it the client area, which the layout keeps at full size without margins.
  auto* w = new Forwarding<QWidget>(this);
  w->setFocusPolicy(Qt::StrongFocus);
  auto* client = new ClientAreaForwarder(this, w);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(client);
  m_impl->widget = w;
  m_impl->client = client;
  auto* sub = new ChildSubWindow(this);
  sub->setWidget(w);
  // The frame decides when its widgets go, so Qt must not delete the sub-window on a close.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  if (mdiFrame != nullptr && mdiFrame->impl()->mdiArea) mdiFrame->impl()->mdiArea->addSubWindow(sub);
  // Width and height fall back separately: cx 0 with cy 200 gives 480 by 200.
  sub->resize(cs.cx > 0 ? cs.cx : 480, cs.cy > 0 ? cs.cy : 360);
  m_impl->sub = sub;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const { return dynamic_cast<CMDIFrameWnd*>(GetParent()); }

void CMDIChildWnd::MDIActivate() {
  if (CMDIFrameWnd* frame = GetMDIFrame()) frame->childActivated(this);
}

void CMDIChildWnd::MDIMaximize() { ShowWindow(SW_SHOWMAXIMIZED); }
void CMDIChildWnd::MDIRestore() { ShowWindow(SW_RESTORE); }

// A new child opens maximised when the active one is (or its style asks for it).
void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  if (nCmdShow == -1) {
    BOOL maximized = FALSE;
    // Reads the state of whichever child is active now, so it has to come before MDIActivate()
    // makes this one active.
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIGetActive(&maximized);
    nCmdShow = (maximized || (m_impl->style & WS_MAXIMIZE)) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  }
  ShowWindow(nCmdShow);
  MDIActivate();
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
  // Accelerators are translated by the MDI frame, in its own context.
  (void)pMsg;
  // Translating here as well would give a key two chances to fire its command.
  return FALSE;
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*) {
  CView* view = GetActiveView();
  if (view == nullptr || !IsWindow(view->m_hWnd)) return;
  // The frame remembers its active view while it is inactive, so the same view is told both when
  // the child loses the activation and when it gets it back.
  view->OnActivateView(bActivate, view, view);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    // The MDI frame is told while this object and its view still exist, so that childGone can
    // deactivate them and choose the next child.
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->childGone(this);
    return 0;
  }
  return CFrameWnd::DefWindowProc(message, wParam, lParam);
}

}  // namespace pal
