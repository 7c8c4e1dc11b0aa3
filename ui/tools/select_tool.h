#pragma once
// CSelectTool: the tool with which the user picks items in a view and
// changes what is picked. A click picks the item under the cursor, a drag on
// empty space spans a rubber box, a polygon can be drawn point by point from
// the control pane; a press on the selection held past the hold delay moves
// it (Ctrl copies, Shift keeps the move on one axis), the handles of a
// single print section or file window resize it, those of a group of
// annotation scale it, and the arrow keys nudge the selection.
//
// The selection is not kept here: it is the view's selection record,
// changed only through the view's selection requests (MSelectionMgr). Every
// change of the design is one command line run as one undo step through the
// view's geometry manager. The design and canvas tool tables do not make
// this tool and their views do not pick (their requests answer 0); it is
// made by the tool managers of views that select.
//
// Order: the CTool and CDragTool operations the tool replaces, then its own
// operations in slot order (select_tool.cpp: selecting, polygons, the
// prompt, the cursor and the life cycle; select_tool_moves.cpp: pressing on
// the selection, the hold timer, previews, the move command and nudges).
//
// Ownership: the tool owns its control pane, its preview lists, the drag
// record and the resize and scale records; views are borrowed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "frontend/selection_move_entries.h"
#include "ui/tools/drag_tool.h"
#include "ui/tools/select_tool_controls.h"

// Command ids of the selection tool and of the related selection commands
// it tests for (no tool of this system answers those).
inline constexpr int kSelectToolId = 25520;
inline constexpr int kSelectByExampleId = 25600;
inline constexpr int kSelectConLinesId = 25601;
inline constexpr int kSelectLayoutsId = 25671;
inline constexpr int kSelectOutlinesId = 25724;
// The rubber-highlight tool: a press under it neither moves nor boxes.
inline constexpr int kRubberHighlightToolId = 25859;

// The application snap mode of the tool: lines, arcs, Beziers, coordinates,
// texts, dimensions, arrows, images, brush strokes, fills, groups and bit
// 0x20000.
inline constexpr int kSelectSnapMode = 182782;

// Modes of the tool.
enum SelectMode : int32_t { kSelectIdle = 0, kSelectRubberBox = 1, kSelectMoving = 2, kSelectPolygon = 3 };

// The engine's drag record bound to the view it drags in: without a view
// nothing is reset through the engine.
struct CDragInfo : engine::DragRecord {
  CDragInfo() = default;
  ~CDragInfo();
  CDragInfo(const CDragInfo&) = delete;
  CDragInfo& operator=(const CDragInfo&) = delete;
  CCadView* view = nullptr;
};

// The step of a rounded nudge from the length of one pixel in display units
// (sign kept): P is the smallest power of ten not below |q| for |q| >= 1,
// else 10^(floor(log10 |q|) + 1); the step is P, P/2, P/4 or P/10 as |q|
// exceeds 0.55 P, 0.3 P, 0.13 P or not.
double RoundedNudgeStep(double pixelInDisplayUnits);

class CSelectTool : public CDragTool {
 public:
  CSelectTool();
  ~CSelectTool() override;

