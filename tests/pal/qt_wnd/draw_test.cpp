// A view draws through the platform's device context.
#include <gtest/gtest.h>

#include <QImage>
#include <QMdiArea>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "pal/qt_gdi/raster_dc.h"
#include "test_classes.h"

namespace wnd_test {
namespace {
namespace draw_test {

class BoxView : public CView {
  DECLARE_DYNCREATE(BoxView)
 public:
  static int prepared;
  void OnPrepareDC(CDC* pDC, void* info) override {
    ++prepared;
    CView::OnPrepareDC(pDC, info);
  }
  // A red square at (10, 10)-(30, 30) on the background.
  void OnDraw(CDC* pDC) override {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    pDC->FillRect(CRect(10, 10, 30, 30), red);
    DeleteObject(red);
  }
  // The background is blue when asked for, else the platform's white.
  static bool blue;
  BOOL OnEraseBkgnd(CDC* pDC) {
    if (!blue) return CView::OnEraseBkgnd(pDC);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    pDC->FillRect(CRect(0, 0, 5000, 5000), brush);
    DeleteObject(brush);
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
bool BoxView::blue = false;
BEGIN_MESSAGE_MAP(BoxView, CView)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
int BoxView::prepared = 0;
IMPLEMENT_DYNCREATE(BoxView, CView)

using Draw = Fixture;

// The columns of the picture that hold ink, as runs: "0" twice side by side
// is two runs as wide as the one of a single "0", with paper between them
// (the screen's aliased glyphs keep their own shapes and places).
std::vector<std::pair<int, int>> inkRuns(const char16_t* text, int count) {
  LOGFONTW font{};
  font.lfHeight = -13;
  font.lfWeight = 400;
  const std::u16string face = u"Liberation Sans";
  std::copy(face.begin(), face.end(), font.lfFaceName.begin());
  HFONT handle = CreateFontIndirectW(&font);
  pal::RasterDc dc(80, 24, 0xFFFFFF);
  (void)dc.SelectObject(handle);
  dc.SetTextColor(0x000000);
  (void)dc.TextOutW(2, 2, text, count);
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < 80; ++x) {
    bool ink = false;
    for (int y = 0; y < 24 && !ink; ++y) ink = dc.GetPixel(x, y) != 0xFFFFFF;
    if (!ink) continue;
    if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
    else runs.emplace_back(x, x);
  }
  DeleteObject(handle);
  return runs;
}

TEST_F(Draw, AliasedDigitsKeepTheirShapesSideBySide) {
  const auto one = inkRuns(u"0", 1);
  const auto two = inkRuns(u"00", 2);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(two.size(), 2u) << "the zeros run into each other";
  const int width = one[0].second - one[0].first;
  EXPECT_EQ(two[0].second - two[0].first, width);
  EXPECT_EQ(two[1].second - two[1].first, width);
}

TEST_F(Draw, AViewsOnDrawReachesTheScreenThroughARasterDeviceContext) {
  auto* boxes = new CMultiDocTemplate(301, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(ChildFrame), RUNTIME_CLASS(BoxView));
  app->AddDocTemplate(boxes);
  CDocument* doc = boxes->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  CView* view = doc->views().at(0);
  view->GetParentFrame()->MoveWindow(0, 0, 200, 200);
  pal_test::pump();
  auto* widget = static_cast<QWidget*>(view->nativeWidget());
  ASSERT_NE(widget, nullptr);
  BoxView::prepared = 0;
  QImage shot = widget->grab().toImage();
  EXPECT_GE(BoxView::prepared, 1);
  ASSERT_GE(shot.width(), 40);
  EXPECT_EQ(shot.pixelColor(20, 20), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 255, 255));
  EXPECT_EQ(shot.pixelColor(30, 30), QColor(255, 255, 255)) << "the fill leaves out the right and bottom edges";
  // WM_ERASEBKGND paints the background before OnDraw.
  BoxView::blue = true;
  shot = widget->grab().toImage();
  BoxView::blue = false;
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(20, 20), QColor(255, 0, 0));
}

TEST_F(Draw, DrawingOnTheClientContextShowsOnWhatThePaintLeftUntilTheNextPaint) {
  auto* boxes = new CMultiDocTemplate(302, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(ChildFrame), RUNTIME_CLASS(BoxView));
  app->AddDocTemplate(boxes);
  CDocument* doc = boxes->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  CView* view = doc->views().at(0);
  view->GetParentFrame()->MoveWindow(0, 0, 200, 200);
  pal_test::pump();
  auto* widget = static_cast<QWidget*>(view->nativeWidget());
  ASSERT_NE(widget, nullptr);
  (void)widget->grab();  // a paint
  CDC* dc = view->GetClientDc();
  ASSERT_NE(dc, nullptr);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  dc->FillRect(CRect(50, 50, 60, 60), green);
  DeleteObject(green);
  QImage shot = widget->grab().toImage();
  EXPECT_EQ(shot.pixelColor(55, 55), QColor(0, 255, 0)) << "the feedback shows";
  EXPECT_EQ(shot.pixelColor(20, 20), QColor(255, 0, 0)) << "over the last paint";
  // An invalidation paints the window anew: the feedback is gone.
  view->Invalidate(TRUE);
  shot = widget->grab().toImage();
  EXPECT_EQ(shot.pixelColor(55, 55), QColor(255, 255, 255));
  EXPECT_EQ(shot.pixelColor(20, 20), QColor(255, 0, 0));
}

// Scrolling moves the window's picture; the paint that follows draws only
// the strip it uncovered and leaves the moved picture as it is.
TEST_F(Draw, AScrolledWindowPaintsOnlyTheStripItUncovered) {
  auto* boxes = new CMultiDocTemplate(303, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(ChildFrame), RUNTIME_CLASS(BoxView));
  app->AddDocTemplate(boxes);
  CDocument* doc = boxes->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  CView* view = doc->views().at(0);
  view->GetParentFrame()->MoveWindow(0, 0, 200, 200);
  pal_test::pump();
  view->Invalidate(TRUE);
  view->UpdateWindow();
  view->ScrollWindow(20, 0);
  view->UpdateWindow();
  const QImage picture = static_cast<RasterDc*>(view->GetClientDc())->image();
  // The square moved from 10..30 to 30..50; the new strip 0..20 shows the
  // square where the paint drew it (10..30), cut at the strip's edge.
  EXPECT_EQ(picture.pixelColor(40, 20), QColor(255, 0, 0)) << "the moved picture";
  EXPECT_EQ(picture.pixelColor(15, 20), QColor(255, 0, 0)) << "the strip painted";
  EXPECT_EQ(picture.pixelColor(25, 20), QColor(255, 255, 255)) << "only the strip painted";
  EXPECT_EQ(picture.pixelColor(55, 20), QColor(255, 255, 255));
}

// A window's own scroll bars paint all of their area: a new range or
// position (each zoom gives one) repaints the bars, not the window's
// picture beneath them.
TEST_F(Draw, AScrollBarChangeLeavesTheWindowsPicture) {
  auto* boxes = new CMultiDocTemplate(304, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(ChildFrame), RUNTIME_CLASS(BoxView));
  app->AddDocTemplate(boxes);
  CDocument* doc = boxes->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  CView* view = doc->views().at(0);
  view->GetParentFrame()->MoveWindow(0, 0, 200, 200);
  view->ShowScrollBar(SB_BOTH, TRUE);
  view->SetScrollRange(SB_HORZ, 0, 100, FALSE);
  view->SetScrollRange(SB_VERT, 0, 100, FALSE);
  pal_test::pump();
  const int before = BoxView::prepared;
  view->SetScrollRange(SB_HORZ, 0, 500, TRUE);
  view->SetScrollPos(SB_HORZ, 120, TRUE);
  view->SetScrollRange(SB_VERT, 0, 300, TRUE);
  view->SetScrollPos(SB_VERT, 40, TRUE);
  pal_test::pump();
  EXPECT_EQ(BoxView::prepared, before);
  // An invalidation still paints it.
  view->Invalidate(TRUE);
  pal_test::pump();
  EXPECT_GT(BoxView::prepared, before);
}

}  // namespace draw_test
}  // namespace
}  // namespace wnd_test

