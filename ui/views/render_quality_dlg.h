#pragma once
// C3DSliderDlg: the render-quality popup of the 3D view, a small modeless
// window with a track bar from low (0) to high (4). Each step is a texture
// detail level and a multisample count; the popup keeps the user below
// what the graphics hardware offers and, when the thumb is let go, applies
// the level to the scene, keeps it in the document and updates the views.
//
// The 3D view makes it once, on first use, with itself as the parent, and
// places, sets up and shows it whenever the pointer rests on the render-
// quality button of the view-mode tool bar.
#include <cstdint>

#include "pal/qt_wnd/afx.h"

namespace views {

class C3DView;

// One step of the quality scale.
struct QualityLevel {
  int32_t textureLevel;
  int32_t sampleCount;
};
// The five steps, low to high.
QualityLevel QualityLevelOf(int position);
// The step of a texture detail level and a sample count: the larger of the
// texture part (1 -> 0, 2 -> 1, 3 -> 3, 4 -> 4, other -> 0) and the sample
// part (0 -> 0, up to 2 -> 1, up to 4 -> 2, up to 8 -> 3, above -> 4).
int QualityPosition(int32_t textureLevel, int32_t sampleCount);
// The highest step the hardware allows: the larger of the texture limit's
// step (up to 1 -> 0, 2 -> 2, 3 -> 3, 4 and above -> 4) and the sample
// limit's (0 -> 0, up to 2 -> 1, up to 4 -> 2, up to 8 -> 3, above -> 4).
int HighestQualityLevel(int32_t textureLimit, int32_t sampleLimit);

class C3DSliderDlg : public CDialog {
  DECLARE_DYNAMIC(C3DSliderDlg)
 public:
  static constexpr UINT IDD = 12514;
  static constexpr UINT kTrackBar = 6231;
  static constexpr UINT kHardwareNote = 6022;
  static constexpr UINT kHardwareNoteString = 18826;

  // Makes the popup's window, a child of the view's, hidden.
  explicit C3DSliderDlg(C3DView* view);
  ~C3DSliderDlg() override;
  C3DSliderDlg(const C3DSliderDlg&) = delete;
  C3DSliderDlg& operator=(const C3DSliderDlg&) = delete;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Track-bar requests: a position above the highest step goes back to it;
  // a release (TB_ENDTRACK) applies the step.
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

  // The hardware limits and the start position (see the view's set-up):
  // below the highest step the track bar marks the allowed range and the
  // hardware note shows.
  void SetUp(int32_t textureLimit, int32_t sampleLimit, int position);
  int HighestLevel() const { return HighestQualityLevel(textureLimit_, sampleLimit_); }
  CSliderCtrl& TrackBar() { return trackBar_; }
  int32_t TextureLimit() const { return textureLimit_; }
  int32_t SampleLimit() const { return sampleLimit_; }

 private:
  void apply(int position);

  CSliderCtrl trackBar_;
  CStatic hardwareNote_;
  int32_t textureLimit_ = 4;
  int32_t sampleLimit_ = 16;
  C3DView* view_;
  DECLARE_MESSAGE_MAP()
};

}  // namespace views
