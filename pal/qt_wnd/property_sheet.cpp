#include "pal/qt_wnd/property_sheet.h"

#include <utility>

namespace pal {

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

CPropertySheet::CPropertySheet(std::string caption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), caption_(std::move(caption)), active_(static_cast<int>(iSelectPage)) {}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (page != nullptr) pages_.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

BOOL CPropertySheet::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(caption_);
  if (active_ < 0 || active_ >= GetPageCount()) active_ = 0;
  for (CPropertyPage* page : pages_) {
    if (page->GetSafeHwnd() == nullptr) (void)page->Create(page->templateId(), this);
  }
  return TRUE;
}

}  // namespace pal
