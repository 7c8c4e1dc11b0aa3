#pragma once
// C3DView: the view of a 3D document (documents::C3DDoc). It shows the
// workspace's folded scene: its paint goes through the common view's draw
// (the front end's locked device entry, which hands a view on the section
// ":FOLDED" to the 3D draw entry and so to the renderer). Its first update
// enters ":FOLDED" and fits the camera to the window.
//
// It keeps a ring of camera positions (the history the previous-view and
// next-view tools walk), discards the cached pictures of its document's
// views when the scene changes, sets their final-picture flag (0 while a
// drag or a slider draws quickly), and clears the scene's selections.
//
// The mouse turns the view: a left drag turns it like a trackball (rolling
// about the line of sight while Ctrl is held), a middle drag (or a left
// drag with Shift) pans it, the wheel zooms about the pointer. Each step
// goes through the front end's camera entries and the window repaints. A
// left click that does not move the pointer selects (or deselects) the
// design under it.
//
// It owns its tool manager (C3DToolMgr, ui/views/three_d_tools.h): a tool
// other than the select and null tools takes the left button and the mouse
// moves; under those two the left drag turns the view as above.
//
// C3DGeometryMgr, its geometry manager, runs no design edits: the 3D view
// changes its scene through the front end's 3D entries, never by command
// lines.
//
// The view owns its history and its geometry manager; the scene and the
// camera belong to the workspace and the view's plot context. Everything
// runs on the user-interface thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/context/camera.h"
#include "ui/app/main_frame.h"
#include "ui/app/ui_slacks.h"
#include "ui/viewcore/geometry_mgr.h"
#include "ui/views/qn_view.h"
#include "ui/views/three_d_tools.h"

namespace fold {
struct SceneDesign;
}  // namespace fold

namespace views {

// The section a 3D view shows and its plot option.
inline constexpr const char* kFoldedSectionOption = "sec :FOLDED";
// The view value that gives the number of camera history entries.
inline constexpr int kCameraHistorySizeValue = 27886;
// The tool-flag bit that asks the paint for the wait cursor.
inline constexpr int kPaintWaitCursorFlag = 0x1000;
// The view value that gives the pick tolerance in pixels.
inline constexpr int kSnapToleranceValue = 22039;
// The tools that pick in the scene besides the design select tool.
inline constexpr int k3DSelectLabelsToolId = 25832;
inline constexpr int k3DSelectHardwareToolId = 25939;
inline constexpr int k3DSelectDimensionsToolId = 25583;
// A press and release no further apart than this (in pixels, each way) is
// a click, not a turn of the view.
inline constexpr int kClickSlack = 2;

// One saved camera position: the whole camera record and the view's
// background colour (0x00BBGGRR). An entry whose field of view is 0 is
// empty.
struct CameraHistoryEntry {
  CameraHistoryEntry() { camera.fieldOfView = 0.0f; }
  CameraHistoryEntry(const engine::Camera& kept, uint32_t background)
      : camera(kept), backgroundColour(background) {}
  engine::Camera camera;
  uint32_t backgroundColour = 0;
  bool empty() const { return camera.fieldOfView == 0.0f; }
};

// The ring of saved camera positions: `size` entries (none below 1),
// indices modulo the size. The view applies what the walk finds.
class CameraHistory {
 public:
  explicit CameraHistory(int size);
  // The highest index of a non-empty entry whose distance, azimuth,
  // elevation, roll, field of view, eye and target all lie within
  // kSameCameraTolerance of the camera's; -1 when none.
  int Find(const engine::Camera& camera) const;
  // A camera not yet kept goes to the write position, which becomes the
  // current position and then advances. A camera kept at k: the entries
  // after k up to the write position move one place back and the camera is
  // stored just before the write position; the positions stay.
  void Push(const engine::Camera& camera, uint32_t backgroundColour);
  // Push when the camera is not kept yet.
  void Ensure(const engine::Camera& camera, uint32_t backgroundColour);
  int Count() const;
  // The nearest non-empty entry before (after) the current position, which
  // becomes current; -1 (nothing changes) when there is none.
  int Back();
  int Forward();
  const CameraHistoryEntry& At(int index) const { return entries_.at(static_cast<size_t>(index)); }
  int Size() const { return static_cast<int>(entries_.size()); }
  int WritePosition() const { return write_; }
  int CurrentPosition() const { return current_; }

