#pragma once
// The sliders of the 3D tools and the fold-angle slider.
//
// CSlider turns positions of its scroll scale and typed values into numbers
// and hands them to its owner, a CSliderTool, which applies them to the
// scene (the slider never touches it): OnSliderTracking while the thumb is
// dragged, OnSliderChanged once a value is settled. A position p of the
// scale 0 .. GetMax - GetMin stands for GetMin + p.
//
// CFoldAngSlider shows the angle of the selected fold in degrees on the
// circle 0, 90, 180, -180, -90, -0 (left end flat, middle +-180, right end
// flat folded the other way). Its ends are the limits the tool gives: with
// the full circle (-180..180) the scale runs 0..360 and wraps; otherwise
// the part of the circle outside the limits is shown as zones with the
// message of the constraint kind, and with lower >= upper the slider locks.
//
// The sliders keep their state as values; the window parts (value box,
// scroll bar, labels, zones, same-as button) are not created in this
// edition, so Create answers false and the value text and scale position
// are kept in the slider for its owner and the tests.
#include <string>
#include <vector>

#include "pal/qt_wnd/wnd.h"
#include "ui/tools/drag_tool.h"

namespace views {

class CSlider;

// The owner of sliders: a tool that applies their values to the scene.
class CSliderTool : public CDragTool {
 public:
  // A value was settled (a released thumb, a scroll step, a typed value).
  virtual void OnSliderChanged(CSlider* slider, float value) = 0;
  // The thumb is being dragged.
  virtual void OnSliderTracking(CSlider* slider, float value) = 0;
};

class CSlider : public CWnd {
 public:
  CSlider() = default;
  ~CSlider() override = default;

  virtual CSliderTool* GetOwner() { return owner_; }
  // The window parts are not built in this edition: the owner is recorded
  // and false answered.
  virtual bool Create(CPoint& point, CSliderTool* owner, CWnd* parent);
  virtual void Show(bool show) { shown_ = show; }
  virtual void Enable(bool enable) { enabled_ = enable; }
  // Shows the value in the value box and moves the scale; calls no owner.
  virtual void SetValue(float value);
  virtual int GetMin() = 0;
  virtual int GetMax() = 0;
  virtual std::string GetRightLabel() = 0;
  virtual std::string GetLeftLabel() = 0;
  virtual void FillValueList() {}
  // The value of a position, and the position of a value.
  virtual float ValueOfPosition(int position) { return static_cast<float>(GetMin() + position); }
  virtual int PositionOfValue(float value) { return static_cast<int>(value - static_cast<float>(GetMin())); }
  // A typed value: the owner is told.
  virtual void ApplyBoxValue(float value);
  // The thumb released at, or a scroll step to, a position.
  virtual void CommitPosition(int position);
  // The thumb dragged to a position.
  virtual void TrackPosition(int position);

  void SetOwner(CSliderTool* owner) { owner_ = owner; }
  bool IsEnabled() const { return enabled_; }
  bool IsShown() const { return shown_; }
  // What the value box shows (two decimals, trailing zeros dropped).
  const std::string& ValueText() const { return valueText_; }
  int Position() const { return position_; }
  const std::vector<std::string>& ValueList() const { return valueList_; }

  // The same-as pick flag: set after the same-as button was clicked; the
  // owner reads and clears it.
  int sameAsPicked = 0;

 protected:
  void showValue(float value);
  void movePosition(int position) { position_ = position; }

  std::vector<std::string> valueList_;

 private:
  CSliderTool* owner_ = nullptr;
  std::string valueText_;
  int position_ = 0;
  bool enabled_ = true;
  bool shown_ = true;
};

// The limit kinds of a fold selection that choose the zone message.
inline constexpr int kFoldLimitFree = 0;
inline constexpr int kFoldLimitKindA = 1;
inline constexpr int kFoldLimitFixed = 3;
// The angle the scale gives for "-0" (flat, folded the other way).
inline constexpr float kMinusZeroAngle = -0.00001f;

// The widths of the two zones of a partial scale, in pixels.
struct FoldAngleZones {
  int left = 0;
  int right = 0;
};
// The zones of the limits on a scale scrollWidth wide whose free middle
// must be at least minMiddle wide (both 0 with noZones).
FoldAngleZones FoldAngleZonesOf(float lower, float upper, int scrollWidth, int minMiddle, bool noZones);
// A limit as the labels show it: an integer when within 0.005 of the next
// integer toward zero, else two decimals.
std::string FoldLimitText(float limit);

class CFoldAngSlider : public CSlider {
 public:
  int GetMin() override;
  int GetMax() override;
  std::string GetLeftLabel() override { return leftLabel_; }
  std::string GetRightLabel() override { return rightLabel_; }
  void FillValueList() override;
  float ValueOfPosition(int position) override;
  int PositionOfValue(float value) override;
  void ApplyBoxValue(float value) override;
  void CommitPosition(int position) override;
  void TrackPosition(int position) override;

  virtual void SetSameAsButton(bool on) { sameAsSwitch_ = on; }
  // Lays the scale out for the limits (degrees), the limit kind, the
  // constraint icon state and whether zones are left out.
  virtual void SetLimits(float lower, float upper, int kind, int iconState, bool noZones);
  virtual void SetConstraintIcon(int state) { iconState_ = state; }

  bool HasSameAsButton() const { return sameAsSwitch_; }
  // The same-as button works only on the full circle.
  bool IsSameAsEnabled() const { return !partial_; }
  bool IsLocked() const { return lower_ >= upper_; }
  float Lower() const { return lower_; }
  float Upper() const { return upper_; }
  int IconState() const { return iconState_; }
  const FoldAngleZones& Zones() const { return zones_; }
  // The string id of the message the zones show.
  UINT ZoneMessage() const;
  // The scale's full width in pixels.
  static int FullScrollWidth();

 private:
  float clamp(float value) const;

  bool sameAsSwitch_ = true;
  float lower_ = -180.0f;
  float upper_ = 180.0f;
  bool partial_ = false;
  int kind_ = kFoldLimitFree;
  int iconState_ = 0;
  FoldAngleZones zones_;
  std::string leftLabel_ = "0";
  std::string rightLabel_ = "-0";
};

}  // namespace views
