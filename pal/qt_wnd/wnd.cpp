/*
 * Implements windows as CWnd objects backed by Qt widgets. Qt events enter through the forward
 * functions near the end, become messages, and run through WindowProc to a message-map handler or,
 * failing that, to DefWindowProc. A map from handles to live objects joins the two sides; timers
 * and callbacks keep handles, since looking up a dead one simply gives null. Focus, activation,
 * capture and the paint in progress are file-wide state that belongs to the interface thread, and
 * PostMessage is the way in from other threads.
 */
#include "pal/qt_wnd/wnd.h"

#include "pal/qt_wnd/control_defs.h"
#include "pal/qt_wnd/control_widgets.h"
#include "pal/qt_wnd/controls.h"

#include "pal/qt_wnd/cursors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QMetaObject>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <map>
#include <vector>

#include "pal/clock.h"
#include "pal/qt_wnd/app.h"
#include "pal/qt_wnd/frame.h"
#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/modal.h"
#include "pal/qt_wnd/qt_impl.h"

namespace pal {

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// Maps each live handle to its object. Handles are given out in rising order, so walking the map
// visits windows in order of creation; GetWindow, GetDlgItem and the tab order rest on that. As a
// function's static, the map exists by its first use.
std::map<std::uintptr_t, CWnd*>& liveWindows() {
  static std::map<std::uintptr_t, CWnd*> windows;
  return windows;
}
// Counts up and is never set back, so the handle of a destroyed window is not given to a later one
// and a stale handle finds nothing.
std::uintptr_t nextHandle = 0x1000;

CWnd* g_focus = nullptr;
CWnd* g_active = nullptr;
CWnd* g_capture = nullptr;

// The messages being processed, innermost last (for Default()).
std::vector<MSG>& messageStack() {
  static std::vector<MSG> stack;
  return stack;
}


}  // namespace

// The way back from a handle to its object. The answer is null for a null handle, as handles start
// at 0x1000, and for a window already destroyed.
CWnd* CWnd::FromHandle(HWND hWnd) {
  auto& live = liveWindows();
  auto it = live.find(reinterpret_cast<std::uintptr_t>(hWnd));
  return it == live.end() ? nullptr : it->second;
}

BOOL IsWindow(HWND hWnd) { return hWnd != nullptr && CWnd::FromHandle(hWnd) != nullptr; }

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* w = CWnd::FromHandle(hWnd);
  return w ? w->SendMessage(message, wParam, lParam) : 0;
}

// On the interface thread a dead handle is refused with FALSE. From another thread the answer is
// TRUE as soon as the hand-over is arranged, so it does not tell whether the window exists. A null
// handle is queued as a message for no window.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app != nullptr && QThread::currentThread() != app->thread()) {
    // Posted from another thread: the windows and the queue belong to the
    // interface thread, so the message is handed to it and queued there; a
    // window gone by then drops it, as the queue does.
    QMetaObject::invokeMethod(
        app, [hWnd, message, wParam, lParam] { (void)PostMessage(hWnd, message, wParam, lParam); },
        Qt::QueuedConnection);
    return TRUE;
  }
  if (hWnd != nullptr && !IsWindow(hWnd)) return FALSE;
  MSG msg;
  msg.hwnd = hWnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = GetTickCount();
  postToQueue(msg);
  return TRUE;
}

CWnd::CWnd() = default;

// Ending the object this way skips PostNcDestroy, where a class may delete itself. The derived
// parts are already gone, so WM_DESTROY reaches the handlers of CWnd at most; a class that needs
// its own handler must destroy the window in its own destructor.
CWnd::~CWnd() {
  if (m_hWnd != nullptr) destroyWindowNoDelete(this);
}

void* CWnd::nativeWidget() const { return m_impl ? static_cast<void*>(m_impl->widget.data()) : nullptr; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  (void)cs;
  return TRUE;
}

BOOL CWnd::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

// The order matters: PreCreateWindow may edit the request, the handle is registered, the widget is
// made, and then WM_CREATE, WM_SIZE and the first show follow. Refused with FALSE when the object
// already has a window.
BOOL CWnd::CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, void* lpParam) {
  if (m_hWnd != nullptr) return FALSE;
  CREATESTRUCT cs;
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName ? lpszClassName : "";
  cs.lpszName = lpszWindowName ? lpszWindowName : "";
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
  cs.hMenu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID));
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    // No window was made, but PostNcDestroy still runs so that a class that deletes itself there
    // is cleaned up; nothing may touch the object after it.
    PostNcDestroy();
    return FALSE;
  }
  ensureGuiApplication();
  m_impl = std::make_unique<WndImpl>(this);
  // The visible bit is not stored: GetStyle reads visibility from the widget, and a stored copy
  // could disagree with it.
  m_impl->style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
  m_impl->id = nID;
  // Taken from cs and not from pParentWnd, so a parent changed by PreCreateWindow counts. An
  // unknown handle gives a window without a parent.
  m_impl->parent = FromHandle(cs.hwndParent);
  m_impl->text = cs.lpszName;
  // Registered before the widget is made, so that events and messages during creation already find
  // the object by its handle.
  m_hWnd = reinterpret_cast<HWND>(nextHandle++);
  liveWindows()[reinterpret_cast<std::uintptr_t>(m_hWnd)] = this;
  createNativeWindow(cs, m_impl->parent);
  if (QWidget* w = m_impl->widget) {
    if (!m_impl->sub) {
      if (cs.cx > 0 && cs.cy > 0) {
        w->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
      } else if (w->isWindow()) {
        w->resize(800, 600);
      }
    }
    w->setWindowTitle(QString::fromStdString(cs.lpszName));
  }
  // An answer of -1 from the create handler cancels the creation. DestroyWindow undoes it and may
  // also end the object through PostNcDestroy, hence the immediate return.
  if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow();
    return FALSE;
  }
  if (m_hWnd == nullptr) return FALSE;
  // A plain window made with scroll bars shows them.
  if (const DWORD bars = static_cast<DWORD>(cs.style) & (WS_HSCROLL | WS_VSCROLL);
      bars != 0 && m_impl && dynamic_cast<Forwarding<QWidget>*>(m_impl->widget.data()) != nullptr)
    ShowScrollBar(bars == (WS_HSCROLL | WS_VSCROLL) ? SB_BOTH : bars == WS_HSCROLL ? SB_HORZ : SB_VERT, TRUE);
  // Handlers that lay out a window by its size get a first WM_SIZE here, before it is shown, even
  // though no resize took place.
  CRect rc;
  GetClientRect(&rc);
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(rc.Width()), static_cast<WORD>(rc.Height())));
  if (static_cast<DWORD>(cs.style) & WS_VISIBLE) {
    ShowWindow((static_cast<DWORD>(cs.style) & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  } else if (QWidget* w = m_impl ? m_impl->container() : nullptr; w != nullptr && !w->isWindow()) {
    // A child made without WS_VISIBLE stays hidden when its parent shows.
    w->hide();
  }
  return TRUE;
}

// Sets widget and client to the same object. That equality marks a window that draws itself:
// GetClientRect subtracts scroll bars and ShowScrollBar creates them just in that case.
void CWnd::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  (void)cs;
  QWidget* parentWidget = parent && parent->m_impl ? parent->m_impl->client.data() : nullptr;
  auto* w = new Forwarding<QWidget>(this, parentWidget);
  w->setFocusPolicy(Qt::StrongFocus);
  // Qt then does not clear the background before a paint, so the paint has to cover the whole
  // exposed area.
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  // A window hears every move of the pointer over it, with or without a
  // button down (views show snap markers and results while the pointer
  // moves).
  w->setMouseTracking(true);
  m_impl->widget = w;
  m_impl->client = w;
}

