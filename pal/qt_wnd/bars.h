#pragma once
// Bars and panes of a frame: the toolbar, the menu bar, the status bar and
// dockable panes, with the visual manager that frames install. Each bar keeps
// its own elements and their command states; the frame's idle work runs the
// command updates of every bar through the frame's routing. Qt lays them out
// (tool bars and dock widgets of the main window); the physical docking rows
// of the class library are not reproduced.
#include <memory>
#include <string>
#include <vector>

#include "pal/gdi/icons.h"
#include "pal/qt_wnd/frame.h"

class QAction;
class QToolBar;
class QToolButton;

namespace pal {

inline constexpr UINT TBBS_CHECKED = 0x0001;
inline constexpr UINT TBBS_DISABLED = 0x0004;
inline constexpr UINT TBBS_AUTOSIZE = 0x0010;
inline constexpr UINT BTNS_SHOWTEXT = 0x0040;  // the label beside the picture
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;
inline constexpr DWORD AFX_CBRS_REGULAR_TABS = 0x0200;
inline constexpr DWORD AFX_CBRS_FLOAT = 0x0001;
inline constexpr DWORD AFX_CBRS_CLOSE = 0x0002;
inline constexpr DWORD AFX_CBRS_RESIZE = 0x0004;
inline constexpr DWORD AFX_CBRS_AUTOHIDE = 0x0008;
inline constexpr DWORD AFX_DEFAULT_DOCKING_PANE_STYLE = AFX_CBRS_FLOAT | AFX_CBRS_CLOSE | AFX_CBRS_RESIZE | AFX_CBRS_AUTOHIDE;

class CBasePane : public CWnd {
  DECLARE_DYNAMIC(CBasePane)
 public:
  ~CBasePane() override;
  BOOL IsVisible() const { return IsWindowVisible(); }
  virtual void ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate);
  DWORD GetPaneStyle() const { return paneStyle_; }
  void SetPaneStyle(DWORD dwStyle) { paneStyle_ = dwStyle; }
  void EnableDocking(DWORD dwAlignment) { dockAlignment_ = dwAlignment; }
  DWORD dockAlignment() const { return dockAlignment_; }
  BOOL IsFloating() const { return floating_; }
  BOOL IsDocked() const { return !floating_; }
  // Undocks the pane to the rectangle (screen coordinates); shows it only when asked.
  virtual BOOL FloatPane(const CRect& rectFloat, BOOL bShow = FALSE);
  // The dock bar id the pane is docked at (AFX_IDW_DOCKBAR_...), 0 when floating.
  UINT dockBarId() const { return floating_ ? 0 : dockBar_; }
  BOOL IsRestoredFromRegistry() const { return restored_; }
  void SetRestoredFromRegistry(BOOL b) { restored_ = b; }
  // Saved pane state: no saved state store exists yet, so loading finds nothing.
  virtual BOOL LoadState(const char* lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1);
  virtual BOOL SaveState(const char* lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1);
  // Runs the command updates of the pane's elements through the target's routing.
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) { (void)pTarget; (void)bDisableIfNoHndler; }
  CFrameWnd* ownerFrame() const { return owner_; }
  // Bars make their own Qt widget once the window exists.
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override { (void)cs; (void)parent; }
  void setDock(UINT dockBar) { dockBar_ = dockBar; floating_ = FALSE; }

 protected:
  // Registers the created pane with its frame.
  void attachToFrame(CWnd* parent);
  CFrameWnd* owner_ = nullptr;
  DWORD paneStyle_ = 0;
  DWORD dockAlignment_ = 0;
  UINT dockBar_ = AFX_IDW_DOCKBAR_TOP;
  BOOL floating_ = FALSE;
  BOOL restored_ = FALSE;
  friend class CFrameWnd;
};

class CPane : public CBasePane {
  DECLARE_DYNAMIC(CPane)
};

