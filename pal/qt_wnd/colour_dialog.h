#pragma once
// The colour prompt: the user picks one colour, starting from the one given
// (with CC_RGBINIT). The answer is a COLORREF (0x00BBGGRR). Like every modal
// of the framework it runs through runModal, so a test answers it from its
// script.
#include "pal/qt_wnd/win_defs.h"

namespace pal {

class CWnd;

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;

struct CHOOSECOLOR {
  DWORD Flags = 0;
  COLORREF rgbResult = 0;
};

class CColorDialog {
 public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
  virtual ~CColorDialog() = default;
  // IDOK with the chosen colour in GetColor, else IDCANCEL (the colour
  // stays the start colour).
  virtual INT_PTR DoModal();
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetColor(COLORREF colour) { m_cc.rgbResult = colour; }
  CWnd* Parent() const { return parent_; }

  CHOOSECOLOR m_cc;

 private:
  CWnd* parent_;
};

}  // namespace pal