// Ends the window but not the object. The order is fixed: WM_DESTROY while everything still works,
// then children, timers and the file-wide pointers, then WM_NCDESTROY, and the handle goes after
// that, because SendMessage does nothing without one.
void destroyWindowNoDelete(CWnd* wnd) {
  if (wnd->m_hWnd == nullptr || wnd->m_impl == nullptr || wnd->m_impl->destroying) return;
  wnd->m_impl->destroying = true;
  CWinApp* app = AfxGetApp();
  // Remembered before any handler runs. The check at the end asks again, in case a handler has
  // named another main window meanwhile, and then the loop goes on.
  bool wasMain = app && app->m_pMainWnd == wnd;
  wnd->SendMessage(WM_DESTROY);
  // Children go before the window itself.
  std::vector<CWnd*> children;
  // Collected first, because destroying a child erases it from the map that is being walked.
  for (auto& [h, w] : liveWindows()) {
    if (w->m_impl && w->m_impl->parent == wnd) children.push_back(w);
  }
  for (CWnd* child : children) {
    if (IsWindow(child->m_hWnd)) child->DestroyWindow();
  }
  killWindowTimers(wnd->m_hWnd);
  if (g_focus == wnd) g_focus = nullptr;
  if (g_active == wnd) g_active = nullptr;
  if (g_capture == wnd) g_capture = nullptr;
  wnd->SendMessage(WM_NCDESTROY);
  liveWindows().erase(reinterpret_cast<std::uintptr_t>(wnd->m_hWnd));
  wnd->m_hWnd = nullptr;
  if (QWidget* c = wnd->m_impl->container()) retireWidget(c);
  wnd->m_impl.reset();
  if (wasMain && app->m_pMainWnd == wnd) {
    app->m_pMainWnd = nullptr;
    quitMessageLoop();
  }
}

// The usual way to end a window. PostNcDestroy comes last and may delete the object, so callers
// must not use it afterwards unless they know the class does not.
BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr || (m_impl && m_impl->destroying)) return FALSE;
  destroyWindowNoDelete(this);
  PostNcDestroy();
  return TRUE;
}

// Cuts each forwarding widget in the tree off from its window object, so Qt events still under way
// reach nobody. The widget is deleted later and not at once, because the call may come from inside
// one of its own event handlers.
void retireWidget(QWidget* w) {
  if (auto* f = dynamic_cast<ForwarderBase*>(w)) f->detach();
  for (QWidget* child : w->findChildren<QWidget*>()) {
    if (auto* f = dynamic_cast<ForwarderBase*>(child)) f->detach();
  }
  w->hide();
  w->deleteLater();
}

// ---- messages ----

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_hWnd == nullptr) return 0;
  return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return pal::PostMessage(m_hWnd, message, wParam, lParam);
}

// Each message stays on the stack while it is processed, so Default() can find it; a nested
// message sits on top and uncovers the outer one again when it ends. FALSE from OnWndMsg means
// that no handler took the message.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg;
  msg.hwnd = m_hWnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  messageStack().push_back(msg);
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  messageStack().pop_back();
  return result;
}

// Looks the message up in the message map. Notifications are matched by code and sender id,
// commands go on to OnCommand, and the rest are matched by message number alone. FALSE sends the
// message to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) return FALSE;
    const AFX_MSGMAP_ENTRY* e =
        FindMessageEntry(GetMessageMap(), MsgKind::Notify, message, header->code, static_cast<UINT>(header->idFrom));
    if (e == nullptr) return FALSE;
    MsgCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    *pResult = e->pfn(this, call);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) {
      *pResult = 1;
      return TRUE;
    }
    return FALSE;
  }
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), MsgKind::Message, message, 0, 0);
  if (e == nullptr) return FALSE;
  MsgCall call;
  call.message = message;
  call.wParam = wParam;
  call.lParam = lParam;
  *pResult = e->pfn(this, call);
  return TRUE;
}

// Claims a keyboard message whose target is this window or lies below it, found by climbing the
// parents from the target. Other messages, and keys for windows elsewhere, give FALSE.
BOOL CWnd::PreTranslateInput(MSG* pMsg) {
  if (pMsg == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  for (CWnd* w = CWnd::FromHandle(pMsg->hwnd); w != nullptr; w = w->GetParent()) {
    if (w == this) {
      keepKeyForItsWindow();
      return TRUE;
    }
  }
  return FALSE;
}

// Lets a control handle its own notification code: the map is searched for a reflected entry,
// which gets the id in the low word and the code in the high word, as a parent would. A handler
// that answers 0 counts as not having handled it.
bool CWnd::reflectNotification(UINT code) {
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), MsgKind::Reflect, WM_COMMAND, code, 0);
  if (e == nullptr) return false;
  MsgCall call;
  call.message = WM_COMMAND;
  call.wParam = MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(code));
  call.lParam = reinterpret_cast<LPARAM>(m_hWnd);
  return e->pfn(this, call) != 0;
}

// A zero lParam marks a command by id; anything else is a control's notification, with its code in
// the high word. For wParam 0x00010064 and a non-zero lParam, id 100 is routed with code 1, which
// is CBN_SELCHANGE.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  if (lParam == 0) {
    // A menu item, an accelerator or a toolbar button: a command that its
    // update handler disables does not run.
    if (nID == 0) return FALSE;
    CCmdUI state;
    state.m_nID = nID;
    (void)OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    AFX_CMDHANDLERINFO info;
    // A disabled or inert command answers TRUE without being run, so OnWndMsg counts it as
    // handled.
    if (!state.enabled || (OnCmdMsg(nID, CN_COMMAND, nullptr, &info) && info.inert)) return TRUE;
    return OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
  }
  return OnCmdMsg(nID, static_cast<int>(HIWORD(wParam)), nullptr, nullptr);
}

// Uses the message as it arrived, not values that a handler has changed. Outside any message there
// is nothing to apply and the answer is 0.
LRESULT CWnd::Default() {
  auto& stack = messageStack();
  if (stack.empty()) return 0;
  MSG msg = stack.back();
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// The default handling of every message, in one place.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_PAINT:
      paintWindow();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT:
      SetWindowText(reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
      return 1;
    case WM_SYSCOMMAND:
      // The low four bits are masked off, so 0xF063 still closes the window.
      switch (static_cast<UINT>(wParam) & 0xFFF0) {
        case SC_MINIMIZE: ShowWindow(SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(SW_RESTORE); break;
        // Posted and not sent, so the window is not destroyed while the event that asked for it is
        // still running.
        case SC_CLOSE: PostMessage(WM_CLOSE); break;
        default: break;
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      // A window that takes no double clicks gets a second press instead.
      return SendMessage(WM_LBUTTONDOWN, wParam, lParam);
    case WM_MOUSEWHEEL:
      // Unhandled wheel messages go up to the parent.
      if (CWnd* parent = GetParent()) return parent->SendMessage(message, wParam, lParam);
      return 0;
    default:
      return 0;
  }
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
  (void)pMsg;
  return FALSE;
}

// Works on a snapshot of the children, since a handler may create or destroy windows and so change
// the map.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
  std::vector<CWnd*> children;
  for (auto& [h, w] : liveWindows()) {
    if (w->m_impl && w->m_impl->parent == this) children.push_back(w);
  }
  for (CWnd* child : children) {
    if (!IsWindow(child->m_hWnd)) continue;
    child->SendMessage(message, wParam, lParam);
    if (bDeep && IsWindow(child->m_hWnd)) child->SendMessageToDescendants(message, wParam, lParam, TRUE);
  }
}

// ---- default handlers ----

int CWnd::OnCreate(CREATESTRUCT*) { return static_cast<int>(Default()); }
// The base handlers that call Default() are reached when a derived handler calls its base. Their
// parameters are left unnamed because Default() takes the message in process from the stack, so
// arguments that the derived handler changed are not passed on.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
// Ends here and not in Default(), so a handler that calls it does not turn the double click into a
// second press as DefWindowProc would.
void CWnd::OnLButtonDblClk(UINT, CPoint) {}
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }

