#pragma once
// The fixed bar at the bottom of the main window that hosts the tools'
// control panes, and the control pane itself: a modeless child dialog made
// from the empty template 194 inside the bar, which lays out its own
// controls.
//
// The bar cannot be resized, closed, floated or hidden by the user; it
// takes the dialog font of template 194 (and keeps a semibold copy of it),
// paints itself in the menu bar's colour, and keeps the digits, letters and
// Delete typed into the edit fields of a keypad pane from the main window's
// shortcuts.
#include <memory>

#include "pal/qt_wnd/afx.h"

inline constexpr UINT kDialogBarId = 194;
inline constexpr UINT kControlsTemplateId = 194;

// Whether the key belongs to an edit field of a control pane: Delete with
// or without Ctrl; otherwise, while Ctrl is up, the digits and letters.
bool IsFieldEditKey(UINT virtualKey, bool ctrlDown);

class CTrvxDialogBar : public CDockablePane {
  DECLARE_DYNAMIC(CTrvxDialogBar)
 public:
  CTrvxDialogBar() = default;
  ~CTrvxDialogBar() override;
  // After the bar's window exists: the menu bar's colour as background.
  void UseMenuBarColour();
  // Once, after the bar's window exists: the hidden pane from template 194
  // whose font the bar takes; without it the bar stays as it is. Measuring
  // the fonts is not cheap, so the frame leaves it to the first use: the
  // accessors below, the frame handing the bar to a tool, or a control pane
  // made in the bar.
  void InitFonts();
  bool FontsReady() const { return fontPane_ != nullptr; }
  CDialog* FontPane() {
    InitFonts();
    return fontPane_.get();
  }
  const HFONT& SemiboldFont() {
    InitFonts();
    return semibold_;
  }

  BOOL CanBeResized() const override { return FALSE; }
  BOOL CanBeClosed() const override { return FALSE; }
  BOOL CanFloat() const override { return FALSE; }
  BOOL CanAutoHide() const override { return FALSE; }
  // Another docking pane may dock onto the bar while the bar is docked.
  BOOL CanAcceptPane(const CBasePane* pBar) const override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CDialog> fontPane_;
  HFONT semibold_;
};

// The control panes' own key translation, before their dialog handling:
// the accelerator table of the active view's kind (the application shell,
// which holds the tables, installs it). True when it took the key.
using ControlsKeyTranslator = bool (*)(CWnd* pane, MSG* msg);
void SetControlsKeyTranslator(ControlsKeyTranslator translator);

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
  BOOL PreTranslateMessage(MSG* pMsg) override;
};
