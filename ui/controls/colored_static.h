#pragma once
// CColoredTextStatic: a text label in a text colour of its own over its
// parent's background.
// CColoredBkTextStatic: a text label painted on a background colour of its
// own, its text centred on one line in a text colour of its own (black on
// white until SetColors). The fold-angle slider marks the parts of its
// scale that a fold may not reach with two of them.
#include <string>

#include "pal/qt_wnd/afx.h"

class CColoredTextStatic : public CWnd {
  DECLARE_DYNAMIC(CColoredTextStatic)
 public:
  BOOL Create(const std::string& text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  // Stored only: the caller repaints.
  void SetTextColor(COLORREF colour) { text_ = colour; }
  COLORREF TextColor() const { return text_; }

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF text_ = RGB(0, 0, 0);
};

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

// The colour prompt opened on the colour given, its custom part shown.
// True with the chosen colour stored when the user confirms; on cancel the
// colour stays as it was and the answer is false.
bool ChooseColorComponents(int* red, int* green, int* blue, CWnd* parent = nullptr);
bool ChooseColorValue(COLORREF* colour, CWnd* parent = nullptr);
