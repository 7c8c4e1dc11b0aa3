#pragma once
// CCheckBoxWarning: a modal question (Yes and No) or notice (one OK button)
// whose text the caller sets, with a check box by which the user asks not to
// be warned again. The caller stores the check state where it keeps that
// choice. User-interface thread only.
#include <cstdint>
#include <string>

#include "pal/qt_wnd/afx.h"

// The layout of the box for its message, in client pixels: the message's
// longest line w wide and each line h high, the check box's label width and
// height, the Yes button's size.
struct CheckBoxWarningLayout {
  CRect text, checkBox, yes, no;
  int dialogWidth = 0, dialogHeight = 0;
};
CheckBoxWarningLayout LayoutCheckBoxWarning(CPoint textOrigin, int lineCount, int longestWidth, int lineHeight,
                                            int labelWidth, int checkHeight, CSize button, bool okOnly);

class CCheckBoxWarning : public CDialog {
  DECLARE_DYNAMIC(CCheckBoxWarning)
 public:
  static constexpr UINT IDD = 12497;
  static constexpr UINT kMessageText = 6072;
  static constexpr UINT kCheckBox = 2456;
  explicit CCheckBoxWarning(CWnd* parent = nullptr);

  // The caption (string 112), the check box's label (string 20201) and the
  // message into their controls; in OK-only mode the No button goes and the
  // Yes button reads string 21834. The check box starts clear.
  BOOL OnInitDialog() override;
  // Yes (6): 1 in OK-only mode, else 6; No (7): 7. Both read the check box.
  void OnYes();
  void OnNo();

  std::string m_message;
  bool m_okOnly = false;
  // Whether the do-not-warn-again box was ticked.
  int32_t m_check = 0;
  // The texts the dialog shows once initialised.
  std::string m_caption;
  std::string m_checkLabel;

 private:
  void readCheck();
  void layOut();
  DECLARE_MESSAGE_MAP()
};

// An edit that tells its parent of Enter and Tab (message 1125, wParam the
// control id, lParam 0 for Enter and 1 for Tab) instead of the dialog
// acting on them.
inline constexpr UINT kEnterEditKey = WM_USER + 101;
class CEnterEdit : public CEdit {
 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnChar(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};
