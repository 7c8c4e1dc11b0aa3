#pragma once
// CQNView: the common base of the document views. It owns its own engine
// output object (the plot context), bound to the document's workspace at the
// first update, and draws the document's current section through the front
// end's plotting entry onto the view's device context.
//
// It is at the same time a CCadView: tools and dialogs reach it through the
// ten service interfaces, and its graphics-window part holds the device area
// with the view transform, which the engine's view entries fit and zoom. A
// resize keeps the design fitted while it is wholly visible, and otherwise
// keeps the area that was in view.
//
// Everything here runs on the user-interface thread; the engine lock is taken
// inside the front-end entries and by the extents reader below.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "pal/qt_wnd/afx.h"
#include "ui/app/cad_app.h"
#include "ui/app/file_drop_target.h"
#include "ui/controls/stage_bar.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/stage.h"
#include "ui/viewcore/temp_items.h"
#include "ui/tools/result_box.h"
#include "ui/viewcore/tool_mgr.h"
#include "ui/views/des_geometry_mgr.h"
#include "ui/views/mouse_log.h"
#include "ui/views/view_input.h"

class CMainFrame;

namespace documents {
class CQNDoc;
}

namespace views {

class CZoomWnd;

// Millimetres of design a pixel stands for at scale 1.
inline constexpr double kMillimetresPerPixel = 0.29;
// The zoom-out factor when the settings hold none that can be used.
inline constexpr float kDefaultRectScale = 1.25f;
// The cursor over a view whose current layer refuses input.
inline constexpr UINT kRefusedCursorId = 1033;
// Tools that are never kept from input by the current layer (zoom and view tools).
inline constexpr std::array<int, 8> kUnfilteredToolIds{25521, 25597, 25603, 25643, 25865, 25866, 25867, 25868};

// The zoom-out factor from the stored RectScale: the stored value when it is a
// finite number above 0, else the default (a factor of 0 or less, or one
// that is not a number, would divide by 0 or turn the picture over).
float ZoomOutFactor(float rectScale);
// The factor by which one wheel event zooms a dynamic close-up: 1 + delta *
// step / 120; a step that would give a factor of 0 or less (or none at all)
// is replaced by the default step of 10 %, and a turn too large even for that
// zooms out by the default notch factor.
double CloseUpWheelFactor(double step, int delta);
// Whether the current layer refuses input: the flag of layer `currentLayer`
// (rounded); a layer outside the table (or not a number) is taken as layer 0,
// so the table is never read past its end.
bool CurrentLayerRefusesInput(const std::array<uint8_t, engine::kOverlaySlots>& flags, float currentLayer);

// The new position of a scroll bar for a request (SB_ codes): line steps move
// by range / 100, page steps by range / 10 (range = maximum - minimum, whole
// pixels), SB_THUMBTRACK goes to the thumb, top and bottom go to the range's
// ends, any other request keeps the position; the result stays in the range.
int ScrollRequestPosition(UINT code, int position, int thumb, int minimum, int maximum);

// The scroll bars of a view whose design is designWidth x designHeight pixels
// with its top-left corner at (left, top) in client pixels: the positions are
// -left and -top; each range reaches 80 % of the client size beyond the
// design on either side. False (bars left as they are) when a position lies
// outside its range.
struct ScrollBars {
  int hMin = 0, hMax = 0, vMin = 0, vMax = 0;
  int hPos = 0, vPos = 0;
};
[[nodiscard]] bool ComputeScrollBars(const CRect& client, double designWidth, double designHeight, double left,
                                     double top, ScrollBars& bars);

// The 3D display-quality level a 3D view's activation shows on the frame's
// quality button: the scene level maps 1 -> 0, 2 -> 1, 3 -> 3, 4 -> 4 and any
// other value -> 0; a display limit above 0 raises it to at least 1 (limit 1
// or 2), 2 (3 or 4), 3 (5 to 8) or 4 (9 and above).
int RenderQualityLevel(int sceneLevel, int displayLimit);

// The menu resource id of a view's document kind (the accelerator tables are
// chosen by the same ids): 12678 for the design views of this edition.
int GetViewKindId(const CQNView* view);
// Whether the view is the active view of its frame.
bool IsViewActive(const CQNView* view);
// Entry `index` (a byte) of the angle table of a design view's document;
// 45 for any other view or without a document.
float GetDesignAngle(CQNView* view, int index);
// The warning of the fold-angle tool: kind 16 unequal gusset angles (the
// value in degrees), 17 unequal sides of a peaked roof (the value as a
// length, in inches when asked), 18 linked folds limited to primary folds;
// an empty text for any other kind or a value of 0 or less for 16 and 17.
std::string FormatFoldWarning(int kind, double value, bool inches);

// Numbers the item types of the view's workspace: every type name, without
// its trailing blanks, becomes "<name> <n + 1>". The list is stored back
// unless the workspace already holds too many variables (the warning is then
// shown through the view's message handler of mode 1).
void AppendNumberToItemTypes(CQNView* view, int n);

// The command that deletes the groups of a section (0 or less: the current
// section ":S", else ":O<section>"): without parts "DELETE (<ref>,0..)
// GROUP"; with parts but no current part "DELETE <section name> GROUP"; on
// the current part p with onPart set "DELETE (<ref>:P<p>,0..) GROUP". The
// engine's group mode is set for it: 0 for the part's groups, else 1.
std::string BuildDeleteGroupCommand(engine::EngineContext* workspace, int onPart, int section);

// Gives the view's background colour (white for the system default) to every
// close-up window of the view, so that they paint on the same ground.
void ApplyBackgroundColour(CQNView* view);

// Writes a view setting by its string id into the application's view-tool
// and snap settings; 1 when the id is one of them, 0 otherwise. 21487 (the
// default number of decimals, fixed at 2) answers 1 and writes nothing.
int SetViewValue(CCadApp& app, int id, float value);

// The view's own commands.
inline constexpr int kZoomToFitCommand = 27791;
// The margin (percent) of Zoom to Fit in a 3D view.
inline constexpr float kTightSceneFitMargin = 0.2f;
inline constexpr int kFitWithBorderCommand = 27750;
inline constexpr int kZoomOutCommand = 27792;
inline constexpr int kRefreshCommand = 27790;
inline constexpr int kCloseAllCloseUpsCommand = 27091;
inline constexpr int kHighGraphicsCommand = 26127;
inline constexpr int kClearStretchGripsCommand = 25598;
inline constexpr int kSelectAllCommand = 57642;
inline constexpr int kLayersCommand = 26100;
inline constexpr int kPrintCommand = 57607;
inline constexpr int kBoardInfoCommand = 26121;
inline constexpr int kDesignInfoCommand = 29753;
inline constexpr UINT kSaveStageLayoutCommand = 27710;
inline constexpr UINT kRestoreStageLayoutCommand = 27711;
inline constexpr int kDocumentLockCommand = 3642;
inline constexpr int kFirstConfigurationCommand = 29863;
// A view message that every view answers with 0.
inline constexpr UINT kViewQueryMessage = 27074;
inline constexpr int kLastConfigurationCommand = 29878;
// The string and state of the document-lock item: "unlock document" (19268),
// enabled, for a repository document not opened from manufacturing
// (workspace mode 4); "not a repository document" (3643), disabled,
// otherwise.
// File > Open NC File: the path a design view's document takes for the
// chosen file: its folder and title with the extension ".XRQ".
std::string NcFileDocumentPath(const std::string& chosen);
// The command itself for the main frame's active view (null: none).
void OpenNcFile(CView* activeView);
struct DocumentLockItem {
  int textId = 3643;
  bool enabled = false;
};
DocumentLockItem GetDocumentLockItem(int workspaceMode, const std::string& path);
// The database items: 26546, 19451, 19382 and 19450 are enabled when the
// engine's database is available and connected, 28109 when it is available
// and not connected; false for any other id.
bool DatabaseItemEnabled(int id, bool available, bool connected);
// The framework's close and save-as items read "return to manufacturing"
// and "save design" for a design opened from manufacturing (workspace mode
// 4), which cannot be saved by itself.
int CloseItemTextId(int workspaceMode);
int SaveAsItemTextId(int workspaceMode);

// Calls visit for every CQNView of every open document (redraw_all_views).
void ForEachOpenView(const std::function<void(CQNView&)>& visit);

// The colour in which a view draws its selected items over the design.
inline constexpr COLORREF kSelectionColour = 0xFF00FF;

class CQNView : public CView, public CCadView, public ViewInputHost, public CStageBarView {
  friend class CloseUpInputScope;
  DECLARE_DYNCREATE(CQNView)
 public:
  CQNView();
  ~CQNView() override;
  CQNView(const CQNView&) = delete;
  CQNView& operator=(const CQNView&) = delete;