// ---- relations ----

CWnd* CWnd::GetParent() const { return m_impl ? m_impl->parent : nullptr; }

// Knows the first child and the next sibling; another nCmd gives null. Both follow handle order,
// so a loop from GW_CHILD through GW_HWNDNEXT visits each child once.
CWnd* CWnd::GetWindow(UINT nCmd) const {
  if (m_hWnd == nullptr) return nullptr;
  const auto& live = liveWindows();
  if (nCmd == GW_CHILD) {
    for (const auto& [h, w] : live)
      if (w->m_impl && w->m_impl->parent == this) return w;
    return nullptr;
  }
  if (nCmd != GW_HWNDNEXT) return nullptr;
  CWnd* parent = GetParent();
  for (auto it = live.upper_bound(reinterpret_cast<std::uintptr_t>(m_hWnd)); it != live.end(); ++it)
    if (it->second->m_impl && it->second->m_impl->parent == parent) return it->second;
  return nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const {
  for (CWnd* w = GetParent(); w != nullptr; w = w->GetParent()) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(w)) return frame;
  }
  return nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
  const CWnd* w = this;
  while (w->GetParent() != nullptr) w = w->GetParent();
  return const_cast<CWnd*>(w);
}

// Starts with the window itself if it is a frame and lets each frame further up replace it, so the
// outermost wins; null when there is none.
CFrameWnd* CWnd::GetTopLevelFrame() const {
  CFrameWnd* top = dynamic_cast<CFrameWnd*>(const_cast<CWnd*>(this));
  for (CFrameWnd* f = GetParentFrame(); f != nullptr; f = f->GetParentFrame()) top = f;
  return top;
}

UINT CWnd::GetDlgCtrlID() const { return m_impl ? m_impl->id : 0; }
void CWnd::SetDlgCtrlID(UINT nID) {
  if (m_impl) m_impl->id = nID;
}

// Searches direct children alone. With duplicate ids the child with the lowest handle, the one
// created first, is found.
CWnd* CWnd::GetDlgItem(UINT nID) const {
  for (auto& [h, w] : liveWindows()) {
    if (w->m_impl && w->m_impl->parent == this && w->m_impl->id == nID) return w;
  }
  return nullptr;
}

// ---- state and geometry ----

BOOL CWnd::ShowWindow(int nCmdShow) {
  if (!m_impl) return FALSE;
  QWidget* w = m_impl->container();
  if (w == nullptr) return FALSE;
  BOOL wasVisible = w->isVisible();
  switch (nCmdShow) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: w->showMinimized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: w->showNormal(); break;
    default: w->show(); break;
  }
  // The limits are applied at each change from hidden to shown, since the frame they have to allow
  // for belongs to a shown window.
  if (nCmdShow != SW_HIDE && !wasVisible) applySizeLimits();
  return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
  if (!m_impl) return FALSE;
  QWidget* w = m_impl->container();
  return w && w->isVisible();
}

BOOL CWnd::IsWindowEnabled() const { return m_impl && !(m_impl->style & WS_DISABLED); }

BOOL CWnd::EnableWindow(BOOL bEnable) {
  if (!m_impl) return FALSE;
  BOOL wasDisabled = (m_impl->style & WS_DISABLED) != 0;
  if (bEnable) {
    m_impl->style &= ~WS_DISABLED;
  } else {
    m_impl->style |= WS_DISABLED;
    if (g_focus == this) g_focus = nullptr;
  }
  // A disabled top-level window keeps its look: the modal window above it
  // takes the input (a child control greys out).
  if (QWidget* w = m_impl->widget; w != nullptr && !w->isWindow()) w->setEnabled(bEnable != 0);
  // WM_ENABLE goes out just when the state flips; a repeated request ends here.
  if (wasDisabled == !bEnable) return wasDisabled;
  SendMessage(WM_ENABLE, bEnable ? 1 : 0);
  return wasDisabled;
}

BOOL CWnd::IsIconic() const {
  QWidget* w = m_impl ? m_impl->container() : nullptr;
  return w && w->isMinimized();
}

BOOL CWnd::IsZoomed() const {
  QWidget* w = m_impl ? m_impl->container() : nullptr;
  return w && w->isMaximized();
}

// The visible, maximised and minimised bits come from the widget at each call and replace stored
// ones, because the user can change them without the program.
DWORD CWnd::GetStyle() const {
  if (!m_impl) return 0;
  DWORD style = m_impl->style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  if (IsWindowVisible()) style |= WS_VISIBLE;
  if (IsZoomed()) style |= WS_MAXIMIZE;
  if (IsIconic()) style |= WS_MINIMIZE;
  return style;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd) {
  if (!m_impl) return FALSE;
  m_impl->style = (m_impl->style & ~dwRemove) | (dwAdd & ~WS_VISIBLE);
  if (dwAdd & WS_VISIBLE) ShowWindow(SW_SHOW);
  if (dwRemove & WS_VISIBLE) ShowWindow(SW_HIDE);
  return TRUE;
}

void CWnd::GetClientRect(RECT* lpRect) const {
  *lpRect = RECT{};
  if (!m_impl || !m_impl->client) return;
  QWidget* c = m_impl->client;
  lpRect->right = c->width();
  lpRect->bottom = c->height();
  // The window's own scroll bars lie outside the client area.
  if (c == m_impl->widget) {
    if (QScrollBar* v = m_impl->scrollBars[SB_VERT]; v != nullptr && !v->isHidden())
      lpRect->right = std::max<LONG>(0, lpRect->right - v->sizeHint().width());
    if (QScrollBar* h = m_impl->scrollBars[SB_HORZ]; h != nullptr && !h->isHidden())
      lpRect->bottom = std::max<LONG>(0, lpRect->bottom - h->sizeHint().height());
  }
}

