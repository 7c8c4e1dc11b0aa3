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

#include "pal/qt_wnd/cmdtarget.h"

namespace pal {

class Dc;
using CDC = Dc;
class CMenu;
class CFrameWnd;
class CScrollBar;
struct WndImpl;
class CWnd;

inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_CHILD = 5;
// Destroys the window without PostNcDestroy (the object's destructor uses it).
void destroyWindowNoDelete(CWnd* wnd);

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
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(const RECT& rect, BOOL bRepaint = TRUE) {
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, bRepaint);
  }
  void ClientToScreen(POINT* p) const;
  void ScreenToClient(POINT* p) const;
  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;
  void GetWindowText(std::string& text) const { text = GetWindowText(); }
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

  // Scroll bars of the window (WS_HSCROLL, WS_VSCROLL).
  void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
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
  BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnRButtonUp(UINT nFlags, CPoint point);
  void OnMButtonDown(UINT nFlags, CPoint point);
  void OnMButtonUp(UINT nFlags, CPoint point);

 public:
  void OnHelpIndex() {}

  // Creates the widget of the window (overridden by frames, which make a
  // main window, and by the MDI child, which lives in the MDI area).
  virtual void createNativeWindow(CREATESTRUCT& cs, CWnd* parent);
  // Looks up the message map and runs the handler; false when no entry matched.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The window's part of the paint: the default draws nothing.
  virtual void paintWindow() {}

 protected:
  std::unique_ptr<WndImpl> m_impl;
  friend struct WndImpl;
  friend void destroyWindowNoDelete(CWnd* wnd);
};

// Free functions on handles.
BOOL IsWindow(HWND hWnd);
BOOL ReleaseCapture();
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

}  // namespace pal
