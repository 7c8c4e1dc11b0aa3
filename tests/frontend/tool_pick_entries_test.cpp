// The entries of the fold-to-meet and 3D dimension tools on the sample
// carton folded to right angles: what a pick answers for what lies under
// the point, that a failed pick and a failed fold change nothing, that a
// fold-to-meet is one undo step bringing the two lines together as closely
// as any angle of the crease can (a scan of the angle), and that a
// dimension between two picked corners measures their distance (along the
// direction when one is set).
#include "frontend/tool_pick_entries.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/scene_lists.h"
#include "fold/model/snapshot.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/face_placement.h"
#include "fold/scene/fold_selection.h"
#include "frontend/scene_view_entries.h"
#include "render/state/render_state.h"
#include "testkit/expect_geometry.h"
#include "tests/render/folded_carton.h"
#include "view3d/camera/projection.h"
#include "view3d/picking/fold_picking.h"
#include "view3d/tools/tool_picks.h"

namespace {
namespace tool_pick_entries_test {

using engine::Point3D;

using engine::dot;
using engine::length;

class ToolPickEntries : public render::FoldedCarton {
 protected:
  void TearDown() override {
    render::freeScenePickRecord(scene);
    FoldedCarton::TearDown();
  }

  const render::FoldToolPicks& picks() { return render::scenePickRecord(scene)->fold; }
  const render::DimensionToolPicks& dims() { return render::scenePickRecord(scene)->dimension; }

  int undoSteps() const {
    int n = 0;
    for (const fold::StateSnapshot* s = scene->undoSteps; s; s = s->next) ++n;
    return n;
  }
  int dimensionCount() const {
    int n = 0;
    for (const fold::Dimension3D* d = scene->dimensions; d; d = d->next) ++n;
    return n;
  }
  std::vector<float> angles() const {
    std::vector<float> out;
    for (const fold::Fold* f = design->foldOrder; f; f = f->nextInOrder) out.push_back(f->angle);
    return out;
  }
  void placeAll() {
    for (fold::Fold* f = design->foldOrder; f; f = f->nextInOrder)
      fold::placeFaceAcrossFold(&ws, design, f);
  }

  // The screen middle of the first pickable crease with a far face.
  fold::Fold* creaseAt(int* x, int* y, const fold::Fold* after = nullptr) {
    fold::Fold* from = after ? after->nextInOrder : design->foldOrder;
    for (fold::Fold* f = from; f; f = f->nextInOrder) {
      engine::Point2D a, b;
      if (!f->farFace || !fold::foldIsPickable(f) ||
          render::foldHandleScreenPoints(view.view3d.camera, design, f, &a, &b) == render::kPickMiss)
        continue;
      *x = static_cast<int>(std::lround((a.x + b.x) / 2));
      *y = static_cast<int>(std::lround((a.y + b.y) / 2));
      return f;
    }
    return nullptr;
  }

  // A line pick on the face, along an edge that crosses the axis (its
  // direction at least 0.3 off it): the pick number stored, else false.
  bool pickLineOn(const fold::Face* face, int32_t mode, int32_t number, const Point3D& axis) {
    const Point3D c = fold::getFaceCentre3D(face);
    float cx = 0, cy = 0;
    render::projectToScreen(view.view3d.camera, nullptr, c, &cx, &cy);
    for (int dy = -60; dy <= 60; dy += 3)
      for (int dx = -60; dx <= 60; dx += 3) {
        const render::FoldToolPicks before = picks();
        if (engine::engineFoldToMeetPick(&ws, &view, mode, number, static_cast<int>(cx) + dx,
                                         static_cast<int>(cy) + dy, 3.0f) != engine::kMeetPicked)
          continue;
        const render::FoldToolPicks& p = picks();
        const bool first = number == 1;
        const Point3D a = first ? p.firstA : p.secondA, b = first ? p.firstB : p.secondB;
        const fold::Face* on = first ? p.firstFace : p.secondFace;
        const Point3D d = b - a;
        const float len = length(d);
        if (on == face && len > 1.0f && std::fabs(dot(d, axis)) / len < 0.7f) return true;
        render::scenePickRecord(scene)->fold = before;
      }
    return false;
  }

