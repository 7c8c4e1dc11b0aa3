#pragma once
// The sliders of the 3D tools and the fold-angle slider.
//
// CSlider is a child window of the tool bar that holds, left to right, a
// caption, an editable drop-down value box, a left end label, a horizontal
// scroll bar, a right end label and (for the fold angle) a same-as button.
// It turns scroll requests and typed values into numbers and hands them to
// its owner, a CSliderTool, which applies them to the scene (the slider
// never touches it): OnSliderTracking while the thumb is dragged,
// OnSliderChanged, inside the application's wait cursor, once a value is
// settled. A position p of the scale 0 .. GetMax - GetMin stands for
// GetMin + p. The value text and the scale position are also kept in the
// slider, so that a slider whose windows were never created still answers
// them. Lengths derive from the screen width, at most 1400 pixels.
//
// The variants differ in constants only: the roll angle, brightness, view
// angle, light angle and the two elevation sliders.
//
// CFoldAngSlider shows the angle of the selected fold in degrees on the
// circle 0, 90, 180, -180, -90, -0 (left end flat, middle +-180, right end
// flat folded the other way). Its ends are the limits the tool gives: with
// the full circle (-180..180) the scale runs 0..360 and wraps; otherwise
// the part of the circle outside the limits is shown as coloured zones with
// the message of the constraint kind, and with lower >= upper the slider
// locks and shows the message across its scale.
//
// Ownership: sliders are members of their tools; the child windows are
// members of the slider; the owner and the parent are borrowed.
#include <string>
#include <vector>

#include "pal/qt_wnd/button.h"
#include "pal/qt_wnd/controls.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/controls/colored_static.h"
#include "ui/tools/drag_tool.h"

namespace views {

class CSlider;

// The owner of sliders: a tool that applies their values to the scene.
class CSliderTool : public CDragTool {
 public:
  // A value was settled (a released thumb, a scroll step, a typed value).
  virtual void OnSliderChanged(CSlider* slider, float value) { (void)slider, (void)value; }
  // The thumb is being dragged.
  virtual void OnSliderTracking(CSlider* slider, float value) { (void)slider, (void)value; }
  // The focus moves on to the tool's next (previous) control when the tool
  // has no sliders of its own to move it among; the base does nothing.
  virtual void FocusNextControl() {}
  virtual void FocusPreviousControl() {}
  // Tab, Shift+Tab, Left and Right typed in a value box: the focus moves to
  // the next (Tab, Right) or previous (Shift+Tab, Left) slider of the tool.
  virtual void OnControlKeyDown(UINT key, UINT repeat, UINT flags);
  // The slider whose value box has the focus.
  virtual void SetFocusedSlider(CSlider* slider) { focusedSlider_ = slider; }
  CSlider* GetFocusedSlider() const { return focusedSlider_; }
  // The tool's sliders in focus order.
  void AddSlider(CSlider* slider) { sliders_.push_back(slider); }
  // The nearer of the two step multiples round the value (the one toward
  // zero on a tie).
  static float SnapToStep(float value, float step);
  CSlider* GetFirstSlider() const { return sliders_.empty() ? nullptr : sliders_.front(); }
  // The slider after (before) the given one, wrapping round; the first
  // (last) for one not in the list.
  CSlider* GetNextSlider(const CSlider* slider) const;
  CSlider* GetPrevSlider(const CSlider* slider) const;
  // Width added to the measured row of sliders.
  void SetExtraWidth(int width) { extraWidth_ = width; }
  int GetExtraWidth() const { return extraWidth_; }

 private:
  std::vector<CSlider*> sliders_;
  CSlider* focusedSlider_ = nullptr;
  int extraWidth_ = 0;
};

// The base of the slider tools whose sliders carry check boxes.
class CSliderCheckTool : public CSliderTool {};

// The value box of a slider: an editable drop-down whose typed text is
// evaluated as an expression when Enter is released, and whose chosen entry
// is applied when the list closes.
class CSliderCombobox : public CComboBox {
  DECLARE_DYNAMIC(CSliderCombobox)
 public:
  virtual BOOL CreateBox(CSlider* slider, const RECT& rect, CWnd* parent, UINT id);
  // Shows the value with two decimals at most, trailing zeros dropped.
  virtual void SetValueText(float value);
  // The box's text goes to ApplyValueText.
  virtual void ApplyText();
  // The chosen entry ("-0" standing for -0.00001) goes to ApplyValueText.
  virtual void ApplySelection();
  // Evaluates the text; an error is reported and selects the text, a value
  // is clamped to the scale (the box shows the bound) and applied.
  virtual void ApplyValueText(const std::string& text);
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnSetFocusReflect();
  DECLARE_MESSAGE_MAP()

