#pragma once
// The edit, combo box, list box, scroll bar, slider, up-down button and
// progress bar controls. Each is a child window whose Qt widget keeps the
// control's contents; a change the user makes reaches the parent as the
// control's notification (WM_COMMAND with EN_CHANGE, CBN_SELCHANGE,
// LBN_SELCHANGE..., or WM_HSCROLL / WM_VSCROLL for the scrolling kinds),
// changes the program makes tell nothing, as on the window system, except
// an edit's text (EN_CHANGE).
#include <string>
#include <vector>

#include "pal/qt_wnd/control_defs.h"
#include "pal/qt_wnd/wnd.h"

namespace pal {

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  void GetSel(int& nStartChar, int& nEndChar) const;
  void ReplaceSel(const std::string& text, BOOL bCanUndo = FALSE);
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  void SetLimitText(UINT nMax);
  UINT GetLimitText() const { return limit_; }
  int GetLineCount() const;

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  void showWindowText(const std::string& text) override;
  std::string shownWindowText() const override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // A class that handles the keys itself gets them as messages only; the
  // default handling of those messages then does the typing.
  bool takesKeysItself() const;
  UINT limit_ = 0;
  bool settingText_ = false;
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // The index of the new entry (in the sorted place with CBS_SORT).
  int AddString(const std::string& text);
  int InsertString(int nIndex, const std::string& text);
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  // CB_ERR for an index out of range (the selection is then cleared for -1).
  int SetCurSel(int nSelect);
  int GetLBText(int nIndex, std::string& text) const;
  std::string GetLBText(int nIndex) const;
  int GetLBTextLen(int nIndex) const;
  // The first entry from nIndexStart + 1 on (wrapping) that equals the text
  // (any case), CB_ERR for none.
  int FindStringExact(int nIndexStart, const std::string& text) const;
  // The first entry that begins with the text (any case), CB_ERR for none.
  int FindString(int nStartAfter, const std::string& text) const;
  // Selects the first entry that begins with the text; its index or CB_ERR.
  int SelectString(int nStartAfter, const std::string& text);
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  DWORD_PTR GetItemData(int nIndex) const;
  void ShowDropDown(BOOL bShowIt = TRUE);
  BOOL GetDroppedState() const;
  // Selects the characters start..end-1 of an editable box's text (end -1
  // or past the text: to its end); FALSE for a box without an edit.
  BOOL SetEditSel(int nStartChar, int nEndChar);
  // The user's choice of an entry, as the window system reports it.
  void chooseEntry(int index);

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  void showWindowText(const std::string& text) override;
  std::string shownWindowText() const override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int sortedPlace(const std::string& text) const;
  bool programChange_ = false;
};

struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int AddString(const std::string& text);
  int InsertString(int nIndex, const std::string& text);
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetCount() const;
  // The selected entry of a single-selection list, LB_ERR for none.
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  int GetText(int nIndex, std::string& text) const;
  std::string GetText(int nIndex) const;
  int GetTextLen(int nIndex) const;
  // Multiple selection: whether an entry is selected, selecting one, the
  // selected entries.
  int GetSel(int nIndex) const;
  int SetSel(int nIndex, BOOL bSelect = TRUE);
  int GetSelCount() const;
  int GetSelItems(int nMaxItems, int* rgIndex) const;
  std::vector<int> selectedItems() const;
  int FindStringExact(int nIndexStart, const std::string& text) const;
  int FindString(int nStartAfter, const std::string& text) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  DWORD_PTR GetItemData(int nIndex) const;
  int GetTopIndex() const;
  int SetTopIndex(int nIndex);
  // The user's choice of an entry (a click on it): selection and LBN_SELCHANGE.
  void chooseEntry(int index);

  // Owner-drawn lists (owner_draw.cpp): the object draws and measures each
  // line; a line's height and its rectangle in client coordinates (LB_ERR
  // for no such line), the line at a client point (-1 for none), and the
  // line drawn again.
  virtual void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct);
  virtual void MeasureItem(MEASUREITEMSTRUCT* lpMeasureItemStruct);
  int GetItemHeight(int nIndex) const;
  int GetItemRect(int nIndex, RECT* lpRect) const;
  int lineAt(POINT point) const;
  void redrawLine(int index);
  bool ownerDrawn() const;

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int sortedPlace(const std::string& text) const;
  bool multiple() const;
  void measureLine(int index);
  void moveSelectionByKey(UINT key);
  bool programChange_ = false;
  int fixedHeight_ = -1;
};

// Range, page and position of a scroll bar (SCROLLINFO).
inline constexpr UINT SIF_RANGE = 0x1;
inline constexpr UINT SIF_PAGE = 0x2;
inline constexpr UINT SIF_POS = 0x4;
inline constexpr UINT SIF_TRACKPOS = 0x10;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

// A scroll bar control (SBS_HORZ or SBS_VERT) or a size grip (SBS_SIZEGRIP).
// The user's scrolling reaches the parent as WM_HSCROLL / WM_VSCROLL with
// the request and the bar's handle; the position moves only when the
// program sets it.
class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetScrollPos() const;
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  void GetScrollRange(int* lpMinPos, int* lpMaxPos) const;
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  BOOL SetScrollInfo(const SCROLLINFO* info, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(SCROLLINFO* info, UINT nMask = SIF_ALL) const;
  // A request as the user makes it (SB_LINEDOWN, SB_THUMBTRACK with a position...).
  void scrollRequest(UINT code, int position = 0);

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

 private:
  bool vertical() const;
};

// The slider (track bar): a position in a range, moved by the user (the
// parent hears WM_HSCROLL / WM_VSCROLL with TB_ requests).
class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetPos() const;
  void SetPos(int nPos);
  void GetRange(int& nMin, int& nMax) const;
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetTicFreq(int nFreq);
  void SetPageSize(int nSize);
  void SetLineSize(int nSize);
  // The marked range of the track (TBS_ENABLESELRANGE); both 0 when cleared.
  void SetSelection(int nMin, int nMax);
  void ClearSel(BOOL bRedraw = FALSE);
  void GetSelection(int& nMin, int& nMax) const;
  // A position as the user drags it there.
  void userMoveTo(int position);

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

 private:
  bool programChange_ = false;
  int selectionMin_ = 0;
  int selectionMax_ = 0;
};

// The up-down button beside an edit (its buddy): a click steps the position
// within the range; with UDS_SETBUDDYINT the buddy shows the position.
class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetRange(int nLower, int nUpper);
  void SetRange32(int nLower, int nUpper) { SetRange(nLower, nUpper); }
  void GetRange(int& lower, int& upper) const;
  int SetPos(int nPos);
  int GetPos() const;
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
  // A click on the up (+1) or down (-1) arrow.
  void step(int direction);

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  void takeStateFrom(CWnd& previous) override;

 private:
  int lower_ = 100;
  int upper_ = 0;
  int pos_ = 0;
  HWND buddy_ = nullptr;
};

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
  void SetRange32(int nLower, int nUpper);
  void GetRange(int& nLower, int& nUpper) const;
  int SetPos(int nPos);
  int GetPos() const;
  int OffsetPos(int nPos);
  int SetStep(int nStep);
  int StepIt();

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  void takeStateFrom(CWnd& previous) override;

 private:
  int step_ = 10;
};

}  // namespace pal
