#pragma once
// The light tool of the 3D view (command 25576): the scene's lights are
// edited by their handles in the view (a press on a handle picks the light,
// a drag moves it, a double-click offers its colour), by three sliders in
// the main frame's tool bar (the current light's angle 0..360 and elevation
// -90..90 in degrees, the brightness of all lights 10..100) and by a pane
// of four buttons: add a light at the next click in the view, delete the
// current light, save the lighting as the user's default and load the
// default lighting. The handles are shown while the tool is current.
//
// Everything the tool changes lives in the scene's light table; the tool
// keeps only the values its sliders show, the add mode and the drag flag.
//
// Ownership: the sliders and the pane are members of the tool and own their
// child windows; the view and the tool bar window are borrowed.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/controls/dialog_bar.h"
#include "ui/controls/trvx_buttons.h"
#include "ui/views/fold_angle_slider.h"

namespace views {

class C3DLightTool;

inline constexpr int k3DLightToolId = 25576;

// The pane of the light tool's four buttons.
class C3DLightControls : public CControlsWindow {
  DECLARE_DYNAMIC(C3DLightControls)
 public:
  static constexpr UINT kAddButton = 1004;
  static constexpr UINT kDeleteButton = 1198;
  static constexpr UINT kSaveButton = 1006;
  static constexpr UINT kLoadButton = 1200;
  static constexpr int kButtons = 4;

  ~C3DLightControls() override;
  // Enables or disables all four buttons.
  virtual void EnableControls(bool enable);
  virtual void SetTool(C3DLightTool* tool) { tool_ = tool; }
  // The four buttons left to right from x 12, each sized to its picture;
  // answers the width the pane needs.
  int CreateControls() override;

  C3DLightTool* Tool() const { return tool_; }
  // The button of the id; null before the pane exists.
  CToolTipBitmapButton* Button(UINT id);
  const std::vector<UINT>& ControlIds() const { return controlIds_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  std::array<CToolTipBitmapButton, kButtons> buttons_;
  std::vector<UINT> controlIds_;
  C3DLightTool* tool_ = nullptr;
};

class C3DLightTool : public CSliderTool {
 public:
  static constexpr UINT kPrompt = 21683;
  static constexpr UINT kAddPrompt = 24804;
  static constexpr UINT kLastLightMessage = 24802;
  static constexpr UINT kMaxLightsMessage = 24803;
  static constexpr UINT kCursor = 158;

  C3DLightTool();
  ~C3DLightTool() override;
  C3DLightTool(const C3DLightTool&) = delete;
  C3DLightTool& operator=(const C3DLightTool&) = delete;

  int GetCommandId() override { return k3DLightToolId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  int IsDragging() { return 0; }
  // The handles are hidden again and all views redrawn.
  void End() override;
  // Shows the controls, clears the scene's selection, reads the current
  // light into the sliders, puts the focus in the angle box and shows the
  // handles.
  void Refresh() override;
  // Creates the pane and the three sliders in the tool bar of the view's
  // main frame; false when one cannot be made.
  int PrepareDrag() override;
  void ShowControls(int show) override;
  void ClearToolFlag() override {}
  void UpdateStatusText() override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void OnKeyDown(CCadView* view, UINT key, UINT repeat, UINT flags) override;
  void EraseFeedback() override {}
  void DrawToolFeedback(CDC*) override {}
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  void AfterSnap() override {}

  void OnLButtonDown(CCadView* view, UINT flags, CPoint point) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonDblClk(CCadView* view, UINT flags, CPoint point) override;
  void OnSliderTracking(CSlider* slider, float value) override;
  void OnSliderChanged(CSlider* slider, float value) override;

  // The pane's buttons.
  void BeginAddLight();
  void DeleteCurrentLight();
  void SaveLightingAsDefault();
  void LoadDefaultLighting();
  // The add button unless the scene has eight lights, the delete button
  // unless it has one.
  void EnableButtonsByCount();

  CSliderCombobox* GetEntryControl() { return angleSlider_.GetValueBox(); }
  CLightAngleSlider& AngleSlider() { return angleSlider_; }
  CViewEleSlider& ElevationSlider() { return elevationSlider_; }
  CBrightnessSlider& BrightnessSlider() { return brightnessSlider_; }
  C3DLightControls& Controls() { return controls_; }
  float Angle() const { return angle_; }
  float Elevation() const { return elevation_; }
  float Brightness() const { return brightness_; }
  int32_t AddMode() const { return addMode_; }
  int32_t DragFlag() const { return dragFlag_; }

 private:
  // The view's window, redrawn at once, the document's other views updated
  // and, with modified, the document marked so.
  void updateViews(bool modified);
  void redrawNow();
  // The current light's angle and elevation, and the brightness, into the
  // members and the sliders.
  void showLight(int32_t light, bool withBrightness);
  void focusEntry();
  bool holdsCapture();
  int32_t lightCount();
  float snapTolerance();

  CLightAngleSlider angleSlider_;
  CViewEleSlider elevationSlider_;
  CBrightnessSlider brightnessSlider_;
  float angle_ = 0.0f;
  float elevation_ = 0.0f;
  float brightness_ = 0.0f;
  C3DLightControls controls_;
  int32_t addMode_ = 0;
  int32_t dragFlag_ = 0;
};

}  // namespace views
