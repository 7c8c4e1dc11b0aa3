#pragma once
// Drop-down toolbar buttons: a toolbar button that carries a small toolbar
// of related commands. Pressing and holding it drops that toolbar down in a
// frame of its own once the show delay has passed; a quick click runs the
// button's command instead. A button is idle, waiting (its show-delay timer
// pending) or open (its frame shown); only one button in the process waits
// at a time.
//
// User-interface thread only.
#include <string>

#include "ui/controls/toolbar_registry.h"

// The dropped-down toolbar: created locked, and refreshing the shared
// toolbar images once per system colour change.
class CMFCDropDownToolBarOverride : public CMFCDropDownToolBar {
  DECLARE_DYNCREATE(CMFCDropDownToolBarOverride)
 public:
  int OwnImageRefreshes() const { return ownImageRefreshes_; }

 protected:
  void OnSysColorChange() { RefreshBarOnSysColorChange(this, &ownImageRefreshes_); }
  int ownImageRefreshes_ = 0;
  DECLARE_MESSAGE_MAP()
};

class CTrevalnixDropDownToolbarButton : public CMFCDropDownToolbarButton {
 public:
  // The timer id of the show delay.
  static constexpr UINT_PTR kShowTimerId = 0xEC11;
  using CMFCDropDownToolbarButton::CMFCDropDownToolbarButton;
  ~CTrevalnixDropDownToolbarButton() override;

  // The press (delay flag set) starts the show-delay timer; a second call,
  // from the timer or a press while it is pending, closes an open frame or
  // opens one for the drop-down toolbar. Always FALSE.
  BOOL OnClick(CWnd* pWnd, BOOL bDelay) override;
  // The release: FALSE (run the command) while the timer is pending; TRUE
  // otherwise, closing an open frame.
  BOOL OnClickUp() override;
  // A toolbar with text labels gives the button its default text; a changed
  // text makes the toolbar lay itself out again (once, by a posted message).
  void OnDraw() override;

  // The button whose show-delay timer is running, or none.
  static CTrevalnixDropDownToolbarButton*& PendingButton();

  // The button's command (a quick click): the toolbar drops down and stays
  // until a command in it is chosen or the user presses outside it.
  void ShowChoices();
  bool ChoicesShown() const { return m_pPopupMenu != nullptr; }
  // The frame closes and gives the mouse back.
  void CloseChoices();

 private:
  void closeFrame();
  // Opens the frame from the window (the parent when none) at the button's
  // corner.
  void openFrame(CWnd* pWnd);
};

// The timer procedure of the show delay: the pending button's OnClick with
// the window of the handle and the delay flag off.
void DropDownShowTimerProc(HWND hWnd, UINT message, UINT_PTR id, DWORD time);

// The frame of a dropped-down toolbar: a toolbar at right angles to the
// opener's toolbar (vertical under a horizontal one), without a gripper,
// loaded from the drop-down toolbar's resource; it captures the mouse, so
// it takes the presses and releases itself: a release on one of its buttons
// closes it and sends the command to the origin toolbar's owner (the main
// frame without one), a press outside it or a release outside it closes it.
class CTrevalnixMFCDropDownFrame : public CMFCDropDownFrame {
  DECLARE_DYNCREATE(CTrevalnixMFCDropDownFrame)
 public:
  // The control id of the frame's toolbar (the first toolbar id + 39).
  static constexpr UINT kToolBarId = AFX_IDW_TOOLBAR + 39;
  // The index of the frame toolbar's button at the point (frame client
  // coordinates), -1 when none.
  int ButtonAt(CPoint point);

 protected:
  int OnCreate(CREATESTRUCT* cs);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);

 private:
  void close();
  DECLARE_MESSAGE_MAP()
};
