#pragma once
// Property sheets: a modal dialog with a caption that holds pages, each a
// dialog of its own template made inside the sheet when the sheet opens
// (OnInitDialog of each page runs then). The sheet's modal run goes through
// the modal runner like any dialog (class name "CPropertySheet"); a test's
// script reaches the pages through GetPage.
#include <string>
#include <vector>

#include "pal/qt_wnd/dialog.h"

namespace pal {

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0) : CDialog(nIDTemplate, nullptr), captionId_(nIDCaption) {}
  UINT captionId() const { return captionId_; }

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
  const std::string& GetCaption() const { return caption_; }
  // Makes the pages' windows inside the sheet (each page's OnInitDialog runs).
  BOOL OnInitDialog() override;

 private:
  std::string caption_;
  std::vector<CPropertyPage*> pages_;
  int active_;
};

}  // namespace pal
