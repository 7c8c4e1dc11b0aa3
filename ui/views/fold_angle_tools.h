#pragma once
// The fold-angle tools of the 3D view: the user picks creases and sets
// their common fold angle with the fold-angle slider, by typing a value, by
// double-clicking (90 degrees, -90 with Ctrl, 180 when already there) or by
// dragging the thumb (a live preview that the settled value finishes).
//
// C3DFoldAngTool: a click toggles the crease under the mouse (Shift or Ctrl
// keeps the selection, otherwise it is emptied first); a press and release
// farther apart than the snap tolerance select the creases the line between
// them crosses. C3DFoldAllAngTool is the same tool in all-folds mode: a pick
// takes every crease of the design of the picked crease's class, so that one
// angle folds the whole design.
//
// The tools only select and ask: selection, angles, solving and undo steps
// belong to the 3D folding engine, reached through the front end's entries
// with the workspace and plot context of the tool's view. Each settled
// change is one undo step; a thumb drag and the value it settles on share
// one. The slider is a member of the tool.
#include <cstdint>

#include "ui/views/fold_angle_slider.h"

namespace views {

class C3DView;

inline constexpr int k3DFoldAngleToolId = 25573;
inline constexpr int k3DFoldAllAnglesToolId = 25588;

class C3DFoldAngTool : public CSliderTool {
 public:
  C3DFoldAngTool();
  int GetCommandId() override { return k3DFoldAngleToolId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  int Start(CCadView* view) override;
  void Refresh() override;
  void ShowControls(int show) override { slider_.Show(show != 0); }
  void ClearToolFlag() override {}
  void UpdateStatusText() override;
  void OnLButtonDown(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void OnMouseMove(CCadView*, UINT, CPoint) override {}
  void OnLButtonDblClk(CCadView* view, UINT flags, CPoint point) override;
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  void AfterSnap() override {}

  void OnSliderChanged(CSlider* slider, float value) override;
  void OnSliderTracking(CSlider* slider, float value) override;

  // The pick at button-up, at the release point of the view.
  virtual void PickFoldsAt(CCadView* view, CPoint point);
  virtual void SetPressed(bool pressed);
  virtual bool IsAllFolds() { return false; }

  CFoldAngSlider& Slider() { return slider_; }
  bool IsPressed() const { return pressed_; }

 protected:
  C3DView* threeDView() const;
  bool selectionEmpty() const;
  // Settles the angle: the engine folds the selection (final), the views
  // show the final picture again and the document is told.
  void foldTo(float degrees);
  void updateViews();

 private:
  bool pressed_ = false;
  CPoint pressPoint_{0, 0};
  CCadView* pressView_ = nullptr;
  bool tracking_ = false;
  bool toggledOff_ = false;
  bool sliderEnabled_ = true;
  CFoldAngSlider slider_;
};

class C3DFoldAllAngTool : public C3DFoldAngTool {
 public:
  int GetCommandId() override { return k3DFoldAllAnglesToolId; }
  bool IsAllFolds() override { return true; }
};

}  // namespace views
