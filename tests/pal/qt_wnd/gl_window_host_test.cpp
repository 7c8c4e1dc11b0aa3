// OpenGL frames in windows: drawn at the client size in an EGL surface,
// read back at each buffer swap and shown by the window, from a paint, from
// outside one, and from another thread.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <thread>

#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_drawing.h"
#include "pal/gl/gl_state.h"
#include "pal/qt_wnd/gl_window_host.h"
#include "test_classes.h"

namespace wnd_test {
namespace {
namespace gl_window_host_test {

// Draws the window's frame with OpenGL: blue, with a red 10 x 10 square in
// the bottom-left corner (OpenGL's rows run upwards).
void drawFrame(HDC dc, HGLRC* context) {
  if (*context == nullptr) *context = initWindowContext(dc, nullptr, 1, nullptr);
  ASSERT_TRUE(setContext(dc, *context));
  LONG width = 0;
  LONG height = 0;
  ASSERT_TRUE(getGLDCSize(dc, &width, &height));
  ASSERT_EQ(setViewport(width, height), 0);
  clearColorBuffer(0, 0, 1, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), false);
  const std::uint8_t red[3] = {255, 0, 0};
  bool outOfMemory = false;
  const GLName texture = makeRGBTexture(red, 1, 1, &outOfMemory);
  const float a[2] = {0, 0};
  const float b[2] = {10, 10};
  drawTexturedRect(texture, 1, 1, a, b, false);
  freeTexture(texture);
  ASSERT_TRUE(SwapBuffers(dc));
}

class GLView : public CView {
  DECLARE_DYNCREATE(GLView)
 public:
  static inline HGLRC context = nullptr;
  static inline int draws = 0;
  void OnDraw(CDC*) override {
    ++draws;
    drawFrame(getGLWindowDC(m_hWnd), &context);
    (void)setContext(nullptr, nullptr);
  }
};
IMPLEMENT_DYNCREATE(GLView, CView)

class GLWindows : public Fixture {
 protected:
  void SetUp() override {
    if (!wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    Fixture::SetUp();
    ASSERT_TRUE(initOpenGLFP());
    auto* views = new CMultiDocTemplate(401, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(ChildFrame), RUNTIME_CLASS(GLView));
    app->AddDocTemplate(views);
    CDocument* doc = views->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    view = doc->views().at(0);
    view->GetParentFrame()->MoveWindow(0, 0, 200, 160);
    pal_test::pump();
    widget = static_cast<QWidget*>(view->nativeWidget());
    ASSERT_NE(widget, nullptr);
  }
  void TearDown() override {
    if (!IsSkipped()) Fixture::TearDown();
    if (GLView::context != nullptr) (void)wglDeleteContext(GLView::context);
    GLView::context = nullptr;
  }
  // What the window shows; a pending paint runs first.
  QImage shown() { return widget->grab().toImage(); }
  CView* view = nullptr;
  QWidget* widget = nullptr;
};

TEST_F(GLWindows, AViewsFrameShowsFromItsPaint) {
  GLView::draws = 0;
  const QImage shot = shown();
  ASSERT_GE(GLView::draws, 1);
  CRect client;
  view->GetClientRect(&client);
  ASSERT_EQ(shot.width(), client.Width());
  EXPECT_EQ(shot.pixelColor(5, shot.height() - 5), QColor(255, 0, 0)) << "the square at the bottom left";
  EXPECT_EQ(shot.pixelColor(15, shot.height() - 5), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(0, 0, 255));
}

TEST_F(GLWindows, AFrameSwappedOutsideAPaintShowsUntilTheNextPaint) {
  (void)shown();
  HDC dc = getGLWindowDC(view->m_hWnd);
  ASSERT_NE(dc, nullptr);
  ASSERT_TRUE(setContext(dc, GLView::context));
  clearColorBuffer(0, 1, 0, 200, 200, false);
  ASSERT_TRUE(SwapBuffers(dc));
  (void)setContext(nullptr, nullptr);
  EXPECT_EQ(shown().pixelColor(5, 5), QColor(0, 255, 0));
}

TEST_F(GLWindows, AFrameFromAnotherThreadIsShownByTheInterfaceThread) {
  (void)shown();  // the window's size is seen on the interface thread
  HDC dc = getGLWindowDC(view->m_hWnd);
  std::thread([dc] {
    ASSERT_TRUE(setContext(dc, GLView::context));
    clearColorBuffer(1, 1, 0, 200, 200, false);
    ASSERT_TRUE(SwapBuffers(dc));
    (void)setContext(nullptr, nullptr);
  }).join();
  pal_test::pump();
  EXPECT_EQ(shown().pixelColor(5, 5), QColor(255, 255, 0));
}

TEST_F(GLWindows, AWindowThatIsGoneHasNoDeviceContext) {
  (void)shown();
  const HWND window = view->m_hWnd;
  ASSERT_NE(getGLWindowDC(window), nullptr);
  view->GetParentFrame()->DestroyWindow();
  pal_test::pump();
  EXPECT_EQ(getGLWindowDC(window), nullptr);
  EXPECT_EQ(GetPresentationDc(window), nullptr);
}

}  // namespace gl_window_host_test
}  // namespace
}  // namespace wnd_test
