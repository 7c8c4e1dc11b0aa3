#pragma once
// The main frame of the application: the multiple-document frame that holds
// the documents' child frames, loaded from resource 112 (title, menu,
// accelerators). It carries the status bar, sets its title (with the revision
// when asked), hands the active view and the status text to views and tools
// through its outer-frame interface, and opens files that another process of
// the program asks it to open (the copy-data open request).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "ui/app/file_drop_target.h"
#include "ui/app/play_mouse_log_dlg.h"
#include "ui/controls/dialog_bar.h"
#include "ui/controls/dockable_pane.h"
#include "ui/controls/menu_bar.h"
#include "ui/controls/stage_bar.h"
#include "ui/controls/window_keeper.h"
#include "ui/controls/toolbar_registry.h"

// The main frame's services to views and tools.
class COuterFrame {
 public:
  virtual ~COuterFrame() = default;
  // Pane 0: the message pane. Any other pane gets the text, and pane 1 is
  // then sized to that text's width plus 6 pixels.
  virtual void SetStatusText(const std::string& text, int pane) = 0;
  // The dialog bar at the bottom of the frame, where tools put their
  // control panes (null before the frame's window exists).
  virtual CWnd* GetDialogBar() = 0;
  // The active view of the active child frame, null when none. (The view
  // classes lie above this layer: callers test for their own view class.)
  virtual CView* GetActiveCadView() = 0;
  // Shows the stage bar of the view's kind and hides the others; a design
  // view's bar shows only for the design template (12678).
  virtual void ShowStageBarFor(CView* view, UINT templateId) = 0;
  // The fifth operation: does nothing.
  virtual void ReservedOuterOperation() {}
};

// The copy-data open request another process sends to the main window: data
// kind 2013, exactly 264 bytes: a 32-bit integer (the answer), then a 260-byte
// path ended by a NUL inside those 260 bytes.
inline constexpr ULONG_PTR kOpenRequestKind = 2013;
inline constexpr DWORD kOpenRequestSize = 264;
inline constexpr size_t kOpenRequestPathBytes = 260;
struct OpenRequest {
  int32_t answer = 0;
  std::string path;
};
// Reads the request; false for anything that is not exactly such a request
// (wrong kind or size, no data, no NUL inside the path field, empty path).
[[nodiscard]] bool ParseOpenRequest(const COPYDATASTRUCT* data, OpenRequest& request);

namespace engine {
struct EngineContext;
}

namespace defaults {
class CSpecialRuleTable;
}

// Pop-up menus whose first item shows a two-state setting of the active
// view's design: the grain item (224 horizontal, 227 vertical, 26110 the
// menu's placeholder) and the side item (279 outside, 280 inside, 26009).
// The id the first item should have for the design's grain code (1 gives 227)
// and side code (1 gives 280); 0 when the item is no such item.
UINT PopupSettingItemId(UINT firstId, int grainCode, int sideCode);

// The die-side pop-up (first item 13042 knife up, 13043 knife down, 29731
// the menu's placeholder): the item for the board side code (0 gives 13043,
// any other 13042) and the string that names it, the V-groove texts 20769
// and 20768 in workspace mode 1. False when the item is no such item.
bool DieSidePopupItem(UINT firstId, int sideCode, int workspaceMode, UINT& itemId, UINT& textId);

// The workspace of a view; the views layer, which knows the view classes,
// installs it. Without one (or for a view it does not know) the pop-up
// menus keep their items as the menu resource has them.
using ViewWorkspaceResolver = engine::EngineContext* (*)(CView* view);
void SetViewWorkspaceResolver(ViewWorkspaceResolver resolver);

// The clean-up a view runs as its window goes (its tools ended, its close-up
// windows closed); the frame runs it for the active view before it closes.
// The views layer installs it.
using ViewCleanUp = void (*)(CView* view);
void SetViewCleanUp(ViewCleanUp cleanUp);


