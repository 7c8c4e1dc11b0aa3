#pragma once
// The bend-panel tool of the 3D view: the user picks the bendable panels
// (curved faces, shown coloured while the tool works) and the bendable
// hardware, and bends them with the fold-angle slider in the tool bar; the
// radius edit beside it shows the bend radius of the selection and takes a
// typed one. It is the fold-angle tool turned to bend items: the slider
// sets the bend angle, a thumb drag bends live, and each settled change is
// one undo step.
//
// A click (with Shift or Ctrl kept in the selection, otherwise it is
// emptied first) picks the bend region or hardware panel under the mouse.
// With bendable hardware selected, a typed radius also bends the hardware
// so that its arc length stays: angle = length / radius in degrees, within
// the slider's range.
#include <string>

#include "frontend/bend_tool_entries.h"
#include "ui/viewcore/tool.h"
#include "ui/viewcore/value_edit.h"
#include "ui/views/fold_angle_tools.h"

namespace views {

inline constexpr int k3DBendPanelToolId = 25879;
inline constexpr UINT kBendRadiusEditId = 1137;
inline constexpr UINT kBendRadiusLabelId = 0xFFFF;

class C3DBendPanelTool;

// The radius entry: Enter evaluates the typed text through the view, shows
// it again in display form and hands the value to the tool; with bendable
// hardware selected the hardware is bent to keep its arc length.
class C3DBendPanelRadEdit : public CToolQNEdit {
 public:
  // The field evaluates through the slider's view; it takes values on Enter
  // only, never on a focus change.
  virtual void SetOwner(C3DBendPanelTool* tool, CFoldAngSlider* slider) {
    tool_ = tool;
    slider_ = slider;
    SetCommitOnKillFocus(false);
    if (slider != nullptr) SetView(slider->GetView());
  }
  // The arc length of the selected bend in engine units.
  virtual void SetArcLength(float length) { arcLength_ = length; }
  // Takes the typed text; false when it does not evaluate.
  bool CommitValue() override;
  // Shows the value in display form (three decimals).
  void ShowValue(float value);
  BOOL PreTranslateMessage(MSG* msg) override;

  float ArcLength() const { return arcLength_; }

 private:
  bool evaluate(float* value);

  C3DBendPanelTool* tool_ = nullptr;
  CFoldAngSlider* slider_ = nullptr;
  float arcLength_ = 0.0f;
  bool enterTaken_ = false;
};

class C3DBendPanelTool : public C3DFoldAngTool, public CEditQNTool {
 public:
  C3DBendPanelTool() = default;
  ~C3DBendPanelTool() override;
  int GetCommandId() override { return k3DBendPanelToolId; }
  int Start(CCadView* view) override;
  void Refresh() override;
  int PrepareDrag() override;
  void ShowControls(int show) override;
  void UpdateStatusText() override;
  void OnLButtonDown(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonDblClk(CCadView*, UINT, CPoint) override {}
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  int OnSetCursor(CCadView*, UINT, UINT) override { return 0; }
  void OnViewPaint(CGWnd*, CDC*) override {}
  void CopyAngleFromPick(CCadView*, CPoint) override {}
  void OnSliderChanged(CSlider* slider, float value) override;
  void OnSliderTracking(CSlider* slider, float value) override;
  // The typed radius, in display units.
  void OnEditValue(float value) override;

  // The pick at the release point with the key flags.
  virtual void PickBendAt(CCadView* view, CPoint point, UINT flags);

  C3DBendPanelRadEdit& RadiusEdit() { return radiusEdit_; }
  CStatic& RadiusLabel() { return radiusLabel_; }
  float RadiusValue() const { return radiusValue_; }

 protected:
  bool selectionEmpty() const override;
  float selectedAngle() const override;

 private:
  // The slider shows no selection; radius and label off.
  void clearControls();
  // The radius and arc length of the selection into the edit.
  void refreshRadius();
  void enableRadius(bool on);
  float unitFactor() const;

  CStatic radiusLabel_;
  C3DBendPanelRadEdit radiusEdit_;
  float radiusValue_ = 0.0f;
  render::BendTool drag_;
};

}  // namespace views
