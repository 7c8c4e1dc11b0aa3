// Bitmap drags of the 3D view: a drag paint puts the saved picture of the
// window back and draws only the overlays over it; the drag's states; the
// snap mark of the pointed element. Also the axis indicator a window's
// paint shows in its lower left corner.
#include "render/drawing/bitmap_drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/scene3d.h"
#include "fold/placement/face_mapping.h"
#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_contexts.h"
#include "pal/gl/wgl.h"
#include "render/drawing/scene_drawing.h"
#include "render/lines/axis_indicator.h"
#include "render/release/display_data_release.h"
#include "render/state/render_state.h"
#include "tests/render/folded_carton.h"
#include "view3d/camera/projection.h"
#include "view3d/camera/view_window.h"

namespace render {
namespace {
namespace bitmap_drag_test {

constexpr std::int32_t kWidth = 160;
constexpr std::int32_t kHeight = 120;

struct Windows {
  static inline std::map<pal::HWND, std::vector<std::uint8_t>> frames;
  static inline int presented = 0;
  static bool clientSize(pal::HWND window, pal::LONG* width, pal::LONG* height) {
    if (!frames.count(window)) return false;
    *width = kWidth;
    *height = kHeight;
    return true;
  }
  // Keeps the shown frame as RGB rows from the top.
  static bool present(pal::HWND window, const pal::BITMAPINFO* info, const void* bits) {
    if (!frames.count(window)) return false;
    ++presented;
    const int w = info->bmiHeader.biWidth, h = info->bmiHeader.biHeight;
    const std::size_t stride = pal::dibRowBytes(w, 24);
    std::vector<std::uint8_t>& rgb = frames[window];
    rgb.assign(std::size_t(w) * h * 3, 0);
    for (int row = 0; row < h; ++row)
      for (int x = 0; x < w; ++x) {
        const auto* p = static_cast<const std::uint8_t*>(bits) + std::size_t(h - 1 - row) * stride + std::size_t(x) * 3;
        std::uint8_t* q = &rgb[(std::size_t(row) * w + x) * 3];
        q[0] = p[2], q[1] = p[1], q[2] = p[0];
      }
    return true;
  }
};

class BitmapDrag : public FoldedCarton {
 protected:
  void SetUp() override {
    if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    FoldedCarton::SetUp();
    Windows::frames = {{kWindow, {}}};
    pal::setGLWindowHost(pal::GLWindowHost{&Windows::clientSize, &Windows::present});
    window.window = kWindow;
    window.dc = pal::getGLWindowDC(kWindow);
    ASSERT_NE(window.dc, nullptr);
    window.width = kWidth;
    window.height = kHeight;
  }
  void TearDown() override {
    if (!window.dc) return FoldedCarton::TearDown();
    releaseContextOf(state);
    releaseRenderStateBuffers(state);
    Windows::frames.clear();
    (void)pal::getGLWindowDC(kWindow);
    pal::setGLWindowHost(pal::GLWindowHost{});
    FoldedCarton::TearDown();
  }
  std::vector<std::uint8_t> paint() {
    (void)draw3dScene(state, &ws, &view, &window, kRenderOnScreen, window.dc, kWidth, kHeight, true);
    return Windows::frames[kWindow];
  }
  static const std::uint8_t* pixel(const std::vector<std::uint8_t>& rgb, int x, int y) {
    return &rgb[(std::size_t(y) * kWidth + x) * 3];
  }