namespace wnd_test {
namespace {
namespace draw_test {

class GreyFrame : public CMDIFrameWndEx {
 public:
  CRect lastSize;
  BOOL OnEraseMDIClientBackground(CDC* pDC) override {
    HBRUSH grey = CreateSolidBrush(RGB(242, 242, 242));
    pDC->FillRect(CRect(0, 0, 4000, 4000), grey);
    DeleteObject(grey);
    return TRUE;
  }
  void OnSizeMDIClient(const CRect&, const CRect& rectNew) override { lastSize = rectNew; }
};

TEST_F(Draw, TheMainFramePaintsItsMdiAreaAndHearsItsSize) {
  auto* grey = new GreyFrame;
  ASSERT_TRUE(grey->LoadFrame(101, WS_OVERLAPPEDWINDOW));
  grey->MoveWindow(0, 0, 400, 300);
  grey->ShowWindow(SW_SHOW);
  pal_test::pump();
  auto* area = static_cast<QWidget*>(grey->nativeWidget())->findChild<QMdiArea*>();
  ASSERT_NE(area, nullptr);
  QImage shot = area->viewport()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(242, 242, 242));
  EXPECT_EQ(grey->lastSize.Width(), area->viewport()->width());
  grey->DestroyWindow();
}

}  // namespace draw_test
}  // namespace
}  // namespace wnd_test
