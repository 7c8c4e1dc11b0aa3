#include "ui/controls/check_box_warning.h"

#include "pal/qt_wnd/button.h"
#include "pal/qt_wnd/resource_table.h"

IMPLEMENT_DYNAMIC(CCheckBoxWarning, CDialog)

BEGIN_MESSAGE_MAP(CCheckBoxWarning, CDialog)
  ON_COMMAND(IDYES, &CCheckBoxWarning::OnYes)
  ON_COMMAND(IDNO, &CCheckBoxWarning::OnNo)
END_MESSAGE_MAP()

namespace {
constexpr UINT kCaptionText = 112;
constexpr UINT kCheckLabelText = 20201;
constexpr UINT kOkText = 21834;

std::string stringResource(UINT id) {
  std::string text;
  (void)LoadStringResource(id, text);
  return text;
}
}  // namespace

CCheckBoxWarning::CCheckBoxWarning(CWnd* parent) : CDialog(IDD, parent) {
  m_caption = stringResource(kCaptionText);
  m_checkLabel = stringResource(kCheckLabelText);
}

BOOL CCheckBoxWarning::OnInitDialog() {
  CDialog::OnInitDialog();
  m_check = 0;
  SetWindowText(m_caption);
  if (CWnd* text = GetDlgItem(kMessageText)) text->SetWindowText(m_message);
  if (auto* box = dynamic_cast<CButton*>(GetDlgItem(kCheckBox))) {
    box->SetWindowText(m_checkLabel);
    box->SetCheck(BST_UNCHECKED);
  }
  if (m_okOnly) {
    if (CWnd* no = GetDlgItem(IDNO)) {
      no->ShowWindow(SW_HIDE);
      no->EnableWindow(FALSE);
    }
    if (CWnd* yes = GetDlgItem(IDYES)) yes->SetWindowText(stringResource(kOkText));
  }
  return TRUE;
}

void CCheckBoxWarning::readCheck() {
  if (auto* box = dynamic_cast<CButton*>(GetDlgItem(kCheckBox))) m_check = box->GetCheck() == BST_CHECKED ? 1 : 0;
}

void CCheckBoxWarning::OnYes() {
  readCheck();
  EndDialog(m_okOnly ? IDOK : IDYES);
}

void CCheckBoxWarning::OnNo() {
  readCheck();
  EndDialog(IDNO);
}
