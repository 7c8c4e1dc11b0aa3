#pragma once
// C3DViewModeCtrl: the panel of every display and rendering option of a 3D
// view (drawing mode, display switches, view-angle dragging, floor shadows,
// background colour and picture, plotting style and render quality, as
// three lists or one quality slider). It lives inside the View Options
// dialog (ui/views/view_options_dlg.h), which fills it from the workspace
// and applies it; the panel's own handlers only keep its controls
// consistent with each other, and it writes nothing itself.
//
// CColorStatic is its colour swatch: a child window filled with one colour.
#include <cstdint>
#include <string>

#include "pal/qt_wnd/afx.h"

namespace views {

// The highest quality-slider position the display allows: the larger of
// the texture-level cap (0 for up to 1 useful level, 2, 3, then 4) and the
// sample cap (0 for none, 1 up to 2, 2 up to 4, 3 up to 8, else 4).
int HighestQualityPosition(int32_t usefulLevels, int32_t largestSamples);
// The background file name as the panel shows it: the name itself up to
// 23 characters, else "..." and the longest tail from a path separator
// that has at most 23 characters (the last separator's tail when none is
// that short; a name without separators is shown whole).
std::string ShortBackgroundName(const std::string& name);
// The colour prompt started on RGB(red, green, blue) (CC_RGBINIT and
// CC_FULLOPEN); OK writes the chosen colour's three bytes back and answers
// true, Cancel leaves them.
bool chooseColorRGB(int* red, int* green, int* blue, CWnd* parent);

class CColorStatic : public CWnd {
  DECLARE_DYNAMIC(CColorStatic)
 public:
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  // The new colour's brush replaces the old and the swatch is drawn again
  // at once.
  void SetFillColor(COLORREF colour);
  COLORREF FillColor() const { return colour_; }
  bool HasColor() const { return hasColour_; }

 protected:
  // Nothing is drawn before a colour is set.
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  HBRUSH brush_ = nullptr;
  bool hasColour_ = false;
  bool edge_ = false;
  COLORREF colour_ = 0xFFFFFF;
};

// A text label drawn in its own colour over its parent's background.
class CColoredTextStatic : public CWnd {
  DECLARE_DYNAMIC(CColoredTextStatic)
 public:
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  // Takes effect at the next painting.
  void SetTextColor(COLORREF colour) { textColour_ = colour; }
  COLORREF TextColor() const { return textColour_; }

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF textColour_ = 0;
};

class C3DViewModeCtrl : public CDialog {
  DECLARE_DYNAMIC(C3DViewModeCtrl)
 public:
  static constexpr UINT IDD = 223;
  // Controls.
  static constexpr UINT kDrawingModeFirst = 2426;  // .. 2430
  static constexpr UINT kPerspective = 2456;
  static constexpr UINT kThickness = 2457;
  static constexpr UINT kGraphics = 2458;
  static constexpr UINT kTransparent = 2459;
  static constexpr UINT kBends = 2963;
  static constexpr UINT kBoundingBox = 2964;
  static constexpr UINT kWindowsColour = 6168;
  static constexpr UINT kBackgroundPicture = 6179;
  static constexpr UINT kInvisibleDesigns = 6180;
  static constexpr UINT kDimensionsVisible = 7084;
  static constexpr UINT kAxes = 7085;
  static constexpr UINT kFitBackground = 7086;
  static constexpr UINT kFloorShadows = 7129;
  static constexpr UINT kRed = 2436;
  static constexpr UINT kGreen = 2437;
  static constexpr UINT kBlue = 2438;
  static constexpr UINT kIntensity = 2439;
  static constexpr UINT kSharpness = 2440;
  static constexpr UINT kIntensitySpin = 4825;
  static constexpr UINT kSharpnessSpin = 6196;
  static constexpr UINT kDragModeFirst = 2431;  // 2432
  static constexpr UINT kViewOnOpen = 2435;
  static constexpr UINT kViewOnConvert = 2433;
  static constexpr UINT kLightOnOpen = 2441;
  static constexpr UINT kLightOnConvert = 2443;
  static constexpr UINT kScrolling = 7132;
  static constexpr UINT kLightsMove = 7130;
  static constexpr UINT kShowMates = 7131;
  static constexpr UINT kReduceGaps = 7134;
  static constexpr UINT kAdvanced = 7133;
  static constexpr UINT kRotateBox = 7135;
  static constexpr UINT kFileName = 6131;
  static constexpr UINT kSwatch = 6236;
  static constexpr UINT kChooseColour = 1004;
  static constexpr UINT kBrowse = 1198;
  static constexpr UINT kPlotStyle = 2460;
  static constexpr UINT kResolution = 2461;
  static constexpr UINT kFilter = 6193;
  static constexpr UINT kSmoothing = 6194;
  static constexpr UINT kQualitySlider = 6231;
  static constexpr UINT kHardwareNote = 6022;
  static constexpr UINT kHardwareNoteString = 18826;
  static constexpr UINT kMainFrame = 7043;

