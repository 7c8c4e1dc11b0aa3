// The 3D window as a user sees it, on a real X server: the sample folded
// carton in the main frame's 3D view, the fold tools and the display
// switches, each checked on the X server's own picture of the screen. The
// pictures go into the folder ZOREZA_SHOT_DIR names, when set, for a look
// by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QThread>
#include <QWidget>
// The engine's records use these words as names.
#undef slots
#undef signals
#undef emit

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/drivers/plot_drivers.h"
#include "engine/sections/boxes.h"
#include "engine/workspace_commands/plot_commands.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/placement/face_mapping.h"
#include "fold/scene/fold_selection.h"
#include "frontend/app_entries.h"
#include "pal/printing.h"
#include "pal/qt_test/x_screen.h"
#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/modal.h"
#include "testkit/expect_geometry.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/views/fold_angle_tools.h"
#include "ui/views/move_designs_tool.h"
#include "ui/views/print_dlg.h"
#include "ui/views/qn_view.h"
#include "ui/views/three_d_tools.h"
#include "ui/views/three_d_view.h"
#include "view3d/picking/fold_picking.h"
#include "testkit/command_services.h"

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
// looks from the eye at the target, x to the right, z up. It keeps its own
// double-precision Point3 on purpose: an independent check of the window's
// single-precision projection, so none of it comes from engine/base/vectors.h.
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

// The picture of the flat design's point on the base face (the panel from
// x 100 to 160, which no fold moves), placed by three of its corners.
struct BasePlane {
  Point3 origin, alongX, alongY;
  Point3 at(engine::Point2D p) const {
    return origin + ((p.x - 100.0) / 60.0) * (alongX - origin) + ((p.y - 40.0) / 80.0) * (alongY - origin);
  }
};
BasePlane basePlaneOf(const fold::SceneDesign* design) {
  engine::Point3D p0, px, py, normal;
  const fold::Face* base = design->baseFace;
  EXPECT_TRUE(base && fold::mapFacePointToWorld(design, base, {100, 40}, &p0, &normal) &&
              fold::mapFacePointToWorld(design, base, {160, 40}, &px, &normal) &&
              fold::mapFacePointToWorld(design, base, {100, 120}, &py, &normal));
  return {of(p0), of(px), of(py)};
}

bool selectionColoured(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 90 && qBlue(pixel) > 200; }

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double t = std::clamp(QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
  const QPointF foot = a + t * d;
  return std::hypot(p.x() - foot.x(), p.y() - foot.y());
}

// Tools > Fold Angle and a click on the crease between the base panel and
// its neighbour: the crease shows in the selection colour along its line,
// and nowhere else.
TEST_F(ThreeDWindow, ThePickedCreaseShowsInTheSelectionColour) {
  const BasePlane plane = basePlaneOf(design);
  view->SelectTool(views::k3DFoldAngleToolId, TRUE);
  auto* tool = dynamic_cast<views::C3DFoldAngTool*>(view->GetCurrentTool(1));
  ASSERT_NE(tool, nullptr);
  const QImage before = shot("crease_before");
  ASSERT_FALSE(before.isNull());
  // The crease at x = 160 borders the base panel: its ends are the panel's.
  fold::Fold* crease = nullptr;
  for (fold::Fold* f = design->folds; f && !crease; f = f->nextFold)
    if (fold::foldIsPickable(f) && std::fabs(f->start.x - 160.0f) < 0.01f) crease = f;
  ASSERT_NE(crease, nullptr);
  const QPointF a = project(camera(), before.width(), before.height(), plane.at({160, 40}));
  const QPointF b = project(camera(), before.width(), before.height(), plane.at({160, 120}));
  const CPoint middle(static_cast<int>((a.x() + b.x()) / 2 + 0.5), static_cast<int>((a.y() + b.y()) / 2 + 0.5));
  tool->OnLButtonDown(view, 0, middle);
  tool->OnLButtonUp(view, 0, middle);
  ASSERT_EQ(fold::selectedFoldCount(*scene), 1);
  ASSERT_EQ(scene->foldSelection->fold, crease);
  const QImage after = shot("crease_picked");
  int coloured = 0, near = 0, elsewhere = 0, before_ = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      if (selectionColoured(before.pixel(x, y))) ++before_;
      if (!selectionColoured(after.pixel(x, y))) continue;
      ++coloured;
      if (distanceToSegment(QPointF(x + 0.5, y + 0.5), a, b) < 4.0)
        ++near;
      else
        ++elsewhere;
    }
  const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
  EXPECT_EQ(before_, 0);
  EXPECT_GT(near, length) << coloured;
  EXPECT_LT(elsewhere, near / 20 + 1);
}

