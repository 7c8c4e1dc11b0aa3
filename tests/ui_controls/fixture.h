#pragma once
// A main frame that answers the child frame and the toolbars, with one
// document template whose frames are CChildFrame.
#include <memory>
#include <vector>

#include "pal/qt_test/app_fixture.h"
#include "ui/controls/child_frame.h"
#include "ui/controls/toolbar_registry.h"

namespace ui_test {

class HostFrame : public CMDIFrameWndEx, public CChildFrameHost, public CToolbarMainFrame {
  DECLARE_DYNAMIC(HostFrame)
 public:
  int creatingCalls = 0;
  int sharedRefreshes = 0;
  bool colourFlag = false;
  std::vector<UINT> withoutState;
  void OnChildFrameCreating() override { ++creatingCalls; }
  std::vector<UINT>& ToolbarsWithoutSavedState() override { return withoutState; }
  bool& SysColorChangeFlag() override { return colourFlag; }
  void RefreshSharedToolbarImages() override { ++sharedRefreshes; }
};

class Doc : public CDocument {
  DECLARE_DYNCREATE(Doc)
};

class View : public CView {
  DECLARE_DYNCREATE(View)
 public:
  void OnDraw(CDC*) override {}
};

struct Fixture : pal_test::App {
  std::unique_ptr<CWinAppEx> app;
  HostFrame* frame = nullptr;
  CMultiDocTemplate* docTemplate = nullptr;
  void SetUp() override;
  void TearDown() override;
  // Makes the main frame; shown or still hidden (start-up with a file).
  void makeFrame(bool show);
  CChildFrame* openDocument();
};

}  // namespace ui_test