void CWnd::GetWindowRect(RECT* lpRect) const {
  *lpRect = RECT{};
  QWidget* w = m_impl ? m_impl->container() : nullptr;
  if (w == nullptr) return;
  QPoint topLeft = w->isWindow() ? w->frameGeometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
  QSize size = w->isWindow() ? w->frameGeometry().size() : w->size();
  *lpRect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + size.width(), topLeft.y() + size.height()};
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
  QWidget* w = m_impl ? m_impl->container() : nullptr;
  if (w == nullptr || lpwndpl == nullptr) return FALSE;
  lpwndpl->showCmd = static_cast<UINT>(w->isMinimized() ? SW_SHOWMINIMIZED : w->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  RECT rect{};
  GetWindowRect(&rect);
  // While maximised or minimised, GetWindowRect describes that state, so the restored rectangle
  // has to come from elsewhere.
  if (w->isWindow() && (w->isMaximized() || w->isMinimized())) {
    const QRect known = m_impl->normalFrame;
    if (known.isValid()) {
      // Where the frame last stood while the window was restored.
      rect = RECT{known.left(), known.top(), known.left() + known.width(), known.top() + known.height()};
    } else if (const QRect normal = w->normalGeometry(); normal.isValid()) {
      // Never restored yet: the place it was asked for (a frame position)
      // with the frame's size round the restored inside.
      const QRect frame = w->frameGeometry();
      const QRect inside = w->geometry();
      // A normal inside of 400 by 300 at (100, 100), with a frame 8 wider and 30 taller, gives
      // (100, 100, 508, 430).
      rect = RECT{normal.left(), normal.top(), normal.left() + normal.width() + frame.width() - inside.width(),
                  normal.top() + normal.height() + frame.height() - inside.height()};
    }
  }
  lpwndpl->rcNormalPosition = rect;
  return TRUE;
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  QWidget* w = m_impl ? m_impl->container() : nullptr;
  if (w == nullptr) return;
  if (w->isWindow()) {
    // The rectangle is the whole window's, frame included (as GetWindowRect
    // reads it): the frame goes to the position (Qt places a window's frame
    // there), the inside is the size less the frame. A frame not known yet
    // (the window system has not framed the window) sizes the inside again
    // when it becomes known, so a saved placement comes back exactly.
    const QRect frame = w->frameGeometry();
    const QRect inside = w->geometry();
    // For a request of 500 by 400 and a frame that adds 8 and 30, the inside becomes 492 by 370.
    const int extraWidth = frame.width() - inside.width(), extraHeight = frame.height() - inside.height();
    w->move(x, y);
    const QSize size(std::max(nWidth - extraWidth, 0), std::max(nHeight - extraHeight, 0));
    // A window the user cannot resize (a dialog without a sizing frame) is
    // held at its size; the program still sets it.
    if (w->minimumSize() == w->maximumSize()) w->setFixedSize(size);
    else w->resize(size);
    const bool frameKnown = extraWidth != 0 || extraHeight != 0;
    m_impl->pendingFrameX = x;
    m_impl->pendingFrameY = y;
    // Zero in both means that no size is waiting. With the frame unknown the full request is kept
    // for applyPendingFrame, which watchForFrame calls until the frame shows up or time runs out.
    m_impl->pendingFrameWidth = frameKnown ? 0 : nWidth;
    m_impl->pendingFrameHeight = frameKnown ? 0 : nHeight;
    if (!frameKnown) watchForFrame(this);
  } else {
    w->setGeometry(x, y, std::max(nWidth, 0), std::max(nHeight, 0));
  }
  if (bRepaint) w->update();
}

void CWnd::ClientToScreen(POINT* p) const {
  if (!m_impl || !m_impl->client) return;
  QPoint q = m_impl->client->mapToGlobal(QPoint(p->x, p->y));
  p->x = q.x();
  p->y = q.y();
}

void CWnd::ScreenToClient(POINT* p) const {
  if (!m_impl || !m_impl->client) return;
  QPoint q = m_impl->client->mapFromGlobal(QPoint(p->x, p->y));
  p->x = q.x();
  p->y = q.y();
}

void CWnd::SetWindowText(const std::string& text) {
  if (!m_impl) return;
  m_impl->text = text;
  showWindowText(text);
}

std::string CWnd::GetWindowText() const { return m_impl ? shownWindowText() : std::string(); }

void CWnd::showWindowText(const std::string& text) {
  if (QWidget* w = m_impl ? m_impl->container() : nullptr) w->setWindowTitle(QString::fromStdString(text));
}

std::string CWnd::shownWindowText() const { return m_impl ? m_impl->text : std::string(); }

// A top-level window's frame goes to the position; its size stays (and a
// size still waiting for the frame waits on).
static void moveFrameTo(CWnd& wnd, WndImpl& impl, QWidget& w, int x, int y) {
  w.move(x, y);
  impl.pendingFrameX = x;
  impl.pendingFrameY = y;
  // Before the window system frames the window it places the inside there:
  // the frame is moved there once it is known.
  const bool frameKnown = w.frameGeometry().size() != w.geometry().size();
  impl.pendingFrameMove = !frameKnown;
  if (!frameKnown) watchForFrame(&wnd);
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags) {
  QWidget* w = m_impl ? m_impl->container() : nullptr;
  if (w == nullptr) return FALSE;
  // A pure move avoids MoveWindow, which would overwrite a size still waiting for the frame.
  if (w->isWindow() && (nFlags & SWP_NOSIZE) && !(nFlags & SWP_NOMOVE)) {
    moveFrameTo(*this, *m_impl, *w, x, y);
  } else if (!(nFlags & SWP_NOMOVE) || !(nFlags & SWP_NOSIZE)) {
    CRect rect;
    GetWindowRect(&rect);
    if (!w->isWindow()) {
      // A child's rectangle is in its parent's client coordinates.
      const QPoint at = w->pos();
      rect = CRect(at.x(), at.y(), at.x() + w->width(), at.y() + w->height());
    }
    // The move is applied before the size, so the new right and bottom are counted from the new
    // corner, and a part not asked for keeps its old value.
    if (!(nFlags & SWP_NOMOVE)) rect = CRect(x, y, x + rect.Width(), y + rect.Height());
    if (!(nFlags & SWP_NOSIZE)) rect.right = rect.left + cx, rect.bottom = rect.top + cy;
    MoveWindow(rect, !(nFlags & SWP_NOREDRAW));
  }
  if (nFlags & SWP_SHOWWINDOW) ShowWindow((nFlags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
  if (nFlags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
  QWidget* w = m_impl ? m_impl->container() : nullptr;
  if (w == nullptr || lpwndpl == nullptr) return FALSE;
  const RECT& r = lpwndpl->rcNormalPosition;
  // Restored first, so that the rectangle goes to the normal state and not to a maximised window.
  if (w->isWindow() && (w->isMaximized() || w->isMinimized())) w->showNormal();
  MoveWindow(r);
  // Recorded so that GetWindowPlacement gives the same rectangle back when the window is then
  // shown maximised without having stood restored.
  if (w->isWindow()) m_impl->normalFrame = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  (void)ShowWindow(static_cast<int>(lpwndpl->showCmd));
  return TRUE;
}

// Asks a top-level window with a sizing frame for its limits through WM_GETMINMAXINFO. A window
// that leaves the smallest size at zero keeps the widget as it is.
void CWnd::applySizeLimits() {
  QWidget* w = m_impl ? m_impl->container() : nullptr;
  if (w == nullptr || !w->isWindow() || !(GetStyle() & WS_THICKFRAME)) return;
  MINMAXINFO info;
  (void)SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  if (info.ptMinTrackSize.x <= 0 && info.ptMinTrackSize.y <= 0) return;
  // The limits are the whole window's: the frame comes off for the inside.
  const QRect frame = w->frameGeometry();
  const QRect inside = w->geometry();
  const int frameX = std::max(0, frame.width() - inside.width());
  const int frameY = std::max(0, frame.height() - inside.height());
  w->setMinimumSize(std::max(0, static_cast<int>(info.ptMinTrackSize.x) - frameX),
                    std::max(0, static_cast<int>(info.ptMinTrackSize.y) - frameY));
}

// The moves collected between Begin and End. No window moves until EndDeferWindowPos, which runs
// them in order and frees the batch, so a batch has to be ended once and not used afterwards.
struct DeferredWindowPositions {
  struct Move {
    HWND window;
    int x, y, cx, cy;
    UINT flags;
  };
  std::vector<Move> moves;
};

HDWP BeginDeferWindowPos(int nNumWindows) {
  auto* batch = new DeferredWindowPositions;
  batch->moves.reserve(static_cast<size_t>(std::max(nNumWindows, 0)));
  return batch;
}

HDWP DeferWindowPos(HDWP batch, HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
  if (batch != nullptr) batch->moves.push_back(DeferredWindowPositions::Move{window, x, y, cx, cy, flags});
  return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
  if (batch == nullptr) return FALSE;
  // Windows are looked up at this point, so one destroyed since its entry was added is passed
  // over.
  for (const auto& move : batch->moves)
    if (CWnd* w = CWnd::FromHandle(move.window)) (void)w->SetWindowPos(nullptr, move.x, move.y, move.cx, move.cy, move.flags);
  delete batch;
  return TRUE;
}

// Centres over the given owner or else the parent; if that one is missing or hidden, over the main
// window, and failing that over the primary screen's usable area.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  QWidget* w = m_impl ? m_impl->container() : nullptr;
  if (w == nullptr || !w->isWindow()) return;
  CWnd* owner = pAlternateOwner ? pAlternateOwner : GetParent();
  if (owner == nullptr || !IsWindow(owner->m_hWnd) || !owner->IsWindowVisible()) owner = AfxGetMainWnd();
  CRect area;
  if (owner != nullptr && owner != this && IsWindow(owner->m_hWnd) && owner->IsWindowVisible()) {
    owner->GetWindowRect(&area);
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->availableGeometry();
    area = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
  }
  CRect rect;
  GetWindowRect(&rect);
  // An owner 800 wide at 100 and a window 200 wide give x = 100 + 300 = 400. A window larger than
  // its area can come out negative and is then held at 0.
  const int x = area.left + (area.Width() - rect.Width()) / 2;
  const int y = area.top + (area.Height() - rect.Height()) / 2;
  moveFrameTo(*this, *m_impl, *w, std::max<int>(x, 0), std::max<int>(y, 0));
}

// ---- dialog items ----

void CWnd::SetDlgItemText(int nID, const std::string& text) {
  if (CWnd* item = GetDlgItem(static_cast<UINT>(nID))) item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int nID, std::string& text) const {
  const CWnd* item = GetDlgItem(static_cast<UINT>(nID));
  text = item ? item->GetWindowText() : std::string();
  return static_cast<int>(text.size());
}

std::string CWnd::GetDlgItemText(int nID) const {
  std::string text;
  (void)GetDlgItemText(nID, text);
  return text;
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
  SetDlgItemText(nID, bSigned ? std::to_string(static_cast<int>(nValue)) : std::to_string(nValue));
}

// Accepts leading blanks, a sign in signed mode, digits and trailing spaces; anything else, or a
// value out of range, gives 0 and sets *lpTrans to FALSE. As 0 is also a valid number, callers
// need lpTrans to tell the two apart. A signed "-12" comes back as 0xFFFFFFF4.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  const std::string text = GetDlgItemText(nID);
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (bSigned && at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long long value = 0;
  bool digits = false;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    digits = true;
    value = value * 10 + (text[at] - '0');
    // Stops long before the sum could overflow. The index stays on the digit that went too far, so
    // the later check for the end of the text fails as well.
    if (value > 0xFFFFFFFFLL) break;
  }
  while (at < text.size() && text[at] == ' ') ++at;
  const bool ok = digits && at == text.size() &&
                  (bSigned ? (negative ? value <= 0x80000000LL : value <= 0x7FFFFFFFLL) : value <= 0xFFFFFFFFLL);
  if (lpTrans != nullptr) *lpTrans = ok ? TRUE : FALSE;
  if (!ok) return 0;
  return static_cast<UINT>(negative ? -value : value);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
  (void)SendDlgItemMessage(nIDButton, 0x00F1 /* BM_SETCHECK */, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
  CWnd* item = GetDlgItem(static_cast<UINT>(nIDButton));
  return item ? static_cast<UINT>(item->SendMessage(0x00F0 /* BM_GETCHECK */)) : 0;
}

// Treats the ids as one unbroken run: the chosen one is checked and the others are cleared. Ids
// without a control are passed over.
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) CheckDlgButton(id, id == nIDCheckButton ? 1 : 0);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    if (IsDlgButtonChecked(id) != 0) return id;
  return 0;
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* item = GetDlgItem(static_cast<UINT>(nID));
  return item ? item->SendMessage(message, wParam, lParam) : 0;
}