 private:
  int wrap(int index) const;
  int walk(int step);
  std::vector<CameraHistoryEntry> entries_;
  int write_ = 0;
  int current_ = 0;
};

class C3DView;

// Takes a decimal number typed by the user: white space at both ends is
// trimmed; the first character must be a digit, "-" or ".", every later one
// a digit or "." (a single character is taken without that second test).
// The number read from the front of the text goes into value; false, with
// value untouched, for an empty or refused text.
[[nodiscard]] bool ParseDecimalText(const std::string& text, float* value);

// The 3D view's display commands (menu and toolbar ids).
inline constexpr int kShowGraphicsCommand = 26029;
inline constexpr int kBoardThicknessCommand = 26128;
inline constexpr int kTransparentCommand = 27773;
inline constexpr int kPinkCreasesCommand = 27774;
inline constexpr int kBoundingBoxCommand = 27775;
inline constexpr int kPerspectiveCommand = 27802;
inline constexpr int kSolidModeCommand = 27772;
inline constexpr int kWireframeModeCommand = 27787;
inline constexpr int kSolidEdgesModeCommand = 27785;
inline constexpr int kLighterEdgesModeCommand = 27786;
inline constexpr int kHiddenLinesModeCommand = 26027;
inline constexpr int kShowMateAreasCommand = 29669;
inline constexpr int kFloorShadowCommand = 27952;
inline constexpr int kShowRulerCommand = 28126;
inline constexpr int kSceneUndoCommand = 57643;
inline constexpr int kSceneRedoCommand = 57644;
inline constexpr int kUnitsAndFormatCommand = 26049;
inline constexpr int kConstructionLinesCommand = 26028;
inline constexpr int kShelvesModeCommand = 29829;
inline constexpr int kPanZoomToolCommand = 25866;
inline constexpr int kAddDesignCommand = 26036;
// The clipboard format a copied 3D workspace travels in.
inline constexpr const char* kWorkspaceClipboardFormat = "Trevalnix 3D Workspace";
inline constexpr int kChangeBaseFaceCommand = 26023;
inline constexpr int kLevelDesignsCommand = 27919;
inline constexpr int kNaturalLightCommand = 27781;
inline constexpr int kViewOptionsCommand = 27793;
inline constexpr int kSceneListCommand = 29853;
// The design-configurations command (no dialog in this edition) and the
// command id the go-to-configuration range records its usage under.
inline constexpr int kDesignConfigurationsCommand = 29861;
inline constexpr int kGoToConfigurationFeatureCommand = 29862;
// The file types the Add design prompt lists, in order (codes of the
// application's file-type table).
const std::vector<int>& AddDesignFileTypes();
// The engine command that sets the number format: "for <decimals>",
// followed by "/" for fractions ('F') or "`" for sixteenths ('S').
std::string DimensionFormatCommand(int32_t decimals, char format);
// The display mode a mode command sets (0..4), or -1.
int DisplayModeOfCommand(int commandId);
// The display mode of a defaults view type (0 -> 0, 1 -> 2, 2 -> 3, 3 -> 4,
// 4 -> 1), or -1 for another type.
int DisplayModeOfViewType(int viewType);
// The analytics name of a display command ("" for none).
const char* DisplayCommandFeature(int commandId);

// The 3D view's geometry manager: no command line runs through it.
class C3DGeometryMgr : public CGeometryMgr {
 public:
  using CGeometryMgr::CGeometryMgr;
  // The text is discarded; nothing runs (0).
  int Execute(CQNPlotHint* hint, const std::string& line, int forPart, int partFromLine) override;
  void RedrawHint(CQNPlotHint*) override {}
  // The document's current layer (0 without a document).
  int GetCurrentLayer() override;
  int AsksBeforeTypeChange() override { return 0; }
};

class C3DSliderDlg;

class C3DView : public CQNView, public CRenderQualityHover {
  DECLARE_DYNCREATE(C3DView)
 public:
  C3DView();
  ~C3DView() override;
  C3DView(const C3DView&) = delete;
  C3DView& operator=(const C3DView&) = delete;