 private:
  CSlider* slider_ = nullptr;
  // Enter was taken on its way down (the window layer pre-translates key
  // presses only), so its release applies nothing more.
  bool enterTaken_ = false;
};

// The scroll bar of a slider.
class CSliderScroll : public CScrollBar {
  DECLARE_DYNAMIC(CSliderScroll)
 public:
  // A visible horizontal bar aligned to the top of the rectangle.
  virtual BOOL CreateBar(CSlider* slider, const RECT& rect, CWnd* parent, UINT id);
  virtual void SetPositionFromValue(float value);

 protected:
  // A release of the mouse on the bar clears the status text.
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CSlider* slider_ = nullptr;
};

// The width the slider lengths derive from: the screen width, at most 1400.
int SliderLayoutWidth();

// Ids of the slider parts and the status texts.
inline constexpr UINT kSliderPartId = 0xFFFF;
inline constexpr UINT kSameAsButtonId = 21532;
inline constexpr UINT kSliderOffsetText = 21651;
inline constexpr UINT kSliderDistanceText = 21652;
inline constexpr UINT kSliderBadExpression = 21466;
inline constexpr UINT kSliderCopyAnglePrompt = 21718;

class CSlider : public CWnd {
  DECLARE_DYNAMIC(CSlider)
 public:
  CSlider();
  ~CSlider() override;
  CSlider(const CSlider&) = delete;
  CSlider& operator=(const CSlider&) = delete;

  // The owner's view (null without owner).
  virtual CCadView* GetView();
  virtual CSliderTool* GetOwner() { return owner_; }
  // Creates the slider window and its parts in the parent from the point,
  // which moves on to where the next slider of the pane goes. False, with
  // nothing left created, without a parent or when a part cannot be made.
  virtual bool Create(CPoint& point, CSliderTool* owner, CWnd* parent);
  virtual void Show(bool show);
  virtual void Enable(bool enable);
  // Focuses the value box and selects its text; false without an enabled box.
  virtual bool FocusValueBox();
  // Shows the value in the value box and moves the scale; calls no owner.
  virtual void SetValue(float value);
  virtual CSliderCombobox* GetValueBox();
  virtual int GetWidth();
  virtual int GetMin() = 0;
  virtual int GetMax() = 0;
  virtual std::string GetRightLabel() = 0;
  virtual std::string GetLeftLabel() = 0;
  virtual UINT GetCaptionTextId() { return 0; }
  virtual UINT GetControlId() = 0;
  // 0: neither value box nor caption.
  virtual UINT GetValueBoxId() { return 0; }
  virtual void FillValueList() {}
  virtual bool HasQuickViewButton() { return false; }
  virtual bool IsSameAsEnabled() { return true; }
  virtual bool HasSameAsButton() { return false; }
  virtual bool HasCaptionPicture() { return GetCaptionPictureId() != 0; }
  virtual UINT GetCaptionPictureId() { return 0; }
  virtual bool IsScrollAtFullWidth();
  virtual bool IsScrollVisible();
  virtual int GetMinScrollWidth();
  // The bar keeps its left edge; the parts right of it and the slider's
  // width follow the change.
  virtual void SetScrollWidth(int width);
  // Shows or hides the labels, the bar and the same-as button; the slider
  // then ends after the last part still shown.
  virtual void ShowParts(bool show);
  virtual int GetGap() { return 3; }
  virtual int GetIndent() { return 6; }
  virtual int GetTopOffset();
  virtual int GetFullScrollWidth() = 0;
  virtual char GetValueFormat() { return 'D'; }
  virtual int GetValueDecimals() { return 2; }
  // A typed value: the bar moves to it and the owner is told.
  virtual void ApplyBoxValue(float value);
  // The thumb released at, or a scroll step to, a position.
  virtual void CommitPosition(int position);
  // The thumb dragged to a position.
  virtual void TrackPosition(int position);
  // The same-as button at the point, which moves on past it.
  virtual bool CreateSameAsButton(CPoint& point, CWnd* parent);