  // ---- the framework's operations ----
  // Window creation; a view made for a second window on a document (its
  // creation context names the frame of another view of that document)
  // remembers that frame's active view as its source view.
  BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, void* pContext) override;
  // The view whose settings the first update takes over, null when none.
  CQNView* GetSourceView() const { return sourceView_; }
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  // WM_PAINT: the graphics window's whole paint.
  void paintWindow() override;

  // ---- services ----
  documents::CQNDoc* GetQNDocument() const;
  // The document's workspace (null without a document).
  engine::EngineContext* GetWorkspace() const;
  bool IsInitialised() const { return initialised_; }
  bool IsActive() const { return active_; }

  // The design's extents as the view shows them; false when it has none.
  bool GetDesignExtents(engine::BoundingBox& box) const;
  // The client area in design coordinates under the view transform; false
  // before the view has a size.
  bool GetVisibleArea(engine::BoundingBox& box);

  // Prepares the display of a freshly bound plot context (the first update
  // runs it before fitting); false when nothing was prepared.
  virtual bool PrepareDisplay() { return false; }

  // ---- the tool stage ----
  // The stage of the view's kind, made once on first demand and owned by the
  // view; null for a view kind without one.
  virtual CStage* CreateStage() { return nullptr; }
  CStage* GetOrCreateStage();
  // The current stage, set by the first update (null before it).
  CStage* GetStage() const { return currentStage_; }
  // Whether a tool command is enabled for the view now (the tool-command
  // update rule).
  bool IsToolCommandEnabled(int id);