  // ---- CTool ----
  int GetCommandId() override { return kSelectToolId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  int Start(CCadView* view) override;
  void End() override;
  void Refresh() override;
  void ClearToolFlag() override;
  void SetView(CCadView* view) override;
  void Suspend(int flag) override;
  // The one-time query: whether a request changed the selection (cleared).
  int ReservedQuery38() override;
  void OnLButtonDown(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonDblClk(CCadView* view, UINT flags, CPoint point) override;
  void OnKeyDown(CCadView* view, UINT key, UINT repeat, UINT flags) override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void OnTimer(UINT_PTR timerId) override;
  void UpdateStatusText() override;
  void OnUnitsChanged() override { UpdateControlsShown(); }
  void Reserved59() override { UpdateStretchIcon(); }
  void Reserved60() override { UpdateStretchIcon(); }
  void UpdateControlsShown() override;
  void ShowControls(int show) override;

  // ---- CDragTool ----
  void DrawToolFeedback(CDC* dc) override;
  int PrepareDrag() override;
  void AfterSnap() override {}
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 1; }
  int IsCoordinateAlignmentOn() override;

  // ---- the tool's own, in slot order ----
  virtual void SelectInPolygon(engine::Item* polygon, CCadView* view, UINT flags);
  virtual void SelectAtPointOrBox(CPoint point, CCadView* view, UINT flags);
  virtual void EnterMode(int mode);
  virtual void CheckCapture();
  virtual void GetKindFlags(SelectionKindFlags& flags);
  virtual void CancelPress();
  virtual int GetSelectOption() { return 0; }
  virtual int PressOnSelection(CCadView* view, UINT flags, CPoint pixel, const CCoord& point);
  virtual int CanPressOnSelection() { return 1; }
  virtual void FinishMove();
  virtual void DrawRubberBox(CDC* dc);
  virtual void DrawMovePreview(CDC* dc);
  virtual void DrawPartHover(CDC* dc);
  virtual void DrawGivenPreview(CDC* dc, engine::Item* items);
  virtual void ResetState();
  virtual void BuildHoldPreview();
  virtual void RedrawHoldPreview();
  virtual int GetHoldDelay();
  virtual int IsFreeHandMove(int* allGeometry);
  virtual void EndNudgeSeries();
  virtual void ResetSelectionListKind();
  virtual void FlushToolFlagRedraw();
  virtual void DrawPolygonRubber(CDC* dc);
  virtual void AddPolygonEdge();
  virtual void DrawNudgeArrow(CDC* dc);
  virtual int FindNudgeDirection(float* angle);
  virtual int IsAlongLineNudge();
  virtual int IsStretchNudge();
  virtual int IsRoundedNudge();
  virtual int IsFixedNudge();
  virtual float GetFixedNudgeDistance(int inch);
  virtual void ClearPolygonItems();
  virtual void StartPolygon();
  virtual void EndPolygon();
  virtual void UndoLastPolygonEdge();
  virtual int AnalyseSelection();
  virtual void UpdateStretchIcon();
  virtual int IsIdle() { return mode_ == kSelectIdle ? 1 : 0; }
  virtual int GetRubberAnchor(CCoord* point);

  // ---- texts of commands ----
  // "(x,y)" in a design workspace (FormatDesignCoordinate of each), else the
  // engine's point expression for the selection, else "(%.3f,%.3f)" in
  // display units.
  std::string FormatCommandPoint(const CCoord& point);
  std::string FormatSectionPoint(const CCoord& point);
  // The lasso command of a box or polygon: "MOVELASSO " + the texts of the
  // items inside, " startpt " + those whose start is inside and " endpt " +
  // those whose end is inside, + " KEEP 0 "; empty when nothing lies there.
  void BuildLassoCommand(const engine::Item* polygon);

  // ---- state for the pane and tests ----
  CSelectToolControls* GetControls() { return controls_.get(); }
  int GetSelectMode() const { return mode_; }
  const CCoord& GetAnchor() const { return anchor_; }
  int GetLastResult() const { return lastResult_; }
  int GetHandleKind() const { return handleKind_; }
  int IsScalable() const { return scalable_; }
  int GetHandleUnderCursor() const { return handleUnderCursor_; }
  int IsSingleDimension() const { return singleDimension_; }
  int GetDimensionAlignment() const { return dimensionAlignment_; }
  int IsNudging() const { return nudging_; }
  int IsMoved() const { return moved_; }
  int HoldStarted() const { return holdStarted_; }
  UINT_PTR GetHoldTimer() const { return holdTimer_; }
  const std::string& GetLassoCommand() const { return lassoCommand_; }
  const std::string& GetAnchorText() const { return anchorText_; }
  const std::vector<CCoord>& GetPolygonPoints() const { return polygonPoints_; }
  int GetStretchIconId() const { return stretchIconId_; }
  int GetSavedSnapMode() const { return savedSnapMode_; }
  void SetKindOverride(int value) { kindOverride_ = value; }
  void SetFreeHandOverride(int value) { freeHandOverride_ = value; }
  void SetAlongLine(int valid, float angle) { alongLineValid_ = valid, nudgeAngle_ = angle; }
  const CDragInfo& GetDragInfo() const { return dragInfo_; }
  const engine::Item* GetMovePreview() const { return movePreview_; }

 protected:
  // The options the selection pane gives (0 for the related ids or without
  // the pane).
  bool UsesPaneOptions() const;
  // The view the tool works in: the drag view, else its own.
  CCadView* WorkView() const;
  CSelectionRecord* Selection() const;
  double SnapTolerancePixels() const;
  // The snap tolerance of a view value converted to a design distance.
  double DesignTolerance(CCadView* view) const;
  // The unit suffix and display numbers of command texts.
  std::string UnitSuffix() const;
  std::string DisplayNumber(double designValue) const;
  void SetAppSnapMode(int mode);
  int AppSnapMode() const;
  void ShowPrompt() { UpdateStatusText(); }
  void SetPaneStatus(const std::string& text);
  // The handle tracking of a mouse move in mode 0 without the button.
  void TrackHandle(UINT flags);
  // A release over the inside of a resizable item without modifier keys.
  void CheckInsideRelease(CCadView* view, UINT flags, CPoint point);
  // The end of a move (mode 2 release).
  void EndMove(CCadView* view, UINT flags, CPoint point);
  // The polygon step of a release in mode 3.
  void PolygonStep();
  void BuildPreviewAt(const CCoord& point, engine::Item** out, bool holdPreview);
  void FreePreviews();
  void RunNudge(int dx, int dy, UINT wordId, int key);
  bool PaneExists() const;

  CCoord anchor_;
  CPoint pressPixel_{};
  int32_t buttonDown_ = 0;
  CCadView* pressView_ = nullptr;
  int32_t lastResult_ = 0;
  int32_t doubleClick_ = 0;
  CCoord lastPreviewPoint_;
  engine::Item* movePreview_ = nullptr;
  engine::Item* holdPreview_ = nullptr;
  CDragInfo dragInfo_;
  std::string anchorText_;
  int32_t savedSnapMode_ = kSelectSnapMode;
  int32_t anchorIsExpression_ = 0;
  CCoord holdPoint_;
  int32_t holdStarted_ = 0;
  int32_t singleDimension_ = 0;
  int32_t single906_ = 0;
  int32_t sectionDropKind_ = 0;
  CCoord sectionDropPoint_;
  CCoord dimensionPoint_;
  int32_t moved_ = 0;
  CCoord axisStart_;
  int32_t verticalLock_ = 0;
  int32_t nudging_ = 0;
  int32_t dimensionAlignment_ = 0;
  int32_t selectOnRelease_ = 1;
  std::string dimensionReference_;
  int32_t kindOverride_ = 0;
  int32_t showControls_ = 1;
  int32_t freeHandOverride_ = 0;
  uint8_t selectionChanged_ = 0;
  int16_t handleKind_ = 0;
  int16_t scalable_ = 0;
  engine::BoundingBox groupBox_{};
  int32_t handleUnderCursor_ = 0;
  engine::ResizeRecord resizeRecord_;
  engine::ScaleRecord scaleRecord_;
  std::vector<CCoord> polygonPoints_;
  std::unique_ptr<CSelectToolControls> controls_;
  std::string lassoCommand_;
  int32_t alongLineValid_ = 0;
  float nudgeAngle_ = 0.0f;
  UINT_PTR holdTimer_ = 0;
  // The icon the stretch-nudge button shows (13125 or 13128).
  int32_t stretchIconId_ = 0;
};