  static inline const pal::HWND kWindow = reinterpret_cast<pal::HWND>(std::uintptr_t{0x3101});
  RenderState state{};
  WndData window;
};

// The full paint is saved when a drag is asked for; the next paints show
// that picture unchanged but for the overlays: a rubber band changes only
// the pixels of its four sides, in the rubber band's colour, and the model
// is not drawn again (a moved camera would show through a full paint).
TEST_F(BitmapDrag, ADragPaintShowsTheSavedPictureWithOnlyItsOverlays) {
  const std::vector<std::uint8_t> full = paint();
  ASSERT_EQ(full.size(), std::size_t(kWidth * kHeight * 3));
  int drawn = 0;
  for (std::size_t i = 0; i < full.size(); i += 3) drawn += full[i] != 255 || full[i + 1] != 255 || full[i + 2] != 255;
  ASSERT_GT(drawn, 500) << "the carton is in the picture";

  scene->dragBitmapState = 1;
  const std::vector<std::uint8_t> saved = paint();
  EXPECT_EQ(scene->dragBitmapState, 2);
  EXPECT_EQ(state.dragBitmapWindow, kWindow);
  ASSERT_NE(state.dragBitmap, nullptr);
  EXPECT_EQ(state.dragBitmapWidth, kWidth);
  EXPECT_EQ(saved, full) << "no overlay: the saved picture as it was";

  // The model moves, the drag paint does not show it.
  view.view3d.camera.azimuth += 0.4f;
  engine::updateCameraEye(&view.view3d.camera);
  engine::updateCameraMatrix(&view.view3d.camera);
  const std::vector<std::uint8_t> stillSaved = paint();
  EXPECT_EQ(stillSaved, full);

  scene->rubberBandOn = 1;
  scene->rubberBand = {20.0f, 30.0f, 120.0f, 90.0f};
  const std::vector<std::uint8_t> band = paint();
  ASSERT_EQ(band.size(), full.size());
  int changed = 0, offTheSides = 0, notBandColour = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* a = pixel(full, x, y);
      const std::uint8_t* b = pixel(band, x, y);
      if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
      ++changed;
      const bool onSide = (std::abs(x - 20) <= 1 || std::abs(x - 120) <= 1) && y >= 29 && y <= 91;
      const bool onTopOrBottom = (std::abs(y - 30) <= 1 || std::abs(y - 90) <= 1) && x >= 19 && x <= 121;
      offTheSides += !(onSide || onTopOrBottom);
      notBandColour += !(b[0] < 30 && b[1] > 70 && b[1] < 130 && b[2] < 30);
    }
  EXPECT_GT(changed, 2 * 100 + 2 * 60 - 20) << "the four sides";
  EXPECT_EQ(offTheSides, 0);
  EXPECT_EQ(notBandColour, 0);

  // A window of another size than the saved picture gets no drag paint.
  const int shown = Windows::presented;
  drawSceneDragB(state, window.dc, &ws, &view, &window, kWidth + 1, kHeight);
  EXPECT_EQ(Windows::presented, shown);

  // Ending the drag with a full redraw shows the moved model again.
  clearDragBitmap2(state, &ws);
  const std::vector<std::uint8_t> redrawn = paint();
  EXPECT_NE(redrawn, full);
  EXPECT_EQ(scene->dragBitmapState, 0);
  EXPECT_EQ(state.dragBitmap, nullptr);
}

// The ruler of a drag is the outline of a band along it at least 2 pixels
// wide (its 2D points through the window's transform, 0.29 device units a
// pixel, y up); a ruler whose ends coincide draws nothing.
TEST_F(BitmapDrag, TheRulerIsABandOfAtLeastTwoPixels) {
  const std::vector<std::uint8_t> full = paint();
  scene->dragBitmapState = 1;
  (void)paint();
  ASSERT_EQ(scene->dragBitmapState, 2);
  const auto design = [](float x, float y) { return engine::Point2D{x * 0.29f, (kHeight - y) * 0.29f}; };
  scene->rulerOn = 1;
  scene->rulerWidth = 0.0f;
  scene->rulerStart = scene->rulerEnd = design(20.0f, 60.0f);
  EXPECT_EQ(paint(), full) << "ends that coincide";
  scene->rulerEnd = design(120.0f, 60.0f);
  const std::vector<std::uint8_t> ruler = paint();
  int changed = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* a = pixel(full, x, y);
      const std::uint8_t* b = pixel(ruler, x, y);
      if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
      ++changed;
      outside += y < 58 || y > 62 || x < 19 || x > 121;
    }
  EXPECT_GT(changed, 150) << "both long sides";
  EXPECT_EQ(outside, 0);
}

// A snap mark belongs to its window state; marks at a point are drawn as
// the outline of a 6-pixel square round the projected point.
TEST_F(BitmapDrag, TheSnapMarkOfThisWindowIsASquareRoundItsPoint) {
  const std::vector<std::uint8_t> full = paint();
  scene->dragBitmapState = 1;
  (void)paint();
  ASSERT_EQ(scene->dragBitmapState, 2);
  const engine::Point3D point = view.view3d.camera.target;
  float px = 0.0f, py = 0.0f;
  (void)projectToScreen(view.view3d.camera, nullptr, point, &px, &py);
  scene->pickMarkKind = 2;
  scene->pickMarkEdgeStart.point = scene->pickMarkEdgeEnd.point = point;
  WndData other;
  scene->pickMarkArea = &other;
  EXPECT_EQ(paint(), full) << "another window's mark";
  scene->pickMarkArea = &window;
  const std::vector<std::uint8_t> marked = paint();
  const int cx = static_cast<int>(std::trunc(px)), cy = static_cast<int>(std::trunc(py));
  int changed = 0, away = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* a = pixel(full, x, y);
      const std::uint8_t* b = pixel(marked, x, y);
      if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
      ++changed;
      const int dx = std::abs(x - cx), dy = std::abs(y - cy);
      away += std::max(dx, dy) < 2 || std::max(dx, dy) > 4;
    }
  EXPECT_GE(changed, 16);
  EXPECT_EQ(away, 0) << "only the square's outline round (" << cx << ", " << cy << ")";
}