// The pixels that differ between two pictures of one size.
int changedPixels(const QImage& a, const QImage& b) {
  int changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
  return changed;
}

// Of the pixels that pass the test, how many lie within 4 pixels of one of
// the segments, and how many do not.
struct NearCount {
  int near = 0;
  int away = 0;
};
template <class Test>
NearCount countNear(const QImage& picture, const std::vector<std::pair<QPointF, QPointF>>& segments, Test test) {
  NearCount count;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      if (!test(x, y)) continue;
      bool near = false;
      for (const auto& [a, b] : segments) near = near || distanceToSegment(QPointF(x + 0.5, y + 0.5), a, b) < 4.0;
      ++(near ? count.near : count.away);
    }
  return count;
}

double lengthOf(const std::vector<std::pair<QPointF, QPointF>>& segments) {
  double length = 0;
  for (const auto& [a, b] : segments) length += std::hypot(b.x() - a.x(), b.y() - a.y());
  return length;
}

int undoSteps(const fold::Scene3D* scene) {
  int n = 0;
  for (const fold::StateSnapshot* s = scene->undoSteps; s; s = s->next) ++n;
  return n;
}

// A mouse event of the button sent to the widget at the point (widget
// pixels), as the window system hands it on.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
  settle(3);
}

// Tools > Fold Angle, a click on a crease and one drag of the slider's
// thumb through several positions: the carton follows the thumb, and one
// Undo brings back the picture from before the drag.
TEST_F(ThreeDWindow, OneDragOfTheSliderThumbIsOneUndoStep) {
  view->SelectTool(views::k3DFoldAngleToolId, TRUE);
  auto* tool = dynamic_cast<views::C3DFoldAngTool*>(view->GetCurrentTool(1));
  ASSERT_NE(tool, nullptr);
  const QImage unpicked = shot("drag_unpicked");
  const CPoint at = creaseMiddle();
  tool->OnLButtonDown(view, 0, at);
  tool->OnLButtonUp(view, 0, at);
  ASSERT_EQ(fold::selectedFoldCount(*scene), 1);
  const fold::Fold* crease = scene->foldSelection->fold;
  const float angleBefore = crease->angle;
  const QImage before = shot("drag_before");
  const int steps = undoSteps(scene);

  auto* bar = qobject_cast<QScrollBar*>(static_cast<QWidget*>(tool->Slider().ScrollBar().nativeWidget()));
  ASSERT_NE(bar, nullptr);
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.pageStep = bar->pageStep();
  option.singleStep = bar->singleStep();
  const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
  ASSERT_FALSE(thumb.isEmpty());
  const QPoint grip = thumb.center();
  sendMouse(bar, QEvent::MouseButtonPress, grip);
  for (int dx : {8, 16, 24, 32, 40}) {
    sendMouse(bar, QEvent::MouseMove, grip + QPoint(dx, 0));
    (void)shot("drag_step");
  }
  sendMouse(bar, QEvent::MouseButtonRelease, grip + QPoint(40, 0));
  const QImage dragged = shot("drag_after");
  ASSERT_GT(std::fabs(crease->angle - angleBefore), 0.05f) << "the crease followed the thumb";
  EXPECT_GT(changedPixels(before, dragged), 500);
  EXPECT_EQ(undoSteps(scene), steps + 1);

  // Undo also ends the pick (the selection goes, the select tool comes).
  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kSceneUndoCommand), 0);
  EXPECT_NEAR(crease->angle, angleBefore, testkit::kRoundingTolerance);
  EXPECT_LT(changedPixels(unpicked, shot("drag_undone")), 50);
}

