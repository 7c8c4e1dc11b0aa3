/*
 * Runs a dialog around pages that the caller owns. OnInitDialog makes the missing page windows,
 * one tab per page and the buttons, then layout sizes them and SetActivePage shows the starting
 * page. The index active_ counts in pages_ and in the tabs alike, so both must keep the same
 * order. Leaving a page, Apply and OK all first ask the active page's OnKillActive, and a refusal
 * stops the action.
 */
#include "pal/qt_wnd/property_sheet.h"

#include <algorithm>
#include <utility>

#include "pal/qt_wnd/button.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/resources/resource_chain.h"

namespace pal {

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
  ON_COMMAND(ID_APPLY_NOW, &CPropertySheet::OnApplyNow)
  ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, &CPropertySheet::OnTabChanged)
END_MESSAGE_MAP()

namespace {
// The sheet's margins and buttons in dialog units.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 6;
}  // namespace

CPropertySheet::CPropertySheet(std::string caption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), caption_(std::move(caption)), active_(static_cast<int>(iSelectPage)) {}

// Null is dropped here, so the loops over pages_ use its entries without a null check. Windows and
// tabs are made in OnInitDialog alone, so pages have to be added before the sheet runs.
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
  (void)tabs_.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), this, AFX_IDC_TAB_CONTROL);
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = pages_[static_cast<size_t>(i)];
    // A page that already has a window keeps it.
    if (page->GetSafeHwnd() == nullptr) (void)page->Create(page->templateId(), this);
    // A page's tab shows its caption string, else its template's caption.
    std::string title;
    // The title falls back from the caption string to the template's caption and last to the
    // page's number: the third page (i = 2) without either shows "3".
    if (page->captionId() == 0 || !LoadStringResource(page->captionId(), title)) {
      const res::DialogTemplate* pageTemplate = res::findDialog(page->templateId());
      title = pageTemplate ? pageTemplate->caption : std::string();
    }
    (void)tabs_.InsertItem(i, title.empty() ? std::to_string(i + 1) : title);
  }
  auto button = [this](CButton& b, const char* text, UINT id, DWORD style) {
    (void)b.Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, CRect(0, 0, 10, 10), this, id);
  };
  button(ok_, "OK", IDOK, BS_DEFPUSHBUTTON);
  button(cancel_, "Cancel", IDCANCEL, BS_PUSHBUTTON);
  button(apply_, "&Apply", ID_APPLY_NOW, BS_PUSHBUTTON);
  apply_.EnableWindow(FALSE);
  SetDefID(IDOK);
  // The layout measures the page windows and the tab header, so it comes after they are made.
  // active_ already names the starting page, so SetActivePage then shows it without calling
  // OnKillActive.
  layout();
  (void)SetActivePage(active_);
  return TRUE;
}

void CPropertySheet::layout() {
  // These are four separate lengths, not a rectangle: MapDialogRect scales left and right by the
  // horizontal unit, top and bottom by the vertical one.
  CRect unit(kMargin, kMargin, kButtonWidth, kButtonHeight);
  MapDialogRect(&unit);
  const int margin = unit.left, buttonWidth = unit.right, buttonHeight = unit.bottom;
  CRect gapRect(kButtonGap, 0, 0, 0);
  MapDialogRect(&gapRect);
  // Every page gets the largest page's width and height, so switching never resizes the sheet.
  int pageWidth = 0, pageHeight = 0;
  for (CPropertyPage* page : pages_) {
    if (page->GetSafeHwnd() == nullptr) continue;
    CRect r;
    page->GetClientRect(&r);
    pageWidth = std::max<int>(pageWidth, r.Width());
    pageHeight = std::max<int>(pageHeight, r.Height());
  }
  // Adjusting an empty rectangle to the display area leaves the tab row's height in top.
  CRect header(0, 0, 0, 0);
  tabs_.AdjustRect(FALSE, &header);
  const int tabsHeight = header.top;
  // The three buttons set a minimum width. With margin 10, buttons 75 and gap 9 they need 263, so
  // a page 300 wide gives 320.
  const int width = std::max(pageWidth + 2 * margin, 3 * buttonWidth + 2 * gapRect.left + 2 * margin);
  const int buttonsTop = margin + tabsHeight + pageHeight + margin;
  const int height = buttonsTop + buttonHeight + margin;
  tabs_.MoveWindow(margin, margin, width - 2 * margin, tabsHeight + pageHeight + 2);
  for (CPropertyPage* page : pages_)
    if (page->GetSafeHwnd() != nullptr) page->MoveWindow(margin + 1, margin + tabsHeight + 1, pageWidth, pageHeight);
  // Buttons are placed from the right edge leftwards, hence Apply first; at width 320 in the
  // example above, x runs 235, 151, 67.
  int x = width - margin - buttonWidth;
  for (CButton* b : {&apply_, &cancel_, &ok_}) {
    b->MoveWindow(x, buttonsTop, buttonWidth, buttonHeight);
    x -= buttonWidth + gapRect.left;
  }
  CRect window;
  GetWindowRect(&window);
  CRect client;
  GetClientRect(&client);
  // The difference between window and client size is the frame, added so that the client area
  // comes out as width by height.
  MoveWindow(window.left, window.top, width + window.Width() - client.Width(), height + window.Height() - client.Height());
  if (impl() != nullptr && impl()->widget) impl()->widget->setFixedSize(width, height);
}

BOOL CPropertySheet::SetActivePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (page == nullptr) return FALSE;
  if (CPropertyPage* old = GetActivePage(); old != nullptr && old != page && old->GetSafeHwnd() != nullptr) {
    // After a tab click the control already shows the new tab, so a refusal sets it back to
    // active_, which has not changed yet.
    if (!old->OnKillActive()) {
      (void)tabs_.SetCurSel(active_);
      return FALSE;
    }
  }
  active_ = index;
  for (CPropertyPage* p : pages_)
    if (p->GetSafeHwnd() != nullptr) p->ShowWindow(p == page ? SW_SHOW : SW_HIDE);
  (void)page->OnSetActive();
  if (tabs_.GetSafeHwnd() != nullptr) (void)tabs_.SetCurSel(index);
  return TRUE;
}

void CPropertySheet::OnTabChanged(NMHDR*, LRESULT* result) {
  (void)SetActivePage(tabs_.GetCurSel());
  *result = 0;
}

void CPropertySheet::OnApplyNow() {
  CPropertyPage* page = GetActivePage();
  // Only the active page is asked, since SetActivePage leaves a page only once it has agreed.
  if (page == nullptr || !page->OnKillActive()) return;
  for (CPropertyPage* p : pages_)
    if (p->GetSafeHwnd() != nullptr) (void)p->OnApply();
}

void CPropertySheet::OnOK() {
  if (CPropertyPage* page = GetActivePage(); page != nullptr && page->GetSafeHwnd() != nullptr && !page->OnKillActive())
    return;
  for (CPropertyPage* p : pages_)
    if (p->GetSafeHwnd() != nullptr) (void)p->OnApply();
  EndDialog(IDOK);
}

}  // namespace pal