// File > Open NC File (27761): the prompt, and what it changes in the
// active design view's document; the views layer, which knows documents and
// views, installs it. Without one the command does nothing.
inline constexpr UINT kOpenNcFileCommand = 27761;
using NcFileOpener = void (*)(CView* activeView);
void SetNcFileOpener(NcFileOpener opener);

// The main window's class name and status-bar ids.
inline constexpr const char* kMainWindowClass = "Trevalnix_Application_Class";
inline constexpr UINT kStatusBarId = 950;
inline constexpr UINT kStatusPaneId = 26112;
inline constexpr UINT kRepoUserPaneId = 26126;
inline constexpr UINT kMenuBarId = 7872;
inline constexpr UINT kCanvasControlBarId = 1113;
inline constexpr UINT kScenePartsBarId = 13143;

// What the frame asks of views and documents, which lie above this layer;
// the views layer installs it. Without one the views are left alone and the
// MDI tabs have no tool tips.
class CFrameViewEvents {
 public:
  virtual ~CFrameViewEvents() = default;
  // The frame changed size: the view's current tool lays out its controls.
  virtual void FrameResized(CView* view) = 0;
  // The frame is minimised or restored: the view's stage lays out its bars
  // again at its next activation.
  virtual void FrameMinimisedOrRestored(CView* view) = 0;
  // The tool tip of an MDI tab: the display name of the document, empty
  // when it is not a document of the program.
  virtual std::string TabToolTip(CDocument* document) = 0;
};
void SetFrameViewEvents(CFrameViewEvents* events);

// The toolbar dialog commands the frame's 27712 hands to the active view:
// 26066 in a 3D view, 26122 in a design (or canvas) view.
inline constexpr UINT kToolbarsDialogCommand = 27712;
inline constexpr UINT k3DToolbarsCommand = 26066;
inline constexpr UINT kDesignToolbarsCommand = 26122;

// Deletes the saved toolbar layouts of every view kind and the main one
// (the backups stay), after the user agrees.
inline constexpr UINT kDeleteToolbarConfigurationCommand = 27839;
// The toolbar appearance dialog; OK keeps its choices in the profile, Cancel
// takes back what its preview showed; either way they are applied.
inline constexpr UINT kToolbarAppearanceCommand = 28395;

// The registered message that asks for a toolbar (its id in wParam) to get
// its drop-down buttons back after a reset.
inline constexpr const char* kResetToolbarMessage = "AFX_WM_RESETTOOLBAR";

// The registered message that ends a pending print to the PDF writer.
inline constexpr const char* kPdfWriterDoneMessage = "PDFWriter Done";

// The view kinds of the stage bars, told from the view (3D and canvas views
// are not part of this edition: every view is a design view unless the
// views layer says otherwise).
using ViewKindResolver = DWORD (*)(CView* view);
void SetViewKindResolver(ViewKindResolver resolver);

// The stage bars' buttons that this edition lacks (removed at creation).
inline constexpr UINT kDesignTemplateId = 12678;

// What a 3D view offers the frame's watch over the render-quality button
// (command 27955 of the view-mode toolbar 25437): the time the cursor came
// to rest on the button, and the quality slider beside it.
class CRenderQualityHover {
 public:
  // Where the slider opens from its anchor.
  enum class Opening { Down, Right, Left, Up };
  virtual ~CRenderQualityHover() = default;
  // The multimedia time the cursor came onto the button, 0 for none.
  virtual DWORD& QualityHoverStart() = 0;
  // Hides the slider unless the cursor (screen) is over it.
  virtual void HideQualitySliderUnlessUnder(const POINT& cursor) = 0;
  virtual void ShowQualitySlider(const POINT& anchor, Opening opening) = 0;
};

inline constexpr UINT kViewModeToolbarId = 25437;
inline constexpr UINT kRenderQualityCommand = 27955;
// The render-quality levels, each with a picture of its own on the button.
inline constexpr int kRenderQualityLevels = 5;
// The grain choices of the stage bars' grain button.
inline constexpr UINT kGrainMenuId = 13031;
inline constexpr UINT kGrainCommand = 224;
// The dialog bar's height at 96 dots an inch.
inline constexpr int kDialogBarHeight = 30;

