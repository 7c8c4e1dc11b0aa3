#pragma once
// CApplicationAppearanceDlg: the toolbar appearance dialog (template 12909):
// the toolbar size (radio buttons 2430-2433: normal, medium, large, extra
// large), text labels on the toolbars (check box 2457) and whether the
// toolbar size follows the display zoom (check box 2458, taken at the next
// start). Preview (1004) applies the choices to the toolbars at once; OK
// copies them into the caller's settings. User-interface thread only.
#include <cstdint>

#include "pal/qt_wnd/afx.h"
#include "ui/controls/toolbar_appearance.h"

class CToolbarRegistry;

class CApplicationAppearanceDlg : public CDialogEx {
  DECLARE_DYNAMIC(CApplicationAppearanceDlg)
 public:
  static constexpr UINT IDD = 12909;
  static constexpr UINT kFirstSizeRadio = 2430;
  static constexpr UINT kLastSizeRadio = 2433;
  static constexpr UINT kLabelsCheck = 2457;
  static constexpr UINT kDisplayZoomCheck = 2458;
  static constexpr UINT kPreviewButton = 1004;

  // Takes a copy of the settings; `toolbars` are the ones a preview changes
  // (none: the preview changes only the process-wide look).
  CApplicationAppearanceDlg(ToolbarAppearanceSettings& settings, CWnd* parent = nullptr,
                            CToolbarRegistry* toolbars = nullptr);

  // The controls the template gives show the copy (a size beyond the
  // largest as the largest).
  BOOL OnInitDialog() override;
  // A size button chosen; a check box clicked (its new state, or the copy's
  // value turned over where the box has no window).
  void OnSizeChosen(UINT id);
  void OnLabelsClicked();
  void OnDisplayZoomClicked();
  // The copy applied to the toolbars.
  void OnPreview();
  // The copy into the caller's settings.
  void OnOK() override;

  // The copy the dialog edits.
  int32_t m_size;
  int32_t m_labels;
  int32_t m_displayZoom;

 private:
  ToolbarAppearanceSettings copy() const;
  void setCheck(UINT id, bool on);
  // The box's new state: its check where it has a window, else the old value turned over.
  int32_t clickedState(UINT id, int32_t old) const;
  ToolbarAppearanceSettings& settings_;
  CToolbarRegistry* toolbars_;
  DECLARE_MESSAGE_MAP()
};
