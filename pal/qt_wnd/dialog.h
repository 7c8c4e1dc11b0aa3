#pragma once
// Dialogs. A dialog's window and controls are made from its template
// (DIALOGEX in the resource library): the caption, the style, the font and
// every control at its place, dialog units mapped to pixels through the
// template's font as the window system maps them (a quarter of the
// average character width across, an eighth of the character height
// down). The base OnInitDialog fills the combo boxes from the template's
// initialisation data and the controls from the members (UpdateData);
// OK reads and checks them back before it ends the dialog.
//
// DoModal makes the window (OnInitDialog runs), then runs the modal loop
// through runModal, which the product answers with a Qt modal loop and a
// test with its script. EndDialog ends the loop with a code. Enter clicks
// the default push button (IDOK when there is none), Esc sends IDCANCEL.
#include <string>

#include "pal/qt_wnd/wnd.h"

namespace pal {

namespace res {
struct DialogTemplate;
}

// The WS_, DS_ and control style bits named in a template's style text
// ("DS_CONTROL | WS_CHILD"; "NOT X" leaves X out), over the defaults given.
DWORD dialogStyleBits(const std::string& styleText, DWORD defaults = 0);
// The style a template statement gives its control (the kind's defaults,
// then the statement's own bits) and the control's window class.
struct TemplateControlClass {
  std::string className;  // "BUTTON", "STATIC", "EDIT", "msctls_trackbar32"...
  DWORD style = 0;
};
TemplateControlClass templateControlClass(const std::string& kind, const std::string& className,
                                          const std::string& styleText);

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
  // Dialog units to pixels in the dialog's font: x by a quarter of the
  // average character width, y by an eighth of the character height.
  void MapDialogRect(RECT* lpRect) const;
  // The base: the combo and list boxes get the template's initial entries,
  // the controls the members' values; TRUE lets the framework give the
  // focus to the first control that Tab reaches.
  virtual BOOL OnInitDialog();
  // Reads and checks the controls (UpdateData); the dialog ends with IDOK
  // only when they pass.
  virtual void OnOK();
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  void EndDialog(int nResult);
  // Whether the dialog's modal loop has been ended (EndDialog ran).
  bool ended() const { return ended_; }
  int result() const { return result_; }
  // The default push button's id (DM_GETDEFID): the template's
  // DEFPUSHBUTTON, else IDOK.
  UINT GetDefID() const { return defId_; }
  void SetDefID(UINT nID);
  // Gives the focus to the control (and makes a push button the default).
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void NextDlgCtrl();
  void PrevDlgCtrl();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

  // Framework internals: makes the dialog's window and its controls from
  // the template (hidden); false without a window. Property sheets size
  // themselves after their pages.
  bool createFromTemplate(CWnd* owner, bool modal);
  // The dialog-unit base of the template's font (average width, height).
  void dialogBaseUnits(int& baseX, int& baseY) const;

 protected:
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;
  // Called after the controls exist and before OnInitDialog (property
  // sheets make their pages here).
  virtual void onTemplateBuilt() {}

 private:
  void buildControls(const res::DialogTemplate& dialogTemplate);
  void runDialogInit();
  void focusFirstControl();
  bool ended_ = false;
  int result_ = IDCANCEL;
  UINT defId_ = IDOK;
  int baseX_ = 0;
  int baseY_ = 0;
  std::string fontFace_ = "MS Shell Dlg";
  int fontPoints_ = 8;
  DECLARE_MESSAGE_MAP()
};

class CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)
 public:
  using CDialog::CDialog;
};

}  // namespace pal
