#pragma once
// The main window's toolbars, their registry and the visual manager.
// Every toolbar is a CTrevalnixToolBar tagged with the document kinds it
// serves; the main frame's CToolbarRegistry creates, finds, shows, hides,
// floats and docks them by id and switches the visible set when the user
// moves between a design, a 3D scene and a canvas. The registry decides;
// the physical docking (rows, positions, saved layouts) is Qt's, reached
// through a CToolbarDockHost.
#include <map>
#include <memory>
#include <vector>

#include "pal/qt_wnd/afx.h"

// Document-kind bits (the kind the current stage reports).
inline constexpr DWORD DOCKIND_DESIGN = 1;
inline constexpr DWORD DOCKIND_MANUFACTURING = 2;
inline constexpr DWORD DOCKIND_OTHER = 4;  // no stage of this system reports it
inline constexpr DWORD DOCKIND_3D = 8;
inline constexpr DWORD DOCKIND_CANVAS = 16;
inline constexpr DWORD DOCKIND_DEFAULT_MASK = 31;  // the bits that take part in default visibility

inline constexpr UINT WM_TOOLBAR_RELAYOUT = WM_USER + 213;
inline constexpr UINT AFX_IDW_DOCKBAR_TOP_CLASSIC = 59419;  // dock bar ids of the classic bar state
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT_CLASSIC = 59421;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM_CLASSIC = 59422;

// What the toolbars ask of the main frame (the main frame implements it).
class CToolbarMainFrame {
 public:
  virtual ~CToolbarMainFrame() = default;
  // Ids of the toolbars that found no saved state while a layout loaded.
  virtual std::vector<UINT>& ToolbarsWithoutSavedState() = 0;
  // Set while the main frame passes a WM_SYSCOLORCHANGE on to its bars.
  virtual bool& SysColorChangeFlag() = 0;
  // Refreshes the seven image collections all toolbars share.
  virtual void RefreshSharedToolbarImages() = 0;
};

// One outer dock site (one side of the frame) and its rows.
class CToolbarDockSite {
 public:
  virtual ~CToolbarDockSite() = default;
  virtual bool IsHorizontal() const = 0;
  virtual int RowCount() const = 0;
  virtual bool IsRowVisible(int row) const = 0;
  virtual bool IsRowEmpty(int row) const = 0;  // holds no pane
  virtual void RemoveRow(int row) = 0;
  // The visible row that contains the point, or -1.
  virtual int FindDockRowAtPoint(const CPoint& pt) const = 0;
  // Adds a row at the end, as tall (horizontal site) or as wide as size.
  virtual void AddRow(int size) = 0;
};

// The docking of the frame that owns the registry.
class CToolbarDockHost {
 public:
  virtual ~CToolbarDockHost() = default;
  virtual CFrameWnd* Frame() = 0;
  // Shows or hides a pane through the frame.
  virtual void ShowPane(CBasePane* pane, BOOL show, BOOL delay, BOOL activate) = 0;
  // Docks a pane at a side (AFX_IDW_DOCKBAR_TOP, _LEFT...).
  virtual void DockPane(CBasePane* pane, UINT dockBarId) = 0;
  virtual bool IsRecalcLayoutEnabled() const = 0;
  virtual void EnableRecalcLayout(bool enable) = 0;
  virtual void RecalcLayout() = 0;
  // The outer dock site of an alignment (CBRS_ALIGN_TOP...), or null.
  virtual CToolbarDockSite* OuterDockSite(DWORD alignment) = 0;
};

// The host over a frame with Qt's docking: showing and docking go to the
// frame; Qt keeps no empty rows and places rows itself, so there are no dock
// sites to walk.
class CFrameToolbarDockHost : public CToolbarDockHost {
 public:
  explicit CFrameToolbarDockHost(CMDIFrameWndEx* frame) : frame_(frame) {}
  CFrameWnd* Frame() override { return frame_; }
  void ShowPane(CBasePane* pane, BOOL show, BOOL delay, BOOL activate) override {
    frame_->ShowPane(pane, show, delay, activate);
  }
  void DockPane(CBasePane* pane, UINT dockBarId) override { frame_->DockPane(pane, dockBarId); }
  bool IsRecalcLayoutEnabled() const override { return recalc_; }
  void EnableRecalcLayout(bool enable) override { recalc_ = enable; }
  void RecalcLayout() override { frame_->RecalcLayout(); }
  CToolbarDockSite* OuterDockSite(DWORD) override { return nullptr; }