  // Fits the design into the window, with the close-up margin when the
  // border flag is set (the transform stays without extents).
  void FitToWindow(int border);
  // A 3D view's scene fitted to the window with the margin (percent of the
  // scene's size on each side): the camera is aimed and set back, the
  // cached pictures go and the window and its close-ups are drawn again.
  void FitSceneToWindow(float margin);
  // Fits the whole design into the window (command 27791); a 3D view fits
  // its scene with kTightSceneFitMargin.
  void ZoomToFit();
  // Zooms out about the window centre by the stored RectScale.
  void ZoomOut();
  // Scales the view by `factor` about the design point at the window centre;
  // a factor of 0 or less, or not finite, changes nothing.
  void ScaleAboutCentre(double factor);

  // What the view does as its window goes, and what the main frame asks of
  // the active view before it closes: the tools end, the close-ups close.
  void CleanUpTools();

  // ---- close-up windows (qn_view_closeups.cpp) ----
  // Adds the close-up at the head of the view's list.
  void AddCloseUp(CZoomWnd* closeUp);
  void RemoveCloseUp(CZoomWnd* closeUp);
  // Destroys every close-up window of the view.
  void CloseAllCloseUps();
  const std::vector<CZoomWnd*>& GetCloseUps() const { return closeUps_; }
  // The close-up whose window holds the screen point, or null.
  CZoomWnd* CloseUpAtScreen(const POINT& screen);
  // A still click's action at a client point: 4 and 7 make a close-up of
  // mode 1 or 2 (at `factor`, times the mode's scale when `multiply` is set);
  // 6 repaints the given close-up (with `multiply` set), else closes the
  // view's close-ups, else repaints the view; any other action does nothing.
  void RunStillClickAction(CZoomWnd* closeUp, const CPoint& point, int action, float factor, int multiply);
  CGWnd* GetInputCloseUp() override { return inputCloseUp_; }
  void SetInputCloseUp(CGWnd* closeUp) { inputCloseUp_ = closeUp; }
  int MakeCloseUp(CPoint point, int mode, float factor, int multiply) override;
  void EndCloseUpPan(CGWnd* closeUp) override;
  void SetDrawOption(int option) override;
  // The wheel and mouse-move handling, for a close-up that passes them on.
  void WheelAt(UINT flags, short delta, CPoint screen) { (void)OnMouseWheel(flags, delta, screen); }
  void MouseMoveAt(UINT flags, CPoint point) { OnMouseMove(flags, point); }

