#pragma once
// CCanvasView: the view of canvas documents (a workspace holding several
// designs as numbered parts). It is the design view with the canvas's own
// commands (the knife side of all parts, isolating one part, showing all
// layouts, deleting a layout part, part frames), the canvas display options
// from the defaults, and a press-and-hold gesture: a press on a part with
// the select tool, held for more than 100 ms and moved over the same part,
// switches to the move-part tool.
//
// CCanvasStage is the view's tool stage (the canvas toolbars); it is made on
// first demand and lives as long as the view. The view's tool manager is a
// CCanvasToolMgr, which offers the design view's tools. The view owns the
// records of the parts tree's expanded nodes that the canvas control bar
// restores when it shows the view. Everything runs on the user-interface
// thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/views/des_view.h"
#include "ui/views/parts_tree.h"

namespace views {

class CCanvasControlBar;

inline constexpr int kSelectTool = 25520;
inline constexpr int kMovePartTool = 25932;
inline constexpr int kEditLayoutTool = 25936;
inline constexpr int kNullTool = 25569;

inline constexpr int kFlipKnifeSideAllParts = 29733;
inline constexpr int kAllPartsKnifeDown = 29734;
inline constexpr int kAllPartsKnifeUp = 29735;
inline constexpr int kIsolationMode = 28622;
inline constexpr int kShowAllLayouts = 29651;
inline constexpr int kDeleteLayoutPart = 29653;
inline constexpr int kPartFrames = 29636;
inline constexpr int kConvertToManufacturing = 26542;
inline constexpr int kTransformCommand = 27795;
inline constexpr int kBoardInformation = 26121;
inline constexpr int kGeometryInformation = 29753;
inline constexpr int kPartsList = 28390;

// The press that may turn into a move of a part: more than 100 ms after the
// press (unsigned 32-bit time, so the clock may wrap).
bool PressHeldLongEnough(uint32_t pressTime, uint32_t now);
// The show-all-layouts state from the layouts of the canvas: 0 none, 1 only
// hidden ones, 2 only shown ones, 3 both; on for 0 and 2.
bool ShowAllLayoutsFromSummary(int summary);

class CCanvasStage : public CStage {
 public:
  explicit CCanvasStage(CQNView* owner);
  int GetToolbarSetId() const override { return 16; }
  int GetToolId() const override { return savedToolId_; }
  int GetBarId() const override { return 152; }
  void SetToolId(int id) override { savedToolId_ = id; }
  int GetDefaultToolId() const override { return kNullTool; }
  std::string GetDefaultLayoutName() const override { return "Toolbars Canvas\\Toolbars Canvas"; }
  std::string GetToolbarSection() const override { return "Toolbars Canvas"; }
  int* GetToolIdCell() override { return &savedToolId_; }
  std::string GetLayoutText() const { return "0 1 2"; }
  CQNView* GetOwner() const { return owner_; }
  // While the frame's canvas control bar shows, the view's saved tree
  // expansion is dropped first; then as every stage.
  void Activate() override;
  // The frame's canvas control bar is shown and bound to the view.
  void UpdateCanvasBar() override;

 private:
  CQNView* owner_;
  static inline int savedToolId_ = 0;
};

class CCanvasView : public CDesView {
  DECLARE_DYNCREATE(CCanvasView)
 public:
  CCanvasView();
  ~CCanvasView() override;

  // The design view's preparation, then the part frames from the start-up
  // plotting style and the part names of layouts from the canvas layout
  // options (both on when their defaults cannot be loaded), the layout
  // state and a redraw. The base's answer.
  bool PrepareDisplay() override;
  CStage* CreateStage() override;
  bool IsCanvasView() const override { return true; }
  // Selects the current tool again.
  virtual void ReselectTool();

  // The show-all-layouts flag from the layouts of the canvas.
  void RefreshLayoutVisibility();
  // Rebuilds the display of every layout, redraws the views and brings the
  // canvas control bar's parts tree up to date.
  void RefreshParts();
  // Deletes the layout part with the ordinal (above 0) and redraws.
  void DeleteLayoutPart(int ordinal);
  // The canvas control bar's parts tree selects the part; the views follow.
  void SelectPartInControlBar(int ordinal);
  // When the canvas control bar shows this view, its parts tree is brought
  // up to date with the canvas.
  void RefreshCanvasControlBar();
  // Fits the canvas to the window.
  void FitToWindow() { OnZoomToFit(); }

  // The parts tree's expanded nodes kept for the control bar (owned).
  std::vector<const PartsTreeItemData*> SavedExpansion() const;
  void ClearSavedExpansion() { savedExpansion_.clear(); }

  bool ShowsAllLayouts() const { return showAllLayouts_; }
  // The workspace isolates its current part.
  bool IsIsolated();
  int PressedPart() const { return pressedPart_; }

  // Commands.
  void OnFlipKnifeSideAll();
  void OnAllPartsKnifeSide(UINT id);
  void OnIsolationMode();
  void OnShowAllLayouts();
  void OnDeleteLayoutPart();
  void OnPartFrames();
  // Shows the canvas control bar when it is hidden, hides it when it shows.
  void OnPartsList();
  // Converting a part to manufacturing is not part of this edition: the
  // command's state follows the current part, the command itself changes
  // nothing.
  void OnConvertToManufacturing() {}

 protected:
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  // The canvas control bar lets go of the view first.
  void OnDestroy();
  void OnUpdateCurrentPartNotSpecial(CCmdUI* pCmdUI);
  void OnUpdateGeometryInformation(CCmdUI* pCmdUI);
  void OnUpdateIsolationMode(CCmdUI* pCmdUI);
  void OnUpdateShowAllLayouts(CCmdUI* pCmdUI);
  void OnUpdatePartFrames(CCmdUI* pCmdUI);
  void OnUpdateNever(CCmdUI* pCmdUI);
  void OnUpdatePartsList(CCmdUI* pCmdUI);
  void OnUpdateConvertToManufacturing(CCmdUI* pCmdUI);
  // The control bar lays its window out again when the view changes size.
  void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void clearPress();
  void afterSideChange(int commandId);
  void zoomToExtents();
  // The frame's canvas control bar when it is visible and shows this view.
  CCanvasControlBar* shownBar();

  uint32_t pressTime_ = 0;
  int32_t pressedPart_ = 0;
  bool showAllLayouts_ = true;
  std::vector<std::unique_ptr<PartsTreeItemData>> savedExpansion_;
};

}  // namespace views