  C3DViewModeCtrl();
  ~C3DViewModeCtrl() override;
  C3DViewModeCtrl(const C3DViewModeCtrl&) = delete;
  C3DViewModeCtrl& operator=(const C3DViewModeCtrl&) = delete;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter in the panel does nothing; the dialog around it has the buttons.
  void OnOK() override {}
  void OnCancel() override {}

  // The background picture's box, its name (usable or not) and the enables
  // that follow them.
  void SetBackgroundImage(bool on, const std::string& name, bool usable);
  // The three colour values and the swatch (the window colour while the
  // Windows-default box is on).
  void SetBackgroundColor(int red, int green, int blue);
  // The resolution list's entries for the useful levels, the current level
  // selected (the list disabled without useful levels); then, in simple
  // mode, the slider's allowed range and the hardware note.
  void FillResolutionList(int32_t usefulLevels, int32_t currentLevel);
  // The smoothing list's entries up to the largest sample count, the
  // current count (or the nearest below) selected; then as above.
  void FillSampleList(int32_t largestSamples, int32_t currentCount);
  // The last smoothing entry whose count is not above the given one.
  int FindSampleIndex(int32_t count) const;
  void ShowQualityControls();
  void EnableColorControls();
  void EnableShadowControls(bool on);
  void EnableBackgroundControls(bool on);
  // The name as shown, black when it is empty or usable and present on
  // disk, red otherwise.
  void ShowBackgroundName(const std::string& name, bool usable);
  int HighestPosition() const { return HighestQualityPosition(usefulLevels_, largestSamples_); }

  // The sample count of a smoothing entry (0 with no entry).
  int32_t SampleCountAt(int index) const;

  // ---- the values (in the order the dialog exchanges them) ----
  int m_drawingMode = 0;
  int m_perspective = 1;
  int m_thickness = 1;
  int m_graphics = 1;
  int m_transparent = 0;
  int m_bends = 0;
  int m_boundingBox = 0;
  int m_windowsColour = 0;
  int m_backgroundPicture = 0;
  int m_invisibleDesigns = 1;
  int m_dimensionsVisible = 0;
  int m_axes = 0;
  int m_fitBackground = 0;
  int m_floorShadows = 0;
  int m_red = 255;
  int m_green = 255;
  int m_blue = 255;
  float m_shadowIntensity = 0.0f;
  float m_shadowSharpness = 0.0f;
  int m_dragMode = 0;
  int m_viewOnOpen = 0;
  int m_viewOnConvert = 0;
  int m_lightOnOpen = 0;
  int m_lightOnConvert = 0;
  int32_t usefulLevels_ = 4;
  int32_t largestSamples_ = 16;
  int m_scrolling = 1;
  int m_lightsMove = 0;
  int m_showMates = 1;
  int m_reduceGaps = 0;
  int m_advanced = 0;
  int m_rotateBox = 0;
  std::string backgroundName_;

  CComboBox& ResolutionList() { return resolution_; }
  CComboBox& FilterList() { return filter_; }
  CComboBox& SmoothingList() { return smoothing_; }
  CComboBox& StyleList() { return style_; }
  CSliderCtrl& QualitySlider() { return slider_; }
  CSpinButtonCtrl& IntensitySpin() { return intensitySpin_; }
  CSpinButtonCtrl& SharpnessSpin() { return sharpnessSpin_; }
  CColorStatic& Swatch() { return swatch_; }
  CColoredTextStatic& FileNameLabel() { return fileName_; }

  // ---- handlers ----
  void OnPerspectiveClicked();
  void OnFloorShadowsClicked();
  void OnWindowsColourClicked();
  void OnColourEditDone();
  void OnChooseColour();
  void OnBackgroundPictureClicked();
  void OnFitBackgroundClicked();
  void OnAdvancedClicked();
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnQualityListChanged();
  void OnIntensitySpin(NMHDR* header, LRESULT* result);
  void OnSharpnessSpin(NMHDR* header, LRESULT* result);

 private:
  void arrangeControls();
  // Clears the slider's selection and marks 0 to the highest position when
  // that is 3 or less, showing the hardware note then; simple mode only.
  void markSliderRange();
  void showHardwareNote();
  void enable(UINT id, bool on);
  void show(UINT id, bool on);
  bool checked(UINT id);
  void stepShadowValue(float* value, UINT edit, int delta, float amount);

  CComboBox resolution_;
  CComboBox filter_;
  CComboBox smoothing_;
  CComboBox style_;
  CSliderCtrl slider_;
  CSpinButtonCtrl intensitySpin_;
  CSpinButtonCtrl sharpnessSpin_;
  CColorStatic swatch_;
  CColoredTextStatic fileName_;
  DECLARE_MESSAGE_MAP()
};

}  // namespace views