  // The value of a position, and the position of a value.
  virtual float ValueOfPosition(int position) { return static_cast<float>(GetMin() + position); }
  virtual int PositionOfValue(float value) { return static_cast<int>(value - static_cast<float>(GetMin())); }

  // A scroll request of the bar (SB_ code, thumb position of a drag).
  void OnScrollRequest(UINT code, int thumbPosition);
  // The text of a status message followed by the value, in the owner view.
  void ShowStatus(const std::string& text, int flag);

  void SetOwner(CSliderTool* owner) { owner_ = owner; }
  bool IsEnabled() const { return enabled_; }
  bool IsShown() const { return shown_; }
  // What the value box shows (two decimals, trailing zeros dropped).
  const std::string& ValueText() const { return valueText_; }
  int Position() const { return position_; }
  const std::vector<std::string>& ValueList() const { return valueList_; }
  // The parts, for the layout of the pane and the tests.
  CSliderScroll& ScrollBar() { return scroll_; }
  CStatic& LeftLabel() { return leftLabel_; }
  CStatic& RightLabel() { return rightLabel_; }
  CStatic& Caption() { return caption_; }
  CButton& SameAsButton() { return sameAsButton_; }
  // The scroll bar's rectangle in slider coordinates as created.
  const CRect& ScrollRect() const { return scrollRect_; }

  // While set, a bar whose range is exactly 0..360 wraps at its ends.
  int wrap = 1;
  // The same-as pick flag: set after the same-as button was clicked; the
  // owner reads and clears it.
  int sameAsPicked = 0;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

  // The text an end label is sized for at creation.
  virtual std::string LabelSizingText(bool left) { return left ? GetLeftLabel() : GetRightLabel(); }
  void showValue(float value);
  void movePosition(int position);
  // A settled value: the owner is told inside the wait cursor, and the
  // status text shows the message and the value.
  void settle(float value, UINT message);
  // A value while the thumb is dragged.
  void track(float value);
  void setValueList(std::vector<std::string> list);
  // The scroll bar's range for the present ends.
  void resetRange();
  // A part's rectangle in slider coordinates (empty without a window).
  CRect partRect(const CWnd& part) const;
  void placePart(CWnd& part, int left, int top, int width, int height);

  CSliderScroll scroll_;
  CSliderCombobox valueBox_;
  CStatic leftLabel_;
  CStatic rightLabel_;
  CStatic caption_;
  CButton sameAsButton_;
  HBITMAP captionPicture_;
  CRect scrollRect_;
  std::vector<std::string> valueList_;

