#include "pal/qt_wnd/dialog.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QWindow>
#include <map>
#include <sstream>

#include "pal/qt_wnd/app.h"
#include "pal/qt_wnd/modal.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/resources/resource_chain.h"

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

DWORD dialogStyleBits(const std::string& styleText) {
  static const std::map<std::string, DWORD> bits = {
      {"WS_POPUP", WS_POPUP},     {"WS_CHILD", WS_CHILD},       {"WS_VISIBLE", WS_VISIBLE},
      {"WS_DISABLED", WS_DISABLED}, {"WS_CAPTION", WS_CAPTION}, {"WS_SYSMENU", WS_SYSMENU},
      {"WS_BORDER", WS_BORDER},   {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
      {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"DS_CONTROL", DS_CONTROL}};
  DWORD style = 0;
  std::istringstream words(styleText);
  std::string word;
  bool negate = false;
  while (words >> word) {
    if (word == "|") continue;
    if (word == "NOT") {
      negate = true;
      continue;
    }
    const auto it = bits.find(word);
    if (it != bits.end()) style = negate ? style & ~it->second : style | it->second;
    negate = false;
  }
  return style;
}

void CDialog::MapDialogRect(RECT* lpRect) const {
  if (lpRect == nullptr) return;
  const QFontMetrics metrics(QApplication::font());
  const int baseX = std::max(1, metrics.averageCharWidth());
  const int baseY = std::max(1, metrics.height());
  lpRect->left = lpRect->left * baseX / 4;
  lpRect->right = lpRect->right * baseX / 4;
  lpRect->top = lpRect->top * baseY / 8;
  lpRect->bottom = lpRect->bottom * baseY / 8;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  const res::DialogTemplate* dialogTemplate = res::findDialog(nIDTemplate);
  if (dialogTemplate == nullptr || m_hWnd != nullptr) return FALSE;
  m_nIDTemplate = nIDTemplate;
  m_pParentWnd = pParentWnd;
  const DWORD style = dialogStyleBits(dialogTemplate->style);
  CWnd* parent = pParentWnd;
  if (style & WS_CHILD) {
    if (parent == nullptr) return FALSE;
  } else if (parent == nullptr) {
    parent = AfxGetMainWnd();
  }
  CRect rect(dialogTemplate->x, dialogTemplate->y, dialogTemplate->x + dialogTemplate->w,
             dialogTemplate->y + dialogTemplate->h);
  MapDialogRect(&rect);
  if (!CreateEx(0, nullptr, dialogTemplate->caption.c_str(), style & ~WS_VISIBLE, rect, parent, 0)) return FALSE;
  OnInitDialog();
  if (m_hWnd == nullptr) return FALSE;
  if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
  return TRUE;
}

void CDialog::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  // A child dialog is a plain child window of its parent.
  if (static_cast<DWORD>(cs.style) & WS_CHILD) {
    CWnd::createNativeWindow(cs, parent);
    return;
  }
  QWidget* owner = parent && parent->impl() ? parent->impl()->widget.data() : nullptr;
  // Not a Qt child of its owner, which a modal loop disables while the
  // dialog runs (Qt would disable the dialog with it); it stays above the
  // owner's window.
  auto* w = new Forwarding<QDialog>(this, nullptr);
  if (owner != nullptr) {
    (void)owner->window()->winId();
    (void)w->winId();
    if (w->windowHandle() != nullptr) w->windowHandle()->setTransientParent(owner->window()->windowHandle());
  }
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