  // ---- the view's own operations (qn_view_services.cpp) ----
  // 1 when every one of the 251 layers of the workspace is shown.
  int AreAllLayerFlagsSet();
  virtual int HitTestForTool() { return 0; }
  // A close-up window's right-button release without modifier keys.
  virtual void OnCloseUpContextClick() {}
  // Whether the design shows its back side (the design side is negative) /
  // its grain runs sideways (grain code 2).
  int IsBackSide();
  int IsGrainSideways();
  int IsBackSideAlias() { return IsBackSide(); }
  // The client area in design units.
  CFRect GetVisibleRect();
  // The name of the plotting style the plot context draws with.
  std::string GetViewStyleName();
  // The plot-command options that reproduce the view: the engine's option
  // text of its filter, then " BRI" with bridges shown, " DN" with direction
  // arrows, " COUNTER" with counter channels and " OPT" with fill strokes
  // off; styleName gets the name of the engine's plotting style the view
  // has selected, and stays as it is when none of them is.
  virtual void GetPlotOptions(std::string& options, std::string& styleName);
  // The engine selection text of the view's items.
  virtual std::string GetSelectionFilterText() { return "sec : item 1.. type 0.. class 0.."; }
  // The overlay properties dialog for this view, modal; its end code (7268
  // asks the caller to open it again).
  virtual INT_PTR ShowOverlayDialog();
  // Asks the side and grain of a design that holds neither "GRAIN" nor
  // "SIDE": 0 when it holds both (nothing asked); otherwise the import
  // dialog runs, and on OK the design is turned for the chosen grain and
  // given the chosen side; 1 once asked.
  int AskSideAndGrain();
  // Through the main frame's stage bar: the grain changed with rotation when
  // `rotate` is set, then the side changed when `flip` is set; the answer of
  // the last change made, 0 without a stage bar (or with neither switch).
  int ApplyGrainAndSide(int rotate, int flip);
  // The main frame when the view's frame is it or lies in it, else null.
  static CMainFrame* GetMainFrame(CWnd* view);
  // A 3D view goes to the configuration at the index; other views do not
  // hold configurations.
  virtual void GoToConfiguration(int index) { (void)index; }
  // The normals of the selected solid models made again (3D views); other
  // views do nothing.
  virtual void RecalculateNormals() {}
  // How many cameras the view's camera history keeps and whether the
  // current camera is one of them (a 3D view's previous and next view);
  // none in other views.
  virtual void CameraHistoryState(int* count, bool* holdsCamera) {
    *count = 0;
    *holdsCamera = false;
  }
  // The print command calls it first.
  virtual void BeforePrint() {}
  virtual int CanPaste() { return 0; }

  // Input filter: non-zero when input must not reach the current tool.
  int FilterInput();
  virtual int RefusesTool(int toolId) { (void)toolId; return 0; }
  // The layer warning of a design view's drawing tools (layer_check.cpp).
  int CheckLayerForTool(int toolId) override;
  CTempItemKeeper* GetItemKeeper() { return keeper_.get(); }
  // The view's floating measure and attributes dialogs (at most 100 of each).
  CResultDialogs* GetResultDialogs() override { return &resultDialogs_; }
  void RedrawResultDialogs(const RECT& screen) override { resultDialogs_.RedrawResultDialogs(screen); }
  // Tools draw their feedback on what the window shows.
  CDC* GetClientDC() override { return GetClientDc(); }
  CToolMgr* GetToolMgr() { return toolMgr_; }

