#include "pal/qt_wnd/wnd.h"

#include "pal/qt_wnd/cursors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QMetaObject>
#include <QScreen>
#include <QThread>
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

std::map<std::uintptr_t, CWnd*>& liveWindows() {
  static std::map<std::uintptr_t, CWnd*> windows;
  return windows;
}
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
    PostNcDestroy();
    return FALSE;
  }
  ensureGuiApplication();
  m_impl = std::make_unique<WndImpl>(this);
  m_impl->style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
  m_impl->id = nID;
  m_impl->parent = FromHandle(cs.hwndParent);
  m_impl->text = cs.lpszName;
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
  if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow();
    return FALSE;
  }
  if (m_hWnd == nullptr) return FALSE;
  CRect rc;
  GetClientRect(&rc);
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(rc.Width()), static_cast<WORD>(rc.Height())));
  if (static_cast<DWORD>(cs.style) & WS_VISIBLE) {
    ShowWindow((static_cast<DWORD>(cs.style) & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  }
  return TRUE;
}

void CWnd::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  (void)cs;
  QWidget* parentWidget = parent && parent->m_impl ? parent->m_impl->client.data() : nullptr;
  auto* w = new Forwarding<QWidget>(this, parentWidget);
  w->setFocusPolicy(Qt::StrongFocus);
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  // A window hears every move of the pointer over it, with or without a
  // button down (views show snap markers and results while the pointer
  // moves).
  w->setMouseTracking(true);
  m_impl->widget = w;
  m_impl->client = w;
}

void destroyWindowNoDelete(CWnd* wnd) {
  if (wnd->m_hWnd == nullptr || wnd->m_impl == nullptr || wnd->m_impl->destroying) return;
  wnd->m_impl->destroying = true;
  CWinApp* app = AfxGetApp();
  bool wasMain = app && app->m_pMainWnd == wnd;
  wnd->SendMessage(WM_DESTROY);
  // Children go before the window itself.
  std::vector<CWnd*> children;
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

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr || (m_impl && m_impl->destroying)) return FALSE;
  destroyWindowNoDelete(this);
  PostNcDestroy();
  return TRUE;
}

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

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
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

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  int nCode = lParam == 0 ? CN_COMMAND : static_cast<int>(HIWORD(wParam));
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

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
      switch (static_cast<UINT>(wParam) & 0xFFF0) {
        case SC_MINIMIZE: ShowWindow(SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(SW_RESTORE); break;
        case SC_CLOSE: PostMessage(WM_CLOSE); break;
        default: break;
      }
      return 0;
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
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }

// ---- relations ----

CWnd* CWnd::GetParent() const { return m_impl ? m_impl->parent : nullptr; }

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

CFrameWnd* CWnd::GetTopLevelFrame() const {
  CFrameWnd* top = dynamic_cast<CFrameWnd*>(const_cast<CWnd*>(this));
  for (CFrameWnd* f = GetParentFrame(); f != nullptr; f = f->GetParentFrame()) top = f;
  return top;
}

UINT CWnd::GetDlgCtrlID() const { return m_impl ? m_impl->id : 0; }
void CWnd::SetDlgCtrlID(UINT nID) {
  if (m_impl) m_impl->id = nID;
}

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
  if (QWidget* w = m_impl->widget) w->setEnabled(bEnable != 0);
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
  if (w->isWindow() && (w->isMaximized() || w->isMinimized())) {
    // The frame's margins round the restored inside.
    const QRect frame = w->frameGeometry();
    const QRect inside = w->geometry();
    const QRect normal = w->normalGeometry();
    if (normal.isValid())
      rect = RECT{normal.left() - (inside.left() - frame.left()), normal.top() - (inside.top() - frame.top()),
                  normal.left() - (inside.left() - frame.left()) + normal.width() + frame.width() - inside.width(),
                  normal.top() - (inside.top() - frame.top()) + normal.height() + frame.height() - inside.height()};
  }
  lpwndpl->rcNormalPosition = rect;
  return TRUE;
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  QWidget* w = m_impl ? m_impl->container() : nullptr;
  if (w == nullptr) return;
  if (w->isWindow()) {
    // The rectangle is the whole window's, frame included (as GetWindowRect
    // reads it); Qt places the inside.
    const QRect frame = w->frameGeometry();
    const QRect inside = w->geometry();
    const int left = inside.left() - frame.left(), top = inside.top() - frame.top();
    const int extraWidth = frame.width() - inside.width(), extraHeight = frame.height() - inside.height();
    w->setGeometry(x + left, y + top, std::max(nWidth - extraWidth, 0), std::max(nHeight - extraHeight, 0));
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
  if (QWidget* w = m_impl->container()) w->setWindowTitle(QString::fromStdString(text));
}

