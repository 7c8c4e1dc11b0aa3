#pragma once
// CRichToolTipCtrl: a tool tip that shows a tip written in RTF formatted
// (bold, italic, underline, paragraphs and their alignment) and any other
// tip as plain text. Nothing but the formatting is taken from the rich
// text: pictures, embedded objects, fields and every other part are
// dropped unread.
#include <string>

#include "pal/qt_wnd/afx.h"

// The markup shown for a tip: an RTF tip ("{\rtf" at its start) as the
// formatted paragraphs of its text, any other tip as its text, escaped.
std::string RichTipMarkup(const std::string& tip, int maxWidth);

class CRichToolTipCtrl : public CToolTipCtrl {
  DECLARE_DYNAMIC(CRichToolTipCtrl)
 public:
  CRichToolTipCtrl();
  // The widest a tip may be, in pixels; half the primary screen's width
  // until an owner sets it before the window is made.
  int m_nMaxTipWidth;

  BOOL Create(CWnd* parent, DWORD style = 0);

 protected:
  bool tipMarkup(const std::string& text, std::string& markup) const override;
};
