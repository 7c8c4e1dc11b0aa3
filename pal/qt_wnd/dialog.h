#pragma once
// Dialogs. DoModal creates the dialog's window (OnInitDialog), then runs the
// modal loop through runModal, which the product answers with a Qt modal loop
// and a test with its script. EndDialog ends the loop with a code.
#include "pal/qt_wnd/wnd.h"

namespace pal {

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  UINT m_nIDHelp = 0;
  UINT templateId() const { return m_nIDTemplate; }

  virtual INT_PTR DoModal();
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
