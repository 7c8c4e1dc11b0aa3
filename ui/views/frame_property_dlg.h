#pragma once
// C3DFrameProperty: the modal dialog in which the user edits the frame of
// the scene's animation that a 3D view shows: its duration in seconds
// (0..60, with a spin), whether the picture is fitted to the window when it
// plays, and its title. Nothing reaches the scene before OK, and only what
// the user changed.
#include <cstdint>
#include <string>

#include "pal/qt_wnd/afx.h"
#include "pal/qt_wnd/controls.h"

class CCadView;

namespace views {

class C3DFrameProperty : public CDialog {
  DECLARE_DYNAMIC(C3DFrameProperty)
 public:
  static constexpr UINT IDD = 12238;
  static constexpr UINT kDurationEdit = 2436;
  static constexpr UINT kDurationSpin = 4825;
  static constexpr UINT kFitCheck = 2456;
  static constexpr UINT kTitleEdit = 2437;
  static constexpr UINT kRangeMessage = 18534;
  static constexpr int kTitleLimit = 254;

  C3DFrameProperty(CCadView* view, CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // ---- the controls' handlers ----
  void OnDurationKillFocus();
  void OnTitleKillFocus();
  void OnFitChanged();
  void OnSpin(NMHDR* header, LRESULT* result);

  float duration = 0.0f;
  int32_t fitSize = 0;
  std::string title;
  int32_t frame = 0;
  bool durationChanged = false;
  bool fitChanged = false;
  bool titleChanged = false;
  bool cancelling = false;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CSpinButtonCtrl spin_;
  CEdit titleEdit_;
  CEdit durationEdit_;
  CCadView* view_;
};

}  // namespace views