class CMainFrame : public CMDIFrameWndEx, public COuterFrame, public CToolbarMainFrame {
  DECLARE_DYNAMIC(CMainFrame)
 public:
  explicit CMainFrame(bool showRevision = false);
  ~CMainFrame() override;
  bool ShowsRevision() const { return showRevision_; }

  // COuterFrame
  void SetStatusText(const std::string& text, int pane) override;
  CView* GetActiveCadView() override;
  CWnd* GetDialogBar() override;
  void ShowStageBarFor(CView* view, UINT templateId) override;

  // The stage bars: kind 1 design, 8 3D, 16 canvas (null for any other).
  CStageBar* GetStageBar(DWORD kind);
  // The bar of the active view's kind; the design bar without a view.
  CStageBar* GetActiveStageBar();
  C3DStageBar* Get3DStageBar() { return stageBar3D_; }
  // The auxiliary bar of the full product: never made in this edition.
  CStageBar* GetAuxiliaryBar() { return nullptr; }
  // A view that goes leaves every stage bar that serves it.
  void ForgetStageBarView(CStageBarView* view);
  CToolbarRegistry* Toolbars() { return toolbars_.get(); }
  CTrevalnixToolBar* FindToolbar(UINT id) { return toolbars_ ? toolbars_->FindToolBar(id) : nullptr; }
  bool IsToolbarVisible(UINT id);
  void ShowToolbar(UINT id, int show);
  // A stage's toolbar layout: which toolbars show, kept under "Toolbars\"
  // (or "ToolbarsBackup\") and the stage's layout name. A restore without a
  // saved layout gives the kind its default toolbars.
  void SaveStageToolbarLayout(const std::string& layoutName, bool backup);
  void RestoreStageToolbarLayout(const std::string& layoutName, DWORD kind, bool backup);
  // The layout without a view: every toolbar hidden, stage bars included.
  void RestoreMainToolbarLayout();
  // The toolbar's own colour, else the button face.
  COLORREF GetToolbarColor(UINT id);
  // The distinct colours the live toolbars carry (none of them 0), in the
  // toolbars' order; answers how many were written.
  int GetToolbarColors(COLORREF* colours);
  // A button of the command that drops down the first popup of the menu
  // resource; null when the menu has no popup.
  std::unique_ptr<CMFCToolBarMenuButton> CreateMenuButton(UINT menuId, UINT commandId);
  // Gives the dialog bar its height: 30 pixels, or 30 times the frame's
  // display scale, keeping its bottom edge, left edge and width.
  void PositionDialogBar(bool unscaled);
  // The render-quality button of the view-mode toolbar shows the picture of
  // the quality level (0..4, brought into that range): the level pictures
  // follow the buttons' own faces in the toolbar's strip.
  void SetRenderQualityButtonImage(int offset);
  // A button whose text changed: its default text again and the toolbar
  // laid out at once (only while the toolbar shows text labels).
  void RefreshButtonText(CMFCToolBar* toolbar, int index);
  // While a 3D view is active: the cursor resting on the render-quality
  // button for more than 200 ms opens the view's quality slider beside it;
  // leaving it hides the slider (unless the cursor is on the slider).
  void WatchRenderQualityButton();
  // The bar id of the stage whose toolbars the frame shows last (0 at
  // first), which the views' stages read and write.
  int GetLastStageBarId() const { return lastStageBarId_; }
  void SetLastStageBarId(int barId) { lastStageBarId_ = barId; }

  // CToolbarMainFrame
  std::vector<UINT>& ToolbarsWithoutSavedState() override { return loadedToolbarIds_; }
  bool& SysColorChangeFlag() override { return inSysColorChange_; }
  // The frame keeps no image collections shared between its toolbars: each
  // bar refreshes its own images on a colour change, so there is nothing more.
  void RefreshSharedToolbarImages() override {}

