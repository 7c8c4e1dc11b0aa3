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
#include <string>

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

class CCadView;

// The base that other parts of the program test to recognise control
// panes: Enter and Esc never end one.
class CControlsWindowBase : public CDialog {
  DECLARE_DYNAMIC(CControlsWindowBase)
 public:
  CControlsWindowBase() : CDialog(kControlsTemplateId) {}
  void OnOK() override {}
  void OnCancel() override {}
};

// Asks the value field with the focus to open its calculator: non-zero when
// the calculator gave the field a value.
inline constexpr UINT kOpenFieldKeypad = WM_APP + 0x169;
inline constexpr size_t kMostTipControls = 25;

// A tool's control pane in the frame object of its view (the dialog bar).
class CControlsWindow : public CControlsWindowBase {
  DECLARE_DYNAMIC(CControlsWindow)
 public:
  CControlsWindow() = default;
  // Whether the control exists, is visible and spans x (pane client
  // coordinates); its tip text is the string of its id.
  virtual bool HitTestControl(UINT id, int x, std::string* text);
  // Creates the controls; answers the width they need (0: keep the width).
  virtual int CreateControls() { return 0; }
  // Creates the pane as a child of the parent from the x position to the
  // right edge, full height, lets it create its controls and narrows it to
  // the width they answer. Answers that width; 0 when the pane cannot be
  // made, 1 without a parent.
  virtual int CreatePane(CWnd* parent, int x);
  virtual void SetOwner(CCadView* owner) { owner_ = owner; }
  CCadView* GetOwnerView() const { return owner_; }
  // Opens the calculator of the focused value field; the field then has its
  // whole text selected and the focus again.
  virtual int OpenKeypadForFocus();
  // Registers a control whose status tip the pane shows (at most 25).
  void AddTipControl(UINT id);
  // The tip of the first registered control spanning the point's x goes to
  // the owner view's status text (empty when none does).
  void UpdateStatusText(CPoint point);
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CCadView* owner_ = nullptr;
  UINT tipControls_[kMostTipControls] = {};
  int tipControlCount_ = 0;
};

// Moves the focus from the control to the next one of the dialog's tab
// order (the previous one for a positive direction); an edit gets its
// whole text selected.
void MoveFocusFromControl(CWnd* pane, UINT id, int direction);

// Small controls of the panes that tell their pane where the mouse is.
class CCtlStatic : public CStatic {
 protected:
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
class CCtlButton : public CButton {
 protected:
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
class CCtlBitmapButton : public CBitmapButton {
 protected:
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

// The splitter's message to its parent on release: wParam the new centre's
// x (parent client coordinates), lParam the splitter's id.
inline constexpr UINT kSplitterReleased = WM_USER + 120;

// A vertical bar that the user drags to move a divider of a dialog; the
// parent moves it and re-lays out its controls on kSplitterReleased.
class CVerSplitter : public CButton {
 public:
  // The smallest centre and the margin kept free at the parent's right edge.
  void SetLimits(int smallestCentre, int rightMargin) {
    smallestCentreSetting_ = smallestCentre;
    rightMargin_ = rightMargin;
  }
  // The drag feedback: drawing a rectangle twice takes it away again.
  virtual void DrawTracker(const CRect& rect);
  bool Dragging() const { return dragging_; }
  const CRect& Feedback() const { return feedback_; }
  bool FeedbackShown() const { return feedbackShown_; }

 protected:
  // The rectangle moved by the drag so far, its centre within the limits.
  CRect limitedRect(int dx) const;
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  bool dragging_ = false;
  bool feedbackShown_ = false;
  CRect feedback_;
  CRect start_;
  CPoint dragStart_;
  int smallestCentre_ = 0;
  int largestCentre_ = 0;
  int smallestCentreSetting_ = 0;
  int rightMargin_ = 0;
};

// The splitter painted in its own background colour.
class CCustVerSplitter : public CVerSplitter {
 public:
  CCustVerSplitter();
  void SetBackgroundColour(COLORREF colour) { background_ = colour; }
  COLORREF BackgroundColour() const { return background_; }

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF background_;
};