// Gathers the direct children that Tab can reach, in handle order, and steps with wrap-around.
// With three stops, going back from index 0 gives (0 + 3 - 1) % 3 = 2; adding the count first
// keeps the unsigned value from falling below zero. A control that is not among the stops leads to
// the first or, going back, the last.
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  std::vector<CWnd*> stops;
  for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
    if ((child->GetStyle() & WS_TABSTOP) && child->IsWindowVisible() && child->IsWindowEnabled()) stops.push_back(child);
  if (stops.empty()) return nullptr;
  auto it = std::find(stops.begin(), stops.end(), pWndCtl);
  if (it == stops.end()) return bPrevious ? stops.back() : stops.front();
  const size_t at = static_cast<size_t>(it - stops.begin());
  return bPrevious ? stops[(at + stops.size() - 1) % stops.size()] : stops[(at + 1) % stops.size()];
}

// Takes over an existing child: its Qt widgets, handle and state move from the object that had
// them to this one, which must have no window yet. The handle stays the same, so code that stored
// it now reaches this object.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (m_hWnd != nullptr || pParent == nullptr) return FALSE;
  CWnd* old = pParent->GetDlgItem(nID);
  if (old == nullptr || old == this || old->m_impl == nullptr) return FALSE;
  const auto handle = reinterpret_cast<std::uintptr_t>(old->m_hWnd);
  m_impl = std::move(old->m_impl);
  m_impl->owner = this;
  m_hWnd = old->m_hWnd;
  // Without a handle, the old object's destructor leaves the window alone when the object is
  // erased from ownedChildren below.
  old->m_hWnd = nullptr;
  liveWindows()[handle] = this;
  for (QWidget* w : {m_impl->widget.data(), m_impl->sub ? static_cast<QWidget*>(m_impl->sub.data()) : nullptr}) {
    if (w == nullptr) continue;
    if (auto* f = dynamic_cast<ForwarderBase*>(w)) f->rebind(this);
  }
  for (auto& [h, w] : liveWindows())
    if (w->m_impl && w->m_impl->parent == old) w->m_impl->parent = this;
  if (g_focus == old) g_focus = this;
  if (g_active == old) g_active = this;
  if (g_capture == old) g_capture = this;
  takeStateFrom(*old);
  refreshControlHooks(this);
  // The object the framework made for the window goes with nothing left in it.
  if (WndImpl* parentImpl = pParent->m_impl.get()) {
    auto& owned = parentImpl->ownedChildren;
    for (auto it = owned.begin(); it != owned.end(); ++it)
      if (it->get() == old) {
        owned.erase(it);
        break;
      }
  }
  return TRUE;
}

void CWnd::SetFont(const HFONT& font, BOOL bRedraw) {
  if (!m_impl) return;
  m_impl->font = font;
  if (bRedraw) Invalidate(TRUE);
}

HFONT CWnd::GetFont() const {
  for (const CWnd* w = this; w != nullptr; w = w->GetParent())
    if (w->m_impl && w->m_impl->font) return w->m_impl->font;
  return nullptr;
}

void CWnd::SetToolTipText(const std::string& text) {
  if (m_impl && m_impl->widget) m_impl->widget->setToolTip(QString::fromStdString(text));
}

std::string CWnd::GetToolTipText() const {
  return m_impl && m_impl->widget ? m_impl->widget->toolTip().toStdString() : std::string();
}

// ---- painting ----

void CWnd::Invalidate(BOOL) {
  if (!m_impl) return;
  m_impl->repaintPending = true;
  if (!m_impl->widget) return;
  m_impl->invalid = QRegion(m_impl->widget->rect());
  m_impl->widget->update();
}

// Gives a drawing surface that lasts between paints. It belongs to the window and is replaced when
// the client size changes, so callers should fetch it anew each time. The update() makes
// forwardPaint show what is drawn after this returns.
CDC* CWnd::GetClientDc() {
  if (!m_impl || !m_impl->widget) return nullptr;
  CRect rc;
  GetClientRect(&rc);
  const int w = std::max<LONG>(rc.Width(), 1), h = std::max<LONG>(rc.Height(), 1);
  RasterDc* dc = m_impl->retained.get();
  if (!dc || dc->image().width() != w || dc->image().height() != h) {
    m_impl->retained = std::make_unique<RasterDc>(w, h);
    m_impl->repaintPending = true;  // nothing painted at this size yet
  }
  m_impl->showRetained = true;
  m_impl->widget->update();
  return m_impl->retained.get();
}