class DragStates : public FoldedCarton {};
class PointerTracking : public FoldedCarton {};

// The drag's states: a clear without a picture keeps a pending ending,
// with one it forces a full redraw.
TEST_F(DragStates, ClearingADragForcesARedrawOnlyWhenAPictureWasSaved) {
  RenderState state{};
  struct Case {
    bool picture;
    std::int16_t before;
    std::int16_t after;
    std::int32_t mode;
  };
  for (const Case& c : {Case{false, 2, 0, kDragNone}, Case{false, 3, 3, kDragNone}, Case{true, 2, 3, kDragFullRedraw},
                        Case{true, 1, 3, kDragFullRedraw}}) {
    state.dragMode = kDragNone;
    if (c.picture) {
      state.dragBitmap = new std::uint8_t[3]{};
      state.dragBitmapWidth = state.dragBitmapHeight = 1;
    }
    scene->dragBitmapState = c.before;
    scene->flatMeasureOn = 1;
    clearDragBitmap(state, &ws);
    EXPECT_EQ(scene->dragBitmapState, c.after) << c.picture << " " << c.before;
    EXPECT_EQ(state.dragMode, c.mode);
    EXPECT_EQ(state.dragBitmap, nullptr);
    EXPECT_EQ(scene->flatMeasureOn, 0);
  }
  clear3DBitmapDrag0(state);
  EXPECT_EQ(state.dragMode, kDragRunning);
  scene->pickMarkKind = 1;
  EXPECT_TRUE(clearPickMarks(scene));
  EXPECT_FALSE(clearPickMarks(scene));
}

// Pointing at the projected corner of a face marks that corner (within the
// tolerance of an end); pointing at an edge's middle marks the whole edge,
// whose ends project onto the edge's own. Each mark asks for a bitmap drag.
TEST_F(PointerTracking, ThePointedEdgeOrCornerBecomesTheSnapMark) {
  RenderState state{};
  WndData window;
  const engine::Camera& camera = view.view3d.camera;
  constexpr float kTolerance = 6.0f;
  int corners = 0, edges = 0;
  for (fold::Face* face = design->faces; face; face = face->nextFace) {
    for (const engine::Item* item = face->outline; item; item = item->next) {
      engine::Point3D a, b, normal;
      if (!fold::mapFacePointToWorld(design, face, engine::itemStartPointValue(item), &a, &normal) ||
          !fold::mapFacePointToWorld(design, face, engine::lineEndPointValue(item), &b, &normal))
        continue;
      float ax = 0, ay = 0, bx = 0, by = 0;
      (void)projectToScreen(camera, nullptr, a, &ax, &ay);
      (void)projectToScreen(camera, nullptr, b, &bx, &by);
      if (engine::hypotLength(engine::Point2D{bx - ax, by - ay}) < 4.0f * kTolerance) continue;
      scene->dragBitmapState = 0;
      if (trackPointedElement(state, &ws, &view, &window, static_cast<int>(std::lround(ax)),
                              static_cast<int>(std::lround(ay)), kTolerance) == 1 &&
          scene->pickMarkKind == 2) {
        ++corners;
        float mx = 0, my = 0;
        (void)projectToScreen(camera, nullptr, scene->pickMarkEdgeStart.point, &mx, &my);
        EXPECT_LE(engine::hypotLength(engine::Point2D{mx - ax, my - ay}), kTolerance + 1.0f);
        EXPECT_EQ(scene->pickMarkArea, &window);
        EXPECT_EQ(scene->dragBitmapState, 1);
      }
      const float cx = (ax + bx) / 2.0f, cy = (ay + by) / 2.0f;
      if (trackPointedElement(state, &ws, &view, &window, static_cast<int>(std::lround(cx)),
                              static_cast<int>(std::lround(cy)), kTolerance) == 1 &&
          scene->pickMarkKind == 1) {
        ++edges;
        float sx = 0, sy = 0, ex = 0, ey = 0;
        (void)projectToScreen(camera, nullptr, scene->pickMarkEdgeStart.point, &sx, &sy);
        (void)projectToScreen(camera, nullptr, scene->pickMarkEdgeEnd.point, &ex, &ey);
        // The marked edge passes the pointer (within the tolerance).
        const engine::Point2D s{sx, sy}, e{ex, ey}, p{cx, cy};
        EXPECT_LE(engine::segmentDistance(p, s, e), kTolerance + 1.0f);
      }
    }
  }
  EXPECT_GT(corners, 0);
  EXPECT_GT(edges, 0);
  scene->pointerTracking = false;
  EXPECT_EQ(trackPointedElement(state, &ws, &view, &window, kWidth / 2, kHeight / 2, 100.0f), 0);
}

