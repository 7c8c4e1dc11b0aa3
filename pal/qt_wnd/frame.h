#pragma once
// Frame windows: the plain frame, the multiple-document main frame with its
// MDI area, and the child frames that hold the documents' views. A frame
// routes commands to its active view (and through it to the document) before
// its own map and the application's, pre-translates keys through its
// accelerator table, and runs the command updates of its bars when idle.
#include <string>
#include <vector>

#include "pal/qt_wnd/wnd.h"

namespace pal {

class CView;
class CDocument;
class CDocTemplate;
class CBasePane;
class CMDIChildWnd;

struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  HACCEL m_hAccelTable = nullptr;
  UINT m_nIDHelp = 0;  // the resource id the frame was loaded with

  // Creates the frame with the menu, accelerators and title of the resource id.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd = nullptr, UINT nIDMenu = 0, DWORD dwExStyle = 0,
              CCreateContext* pContext = nullptr);
  // Makes the view of the creation context (WM_CREATE of frames with a context).
  virtual BOOL OnCreateClient(CREATESTRUCT* lpcs, CCreateContext* pContext);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

  virtual CFrameWnd* GetActiveFrame() { return this; }
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual void ActivateFrame(int nCmdShow = -1);
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  virtual void RecalcLayout(BOOL bNotify = TRUE);

  void SetTitle(const std::string& title) { m_strTitle = title; }
  std::string GetTitle() const { return m_strTitle; }
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

  virtual HACCEL GetDefaultAccelerator() { return m_hAccelTable; }
  // The menu the frame shows: the given one, else its own (m_hMenuDefault).
  virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
  HMENU m_hMenuDefault = nullptr;  // the menu the frame was loaded with
  HMENU m_hMenuShared = nullptr;   // a child frame's: its document template's menu
  virtual CWnd* GetMessageBar();
  virtual void GetMessageString(UINT nID, std::string& rMessage) const;
  void SetMessageText(const std::string& text);

  // Bars and panes of the frame, by control id.
  void addPane(CBasePane* pane);
  void removePane(CBasePane* pane);
  CBasePane* GetControlBar(UINT nID) const;
  CBasePane* GetPane(UINT nID) const { return GetControlBar(nID); }
  const std::vector<CBasePane*>& panes() const { return panes_; }
  void ShowControlBar(CBasePane* pBar, BOOL bShow, BOOL bDelay);
  void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
  // Runs the command updates of every bar (idle work of the frame).
  virtual void OnIdleUpdateCmdUI();

  // Checks a bar's menu item by the bar's visibility; shows or hides the bar.
  void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
  BOOL OnBarCheck(UINT nID);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT* cs);
  void OnClose();
  void OnDestroy();
  void OnSysCommand(UINT nID, LPARAM lParam);

  CView* m_pViewActive = nullptr;
  std::string m_strTitle;
  DWORD m_dwDockStyle = 0;
  CCreateContext* m_pCreateContext = nullptr;  // during creation only
  std::vector<CBasePane*> panes_;
  friend class CView;
  DECLARE_MESSAGE_MAP()
};

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CMDIFrameWnd)
 public:
  CMDIFrameWnd() = default;

  // The active child frame and whether it is maximised; null when none.
  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  void MDIActivate(CWnd* pWndActivate);
  void MDIMaximize(CWnd* pWnd);
  void MDIRestore(CWnd* pWnd);
  std::vector<CMDIChildWnd*> childFrames() const;
  // Window > New Window: one more child frame with a view on the active
  // child's document; its creation context names the active child frame.
  // FALSE (nothing made) without an active document and template.
  BOOL OnWindowNew();

  CFrameWnd* GetActiveFrame() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  void OnIdleUpdateCmdUI() override;

  // Called by a child frame as it is activated or destroyed.
  void childActivated(CMDIChildWnd* child);
  void childGone(CMDIChildWnd* child);

  // Window > Cascade, Tile and Arrange: the child windows of the area.
  BOOL OnMDIWindowCmd(UINT nID);
  void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CMDIChildWnd* active_ = nullptr;
};

// Tab options of the MDI area.
struct CMDITabInfo {
  BOOL m_bTabIcons = FALSE;
  int m_tabLocation = 0;  // 0 top, 1 bottom
  BOOL m_bActiveTabCloseButton = FALSE;
  int m_style = 0;
  BOOL m_bDocumentMenu = FALSE;
  BOOL m_bEnableTabSwap = FALSE;
};

// The tool tip of an MDI tab: the frame is sent the registered message
// AFX_WM_ON_GET_TAB_TOOLTIP with this record as lParam and fills in the text;
// without a text the tab shows no tip. (Here m_pTabWnd is the tab's own
// window, the child frame, and m_nTabIndex its place among the tabs.)
struct CMFCTabToolTipInfo {
  CWnd* m_pTabWnd = nullptr;
  int m_nTabIndex = -1;
  std::string m_strText;
};
extern const UINT AFX_WM_ON_GET_TAB_TOOLTIP;

class CMDIFrameWndEx : public CMDIFrameWnd {
  DECLARE_DYNAMIC(CMDIFrameWndEx)
 public:
  void EnableMDITabsEx(const CMDITabInfo& params);
  // The tip of the tab at `index` (tabs in their order): what the frame
  // answers to AFX_WM_ON_GET_TAB_TOOLTIP; empty outside the tabs.
  std::string GetTabToolTip(int index);
  // When a tab closes, the tab that was active before it becomes active
  // (instead of the first tab).
  void EnableMDITabLastActiveActivation(BOOL enable);
  BOOL AreMDITabs() const { return tabs_; }
  const CMDITabInfo& tabInfo() const { return tabInfo_; }
  void EnableAutoHidePanes(DWORD dwDockStyle) { autoHide_ = dwDockStyle; }
  BOOL AddPane(CBasePane* pBar, BOOL bTail = TRUE);
  void DockPane(CBasePane* pBar, UINT nDockBarID = 0, const RECT* lpRect = nullptr);
  void ShowPane(CBasePane* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate);

  // The MDI area's background: TRUE when the frame painted it into the
  // device context (of the area's size), FALSE for the platform's own.
  virtual BOOL OnEraseMDIClientBackground(CDC* pDC) {
    (void)pDC;
    return FALSE;
  }
  // The MDI area changed size.
  virtual void OnSizeMDIClient(const CRect& rectOld, const CRect& rectNew) {
    (void)rectOld;
    (void)rectNew;
  }

 private:
  bool tabs_ = false;
  CMDITabInfo tabInfo_;
  DWORD autoHide_ = 0;
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  CMDIFrameWnd* GetMDIFrame() const;
  void MDIActivate();
  void MDIMaximize();
  void MDIRestore();
  void ActivateFrame(int nCmdShow = -1) override;
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
  void OnClose() { CFrameWnd::OnClose(); }
  friend class CMDIFrameWnd;
  DECLARE_MESSAGE_MAP()
};

class CMDIChildWndEx : public CMDIChildWnd {
  DECLARE_DYNCREATE(CMDIChildWndEx)
};

}  // namespace pal
