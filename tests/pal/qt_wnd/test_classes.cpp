/*
 * Supplies the message maps and the longer bodies of the small test application, along with the
 * fixture that starts it. The handlers append short strings to one shared log, so a test can read
 * back which ran and in what order. SetUp clears that log and fills the resource table before the
 * frame is loaded, because the frame's OnCreate builds its bars from those entries. Documents come
 * from the template registered last, and TearDown checks that none outlived the application.
 */
#include "test_classes.h"

#include <cstdio>

namespace wnd_test {

// The list is a function-local static, so it is built on first use and no caller can meet it
// unconstructed.
std::vector<std::string>& log() {
  static std::vector<std::string> entries;
  return entries;
}
void note(const std::string& s) { log().push_back(s); }

TestApp::TestApp() { m_pszAppName = "Test"; }

BEGIN_MESSAGE_MAP(TestApp, CWinAppEx)
  ON_COMMAND(ID_APP_ONLY, &TestApp::OnAppOnly)
END_MESSAGE_MAP()

UINT registeredTestMessage = RegisterWindowMessage("Test Registered");

IMPLEMENT_DYNAMIC(MainFrame, CMDIFrameWndEx)
BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWndEx)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_COMMAND(ID_FRAME_ONLY, &MainFrame::OnFrameOnly)
  ON_COMMAND(ID_VIEW_AND_FRAME, &MainFrame::OnViewAndFrame)
  ON_COMMAND_EX(ID_EX_DECLINES, &MainFrame::OnExDeclines)
  ON_UPDATE_COMMAND_UI(ID_UPDATE_DISABLES, &MainFrame::OnUpdateDisables)
  ON_UPDATE_COMMAND_UI(ID_UPDATE_CHECKS, &MainFrame::OnUpdateChecks)
  ON_UPDATE_COMMAND_UI(ID_UPDATE_TEXT, &MainFrame::OnUpdateText)
  ON_UPDATE_COMMAND_UI(ID_PANE_TEXT, &MainFrame::OnUpdatePaneText)
  ON_UPDATE_COMMAND_UI(ID_PANE_OFF, &MainFrame::OnUpdatePaneOff)
  ON_MESSAGE(WM_TEST_USER, &MainFrame::OnTestUser)
  ON_REGISTERED_MESSAGE(registeredTestMessage, &MainFrame::OnRegistered)
END_MESSAGE_MAP()

int MainFrame::OnCreate(CREATESTRUCT* cs) {
  if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
  // The count passed to SetIndicators below must match this array; the two pane ids take their
  // texts from the strings SetUp stores.
  static const UINT indicators[] = {ID_SEPARATOR, ID_PANE_TEXT, ID_PANE_OFF};
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 3)) return -1;
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(1, 1, 1, 1), 0xE810) ||
      !m_wndToolBar.LoadToolBar(500)) {
    return -1;
  }
  note("frame:create");
  return 0;
}

IMPLEMENT_DYNCREATE(ChildFrame, CMDIChildWndEx)
BEGIN_MESSAGE_MAP(ChildFrame, CMDIChildWndEx)
  ON_WM_MDIACTIVATE()
  ON_COMMAND(ID_CHILD_ONLY, &ChildFrame::OnChildOnly)
END_MESSAGE_MAP()

int TestDoc::alive = 0;
int TestDoc::failMode = 0;
// Pairs with the increment in the constructor, so the counter holds the number of documents now
// living.
TestDoc::~TestDoc() { --alive; }

IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
  ON_COMMAND(ID_DOC_ONLY, &TestDoc::OnDocOnly)
  ON_COMMAND_EX(ID_EX_DECLINES, &TestDoc::OnExDeclines)
END_MESSAGE_MAP()

void TestDoc::Serialize(CArchive& ar) {
  if (!ar.IsLoading()) return;
  if (failMode == 1) {
    // The message comes before the throw because a user exception, in MFC's convention, means the
    // user has already been told.
    AfxMessageBox("damaged file", MB_ICONWARNING);
    AfxThrowUserException();
  }
  if (failMode == 2) AfxThrowArchiveException();
  char buf[64] = {};
  // At most 63 bytes are read, so a longer file is cut; the explicit count keeps embedded zero
  // bytes.
  UINT n = ar.GetFile()->Read(buf, sizeof buf - 1);
  loaded.assign(buf, n);
}

IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_TIMER()
  ON_COMMAND(ID_VIEW_ONLY, &TestView::OnViewOnly)
  ON_COMMAND(ID_VIEW_AND_FRAME, &TestView::OnViewAndFrame)
  ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &TestView::OnRange)
END_MESSAGE_MAP()

void TestView::OnDraw(CDC*) { ++draws; }

void Fixture::SetUp() {
  App::SetUp();
  log().clear();
  // The mode is static and would otherwise carry over from an earlier test.
  TestDoc::failMode = 0;
  auto& res = resourceTable();
  res.strings[ID_PANE_TEXT] = "                ";
  res.strings[ID_PANE_OFF] = "OFF";
  res.strings[300] = "Designs\nDesign";
  // Must be in place before LoadFrame, since MainFrame::OnCreate loads toolbar 500.
  res.toolbars[500] = {ID_VIEW_ONLY, ID_SEPARATOR, ID_NO_HANDLER, ID_UPDATE_DISABLES, ID_UPDATE_CHECKS};
  app = std::make_unique<TestApp>();
  frame = new MainFrame;
  ASSERT_TRUE(frame->LoadFrame(100, WS_OVERLAPPEDWINDOW));
  app->m_pMainWnd = frame;
  frame->ShowWindow(SW_SHOW);
  docTemplate = new CMultiDocTemplate(300, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(ChildFrame), RUNTIME_CLASS(TestView));
  app->AddDocTemplate(docTemplate);
  pal_test::pump();
}

void Fixture::TearDown() {
  App::TearDown();
  app.reset();
  // Checked last, once the application is gone; a document still counted here was leaked.
  EXPECT_EQ(TestDoc::alive, 0);
}

TestDoc* Fixture::openDocument() {
  // A null path asks for a new, untitled document rather than reading a file.
  auto* doc = static_cast<TestDoc*>(docTemplate->OpenDocumentFile(nullptr));
  pal_test::pump();
  return doc;
}

}  // namespace wnd_test