  // The bars the frame makes: the menu bar, the dialog bar, and the docking
  // panes of the canvas parts and of the 3D scene list (hidden at first).
  CTrvxMenuBar& MenuBar() { return menuBar_; }
  CTrvxDialogBar& DialogBar() { return dialogBar_; }
  CTrvxDockablePane* GetCanvasControlBar() { return canvasControlBar_.get(); }
  CTrvxDockablePane* GetScenePartsBar() { return scenePartsBar_.get(); }
  void ShowBar(CBasePane* bar, BOOL show);
  void ShowCanvasControlBar(BOOL show) { ShowBar(canvasControlBar_.get(), show); }
  // What makes the canvas control bar of the frames made after the call
  // (the canvas views' own pane, which lives above this library); null
  // puts back the plain pane.
  using CanvasControlBarMaker = std::unique_ptr<CTrvxDockablePane> (*)();
  static void SetCanvasControlBarMaker(CanvasControlBarMaker maker);
  // The scene parts bar of the frames made after the call (null: a plain pane).
  static void SetScenePartsBarMaker(CanvasControlBarMaker maker);
  void ShowScenePartsBar(BOOL show) { ShowBar(scenePartsBar_.get(), show); }

  CWnd* GetMessageBar() override { return &statusBar_; }
  CMFCStatusBar& StatusBar() { return statusBar_; }
  // Files dropped on the frame open (registered when the window is made).
  CFileDropTarget& DropTarget() { return dropTarget_; }

  // The copy-data open request: opens the path through the application and
  // answers the request's integer; any other copy data answers 0, and so does
  // every request while the frame is disabled (a modal dialog is open).
  LRESULT OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  // After the framework's handling, the first item of a grain, side or die
  // side pop-up is swapped for the one that shows the active design's setting.
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  // DDE execute (wParam the client window, lParam the command block): the
  // block's text is read (UTF-16 from a Unicode client, else UTF-8 when
  // valid, else the system code page), the positive acknowledgement goes to
  // the client, and only then, and only while the frame is enabled, the text
  // goes to the application's DDE command handler. A missing client window
  // gets nothing.
  LRESULT OnDDEExecute(WPARAM wParam, LPARAM lParam);

  // The main window's placement kept in the registry ("DefWindowPosInfo").
  // Restore: false (nothing changed; the caller maximises the window) unless
  // the saved position holds exactly four whole numbers of at least -32767;
  // the window is then shown there, kept on a monitor, and maximised when the
  // saved state is exactly one non-zero number. Save: nothing while saving is
  // off (during a restore), while the window is minimised or hidden; for a
  // maximised window its restored rectangle and "1".
  BOOL RestoreWindowPlacement();
  void SaveWindowPlacement();
  static bool PlacementSavingEnabled();

  // Cleared by the registered message "PDFWriter Done"; nothing sets it in
  // this edition.
  bool PdfWriterPending() const { return pdfWriterPending_; }

  // A view's window has gone: with a view still active, that view is
  // answered and nothing happens; otherwise the canvas control bar is
  // hidden and the frame redrawn.
  int OnViewDestroyed();

  // The special-rule types table, made and loaded from the shared and then
  // the user's defaults on the first request (a failed load is shown as an
  // error; the table is answered all the same) and kept until the frame goes.
  defaults::CSpecialRuleTable* GetSpecialRuleTable();
  // Loads the table anew when one exists.
  void ReloadSpecialRuleTable();