  // The common view's first update, then the camera fitted to the client
  // area (perspective amount 0.5, the standard margin, the angles saved)
  // and the view-mode defaults with the camera (a saved view without its
  // distance leaves the fit).
  void OnInitialUpdate() override;
  // The common view's activation; the 3D view keeps its selection mode.
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  // Enters ":FOLDED" (a failure shows the engine error and answers false),
  // selects the default plotting style, applies the view-mode defaults
  // keeping the camera and puts the scene's background mode back to 0.
  bool PrepareDisplay() override;
  CStage* CreateStage() override;
  bool Is3DView() const override { return true; }
  C3DToolMgr& ToolManager3D() { return toolMgr3D_; }
  // A 3D view has no scroll bars: the camera, not the window, moves.
  bool WantsScrollBars() override { return false; }
  // The common view's options, a blank and "sec :FOLDED".
  void GetPlotOptions(std::string& options, std::string& styleName) override;
  // Clears the scene's selections (highlighted folds, the fold, design and
  // hardware selections); with redraw asked the views are updated.
  void ResetSelection(int redraw) override;
  // Picks in the scene at a pixel of the source window (its draw state),
  // by the current tool: the design, label, hardware or dimension pick,
  // each when its readiness test allows it, with the view's snap tolerance
  // in whole pixels. 0 for another tool or when nothing was picked; a pick
  // after which the test still allows picking answers 0 too. Otherwise the
  // views are updated.
  int SelectAtPoint(CGWnd* source, CPoint point);
  // A click's request from the select tool: its design point taken back to
  // this view's pixels.
  int SelectAtPoint(const SelectPointRequest& request) override;

  // ---- MGeometryMgr: the 3D manager's own slots ----
  int Execute(CQNPlotHint* hint, const std::string& line, int forPart, int partFromLine) override;
  int RedrawHint(CQNPlotHint* hint) override;

  // ---- display settings ----
  // Toggles one display value (a value other than 1 becomes 1) between the
  // application's wait-cursor calls and updates all views. Transparency
  // switched off also clears a tool flag of 4; perspective does not change
  // while the cross-section tool is current.
  void ToggleDisplaySwitch(int commandId);
  // The display mode, kept as the scene's saved mode too; the document is
  // marked modified.
  void SetDisplayMode(int16_t mode);
  // Perspective on or off; nothing when it is already so.
  void SetPerspective(int16_t on);
  // Applies the "View mode 3D" defaults to the view and its scene: the
  // texture level (no higher than the levels that change the scene's
  // pictures), the display record (the view type's mode, the switches, the
  // background colour unless the window colour is kept), the bounding box,
  // floor shadow, edge smoothing, filter, turning switches, mate areas,
  // reduced gaps and the turning bounding box; without keepCamera the camera
  // then goes to its 30-degree angles (the restore row set) or to the
  // workspace's saved view, and the light defaults are loaded when the
  // light-restore row is 1. False, with nothing changed, when the group
  // cannot be loaded.
  bool ApplyViewModeDefaults(bool keepCamera);
  // The scene's 3D dimensions are made again in the workspace's units.
  void ConvertDimensionUnits();
  // The units dialog's choices: a change of units while the add-hardware or
  // show-fill tool is current is asked first (No: nothing changes, false);
  // the workspace takes the unit factor and its tolerance, the engine the
  // number format, the scene's 3D dimensions the format and decimals; with
  // new units the dimensions are made again, the stage bar shows them and an
  // interrupted tool gives way to the stage's default tool.
  bool ApplyUnitsAndFormat(float unitFactor, int32_t decimals, char format);
  // Takes the scene one undo (redo) step back (forward): the selection is
  // cleared (kept by an undo under the snap-tab tool), the tool's feedback
  // erased, a linked design that was not changed back reported, the caches
  // dropped and the view updated; then the select tool (or the snap-tab
  // tool again) is current.
  void StepSceneUndo(bool redo);

