#pragma once
// Controls with tips of their own. CToolTipButton: a push button with a tip
// text set by its owner, shown by a plain or a rich tool tip. CTooltipListCtrl:
// a report list whose one tip shows the whole text of the cell under the
// mouse, so that cut-off cell texts can be read.
#include <memory>
#include <string>

#include "pal/qt_wnd/afx.h"

class CToolTipButton : public CButton {
  DECLARE_DYNAMIC(CToolTipButton)
 public:
  CToolTipButton();
  ~CToolTipButton() override;
  // The tip is made at the next mouse movement over the button.
  void SetToolTip(const std::string& text, bool rich);
  const std::string& ToolTipText() const { return tipText_; }
  CToolTipCtrl* ToolTip() const { return toolTip_.get(); }
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Tip timings: shown after 100 ms; a rich tip stays up 30 s.
  static constexpr int kInitialDelay = 100;
  static constexpr int kRichShowTime = 30000;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CToolTipCtrl> toolTip_;
  std::string tipText_;
  bool rich_ = false;
  int richWidth_;
};

class CTooltipListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CTooltipListCtrl)
 public:
  // The longest text a tip shows (the tip's request buffer less its end).
  static constexpr std::size_t kMaxTipText = 79;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  BOOL PreTranslateMessage(MSG* pMsg) override;

  virtual void OnMouseMove(UINT flags, CPoint point);
  // The tip's text for the cell under the cursor (at most kMaxTipText
  // characters); empty: no tip.
  virtual std::string OnToolNeedText();
  // The cell at the client point: item -1 unless the point is on a row.
  virtual void CellFromPoint(CPoint point, int* item, int* subItem) const;
  virtual std::string GetCellText(int item, int subItem) const;

  CToolTipCtrl& ToolTip() { return toolTip_; }
  int LastItem() const { return lastItem_; }
  int LastSubItem() const { return lastSubItem_; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void AttachTip();
  CToolTipCtrl toolTip_;
  // No cell yet: the first cell the mouse enters, whichever it is, gets its tip.
  int lastItem_ = -1;
  int lastSubItem_ = -1;
};