 private:
  CMDIFrameWndEx* frame_;
  bool recalc_ = true;
};

class CMFCDropDownToolBarOverride;
class CToolbarRegistry;

// A bar's part of a system colour change: the visual manager's colours, the
// shared image collections refreshed once per change (by the first docked
// bar of the main frame), one more refresh of the bar's own images (counted
// when a counter is given) and a repaint.
void RefreshBarOnSysColorChange(CMFCToolBar* bar, int* ownRefreshes);

// Handles WM_SYSCOLORCHANGE for the toolbars, the menu bar and drop-down toolbars.
class CMFCToolBarOverride : public CMFCToolBar {
  DECLARE_DYNAMIC(CMFCToolBarOverride)
 public:
  // Refreshes of the bar's own eight image collections so far.
  int OwnImageRefreshes() const { return ownImageRefreshes_; }

 protected:
  void OnSysColorChange();
  int ownImageRefreshes_ = 0;
  DECLARE_MESSAGE_MAP()
};

// What the platform remembers of a toolbar's docking (set from a classic
// bar state, read back when the toolbar is docked again).
struct RecentDockInfo {
  bool visible = true;
  bool floating = false;
  int width = 0;
  int rowIndex = 0;
  CRect dockedRect;
  CRect dockedRectInSite;  // the second copy the platform keeps
};

class CTrevalnixToolBar : public CMFCToolBarOverride {
  DECLARE_DYNAMIC(CTrevalnixToolBar)
 public:
  explicit CTrevalnixToolBar(DWORD documentKinds = 0, bool shown = false);
  // Destroys the drop-down toolbars it keeps, last first.
  ~CTrevalnixToolBar() override;

  // Keeps the drop-down toolbar (owned from now on) and puts a drop-down
  // button carrying it in place of the first button of the command; nothing
  // for none.
  void AddDropDown(CMFCDropDownToolBarOverride* dropDown, UINT commandId);
  // The same with a drop-down toolbar (resource dropDownId) that the
  // registry makes when the button first drops it down (or the bar is
  // first asked for it by DropDownFor); nothing without the resource.
  void AddDropDownOnFirstUse(CToolbarRegistry* registry, UINT dropDownId, UINT commandId);
  // The drop-down toolbar of the first drop-down on the command, made now
  // when it is not made yet; null when there is none or it cannot be made.
  CMFCDropDownToolBarOverride* DropDownFor(UINT commandId);
  // Puts fresh drop-down buttons back after the framework reset the bar.
  void RestoreDropDownButtons();
  // Whether the buttons show their text labels.
  bool ShowsTextLabels() const { return textLabels_; }
  void SetTextLabels(bool on) {
    textLabels_ = on;
    EnableTextLabels(on ? TRUE : FALSE);
  }

  DWORD DocumentKinds() const { return kinds_; }
  DWORD DefaultVisibleKinds() const { return defaultVisible_; }
  bool IsDefaultVisibleFor(DWORD kind) const { return (defaultVisible_ & kind) != 0; }
  COLORREF BackgroundColor() const { return background_; }
  // Sets (show) or clears the bits 1, 2, 4, 8 and 16 of kinds in the default-visible kinds.
  void SetVisibleForKinds(DWORD kinds, bool show);
  void ClearRecentVisibleState() { recent_.visible = false; }
  RecentDockInfo& RecentDock() { return recent_; }