  // ---- graphics window ----
  views::CQNView* GetWnd() override { return this; }
  CCadView* GetCadView() override { return this; }
  CWnd* GetView() override { return this; }
  engine::EngineContext* GetWorkspace() override;
  engine::EngineView* GetPlotContext() override { return plotContext_.get(); }
  int IsEmbedded() override { return 0; }
  int IsToolInputBlocked() override { return FilterInput(); }
  bool IsToolHandlingOn() override { return active_; }

  // ---- MToolMgr (the null and 0 forms without a tool manager) ----
  void SelectTool(int commandId, int flag) override;
  CTool* GetCurrentTool(int checkFinished) override;
  int GetCurrentToolId() override;
  int GetToolFlag() override;
  void SetToolFlag(int value) override;

  // ---- MSelectionMgr ----
  CSelectionRecord* GetSelection() override { return &selection_; }
  // No design or canvas view picks by itself: both requests answer 0 and
  // leave the selection as it is.
  int SelectInBox(const SelectBoxRequest&) override { return 0; }
  int SelectAtPoint(const SelectPointRequest&) override { return 0; }
  void OnItemsCopied(int) override {}
  void ResetSelection(int) override {}
  void DrawSelection(CGWnd* window, CDC* dc) override;
  void OnSelectionDoubleClick() override {}
  void SetSelectionMode(int mode) override { selectionMode_ = mode; }
  int GetSelectionMode() override { return selectionMode_; }

  // ---- MFrameMgr ----
  void* GetFrameObject() override;
  int SetStatusText(const std::string& text, int pane) override;

  // ---- MGeometryMgr ----
  // Each operation sets the view as its geometry manager's owner and calls
  // the manager's operation of the same name (CDesGeometryMgr).
  int RunUndoableGeometry(const std::string& line, int drawNow, int recolor, int* error) override;
  int RunUndoableForPart(const std::string& line, int forPart) override;
  int RunUndoable(const std::string& line, int forPart, int partFromLine) override;
  int RunUndoableRecolor(const std::string& line, int forPart) override;
  int RunUndoableLogged(const std::string& line, int forPart, int drawNow) override;
  int RunUndoableWithItems(const std::string& line, int drawNow, int allViews) override;
  int BeginUndoStep(CQNPlotHint* hint) override;
  int EndUndoStep(CQNPlotHint* hint) override;
  int LogGeometryCommand(CQNPlotHint* hint, const std::string& line, int* error) override;
  int LogItemCommand(std::string* reference, CQNPlotHint* hint, const std::string& line, int forPart) override;
  int Execute(CQNPlotHint* hint, const std::string& line, int forPart, int partFromLine) override;
  int LogGeometryCommandQuoted(CQNPlotHint* hint, const std::string& line) override;
  int RunCommandLine(const std::string& line, int* error) override;
  int InertText(const std::string&) override { return 0; }
  int DrawHintItems(CQNPlotHint* hint, int a, int b) override;
  int RedrawHint(CQNPlotHint* hint) override;
  void Inert() override {}
  int SetDesignSide(int side, int backSide, int negate) override;
  int ReverseSide(int side, int negate) override;

  // ---- CStageBarView: what the main frame's stage bar reads and asks ----
  int StageGrainCode() override;
  int StageSideCode() override;
  double StageUnitFactor() override;
  int StageBoardSideCode() override;
  int StageWorkspaceMode() override;
  std::string StageLayerText() override;
  std::string StagePrintItemsText() override;
  int StagePrintItemTypeCount() override;
  int StagePrintItemsDialog() override;
  void StageChangeGrain(int direction, int rotate, int angle) override;
  void StageChangePrintSide(int direction, int flag) override;
  // The common view has no unit step of its own: the units stay.
  void StageSetUnits(bool) override {}
  int StageLayersDialog() override;
  int StageOverlayProperties() override { return static_cast<int>(ShowOverlayDialog()); }
  int RotateForGrain(int grain, int rotate, int angle) override;
  // The view's geometry manager, with the view as its owner.
  CDesGeometryMgr& GeometryManager();
  int16_t GetDimensionTextMode() override;
  void SetDimensionTextMode(int16_t mode) override;
  int16_t GetSelectionScope() override;
  void SetSelectionScope(int16_t scope) override;