// View > Show Creases: the creases appear along their lines (those beside
// the base panel, whose ends are the panel's corners).
TEST_F(ThreeDWindow, ShowCreasesDrawsTheCreasesAlongTheirLines) {
  const BasePlane plane = basePlaneOf(design);
  const QImage off = shot("creases_off");
  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kPinkCreasesCommand), 0);
  const QImage on = shot("creases_on");
  ASSERT_FALSE(off.isNull() || on.isNull());
  const auto at = [&](engine::Point2D p) { return project(camera(), on.width(), on.height(), plane.at(p)); };
  const std::vector<std::pair<QPointF, QPointF>> crease = {{at({160, 40}), at({160, 120})}};
  const NearCount changed = countNear(on, crease, [&](int x, int y) { return on.pixel(x, y) != off.pixel(x, y); });
  EXPECT_GT(changed.near, lengthOf(crease)) << changed.away;
}

// Tools > Move Designs: the axis handles appear through the carton's middle
// (the x handle along its line); a click on the x handle picks that axis,
// and View > Show Ruler then lays the ruler beside it, gone again when
// switched off. Selecting the select tool takes the handles away.
TEST_F(ThreeDWindow, MoveDesignsShowsTheHandlesAndShowRulerTheRuler) {
  const QImage plain = shot("move_plain");
  view->SelectTool(views::k3DMoveDesignsToolId, TRUE);
  auto* tool = dynamic_cast<views::C3DMoveDesignsTool*>(view->GetCurrentTool(1));
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(scene->manipulatorKind, 1);
  const QImage handles = shot("move_handles");
  ASSERT_FALSE(plain.isNull() || handles.isNull());
  const Point3 origin = of(scene->manipulatorOrigin);
  const double reach = 0.6 * camera().distance;
  const auto at = [&](Point3 p) { return project(camera(), handles.width(), handles.height(), p); };
  const QPointF a = at(origin - reach * Point3{1, 0, 0}), b = at(origin + reach * Point3{1, 0, 0});
  const NearCount handle =
      countNear(handles, {{a, b}}, [&](int x, int y) { return handles.pixel(x, y) != plain.pixel(x, y); });
  EXPECT_GT(handle.near, 200) << handle.away;

  // A click on the x handle a fifth of its reach out from the middle.
  const QPointF on = at(origin + 0.2 * reach * Point3{1, 0, 0});
  const CPoint click(static_cast<int>(on.x() + 0.5), static_cast<int>(on.y() + 0.5));
  const int steps = undoSteps(scene);
  tool->OnLButtonDown(view, 0, click);
  tool->OnLButtonUp(view, 0, click);
  ASSERT_EQ(scene->selectedAxis, 1);
  EXPECT_EQ(undoSteps(scene), steps) << "a click that moves nothing is no undo step";
  const QImage picked = shot("move_axis_picked");
  EXPECT_GT(changedPixels(handles, picked), 100) << "the picked axis is drawn selected";

  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kShowRulerCommand), 0);
  ASSERT_EQ(scene->showRuler, 1);
  const QImage ruler = shot("move_ruler");
  EXPECT_GT(changedPixels(picked, ruler), 2000) << "the ruler shows";
  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kShowRulerCommand), 0);
  EXPECT_LT(changedPixels(picked, shot("move_ruler_off")), 50);

  view->SelectTool(views::k3DSelectToolId, TRUE);
  EXPECT_EQ(scene->manipulatorKind, 0);
  EXPECT_LT(changedPixels(plain, shot("move_ended")), 50);
}

// View > Bounding Box: the twelve edges of the box round the folded carton
// (its faces' corners, wherever the folds put them) in dark red.
TEST_F(ThreeDWindow, BoundingBoxDrawsTheBoxRoundTheCarton) {
  double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
  for (const fold::Face* face = design->faces; face; face = face->nextFace) {
    engine::BoundingBox box;
    engine::itemListBox(face->outline, &box);
    for (const engine::Point2D corner :
         {engine::Point2D{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymax}}) {
      engine::Point3D p, normal;
      ASSERT_TRUE(fold::mapFacePointToWorld(design, face, corner, &p, &normal));
      const double c[3] = {p.x, p.y, p.z};
      for (int i = 0; i < 3; ++i) low[i] = std::min(low[i], c[i]), high[i] = std::max(high[i], c[i]);
    }
  }
  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kBoundingBoxCommand), 0);
  const QImage on = shot("bounding_box_on");
  ASSERT_FALSE(on.isNull());
  const auto corner = [&](int i) {
    return project(camera(), on.width(), on.height(),
                   {i & 1 ? high[0] : low[0], i & 2 ? high[1] : low[1], i & 4 ? high[2] : low[2]});
  };
  std::vector<std::pair<QPointF, QPointF>> edges;
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if ((i & bit) == 0) edges.emplace_back(corner(i), corner(i | bit));
  const NearCount red = countNear(on, edges, [&](int x, int y) {
    const QRgb p = on.pixel(x, y);
    return qRed(p) > 110 && qGreen(p) < 60 && qBlue(p) < 60;
  });
  EXPECT_GT(red.near, lengthOf(edges) / 3) << red.away;
  EXPECT_LT(red.away, red.near / 20 + 1);
}