  // ---- adding files and the base face ----
  // Adds the file to the scene. A foreign solid model is passed over. A file
  // with a folded scene (it defines "FOLD.NBASES") opens as the document
  // when the scene has no designs yet (this document and its view close:
  // the answer is then false and the view must not be used again), and is
  // otherwise opened in a temporary 3D document whose scene is merged into
  // this one (the view is fitted, the document updated and marked
  // modified). A file without 3D data is read in a temporary design
  // document and discarded, the scene's fold variables saved before and
  // the view settings restored after. True while the view lives.
  bool AddDesignFile(const std::string& path);
  // Add design (26036): the prompt, then AddDesignFile and its usage event.
  void OnAddDesign();
  // Files dropped on the view: every real file, then every virtual file
  // (deleted once added) goes through AddDesignFile. FALSE when the drop
  // held no file.
  BOOL OnDropFiles(COleDataObject* data);
  // Change base face (26023): the dialog on the one selected design with
  // folds; OK sets the chosen base face as one undo step.
  void OnChangeBaseFace();
  void OnUpdateChangeBaseFace(CCmdUI* pCmdUI);
  // Whether the clipboard holds a 3D workspace (the format registered as
  // kWorkspaceClipboardFormat); FALSE when the clipboard cannot be opened.
  BOOL CanPasteWorkspace();
  // Level designs (27919): the selected designs, or all, turned to stand
  // level and the camera fitted; the document is marked modified and its
  // views updated. Disabled while the background picture is shown in a
  // background mode.
  void OnLevelDesigns();
  void OnUpdateLevelDesigns(CCmdUI* pCmdUI);
  // Natural light (27781): the colour prompt on the scene's ambient light;
  // OK sets it and marks the document modified. The window is drawn again
  // at once and the other views are updated either way.
  void OnNaturalLight();
  // View Options (27793): the View Options dialog on this view, then its
  // usage event.
  void OnViewOptions();
  // Toolbars (26066): the dialog of the 3D toolbars (toolbars_dlg.h).
  void OnToolbars();
  // Scene list (29853): the main frame's scene parts bar shown when it is
  // hidden and hidden when it shows; checked while it shows.
  void OnSceneList();
  void OnUpdateSceneList(CCmdUI* pCmdUI);

  // ---- design configurations ----
  // The display names of the configurations with a saved state that the
  // design (none: the configuration target's) offers, in the scene's order;
  // the answer counts the built-in ones among them.
  int GetConfigurationNames(std::vector<std::string>* names, fold::SceneDesign* design = nullptr);
  // Go to configuration (29863 + index): for a single target design, the
  // index-th name of GetConfigurationNames applied as one undo step; the
  // document is marked modified and its views redrawn. Nothing for another
  // target.
  void GoToConfiguration(int index) override;
  void RecalculateNormals() override;
  // The active view of the main frame when it is a 3D view, or null.
  static C3DView* GetFrameActiveView();
  // The scene parts list's expand state, kept across its refills.
  std::map<std::pair<int, int>, int>& SceneExpandStateMap() { return sceneExpandState_; }

  // ---- the render-quality popup (the frame watches its button) ----
  DWORD& QualityHoverStart() override { return qualityHoverStart_; }
  // Hides the popup when it shows and the cursor (screen) is not over it.
  void HideQualitySliderUnlessUnder(const POINT& cursor) override;
  // Makes the popup on first use, places it at the anchor (centred on it
  // across the opening, its near edge on it), keeps it on the view's
  // monitor, sets it up from the scene and shows it.
  void ShowQualitySlider(const POINT& anchor, Opening opening) override;
  // The render-quality position the view shows: the document's stored one,
  // else the one its texture level and sample count give.
  int CurrentQualityPosition();
  C3DSliderDlg* QualityPopup() const { return qualityPopup_.get(); }