void CWnd::InvalidateRect(const RECT* r, BOOL) {
  if (!m_impl || !m_impl->widget) return;
  m_impl->repaintPending = true;
  if (r == nullptr) {
    m_impl->invalid = QRegion(m_impl->widget->rect());
    m_impl->widget->update();
  } else {
    const QRect area(r->left, r->top, r->right - r->left, r->bottom - r->top);
    m_impl->invalid += area;
    m_impl->widget->update(area);
  }
}

void CWnd::UpdateWindow() {
  if (!m_impl || !m_impl->widget || !m_impl->widget->isVisible()) return;
  // Paints what was invalidated; with nothing invalidated the window shows
  // its picture again.
  if (m_impl->invalid.isEmpty()) m_impl->widget->repaint();
  else m_impl->widget->repaint(m_impl->invalid);
}

BOOL CWnd::RedrawWindow(const RECT* lpRectUpdate, void*, UINT flags) {
  if (flags & RDW_INVALIDATE) InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) != 0);
  if (flags & RDW_UPDATENOW) UpdateWindow();
  return TRUE;
}

// ---- focus, activation, capture ----

CWnd* CWnd::GetFocus() { return g_focus; }

// Kill-focus goes to the old window before set-focus goes to the new one; a
// kill-focus handler that moves the focus elsewhere cancels the set-focus.
CWnd* CWnd::SetFocus() {
  CWnd* old = g_focus;
  if (m_hWnd == nullptr || old == this) return old;
  if (!IsWindowEnabled()) return old;
  // Set before WM_KILLFOCUS goes out, so that a handler which moves the focus changes this value
  // and the check after it notices. It also keeps forwardFocusIn from calling back when Qt reports
  // the widget's new focus.
  g_focus = this;
  if (old != nullptr && IsWindow(old->m_hWnd)) old->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_hWnd));
  if (g_focus != this) return old;
  if (m_impl && m_impl->widget && !m_impl->widget->hasFocus()) m_impl->widget->setFocus(Qt::OtherFocusReason);
  SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(old ? old->m_hWnd : nullptr));
  return old;
}

CWnd* CWnd::GetActiveWindow() { return g_active; }

namespace {

// The window that becomes active with a window: the window itself unless it
// is a child, else the first window above it that is not (a pop-up owned by
// another window is active by itself, as on the desktop).
CWnd* activationWindow(CWnd* wnd) {
  CWnd* w = wnd;
  while ((w->GetStyle() & WS_CHILD) != 0 && w->GetParent() != nullptr) w = w->GetParent();
  return w;
}

}  // namespace

CWnd* CWnd::SetActiveWindow() {
  CWnd* old = g_active;
  CWnd* top = activationWindow(this);
  g_active = top;
  if (top->m_impl && top->m_impl->widget) top->m_impl->widget->activateWindow();
  return old;
}

BOOL CWnd::SetForegroundWindow() {
  SetActiveWindow();
  if (m_impl && m_impl->widget) m_impl->widget->raise();
  return TRUE;
}

CWnd* CWnd::SetCapture() {
  CWnd* old = g_capture;
  g_capture = this;
  if (m_impl && m_impl->widget) m_impl->widget->grabMouse();
  return old;
}

CWnd* CWnd::GetCapture() { return g_capture; }

BOOL ReleaseCapture() {
  if (g_capture && g_capture->impl() && g_capture->impl()->widget) g_capture->impl()->widget->releaseMouse();
  g_capture = nullptr;
  return TRUE;
}

// ---- timers ----

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  if (m_hWnd == nullptr) return 0;
  return setWindowTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return killWindowTimer(m_hWnd, nIDEvent); }

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  if (hWnd != nullptr && !IsWindow(hWnd)) return 0;
  if (hWnd == nullptr && lpTimerFunc == nullptr) return 0;
  return setWindowTimer(hWnd, nIDEvent, uElapse, lpTimerFunc);
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) { return killWindowTimer(hWnd, uIDEvent); }

// ---- scroll bars ----

namespace {

// The Qt scroll bar of one of the window's own bars, made on first use.
QScrollBar* windowScrollBar(CWnd* wnd, int nBar) {
  WndImpl* impl = wnd->impl();
  if (impl == nullptr || impl->widget.isNull() || nBar < 0 || nBar > 1) return nullptr;
  if (impl->scrollBars[nBar]) return impl->scrollBars[nBar];
  auto* bar = new QScrollBar(nBar == static_cast<int>(SB_HORZ) ? Qt::Horizontal : Qt::Vertical, impl->widget);
  bar->setFocusPolicy(Qt::NoFocus);
  // The bar paints all of its area: a change of its range or position (each
  // zoom and scroll makes one) then repaints the bar alone, not the
  // window's picture beneath it as well.
  bar->setAutoFillBackground(true);
  bar->setRange(0, 0);
  bar->hide();
  // The callback keeps the handle and not the object, which may be gone, or replaced through
  // SubclassDlgItem, by the time the bar is used.
  const HWND hwnd = wnd->m_hWnd;
  connectScrollRequests(bar, [hwnd, nBar, bar](UINT code, int position) {
    CWnd* owner = CWnd::FromHandle(hwnd);
    if (owner == nullptr) return;
    (void)owner->SendMessage(nBar == static_cast<int>(SB_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                             MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)), 0);
    // After the handler has run, the slider goes to the position the window settled on, even if
    // that is unchanged. During a drag it stays under the pointer. Signals are blocked so that
    // this correction is not reported as another scroll.
    if (code != SB_THUMBTRACK && IsWindow(hwnd) && owner->impl() != nullptr) {
      bar->blockSignals(true);
      bar->setSliderPosition(owner->impl()->scrollPos[nBar]);
      bar->blockSignals(false);
    }
  });
  impl->scrollBars[nBar] = bar;
  return bar;
}

// The Qt bar takes the window's range, page and position.
void syncWindowScrollBar(WndImpl* impl, int nBar) {
  QScrollBar* bar = impl ? impl->scrollBars[nBar].data() : nullptr;
  if (bar == nullptr) return;
  const int page = static_cast<int>(impl->scrollPage[nBar]);
  bar->blockSignals(true);
  // Windows counts the page as part of the range, while Qt counts just the positions where a page
  // can start. Range 0 to 99 with page 10 becomes 0 to 90 in Qt; a page larger than the range
  // leaves a single position.
  bar->setRange(impl->scrollMin[nBar], std::max(impl->scrollMin[nBar], impl->scrollMax[nBar] - std::max(page - 1, 0)));
  bar->setPageStep(std::max(page, 1));
  bar->setValue(impl->scrollPos[nBar]);
  bar->blockSignals(false);
}

}  // namespace

