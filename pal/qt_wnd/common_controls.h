#pragma once
// The list view, tree view, tab, rich edit and tool-tip controls. The list,
// tree and tab controls tell their parent of the user's choices through
// WM_NOTIFY (LVN_ITEMCHANGED, NM_DBLCLK, TVN_SELCHANGED, TCN_SELCHANGE); a
// tool-tip control shows its tools' texts when the pointer rests on them.
#include <cstdint>
#include <string>
#include <vector>

#include "pal/gdi/icons.h"
#include "pal/qt_wnd/control_defs.h"
#include "pal/qt_wnd/wnd.h"

namespace pal {

// Where a point lies in a list view (SubItemHitTest).
inline constexpr UINT LVHT_NOWHERE = 0x1;
inline constexpr UINT LVHT_ONITEMLABEL = 0x4;
struct LVHITTESTINFO {
  POINT pt{0, 0};  // client coordinates
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = -1;
};

// A list view in report form: columns, rows of texts, selection by row.
class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int InsertColumn(int nCol, const std::string& heading, int nFormat = 0, int nWidth = -1);
  int GetColumnCount() const;
  BOOL DeleteColumn(int nCol);
  int InsertItem(int nItem, const std::string& text);
  BOOL SetItemText(int nItem, int nSubItem, const std::string& text);
  std::string GetItemText(int nItem, int nSubItem) const;
  int GetItemCount() const;
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  // The next row after nItem (-1: from the start) with the state (LVNI_SELECTED), -1 for none.
  int GetNextItem(int nItem, int nFlags) const;
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  UINT GetItemState(int nItem, UINT nMask) const;
  int GetSelectedCount() const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  BOOL SetColumnWidth(int nCol, int cx);
  int GetColumnWidth(int nCol) const;
  // The row and column at the point (client coordinates): both -1 and
  // LVHT_NOWHERE outside the rows, else LVHT_ONITEMLABEL. Answers the row.
  int SubItemHitTest(LVHITTESTINFO* info) const;
  // The point's row, -1 for none.
  int HitTest(POINT point, UINT* flags = nullptr) const;
  // LVS_EX_ bits: grid lines, full-row selection (always, here).
  DWORD SetExtendedStyle(DWORD dwNewStyle);
  DWORD GetExtendedStyle() const { return extendedStyle_; }
  // A row drawn on a background of its own (what a custom-draw handler
  // gives its item); CLR_DEFAULT goes back to the list's own. The row's
  // background, CLR_DEFAULT when it has none of its own.
  BOOL SetItemBkColor(int nItem, COLORREF colour);
  COLORREF GetItemBkColor(int nItem) const;

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

 private:
  bool programChange_ = false;
  DWORD extendedStyle_ = 0;
};

// Items of a tree view: opaque handles that stay valid while the item lives.
struct TREEITEM__;
using HTREEITEM = TREEITEM__*;
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline constexpr UINT TVE_COLLAPSE = 0x1;
inline constexpr UINT TVE_EXPAND = 0x2;
inline constexpr UINT TVE_TOGGLE = 0x3;

class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  HTREEITEM InsertItem(const std::string& text, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  BOOL DeleteItem(HTREEITEM hItem);
  BOOL DeleteAllItems();
  std::string GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, const std::string& text);
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;
  HTREEITEM GetChildItem(HTREEITEM hItem) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetSelectedItem() const;
  BOOL SelectItem(HTREEITEM hItem);
  BOOL Expand(HTREEITEM hItem, UINT nCode);
  BOOL ItemHasChildren(HTREEITEM hItem) const;
  UINT GetCount() const;
  BOOL GetCheck(HTREEITEM hItem) const;
  BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
  BOOL IsExpanded(HTREEITEM hItem) const;
  BOOL EnsureVisible(HTREEITEM hItem);
  BOOL SetItemBold(HTREEITEM hItem, BOOL bold);
  BOOL IsItemBold(HTREEITEM hItem) const;
  // The tree's pictures (its image list), and an item's picture by its index
  // there (-1: none). An index outside the list shows no picture.
  void SetImageList(const std::vector<HICON>& icons);
  int GetImageCount() const { return static_cast<int>(images_.size()); }
  BOOL SetItemImage(HTREEITEM hItem, int nImage);
  int GetItemImage(HTREEITEM hItem) const;
  // Redraw switched off holds back the painting of the tree until it is
  // switched on again.
  void EnableRedraw(BOOL enable);

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

 private:
  bool programChange_ = false;
  std::vector<HICON> images_;
};

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int InsertItem(int nItem, const std::string& text);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  int GetCurSel() const;
  int SetCurSel(int nItem);
  // The area below the tabs where the pages lie (client coordinates).
  void AdjustRect(BOOL bLarger, RECT* lpRect) const;

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

 private:
  bool programChange_ = false;
};

// A rich edit: multi-line text; EN_CHANGE as for an edit.
class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetSel(long nStartChar, long nEndChar);
  void ReplaceSel(const std::string& text, BOOL bCanUndo = FALSE);
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  int GetLineCount() const;

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  void showWindowText(const std::string& text) override;
  std::string shownWindowText() const override;
};

// A tool-tip control: a hidden window whose tools are other windows with a
// text each. While active, resting the pointer on a tool shows its text.
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;
inline constexpr UINT TTDT_AUTOPOP = 2;
inline constexpr UINT TTDT_INITIAL = 3;
class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)
 public:
  ~CToolTipCtrl() override;
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  void Activate(BOOL bActivate);
  BOOL IsActive() const { return active_; }
  // The whole window is the tool (nIDTool is kept for UpdateTipText).
  BOOL AddTool(CWnd* pWnd, const std::string& text, const RECT* lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void UpdateTipText(const std::string& text, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  // The text of the tool, empty when it is not a tool.
  std::string GetText(CWnd* pWnd) const;
  int GetToolCount() const { return static_cast<int>(tools_.size()); }
  // Mouse messages of the tools (shown by the platform: nothing to do).
  void RelayEvent(MSG* pMsg) { (void)pMsg; }
  int SetMaxTipWidth(int iWidth);
  int GetMaxTipWidth() const { return maxWidth_; }
  void SetDelayTime(UINT nDelay) { delay_ = nDelay; }
  void SetDelayTime(DWORD dwDuration, int iTime) {
    if (dwDuration == TTDT_INITIAL) delay_ = static_cast<UINT>(iTime);
    if (dwDuration == TTDT_AUTOPOP) showTime_ = iTime;
  }
  UINT GetDelayTime() const { return delay_; }
  // How long a tip stays up (ms; -1: as long as the pointer rests).
  int GetShowTime() const { return showTime_; }

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

 protected:
  // A tool-tip kind that shows formatted texts: the text as the markup
  // the tool's widget shows (true), or false to show the text as it is.
  virtual bool tipMarkup(const std::string& text, std::string& markup) const {
    (void)text;
    (void)markup;
    return false;
  }

 private:
  struct Tool {
    HWND window = nullptr;
    std::string text;
  };
  void apply(const Tool& tool) const;
  std::vector<Tool> tools_;
  bool active_ = true;
  int maxWidth_ = -1;
  UINT delay_ = 500;
  int showTime_ = -1;
};

}  // namespace pal
