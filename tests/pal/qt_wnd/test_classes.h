/*
 * Declares the command ids, the framework subclasses and the fixture that the window tests share.
 * Most handlers only note a string prefixed with their level, such as view, doc, child, frame or
 * app, so the log shows where routing stopped. Some ids are handled at two levels, or at none, to
 * exercise that routing. The update handlers change the CCmdUI they are given instead of logging,
 * so their effect is seen on the item itself.
 */
#pragma once
// A small application made of the framework's shapes, shared by the window
// framework's tests: an MDI main frame, a child frame, a document and a view,
// each with message-map entries that write what ran into a log.
#include <string>
#include <vector>

#include "pal/qt_test/app_fixture.h"

namespace wnd_test {

std::vector<std::string>& log();
void note(const std::string& s);

inline constexpr UINT ID_VIEW_ONLY = 32001;
inline constexpr UINT ID_DOC_ONLY = 32002;
inline constexpr UINT ID_FRAME_ONLY = 32003;
inline constexpr UINT ID_APP_ONLY = 32004;
// Both the view and the frame handle this id, with different notes, so the log tells which of them
// got the command.
inline constexpr UINT ID_VIEW_AND_FRAME = 32005;
inline constexpr UINT ID_CHILD_ONLY = 32006;
// The document notes the command and returns FALSE, which in MFC routing passes it on; the frame's
// handler returns TRUE and ends it.
inline constexpr UINT ID_EX_DECLINES = 32007;
inline constexpr UINT ID_RANGE_FIRST = 32100;
// The range includes both ends, so it covers ten ids, 32100 to 32109.
inline constexpr UINT ID_RANGE_LAST = 32109;
// None of the message maps here has an entry for it, though it sits on toolbar 500.
inline constexpr UINT ID_NO_HANDLER = 32200;
inline constexpr UINT ID_UPDATE_DISABLES = 32201;
inline constexpr UINT ID_UPDATE_CHECKS = 32202;
inline constexpr UINT ID_UPDATE_TEXT = 32203;
inline constexpr UINT ID_PANE_TEXT = 32300;
inline constexpr UINT ID_PANE_OFF = 32301;
inline constexpr UINT WM_TEST_USER = WM_USER + 213;

class TestApp : public CWinAppEx {
 public:
  TestApp();
  void OnAppOnly() { note("app:command"); }
  DECLARE_MESSAGE_MAP()
};

class MainFrame : public CMDIFrameWndEx {
  DECLARE_DYNAMIC(MainFrame)
 public:
  CMFCStatusBar m_wndStatusBar;
  CMFCToolBar m_wndToolBar;
  int OnCreate(CREATESTRUCT* cs);
  void OnFrameOnly() { note("frame:command"); }
  void OnViewAndFrame() { note("frame:shared"); }
  BOOL OnExDeclines(UINT) {
    note("frame:ex");
    return TRUE;
  }
  void OnUpdateDisables(CCmdUI* ui) { ui->Enable(FALSE); }
  void OnUpdateChecks(CCmdUI* ui) { ui->SetCheck(1); }
  void OnUpdateText(CCmdUI* ui) { ui->SetText("Renamed"); }
  void OnUpdatePaneText(CCmdUI* ui) {
    // Enabled explicitly before the text is set, in contrast to the other pane, which is kept
    // disabled.
    ui->Enable();
    ui->SetText("pane says hi");
  }
  void OnUpdatePaneOff(CCmdUI* ui) { ui->Enable(FALSE); }
  LRESULT OnTestUser(WPARAM w, LPARAM l) {
    note("frame:user " + std::to_string(w) + "," + std::to_string(l));
    // The result differs from OnRegistered's 7, so a sender can tell which handler answered.
    return 42;
  }
  LRESULT OnRegistered(WPARAM, LPARAM) {
    note("frame:registered");
    return 7;
  }
  void OnSize(UINT nType, int cx, int cy) {
    // The base class lays out first, so the note is written after its work is done.
    CMDIFrameWndEx::OnSize(nType, cx, cy);
    note("frame:size");
  }
  DECLARE_MESSAGE_MAP()
};

class ChildFrame : public CMDIChildWndEx {
  DECLARE_DYNCREATE(ChildFrame)
 public:
  void OnChildOnly() { note("child:command"); }
  void OnMDIActivate(BOOL bActivate, CWnd* a, CWnd* d) {
    // Noted before the base call, so anything the base class triggers appears later in the log.
    note(std::string("child:") + (bActivate ? "activate" : "deactivate"));
    CMDIChildWndEx::OnMDIActivate(bActivate, a, d);
  }
  DECLARE_MESSAGE_MAP()
};

class TestDoc : public CDocument {
  DECLARE_DYNCREATE(TestDoc)
 public:
  ~TestDoc() override;
  // Raised by the constructor and lowered by the destructor; Fixture::TearDown expects it to be
  // back at 0.
  static int alive;
  TestDoc() { ++alive; }
  // What Serialize does on load: nothing, a user exception, or a generic one.
  static int failMode;
  // Holds what Serialize last read, at most 63 bytes; it stays untouched when failMode makes the
  // load throw.
  std::string loaded;
  void Serialize(CArchive& ar) override;
  void OnDocOnly() { note("doc:command"); }
  BOOL OnExDeclines(UINT) {
    note("doc:ex declines");
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

class TestView : public CView {
  DECLARE_DYNCREATE(TestView)
 public:
  // The cast is unchecked and holds because the fixture's template pairs this view with TestDoc.
  TestDoc* GetDocument() const { return static_cast<TestDoc*>(CView::GetDocument()); }
  void OnDraw(CDC* pDC) override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* pHint) override {
    note("view:update " + std::to_string(hint));
    CView::OnUpdate(sender, hint, pHint);
  }
  void OnActivateView(BOOL a, CView* av, CView* dv) override {
    note(std::string("view:") + (a ? "active" : "inactive"));
    CView::OnActivateView(a, av, dv);
  }
  void OnViewOnly() { note("view:command"); }
  void OnViewAndFrame() { note("view:shared"); }
  // Logs the offset within the range, so 32105 is noted as "view:range 5".
  void OnRange(UINT id) { note("view:range " + std::to_string(id - ID_RANGE_FIRST)); }
  void OnKeyDown(UINT c, UINT, UINT) { note("view:keydown " + std::to_string(c)); }
  // Only the low byte is kept, so the note is faithful for single-byte characters: 65 gives
  // "view:char A".
  void OnChar(UINT c, UINT, UINT) { note("view:char " + std::string(1, static_cast<char>(c))); }
  void OnSetFocus(CWnd* old) { note(std::string("view:setfocus from ") + (old ? "a window" : "none")); }
  void OnKillFocus(CWnd*) { note("view:killfocus"); }
  void OnTimer(UINT_PTR id) { note("view:timer " + std::to_string(id)); }
  int draws = 0;
  DECLARE_MESSAGE_MAP()
};

// The application, its main frame (created and shown) and one template.
struct Fixture : pal_test::App {
  std::unique_ptr<TestApp> app;
  // Created with new in SetUp and not deleted by the fixture itself.
  MainFrame* frame = nullptr;
  CMultiDocTemplate* docTemplate = nullptr;
  void SetUp() override;
  void TearDown() override;
  TestDoc* openDocument();
  // Takes the first view, so the document must have one, and it must be a TestView as the template
  // makes.
  TestView* viewOf(CDocument* doc) { return static_cast<TestView*>(doc->views().at(0)); }
};

}  // namespace wnd_test