  // ---- MSnapMgr ----
  void SnapReserved1() override {}
  void SnapReserved2() override {}
  CCoord GetSnapPoint() override { return snap_->point; }
  int GetSnapMode() override { return snap_->kind; }
  std::string GetSnapText() override { return snap_->text; }
  void SetSnapText(const std::string& text) override { snap_->text = text; }

  // ---- MItemMgr (the keeper, bound to this view) ----
  void SetItems(int kind, engine::Item* items, int key) override;
  engine::Item* GetItems(int kind, int key) override;
  ColouredItemList* GetColouredLists(int kind) override;
  ColouredItemList* GetColouredLists2(int kind) override;
  void AddItems(int kind, engine::Item* items, int single, int key) override;
  void ClearItems(int kind) override;
  std::vector<std::unique_ptr<CCoord>>* GetPoints(int group) override;
  std::vector<std::unique_ptr<TempText>>* GetTexts() override;
  PointGroup* GetPointGroups(int group) override;
  void AddPoint(int group, const CCoord& point, int key) override;
  void ClearPoints(int group, CQNPlotHint* hint) override;
  CCadView* SetHighlightColour(COLORREF colour) override;
  COLORREF GetHighlightColour() override;
  void DrawItems(const CCoord& point, CQNPlotHint* hint) override;

