#pragma once
// The button control: push buttons, check boxes and radio buttons. A click
// (by the mouse or BM_CLICK) checks an automatic check box or radio button
// (a radio button clears the other automatic radio buttons of its group:
// the siblings from the last one with WS_GROUP up to the next) and tells the
// parent with WM_COMMAND, BN_CLICKED and the button's id.
#include <string>

#include "pal/qt_wnd/wnd.h"

namespace pal {

inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_PUSHLIKE = 0x1000;
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  // A child button of the parent with the caption, style (BS_ and WS_ bits)
  // and rectangle (parent client pixels).
  BOOL Create(const std::string& caption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetCheck() const { return check_; }
  void SetCheck(int nCheck);
  UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & BS_TYPEMASK); }
  bool IsRadio() const;
  bool IsCheckBox() const;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  // A click as the user makes it.
  void click();

 private:
  // Clears the other automatic radio buttons of the group.
  void clearGroup();
  void syncCheck();
  int check_ = BST_UNCHECKED;
};

// A button drawn from bitmaps.
class CBitmapButton : public CButton {
  DECLARE_DYNAMIC(CBitmapButton)
};

// The static text control: a label that shows its window text.
class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  BOOL Create(const std::string& text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
};

}  // namespace pal
