#pragma once
// The fixed bar at the bottom of the main window that hosts the tools'
// control panes, and the control pane itself: a modeless child dialog made
// from the empty template 194 inside the bar, which lays out its own
// controls.
#include <memory>

#include "pal/qt_wnd/afx.h"

inline constexpr UINT kDialogBarId = 194;
inline constexpr UINT kControlsTemplateId = 194;

class CTrvxDialogBar : public CDockablePane {
  DECLARE_DYNAMIC(CTrvxDialogBar)
 public:
  CTrvxDialogBar() = default;
  ~CTrvxDialogBar() override;
  // After the bar's window exists: the hidden pane from template 194 whose
  // font the bar's controls use; without it the bar stays as it is.
  void InitFonts();
  CDialog* FontPane() const { return fontPane_.get(); }

 private:
  std::unique_ptr<CDialog> fontPane_;
};

// A tool's control pane in the frame object of its view (the dialog bar).
class CControlsWindow : public CDialog {
  DECLARE_DYNAMIC(CControlsWindow)
 public:
  CControlsWindow() : CDialog(kControlsTemplateId) {}
  // Creates the pane as a child of the parent from the x position to the
  // right edge, full height, lets it create its controls and narrows it to
  // the width they answer. Answers that width; 0 when the pane cannot be
  // made, 1 without a parent.
  int CreatePane(CWnd* parent, int x);
  // Creates the controls; answers the width they need (0: keep the width).
  virtual int CreateControls() { return 0; }
};
