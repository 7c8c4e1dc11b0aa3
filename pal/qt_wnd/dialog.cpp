#include "pal/qt_wnd/dialog.h"

#include <QDialog>

#include "pal/qt_wnd/app.h"
#include "pal/qt_wnd/modal.h"
#include "pal/qt_wnd/qt_impl.h"

namespace pal {

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

void CDialog::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  (void)cs;
  QWidget* owner = parent && parent->impl() ? parent->impl()->widget.data() : nullptr;
  auto* w = new Forwarding<QDialog>(this, owner ? owner->window() : nullptr);
  w->setFocusPolicy(Qt::StrongFocus);
  m_impl->widget = w;
  m_impl->client = w;
}

// Closing a dialog cancels it.
LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    OnCancel();
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

INT_PTR CDialog::DoModal() {
  ended_ = false;
  result_ = IDCANCEL;
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  if (!CreateEx(0, nullptr, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(), parent, 0)) return -1;
  OnInitDialog();
  if (m_hWnd == nullptr) return -1;
  bool disableParent = parent != nullptr && IsWindow(parent->m_hWnd) && parent->IsWindowEnabled();
  if (disableParent) parent->EnableWindow(FALSE);
  ModalRequest request;
  request.kind = ModalKind::Dialog;
  request.templateId = m_nIDTemplate;
  request.className = GetRuntimeClass()->m_lpszClassName;
  request.dialog = this;
  INT_PTR answer = ended_ ? result_ : runModal(request);
  INT_PTR result = ended_ ? result_ : answer;
  if (disableParent && IsWindow(parent->m_hWnd)) parent->EnableWindow(TRUE);
  if (IsWindow(m_hWnd)) destroyWindowNoDelete(this);
  return result;
}

void CDialog::EndDialog(int nResult) {
  ended_ = true;
  result_ = nResult;
  if (m_impl && m_impl->modalLoop) m_impl->modalLoop->quit();
}

// Enter and Esc end the dialog (OK and Cancel) unless the focus window wants
// every key itself (WM_GETDLGCODE).
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE)) return FALSE;
  CWnd* focus = CWnd::FromHandle(pMsg->hwnd);
  if (focus != nullptr && focus != this && (focus->SendMessage(WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg)) & DLGC_WANTALLKEYS)) {
    return FALSE;
  }
  SendMessage(WM_COMMAND, pMsg->wParam == VK_RETURN ? IDOK : IDCANCEL, 0);
  return TRUE;
}

// The platform's modal loop for a dialog: its window shows until EndDialog.
INT_PTR runPlatformDialogLoop(CDialog* dialog) {
  if (dialog == nullptr || dialog->impl() == nullptr || dialog->ended()) return dialog ? dialog->result() : IDCANCEL;
  QEventLoop loop;
  dialog->impl()->modalLoop = &loop;
  dialog->ShowWindow(SW_SHOW);
  loop.exec();
  if (dialog->impl() != nullptr) dialog->impl()->modalLoop = nullptr;
  return dialog->result();
}

}  // namespace pal
