#pragma once
// Property sheets: a modal dialog with a caption that holds pages, each a
// dialog of its own template made inside the sheet when the sheet opens
// (OnInitDialog of each page runs then). The sheet lays itself out as the
// window system's sheets are: the pages' tabs on top, the active page below
// them, OK, Cancel and Apply at the bottom right. OK asks each page to
// give up (OnKillActive: its data exchange) and then tells every page
// (OnOK) before the sheet ends. The sheet's modal run goes through the modal
// runner like any dialog (class name "CPropertySheet"); a test's script
// reaches the pages through GetPage.
#include <string>
#include <vector>

#include "pal/qt_wnd/button.h"
#include "pal/qt_wnd/common_controls.h"
#include "pal/qt_wnd/dialog.h"

namespace pal {

inline constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;
inline constexpr UINT ID_APPLY_NOW = 0x3021;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0) : CDialog(nIDTemplate, nullptr), captionId_(nIDCaption) {}
  UINT captionId() const { return captionId_; }
  // The page becomes the shown one; TRUE lets it.
  virtual BOOL OnSetActive() { return TRUE; }
  // The page is left (or the sheet's OK pressed): its data exchange; FALSE
  // keeps it.
  virtual BOOL OnKillActive() { return UpdateData(TRUE); }
  // The sheet ended with OK: the page keeps its values (nothing more here).
  void OnOK() override {}
  void OnCancel() override {}
  virtual BOOL OnApply() {
    OnOK();
    return TRUE;
  }

 private:
  UINT captionId_;
};

class CPropertySheet : public CDialog {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  explicit CPropertySheet(std::string caption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  // The page is the caller's; it must outlive the sheet's run.
  void AddPage(CPropertyPage* page);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetActiveIndex() const { return active_; }
  CPropertyPage* GetActivePage() const { return GetPage(active_); }
  BOOL SetActivePage(int index);
  const std::string& GetCaption() const { return caption_; }
  CTabCtrl* GetTabControl() { return tabs_.GetSafeHwnd() ? &tabs_ : nullptr; }
  // Makes the pages' windows inside the sheet (each page's OnInitDialog
  // runs) with the tabs and the buttons, and sizes the sheet to them.
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnApplyNow();
  void OnTabChanged(NMHDR*, LRESULT* result);

 private:
  void layout();
  std::string caption_;
  std::vector<CPropertyPage*> pages_;
  int active_;
  CTabCtrl tabs_;
  CButton ok_;
  CButton cancel_;
  CButton apply_;
  DECLARE_MESSAGE_MAP()
};

}  // namespace pal
