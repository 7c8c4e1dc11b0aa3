// The 3D window as a user sees it, on a real X server: the sample folded
// carton in the main frame's 3D view, the fold tools and the display
// switches, each checked on the X server's own picture of the screen. The
// pictures go into the folder ZOREZA_SHOT_DIR names, when set, for a look
// by eye.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QThread>
#include <QWidget>
// The engine's records use these words as names.
#undef slots
#undef signals
#undef emit

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_selection.h"
#include "fold/scene/scene3d.h"
#include "fold/solver/face_mapping.h"
#include "pal/qt_test/x_screen.h"
#include "pal/qt_wnd/loop.h"
#include "render/picking/fold_picking.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/views/fold_angle_tools.h"
#include "ui/views/three_d_tools.h"
#include "ui/views/three_d_view.h"

namespace {

// Rounds of the loop with short waits, so that the X server has mapped,
// exposed and drawn what was shown.
void settle(int rounds = 10) {
  for (int i = 0; i < rounds; ++i) {
    pal_test::pump();
    QThread::msleep(15);
  }
}

struct Point3 {
  double x, y, z;
};
Point3 operator-(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 operator+(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 operator*(double k, Point3 a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3 cross(Point3 a, Point3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Point3 unit(Point3 a) { return (1.0 / std::sqrt(dot(a, a))) * a; }
Point3 of(const engine::Point3D& p) { return {p.x, p.y, p.z}; }

// A pinhole picture of the camera, worked out here from its eye, target and
// field of view (the full vertical opening angle), without roll: the view
// looks from the eye at the target, x to the right, z up.
QPointF project(const engine::Camera& camera, int width, int height, Point3 p) {
  const Point3 eye = of(camera.eye);
  const Point3 forward = unit(of(camera.target) - eye);
  const Point3 right = unit(cross(forward, {0, 0, 1}));
  const Point3 up = cross(right, forward);
  const Point3 d = p - eye;
  const double depth = camera.perspectiveOn ? dot(d, forward) : camera.distance;
  const double scale = height / 2.0 / std::tan(camera.fieldOfView / 2.0) / depth;
  return {width / 2.0 + dot(d, right) * scale, height / 2.0 - dot(d, up) * scale};
}

bool background(QRgb pixel) { return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250; }

struct ThreeDWindow : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-3dwin-", 1100, 760);
    view = openSampleScene();
    ASSERT_NE(view, nullptr);
    settle();
    scene = fold::sceneOf(view->GetWorkspace());
    ASSERT_NE(scene, nullptr);
    design = scene->designs;
    ASSERT_NE(design, nullptr);
  }
  void TearDown() override {
    closeFrame();
    ThreeDFrameTest::TearDown();
  }

  QWidget* viewWidget() const { return static_cast<QWidget*>(view->nativeWidget()); }
  const engine::Camera& camera() const { return view->GetPlotContext()->view3d.camera; }

  // The view's pixels as the X server shows them, after the view repainted;
  // written into ZOREZA_SHOT_DIR under the name when that is set.
  QImage shot(const char* name) {
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    settle();
    QWidget* widget = viewWidget();
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    QImage picture = pal_test::grabXServerScreen(area);
    if (const char* dir = std::getenv("ZOREZA_SHOT_DIR"); dir != nullptr && !picture.isNull())
      (void)picture.save(QString::fromLocal8Bit(dir) + "/" + name + ".png", "PNG");
    return picture;
  }

  // The middle of a pickable crease on the screen: the first whose middle
  // lies inside the view; its crease through `picked`.
  CPoint creaseMiddle(fold::Fold** picked = nullptr) {
    for (fold::Fold* f = design->folds; f; f = f->nextFold) {
      engine::Point2D a, b;
      if (!fold::foldIsPickable(f) || render::foldHandleScreenPoints(camera(), design, f, &a, &b) == render::kPickMiss)
        continue;
      if (picked) *picked = f;
      return CPoint(static_cast<int>((a.x + b.x) / 2 + 0.5f), static_cast<int>((a.y + b.y) / 2 + 0.5f));
    }
    return CPoint(-1, -1);
  }

  views::C3DView* view = nullptr;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* design = nullptr;
};

// The blank of the sample carton, flat (millimetres of the flat design):
// four panels side by side, the second with its flap and the tuck notch.
std::vector<engine::Point2D> flatCartonOutline() {
  std::vector<engine::Point2D> outline = {{0, 40}, {60, 40}, {60, 0}, {100, 0}, {100, 40}, {200, 40}, {200, 120},
                                          {100, 120}};
  // The notch: half a circle of radius 20 about (80, 120), down to (80, 100).
  for (int i = 1; i < 32; ++i) {
    const double t = M_PI * i / 32.0;
    outline.push_back({static_cast<float>(80 + 20 * std::cos(t)), static_cast<float>(120 - 20 * std::sin(t))});
  }
  outline.push_back({60, 120});
  outline.push_back({0, 120});
  return outline;
}

// Tools > Fold All, a click on a crease, 0 typed and Enter: every panel lies
// flat in the plane of the base face, so that the picture shows the flat
// blank where the camera sees it: board inside its outline, nothing outside.
TEST_F(ThreeDWindow, TheFoldAllSlidersZeroLaysTheCartonFlat) {
  // The base face (the panel from x 100 to 160) stays where it is: its
  // corners place the flat blank in the scene.
  const fold::Face* base = design->baseFace;
  ASSERT_NE(base, nullptr);
  engine::Point3D p0, px, py, normal;
  ASSERT_TRUE(fold::mapFacePointToWorld(design, base, {100, 40}, &p0, &normal));
  ASSERT_TRUE(fold::mapFacePointToWorld(design, base, {160, 40}, &px, &normal));
  ASSERT_TRUE(fold::mapFacePointToWorld(design, base, {100, 120}, &py, &normal));
  const auto place = [&](engine::Point2D p) {
    return of(p0) + ((p.x - 100.0) / 60.0) * (of(px) - of(p0)) + ((p.y - 40.0) / 80.0) * (of(py) - of(p0));
  };

  view->SelectTool(views::k3DFoldAllAnglesToolId, TRUE);
  auto* tool = dynamic_cast<views::C3DFoldAllAngTool*>(view->GetCurrentTool(1));
  ASSERT_NE(tool, nullptr);
  const CPoint at = creaseMiddle();
  ASSERT_GE(at.x, 0);
  tool->OnLButtonDown(view, 0, at);
  tool->OnLButtonUp(view, 0, at);
  ASSERT_GT(fold::selectedFoldCount(*scene), 1);
  views::CSliderCombobox* box = tool->Slider().GetValueBox();
  ASSERT_NE(box, nullptr);
  box->SetWindowText("0");
  (void)pal::inputKeyTo(box, VK_RETURN, true);
  (void)pal::inputKeyTo(box, VK_RETURN, false);
  ASSERT_EQ(camera().roll, 0.0f);

  const QImage picture = shot("fold_all_zero");
  ASSERT_FALSE(picture.isNull());
  QPolygonF outline;
  for (const engine::Point2D& p : flatCartonOutline())
    outline << project(camera(), picture.width(), picture.height(), place(p));
  QPainterPath path;
  path.addPolygon(outline);
  path.closeSubpath();
  // Pixels farther than 3 pixels from the outline on either side.
  QPainterPathStroker stroker;
  stroker.setWidth(6.0);
  const QPainterPath border = stroker.createStroke(path);
  int inside = 0, insideBoard = 0, outside = 0, outsideBoard = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QPointF p(x + 0.5, y + 0.5);
      if (border.contains(p)) continue;
      const bool board = !background(picture.pixel(x, y));
      if (path.contains(p)) {
        ++inside;
        insideBoard += board ? 1 : 0;
      } else {
        ++outside;
        outsideBoard += board ? 1 : 0;
      }
    }
  ASSERT_GT(inside, 5000);
  EXPECT_GT(insideBoard, inside * 99 / 100) << insideBoard << " of " << inside;
  EXPECT_LT(outsideBoard, outside / 200 + 1) << outsideBoard << " of " << outside;
}

}  // namespace

int main(int argc, char** argv) {
  // The program runs on the X server: the application made here, before the
  // fixtures ask for one, keeps that platform.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  pal::ensureGuiApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
