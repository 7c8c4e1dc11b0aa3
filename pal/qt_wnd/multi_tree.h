#pragma once
// A tree control in which several items carry the selected state at once.
// The control draws the selected items highlighted; which items are
// selected is the owner's business: a plain click selects the item alone,
// Ctrl+click toggles it (Shift+click too when Shift acts as Ctrl, else it
// selects the range from the anchor), and a click on an item already
// selected is decided when the button is released. The mouse, key,
// expansion and info-tip events reach virtual handlers that a derived tree
// overrides, calling the base's for the default behaviour.
#include <cstddef>
#include <string>

#include "pal/qt_wnd/afx.h"

inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_DROPHILITED = 0x0008;
inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEM = 0x0046;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
inline constexpr DWORD TVS_INFOTIP = 0x0800;

class CMultiTreeCtrl : public CTreeCtrl {
  DECLARE_DYNAMIC(CMultiTreeCtrl)
 public:
  BOOL SetItemSelected(HTREEITEM item, BOOL selected);
  BOOL IsItemSelected(HTREEITEM item) const;
  // The focus item (the caret); null: none.
  HTREEITEM GetCaretItem() const;
  void SetCaretItem(HTREEITEM item);
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
  HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
  // The item under a client point and where on it (TVHT_...).
  HTREEITEM HitTest(CPoint point, UINT* flags) const;
  // The item's rectangle in client coordinates (its text only, or the row).
  BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const;
  // The item always shows an expand button, children or not.
  void SetItemAlwaysExpandable(HTREEITEM item);
  // How an item is drawn over the control's own highlight: a background
  // (CLR_INVALID: the control's), a text colour (CLR_INVALID: the
  // control's) and italic text.
  void SetItemLook(HTREEITEM item, COLORREF background, COLORREF text, bool italic);
  void DeselectAllItems();

  // Shift acts as Ctrl: Shift+click toggles one item and never selects a range.
  void SetShiftActsAsCtrl(bool on) { shiftAsCtrl_ = on; }
  // The base's click selection with the given keys.
  void SelectWithKeys(HTREEITEM item, UINT keyFlags);

  // Event handlers; the base implements the click selection and the
  // caret keys.
  virtual void OnTreeLButtonDown(UINT keyFlags, CPoint point);
  virtual void OnTreeLButtonUp(UINT keyFlags, CPoint point);
  virtual void OnTreeRButtonDown(UINT /*keyFlags*/, CPoint /*point*/) {}
  // Answers false to leave the key to the control.
  virtual bool OnTreeKeyDown(UINT key, UINT keyFlags);
  // After the control has expanded or collapsed an item (the action).
  virtual void OnTreeItemExpanded(HTREEITEM /*item*/, UINT /*action*/) {}
  // The item's tip text for a buffer of that many characters; empty: none.
  virtual std::string GetInfoTip(HTREEITEM /*item*/, std::size_t /*bufferLength*/) { return {}; }
  // The control took (true) or lost the keyboard focus.
  virtual void OnTreeFocusChanged(bool /*focused*/) {}
  // Painting over the control's own drawing ends here.
  virtual void AfterPaint() {}

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

 protected:
  HTREEITEM clickedItem_ = nullptr;
  HTREEITEM anchor_ = nullptr;
  bool pendingClick_ = false;
  bool shiftAsCtrl_ = false;
};