class ScreenOverlays : public BitmapDrag {};

// With the axes shown only the lower left part of the window changes, and
// it shows the red, green and blue arrows; the camera is left as it was.
TEST_F(ScreenOverlays, TheAxesAreDrawnInTheLowerLeftCorner) {
  const std::vector<std::uint8_t> plain = paint();
  scene->axesOn = 1;
  const engine::Camera before = view.view3d.camera;
  const std::vector<std::uint8_t> axes = paint();
  EXPECT_EQ(view.view3d.camera.distance, before.distance);
  EXPECT_EQ(view.view3d.camera.fieldOfView, before.fieldOfView);
  ASSERT_NE(scene->axisBuffers, nullptr);
  ASSERT_EQ(axes.size(), plain.size());
  int changed = 0, outside = 0, red = 0, green = 0, blue = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* a = pixel(plain, x, y);
      const std::uint8_t* b = pixel(axes, x, y);
      if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
      ++changed;
      outside += x > kWidth / 2 || y < kHeight / 4;
      red += b[0] > 200 && b[1] < 60 && b[2] < 60;
      green += b[1] > 150 && b[0] < 60 && b[2] < 60;
      blue += b[2] > 200 && b[0] < 60 && b[1] < 60;
    }
  EXPECT_GT(changed, 30);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(red, 0);
  EXPECT_GT(green, 0);
  EXPECT_GT(blue, 0);
}

// The screen drag outline is drawn in window pixels, y down, in green over
// everything: a line along row 20 from column 20 to 100 turns that row green
// there and leaves the rest of the picture as it was.
TEST_F(ScreenOverlays, TheScreenDragOutlineIsDrawnInWindowPixels) {
  const std::vector<std::uint8_t> plain = paint();
  scene->dragElements = engine::makeLineXY(20.0f, 20.5f, 100.0f, 20.5f);
  const std::vector<std::uint8_t> outlined = paint();
  int green = 0, elsewhere = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* a = pixel(plain, x, y);
      const std::uint8_t* b = pixel(outlined, x, y);
      const bool same = a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
      const bool onLine = std::abs(y - 20) <= 1 && x >= 19 && x <= 101;
      if (!same && !onLine) ++elsewhere;
      if (y == 20 && x >= 25 && x <= 95) green += b[0] < 20 && b[1] > 170 && b[1] < 210 && b[2] < 20;
    }
  EXPECT_EQ(green, 71);
  EXPECT_EQ(elsewhere, 0);
  engine::freeItemList(&scene->dragElements);
}

// The size by hand: v = 2 c tan(fov / 2) at the camera distance (parallel),
// o = v / height x 30, times (width + height) / 2400 for a large viewport;
// a view whose letters would be below 0.06 draws nothing.
TEST_F(DragStates, TheAxisIndicatorIsThirtyPixelsAndTooSmallIsNotDrawn) {
  engine::Camera camera = view.view3d.camera;
  camera.perspectiveOn = 0;
  camera.pictureWidth = 3000;
  camera.pictureHeight = 2000;
  const float v = 2.0f * camera.distance * std::tan(camera.fieldOfView / 2.0f);
  EXPECT_NEAR(axisIndicatorPlace(camera).size, v / 2000.0f * 30.0f * 5000.0f / 2400.0f, 1e-3f);
  camera.pictureWidth = 320;
  camera.pictureHeight = 240;
  EXPECT_NEAR(axisIndicatorPlace(camera).size, v / 240.0f * 30.0f, 1e-3f);
  camera.distance = 0.01f;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  RenderState state{};
  EXPECT_LT(axisIndicatorPlace(camera).letterHeight, kLeastAxisLetterHeight);
  EXPECT_FALSE(drawAxisIndicator(state, &ws, camera));
  EXPECT_EQ(scene->axisBuffers, nullptr);
}

}  // namespace bitmap_drag_test
}  // namespace
}  // namespace render