  // ---- MWndMgr ----
  void InvalidateAll(int erase) override { CView::Invalidate(erase); }
  void InvalidateRect(const RECT* rect, int erase) override { CView::InvalidateRect(rect, erase); }
  void SetFocus() override { (void)CView::SetFocus(); }
  void SetCapture() override { (void)CView::SetCapture(); }
  CFrameWnd* GetParentFrame() override { return CView::GetParentFrame(); }
  UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds, TIMERPROC procedure) override {
    return CView::SetTimer(id, milliseconds, procedure);
  }
  void KillTimer(UINT_PTR id) override { (void)CView::KillTimer(id); }
  void UpdateWindow() override { CView::UpdateWindow(); }
  void GetClientRect(RECT* rect) override { CView::GetClientRect(rect); }
  void* UpdateOtherViews(CCadView* sender, LPARAM hint, CObject* object) override;
  void UpdateAllViews(CCadView* sender, LPARAM hint, CObject* object) override;
  void* NotifyDocument(CCadView* sender, CObject* flags) override;
  int IsScreenPointInView(CGWnd** window, POINT* point) override;
  void RefreshCloseUps() override;
  HWND GetSafeHwnd() override { return CView::GetSafeHwnd(); }
  void ClearPendingFlag() override { input_.EndWheelSequence(); }

  // ---- MViewDataMgr (view values, texts and the cursor point: the base's) ----
  float GetUnitFactor() override;
  float GetUnitScale() override;
  double EvaluateNumber(const std::string& text, int* error) override;
  std::string EvaluateText(const std::string& text, int* error) override;
  int EvaluateInt(const std::string& text, int* error) override;

  // ---- MEditMgr ----
  int EditQuery1() override { return 0; }
  int EditQuery2() override { return 0; }
  int EditQuery3() override { return 1; }

  // ---- MGraphicMgr ----
  void GraphicReserved1() override {}
  void GraphicReserved2() override {}

  // ---- what the input router asks of the view (qn_view_input.cpp) ----
  CCadView* InputCadView() override;
  engine::DeviceArea* InputArea() override;
  CCoord PixelToDesign(const CCoord& pixel) override;
  CTool* InputTool(int ensure) override;
  bool InputActive() override;
  int InputFiltered() override;
  bool InputPartsLayout() override;
  int InputToolId() override;
  MouseSettings InputMouseSettings() override;
  float InputViewValue(int id) override;
  DWORD InputTicks() override;
  bool HighGraphics() override;
  void SetHighGraphics(bool on) override;
  void RedrawView(bool now) override;
  void UpdateNow() override;
  void ScrollContents(const CPoint& delta) override;
  WheelTarget WheelTargetAt(const CPoint& screen) override;
  void ZoomCloseUpAt(const CPoint& screen, int delta, double step) override;
  void StartHoverTimer() override;
  void StopHoverTimer() override;
  bool HoverTimerRunning() override;
  void TakeCapture() override;
  void DropCapture() override;
  bool HoldsCapture() override;
  bool MovesForwarded() override;
  void FocusView() override;
  void RunStillClick(int action, const CPoint& point) override;
  void AfterWheelNotch() override;
  const ViewInputRouter& Input() const { return input_; }
  // ---- the click log (qn_view_mouse_log.cpp) ----
  // Command 27717: one click typed into the click dialog, fed to the view.
  void OnSimulateClick();
  // Command 27718: starts recording into a chosen file, or ends it.
  void OnRecordClicks();
  // Command 29835: saves a gold file while recording, else replays a log.
  void OnPlayClickLog();
  void OnUpdateRecordClicks(CCmdUI* pCmdUI);
  void OnUpdatePlayClickLog(CCmdUI* pCmdUI);
  // While recording: a Mouse line (button 2 middle, 3 right, any other left).
  void LogMouseClick(int button, const CPoint& point, UINT flags, int down);
  // While recording: the Prompts line of the tool-control pane.
  void LogPrompts();
  // While recording: the Tool line of the current tool.
  void LogCurrentTool();
  // Saves the document under a chosen gold name and logs it.
  void SaveGoldFile();
  // Replays the log at `path` (opened here when `file` is null; closed here).
  void PlayClickLog(const std::string& path, std::FILE* file);
  // Appends the labelled values found under `root` (at most 8 in all).
  static void CollectPromptControls(CWnd* root, PromptEntry* entries, int& count);
  bool IsRecordingClicks() const { return recording_ != 0; }
  const std::string& ClickLogPath() const { return clickLogPath_; }

  // Set by a close-up window that forwards its mouse moves to this view.
  void SetForwardedMove(int on) { forwardedMove_ = on; }
  // While set, the tool-command update handler returns at once.
  void SetUpdatesSuppressed(int on) { updatesSuppressed_ = on; }

 protected:
  // ---- input handlers (qn_view_input.cpp) ----
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnMButtonDown(UINT nFlags, CPoint point);
  void OnMButtonUp(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT, CPoint) {}
  void OnRButtonUp(UINT, CPoint) {}
  void OnMove(int, int) {}
  // Message 27074 (0x69C2): answered with 0.
  LRESULT OnViewQuery(WPARAM, LPARAM) { return 0; }
  // A tool finished by its pane: the tool below takes over.
  LRESULT OnToolFinished(WPARAM, LPARAM) {
    (void)GetCurrentTool(1);
    return 0;
  }
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnSetFocus(CWnd* pOldWnd);
  void OnTimer(UINT_PTR nIDEvent);
 public:
  // WM_SETCURSOR: the current tool's cursor; over a layer that refuses
  // input the input-refused cursor (1033); else the framework's arrow.
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
 protected:
  void OnToolCommand(UINT id);
  void OnUpdateToolCommand(CCmdUI* pCmdUI);
  // ---- the view's own commands (qn_view_commands.cpp) ----
 public:
  // Fits the whole design with the close-up margin (command 27750).
  void FitWithBorder();
  // The workspace mode of the view's document (0 without one).
  int WorkspaceMode() const;
 protected:
  void OnZoomToFit();
  void OnFitWithBorder();
  void OnZoomOut();
  void OnUpdateViewFit(CCmdUI* pCmdUI);
  void OnRefresh();
  void OnCloseAllCloseUps();
  // The design's bridging, tack-bridge and nick formulas, picked in the
  // formula dialog.
  void OnBridgingFormula();
  void OnTackBridgeFormula();
  void OnNickFormula();
  void OnHighGraphics();
  void OnClearStretchGrips();
  void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
  void OnUpdateCloseItem(CCmdUI* pCmdUI);
  void OnUpdateSaveItem(CCmdUI* pCmdUI);
  void OnUpdateSaveAsItem(CCmdUI* pCmdUI);
  void OnUpdateInert(CCmdUI*) {}
  // Select All: the selection tool, every item inside the widest box.
  void OnSelectAll();
  // Layers and overlays: the overlay properties dialog.
  void OnLayers();
  // Print, board information and design information (qn_view_info_commands).
  void OnPrint();
  void OnBoardInfo();
  void OnDesignInfo();
  void OnStageToolbarLayout(UINT id);
  // Document lock: recorded for repository documents; the lock itself stays.
  void OnDocumentLock();
  void OnUpdateDocumentLock(CCmdUI* pCmdUI);
  void OnUpdateDatabaseItem(CCmdUI* pCmdUI);
  // Go to configuration (29863-29878): 3D views only.
  void OnGoToConfiguration(UINT id);
  // Recalculation of the normals (28170): 3D views only.
  void OnNormals() { RecalculateNormals(); }

  ViewInputRouter input_{*this};
  UINT_PTR hoverTimer_ = 0;
  bool hoverRunning_ = false;
  int forwardedMove_ = 0;
  int updatesSuppressed_ = 0;

 protected:
  void OnSize(UINT nType, int cx, int cy);
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnDestroy();
  // Whether the view shows scroll bars: DisplayScrollBars of the start-up
  // plotting style (its built-in value when the style cannot be loaded),
  // read once when the first update runs.
  virtual bool WantsScrollBars();
  BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  // Created by the derived view, which owns it; null here.
  CToolMgr* toolMgr_ = nullptr;

 private:
  void fitBoxToWindow(const engine::BoundingBox& box);
  // Sets the scroll ranges and positions from the design's extents and the
  // view transform (only once initialised and while the bars are shown).
  void updateScrollBars();
  // One scroll request on bar SB_HORZ or SB_VERT.
  void scrollRequest(int bar, UINT code, UINT thumb);

  engine::EngineViewPtr plotContext_;
  std::unique_ptr<CDesGeometryMgr> geometryMgr_;
  std::unique_ptr<CStage> createdStage_;
  CStage* currentStage_ = nullptr;
  // Set from window creation until the first update for a second window.
  CQNView* sourceView_ = nullptr;
  std::unique_ptr<CTempItemKeeper> keeper_;
  std::vector<CZoomWnd*> closeUps_;
  CGWnd* inputCloseUp_ = nullptr;
  CResultDialogs resultDialogs_;
  CFileDropTarget dropTarget_;
  int selectionMode_ = 0;
  bool initialised_ = false;
  bool active_ = false;
  bool scrollBars_ = true;
  // High graphics switched off for a thumb drag, to be switched on again.
  bool thumbSavedHighGraphics_ = false;
  // The click log: recording flag, gold-save flag, the open log and its path.
  int recording_ = 0;
  int goldSaving_ = 0;
  struct FileCloser {
    void operator()(std::FILE* file) const { (void)std::fclose(file); }
  };
  std::unique_ptr<std::FILE, FileCloser> clickLog_;
  std::string clickLogPath_;
  // The modifier flags of the middle-button release being handled.
  UINT middleUpFlags_ = 0;
  void writeClickLog(const std::string& text);
  void endRecording();
  // The main frame's tool-control pane, null when there is none.
  CWnd* toolControlPane();
  // The entries of the pane that have a value window.
  int collectValueEntries(CWnd* pane, PromptEntry* entries);
  CPoint documentToPixel(double x, double y);

 public:
  bool ShowsScrollBars() const { return scrollBars_; }
  CFileDropTarget& DropTarget() { return dropTarget_; }
};

// Marks a close-up as the source of the input a tool handles for its owner.
class CloseUpInputScope {
 public:
  CloseUpInputScope(CQNView& owner, CGWnd* closeUp) : owner_(owner), previous_(owner.GetInputCloseUp()) {
    owner_.SetInputCloseUp(closeUp);
  }
  ~CloseUpInputScope() { owner_.SetInputCloseUp(previous_); }
  CloseUpInputScope(const CloseUpInputScope&) = delete;
  CloseUpInputScope& operator=(const CloseUpInputScope&) = delete;

 private:
  CQNView& owner_;
  CGWnd* previous_;
};

}  // namespace views