// A toolbar button with behaviour of its own: a toolbar that holds one in
// place of a plain button hands it the user's press and release. Plain
// buttons run their command when released.
class CMFCToolBarButton {
 public:
  virtual ~CMFCToolBarButton() = default;
  // The press; the answer is not used by the toolbar.
  virtual BOOL OnClick(CWnd* pWnd, BOOL bDelay) {
    (void)pWnd;
    (void)bDelay;
    return FALSE;
  }
  // The release: FALSE lets the toolbar run the button's command.
  virtual BOOL OnClickUp() { return FALSE; }
  // The button's face is drawn (the toolbar lays itself out anew when a
  // button's text changes).
  virtual void OnDraw() {}
  // The button's rectangle in its toolbar's client area.
  CRect Rect() const;

  UINT m_nID = 0;
  UINT m_nStyle = 0;
  std::string m_strText;
  CWnd* m_pWndParent = nullptr;
};

class CMenu;

// A toolbar button that drops a menu down: the button keeps its own copy of
// the menu; a chosen item reaches the toolbar's frame as WM_COMMAND, and the
// frame sets the items' states before the menu opens. The button shows its
// command's picture (image -1) or the collection image given.
class CMFCToolBarMenuButton : public CMFCToolBarButton {
 public:
  CMFCToolBarMenuButton(UINT uiID, HMENU hMenu, int iImage, const char* lpszText = nullptr);
  ~CMFCToolBarMenuButton() override;
  HMENU GetMenu() const;
  int GetImage() const { return image_; }

 private:
  std::unique_ptr<CMenu> menu_;
  int image_;
};

inline constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
inline constexpr DWORD CBRS_BORDER_3D = 0x00100000;

class CMFCToolBar : public CPane {
  DECLARE_DYNAMIC(CMFCToolBar)
 public:
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT, DWORD dwStyle = AFX_DEFAULT_TOOLBAR_STYLE,
                CRect rcBorders = CRect(1, 1, 1, 1), UINT nID = 0xE800);
  // Buttons from the toolbar resource of that id; false when there is none.
  // Each command of the resource takes its picture from the bitmap strip of
  // the same number (one face per button, in button order); a button shows
  // its command's picture, its tooltip is the text after the "\n" of the
  // command's string and its status-bar prompt the text before it.
  virtual BOOL LoadToolBar(UINT uiResID);
  // Gives the commands of the toolbar resource their pictures without
  // making a toolbar (the shared image collection).
  static BOOL AddToolBarForImageCollection(UINT uiResID);
  // Whether a command has a picture.
  static BOOL HasCommandImage(UINT nID);
  // Where the toolbar's own faces start in the shared image collection (all
  // strips' faces in the order they were added).
  int GetImagesOffset() const { return imagesOffset_; }
  // Where the faces of the toolbar's strip beyond its buttons start in the
  // collection (pictures a button shows in turn).
  int GetExtraImagesOffset() const { return extraImagesOffset_; }
  // The collection image a button shows in place of its command's picture
  // (SetButtonInfo), -1 for its command's.
  int GetButtonImage(int nIndex) const;
  // Text labels under the pictures (or the pictures alone).
  void EnableTextLabels(BOOL bEnable = TRUE);
  BOOL AreTextLabels() const { return textLabels_; }
  // The tooltip of the button at the index (the bar's own, OnUserToolTip,
  // else its command's, else its label) and its status-bar prompt.
  std::string GetButtonToolTip(int nIndex) const;
  std::string GetButtonPrompt(int nIndex) const;
  BOOL SetButtons(const std::vector<UINT>& ids);
  int GetCount() const { return static_cast<int>(buttons_.size()); }
  UINT GetItemID(int nIndex) const;
  int CommandToIndex(UINT nIDFind) const;
  UINT GetButtonStyle(int nIndex) const;
  BOOL RemoveButton(int iIndex);
  // Gives the button at the index another command (and style); the image
  // follows the command unless an image of the collection is given.
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage = -1);
  // The label a button shows; empty for the command's own text.
  BOOL SetButtonText(int nIndex, const std::string& text);
  std::string GetButtonText(int nIndex) const;
  // Adds style bits to a button (auto-size, show text).
  void SetButtonStyle(int nIndex, UINT nStyle);
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  // Presses a button: the command goes to the owner frame.
  void clickButton(int nIndex);
  // Puts the button object in place of the first button with that command;
  // false, and the object dropped, when the toolbar has no such button.
  BOOL ReplaceButton(UINT uiCmd, std::unique_ptr<CMFCToolBarButton> button);
  // The button object at the index; null for a plain button.
  CMFCToolBarButton* GetButton(int nIndex) const;
  // The button's rectangle in the toolbar's client area (empty before the
  // bar is laid out).
  void GetItemRect(int nIndex, RECT* lpRect) const;
  // Whether the buttons run left to right (docked at the top or bottom, or
  // created with CBRS_ORIENT_HORZ rather than CBRS_ORIENT_VERT).
  BOOL IsHorizontal() const;
  // The user's press and release of a button: a button object gets them
  // (OnClick with the delay flag set, OnClickUp); the release runs the
  // command of a plain button, and of an object that answers FALSE.
  void pressButton(int nIndex);
  void releaseButton(int nIndex);
  // A pressed button whose release another window takes (it captured the
  // mouse) shows released again.
  void ShowButtonReleased(int nIndex);
  virtual void AdjustLayout();
  void AdjustSizeImmediate(BOOL bRecalcLayout = TRUE);
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // The tip of the button with that command: TRUE with a text of the bar's
  // own; FALSE keeps the command's own tip.
  virtual BOOL OnUserToolTip(UINT nID, std::string& text) const {
    (void)nID;
    (void)text;
    return FALSE;
  }

 private:
  struct Button {
    UINT id = 0;
    UINT style = 0;
    std::string text;
    std::shared_ptr<CMFCToolBarButton> object;
    int image = -1;
  };
  // Makes the Qt bar's actions from the buttons (now, or once a hidden bar
  // shows), and the Qt bar with its actions up to date.
  void syncButtons(bool now = false);
  // The texts, tip, state and look of button `index`'s action.
  void applyButton(size_t index, QAction* action, QToolButton* toolButton) const;
  // After a change of button `index` alone: its action takes it in place when
  // the bar holds one action a button, else the bar is made again.
  void syncButton(size_t index);
  QToolBar* shownBar() const;
  bool buttonsPending_ = false;
  std::vector<Button> buttons_;
  BOOL textLabels_ = FALSE;
  int imagesOffset_ = 0;
  int extraImagesOffset_ = 0;
};

