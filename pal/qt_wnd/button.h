#pragma once
// The button control: push buttons, check boxes, radio buttons and group
// boxes. A click (by the mouse or BM_CLICK) checks an automatic check box or
// radio button (a radio button clears the other automatic radio buttons of
// its group: the siblings from the last one with WS_GROUP up to the next)
// and tells the parent with WM_COMMAND, BN_CLICKED and the button's id.
// Also the static text control, which shows its text, a frame or a picture.
#include <string>

#include "pal/gdi/icons.h"
#include "pal/qt_wnd/control_defs.h"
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
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;
inline constexpr int BST_PUSHED = 4;
inline constexpr int BST_FOCUS = 8;

// The text a control shows for a caption with '&' marks: "&&" is an
// ampersand, a single '&' marks the next letter and is not shown.
std::string textWithoutMnemonics(const std::string& text);

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  // A child button of the parent with the caption, style (BS_ and WS_ bits)
  // and rectangle (parent client pixels).
  BOOL Create(const std::string& caption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetCheck() const { return check_; }
  void SetCheck(int nCheck);
  // The pushed look of a push button (BM_SETSTATE), and BST_PUSHED in GetState
  // (with BST_FOCUS while the button holds the keyboard focus).
  void SetState(BOOL bHighlight);
  UINT GetState() const;
  UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & BS_TYPEMASK); }
  // Makes a push button the default one (BS_DEFPUSHBUTTON) or a plain one.
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
  bool IsRadio() const;
  bool IsCheckBox() const;
  bool IsPushButton() const;
  // The picture of an icon or bitmap button (BS_ICON, BS_BITMAP); one larger
  // than the button is shown shrunk to fit, keeping its proportions.
  void SetIcon(const HICON& icon);
  void SetBitmap(const HBITMAP& bitmap);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  void showWindowText(const std::string& text) override;
  void takeStateFrom(CWnd& previous) override;
  // A click as the user makes it.
  void click();

 private:
  // The pushed look itself (BM_SETSTATE's default handling).
  void applyState(BOOL bHighlight);
  // Clears the other automatic radio buttons of the group.
  void clearGroup();
  void syncCheck();
  int check_ = BST_UNCHECKED;
  bool pushed_ = false;
};

// Pictures of the resource chain as bitmaps: the bitmap resource, or the
// "PNG" picture, of that number, at its own size or stretched to the width
// and height given (both above 0); a PNG's transparent parts take the
// background colour. Null when there is none or it cannot be decoded.
HBITMAP LoadBitmapResource(UINT id, int width = 0, int height = 0);
HBITMAP LoadPngResource(UINT id, int width = 0, int height = 0, COLORREF background = RGB(255, 255, 255));

// A button that shows only pictures: the normal one, the selected one while
// pushed, the focused one while it has the focus and the disabled one while
// disabled, each falling back to the normal picture when it has none.
class CBitmapButton : public CButton {
  DECLARE_DYNAMIC(CBitmapButton)
 public:
  // Loads the four pictures (0 for none); FALSE when the normal one cannot
  // be loaded (the others are loaded all the same).
  virtual BOOL LoadBitmaps(UINT normal, UINT selected = 0, UINT focused = 0, UINT disabled = 0);
  // Makes the button the size of its normal picture.
  void SizeToContent();
  // The picture for the button's present state.
  HBITMAP CurrentBitmap() const;
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  void takeStateFrom(CWnd& previous) override;

  HBITMAP m_bitmap;
  HBITMAP m_bitmapSel;
  HBITMAP m_bitmapFocus;
  HBITMAP m_bitmapDisabled;

 private:
  void hookPainting();
};

// The static text control: a label that shows its window text (aligned by
// SS_LEFT, SS_CENTER or SS_RIGHT, sunken with SS_SUNKEN), a frame or a
// rectangle, or a picture (SS_ICON, SS_BITMAP; a template's text "#n" or
// "n" names the picture resource n).
class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  BOOL Create(const std::string& text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
  void SetIcon(const HICON& icon);
  HICON GetIcon() const { return icon_; }
  void SetBitmap(const HBITMAP& bitmap);
  HBITMAP GetBitmap() const { return bitmap_; }
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  void showWindowText(const std::string& text) override;
  void takeStateFrom(CWnd& previous) override;

 private:
  HICON icon_;
  HBITMAP bitmap_;
};

}  // namespace pal