std::string CWnd::GetWindowText() const { return m_impl ? m_impl->text : std::string(); }

void CWnd::SetToolTipText(const std::string& text) {
  if (m_impl && m_impl->widget) m_impl->widget->setToolTip(QString::fromStdString(text));
}

std::string CWnd::GetToolTipText() const {
  return m_impl && m_impl->widget ? m_impl->widget->toolTip().toStdString() : std::string();
}

// ---- painting ----

void CWnd::Invalidate(BOOL) {
  if (m_impl) m_impl->repaintPending = true;
  if (m_impl && m_impl->widget) m_impl->widget->update();
}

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
    m_impl->widget->update();
  } else {
    m_impl->widget->update(QRect(r->left, r->top, r->right - r->left, r->bottom - r->top));
  }
}

void CWnd::UpdateWindow() {
  if (m_impl && m_impl->widget && m_impl->widget->isVisible()) m_impl->widget->repaint();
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

// ---- scroll bars ----

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
  if (!m_impl) return;
  DWORD bits = nBar == SB_HORZ ? WS_HSCROLL : nBar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
  m_impl->style = bShow ? (m_impl->style | bits) : (m_impl->style & ~bits);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL) {
  if (!m_impl || nBar < 0 || nBar > 1) return;
  m_impl->scrollMin[nBar] = nMinPos;
  m_impl->scrollMax[nBar] = nMaxPos;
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
  return old;
}

int CWnd::GetScrollPos(int nBar) const {
  return m_impl && nBar >= 0 && nBar <= 1 ? m_impl->scrollPos[nBar] : 0;
}

void CWnd::ScrollWindow(int xAmount, int yAmount, const RECT*, const RECT*) {
  if (m_impl && m_impl->widget) m_impl->widget->scroll(xAmount, yAmount);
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

void forwardResize(CWnd* wnd, QWidget* w) {
  UINT kind = w->isMaximized() ? SIZE_MAXIMIZED : w->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
  CRect rc;
  wnd->GetClientRect(&rc);
  wnd->SendMessage(WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(rc.Width()), static_cast<WORD>(rc.Height())));
}

void forwardMove(CWnd* wnd, QWidget* w) {
  wnd->SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->x()), static_cast<WORD>(w->y())));
}

namespace {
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
  QWidget* saved = g_paintWidget;
  QRect savedRect = g_paintRect;
  g_paintWidget = wnd->impl() ? wnd->impl()->widget.data() : nullptr;
  g_paintRect = rect;
  wnd->SendMessage(WM_PAINT);
  g_paintWidget = saved;
  g_paintRect = savedRect;
}

void forwardClose(CWnd* wnd) { wnd->SendMessage(WM_SYSCOMMAND, SC_CLOSE); }

void forwardFocusIn(CWnd* wnd) {
  if (CWnd::GetFocus() != wnd) wnd->SetFocus();
}

void forwardActivate(CWnd* wnd) { g_active = activationWindow(wnd); }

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
  short delta = static_cast<short>(e->angleDelta().y());
  MSG msg;
  msg.hwnd = (CWnd::GetFocus() ? CWnd::GetFocus() : wnd)->m_hWnd;
  msg.message = WM_MOUSEWHEEL;
  msg.wParam = MAKEWPARAM(0, static_cast<WORD>(delta));
  msg.lParam = MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
  processMessage(msg);
}

}  // namespace pal
