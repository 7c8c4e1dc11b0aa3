#pragma once
// The navigation tools of every CAD view: the combined pan/zoom tool, the
// zoom rectangle, the centre-point zoom, the close-up maker and the extend
// tool. Each is a transient tool (level 3): it finishes by itself and the
// tool manager then resumes the tool it interrupted. Panning and zooming
// change only the view's transform (the device area of its draw state);
// nothing in the design changes, except that the extend tool records a
// picked item with the engine.
//
// A 2D drag always works from the transform saved at the button press: each
// step first puts that transform back, so rounding never accumulates and a
// drag that returns to its start leaves the view as it was.
#include <cstdint>

#include "ui/controls/dialog_bar.h"
#include "ui/tools/drag_tool.h"

class CPanZoomTool;

// Command ids of the navigation tools.
inline constexpr int kPanZoomToolId = 25866;
inline constexpr int kZoomCenterPointToolId = 25865;
inline constexpr int kMakeZoomWindowToolId = 25584;
inline constexpr int kExtendToolId = 25597;

// The states of the pan/zoom tool.
enum PanZoomState : int32_t {
  kPanZoomInitial = 0,
  kPanReady = 1,
  kPanning = 2,
  kZoomReady = 3,
  kZooming = 4,
  kPanZoomFinished = 5,
};

// The control pane of the pan/zoom tool: two radio buttons, pan (7258) and
// zoom (7259), whose radio index is the tool's mode. In a view with a frame
// object (the main frame's dialog bar) the pane is a window there with the
// two buttons; without one the pane keeps the buttons' state (index,
// enabled, shown) only.
class CPanZoomToolControls : public CControlsWindow {
  DECLARE_DYNAMIC(CPanZoomToolControls)
 public:
  static constexpr int kPanButtonId = 7258;
  static constexpr int kZoomButtonId = 7259;

  CPanZoomToolControls() = default;
  ~CPanZoomToolControls() override;
  CPanZoomToolControls(const CPanZoomToolControls&) = delete;
  CPanZoomToolControls& operator=(const CPanZoomToolControls&) = delete;

  // Creates the pane in the frame object's window at the x offset and
  // answers its width; 1 when there is no frame object, 0 on failure.
  int CreatePane(void* frameObject, int xOffset);
  // Lays out the two buttons once (in the pane's window when it has one);
  // a second call answers 0.
  int CreateControls() override;
  void SetView(CCadView* view) { view_ = view; }
  void SetTool(CPanZoomTool* tool) { tool_ = tool; }
  CCadView* GetView() const { return view_; }
  void EnableControls(int flag);
  void ShowControlButtons(int flag);
  void ShowPane(int flag);
  void Destroy();
  bool IsCreated() const { return created_; }
  bool IsEnabled() const { return enabled_; }
  bool ButtonsShown() const { return buttonsShown_; }
  bool IsPaneVisible() const { return paneShown_; }
  // The buttons' windows (null while the pane has no window).
  CButton* Button(int id);

  // The radio index of the two buttons (0 pan, 1 zoom).
  int GetRadioIndex() const { return radioIndex_; }
  void SetRadioIndex(int index);
  // Dialog-data exchange with the tool's mode: in (buttons to mode) or out.
  void ExchangeMode(bool toTool);
  // A click on either button (7258 or 7259): the button becomes the checked
  // one, the tool takes the mode and the view the focus.
  void OnModeCommand(int commandId);

 private:
  void OnPanButton() { OnModeCommand(kPanButtonId); }
  void OnZoomButton() { OnModeCommand(kZoomButtonId); }
  DECLARE_MESSAGE_MAP()

  CCadView* view_ = nullptr;
  CPanZoomTool* tool_ = nullptr;
  CButton panButton_;
  CButton zoomButton_;
  int radioIndex_ = 0;
  bool created_ = false;
  bool enabled_ = false;
  bool buttonsShown_ = false;
  bool paneShown_ = false;
};

class CPanZoomTool : public CDragTool {
 public:
  CPanZoomTool();
  ~CPanZoomTool() override;

  int GetCommandId() override { return kPanZoomToolId; }
  int GetLevel() override { return 3; }
  int IsFinished() override { return state == kPanZoomFinished; }
  int Start(CCadView* view) override;
  void End() override {}
  void Refresh() override;
  void EraseFeedback() override {}
  void Suspend(int flag) override;
  void OnLButtonDown(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void OnKeyDown(CCadView* view, UINT key, UINT repeat, UINT flags) override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void UpdateStatusText() override;
  void ShowControls(int show) override;

  // The drag feedback put back over a freshly painted window: a pan step
  // moves the view itself, so a paint does none (it would repaint from
  // inside the paint).
  void OnViewPaint(CGWnd* window, CDC* dc) override;
  void DrawToolFeedback(CDC* dc) override;
  int PrepareDrag() override;
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return state == kPanning || state == kZooming; }
  void AfterSnap() override {}

