// The child frame: style of new frames, the notice to the main frame, and
// the activation of the main window.
#include <gtest/gtest.h>

#include "fixture.h"

namespace ui_test {
namespace {
namespace child_frame_test {

using ChildFrameTest = Fixture;

TEST_F(ChildFrameTest, FirstFrameMaximisedThenRestoredAfterTheUserRestores) {
  makeFrame(true);
  CChildFrame* first = openDocument();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(frame->creatingCalls, 1);
  EXPECT_TRUE(first->IsZoomed());
  first->MDIRestore();
  pal_test::pump();
  CChildFrame* second = openDocument();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(frame->creatingCalls, 2);
  EXPECT_FALSE(second->IsZoomed());
  DWORD style = second->GetStyle();
  for (DWORD bit : {WS_CHILD, WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, FWS_ADDTOTITLE})
    EXPECT_TRUE(style & bit) << std::hex << bit;
}

TEST_F(ChildFrameTest, StyleFollowsTheMainWindow) {
  makeFrame(false);
  CREATESTRUCT cs;
  cs.style = static_cast<LONG>(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  std::unique_ptr<CObject> obj(RUNTIME_CLASS(CChildFrame)->CreateObject());
  auto* child = dynamic_cast<CChildFrame*>(obj.get());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(frame->creatingCalls, 1);  // made through the run-time class: the main frame hears of it
  ASSERT_TRUE(child->PreCreateWindow(cs));
  DWORD style = static_cast<DWORD>(cs.style);
  EXPECT_FALSE(style & WS_VISIBLE);  // main window still hidden
  EXPECT_TRUE(style & WS_MAXIMIZE);  // no active frame
  frame->ShowWindow(SW_SHOW);
  cs.style = 0;
  ASSERT_TRUE(child->PreCreateWindow(cs));
  EXPECT_TRUE(static_cast<DWORD>(cs.style) & WS_VISIBLE);
}

TEST_F(ChildFrameTest, ClosingAFrameActivatesTheMainWindow) {
  makeFrame(true);
  CChildFrame* child = openDocument();
  ASSERT_NE(child, nullptr);
  auto* other = new CFrameWnd;
  ASSERT_TRUE(other->Create(nullptr, "floating", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100)));
  other->SetActiveWindow();
  pal_test::pump();
  child->SendMessage(WM_CLOSE);
  pal_test::pump();
  EXPECT_EQ(CWnd::GetActiveWindow(), frame);
  other->DestroyWindow();
}

TEST_F(ChildFrameTest, ActivatingAFrameActivatesTheMainWindowFirst) {
  makeFrame(true);
  CChildFrame* first = openDocument();
  CChildFrame* second = openDocument();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto* other = new CFrameWnd;
  ASSERT_TRUE(other->Create(nullptr, "floating", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100)));
  other->SetActiveWindow();
  pal_test::pump();
  ASSERT_EQ(CWnd::GetActiveWindow(), other);
  frame->MDIActivate(first);
  pal_test::pump();
  EXPECT_EQ(CWnd::GetActiveWindow(), frame);
  EXPECT_EQ(frame->MDIGetActive(), first);
  other->DestroyWindow();
}

TEST(RectFromPointAndSize, AddsTheSize) {
  CRect r = RectFromPointAndSize(CPoint(-5, 7), 20, 30);
  EXPECT_EQ(r, CRect(-5, 7, 15, 37));
}

}  // namespace child_frame_test
}  // namespace
}  // namespace ui_test
