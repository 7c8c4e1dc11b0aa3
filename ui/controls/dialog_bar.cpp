#include "ui/controls/dialog_bar.h"

IMPLEMENT_DYNAMIC(CTrvxDialogBar, CDockablePane)
IMPLEMENT_DYNAMIC(CControlsWindow, CDialog)

CTrvxDialogBar::~CTrvxDialogBar() {
  if (fontPane_ && IsWindow(fontPane_->m_hWnd)) fontPane_->DestroyWindow();
}

void CTrvxDialogBar::InitFonts() {
  if (fontPane_ || m_hWnd == nullptr) return;
  auto pane = std::make_unique<CDialog>(kControlsTemplateId);
  if (!pane->Create(kControlsTemplateId, this)) return;
  pane->MoveWindow(0, 0, 10, 10);
  pane->ShowWindow(SW_HIDE);
  fontPane_ = std::move(pane);
}

int CControlsWindow::CreatePane(CWnd* parent, int x) {
  if (parent == nullptr) return 1;
  CRect rect;
  parent->GetClientRect(&rect);
  rect.left = x;
  if (!Create(kControlsTemplateId, parent)) return 0;
  MoveWindow(rect, TRUE);
  const int width = CreateControls();
  if (width > 0) MoveWindow(rect.left, rect.top, width, rect.Height(), TRUE);
  return width;
}
