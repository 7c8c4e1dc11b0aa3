#pragma once
// CTool: the base of every tool. Everything the user does with the mouse and
// keyboard inside a view is done by a tool; the view passes input to the
// current tool through these operations, and the tool manager starts,
// suspends, resumes, refreshes and ends tools through them. The three
// smallest tools (null, one-shot, restart) and the value-edit callback
// interface are here too.
#include <cstdint>
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"

namespace views {
class CQNView;
}

class CCadView;
class CGWnd;
class CQNPlotHint;

// Tool command ids the framework itself knows.
inline constexpr int kNullToolId = 25569;
inline constexpr int kRestartToolId = 25670;
inline constexpr int kZoomRectToolId = 25521;

// Posted to a view by a tool that finished outside the view's input (a
// button of its control pane): the view's tool manager then drops it and
// resumes the tool below, once the pane's own command is over.
inline constexpr UINT kToolFinishedMessage = WM_USER + 152;

class CTool : public CObject {
 public:
  CTool() = default;
  ~CTool() override = default;
  CTool(const CTool&) = delete;
  CTool& operator=(const CTool&) = delete;

  virtual int GetCommandId() = 0;
  // The held place 0-3 the tool takes in the tool manager.
  virtual int GetLevel() = 0;
  virtual int IsFinished() = 0;
  virtual int Start(CCadView* view) = 0;
  virtual void End() {}
  virtual std::vector<int> GetTargetLayerClasses(int side, int firstOnly);
  virtual std::string GetLayerPrompt();
  virtual int IsTargetLayer(CCadView* view, int layer);
  virtual int WantsLayerSwitch();
  virtual int HasTargetLayers();
  virtual void SelectTargetLayer();
  virtual void RestoreLayer() {}
  virtual int IsLayerAcceptable(CCadView* view, int layer, int firstOnly);
  virtual int HasSavedLayer();
  virtual void Refresh();
  virtual int RefreshOnResume(int commandId) { (void)commandId; return 0; }
  virtual void ClearToolFlag();
  virtual int GetInitialMode(CCadView* view);
  virtual void EraseFeedback() {}
  virtual void SetView(CCadView* view) { (void)view; }
  virtual void RedrawFeedback() {}
  virtual void OnViewPaint(CGWnd* window, CDC* dc) { (void)window; (void)dc; }
  virtual void Paint(CGWnd* window, CDC* dc) { OnViewPaint(window, dc); }
  virtual void ShowFeedback(int flag) { (void)flag; }
  virtual void DetachView() {}
  virtual void OnOtherToolSelected(int commandId) { (void)commandId; }
  virtual void Suspend(int flag) { suspended_ = flag; }
  virtual int IsSuspended() { return suspended_; }
  virtual void Reserved34() {}
  virtual int ReservedQuery35() { return 0; }
  virtual int ReservedQuery36() { return 0; }
  virtual int ReservedQuery37() { return 0; }
  virtual int ReservedQuery38() { return 0; }
  virtual void SaveMode() { savedMode_ = mode_; }
  virtual void RestoreMode() { mode_ = savedMode_; }
  virtual void SetMode(int mode) { mode_ = mode; }
  virtual void OnLButtonDown(CCadView* view, UINT flags, CPoint point) { (void)view; (void)flags; (void)point; }
  virtual void OnLButtonUp(CCadView* view, UINT flags, CPoint point) { (void)view; (void)flags; (void)point; }
  virtual void OnMouseMove(CCadView* view, UINT flags, CPoint point) { (void)view; (void)flags; (void)point; }
  virtual void OnLButtonDblClk(CCadView* view, UINT flags, CPoint point) { (void)view; (void)flags; (void)point; }
  virtual void OnControlKeyDown(UINT key, UINT repeat, UINT flags) { (void)key; (void)repeat; (void)flags; }
  virtual void OnKeyDown(CCadView* view, UINT key, UINT repeat, UINT flags) {
    (void)view; (void)key; (void)repeat; (void)flags;
  }
  virtual void OnSetFocus(CWnd* losing) { (void)losing; }
  virtual void OnViewClosing(CCadView* view) { (void)view; }
  virtual int OnSetCursor(CCadView* view, UINT hitTest, UINT message) { (void)view; (void)hitTest; (void)message; return 0; }
  virtual void OnTimer(UINT_PTR timerId) { (void)timerId; }
  virtual void UpdateStatusText();
  virtual void LayoutControls() {}
  virtual void Reserved54() {}
  virtual void Reserved55() {}
  virtual void Reserved56() {}
  virtual void OnUnitsChanged() {}
  virtual void AddToEditHint(CQNPlotHint* hint) { (void)hint; }
  virtual void Reserved59() {}
  virtual void Reserved60() {}
  virtual void UpdateControlsShown() {}
  virtual void ShowControls(int show) = 0;

  // Attaches the tool to the view (every Start does this first).
  void AttachView(CCadView* view);

  views::CQNView* GetQNView() const { return view_; }
  CCadView* GetCadView() const { return viewBase_; }
  int GetMode() const { return mode_; }
  int GetSavedLayer() const { return savedLayer_; }
  void SetSavedLayer(int layer) { savedLayer_ = layer; }
  bool NoTracking() const { return noTracking_ != 0; }
  uint8_t TrackingOption() const { return trackingOption_; }

 protected:
  views::CQNView* view_ = nullptr;  // the view as a common view; null elsewhere
  CCadView* viewBase_ = nullptr;
  int32_t suspended_ = 0;
  int32_t mode_ = 0;
  int32_t savedMode_ = 0;
  int32_t savedLayer_ = -1;
  uint8_t noTracking_ = 0;
  uint8_t trackingOption_ = 0;
};

// The tool that does nothing: the default of every tool manager and the
// replacement when a tool cannot be created.
class CNullTool : public CTool {
 public:
  CNullTool() { noTracking_ = 1; }
  int GetCommandId() override { return kNullToolId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  int Start(CCadView* view) override;
  void ShowControls(int show) override { (void)show; }
};

// Finished at once: selecting it makes the tool below restart.
class CRestartCurTool : public CTool {
 public:
  CRestartCurTool() { noTracking_ = 1; }
  int GetCommandId() override { return kRestartToolId; }
  int GetLevel() override { return 3; }
  int IsFinished() override { return 1; }
  int Start(CCadView* view) override;
  void ShowControls(int show) override { (void)show; }
};

// The base of tools that act once.
class COneShotTool : public CTool {
 public:
  explicit COneShotTool(int commandId) : commandId_(commandId) {}
  int GetCommandId() override { return commandId_; }
  int GetLevel() override { return 1; }
  int IsFinished() override { return finished_ == 1; }
  int Start(CCadView* view) override;
  void ShowControls(int show) override { (void)show; }
  // The action.
  virtual void Execute() = 0;

 protected:
  int32_t spare_ = 0;
  int32_t commandId_;
  int32_t finished_ = 0;
};

// Mixed into tools that own a value edit control: called when the user has
// typed a new value and it has been parsed.
class CEditQNTool {
 public:
  virtual ~CEditQNTool() = default;
  virtual void OnEditValue(float value) = 0;
};