  // The click-log replay window: made, shown and kept on first use.
  CPlayMouseLogDlg* GetPlayMouseLogDialog();
  // Closes the replay window when there is one and forgets it; the object
  // itself goes at the next request or with the frame, as its own button
  // handler may still be running.
  void DestroyPlayMouseLogDialog();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The empty document area: light grey with the product picture (bitmap
  // 13015, white as its transparent colour) in the middle, never at a
  // negative position. Also without the picture the area is painted.
  BOOL OnEraseMDIClientBackground(CDC* pDC) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT* cs);
  void OnMove(int x, int y);
  void OnSize(UINT nType, int cx, int cy);
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnClose();
  // The colour change reaches the bars with the frame's flag set, so that
  // the first of them refreshes the shared toolbar images.
  void OnSysColorChange();
  LRESULT OnPdfWriterDone(WPARAM, LPARAM);
  LRESULT OnToolbarReset(WPARAM wParam, LPARAM);
  // The tool tip of an MDI tab: the display name of the tab's document.
  LRESULT OnGetTabToolTip(WPARAM, LPARAM lParam);
  // Command 27712: the toolbar dialog of the active view's kind.
  void OnToolbarsDialog();
  // Window > New Window: the platform's second window on the active
  // document.
  void OnNewWindow();
  void OnOpenNcFile();
  void OnDeleteToolbarConfiguration();
  void OnToolbarAppearance();
  // The status pane stays enabled, so that the texts of tools show in it.
  void OnUpdateStatusPane(CCmdUI* pCmdUI);
  // The repository user pane: empty, as this build has no connection to a
  // cloud repository.
  void OnUpdateRepoUserPane(CCmdUI* pCmdUI);
  // The stage-bar commands run on the active stage bar: grain 224/227,
  // side 279/280, layers 1007, print items 2410, units 2411/2412.
  void OnGrainCommand(UINT id);
  void OnSideCommand(UINT id);
  void OnLayersCommand();
  // The drop-down buttons' own commands (7873, 7874: "shows the choices of
  // this button"): the shown toolbar that has the button drops its choices
  // down.
  void OnDropDownChoices(UINT id);
  void OnUpdateDropDownChoices(CCmdUI* pCmdUI);
  void OnPrintItemsCommand();
  void OnUnitsCommand(UINT id);
  // The trace item reads string 22963 while the engine traces, else 22962.
  void OnUpdateTrace(CCmdUI* pCmdUI);
  // The combo-box notifications of the full product's bars: nothing here.
  void OnInertCommand() {}
  // An update entry that leaves the item as the framework sets it.
  void OnUpdateInert(CCmdUI*) {}
  // File > Open's state is the application's; its update also watches the
  // render-quality button.
  void OnUpdateFileOpen(CCmdUI* pCmdUI);
  LRESULT OnAnsweredWithZero(WPARAM, LPARAM) { return 0; }
  DECLARE_MESSAGE_MAP()

 private:
  // Creates a hidden docking pane docked at the right (the canvas control
  // bar and the scene parts bar).
  bool createSidePane(CTrvxDockablePane& pane, UINT captionId, UINT id);
  // Makes the three stage bars without the buttons this edition lacks.
  bool createStageBars();

  bool showRevision_;
  CTrvxMenuBar menuBar_;
  CMFCStatusBar statusBar_;
  CTrvxDialogBar dialogBar_;
  std::unique_ptr<CTrvxDockablePane> canvasControlBar_;
  std::unique_ptr<CTrvxDockablePane> scenePartsBar_;
  std::unique_ptr<defaults::CSpecialRuleTable> specialRules_;
  CFrameToolbarDockHost dockHost_{this};
  std::unique_ptr<CToolbarRegistry> toolbars_;
  CStageBar* designStageBar_ = nullptr;
  CCanvasStageBar* canvasStageBar_ = nullptr;
  C3DStageBar* stageBar3D_ = nullptr;
  std::vector<UINT> loadedToolbarIds_;
  bool inSysColorChange_ = false;
  bool pdfWriterPending_ = false;
  int lastStageBarId_ = 0;
  CFileDropTarget dropTarget_;
  std::unique_ptr<CPlayMouseLogDlg> playMouseLog_;
  std::unique_ptr<CPlayMouseLogDlg> closedPlayMouseLog_;
};
