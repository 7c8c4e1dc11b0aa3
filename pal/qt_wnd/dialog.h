#pragma once
// Dialogs. DoModal creates the dialog's window (OnInitDialog), then runs the
// modal loop through runModal, which the product answers with a Qt modal loop
// and a test with its script. EndDialog ends the loop with a code.
#include "pal/qt_wnd/wnd.h"

namespace pal {

// The WS_ and DS_ bits named in a template's style text ("DS_CONTROL |
// WS_CHILD"; "NOT X" leaves X out).
DWORD dialogStyleBits(const std::string& styleText);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  UINT m_nIDHelp = 0;
  UINT templateId() const { return m_nIDTemplate; }

  virtual INT_PTR DoModal();
  // A modeless dialog from the template: a child window of the parent when
  // the template's style has WS_CHILD, else a window owned by the parent
  // (the main window when none is given); OnInitDialog runs, and the dialog
  // shows when the template's style has WS_VISIBLE. False without the
  // template, or for a child dialog without a parent.
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  // Dialog units to pixels in the dialog font: x by a quarter of the
  // average character width, y by an eighth of the character height.
  void MapDialogRect(RECT* lpRect) const;
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  void EndDialog(int nResult);
  // Whether the dialog's modal loop has been ended (EndDialog ran).
  bool ended() const { return ended_; }
  int result() const { return result_; }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

 protected:
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

 private:
  bool ended_ = false;
  int result_ = IDCANCEL;
  DECLARE_MESSAGE_MAP()
};

class CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)
 public:
  using CDialog::CDialog;
};

}  // namespace pal