  // ---- caches and redraw marks ----
  // Frees the cached pictures of every view of the document and of their
  // close-ups when the scene draws edges or this view holds one.
  void DiscardEdgeCaches();
  // Frees the scene's drag outline, then the cached pictures as above;
  // false when there were none to free.
  bool DiscardViewCaches();
  // The final-picture flag of the draw state of every view of the document
  // and of their close-ups.
  void SetFinalPictureFlag(int16_t value);
  // This view's draw state's flag.
  int16_t FinalPictureFlag();
  // Asks every view of the document to show the wait cursor while it paints
  // (bit 0x1000 of the tool flag, kept by a view's tool manager).
  void RequestPaintWaitCursor();

  // ---- camera history ----
  void PushCameraToHistory();
  void EnsureCameraInHistory();
  // The common tools' way to push (the pan and zoom tools).
  void RecordCameraHistory() override { PushCameraToHistory(); }
  void CameraHistoryState(int* count, bool* holdsCamera) override;
  int FindCameraInHistory(const engine::Camera& camera) const { return history_.Find(camera); }
  int CountHistoryEntries() const { return history_.Count(); }
  // Show the previous (next) kept camera: back takes its distance, angles,
  // field of view, eye and target; forward the whole record with the
  // switches and the background colour. The lights keep their place
  // relative to the eye when the scene asks it, a fixed-light scene drops
  // its floor shadow, the caches go and the window redraws at once.
  void HistoryBack();
  void HistoryForward();
  const CameraHistory& History() const { return history_; }

  C3DGeometryMgr& GeometryManager3D() { return geometryMgr3D_; }
  // The saved final-picture flag of a middle-button drag.
  int16_t savedFinalPicture = 1;

  // ---- the mouse ----
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnMButtonDown(UINT nFlags, CPoint point);
  void OnMButtonUp(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  // The window goes: the scene parts bar forgets the view.
  void OnDestroy();
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

 private:
  enum class CameraDrag { None, Turn, Pan };
  // Starts a camera drag at the window point.
  void beginCameraDrag(CameraDrag kind, CPoint point);
  void endCameraDrag();
  // A click of the select tool toggles the design under the pointer.
  void clickSelect(CPoint point);
  // The camera changed: the cached pictures go and the window repaints now.
  void showNewCamera();
  int32_t windowHeight();
  engine::Camera& camera();
  void showHistoryEntry(int index, bool whole);
  void OnDisplayToggle(UINT id);
  void OnDisplayModeCommand(UINT id);
  void OnShowMateAreas();
  void OnFloorShadow();
  void OnShowRuler();
  void OnUnitsAndFormat();
  void OnShowConstructionLines();
  void OnShelvesMode();
  void OnUpdateShelvesMode(CCmdUI* pCmdUI);
  void OnUpdatePanZoomTool(CCmdUI* pCmdUI);
  CStageBar* activeStageBar();
  void OnSceneUndo();
  void OnSceneRedo();
  void OnUpdateSceneUndo(CCmdUI* pCmdUI);
  void OnUpdateDisplayMode(CCmdUI* pCmdUI);
  void OnUpdateDisplayToggle(CCmdUI* pCmdUI);
  void OnUpdatePerspective(CCmdUI* pCmdUI);
  void OnUpdateSceneSwitch(CCmdUI* pCmdUI);
  // The current tool when it takes the left button and the mouse moves.
  CTool* mouseTool();
  bool hasCachedPictures();
  void freeCachedPictures();
  std::vector<CQNView*> documentViews();

  CameraHistory history_;
  C3DGeometryMgr geometryMgr3D_;
  C3DToolMgr toolMgr3D_;
  CameraDrag cameraDrag_ = CameraDrag::None;
  CPoint pressPoint_{0, 0};  // where the left button went down
  bool pressMoved_ = false;  // the pointer left the click slack since
  // The camera drag has moved the camera: the camera it started from is
  // kept in the history (once a drag), so that Previous View goes back.
  bool dragKept_ = false;
  DWORD qualityHoverStart_ = 0;
  std::unique_ptr<C3DSliderDlg> qualityPopup_;
  std::map<std::pair<int, int>, int> sceneExpandState_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace views
