#pragma once
// The fold-angle tools of the 3D view: the user picks creases and sets
// their common fold angle with the fold-angle slider in the tool bar, by
// typing a value, by double-clicking (90 degrees, -90 with Ctrl, 180 when
// already there), by dragging the thumb (a live preview that the settled
// value finishes) or by copying the angle of another crease (the slider's
// same-as button, then a click on that crease).
//
// C3DFoldAngTool: a click toggles the crease under the mouse (Shift or Ctrl
// keeps the selection, otherwise it is emptied first); a press and release
// farther apart than the snap tolerance select the creases the line between
// them crosses, and while the button is down a rubber band shows that line
// over the view's picture; a press whose mouse moves on into another view
// carries its press point across. C3DFoldAllAngTool is
// the same tool in all-folds mode: a pick takes every crease of the design
// of the picked crease's class, so that one angle folds the whole design.
//
// The tools only select and ask: selection, limits, angles, solving and
// undo steps belong to the 3D folding engine, reached through the front
// end's entries with the workspace and plot context of the tool's view.
// Each settled change is one undo step; a thumb drag and the value it
// settles on share one. The slider is a member of the tool.
//
// Also the names of the special folding operations and their styles, and
// the note the status bar shows on a fold selection.
#include <cstdint>
#include <string>

#include "ui/views/close_up_picks.h"
#include "ui/views/fold_angle_slider.h"

namespace views {

class C3DView;

inline constexpr int k3DFoldAngleToolId = 25573;
inline constexpr int k3DFoldAllAnglesToolId = 25588;

// The display name of a special folding operation (1 mate, 2 erect, 3
// erect long side, 4 fold 4-panel tube, 5 knock down, 6 the closure a board
// is too thick for) with its style: "name: style", or for operation 6 the
// closure text with the style in it.
std::string FoldOperationName(int operation, int style);
// The note on a fold selection of the kind (16 gusset angles, 17 gable-top
// sides, 18 linked selection restricted), with the value in degrees or
// millimetres (shown in inches when asked); empty for any other kind.
std::string FoldSelectionNoteText(int kind, float value, bool inches);

class C3DFoldAngTool : public CSliderTool {
 public:
  C3DFoldAngTool();
  int GetCommandId() override { return k3DFoldAngleToolId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  int Start(CCadView* view) override;
  void End() override;
  void Refresh() override;
  void SetView(CCadView* view) override;
  void Suspend(int flag) override;
  void ShowControls(int show) override { slider_.Show(show != 0); }
  void ClearToolFlag() override {}
  void UpdateStatusText() override;
  void OnLButtonDown(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonDblClk(CCadView* view, UINT flags, CPoint point) override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void DrawToolFeedback(CDC*) override {}
  // The rubber band over the press view's picture while a line is drawn.
  void OnViewPaint(CGWnd* window, CDC* dc) override;
  // Creates the slider in the tool bar of the view's main frame.
  int PrepareDrag() override;
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  void AfterSnap() override {}

  void OnSliderChanged(CSlider* slider, float value) override;
  void OnSliderTracking(CSlider* slider, float value) override;

  // The pick at button-up, at the release point of the view.
  virtual void PickFoldsAt(CCadView* view, CPoint point);
  virtual void SetPressed(bool pressed);
  // A press whose view lost the mouse capture ends.
  virtual void CheckCapture();
  virtual bool IsAllFolds() { return false; }
  // The same-as pick: the angle of the crease under the mouse goes to the
  // selection.
  virtual void CopyAngleFromPick(CCadView* view, CPoint point);
  // The note of the last pick for the status bar.
  virtual std::string GetSelectionNote();

  // The value box, which takes typed numbers.
  CSliderCombobox* GetEntryControl() { return slider_.GetValueBox(); }
  CFoldAngSlider& Slider() { return slider_; }
  bool IsPressed() const { return pressed_; }
  // Whether the rubber band is drawn, from the press point to bandEnd.
  bool HasRubberBand() const { return bandOn_; }
  CPoint RubberBandEnd() const { return bandEnd_; }
  int ConstraintMark() const { return constraintMark_; }

  bool IsHardwareSelected() const { return hardwareSelected_; }
  float StoredAngle() const { return storedAngle_; }

 protected:
  C3DView* threeDView() const;
  // Whether nothing is selected for the tool to turn.
  virtual bool selectionEmpty() const;
  // The angle the selection has now (degrees): the selected hardware's bend
  // angle while the hardware flag is set, else the selected folds'.
  virtual float selectedAngle() const;
  // Settles the angle: the engine folds the selection (final), the views
  // show the final picture again and the document is told.
  void foldTo(float degrees);
  void refreshConstraintMark();
  void updateViews();
  // The band from the press point to the mouse, drawn at once.
  void trackRubberBand(CCadView* view, CPoint point);
  // The window the band is drawn in, while it is open.
  CWnd* bandWindow() const;
  void clearRubberBand();

  bool tracking_ = false;
  bool sliderEnabled_ = true;
  CFoldAngSlider slider_;
  float storedAngle_ = 0.0f;
  bool hardwareSelected_ = false;

 private:
  bool pressed_ = false;
  CCoord pressDesignPoint_;
  CPoint pressPoint_{0, 0};
  CCadView* pressView_ = nullptr;
  // The press as the pick measures it: in the pixels of the window it fell
  // in (the view or one of its 3D close-ups, each with its own camera).
  PickPlace pickPress_;
  bool toggledOff_ = false;
  int32_t noteKind_ = 0;
  float noteValue_ = 0.0f;
  int32_t noteStyle_ = 0;
  int32_t constraintMark_ = 0;
  bool bandOn_ = false;
  // The band's window (the press view or a close-up of it) and its ends in
  // that window's pixels.
  CGWnd* bandWindow_ = nullptr;
  CPoint bandStart_{0, 0};
  CPoint bandEnd_{0, 0};
};

class C3DFoldAllAngTool : public C3DFoldAngTool {
 public:
  int GetCommandId() override { return k3DFoldAllAnglesToolId; }
  bool IsAllFolds() override { return true; }
};

}  // namespace views
