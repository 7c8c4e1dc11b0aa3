#pragma once
// CDropListBox: a drop-down list with multiple selection. A read-out edit
// shows the chosen lines joined by commas; a small picture button drops the
// list below the edit; the list follows the mouse like a menu and also takes
// extended selections with Shift and Ctrl. CExtendListBox is the list.
#include <string>

#include "pal/qt_wnd/afx.h"

class CDropListBox;

class CExtendListBox : public CListBox {
  DECLARE_DYNAMIC(CExtendListBox)
 public:
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CDropListBox* owner);

 protected:
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CDropListBox* owner_ = nullptr;
};

class CDropListBox : public CWnd {
  DECLARE_DYNAMIC(CDropListBox)
 public:
  static constexpr UINT kEditId = 1651;
  static constexpr UINT kButtonId = 1652;
  static constexpr UINT kButtonBitmap = 274;
  static constexpr UINT kButtonPressedBitmap = 273;
  static constexpr UINT kAllString = 23430;

  ~CDropListBox() override;
  // Builds the edit, the button and the list at the point, width wide with
  // an edit height high; the point comes back as (width, edit height).
  virtual BOOL Create(POINT& point, CWnd* parent, int kind, UINT id, int width, int editHeight);
  virtual void SetDropHeight(int pixels) { dropHeight_ = pixels; }
  virtual int AddString(const std::string& text);
  virtual void SetItemData(int line, DWORD_PTR value);
  virtual DWORD_PTR GetItemData(int line);
  virtual void ApplyParentFont();
  // The selected lines' indexes, each followed by a blank; the edit shows
  // their texts joined by ","; an open list closes.
  virtual std::string UpdateText();
  // The same, each text cut to its first 5 characters and trimmed.
  virtual std::string UpdateShortText();
  virtual void SetEditText(const std::string& text);
  virtual void SelectLine(int line);
  // Empty when the "All" line is among the selected ones.
  virtual std::string GetSelectedIndexes();
  virtual std::string GetSelectedItemData();
  virtual std::string GetSelection(int* count);
  virtual void OnDropStateChanged(bool opening) { (void)opening; }
  virtual void SelectNone();
  virtual void SetReadOnly();
  // The edit's text; empty when it reads "All".
  virtual std::string GetEditText();
  virtual void FocusEdit();
  virtual UINT GetEditId() { return kEditId; }
  virtual UINT GetButtonId() { return kButtonId; }
  virtual void ToggleDrop();
  virtual bool IsDropped() { return dropped_; }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int Kind() const { return kind_; }
  int DropHeight() const { return dropHeight_; }
  CExtendListBox& List() { return list_; }
  CEdit& Edit() { return edit_; }
  CBitmapButton& Button() { return button_; }

 protected:
  void OnDropButton() { ToggleDrop(); }
  DECLARE_MESSAGE_MAP()

 private:
  std::string UpdateWith(bool shortTexts);
  CExtendListBox list_;
  CEdit edit_;
  CBitmapButton button_;
  HFONT font_;
  int kind_ = 0;
  int dropHeight_ = 100;
  bool dropped_ = false;
};
