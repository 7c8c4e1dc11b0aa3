#include "ui/controls/check_box_warning.h"

#include <algorithm>

#include "pal/qt_wnd/button.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/qt_wnd/text_extent.h"

IMPLEMENT_DYNAMIC(CCheckBoxWarning, CDialog)

BEGIN_MESSAGE_MAP(CCheckBoxWarning, CDialog)
  ON_COMMAND(IDYES, &CCheckBoxWarning::OnYes)
  ON_COMMAND(IDNO, &CCheckBoxWarning::OnNo)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CEnterEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {
constexpr int kWidestLine = 350;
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
  layOut();
  return TRUE;
}

CheckBoxWarningLayout LayoutCheckBoxWarning(CPoint textOrigin, int lineCount, int longestWidth, int lineHeight,
                                            int labelWidth, int checkHeight, CSize button, bool okOnly) {
  CheckBoxWarningLayout layout;
  int width = longestWidth;
  if (lineCount == 1 && width > kWidestLine) {
    lineCount = width / kWidestLine + 2;
    width = kWidestLine;
  }
  layout.text = CRect(textOrigin.x, textOrigin.y, textOrigin.x + width, textOrigin.y + lineCount * lineHeight);
  const int checkTop = layout.text.bottom + 10;
  layout.checkBox = CRect(textOrigin.x, checkTop, textOrigin.x + labelWidth + 30, checkTop + checkHeight);
  const int row = okOnly ? button.cx : 2 * button.cx;
  const int content = std::max(layout.text.Width(), layout.checkBox.Width());
  const bool byButtons = content + 20 < row + 26;
  layout.dialogWidth = byButtons ? row + 46 : content + 40;
  const int left = byButtons ? 10 : (content + 14 - row) / 2;
  const int top = layout.checkBox.bottom + 10;
  layout.yes = CRect(left, top, left + button.cx, top + button.cy);
  layout.no = CRect(layout.yes.right + 6, top, layout.yes.right + 6 + button.cx, top + button.cy);
  layout.dialogHeight = layout.checkBox.bottom + button.cy + 60;
  return layout;
}

void CCheckBoxWarning::layOut() {
  CWnd* text = GetDlgItem(kMessageText);
  CWnd* box = GetDlgItem(kCheckBox);
  CWnd* yes = GetDlgItem(IDYES);
  if (text == nullptr || box == nullptr || yes == nullptr) return;
  int lines = 0;
  int longest = 0;
  int lineHeight = 0;
  size_t start = 0;
  while (true) {
    const size_t end = m_message.find('\n', start);
    const SIZE extent = windowTextExtent(text, m_message.substr(start, end == std::string::npos ? end : end - start));
    longest = std::max(longest, static_cast<int>(extent.cx));
    lineHeight = std::max(lineHeight, static_cast<int>(extent.cy));
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  CRect textRect, boxRect, yesRect, dialog;
  text->GetWindowRect(&textRect);
  ScreenToClient(&textRect);
  box->GetWindowRect(&boxRect);
  yes->GetWindowRect(&yesRect);
  const CheckBoxWarningLayout layout =
      LayoutCheckBoxWarning(textRect.TopLeft(), lines, longest, lineHeight,
                            static_cast<int>(windowTextExtent(box, m_checkLabel).cx), boxRect.Height(),
                            CSize(yesRect.Width(), yesRect.Height()), m_okOnly);
  text->MoveWindow(layout.text, TRUE);
  box->MoveWindow(layout.checkBox, TRUE);
  yes->MoveWindow(layout.yes, TRUE);
  if (CWnd* no = GetDlgItem(IDNO); no != nullptr && !m_okOnly) no->MoveWindow(layout.no, TRUE);
  GetWindowRect(&dialog);
  CRect client;
  GetClientRect(&client);
  // The sizes are of the client area; the frame keeps its own.
  MoveWindow(dialog.left, dialog.top, layout.dialogWidth + dialog.Width() - client.Width(),
             layout.dialogHeight + dialog.Height() - client.Height(), TRUE);
}

LRESULT CEnterEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | CEdit::DefWindowProc(message, wParam, lParam);
  return CEdit::DefWindowProc(message, wParam, lParam);
}

void CEnterEdit::OnChar(UINT ch, UINT, UINT) {
  if (ch != VK_RETURN && ch != VK_TAB) {
    Default();
    return;
  }
  if (CWnd* parent = GetParent()) parent->SendMessage(kEnterEditKey, GetDlgCtrlID(), ch == VK_TAB ? 1 : 0);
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
