#pragma once
// CColoredBkTextStatic: a text label painted on a background colour of its
// own, its text centred on one line in a text colour of its own (black on
// white until SetColors). The fold-angle slider marks the parts of its
// scale that a fold may not reach with two of them.
#include <string>

#include "pal/qt_wnd/afx.h"

class CColoredBkTextStatic : public CWnd {
  DECLARE_DYNAMIC(CColoredBkTextStatic)
 public:
  // A child label of the parent with the text, style (WS_ bits) and
  // rectangle (parent client pixels).
  BOOL Create(const std::string& text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  // The colours take effect at the next painting.
  void SetColors(COLORREF text, COLORREF background);
  COLORREF TextColor() const { return text_; }
  COLORREF BackgroundColor() const { return background_; }

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF text_ = RGB(0, 0, 0);
  COLORREF background_ = RGB(255, 255, 255);
};