// The frame's menu bar: it shows the frame's current menu (the active
// document's, else the frame's own) as its buttons, a copy of the menu that
// the bar keeps. The copy is made when the bar is given another menu or a
// forced build is asked for; otherwise the bar keeps the copy it has (so
// what a derived bar took out of it stays out). Each drop-down asks the
// frame for its items' states before it opens (WM_INITMENUPOPUP with the
// copy's popup); a chosen item reaches the frame as WM_COMMAND.
class CMFCMenuBar : public CMFCToolBar {
  DECLARE_DYNAMIC(CMFCMenuBar)
 public:
  ~CMFCMenuBar() override;
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = AFX_DEFAULT_TOOLBAR_STYLE, UINT nID = 0xE80A);
  virtual void CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu = FALSE, BOOL bForceUpdate = FALSE);
  // The menu shown and the frame's default menu (its own, without a document).
  HMENU GetHMenu() const { return source_; }
  HMENU GetDefaultMenu() const { return default_; }
  // The bar's copy of the menu: its top-level entries are the bar's buttons.
  CMenu* GetMenuCopy() const;
  int GetMenuButtonCount() const;
  // Shows the copy again after a change to it.
  void RefreshMenuBar();
  static void SetRecentlyUsedMenus(BOOL) {}
  static BOOL s_bForceMenuFocus;  // whether popup menus take the focus

 private:
  HMENU source_ = nullptr;
  HMENU copy_ = nullptr;
  HMENU default_ = nullptr;
};

class CMFCStatusBar : public CPane {
  DECLARE_DYNAMIC(CMFCStatusBar)
 public:
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  // One pane per id; a pane's first text (and width) is its id's string, pane
  // id 0 (ID_SEPARATOR) is the stretching message pane.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  int GetCount() const { return static_cast<int>(panes_.size()); }
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  BOOL SetPaneText(int nIndex, const std::string& text, BOOL bUpdate = TRUE);
  std::string GetPaneText(int nIndex) const;
  void SetPaneWidth(int nIndex, int cx);
  int GetPaneWidth(int nIndex) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);
  void InvalidatePaneContent(int nIndex);
  // Pixel width of a text in the bar's font.
  int textWidth(const std::string& text) const;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 private:
  struct Pane {
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    std::string text;
  };
  void syncPane(int i);
  std::vector<Pane> panes_;
};