// Places the bars along the bottom and right edges of the widget, each shortened by the other's
// thickness so that the corner stays free. It runs after a resize and after bars are shown or
// hidden.
void layoutWindowScrollBars(CWnd* wnd) {
  WndImpl* impl = wnd ? wnd->impl() : nullptr;
  if (impl == nullptr || impl->widget.isNull()) return;
  QWidget* w = impl->widget;
  QScrollBar* h = impl->scrollBars[SB_HORZ];
  QScrollBar* v = impl->scrollBars[SB_VERT];
  const bool hShown = h != nullptr && !h->isHidden();
  const bool vShown = v != nullptr && !v->isHidden();
  const int hHeight = hShown ? h->sizeHint().height() : 0;
  const int vWidth = vShown ? v->sizeHint().width() : 0;
  if (hShown) h->setGeometry(0, w->height() - hHeight, std::max(0, w->width() - vWidth), hHeight);
  if (vShown) v->setGeometry(w->width() - vWidth, 0, vWidth, std::max(0, w->height() - hHeight));
  // The corner between two bars is filled with the window colour.
  auto* corner = w->findChild<QWidget*>(QStringLiteral("palScrollCorner"), Qt::FindDirectChildrenOnly);
  if (hShown && vShown) {
    if (corner == nullptr) {
      corner = new QWidget(w);
      corner->setObjectName(QStringLiteral("palScrollCorner"));
      corner->setAutoFillBackground(true);
    }
    corner->setGeometry(w->width() - vWidth, w->height() - hHeight, vWidth, hHeight);
    corner->show();
  } else if (corner != nullptr) {
    corner->hide();
  }
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
  if (!m_impl) return;
  DWORD bits = nBar == SB_HORZ ? WS_HSCROLL : nBar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
  m_impl->style = bShow ? (m_impl->style | bits) : (m_impl->style & ~bits);
  // Only a window of its own drawing gets bars (a control scrolls itself).
  if (m_impl->widget.isNull() || m_impl->client != m_impl->widget) return;
  CRect before;
  GetClientRect(&before);
  for (int bar : {static_cast<int>(SB_HORZ), static_cast<int>(SB_VERT)}) {
    if (!(bits & (bar == static_cast<int>(SB_HORZ) ? WS_HSCROLL : WS_VSCROLL))) continue;
    QScrollBar* qbar = bShow ? windowScrollBar(this, bar) : m_impl->scrollBars[bar].data();
    if (qbar == nullptr) continue;
    syncWindowScrollBar(m_impl.get(), bar);
    qbar->setVisible(bShow != FALSE);
  }
  layoutWindowScrollBars(this);
  CRect after;
  GetClientRect(&after);
  // Showing or hiding a bar changes the client area without a Qt resize, so WM_SIZE is sent by
  // hand, and just when the size really differs.
  if (!(before == after))
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(after.Width()), static_cast<WORD>(after.Height())));
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL) {
  if (!m_impl || nBar < 0 || nBar > 1) return;
  m_impl->scrollMin[nBar] = nMinPos;
  m_impl->scrollMax[nBar] = nMaxPos;
  // The position is pulled into the new range. Taking the larger of the two limits keeps clamp's
  // bounds in order when nMaxPos is below nMinPos.
  m_impl->scrollPos[nBar] = std::clamp(m_impl->scrollPos[nBar], nMinPos, std::max(nMinPos, nMaxPos));
  syncWindowScrollBar(m_impl.get(), nBar);
}

BOOL CWnd::SetScrollInfo(int nBar, const void* lpScrollInfo, BOOL) {
  const auto* info = static_cast<const SCROLLINFO*>(lpScrollInfo);
  if (!m_impl || nBar < 0 || nBar > 1 || info == nullptr) return FALSE;
  // Parts not named in fMask keep their old values, but the position is clamped in any case, as a
  // new range or page can make the old one too large.
  if (info->fMask & SIF_RANGE) {
    m_impl->scrollMin[nBar] = info->nMin;
    m_impl->scrollMax[nBar] = info->nMax;
  }
  if (info->fMask & SIF_PAGE) m_impl->scrollPage[nBar] = info->nPage;
  const int top = std::max(m_impl->scrollMin[nBar],
                           m_impl->scrollMax[nBar] - std::max(static_cast<int>(m_impl->scrollPage[nBar]) - 1, 0));
  const int wanted = (info->fMask & SIF_POS) ? info->nPos : m_impl->scrollPos[nBar];
  m_impl->scrollPos[nBar] = std::clamp(wanted, m_impl->scrollMin[nBar], top);
  syncWindowScrollBar(m_impl.get(), nBar);
  return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, void* lpScrollInfo, UINT nMask) const {
  auto* info = static_cast<SCROLLINFO*>(lpScrollInfo);
  if (!m_impl || nBar < 0 || nBar > 1 || info == nullptr) return FALSE;
  info->fMask = nMask;
  info->nMin = m_impl->scrollMin[nBar];
  info->nMax = m_impl->scrollMax[nBar];
  info->nPage = m_impl->scrollPage[nBar];
  info->nPos = m_impl->scrollPos[nBar];
  const QScrollBar* bar = m_impl->scrollBars[nBar];
  // The slider's own position in full int width; WM_HSCROLL and WM_VSCROLL carry just 16 bits of
  // it. Without a bar it equals nPos.
  info->nTrackPos = bar ? bar->sliderPosition() : info->nPos;
  return TRUE;
}

void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const {
  *lpMinPos = *lpMaxPos = 0;
  if (!m_impl || nBar < 0 || nBar > 1) return;
  *lpMinPos = m_impl->scrollMin[nBar];
  *lpMaxPos = m_impl->scrollMax[nBar];
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL) {
  if (!m_impl || nBar < 0 || nBar > 1) return 0;
  int old = m_impl->scrollPos[nBar];
  m_impl->scrollPos[nBar] = std::clamp(nPos, m_impl->scrollMin[nBar], std::max(m_impl->scrollMin[nBar], m_impl->scrollMax[nBar]));
  syncWindowScrollBar(m_impl.get(), nBar);
  return old;
}

int CWnd::GetScrollPos(int nBar) const {
  return m_impl && nBar >= 0 && nBar <= 1 ? m_impl->scrollPos[nBar] : 0;
}

void CWnd::ScrollWindow(int xAmount, int yAmount, const RECT*, const RECT*) {
  if (!m_impl || !m_impl->widget || (xAmount == 0 && yAmount == 0)) return;
  // The client area's picture moves; the scroll bars and children stay. The
  // window's own copy of its picture moves with it, and the strips it
  // uncovers (with what was invalid, moved along) wait for a paint.
  CRect client;
  GetClientRect(&client);
  const QRect area(0, 0, client.Width(), client.Height());
  if (RasterDc* picture = m_impl->retained.get();
      picture != nullptr && picture->image().width() == area.width() && picture->image().height() == area.height()) {
    // Drawn from a copy, because source and target overlap in the same picture.
    const QImage before = picture->image().copy();
    QPainter painter(&picture->image());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(xAmount, yAmount, before);
  }
  m_impl->invalid.translate(xAmount, yAmount);
  m_impl->invalid &= QRegion(area);
  // The uncovered strip is the area less its moved self. At a height of 100 and yAmount = -10 the
  // moved area covers rows -10 to 89, so rows 90 to 99 become invalid.
  m_impl->invalid += QRegion(area) - QRegion(area.translated(xAmount, yAmount));
  m_impl->repaintPending = true;
  m_impl->widget->scroll(xAmount, yAmount, area);
}

bool CWnd::hasPendingPaint() const { return false; }

// ---- menus and message boxes ----

CMenu* CWnd::GetMenu() const { return m_impl ? CMenu::FromHandle(m_impl->menu) : nullptr; }

BOOL CWnd::SetMenu(CMenu* pMenu) {
  if (!m_impl) return FALSE;
  m_impl->menu = pMenu ? pMenu->m_hMenu : nullptr;
  showFrameMenu(this);
  return TRUE;
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT nType) {
  return pal::MessageBox(m_hWnd, text, caption, nType);
}

// ---- Qt event forwarding ----

