#include "ui/controls/dialog_bar.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CTrvxDialogBar, CDockablePane)
IMPLEMENT_DYNAMIC(CControlsWindow, CDialog)

BEGIN_MESSAGE_MAP(CTrvxDialogBar, CDockablePane)
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

namespace {

inline constexpr UINT kVirtualKeyDelete = 0x2E;

ControlsKeyTranslator& controlsKeyTranslator() {
  static ControlsKeyTranslator installed = nullptr;
  return installed;
}

// Whether the window's class is the keypad host or derives from it.
bool isKeypadHost(const CWnd* window) {
  for (const CRuntimeClass* c = window->GetRuntimeClass(); c != nullptr;
       c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
    if (std::strcmp(c->m_lpszClassName, "CButtonWnd") == 0) return true;
  return false;
}

}  // namespace

bool IsFieldEditKey(UINT virtualKey, bool ctrlDown) {
  if (virtualKey == kVirtualKeyDelete) return true;
  if (ctrlDown) return false;
  return (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z');
}

CTrvxDialogBar::~CTrvxDialogBar() {
  if (fontPane_ && IsWindow(fontPane_->m_hWnd)) fontPane_->DestroyWindow();
}

void CTrvxDialogBar::UseMenuBarColour() {
  if (m_hWnd != nullptr) SetBackgroundColor(GetSysColor(COLOR_MENUBAR));
}

void CTrvxDialogBar::InitFonts() {
  if (m_hWnd == nullptr || fontPane_) return;
  UseMenuBarColour();
  auto pane = std::make_unique<CDialog>(kControlsTemplateId);
  if (!pane->Create(kControlsTemplateId, this)) return;
  pane->MoveWindow(0, 0, 10, 10);
  pane->ShowWindow(SW_HIDE);
  fontPane_ = std::move(pane);
  const HFONT font = fontPane_->GetFont();
  SetFont(font, TRUE);
  if (font) {
    LOGFONTW semibold = font->logFont;
    semibold.lfWeight = FW_SEMIBOLD;
    semibold_ = CreateFontIndirectW(&semibold);
  }
}

BOOL CTrvxDialogBar::CanAcceptPane(const CBasePane* pBar) const {
  return pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CDockablePane)) && (IsDocked() || IsFloating()) ? TRUE
                                                                                                        : FALSE;
}

BOOL CTrvxDialogBar::PreTranslateMessage(MSG* pMsg) {
  CWnd* host = nullptr;
  for (CWnd* child = GetWindow(GW_CHILD); child != nullptr && host == nullptr; child = child->GetWindow(GW_HWNDNEXT))
    if (isKeypadHost(child)) host = child;
  if (host != nullptr && pMsg->message == WM_KEYDOWN &&
      IsFieldEditKey(static_cast<UINT>(pMsg->wParam), (GetKeyState(VK_CONTROL) & 0x8000) != 0))
    return PreTranslateInput(pMsg);
  return CDockablePane::PreTranslateMessage(pMsg);
}

void CTrvxDialogBar::OnSysColorChange() {
  Default();
  UseMenuBarColour();
}

void SetControlsKeyTranslator(ControlsKeyTranslator translator) { controlsKeyTranslator() = translator; }

BOOL CControlsWindow::PreTranslateMessage(MSG* pMsg) {
  if (ControlsKeyTranslator translate = controlsKeyTranslator(); translate != nullptr && translate(this, pMsg))
    return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

int CControlsWindow::CreatePane(CWnd* parent, int x) {
  if (parent == nullptr) return 1;
  // A pane in the dialog bar takes the bar's fonts: they are made now if not yet.
  if (auto* bar = dynamic_cast<CTrvxDialogBar*>(parent)) bar->InitFonts();
  CRect rect;
  parent->GetClientRect(&rect);
  rect.left = x;
  if (!Create(kControlsTemplateId, parent)) return 0;
  MoveWindow(rect, TRUE);
  const int width = CreateControls();
  if (width > 0) MoveWindow(rect.left, rect.top, width, rect.Height(), TRUE);
  return width;
}