  // The first crease whose two faces show a line each to pick: the three
  // picks of the one-crease meet made; null when none does.
  fold::Fold* pickOneCreaseMeet() {
    int x = 0, y = 0;
    for (fold::Fold* f = creaseAt(&x, &y); f; f = creaseAt(&x, &y, f)) {
      engine::engineClearScenePick(&ws);
      const Point3D axis = axisOf(f);
      if (!pickLineOn(f->nearFace, 1, 1, axis)) continue;
      if (engine::engineFoldToMeetPick(&ws, &view, 1, 2, x, y, 3.0f) != engine::kMeetPicked ||
          picks().folds[0] != f)
        continue;
      if (pickLineOn(f->farFace, 1, 3, axis)) return f;
    }
    return nullptr;
  }

  Point3D axisOf(const fold::Fold* f) {
    Point3D s, e, n;
    EXPECT_TRUE(fold::mapFacePointToWorld(design, f->nearFace, f->start, &s, &n));
    EXPECT_TRUE(fold::mapFacePointToWorld(design, f->nearFace, f->end, &e, &n));
    Point3D d = e - s;
    engine::normalize3D(&d);
    return d;
  }
};

TEST_F(ToolPickEntries, APickAnswersByWhatLiesUnderThePoint) {
  engine::EngineContext empty{engine::engineServices()};
  engine::constructWorkspace(&empty);
  EXPECT_EQ(engine::engineFoldToMeetPick(&empty, &view, 1, 1, 10, 10, 3.0f), 0);
  EXPECT_EQ(engine::engineFoldToMeetApply(&empty, &view), engine::kMeetTooFewPicks);
  EXPECT_FALSE(engine::engineDimPick(&empty, &view, nullptr, 1, 10, 10, 3.0f));
  engine::releaseWorkspace(&empty);

  // Far from the carton: no line, no crease, and the pick number decides
  // which is looked for (pick 3 is the second line with one crease, the
  // second crease with two).
  const struct {
    int32_t mode, number, answer;
  } misses[] = {{1, 1, engine::kMeetNoLine},   {1, 2, engine::kMeetNoCrease}, {1, 3, engine::kMeetNoLine},
                {2, 2, engine::kMeetNoCrease}, {2, 3, engine::kMeetNoCrease}, {2, 4, engine::kMeetNoLine}};
  for (const auto& m : misses)
    EXPECT_EQ(engine::engineFoldToMeetPick(&ws, &view, m.mode, m.number, -400, -400, 3.0f), m.answer)
        << m.mode << "/" << m.number;
  EXPECT_EQ(picks().currentPoint, 0);

  int x = 0, y = 0;
  fold::Fold* crease = creaseAt(&x, &y);
  ASSERT_NE(crease, nullptr);
  EXPECT_EQ(engine::engineFoldToMeetPick(&ws, &view, 1, 2, x, y, 3.0f), engine::kMeetPicked);
  EXPECT_EQ(picks().folds[0], crease);
  EXPECT_EQ(picks().currentPoint, 2);
  // A crease a mate holds is refused, and the pick before it stays.
  crease->locked = 1;
  EXPECT_EQ(engine::engineFoldToMeetPick(&ws, &view, 1, 2, x, y, 3.0f), engine::kMeetCreaseMated);
  crease->locked = 0;
  EXPECT_EQ(picks().folds[0], crease);
  // Mode 0 only sets how many picks count, up to four.
  EXPECT_EQ(engine::engineFoldToMeetPick(&ws, &view, 0, 1, 0, 0, 0.0f), 0);
  EXPECT_EQ(picks().currentPoint, 1);
  EXPECT_EQ(engine::engineFoldToMeetPick(&ws, &view, 0, 9, 0, 0, 0.0f), 0);
  EXPECT_EQ(picks().currentPoint, 4);
  EXPECT_EQ(picks().folds[0], crease);
  // Clearing forgets every pick.
  engine::engineClearScenePick(&ws);
  EXPECT_EQ(picks().currentPoint, 0);
  EXPECT_EQ(picks().folds[0], nullptr);
}

TEST_F(ToolPickEntries, AOneCreaseMeetIsOneUndoStepAsCloseAsAnyAngle) {
  fold::Fold* f = pickOneCreaseMeet();
  ASSERT_NE(f, nullptr);
  // Fewer picks than the fold needs fold nothing and open no step.
  EXPECT_EQ(engine::engineFoldToMeetPick(&ws, &view, 0, 2, 0, 0, 0.0f), 0);
  EXPECT_EQ(engine::engineFoldToMeetApply(&ws, &view), engine::kMeetTooFewPicks);
  EXPECT_EQ(undoSteps(), 0);
  EXPECT_EQ(engine::engineFoldToMeetPick(&ws, &view, 0, 3, 0, 0, 0.0f), 0);

  // The references carried by their faces: the middles' gap at each angle.
  const render::FoldToolPicks p = picks();
  Point3D a1, b1, a2, b2;
  engine::inverseTransformPoint3D(p.firstA, p.firstFace->frame, &a1);
  engine::inverseTransformPoint3D(p.firstB, p.firstFace->frame, &b1);
  engine::inverseTransformPoint3D(p.secondA, p.secondFace->frame, &a2);
  engine::inverseTransformPoint3D(p.secondB, p.secondFace->frame, &b2);
  const auto gap = [&] {
    Point3D w[4];
    engine::transformPoint3D(a1, p.firstFace->frame, &w[0]);
    engine::transformPoint3D(b1, p.firstFace->frame, &w[1]);
    engine::transformPoint3D(a2, p.secondFace->frame, &w[2]);
    engine::transformPoint3D(b2, p.secondFace->frame, &w[3]);
    return length((w[0] + w[1] - w[2] - w[3]) / 2);
  };
  const float original = f->angle;
  const float before = gap();
  float best = 1e30f;
  for (int k = -1570; k <= 1570; ++k) {
    f->angle = k * 0.002f;
    placeAll();
    best = std::fmin(best, gap());
  }
  f->angle = original;
  placeAll();
  ASSERT_LT(best, before - 0.01f) << "the crease must be able to bring the lines closer";

  EXPECT_EQ(engine::engineFoldToMeetApply(&ws, &view), engine::kMeetDone);
  EXPECT_EQ(undoSteps(), 1);
  EXPECT_EQ(scene->undoRecordingMode, 0);
  EXPECT_NEAR(gap(), best, 0.01f);
  EXPECT_NE(f->angle, original);
}

TEST_F(ToolPickEntries, AFailedMeetChangesNothingAndDropsItsStep) {
  fold::Fold* f = pickOneCreaseMeet();
  ASSERT_NE(f, nullptr);
  const std::vector<float> anglesBefore = angles();
  render::FoldToolPicks& stored = render::scenePickRecord(scene)->fold;

  // The first line along the crease itself cannot be turned onto the other.
  const render::FoldToolPicks good = stored;
  Point3D n;
  ASSERT_TRUE(fold::mapFacePointToWorld(design, f->nearFace, f->start, &stored.firstA, &n));
  ASSERT_TRUE(fold::mapFacePointToWorld(design, f->nearFace, f->end, &stored.firstB, &n));
  EXPECT_EQ(engine::engineFoldToMeetApply(&ws, &view), engine::kMeetLineFixed);
  EXPECT_EQ(angles(), anglesBefore);
  EXPECT_EQ(undoSteps(), 0);
  EXPECT_EQ(scene->undoRecordingMode, 0);

  // Picks whose face went away are refused before anything is opened.
  stored = good;
  stored.secondFace = nullptr;
  EXPECT_EQ(engine::engineFoldToMeetApply(&ws, &view), engine::kMeetPicksGone);
  EXPECT_EQ(angles(), anglesBefore);
  EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ToolPickEntries, ADimensionBetweenTwoCornersMeasuresTheirDistance) {
  // Corners: the projected ends of the creases, kept where the pick stores
  // that very point.
  std::vector<Point3D> corners;
  std::vector<std::pair<int, int>> at;
  for (fold::Fold* f = design->foldOrder; f && corners.size() < 3; f = f->nextInOrder) {
    for (const engine::Point2D& end : {f->start, f->end}) {
      Point3D c, n;
      if (!f->nearFace || !fold::mapFacePointToWorld(design, f->nearFace, end, &c, &n)) continue;
      float sx = 0, sy = 0;
      render::projectToScreen(view.view3d.camera, nullptr, c, &sx, &sy);
      const int px = static_cast<int>(std::lround(sx)), py = static_cast<int>(std::lround(sy));
      if (!engine::engineDimPick(&ws, &view, nullptr, 1, px, py, 3.0f)) continue;
      if (length(dims().firstA - c) > engine::kPointTolerance ||
          length(dims().firstB - c) > engine::kPointTolerance)
        continue;
      bool known = false;
      for (const Point3D& k : corners) known = known || length(k - c) < 1.0f;
      if (known) continue;
      corners.push_back(c);
      at.emplace_back(px, py);
    }
  }
  ASSERT_GE(corners.size(), 2u);
  engine::engineClearScenePick(&ws);
  EXPECT_FALSE(engine::engineDimPick(&ws, &view, nullptr, 1, -400, -400, 3.0f));
  // No dimension before the second reference.
  ASSERT_TRUE(engine::engineDimPick(&ws, &view, nullptr, 1, at[0].first, at[0].second, 3.0f));
  EXPECT_FALSE(engine::engineDimPlace(&ws, &view, nullptr, 2, 160, 120));
  // The same corner twice has nothing to measure.
  ASSERT_TRUE(engine::engineDimPick(&ws, &view, nullptr, 3, at[0].first, at[0].second, 3.0f));
  EXPECT_FALSE(engine::engineDimPlace(&ws, &view, nullptr, 2, 160, 120));
  EXPECT_EQ(dimensionCount(), 0);
  EXPECT_EQ(undoSteps(), 0);

  ASSERT_TRUE(engine::engineDimPick(&ws, &view, nullptr, 3, at[1].first, at[1].second, 3.0f));
  ASSERT_TRUE(engine::engineDimPlace(&ws, &view, nullptr, 2, 150, 110));
  ASSERT_EQ(dimensionCount(), 1);
  EXPECT_EQ(undoSteps(), 1);
  const fold::Dimension3D& d = *scene->dimensions;
  const Point3D p = corners[1] - corners[0];
  EXPECT_NEAR(d.length, length(p), engine::kPointTolerance);
  EXPECT_EQ(d.dimensionType, 0);  // point to point
  // The line runs from beside the first corner to beside the second: its
  // ends differ by the corners' difference, and the first end lies off the
  // first corner at right angles to it.
  const Point3D span = d.measuredPoints[1] - d.measuredPoints[0];
  EXPECT_NEAR(length(span - p), 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(dot(d.measuredPoints[0] - corners[0], p) / length(p), 0.0f, engine::kPointTolerance);
  EXPECT_LT(length(d.extensionEnds[0] - corners[0]), engine::kPointTolerance);
  EXPECT_FLOAT_EQ(d.textStyle.textFraction, 0.5f);
  EXPECT_FLOAT_EQ(d.textSize, scene->dimensionStyle.textSize);
  // Placing clears the picks: the next place has nothing to measure.
  EXPECT_FALSE(engine::engineDimPlace(&ws, &view, nullptr, 2, 150, 110));

  // A click at the middle of its line toggles it in the dimension selection;
  // one far away picks nothing.
  const Point3D mid{(d.measuredPoints[0].x + d.measuredPoints[1].x) / 2,
                    (d.measuredPoints[0].y + d.measuredPoints[1].y) / 2,
                    (d.measuredPoints[0].z + d.measuredPoints[1].z) / 2};
  float mx = 0, my = 0;
  render::projectToScreen(view.view3d.camera, nullptr, mid, &mx, &my);
  const int px = static_cast<int>(std::lround(mx)), py = static_cast<int>(std::lround(my));
  EXPECT_FALSE(engine::enginePickDimensionAt(&ws, &view, px + 200, py + 200, 3.0f));
  ASSERT_TRUE(engine::enginePickDimensionAt(&ws, &view, px + 2, py, 3.0f));
  EXPECT_EQ(scene->dimensionSelection, std::vector<int16_t>{d.number});
  ASSERT_TRUE(engine::enginePickDimensionAt(&ws, &view, px, py + 1, 3.0f));
  EXPECT_TRUE(scene->dimensionSelection.empty());

  // While the direction step is on, a click on the x axis's handle through
  // the first corner takes the x axis.
  ASSERT_TRUE(engine::engineDimPick(&ws, &view, nullptr, 1, at[0].first, at[0].second, 3.0f));
  const Point3D origin = dims().axisOrigin;
  engine::Point2D ha, hb;
  ASSERT_NE(render::axisScreenSegment(view.view3d.camera, origin, 1, &ha, &hb), render::kAxisHandleNone);
  const Point3D onHandle{origin.x + 0.45f * view.view3d.camera.distance, origin.y, origin.z};
  float hx = 0, hy = 0;
  render::projectToScreen(view.view3d.camera, nullptr, onHandle, &hx, &hy);
  engine::engineDimDirectionMode(&ws, &view, true);
  ASSERT_TRUE(engine::engineDimPick(&ws, &view, nullptr, 2, static_cast<int>(std::lround(hx)),
                                    static_cast<int>(std::lround(hy)), 3.0f));
  EXPECT_EQ(dims().chosenAxis, 1);
  EXPECT_EQ(dims().direction.x, 1.0f);
  EXPECT_EQ(dims().direction.y, 0.0f);
  EXPECT_EQ(dims().direction.z, 0.0f);
  // Off, the handles count no more.
  engine::engineDimDirectionMode(&ws, &view, false);
  EXPECT_FALSE(engine::engineDimPick(&ws, &view, nullptr, 2, static_cast<int>(std::lround(hx)),
                                     static_cast<int>(std::lround(hy)), 3.0f));
  engine::engineClearScenePick(&ws);

  // Along a direction: an edge of the carton, the length the corners'
  // difference along it.
  ASSERT_TRUE(engine::engineDimPick(&ws, &view, nullptr, 1, at[0].first, at[0].second, 3.0f));
  int x = 0, y = 0;
  ASSERT_NE(creaseAt(&x, &y), nullptr);
  engine::engineDimDirectionMode(&ws, &view, true);
  EXPECT_EQ(dims().directionMode, 1);
  ASSERT_TRUE(engine::engineDimPick(&ws, &view, nullptr, 2, x, y, 3.0f));
  engine::engineDimDirectionMode(&ws, &view, false);
  const Point3D dir = dims().direction;
  EXPECT_NEAR(dot(dir, dir), 1.0f, testkit::kRoundingTolerance);
  ASSERT_TRUE(engine::engineDimPick(&ws, &view, nullptr, 3, at[1].first, at[1].second, 3.0f));
  const float along = dot(p, dir);
  if (std::fabs(along) > 0.01f) {
    ASSERT_TRUE(engine::engineDimPlace(&ws, &view, nullptr, 2, 150, 110));
    const fold::Dimension3D& e = *scene->dimensions->next;
    EXPECT_NEAR(e.length, std::fabs(along), engine::kPointTolerance);
    const Point3D s = e.measuredPoints[1] - e.measuredPoints[0];
    EXPECT_NEAR(length(s - dir * along), 0.0f, engine::kPointTolerance);
  } else {
    EXPECT_FALSE(engine::engineDimPlace(&ws, &view, nullptr, 2, 150, 110));
  }
}

// The move-designs tools' manipulator on the carton: shown at the middle of
// its box; a press on the x handle selects the x axis and opens one undo
// step; a drag by the screen vector of 10 units along x (a parallel camera)
// moves the carton and the manipulator 10 along x; the release ends the
// step, and a press and release that move nothing leave none.
TEST_F(ToolPickEntries, TheManipulatorMovesTheCartonAlongThePickedAxis) {
  // The fold tree's root, no fold's far face, places the carton.
  for (fold::Face* f = design->faces; f && !design->baseFace; f = f->nextFace) {
    bool far = false;
    for (const fold::Fold* k = design->foldOrder; k; k = k->nextInOrder) far = far || k->farFace == f;
    if (!far) design->baseFace = f;
  }
  ASSERT_NE(design->baseFace, nullptr);
  engine::Box3D box;
  fold::getDesignExtents(&ws, design, design, false, nullptr, &box);
  engine::engineShowDesignManipulator(&ws, 1);
  ASSERT_EQ(scene->manipulatorKind, 1);
  EXPECT_EQ(scene->selectedAxis, 0);
  const Point3D origin = scene->manipulatorOrigin;
  EXPECT_NEAR(origin.x, (box.min.x + box.max.x) / 2, engine::kPointTolerance);
  EXPECT_NEAR(origin.y, (box.min.y + box.max.y) / 2, engine::kPointTolerance);
  EXPECT_NEAR(origin.z, (box.min.z + box.max.z) / 2, engine::kPointTolerance);

  const engine::Camera& camera = view.view3d.camera;
  const auto screen = [&](const Point3D& p) {
    float x = 0, y = 0;
    render::projectToScreen(camera, nullptr, p, &x, &y);
    return std::pair{x, y};
  };
  const auto [hx, hy] = screen({origin.x + 0.45f * camera.distance, origin.y, origin.z});
  const auto [ox, oy] = screen(origin);
  const auto [tx, ty] = screen({origin.x + 10.0f, origin.y, origin.z});
  const int px = static_cast<int>(std::lround(hx)), py = static_cast<int>(std::lround(hy));
  EXPECT_FALSE(engine::enginePressManipulator(&ws, &view, px + 300, py + 300, 3.0f)) << "no handle there";
  const int steps = undoSteps();
  ASSERT_TRUE(engine::enginePressManipulator(&ws, &view, px, py, 3.0f));
  EXPECT_EQ(scene->selectedAxis, 1);
  EXPECT_EQ(undoSteps(), steps + 1);

  const Point3D before = design->baseFace->frame.translation;
  // The pointer moves on from the press by the screen vector of 10 units;
  // whole pixels, so the drag goes by the pixels' share of the handle.
  const int dx = static_cast<int>(std::lround(tx - ox)), dy = static_cast<int>(std::lround(ty - oy));
  ASSERT_TRUE(engine::engineDragManipulator(&ws, &view, px + dx, py + dy));
  const float pixels = std::hypot(tx - ox, ty - oy);
  const float moved = 10.0f * (dx * (tx - ox) + dy * (ty - oy)) / (pixels * pixels);
  EXPECT_NEAR(moved, 10.0f, 10.0f / pixels);
  const Point3D after = design->baseFace->frame.translation;
  EXPECT_NEAR(after.x - before.x, moved, engine::kPointTolerance);
  EXPECT_NEAR(after.y - before.y, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(after.z - before.z, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(scene->manipulatorOrigin.x - origin.x, moved, engine::kPointTolerance);
  engine::Box3D moving;
  fold::getDesignExtents(&ws, design, design, false, nullptr, &moving);
  EXPECT_NEAR(moving.min.x - box.min.x, moved, engine::kPointTolerance) << "the faces follow their base";
  engine::engineReleaseManipulator(&ws);
  EXPECT_EQ(undoSteps(), steps + 1);
  EXPECT_EQ(scene->undoRecordingMode, 0) << "the step is closed";

  ASSERT_TRUE(engine::enginePressManipulator(&ws, &view, px + dx, py + dy, 3.0f));
  engine::engineReleaseManipulator(&ws);
  EXPECT_EQ(undoSteps(), steps + 1) << "nothing moved: no step";
  EXPECT_EQ(scene->selectedAxis, 1);

  engine::engineShowDesignManipulator(&ws, 0);
  EXPECT_EQ(scene->manipulatorKind, 0);
  EXPECT_EQ(scene->selectedAxis, 0);
}

// Dragging a selected dimension moves its line under the pointer, between
// the same measured corners and with the same value, as one undo step; an
// unselected one does not move.
TEST_F(ToolPickEntries, ADraggedDimensionLineFollowsThePointer) {
  std::vector<std::pair<int, int>> at;
  std::vector<Point3D> corners;
  for (fold::Fold* f = design->foldOrder; f && corners.size() < 2; f = f->nextInOrder)
    for (const engine::Point2D& end : {f->start, f->end}) {
      Point3D c, n;
      if (corners.size() >= 2 || !f->nearFace || !fold::mapFacePointToWorld(design, f->nearFace, end, &c, &n)) continue;
      float sx = 0, sy = 0;
      render::projectToScreen(view.view3d.camera, nullptr, c, &sx, &sy);
      const int px = static_cast<int>(std::lround(sx)), py = static_cast<int>(std::lround(sy));
      if (!engine::engineDimPick(&ws, &view, nullptr, 1, px, py, 3.0f) || length(dims().firstA - c) > 0.005f ||
          length(dims().firstB - c) > 0.005f || (!corners.empty() && length(corners[0] - c) < 1.0f))
        continue;
      corners.push_back(c);
      at.emplace_back(px, py);
    }
  ASSERT_EQ(corners.size(), 2u);
  ASSERT_TRUE(engine::engineDimPick(&ws, &view, nullptr, 1, at[0].first, at[0].second, 3.0f));
  ASSERT_TRUE(engine::engineDimPick(&ws, &view, nullptr, 3, at[1].first, at[1].second, 3.0f));
  ASSERT_TRUE(engine::engineDimPlace(&ws, &view, nullptr, 2, 150, 110));
  fold::Dimension3D& d = *scene->dimensions;
  const float value = d.length;
  const std::array<Point3D, 2> ends = d.extensionEnds;
  const std::array<Point3D, 2> line = d.measuredPoints;
  const int steps = undoSteps();
  EXPECT_FALSE(engine::engineMove3DDimension(&ws, &view, 0, -20)) << "nothing selected";
  EXPECT_EQ(undoSteps(), steps);

  scene->dimensionSelection = {d.number};
  const Point3D mid = (line[0] + line[1]) * 0.5f;
  float mx = 0, my = 0;
  render::projectToScreen(view.view3d.camera, nullptr, mid, &mx, &my);
  ASSERT_TRUE(engine::engineMove3DDimension(&ws, &view, 0, -20));
  EXPECT_EQ(undoSteps(), steps + 1);
  EXPECT_NEAR(d.length, value, engine::kPointTolerance);
  EXPECT_LT(length(d.extensionEnds[0] - ends[0]), engine::kPointTolerance);
  EXPECT_LT(length(d.extensionEnds[1] - ends[1]), engine::kPointTolerance);
  EXPECT_GT(length(d.measuredPoints[0] - line[0]), 1.0f) << "the line moved";
  // The moved line still spans the corners' difference and passes under the
  // pointer moved 20 pixels up.
  EXPECT_NEAR(length((d.measuredPoints[1] - d.measuredPoints[0]) - (line[1] - line[0])), 0.0f, 0.01f);
  float ax = 0, ay = 0, bx = 0, by = 0;
  render::projectToScreen(view.view3d.camera, nullptr, d.measuredPoints[0], &ax, &ay);
  render::projectToScreen(view.view3d.camera, nullptr, d.measuredPoints[1], &bx, &by);
  EXPECT_LT(engine::segmentDistance({mx, my - 20.0f}, {ax, ay}, {bx, by}), 0.5f);
  EXPECT_EQ(d.textWidth, 0.0f) << "laid out again at its next draw";
}

// Selecting by rectangle toggles the dimensions whose text point lies in it:
// a second rectangle over the same one leaves it unselected; one elsewhere
// selects nothing.
TEST_F(ToolPickEntries, ARectangleTogglesTheDimensionsInIt) {
  fold::Dimension3D* d = fold::newDimension3D();
  d->number = 7;
  d->measuredPoints = {view.view3d.camera.target, view.view3d.camera.target + Point3D{10.0f, 0.0f, 0.0f}};
  d->textStyle.textFraction = 0.0f;  // the first end
  scene->dimensions = d;
  float x = 0, y = 0;
  render::projectToScreen(view.view3d.camera, nullptr, d->measuredPoints[0], &x, &y);
  const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
  EXPECT_FALSE(engine::engineSelectDimensionsInRect(&ws, &view, px + 5, py + 5, px + 50, py + 50));
  EXPECT_FALSE(engine::engineExactlyOneDimensionSelected(&ws));
  ASSERT_TRUE(engine::engineSelectDimensionsInRect(&ws, &view, px + 5, py + 5, px - 5, py - 5));
  EXPECT_TRUE(engine::engineExactlyOneDimensionSelected(&ws));
  ASSERT_TRUE(engine::engineSelectDimensionsInRect(&ws, &view, px - 5, py - 5, px + 5, py + 5));
  EXPECT_TRUE(scene->dimensionSelection.empty());
  // A laid-out dimension is found by its text anchor instead.
  d->textWidth = 4.0f;
  d->textAnchor = d->measuredPoints[1];
  EXPECT_FALSE(engine::engineSelectDimensionsInRect(&ws, &view, px - 2, py - 2, px + 2, py + 2));
}

// A face under the point starts a new dimension at the point where the
// pointer meets it; none under the point changes nothing.
TEST_F(ToolPickEntries, APickedFaceGivesTheFirstReferenceOfADimension) {
  EXPECT_FALSE(engine::enginePickFaceAt(&ws, &view, -400, -400));
  EXPECT_EQ(dims().currentPoint, 0);
  bool found = false;
  for (int x = 100; x <= 220 && !found; x += 10)
    for (int y = 80; y <= 160 && !found; y += 10) {
      if (!engine::enginePickFaceAt(&ws, &view, x, y)) continue;
      found = true;
      EXPECT_EQ(dims().currentPoint, render::kDimensionFirst);
      EXPECT_LT(length(dims().firstA - dims().firstB), engine::kPointTolerance);
      float sx = 0, sy = 0;
      render::projectToScreen(view.view3d.camera, nullptr, dims().firstA, &sx, &sy);
      EXPECT_LT(engine::hypotLength(engine::Point2D{sx - x, sy - y}), 1.0f) << "under the pointer";
    }
  EXPECT_TRUE(found);
}

// Clearing the drag from the view lets the saved drag picture go and asks
// for a full paint; without a picture the drag state stays as it was.
TEST_F(ToolPickEntries, ClearingTheDragBitmapForcesAFullPaintOnlyAfterASavedPicture) {
  render::RenderState& state = *render::getRenderState();
  scene->dragBitmapState = 0;
  engine::engineClearDragBitmap(&ws);
  EXPECT_EQ(scene->dragBitmapState, 0);
  state.dragBitmap = new std::uint8_t[3]{};
  state.dragBitmapWidth = state.dragBitmapHeight = 1;
  scene->dragBitmapState = 2;
  engine::engineClearDragBitmap(&ws);
  EXPECT_EQ(state.dragBitmap, nullptr);
  EXPECT_EQ(scene->dragBitmapState, 3);
  EXPECT_EQ(state.dragMode, render::kDragFullRedraw);
  state.dragMode = render::kDragNone;
}

}  // namespace tool_pick_entries_test
}  // namespace