namespace {
// A top-level window whose frame has just become known gets the place and
// size it was asked for, the frame at the position and the inside the size
// less the frame.
void applyPendingFrame(CWnd* wnd, QWidget* w) {
  WndImpl* impl = wnd->impl();
  if (impl == nullptr || !w->isWindow()) return;
  // Kept up to date while the window stands restored, for GetWindowPlacement to read once it is
  // maximised or minimised.
  if (w->isVisible() && !w->isMaximized() && !w->isMinimized()) impl->normalFrame = w->frameGeometry();
  if (impl->pendingFrameWidth == 0 && impl->pendingFrameHeight == 0 && !impl->pendingFrameMove) return;
  const QRect frame = w->frameGeometry();
  const QRect inside = w->geometry();
  const int extraWidth = frame.width() - inside.width(), extraHeight = frame.height() - inside.height();
  if (extraWidth == 0 && extraHeight == 0) return;
  if (impl->pendingFrameMove) {
    impl->pendingFrameMove = false;
    if (!w->isMaximized() && !w->isMinimized() && impl->pendingFrameWidth == 0 && impl->pendingFrameHeight == 0)
      w->move(impl->pendingFrameX, impl->pendingFrameY);
  }
  if (impl->pendingFrameWidth == 0 && impl->pendingFrameHeight == 0) return;
  const int width = impl->pendingFrameWidth, height = impl->pendingFrameHeight;
  // Cleared before the window is moved and resized: those calls can come back here through
  // forwardMove and forwardResize and must find nothing pending.
  impl->pendingFrameWidth = impl->pendingFrameHeight = 0;
  if (w->isMaximized() || w->isMinimized()) return;
  w->move(impl->pendingFrameX, impl->pendingFrameY);
  const QSize size(std::max(width - extraWidth, 0), std::max(height - extraHeight, 0));
  if (w->minimumSize() == w->maximumSize()) w->setFixedSize(size);
  else w->resize(size);
}
}  // namespace

// The window system frames a shown window a moment later and tells no
// event of it: the window is looked at for two seconds until it has a frame.
void watchForFrame(CWnd* wnd) {
  QWidget* w = wnd->impl() ? wnd->impl()->container() : nullptr;
  if (w == nullptr) return;
  auto* timer = new QTimer(w);
  timer->setInterval(50);
  const HWND hwnd = wnd->m_hWnd;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, hwnd, tries] {
    CWnd* owner = CWnd::FromHandle(hwnd);
    WndImpl* impl = owner ? owner->impl() : nullptr;
    QWidget* widget = impl ? impl->container() : nullptr;
    if (widget != nullptr) applyPendingFrame(owner, widget);
    // Ends after 40 looks 50 ms apart, which makes the two seconds, or sooner when the widget is
    // gone or nothing is pending any more.
    if (widget == nullptr || (impl->pendingFrameWidth == 0 && impl->pendingFrameHeight == 0 && !impl->pendingFrameMove) ||
        ++*tries >= 40) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
}

// The order counts: a pending frame may still change the size, and the bars are laid out before
// the handlers hear of the client size.
void forwardResize(CWnd* wnd, QWidget* w) {
  applyPendingFrame(wnd, w);
  layoutWindowScrollBars(wnd);
  UINT kind = w->isMaximized() ? SIZE_MAXIMIZED : w->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
  CRect rc;
  wnd->GetClientRect(&rc);
  wnd->SendMessage(WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(rc.Width()), static_cast<WORD>(rc.Height())));
}

void forwardMove(CWnd* wnd, QWidget* w) {
  applyPendingFrame(wnd, w);
  wnd->SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->x()), static_cast<WORD>(w->y())));
}

namespace {
// The widget and area of the paint in progress, read by CPaintDC. They are set just while
// forwardPaint sends WM_PAINT, so a CPaintDC made at another time finds no widget to draw to.
QWidget* g_paintWidget = nullptr;
QRect g_paintRect;
}  // namespace
QWidget* currentPaintWidget() { return g_paintWidget; }
QRect currentPaintRect() { return g_paintWidget ? g_paintRect : QRect(); }

void forwardPaint(CWnd* wnd, const QRect& rect) {
  WndImpl* impl = wnd->impl();
  if (impl && impl->widget && impl->showRetained && !impl->repaintPending && impl->retained) {
    // Only the client device context drew since the last paint: show that.
    QPainter painter(impl->widget.data());
    painter.drawImage(0, 0, impl->retained->image());
    impl->showRetained = false;
    return;
  }
  // Saved and put back, because a WM_PAINT handler can cause a paint of another window inside this
  // one.
  QWidget* saved = g_paintWidget;
  QRect savedRect = g_paintRect;
  g_paintWidget = wnd->impl() ? wnd->impl()->widget.data() : nullptr;
  g_paintRect = rect;
  wnd->SendMessage(WM_PAINT);
  g_paintWidget = saved;
  g_paintRect = savedRect;
}

// Takes the route of the system menu, so a window's own WM_SYSCOMMAND handler can see or refuse
// the request before WM_CLOSE is posted.
void forwardClose(CWnd* wnd) { wnd->SendMessage(WM_SYSCOMMAND, SC_CLOSE); }

void forwardFocusIn(CWnd* wnd) {
  if (CWnd::GetFocus() != wnd) wnd->SetFocus();
}

void forwardActivate(CWnd* wnd) { g_active = activationWindow(wnd); }

// Keys without a virtual-key code are dropped. The first character of the text is taken as a full
// code point, so one outside the 16-bit range is not cut in half; a key without text gives 0.
void forwardKey(QKeyEvent* e, bool down) {
  UINT vk = virtualKeyFromQt(e->key());
  if (vk == 0) return;
  BYTE mods = 0;
  if (e->modifiers() & Qt::ShiftModifier) mods |= FSHIFT;
  if (e->modifiers() & Qt::ControlModifier) mods |= FCONTROL;
  if (e->modifiers() & Qt::AltModifier) mods |= FALT;
  QString text = e->text();
  char32_t ch = text.isEmpty() ? 0 : text.toUcs4().value(0);
  inputKey(vk, down, mods, ch);
}

void forwardMouse(CWnd* wnd, UINT message, QMouseEvent* e) {
  // Qt's buttons() are those held after the event, so a release message no longer has the bit of
  // its own button.
  WPARAM flags = 0;
  if (e->buttons() & Qt::LeftButton) flags |= 0x0001;
  if (e->buttons() & Qt::RightButton) flags |= 0x0002;
  if (e->modifiers() & Qt::ShiftModifier) flags |= 0x0004;
  if (e->modifiers() & Qt::ControlModifier) flags |= 0x0008;
  if (e->buttons() & Qt::MiddleButton) flags |= 0x0010;
  QPoint p = e->position().toPoint();
  CWnd* target = CWnd::GetCapture() ? CWnd::GetCapture() : wnd;
  if (message == WM_MOUSEMOVE) UpdateWindowCursor(target, message);
  MSG msg;
  msg.hwnd = target->m_hWnd;
  msg.message = message;
  msg.wParam = flags;
  msg.lParam = MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
  processMessage(msg);
}

void forwardWheel(CWnd* wnd, QWheelEvent* e) {
  QPoint p = e->globalPosition().toPoint();
  // One notch of a common wheel is 120. A turn of -120 travels as 0xFF88 in the high word of
  // wParam.
  short delta = static_cast<short>(e->angleDelta().y());
  MSG msg;
  // The wheel goes to the window with the focus and not to the one under the pointer;
  // DefWindowProc passes it up the parents if no handler takes it.
  msg.hwnd = (CWnd::GetFocus() ? CWnd::GetFocus() : wnd)->m_hWnd;
  msg.message = WM_MOUSEWHEEL;
  msg.wParam = MAKEWPARAM(0, static_cast<WORD>(delta));
  msg.lParam = MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
  processMessage(msg);
}

}  // namespace pal