// View > Transparent Display: the carton's panels let the background
// through, so that the carton looks lighter.
TEST_F(ThreeDWindow, TransparentDisplayLightensTheCarton) {
  const QImage off = shot("transparent_off");
  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kTransparentCommand), 0);
  const QImage on = shot("transparent_on");
  ASSERT_FALSE(off.isNull() || on.isNull());
  double greyOff = 0, greyOn = 0;
  int board = 0;
  for (int y = 0; y < off.height(); ++y)
    for (int x = 0; x < off.width(); ++x)
      if (!background(off.pixel(x, y))) {
        ++board;
        greyOff += qGray(off.pixel(x, y));
        greyOn += qGray(on.pixel(x, y));
      }
  ASSERT_GT(board, 10000);
  EXPECT_GT(greyOn / board, greyOff / board + 15);
}

// Every display switch of the View menu changes the picture, also after
// View > Redraw and a turn of the view, and switched back gives the picture
// it started from.
TEST_F(ThreeDWindow, EveryDisplaySwitchChangesThePictureAlsoAfterATurn) {
  const struct {
    int command;
    const char* name;
  } switches[] = {{views::kPinkCreasesCommand, "show_creases"},   {views::kTransparentCommand, "transparent"},
                  {views::kBoundingBoxCommand, "bounding_box"},    {views::kBoardThicknessCommand, "thickness"}};
  const engine::Camera start = camera();
  for (const auto& s : switches) {
    SCOPED_TRACE(s.name);
    const QImage off = shot((std::string(s.name) + "_off").c_str());
    view->SendMessage(WM_COMMAND, static_cast<WPARAM>(s.command), 0);
    const QImage on = shot((std::string(s.name) + "_on").c_str());
    view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kRefreshCommand), 0);
    const QImage redrawn = shot((std::string(s.name) + "_redrawn").c_str());
    view->SelectTool(views::k3DRotateRightToolId, TRUE);
    ASSERT_GT(std::fabs(camera().azimuth - start.azimuth), 1.0f) << "the view turned";
    const QImage turnedOn = shot((std::string(s.name) + "_turned_on").c_str());
    view->SendMessage(WM_COMMAND, static_cast<WPARAM>(s.command), 0);
    const QImage turnedOff = shot((std::string(s.name) + "_turned_off").c_str());
    view->GetPlotContext()->view3d.camera = start;
    const QImage back = shot((std::string(s.name) + "_back").c_str());
    ASSERT_FALSE(off.isNull() || on.isNull() || redrawn.isNull() || turnedOn.isNull() || turnedOff.isNull() ||
                 back.isNull());
    EXPECT_GT(changedPixels(off, on), 200);
    EXPECT_LT(changedPixels(on, redrawn), 50) << "View > Redraw keeps what the switch shows";
    EXPECT_GT(changedPixels(turnedOff, turnedOn), 200);
    EXPECT_LT(changedPixels(off, back), 50);
  }
}

// Whether the view's menu entry is enabled and has its check mark.
struct EntryState {
  bool enabled;
  int check;
};
EntryState entryState(views::C3DView* view, int id) {
  CCmdUI state;
  state.m_nID = static_cast<UINT>(id);
  EXPECT_TRUE(state.DoUpdate(view, FALSE)) << id;
  return {state.enabled != FALSE, state.check};
}

// A camera taken back from the history has its view frame rebuilt from its
// angles, so that an edge may fall a pixel over here and there (about 100
// pixels of the carton's edges), where a turn changes 150,000 and more.
constexpr int kRestoredCameraPixels = 300;

