#pragma once
// The list of toolbars in the toolbar dialogs: each line a square cell that
// works as a check box (raised: the toolbar is hidden, sunken: shown),
// filled with the toolbar's colour, then the toolbar's name (bold for stage
// bars, grey for lines switched off). A click on the cell or the space bar
// flips the line and tells the parent (kIconCheckListFlipped); ticking or
// unticking every line tells it kIconCheckListAllSet.
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "pal/qt_wnd/owner_draw.h"

inline constexpr UINT kIconCheckListAllSet = pal::WM_USER + 196;   // lParam: the new state
inline constexpr UINT kIconCheckListFlipped = pal::WM_USER + 197;  // one line flipped

class CIconCheckList : public CListBox {
  DECLARE_DYNAMIC(CIconCheckList)
 public:
  CIconCheckList();
  ~CIconCheckList() override;

  // Appends a line (enabled, no cells yet); answers its list line.
  int AddItem(const std::string& text, UINT toolbarId, COLORREF colour, bool checked, bool bold);
  // Switching a line off unchecks it.
  void SetEnabled(int line, bool enabled);
  bool IsEnabled(int line) const;
  bool IsChecked(int line) const;
  bool IsBold(int line) const;
  UINT GetToolbarId(int line) const;
  // Every enabled line; tells the parent and repaints.
  void SetAllChecked(bool checked);
  void SetCheckMode(bool on) { checkMode_ = on; }
  bool GetCheckMode() const { return checkMode_; }
  void SetIconSize(int width, int height) {
    iconWidth_ = width;
    iconHeight_ = height;
  }
  int IconWidth() const { return iconWidth_; }
  int IconHeight() const { return iconHeight_; }
  // The cell of a visible line, empty while it is not visible; where its
  // text was last drawn.
  CRect GetIconRect(int line) const;
  CRect GetTextRect(int line) const;

  virtual void SetPalette(const pal::HPALETTE& palette);
  void DrawItem(pal::DRAWITEMSTRUCT* draw) override;
  void MeasureItem(pal::MEASUREITEMSTRUCT* measure) override;

 protected:
  virtual void DrawItemText(pal::DRAWITEMSTRUCT* draw, bool enabled, bool bold);
  virtual void DrawEllipsis(CDC& dc, const CRect& rect, COLORREF background);
  virtual void DrawItemIcon(CDC& dc, int line, const CRect& rect, bool checked);
  virtual void SetIconRect(int line, int x, int y);
  virtual void RecalcIconRects();

  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

 private:
  int lineOfData(int listLine) const;
  int textLeft() const { return iconWidth_ + (checkMode_ ? 12 : 8); }
  const pal::HFONT& boldFont();
  void flip(int line);
  void pageDown();

  std::vector<std::string> texts_;
  std::vector<UINT> ids_;
  std::vector<COLORREF> colours_;
  std::vector<CRect> iconRects_;
  std::vector<CRect> textRects_;
  std::vector<WORD> checked_;
  std::vector<WORD> enabled_;
  std::vector<WORD> bold_;
  bool checkMode_ = false;
  int iconWidth_ = 16;
  int iconHeight_ = 15;
  pal::HPALETTE palette_;
  pal::HFONT boldFont_;
  int pressedLine_ = -1;
  bool pressing_ = false;
  int topLine_ = 0;
};

// The character set of a bold list font by the system's ANSI code page.
BYTE IconCheckListCharSet(UINT codePage);