  // The platform's load; a toolbar without saved state reports its id to the main frame.
  BOOL LoadState(const char* lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
  BOOL SaveState(const char* lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;

 protected:
  LRESULT OnRelayout(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  DWORD kinds_ = 0;
  DWORD defaultVisible_ = 0;
  COLORREF background_ = 0;
  RecentDockInfo recent_;
  bool textLabels_ = false;
  // The drop-down toolbars (null until made, for one made on first use by
  // the registry from its resource) and the commands of the buttons they
  // replace, in the order attached.
  struct DropDown {
    std::unique_ptr<CMFCDropDownToolBarOverride> bar;
    UINT commandId = 0;
    UINT resourceId = 0;
    CToolbarRegistry* registry = nullptr;
  };
  std::vector<DropDown> dropDowns_;
};

class CToolbarRegistry {
 public:
  explicit CToolbarRegistry(CToolbarDockHost* host) : host_(host) {}
  // Destroys every registered toolbar, then the map.
  ~CToolbarRegistry();
  CToolbarRegistry(const CToolbarRegistry&) = delete;
  CToolbarRegistry& operator=(const CToolbarRegistry&) = delete;

  // A locked drop-down toolbar of that resource id, a hidden child of the
  // registry's frame; null (and nothing kept) when it cannot be created or loaded.
  CMFCDropDownToolBarOverride* CreateDropDownToolBar(UINT id);
  // Makes, creates and loads the toolbar of that id; null when its window or
  // resource cannot be made (nothing is registered then).
  CTrevalnixToolBar* CreateToolBar(UINT id, DWORD documentKinds, bool shown);
  // Creates a toolbar the caller made; deletes it and answers null on failure.
  CTrevalnixToolBar* AttachToolBar(CTrevalnixToolBar* toolbar, UINT id);
  CTrevalnixToolBar* FindToolBar(UINT id) const;
  // Live toolbars of the frame, in its order, whose kinds hold every required
  // bit and, when excluded is not 0, none of the excluded bits.
  std::vector<UINT> GetToolBarIds(DWORD required, DWORD excluded) const;
  std::vector<UINT> GetAllToolBarIds() const;
  // Hides the toolbars that do not serve the kind; then shows, in list order,
  // the listed ones of the kind that are visible by default for it.
  void ShowToolBarsForKind(DWORD kind, const std::vector<UINT>& ids);
  // The default layout of a kind: its default toolbars docked (stage bars at
  // the top, the others at the left) and shown, all others hidden.
  void ResetToolBarsForKind(DWORD kind);
  void FloatAll(bool includeStageBars);
  void HideAll();
  void ClearRestoredFlags();
  void RemoveEmptyDockRows();
  const std::map<UINT, CTrevalnixToolBar*>& ToolBars() const { return bars_; }

 private:
  bool IsLive(const CTrevalnixToolBar* bar) const { return bar != nullptr && IsWindow(bar->m_hWnd); }
  CToolbarDockHost* host_;
  std::map<UINT, CTrevalnixToolBar*> bars_;
};

// One bar's entry of a classic saved bar state.
struct ClassicBarInfo {
  bool visible = false;
  bool floating = false;
  bool docking = false;
  int mruWidth = 0;
  CRect mruDockRect;
  CPoint mruFloatPos;
  UINT barId = 0;
  std::vector<UINT> dockedBarIds;
};

// Places a toolbar from its entry of a classic bar state and the entry of the
// bar that docks it. topDockedFirst: a pane was docked at the top first.
void PlaceToolbarFromBarInfo(CTrevalnixToolBar* toolbar, const ClassicBarInfo& info, const ClassicBarInfo& holder,
                             CToolbarDockHost* host, bool topDockedFirst);

// The visual manager the main frame installs: it paints as the platform's
// own, and lays out tab content with LayoutTabContent (tab_content.h). The
// bar and button fills go to the base: their further fills depend on a
// toolbar background colour and hover colours that nothing here sets.
class CTrevalnixVisualManager : public CMFCVisualManagerWindows7 {
  DECLARE_DYNCREATE(CTrevalnixVisualManager)
 public:
  void OnFillBarBackground(CDC* pDC, CBasePane* pBar, CRect rectClient, CRect rectClip, BOOL bNCArea = FALSE) override {
    CMFCVisualManagerWindows7::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
  }
  void OnFillButtonInterior(CDC* pDC, CMFCToolBarButton* pButton, CRect rect, int state) override {
    CMFCVisualManagerWindows7::OnFillButtonInterior(pDC, pButton, rect, state);
  }
};
