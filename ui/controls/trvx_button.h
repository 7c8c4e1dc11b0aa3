#pragma once
// CTrvxButton: the application's own push button, drawn by itself without a
// theme or a focus rectangle: the face (the highlight colour while it has
// the pressed look), a sunken or raised edge and its icon from the resource
// library centred on it (its caption when it has no icon). A left-button
// release over an enabled button tells the parent with WM_COMMAND and
// BN_CLICKED. BM_GETSTATE answers BST_PUSHED while the pressed look is set
// and BST_FOCUS while the button holds the keyboard focus.
//
// CTrvxButtonNoKillFocus is the same button that never takes the focus from
// where it is: a click on it leaves the keyboard with the view.
#include <string>

#include "pal/qt_wnd/afx.h"

inline constexpr UINT kButtonGetState = 0x00F2;  // BM_GETSTATE
inline constexpr LRESULT kButtonStatePushed = 0x0004;
inline constexpr LRESULT kButtonStateFocus = 0x0008;
// Styles of icon buttons: a child window showing an icon.
inline constexpr DWORD kButtonIconStyle = 0x40000040;

class CTrvxButton : public CWnd {
  DECLARE_DYNAMIC(CTrvxButton)
 public:
  // A child button of the parent in the rectangle (parent client pixels)
  // with the style, the id, the icon (0: none) and the caption.
  BOOL CreateButton(const std::string& caption, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                    UINT iconId);
  // The pressed look: the pushed state and the highlight face.
  void SetPressedLook(int pressed);
  int HasPressedLook() const { return pressed_; }
  void SetIcon(UINT iconId);
  UINT GetIconId() const { return iconId_; }
  // Whether a click takes the keyboard focus.
  virtual bool TakesFocus() const { return true; }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void paintWindow() override;
  // A click as the user makes it (the release handler's work).
  void Click(UINT flags);

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int pressed_ = 0;
  UINT iconId_ = 0;
};

class CTrvxButtonNoKillFocus : public CTrvxButton {
  DECLARE_DYNAMIC(CTrvxButtonNoKillFocus)
 public:
  bool TakesFocus() const override { return false; }
};
