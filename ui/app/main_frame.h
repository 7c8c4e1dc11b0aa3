#pragma once
// The main frame of the application: the multiple-document frame that holds
// the documents' child frames. It is loaded from resource 112 (title, menu,
// accelerators) and knows whether the title shows the revision.
#include "pal/qt_wnd/afx.h"

class CMainFrame : public CMDIFrameWndEx {
  DECLARE_DYNAMIC(CMainFrame)
 public:
  explicit CMainFrame(bool showRevision = false) : showRevision_(showRevision) {}
  bool ShowsRevision() const { return showRevision_; }

 private:
  bool showRevision_;
};
