#pragma once
// The perspective tool of the 3D view (command 25575) and its slider.
//
// CPerspecSlider is a row in the main frame's tool bar: a "less" label, a
// scroll bar for the perspective amount (0..300), a "more" label and a
// check box that switches perspective on and off. The bar reports to its
// tool (tracking while the thumb is dragged, the settled amount after);
// the check box acts on the view's camera itself.
//
// C3DPerspecTool shows the slider, reads the view's perspective into it
// when it is refreshed and after the perspective command changed it, and
// sets the settled amount (divided by 300) on the camera.
//
// Ownership: the slider is a member of its tool and owns its child
// windows; the tool, the view and the tool bar window are borrowed.
#include <cstdint>

#include "pal/qt_wnd/button.h"
#include "pal/qt_wnd/controls.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/views/fold_angle_slider.h"

namespace views {

class C3DPerspecTool;
class CPerspecSlider;

inline constexpr int k3DPerspectiveToolId = 25575;
// A horizontal scroll bar at the top of its rectangle.
inline constexpr DWORD kScrollBarTopAlign = 0x0002;

// The scroll bar of the perspective slider.
class CSliderScrollCheck : public CScrollBar {
  DECLARE_DYNAMIC(CSliderScrollCheck)
 public:
  // A bar in the slider's style.
  virtual BOOL CreateBar(CPerspecSlider* slider, const RECT& rect, CWnd* parent, UINT id);
  // The position becomes value - GetMin, truncated toward zero.
  virtual void SetPositionFromValue(float value);

 private:
  CPerspecSlider* slider_ = nullptr;
};

class CPerspecSlider : public CWnd {
  DECLARE_DYNAMIC(CPerspecSlider)
 public:
  static constexpr UINT kControlId = 21513;
  static constexpr UINT kCheckBoxId = 21514;
  static constexpr UINT kCheckBoxText = 21534;
  static constexpr UINT kLessText = 21602;
  static constexpr UINT kMoreText = 21603;

  CPerspecSlider();
  ~CPerspecSlider() override;
  CPerspecSlider(const CPerspecSlider&) = delete;
  CPerspecSlider& operator=(const CPerspecSlider&) = delete;

  virtual CCadView* GetView();
  virtual C3DPerspecTool* GetOwner() { return owner_; }
  virtual void Show(bool show);
  virtual void Enable(bool enable);
  virtual void FocusCheckBox();
  // The tool's reading of the camera: the amount on the bar's scale, the
  // check box ticked for mode 1, the bar enabled only while it is.
  virtual void SetState(int mode, float amount);
  virtual int GetMin() { return 0; }
  virtual int GetMax() { return 300; }
  virtual UINT GetControlId() { return kControlId; }
  virtual UINT GetCheckBoxId() { return kCheckBoxId; }
  virtual int GetInnerGap() { return 4; }
  virtual int GetOuterGap() { return 15; }
  virtual int GetRowHeight() { return 22; }
  virtual int GetTopOffset() { return 4; }
  virtual int GetBarWidth() { return SliderLayoutWidth() / 2; }
  virtual DWORD GetBarStyle() { return WS_VISIBLE | kScrollBarTopAlign; }
  virtual int GetCheckBoxWidth() { return 150; }
  // A settled bar position (the owner's OnPerspecChanged, in the wait
  // cursor) and a dragged one (OnPerspecTracking).
  virtual void CommitPosition(int position);
  virtual void TrackPosition(int position);
  // Makes the row at the point of the parent; the point's x moves past it.
  // False when a window cannot be made.
  virtual bool Create(CPoint& point, C3DPerspecTool* owner, CWnd* parent);

  float Amount() const { return amount_; }
  int PerspectiveFlag() const { return perspective_; }
  CSliderScrollCheck& Bar() { return bar_; }
  CButton& CheckBox() { return checkBox_; }
  // The check box was clicked.
  void OnCheckBox();
  // A scroll request of the bar.
  void OnScrollRequest(UINT code, int thumbPosition);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CSliderScrollCheck bar_;
  CButton checkBox_;
  CStatic lessLabel_;
  CStatic moreLabel_;
  C3DPerspecTool* owner_ = nullptr;
  float amount_ = 0.0f;
  HBRUSH brush_;
  int perspective_ = 0;
};

class C3DPerspecTool : public CSliderTool {
 public:
  static constexpr UINT kPrompt = 21681;
  static constexpr UINT kCursor = 158;

  C3DPerspecTool();
  int GetCommandId() override { return k3DPerspectiveToolId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  void End() override;
  void Refresh() override;
  void ShowControls(int show) override { slider_.Show(show != 0); }
  void ClearToolFlag() override {}
  void UpdateStatusText() override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void DrawToolFeedback(CDC*) override {}
  // Creates the slider in the tool bar of the view's main frame.
  int PrepareDrag() override;
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  void AfterSnap() override {}
  // After the perspective command: the slider shows the camera again.
  void AfterTrack() { readPerspective(); }

  // Tab and the arrows from the view: the check box takes the focus.
  void FocusNextControl() override { slider_.FocusCheckBox(); }
  void FocusPreviousControl() override { slider_.FocusCheckBox(); }
  void OnKeyDown(CCadView* view, UINT key, UINT repeat, UINT flags) override;
  // The bar's thumb is dragged: quick drawing only, the camera stays.
  virtual void OnPerspecTracking(CPerspecSlider* slider, float amount);
  // A settled amount (0..300) goes to the camera as a fraction.
  virtual void OnPerspecChanged(CPerspecSlider* slider, float amount);

  CPerspecSlider& Slider() { return slider_; }
  float SliderAmount() const { return amount_; }
  uint8_t PerspectiveOn() const { return perspectiveOn_; }

 private:
  void readPerspective();
  void setFinalPicture(int16_t value);
  CPerspecSlider slider_;
  float amount_ = 0.0f;
  uint8_t perspectiveOn_ = 0;
};

}  // namespace views
