#pragma once
// Windows. A CWnd is the framework object of one window; its live window is
// a Qt widget behind the opaque HWND. Messages reach the object through
// WindowProc: the message map first, then the default handling that the layer
// defines once for each message (DefWindowProc). SendMessage calls WindowProc
// at once; PostMessage queues the message for the loop (pump in tests). Only
// PostMessage may be called from a thread other than the interface thread:
// the message then reaches the queue through the interface thread's loop.
#include <memory>
#include <string>

#include "pal/gdi/gdi_objects.h"
#include "pal/qt_wnd/cmdtarget.h"

namespace pal {

class Dc;
using CDC = Dc;
class CMenu;
class CFrameWnd;
class CScrollBar;
class CDataExchange;
struct WndImpl;
class CWnd;

inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_CHILD = 5;
// Destroys the window without PostNcDestroy (the object's destructor uses it).
void destroyWindowNoDelete(CWnd* wnd);

// Moves of several windows made at once: each DeferWindowPos adds one (as
// SetWindowPos would make it, null batches pass through) and
// EndDeferWindowPos makes them all, in order, and frees the batch.
struct DeferredWindowPositions;
using HDWP = DeferredWindowPositions*;
HDWP BeginDeferWindowPos(int nNumWindows);
HDWP DeferWindowPos(HDWP batch, HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP batch);

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)
 public:
  CWnd();
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }

  // Creation: PreCreateWindow may change the creation record, then the window
  // exists and WM_CREATE runs; -1 from it destroys the window and fails.
  virtual BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
  BOOL CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                const RECT& rect, CWnd* pParentWnd, UINT nID, void* lpParam = nullptr);
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual BOOL DestroyWindow();
  // Called after the last message (WM_NCDESTROY); frames and views delete themselves here.
  virtual void PostNcDestroy() {}

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default handling of the message being processed.
  LRESULT Default();
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // The dialog handling of a key aimed at this window or one inside it: the
  // key goes to its own window as typed and no window further up
  // pre-translates it (TRUE); other messages are not taken (FALSE).
  BOOL PreTranslateInput(MSG* pMsg);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);

  // Relations.
  CWnd* GetParent() const;
  CWnd* GetOwner() const { return GetParent(); }
  CFrameWnd* GetParentFrame() const;
  CFrameWnd* GetTopLevelFrame() const;
  CWnd* GetTopLevelParent() const;
  UINT GetDlgCtrlID() const;
  void SetDlgCtrlID(UINT nID);
  CWnd* GetDlgItem(UINT nID) const;
  // GW_CHILD: the first child window; GW_HWNDNEXT: the next sibling (both
  // in z-order, which is creation order here); null when there is none.
  CWnd* GetWindow(UINT nCmd) const;

  // State and geometry.
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL IsWindowEnabled() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  DWORD GetStyle() const;
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd);
  void GetClientRect(RECT* lpRect) const;
  void GetWindowRect(RECT* lpRect) const;
  // The show state (SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED or SW_SHOWNORMAL) and
  // the restored rectangle; FALSE without a window.
  BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
  // Puts a top-level window at its restored rectangle and shows it as the
  // show command says; FALSE without a window.
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
  // Asks the window for its size limits (WM_GETMINMAXINFO) and keeps the
  // user from making a top-level window smaller than the smallest.
  void applySizeLimits();
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(const RECT& rect, BOOL bRepaint = TRUE) {
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, bRepaint);
  }
  void ClientToScreen(POINT* p) const;
  void ScreenToClient(POINT* p) const;
  void ScreenToClient(RECT* r) const {
    POINT topLeft{r->left, r->top}, bottomRight{r->right, r->bottom};
    ScreenToClient(&topLeft);
    ScreenToClient(&bottomRight);
    *r = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }
  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;
  void GetWindowText(std::string& text) const { text = GetWindowText(); }
  int GetWindowTextLength() const { return static_cast<int>(GetWindowText().size()); }
  // Places the window (client coordinates of its parent for a child, the
  // whole window's rectangle on the screen for a top-level one); the
  // SWP_ flags keep the position, size or visibility.
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  // Centres a top-level window over the window given (its owner, else the
  // main window, else the screen).
  void CenterWindow(CWnd* pAlternateOwner = nullptr);

  // The child windows of a dialog, by control id.
  void SetDlgItemText(int nID, const std::string& text);
  int GetDlgItemText(int nID, std::string& text) const;
  std::string GetDlgItemText(int nID) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  // The item's text read as a whole number; *lpTrans says whether it was one.
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
  void CheckDlgButton(int nIDButton, UINT nCheck);
  UINT IsDlgButtonChecked(int nIDButton) const;
  // Checks the radio button nIDCheckButton and clears the others from
  // nIDFirstButton to nIDLastButton.
  void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
  // The first checked button from nIDFirstButton to nIDLastButton, 0 for none.
  int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // The next (or previous) child that Tab reaches after the control.
  CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;

  // Dialog data exchange (ddx.h): FALSE fills the controls from the
  // members, TRUE reads and checks them; FALSE when a check failed.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }

  // Takes over the child window of the parent with that id: the window and
  // its state move to this object, which must have no window yet; the
  // object the framework made for it goes. FALSE without such a child.
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  // The font the window's texts use (WM_SETFONT, else the parent's).
  void SetFont(const HFONT& font, BOOL bRedraw = TRUE);
  HFONT GetFont() const;
  // The tip shown while the pointer rests over the window (empty: none).
  void SetToolTipText(const std::string& text);
  std::string GetToolTipText() const;

  // Painting.
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(const RECT* lpRect, BOOL bErase = TRUE);
  void UpdateWindow();
  BOOL RedrawWindow(const RECT* lpRectUpdate = nullptr, void* prgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  // Whether part of the window waits to be painted.
  bool hasPendingPaint() const;

  // Focus, activation, capture.
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  BOOL SetForegroundWindow();
  CWnd* SetCapture();
  // A device context on what the window shows, for drawing outside a paint
  // (tool feedback): it holds the last paint, and what is drawn on it shows
  // at the next turn of the event loop unless the window is invalidated,
  // which paints it anew. Owned by the window; null without a window.
  CDC* GetClientDc();
  static CWnd* GetCapture();

  // Timers: WM_TIMER with the id (or the procedure) every nElapse
  // milliseconds of the platform clock while the window lives.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);

  // Scroll bars of the window (WS_HSCROLL, WS_VSCROLL): they lie along the
  // right and bottom edges, outside the client area. The user's scrolling
  // reaches the window as WM_HSCROLL / WM_VSCROLL (lParam 0); the thumb
  // stays where the program puts it (it follows a drag).
  void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
  // The page (the visible part of the range: the thumb's size) and the rest.
  BOOL SetScrollInfo(int nBar, const void* lpScrollInfo, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(int nBar, void* lpScrollInfo, UINT nMask = 0x17) const;
  void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;
  int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
  int GetScrollPos(int nBar) const;
  void ScrollWindow(int xAmount, int yAmount, const RECT* lpRect = nullptr, const RECT* lpClipRect = nullptr);

  // Menus.
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* pMenu);

  int MessageBox(const std::string& text, const std::string& caption = {}, UINT nType = MB_OK);

  // The Qt widget of the window, for the Qt targets only (an opaque pointer here).
  void* nativeWidget() const;
  WndImpl* impl() const { return m_impl.get(); }

 protected:
  // Default handlers that the message map macros call.
  int OnCreate(CREATESTRUCT* cs);
  void OnDestroy();
  void OnClose();
  void OnMove(int x, int y);
  void OnSize(UINT nType, int cx, int cy);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnTimer(UINT_PTR nIDEvent);
  void OnSetFocus(CWnd* pOldWnd);
  void OnKillFocus(CWnd* pNewWnd);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnSysColorChange();
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnRButtonUp(UINT nFlags, CPoint point);
  void OnMButtonDown(UINT nFlags, CPoint point);
  void OnMButtonUp(UINT nFlags, CPoint point);

 public:
  void OnHelpIndex() {}

  // Creates the widget of the window (overridden by frames, which make a
  // main window, and by the MDI child, which lives in the MDI area).
  virtual void createNativeWindow(CREATESTRUCT& cs, CWnd* parent);
  // Whether the window's class has a message-map entry for the message.
  bool handlesMessage(UINT message) const {
    return FindMessageEntry(GetMessageMap(), MsgKind::Message, message, 0, 0) != nullptr;
  }
  // The control's own look at a notification it sends its parent
  // (ON_CONTROL_REFLECT_EX): true when its handler keeps it from the parent.
  bool reflectNotification(UINT code);
  // Looks up the message map and runs the handler; false when no entry matched.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The window's part of the paint: the default draws nothing.
  virtual void paintWindow() {}
  // The window text as the window shows it: the default is the title of a
  // top-level window; controls show it in their own way and may change it
  // themselves (an edit), so the text is read back from them.
  virtual void showWindowText(const std::string& text);
  virtual std::string shownWindowText() const;
  // The state a control keeps beside its window, handed over when another
  // object takes the window (SubclassDlgItem).
  virtual void takeStateFrom(CWnd& previous) { (void)previous; }

 protected:
  std::unique_ptr<WndImpl> m_impl;
  friend struct WndImpl;
  friend void destroyWindowNoDelete(CWnd* wnd);
};

// Free functions on handles.
BOOL IsWindow(HWND hWnd);
// A timer of a window, or with a null window a timer of the interface
// thread that only calls its procedure (it fires in modal loops too).
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
BOOL ReleaseCapture();
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

}  // namespace pal
