// Documents, views and templates: opening, failing to open, closing, updates.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "pal/qt_test/modal_script.h"
#include "test_classes.h"

namespace wnd_test {
namespace {
namespace docview_test {

using DocView = Fixture;

// Creates a file with a unique name and returns its path; the caller removes it. mkstemp fills in
// the X's within name itself. Its descriptor is closed at once because the text is written through
// a stream opened by name, a temporary that is flushed and closed at the end of its statement.
std::string writeTempFile(const std::string& text) {
  char name[] = "/tmp/zoreza_docview_XXXXXX";
  int fd = mkstemp(name);
  close(fd);
  std::ofstream(name) << text;
  return name;
}

TEST_F(DocView, OpeningAFileReadsItThroughSerializeAndTitlesTheFrame) {
  std::string path = writeTempFile("carton");
  auto* doc = static_cast<TestDoc*>(docTemplate->OpenDocumentFile(path.c_str()));
  pal_test::pump();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->loaded, "carton");
  EXPECT_EQ(doc->GetPathName(), path);
  // The title is the part of the path after the last slash.
  EXPECT_EQ(doc->GetTitle(), path.substr(path.rfind('/') + 1));
  EXPECT_FALSE(doc->IsModified());
  ASSERT_EQ(doc->views().size(), 1u);
  TestView* view = viewOf(doc);
  EXPECT_EQ(view->GetDocument(), doc);
  CFrameWnd* child = view->GetParentFrame();
  EXPECT_EQ(child->GetWindowText(), doc->GetTitle() + " - Designs");
  EXPECT_EQ(frame->GetActiveFrame(), child);
  EXPECT_EQ(app->recentFiles().front(), path);
  // The view fills its frame's client area.
  CRect frameClient, viewRect;
  child->GetClientRect(&frameClient);
  view->GetClientRect(&viewRect);
  EXPECT_EQ(viewRect.Size(), frameClient.Size());
  std::remove(path.c_str());
}

TEST_F(DocView, AFailedOpenLeavesNoFrameNoDocumentAndReportsOnce) {
  std::string path = writeTempFile("x");
  // A user exception: the document reported it already, the framework adds nothing.
  {
    // The script has to be in place before the open, because the message box comes up and waits
    // for its answer inside OpenDocumentFile.
    pal_test::ModalScript script;
    script.expectMessageBox("damaged file", IDOK);
    TestDoc::failMode = 1;
    EXPECT_EQ(docTemplate->OpenDocumentFile(path.c_str()), nullptr);
  }
  // Any other exception gets the framework's message.
  {
    pal_test::ModalScript script;
    script.expectMessageBox("Failed to open document.", IDOK);
    TestDoc::failMode = 2;
    EXPECT_EQ(docTemplate->OpenDocumentFile(path.c_str()), nullptr);
  }
  // A file that cannot be opened at all.
  {
    pal_test::ModalScript script;
    script.expectMessageBox("Failed to open document.", IDOK);
    // failMode is static and outlasts each document. Back at 0, it leaves the missing file as the
    // only cause of failure here.
    TestDoc::failMode = 0;
    EXPECT_EQ(docTemplate->OpenDocumentFile("/nonexistent/box.xrq"), nullptr);
  }
  pal_test::pump();
  // Counts live documents: none of the three failed opens may leave one behind.
  EXPECT_EQ(TestDoc::alive, 0);
  EXPECT_EQ(frame->MDIGetActive(), nullptr);
  EXPECT_TRUE(frame->childFrames().empty());
  std::remove(path.c_str());
}

TEST_F(DocView, ClosingTheLastFrameOfADocumentClosesTheDocument) {
  TestDoc* doc = openDocument();
  ASSERT_EQ(TestDoc::alive, 1);
  CFrameWnd* child = viewOf(doc)->GetParentFrame();
  child->SendMessage(WM_CLOSE);
  pal_test::pump();
  EXPECT_EQ(TestDoc::alive, 0);
  EXPECT_EQ(frame->MDIGetActive(), nullptr);
  // With no child frame left, the main frame answers with itself.
  EXPECT_EQ(frame->GetActiveFrame(), frame);
}

TEST_F(DocView, AModifiedDocumentAsksBeforeItsFrameCloses) {
  TestDoc* doc = openDocument();
  doc->SetModifiedFlag(TRUE);
  CFrameWnd* child = viewOf(doc)->GetParentFrame();
  {
    pal_test::ModalScript script;
    // Cancel stops the close and leaves the document modified, so the second WM_CLOSE below asks
    // again.
    script.expectMessageBox("Save changes", IDCANCEL);
    child->SendMessage(WM_CLOSE);
  }
  EXPECT_EQ(TestDoc::alive, 1) << "cancel keeps the document";
  {
    pal_test::ModalScript script;
    // No discards the changes and lets the close go on; doc and child must not be used after it.
    script.expectMessageBox("Save changes", IDNO);
    child->SendMessage(WM_CLOSE);
  }
  EXPECT_EQ(TestDoc::alive, 0);
}

TEST_F(DocView, UpdateAllViewsSkipsTheSender) {
  TestDoc* doc = openDocument();
  // Drops whatever opening the document logged, so that only the two updates count.
  log().clear();
  doc->UpdateAllViews(nullptr, 9);
  // The document's only view is the sender, so hint 10 reaches nobody.
  doc->UpdateAllViews(viewOf(doc), 10);
  EXPECT_EQ(log(), std::vector<std::string>{"view:update 9"});
}

TEST_F(DocView, ClosingTheMainFrameClosesEveryDocumentAndEndsTheMainWindow) {
  openDocument();
  openDocument();
  EXPECT_EQ(TestDoc::alive, 2);
  // Both documents are unmodified, so no question is scripted. The checks follow without pumping:
  // everything has to be closed by the time SendMessage returns.
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(TestDoc::alive, 0);
  EXPECT_EQ(app->m_pMainWnd, nullptr);
}

}  // namespace docview_test
}  // namespace
}  // namespace wnd_test