// View > Rotate Right turns the view and leaves its check mark with the
// tool that was at work; Previous View is enabled then and turns the view
// back to the picture it started with, Next View forward again.
TEST_F(ThreeDWindow, PreviousAndNextViewWalkBackAndForthAfterATurn) {
  const QImage start = shot("history_start");
  EXPECT_FALSE(entryState(view, views::k3DViewBackToolId).enabled);
  view->SelectTool(views::k3DRotateRightToolId, TRUE);
  const QImage turned = shot("history_turned");
  ASSERT_FALSE(start.isNull() || turned.isNull());
  ASSERT_GT(changedPixels(start, turned), 1000);
  EXPECT_EQ(entryState(view, views::k3DRotateRightToolId).check, 0);
  EXPECT_EQ(entryState(view, views::k3DSelectToolId).check, 1);
  EXPECT_TRUE(entryState(view, views::k3DViewBackToolId).enabled);
  view->SelectTool(views::k3DRotateDownToolId, TRUE);
  EXPECT_EQ(entryState(view, views::k3DRotateDownToolId).check, 0);
  const QImage down = shot("history_down");

  view->SelectTool(views::k3DViewBackToolId, TRUE);
  EXPECT_LT(changedPixels(shot("history_back_once"), turned), kRestoredCameraPixels);
  view->SelectTool(views::k3DViewBackToolId, TRUE);
  EXPECT_LT(changedPixels(shot("history_back_twice"), start), kRestoredCameraPixels);
  EXPECT_TRUE(entryState(view, views::k3DViewNextToolId).enabled);
  view->SelectTool(views::k3DViewNextToolId, TRUE);
  view->SelectTool(views::k3DViewNextToolId, TRUE);
  EXPECT_LT(changedPixels(shot("history_next"), down), kRestoredCameraPixels);
}

// A left drag on the carton turns the view; Previous View then brings back
// the picture from before the drag.
TEST_F(ThreeDWindow, PreviousViewUndoesATurnByTheMouse) {
  const QImage start = shot("mouse_turn_start");
  const auto mouse = [&](UINT message, UINT flags, int x, int y) {
    view->SendMessage(message, flags, MAKELPARAM(x, y));
    settle(3);
  };
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, 500, 300);
  for (int x : {540, 640}) mouse(WM_MOUSEMOVE, MK_LBUTTON, x, 320);
  mouse(WM_LBUTTONUP, 0, 640, 320);
  const QImage turned = shot("mouse_turn_turned");
  ASSERT_GT(changedPixels(start, turned), 1000);
  EXPECT_TRUE(entryState(view, views::k3DViewBackToolId).enabled);
  view->SelectTool(views::k3DViewBackToolId, TRUE);
  EXPECT_LT(changedPixels(shot("mouse_turn_back"), start), kRestoredCameraPixels);
}

bool rubberBandColoured(QRgb p) { return qRed(p) < 40 && qGreen(p) > 70 && qGreen(p) < 140 && qBlue(p) < 40; }

