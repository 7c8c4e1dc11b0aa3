/*
 * Sets up the application, the main frame and the document template that the control tests share.
 * SetUp must come first, because makeFrame uses the application; openDocument in turn needs the
 * template that makeFrame adds.
 */
#include "fixture.h"

namespace ui_test {

IMPLEMENT_DYNAMIC(HostFrame, CMDIFrameWndEx)
IMPLEMENT_DYNCREATE(Doc, CDocument)
IMPLEMENT_DYNCREATE(View, CView)

void Fixture::SetUp() {
  App::SetUp();
  resourceTable().strings[12678] = "\nDesign\nDesign\n\n\n\n";
  app = std::make_unique<CWinAppEx>();
}

void Fixture::makeFrame(bool show) {
  frame = new HostFrame;
  ASSERT_TRUE(frame->LoadFrame(100, WS_OVERLAPPEDWINDOW));
  app->m_pMainWnd = frame;
  if (show) frame->ShowWindow(SW_SHOW);
  docTemplate = new CMultiDocTemplate(12678, RUNTIME_CLASS(Doc), RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(View));
  app->AddDocTemplate(docTemplate);
  pal_test::pump();
}

void Fixture::TearDown() {
  App::TearDown();
  // Released only after the base teardown, so the application object outlives it.
  app.reset();
}

CChildFrame* Fixture::openDocument() {
  CDocument* doc = docTemplate->OpenDocumentFile(nullptr);
  pal_test::pump();
  if (doc == nullptr || doc->views().empty()) return nullptr;
  return dynamic_cast<CChildFrame*>(doc->views().at(0)->GetParentFrame());
}

}  // namespace ui_test