  void Finish() { SetState(kPanZoomFinished); }
  void SetState(int newState);
  int CheckCapture();
  void UpdateCursor();
  // Takes the mode from the pane and enters its ready state.
  void ApplyMode();

  CPanZoomToolControls* GetControls() const { return controls; }
  // The cursor resource the tool last set (1043 grabbing, 1044 open hand,
  // 7267 magnifier).
  int GetCursorId() const { return cursorId_; }

  // The pixel position of the last zoom press, kept for the whole process.
  static POINT zoomPressPoint;

  int32_t state = kPanZoomInitial;
  CCadView* panView = nullptr;
  CCoord anchor;
  CCoord pressCentre;
  float savedTransform[6] = {0, 0, 1, 0, 0, 1};  // tx, ty, m11, m12, m21, m22
  CCoord lastPoint;
  int32_t mode = 0;  // 0 pan, 1 zoom
  CPanZoomToolControls* controls = nullptr;
  uint8_t savedDetailFlag = 0;
  int16_t savedDrawMode = 0;

 private:
  void SaveTransform(engine::DeviceArea* area);
  void RestoreTransform(engine::DeviceArea* area) const;
  void PressPan(CCadView* view, CPoint point);
  void PressZoom(CCadView* view, CPoint point);
  void DragZoom(CCadView* view, CPoint point, int recentre);
  void PanStep();
  void SetDetailFlag(uint8_t value);
  uint8_t GetDetailFlag() const;

  CCoord currentPixel_;
  int cursorId_ = 0;
  bool painting_ = false;
};

// The zoom rectangle: press a corner, drag, release the other corner; the
// view is fitted to the rectangle. A release within the snap tolerance of
// the press is a click and zooms by the click factor about the first point.
class CZoomRect : public CDragTool {
 public:
  CZoomRect() = default;
  ~CZoomRect() override;

  int GetCommandId() override { return kZoomRectToolId; }
  int GetLevel() override { return 3; }
  int IsFinished() override { return state == 2; }
  void End() override;
  void Refresh() override;
  void ClearToolFlag() override;
  void SetView(CCadView* view) override;
  void OnLButtonDown(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void UpdateStatusText() override;
  void ShowControls(int show) override { (void)show; }

  void DrawToolFeedback(CDC* dc) override;
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return state == 1; }
  int Wants3DPick() override { return 0; }
  void AfterSnap() override {}

  virtual void ApplyZoom(CPoint point, CCadView* view, UINT flags);
  void SetState(int newState);
  void CheckCapture();

  // The cursor resource the tool last set (196, or 1045 from the centre).
  int GetCursorId() const { return cursorId_; }

  int32_t state = 0;  // 0 waiting for the first corner, 1 dragging, 2 done
  CCoord firstCorner;
  POINT pressPoint{0, 0};
  CCadView* pressView = nullptr;

 protected:
  // The centre-point zoom mirrors the first point through the centre.
  virtual bool FromCentre() const { return false; }
  // The view and point a move or release continues with: a close-up window
  // under the point takes over, with the point in its coordinates.
  CCadView* MapToCloseUp(CCadView* view, CPoint& point);
  // Switches the 3D zoom box of the view's scene off.
  void hideZoomBox(CCadView* view);
  int cursorId_ = 0;
  // The 3D zoom box as last shown: its view is drawn again only when it
  // moves (the paint that draws it asks for the feedback again).
  bool boxShown_ = false;
  POINT boxCorners_[2] = {{0, 0}, {0, 0}};
};

// The centre-point zoom: the first point is the centre of the rectangle and
// the release one of its corners.
class CZoomCenterPoint : public CZoomRect {
 public:
  int GetCommandId() override { return kZoomCenterPointToolId; }

 protected:
  bool FromCentre() const override { return true; }
};

// The extend tool: adds a handle point (such as an arc's centre) to the item
// the user picks. It picks at once the item under the cursor when started;
// with Shift held on a release it stays for further items.
class CExtendTool : public CDragTool {
 public:
  ~CExtendTool() override = default;

  int GetCommandId() override { return kExtendToolId; }
  int GetLevel() override { return 3; }
  int IsFinished() override { return state == 1; }
  int Start(CCadView* view) override;
  void End() override { CDragTool::EraseFeedback(); }
  void Refresh() override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void UpdateStatusText() override;
  void ShowControls(int show) override { (void)show; }

  void DrawToolFeedback(CDC* dc) override { (void)dc; }
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  void AfterSnap() override;

  // Records the snapped item with the engine and redraws it in every view.
  virtual int ExtendPickedItem();

  int32_t state = 0;  // 0 waiting, 1 finished
};

// The close-up maker: one click makes a close-up window over the point.
class CMakeZoomWindow : public CTool {
 public:
  int GetCommandId() override { return kMakeZoomWindowToolId; }
  int GetLevel() override { return 3; }
  int IsFinished() override { return finished; }
  int Start(CCadView* view) override;
  void Refresh() override {}
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void ShowControls(int show) override { (void)show; }

  int32_t finished = 0;
};