// Tools > Zoom Window: while the button is down the rubber band follows the
// pointer; the release zooms the rectangle to the window and the band goes.
TEST_F(ThreeDWindow, ZoomWindowDrawsItsRubberBandThenZooms) {
  view->SelectTool(25521, TRUE);
  CTool* tool = view->GetCurrentTool(1);
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetCommandId(), 25521);
  const CPoint from(300, 150), to(600, 380);
  const engine::Camera before = camera();
  tool->OnLButtonDown(view, MK_LBUTTON, from);
  tool->OnMouseMove(view, MK_LBUTTON, CPoint(450, 260));
  tool->OnMouseMove(view, MK_LBUTTON, to);
  const QImage dragging = shot("zoom_window_dragging");
  ASSERT_FALSE(dragging.isNull());
  const std::vector<std::pair<QPointF, QPointF>> sides = {
      {QPointF(from.x, from.y), QPointF(to.x, from.y)}, {QPointF(to.x, from.y), QPointF(to.x, to.y)},
      {QPointF(to.x, to.y), QPointF(from.x, to.y)},     {QPointF(from.x, to.y), QPointF(from.x, from.y)}};
  const NearCount band = countNear(dragging, sides, [&](int x, int y) { return rubberBandColoured(dragging.pixel(x, y)); });
  EXPECT_GT(band.near, lengthOf(sides) * 0.6) << band.away;
  EXPECT_LT(band.away, band.near / 20 + 1);
  EXPECT_EQ(camera().fieldOfView, before.fieldOfView) << "no zoom before the release";
  tool->OnLButtonUp(view, 0, to);
  const QImage zoomed = shot("zoom_window_zoomed");
  int left = 0;
  for (int y = 0; y < zoomed.height(); ++y)
    for (int x = 0; x < zoomed.width(); ++x) left += rubberBandColoured(zoomed.pixel(x, y)) ? 1 : 0;
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(camera().fieldOfView < before.fieldOfView * 0.9f || camera().distance < before.distance * 0.9f);

  // View > Zoom to Fit brings the whole carton back into the window,
  // filling it: board nowhere on the window's edge, and across most of it.
  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kZoomToFitCommand), 0);
  const QImage fitted = shot("zoom_window_fitted");
  int low = fitted.width(), high = -1, top = fitted.height(), bottom = -1, onEdge = 0;
  for (int y = 0; y < fitted.height(); ++y)
    for (int x = 0; x < fitted.width(); ++x) {
      if (background(fitted.pixel(x, y))) continue;
      low = std::min(low, x), high = std::max(high, x), top = std::min(top, y), bottom = std::max(bottom, y);
      if (x == 0 || y == 0 || x == fitted.width() - 1 || y == fitted.height() - 1) ++onEdge;
    }
  EXPECT_EQ(onEdge, 0);
  EXPECT_TRUE(high - low > fitted.width() * 0.8 || bottom - top > fitted.height() * 0.8)
      << low << ".." << high << " x " << top << ".." << bottom;
}

// The files a folder holds, its subfolders' too, but for the settings
// files (the fixture's registry: ".json" and its journal and lock).
std::set<std::string> filesIn(const std::filesystem::path& folder) {
  std::set<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().filename().string().find(".json") == std::string::npos)
      files.insert(entry.path().string());
  return files;
}

// File > Print of the scene into a file: the print dialog opens on the flat
// drawing of the folded model, and its page is written into the PDF file
// chosen (nothing is spooled, no message is shown).
TEST_F(ThreeDWindow, PrintingTheSceneWritesItsFoldedViewIntoThePdfFileChosen) {
  const std::filesystem::path spool = folder / "spool";
  std::filesystem::create_directories(spool);
  auto printers = std::make_shared<pal::FileSinkPrintBackend>(spool.string(),
                                                              std::vector<pal::PrinterInfo>{{"", "Office", ""}});
  pal::setPrintBackend(printers);
  // The print dialog makes the root section current while it is open; the
  // sheets print through the engine's plot command and printer driver.
  testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("OLD")), &three_d_frame::answerCommand);
  testkit::addCommandHandlers(engine::addPlotCommandHandlers);
  engine::registerPrinterDriver();
  const std::set<std::string> filesBefore = filesIn(folder);
  std::vector<std::string> boxes;
  int printDialogs = 0;
  pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.kind == pal::ModalKind::MessageBox) {
      boxes.push_back(request.text);
      return IDOK;
    }
    if (request.kind == pal::ModalKind::FileDialog) {
      request.fileDialog->paths = {(folder / "SCENE.PDF").string()};
      return IDOK;
    }
    if (request.kind == pal::ModalKind::Dialog && request.templateId == views::CPrintDlg::IDD) {
      ++printDialogs;
      auto& dialog = dynamic_cast<views::CPrintDlg&>(*request.dialog);
      dialog.m_printToFile = 1;
      dialog.CheckDlgButton(views::CPrintDlg::kPrintToFileCheck, BST_CHECKED);
      dialog.OnOK();
      return dialog.ended() ? dialog.result() : IDCANCEL;
    }
    return IDCANCEL;
  });
  view->SendMessage(WM_COMMAND, views::kPrintCommand, 0);
  settle();
  pal::setModalHandler(previous);
  pal::setPrintBackend(nullptr);
  EXPECT_EQ(printDialogs, 1);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_TRUE(printers->jobs().empty());
  const std::string pdf = (folder / "SCENE.PDF").string();
  EXPECT_FALSE(filesBefore.count(pdf));
  std::ifstream in(pdf, std::ios::binary);
  std::string magic(4, '\0');
  in.read(magic.data(), 4);
  EXPECT_EQ(magic, "%PDF");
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
