#pragma once
// CViewOptionsDlg: the 3D view's View Options dialog. It shows the
// view-mode panel (ui/views/view_mode_panel.h) filled from the view's
// workspace, scene, camera and document, and writes the panel back with OK
// (which then closes) or Apply (which keeps it open); Cancel writes
// nothing, so what an Apply wrote stays.
//
// The view is not owned; the dialog owns its panel.
#include "pal/qt_wnd/afx.h"
#include "ui/views/view_mode_panel.h"

namespace views {

class C3DView;

class CViewOptionsDlg : public CDialog {
  DECLARE_DYNAMIC(CViewOptionsDlg)
 public:
  static constexpr UINT IDD = 12324;
  static constexpr UINT kApply = 7036;
  static constexpr UINT kCaptionString = 18810;

  explicit CViewOptionsDlg(C3DView* view);
  ~CViewOptionsDlg() override;
  CViewOptionsDlg(const CViewOptionsDlg&) = delete;
  CViewOptionsDlg& operator=(const CViewOptionsDlg&) = delete;

  // Makes the panel, lays the buttons out under it and fills it.
  BOOL OnInitDialog() override;
  // Closes with IDOK only when ApplySettings succeeds.
  void OnOK() override;
  void OnApply();
  // Writes the panel into the scene, the camera, the view's plotting style
  // and the document. False, with nothing written, when a shadow value is
  // outside 0..100 (or another value fails its check).
  bool ApplySettings();
  C3DViewModeCtrl& Panel() { return panel_; }

 private:
  void fillPanel();
  C3DView* view_;
  C3DViewModeCtrl panel_;
  DECLARE_MESSAGE_MAP()
};

}  // namespace views