 private:
  CSliderTool* owner_ = nullptr;
  std::string valueText_;
  int position_ = 0;
  bool enabled_ = true;
  bool shown_ = true;
};

// ---- the sliders of the camera and light tools ----

class CRollAngSlider : public CSlider {
 public:
  int GetMin() override { return -180; }
  int GetMax() override { return 180; }
  std::string GetLeftLabel() override { return "-180"; }
  std::string GetRightLabel() override { return "180"; }
  UINT GetCaptionPictureId() override { return 1070; }
  UINT GetControlId() override { return 7037; }
  UINT GetValueBoxId() override { return 7038; }
  void FillValueList() override { setValueList({"-90", "0", "90", "180"}); }
  int GetFullScrollWidth() override { return SliderLayoutWidth() * 4 / 25; }
};

class CBrightnessSlider : public CRollAngSlider {
 public:
  int GetMin() override { return 10; }
  int GetMax() override { return 100; }
  std::string GetLeftLabel() override;
  std::string GetRightLabel() override;
  UINT GetCaptionPictureId() override { return 0; }
  UINT GetControlId() override { return 28146; }
  UINT GetValueBoxId() override { return 0; }
  void FillValueList() override {}
  int GetFullScrollWidth() override { return SliderLayoutWidth() * 3 / 25; }
};

class CViewAngleSlider : public CSlider {
 public:
  int GetMin() override { return 0; }
  int GetMax() override { return 360; }
  std::string GetLeftLabel() override { return "0"; }
  std::string GetRightLabel() override { return "360"; }
  UINT GetCaptionPictureId() override { return 12225; }
  UINT GetControlId() override { return 21515; }
  UINT GetValueBoxId() override { return 21516; }
  void FillValueList() override { setValueList({"0", "90", "180", "270"}); }
  int GetFullScrollWidth() override { return SliderLayoutWidth() * 6 / 25; }
};

class CLightAngleSlider : public CViewAngleSlider {
 public:
  UINT GetCaptionPictureId() override { return 0; }
  UINT GetCaptionTextId() override { return 21523; }
  int GetFullScrollWidth() override { return SliderLayoutWidth() * 45 / 250; }
};

class CViewEleSlider : public CSlider {
 public:
  int GetMin() override { return -90; }
  int GetMax() override { return 90; }
  std::string GetLeftLabel() override { return "-90"; }
  std::string GetRightLabel() override { return "90"; }
  UINT GetCaptionTextId() override { return 21510; }
  UINT GetControlId() override { return 21517; }
  UINT GetValueBoxId() override { return 21518; }
  void FillValueList() override { setValueList({"-90", "-45", "0", "45", "90"}); }
  int GetGap() override { return SliderLayoutWidth() / 256; }
  int GetIndent() override { return SliderLayoutWidth() * 12 / 1024; }
  int GetFullScrollWidth() override { return SliderLayoutWidth() * 4 / 25; }
};

class CViewEleBmpSlider : public CViewEleSlider {
 public:
  UINT GetCaptionTextId() override { return 0; }
  UINT GetCaptionPictureId() override { return 12226; }
  int GetGap() override { return 3; }
  int GetIndent() override { return 6; }
};

// ---- the fold-angle slider ----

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
  DECLARE_DYNAMIC(CFoldAngSlider)
 public:
  bool Create(CPoint& point, CSliderTool* owner, CWnd* parent) override;
  int GetMin() override;
  int GetMax() override;
  std::string GetLeftLabel() override { return leftLabel_.GetSafeHwnd() ? leftLabel_.GetWindowText() : leftText_; }
  std::string GetRightLabel() override { return rightLabel_.GetSafeHwnd() ? rightLabel_.GetWindowText() : rightText_; }
  UINT GetCaptionTextId() override { return 21503; }
  UINT GetControlId() override { return 21504; }
  UINT GetValueBoxId() override { return 21505; }
  void FillValueList() override;
  bool IsSameAsEnabled() override { return !partial_; }
  bool HasSameAsButton() override { return sameAsSwitch_; }
  int GetGap() override { return SliderLayoutWidth() / 256; }
  int GetIndent() override { return SliderLayoutWidth() / 68; }
  int GetFullScrollWidth() override { return FullScrollWidth(); }
  float ValueOfPosition(int position) override;
  int PositionOfValue(float value) override;
  void ApplyBoxValue(float value) override;
  void CommitPosition(int position) override;
  void TrackPosition(int position) override;

  virtual void SetSameAsButton(bool on) { sameAsSwitch_ = on; }
  // Lays the scale out for the limits (degrees), the limit kind, the
  // constraint icon state and whether zones are left out.
  virtual void SetLimits(float lower, float upper, int kind, int iconState, bool noZones);
  // Shown for a positive state: picture 13104 for state 2, else 13105.
  virtual void SetConstraintIcon(int state);

  bool IsLocked() const { return lower_ >= upper_; }
  float Lower() const { return lower_; }
  float Upper() const { return upper_; }
  int IconState() const { return iconState_; }
  const FoldAngleZones& Zones() const { return zones_; }
  CColoredBkTextStatic& LeftZone() { return leftZone_; }
  CColoredBkTextStatic& RightZone() { return rightZone_; }
  CStatic& ConstraintIcon() { return icon_; }
  // The string id of the message the zones show.
  UINT ZoneMessage() const;
  // The scale's full width in pixels.
  static int FullScrollWidth();

 protected:
  std::string LabelSizingText(bool) override { return "-360.00"; }

 private:
  float clamp(float value) const;
  void setLabel(CStatic& label, std::string& kept, const std::string& text);
  // Places the zones, labels, bar and icon for the present limits.
  void layoutScale(bool noZones);

  bool sameAsSwitch_ = true;
  float lower_ = -180.0f;
  float upper_ = 180.0f;
  CColoredBkTextStatic leftZone_;
  CColoredBkTextStatic rightZone_;
  CStatic icon_;
  HBITMAP iconPictures_[2];
  bool partial_ = false;
  int kind_ = kFoldLimitFree;
  int iconState_ = 0;
  FoldAngleZones zones_;
  std::string leftText_ = "0";
  std::string rightText_ = "-0";
};

}  // namespace views