class CDockablePane : public CPane {
  DECLARE_DYNAMIC(CDockablePane)
 public:
  // The pane docks in its frame; what the user may do with it (float,
  // close) follows the bar style and the pane's answers below. A pane that
  // can neither float nor be closed has no caption: a fixed bar.
  BOOL Create(const std::string& caption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper, UINT nID,
              DWORD dwStyle, DWORD dwTabbedStyle = AFX_CBRS_REGULAR_TABS,
              DWORD dwControlBarStyle = AFX_DEFAULT_DOCKING_PANE_STYLE);
  // The least size of the pane's client area while it is docked.
  void SetMinSize(const CSize& size);
  CSize GetMinSize() const { return minSize_; }
  virtual BOOL CanBeResized() const { return TRUE; }
  virtual BOOL CanBeClosed() const { return TRUE; }
  virtual BOOL CanFloat() const { return TRUE; }
  virtual BOOL CanAutoHide() const { return TRUE; }
  // Whether another pane may dock onto this one.
  virtual BOOL CanAcceptPane(const CBasePane* pBar) const { return pBar != nullptr; }
  // Whether the user may float or close the pane as it was made.
  BOOL UserCanFloat() const;
  BOOL UserCanClose() const;
  // Docks the pane at the frame edge of the alignment (CBRS_ALIGN_...),
  // sized to the rectangle when one is given.
  virtual BOOL DockToFrameWindow(DWORD dwAlignment, const RECT* lpRect = nullptr, DWORD dwDockFlags = 0,
                                 CBasePane* pRelativeBar = nullptr, int nRelativeIndex = -1,
                                 BOOL bOuterEdge = FALSE);
  // The picture the pane's caption shows before its text (null: the
  // platform's own caption); the text ends in an ellipsis when it does not fit.
  void SetCaptionIcon(const HICON& icon);
  const HICON& CaptionIcon() const { return captionIcon_; }
  void EnableGripper(BOOL bEnable) { gripper_ = bEnable != FALSE; }
  BOOL IsGripperEnabled() const { return gripper_ ? TRUE : FALSE; }
  // The client area's colour (the platform's when never set).
  void SetBackgroundColor(COLORREF colour);
  // The height the pane keeps while docked at the top or bottom.
  void SetDockedHeight(int height);
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

 private:
  void applyFeatures();
  CSize minSize_;
  DWORD controlBarStyle_ = AFX_DEFAULT_DOCKING_PANE_STYLE;
  HICON captionIcon_;
  bool gripper_ = true;
};

// The visual manager: the frame installs one by run-time class; bars ask it
// for their colours. Qt's style paints the bars themselves.
class CMFCBaseTabCtrl;
class CMFCToolBarButton;
class CMFCVisualManager : public CObject {
  DECLARE_DYNCREATE(CMFCVisualManager)
 public:
  static void SetDefaultManager(const CRuntimeClass* pRTI);
  static CMFCVisualManager* GetInstance();
  virtual void OnUpdateSystemColors() {}
  virtual void OnFillBarBackground(CDC* pDC, CBasePane* pBar, CRect rectClient, CRect rectClip, BOOL bNCArea = FALSE) {
    (void)pDC; (void)pBar; (void)rectClient; (void)rectClip; (void)bNCArea;
  }
  virtual void OnFillButtonInterior(CDC* pDC, CMFCToolBarButton* pButton, CRect rect, int state) {
    (void)pDC; (void)pButton; (void)rect; (void)state;
  }
  virtual void OnDrawTabContent(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive, const CMFCBaseTabCtrl* pTabWnd,
                                COLORREF clrText) {
    (void)pDC; (void)rectTab; (void)iTab; (void)bIsActive; (void)pTabWnd; (void)clrText;
  }
};

class CMFCVisualManagerWindows7 : public CMFCVisualManager {
  DECLARE_DYNCREATE(CMFCVisualManagerWindows7)
};

}  // namespace pal
