#pragma once
// The tools of the 3D view that only move its camera, and its tool manager.
//
// C3DToolMgr turns a command id of the 3D view's menus and toolbars into a
// new tool (the CToolMgr base keeps and deletes it): the generic zoom, pan,
// close-up, dimension-layout, null and restart tools, the 3D select tool and
// the view tools below. An id without a tool here answers none and the
// manager falls back to the null tool.
//
// The view tools: two drags (zoom in and out, roll) and six one-shot tools
// (level, orthogonal, rotate right, rotate down, previous and next view)
// that run over the current tool, which resumes after them. They reach the
// camera only through the front end's 3D entries, with the workspace and
// plot context of their view, and the view's history and caches through
// C3DView. The drags clear the final-picture flag while they move and set it
// again at their end and when they are destroyed. All of it runs on the
// user-interface thread.
#include <cstdint>

#include "ui/tools/drag_tool.h"
#include "ui/tools/select_tool.h"
#include "ui/viewcore/tool_mgr.h"

namespace views {

class C3DView;

// Command ids of the 3D view's tools.
inline constexpr int k3DSelectToolId = 25570;
inline constexpr int k3DZoomInOutToolId = 25828;
inline constexpr int k3DRollViewToolId = 25829;
inline constexpr int k3DLevelViewToolId = 25830;
inline constexpr int k3DOrthogonalViewToolId = 25831;
inline constexpr int k3DRotateRightToolId = 25837;
inline constexpr int k3DRotateDownToolId = 25838;
inline constexpr int k3DViewBackToolId = 25867;
inline constexpr int k3DViewNextToolId = 25868;
// The view value of the zoom option: non-zero pulls the view faster towards
// the drag's start point while zooming in.
inline constexpr int kZoomOptionValue = 27884;
// The roll tool's timer period (its timer id is its command id).
inline constexpr unsigned kRollTimerMilliseconds = 20;
// The arrow-key zoom steps.
inline constexpr float kZoomInStep = 1.1f;
inline constexpr float kZoomOutStep = 0.9090909f;

class C3DToolMgr : public CToolMgr {
 public:
  explicit C3DToolMgr(CCadView* view) : CToolMgr(view) { SetDefaultToolId(k3DSelectToolId); }
  // A new, not yet started tool for the command id, or null.
  CTool* CreateTool(int commandId) override;
};

// The select tool of 3D views.
class C3DSelectTool : public CSelectTool {
 public:
  int GetCommandId() override { return k3DSelectToolId; }
};

// The base of the drags that move the camera: a press captures the mouse
// and starts the camera's drag, a release ends it and, in the edge and
// hidden-line display modes, draws the final picture at once.
class C3DViewTool : public CDragTool {
 public:
  ~C3DViewTool() override;
  int GetCommandId() override { return 0; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  void ShowControls(int) override {}
  void OnLButtonDown(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void OnMouseMove(CCadView*, UINT, CPoint) override {}
  void ClearToolFlag() override {}
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  void AfterSnap() override {}
  int IsDragging() { return 0; }

 protected:
  C3DView* threeDView() const;
  // Captures the mouse for the tool's view and starts the camera's drag at
  // the point, taken from the view under the mouse into the tool's view.
  void beginDrag(CCadView* view, CPoint point);
  // The point in the tool's own view's client pixels.
  CPoint toOwnView(CCadView* view, CPoint point) const;
  // Whether the tool's view holds the capture; when not it is released.
  bool keepsCapture();
  void setFinalPicture(int16_t value);
  // Frees the drag outline and the cached pictures, then redraws at once.
  void showFinalPicture();
  void redrawNow();
  int32_t viewHeight() const;
};

class C3DZoomInOutTool : public C3DViewTool {
 public:
  int GetCommandId() override { return k3DZoomInOutToolId; }
  void UpdateStatusText() override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void OnKeyDown(CCadView* view, UINT key, UINT repeat, UINT flags) override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  // The drag tool's refresh; a 3D view keeps its camera in its history and
  // the drag origin goes back to the middle of the window.
  void Refresh() override;
};

class C3DRollViewTool : public C3DViewTool {
 public:
  int GetCommandId() override { return k3DRollViewToolId; }
  void UpdateStatusText() override;
  void OnLButtonDown(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR timerId) override;
  void OnKeyDown(CCadView* view, UINT key, UINT repeat, UINT flags) override;
  // Roll about the line of sight while Ctrl is up; turn while it is down.
  virtual bool IsRollMode();
  UINT_PTR TimerId() const { return timerId_; }

 private:
  void dragTo(CCadView* view, CPoint point);
  UINT_PTR timerId_ = 0;
  CPoint lastPoint_{0, 0};
  CCadView* lastView_ = nullptr;
};

// The one-shot view tools: each acts once over the current tool.
class C3DOneShotViewTool : public COneShotTool {
 public:
  using COneShotTool::COneShotTool;
  int GetLevel() override { return 3; }

 protected:
  C3DView* threeDView() const;
  // The view's pending flag goes and a 3D view keeps its camera.
  void prepare(bool keepCamera);
  void updateAllViews();
};

class C3DLevelViewTool : public C3DOneShotViewTool {
 public:
  C3DLevelViewTool() : C3DOneShotViewTool(k3DLevelViewToolId) {}
  void Execute() override;
  // Their refresh leaves the view's tool flag.
  void ClearToolFlag() override {}
};
class C3DOrthogonalViewTool : public C3DOneShotViewTool {
 public:
  C3DOrthogonalViewTool() : C3DOneShotViewTool(k3DOrthogonalViewToolId) {}
  void Execute() override;
  // Their refresh leaves the view's tool flag.
  void ClearToolFlag() override {}
};
class C3DRotateRightTool : public C3DOneShotViewTool {
 public:
  C3DRotateRightTool() : C3DOneShotViewTool(k3DRotateRightToolId) {}
  void Execute() override;
  // Their refresh leaves the view's tool flag.
  void ClearToolFlag() override {}
};
class C3DRotateDownTool : public C3DOneShotViewTool {
 public:
  C3DRotateDownTool() : C3DOneShotViewTool(k3DRotateDownToolId) {}
  void Execute() override;
  // Their refresh leaves the view's tool flag.
  void ClearToolFlag() override {}
};
class C3DViewBackTool : public C3DOneShotViewTool {
 public:
  C3DViewBackTool() : C3DOneShotViewTool(k3DViewBackToolId) {}
  void Execute() override;
};
class C3DViewNextTool : public C3DOneShotViewTool {
 public:
  C3DViewNextTool() : C3DOneShotViewTool(k3DViewNextToolId) {}
  void Execute() override;
};

}  // namespace views
