#pragma once
// The view-angle tool of the 3D view (command 25574): the camera turns by
// dragging in the view (with Ctrl held the view tilts about the line of
// sight), by the arrow keys (one degree a press) or by three sliders in
// the main frame's tool bar: the view angle (0..360), the elevation
// (-90..90) and the roll (-180..180), all in degrees, or by a quick view
// chosen from the button left of them (ui/views/quick_views.h). It is a temporary
// tool: it runs over the working tool, which resumes after it.
//
// While the button is held still the drag repeats every 20 ms, so that a
// turn keeps going. Dragging draws quickly (final-picture flag 0); the
// release, a key step and a settled slider value draw the final picture.
//
// Ownership: the sliders are members of the tool; the view is borrowed.
#include <cstdint>

#include "ui/views/fold_angle_slider.h"
#include "ui/views/quick_views.h"

namespace views {

class C3DView;

inline constexpr int k3DViewAngleToolId = 25574;
// The drag timer's period; its id is the tool's command id.
inline constexpr unsigned kViewAngleTimerMilliseconds = 20;

class C3DViewAngTool : public CSliderTool {
 public:
  static constexpr UINT kPrompt = 21682;

  C3DViewAngTool() = default;
  ~C3DViewAngTool() override;
  C3DViewAngTool(const C3DViewAngTool&) = delete;
  C3DViewAngTool& operator=(const C3DViewAngTool&) = delete;

  int GetCommandId() override { return k3DViewAngleToolId; }
  int GetLevel() override { return 3; }
  int IsFinished() override { return finished_; }
  void End() override;
  // Keeps the camera in the view's history, shows the sliders with the
  // camera's angles and puts the focus in the view-angle box.
  void Refresh() override;
  // Working again after a temporary tool: the sliders read the camera and
  // the view-angle box takes the focus.
  void Suspend(int flag) override;
  void ShowControls(int show) override;
  void ClearToolFlag() override {}
  void UpdateStatusText() override;
  void DrawToolFeedback(CDC*) override {}
  // Creates the quick-views button and the three sliders in the tool bar of
  // the view's main frame.
  int PrepareDrag() override;
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  void AfterSnap() override {}
  int IsDragging() { return 0; }

  void OnLButtonDown(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR timerId) override;
  void OnKeyDown(CCadView* view, UINT key, UINT repeat, UINT flags) override;
  void OnSliderTracking(CSlider* slider, float value) override;
  void OnSliderChanged(CSlider* slider, float value) override;

  virtual void MarkFinished() { finished_ = 1; }
  // Tilting (turning about the line of sight) while Ctrl is down.
  virtual bool IsTiltMode();
  // Turns the camera to the azimuth, elevation and roll (degrees) at once
  // and shows the camera's angles in the sliders.
  void ApplyQuickView(float azimuth, float elevation, float roll);

  CSliderCombobox* GetEntryControl() { return angleSlider_.GetValueBox(); }
  CQuickViewButtonInSlider& QuickViews() { return quickViews_; }
  CViewAngleSlider& AngleSlider() { return angleSlider_; }
  CViewEleBmpSlider& ElevationSlider() { return elevationSlider_; }
  CRollAngSlider& RollSlider() { return rollSlider_; }
  float Angle() const { return angle_; }
  float Elevation() const { return elevation_; }
  float Roll() const { return roll_; }
  UINT_PTR TimerId() const { return timerId_; }

 private:
  C3DView* threeDView() const;
  void setFinalPicture(int16_t value);
  // The point in the tool's own view's client pixels.
  CPoint toOwnView(CCadView* view, CPoint point) const;
  bool keepsCapture();
  void dragTo(CCadView* view, CPoint point);
  void redrawNow();
  // The camera's angles and roll into the tool and its sliders.
  void showCamera();
  void focusAngleBox();
  void sendSliderValue(CSlider* slider, float value);
  void dropShadowWhenLightsFollow();
  void notifyChanged();
  void killTimer();

  CQuickViewButtonInSlider quickViews_;
  CViewAngleSlider angleSlider_;
  CViewEleBmpSlider elevationSlider_;
  CRollAngSlider rollSlider_;
  float elevation_ = 0.0f;
  float angle_ = 0.0f;
  float roll_ = 0.0f;
  UINT_PTR timerId_ = 0;
  CPoint lastPoint_{0, 0};
  CCadView* lastView_ = nullptr;
  int finished_ = 0;
};

}  // namespace views
