// Moving designs by a frame: solid and folded designs, the marked designs of
// a scene, the placements stored in animation frames, and a rotation seen in
// a design's own coordinates.
#include "fold/scene/design_moves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/scene_records.h"
#include "engine/context/workspace.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/undo/undo_steps.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/model_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace design_moves_test {

using engine::Frame3D;
using engine::Point3D;
using testing::countSnapshots;

constexpr float kPi = 3.14159265f;

// A turn about an axis with a translation.
Frame3D frameOf(Point3D axis, float angle, Point3D translation) {
  // The axis arrives by value, so normalising it changes just the local copy. Callers may
  // therefore give an axis of another length, such as {1, 2, 2} with length 3.
  engine::normalize3D(&axis);
  Frame3D f;
  engine::makeAxisRotation(axis, angle, &f);
  f.translation = translation;
  return f;
}

// The point through a, then through b.
Point3D through(const Point3D& p, const Frame3D& a, const Frame3D& b) {
  // The second call uses q as both source and target, so the helper relies on transformPoint3D
  // reading the point before it overwrites it.
  Point3D q;
  engine::transformPoint3D(p, a, &q);
  engine::transformPoint3D(q, b, &q);
  return q;
}

Point3D through(const Point3D& p, const Frame3D& a) {
  Point3D q;
  engine::transformPoint3D(p, a, &q);
  return q;
}

// The turn is about a skew axis and comes with a translation, so applying it before or after
// another frame gives different points. A move composed in the wrong order therefore shows up in
// the comparisons below.
const Frame3D kMove = frameOf({1, 2, 2}, 1.1f, {3, -4, 5});
// Frames are compared by where they send this one point. None of its coordinates is zero, so each
// axis of a rotation contributes to the result.
const Point3D kProbe{0.5f, -2, 4};

// With a solidModel set, the whole move goes into design->frame: a point passes through the old
// frame first and through kMove after it. The faces stay as they were, or the move would count
// twice.
TEST(DesignMoves, ASolidDesignMovesByItsOwnFrameOnly) {
  DesignListPtr design(newDesign3D());
  SolidModel model;
  design->solidModel = &model;
  design->frame = frameOf({0, 0, 1}, 0.4f, {1, 1, 0});
  // Copied first because transformDesign3D rewrites the frame in place.
  const Frame3D before = design->frame;
  Face* face = testing::appendNewFace(&design->faces);
  transformDesign3D(kMove, design.get());
  testkit::expectNear(through(kProbe, design->frame), through(kProbe, before, kMove),
                      testkit::kComputedTolerance);
  // All twelve values must still equal those of a default Frame3D. The comparison is exact, since
  // an untouched frame can carry no rounding error.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(engine::frameValue(face->frame, i), engine::frameValue(Frame3D{}, i));
  // Locals are destroyed in reverse order, so model goes before design. Clearing the pointer keeps
  // the design from being released while it still points at a dead object.
  design->solidModel = nullptr;
}

// Without a solidModel the move is spread over the parts: the face frames, the axis frames along
// folds and those along mateFolds each take kMove after their old placement. The design's own
// frame stays.
TEST(DesignMoves, AFoldedDesignMovesItsFacesAndFoldsButNotADegenerateFold) {
  DesignListPtr design(newDesign3D());
  const Frame3D facePlace = frameOf({0, 1, 0}, 2.0f, {0, 0, 7});
  Face* face = testing::appendNewFace(&design->faces);
  face->frame = facePlace;
  // The two folds form one chain, the real one first, so the walk has to go past a moved fold to
  // reach the degenerate one.
  Fold* fold = newFold();
  fold->axisFrame = frameOf({1, 0, 0}, 0.3f, {2, 0, 0});
  const Frame3D foldPlace = fold->axisFrame;
  Fold* flat = newFold();  // an all-zero axis frame
  fold->nextFold = flat;
  design->folds = fold;
  Fold* mate = newFold();
  mate->axisFrame = frameOf({0, 0, 1}, 1.0f, {0, 1, 0});
  const Frame3D matePlace = mate->axisFrame;
  design->mateFolds = mate;
  const Frame3D designPlace = design->frame;

  transformDesign3D(kMove, design.get());
  testkit::expectNear(through(kProbe, face->frame), through(kProbe, facePlace, kMove),
                      testkit::kComputedTolerance);
  testkit::expectNear(through(kProbe, fold->axisFrame), through(kProbe, foldPlace, kMove),
                      testkit::kComputedTolerance);
  testkit::expectNear(through(kProbe, mate->axisFrame), through(kProbe, matePlace, kMove),
                      testkit::kComputedTolerance);
  // The zero frame must stay exactly zero; adding the translation of kMove alone would already
  // leave (3, -4, 5) in it. The design frame is compared exactly too, because nothing may be
  // written to it here.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(engine::frameValue(flat->axisFrame, i), 0.0f) << i;
    EXPECT_EQ(engine::frameValue(design->frame, i), engine::frameValue(designPlace, i)) << i;
  }
}

// An offset on a solid design goes to modelFrame, whereas transformDesign3D changes frame. The
// fold axes shift along with the model and the faces do not. The workspace argument may be null.
TEST(DesignOffsets, ASolidDesignMovesItsModelFrameAndFoldAxesButNotItsFaces) {
  DesignListPtr design(newDesign3D());
  SolidModel model;
  design->solidModel = &model;
  Face* face = testing::appendNewFace(&design->faces);
  face->frame = frameOf({0, 1, 0}, 0.7f, {1, 2, 3});
  const Frame3D facePlace = face->frame;
  Fold* fold = newFold();
  fold->axisFrame = frameOf({1, 0, 0}, 0.3f, {2, 0, 0});
  design->folds = fold;
  design->modelFrame = frameOf({0, 0, 1}, 0.4f, {1, 1, 0});
  translateDesign3D(nullptr, design.get(), 1.5f, -2, 0.25f);
  // (1, 1, 0) plus (1.5, -2, 0.25) gives (2.5, -1, 0.25). These numbers are exact in binary
  // floating point, so a tolerance of 0 is fair; the fold axis goes from (2, 0, 0) to (3.5, -2,
  // 0.25) in the same way.
  testkit::expectNear(design->modelFrame.translation, {2.5f, -1, 0.25f}, 0);
  testkit::expectNear(fold->axisFrame.translation, {3.5f, -2, 0.25f}, 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(engine::frameValue(face->frame, i), engine::frameValue(facePlace, i));
  // Without a model the faces move and the model frame stays.
  design->solidModel = nullptr;
  // The same call now takes the other branch: the face goes from (1, 2, 3) to (2, 3, 4), and
  // modelFrame keeps the value of the first offset.
  translateDesign3D(nullptr, design.get(), 1, 1, 1);
  testkit::expectNear(face->frame.translation, {2, 3, 4}, 0);
  testkit::expectNear(design->modelFrame.translation, {2.5f, -1, 0.25f}, 0);
  // An offset touches the translation alone, so the rotation has to compare equal bit for bit.
  EXPECT_EQ(face->frame.rotation, facePlace.rotation);
}

TEST(DesignOffsets, AMateFrameIsTheAttachedModelSeenFromTheMateAnchor) {
  DesignListPtr host(newDesign3D());
  DesignListPtr part(newDesign3D());
  Face* face = testing::appendNewFace(&host->faces);
  // The rows are the images of the axes: x goes to (0, 1, 0) and y to (-1, 0, 0). With the
  // translation (10, 0, 0) the anchor (2, 1) becomes (10 - 1, 2) = (9, 2).
  const engine::Rotation3D quarterTurn{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  face->frame = Frame3D{quarterTurn, {10, 0, 0}};  // (x, y) -> (10 - y, x)
  Mate mate;
  mate.face = face;
  mate.anchor = {2, 1};  // lands on (9, 2, 0)
  part->modelFrame = Frame3D{quarterTurn, {9, 2, 5}};
  setMateFrameFromDesign(host.get(), part.get(), &mate);
  // The part's own origin seen from the anchor: 5 above it, no turn left.
  testkit::expectNear(mate.mateFrame.translation, {0, 0, 5}, testkit::kComputedTolerance);
  // Face and part carry the same quarter turn, so the two cancel when the part is seen from the
  // anchor. The x direction stays x, and (1, 0, 0) is merely lifted by 5.
  testkit::expectNear(through({1, 0, 0}, mate.mateFrame), {1, 0, 5}, testkit::kComputedTolerance);
  mate.face = nullptr;
}

// Gives each test a fresh workspace with an empty scene. The workspace is a member initialiser, so
// it exists by the time SetUp hangs the scene on it.
class SceneMoves : public ::testing::Test {
 protected:
  void SetUp() override { newScene3D(&workspace->scene3d); }
  // Appends a design with one face and the given selection mark. The order of the calls sets the
  // one-based position of a design in the scene. No solidModel is set, so a move can be read from
  // faces->frame.
  SceneDesign* add(int16_t selection) {
    SceneDesign* design = newDesign3D();
    design->state[kStateSelection] = selection;
    testing::appendNewFace(&design->faces);
    appendSceneDesign(workspace.get(), design);
    return design;
  }
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
};

// A mark other than 0 is enough to be moved; here it is 2. The new face starts with a frame that
// leaves points alone, so after the move it must act like kMove itself. A null workspace is
// accepted and ignored.
TEST_F(SceneMoves, OnlyTheMarkedDesignsMove) {
  SceneDesign* kept = add(0);
  SceneDesign* moved = add(2);
  transformSelectedDesigns3D(workspace.get(), kMove);
  testkit::expectNear(through(kProbe, moved->faces->frame), through(kProbe, kMove),
                      testkit::kComputedTolerance);
  testkit::expectNear(through(kProbe, kept->faces->frame), kProbe, 0);
  transformSelectedDesigns3D(nullptr, kMove);
}

// Called with no step open, the move opens one, stores the old placement of each marked design in
// it and closes it again, which leaves undoRecordingMode at 0. The unmarked design gets no
// placement, so the list has one entry.
TEST_F(SceneMoves, TheMoveIsOneUndoStepThatKeepsWhereTheMarkedDesignsWere) {
  add(0);
  SceneDesign* moved = add(1);
  moved->baseFace = moved->faces;
  transformSelectedDesigns3D(workspace.get(), kMove);
  Scene3D* scene = sceneOf(workspace.get());
  ASSERT_NE(scene->undoSteps, nullptr);
  EXPECT_EQ(scene->undoRecordingMode, 0);
  const DesignPlacement* placement = scene->undoSteps->placements;
  ASSERT_NE(placement, nullptr);
  EXPECT_EQ(placement->design, moved);
  EXPECT_EQ(placement->next, nullptr);
  testkit::expectNear(through(kProbe, placement->frame), kProbe, 0);  // before the move
  // Within an operation's step the move records into it and opens none.
  StateSnapshot* open = beginUndoStep(scene, 1);
  add(3);
  transformSelectedDesigns3D(workspace.get(), kMove);
  EXPECT_EQ(scene->undoSteps, open);
  EXPECT_NE(findPlacement(open, moved), nullptr);
  EXPECT_EQ(scene->undoRecordingMode, 1);  // the step goes on recording fold angles
  EXPECT_EQ(countSnapshots(scene->undoSteps), 2);
  trimUndoSnapshots(workspace.get());
}

// The stored placements name designs by one-based position, so the design appended second is 2.
// Its entries change in both frame lists of the animation, and those of design 1 do not.
TEST_F(SceneMoves, StoredPlacementsOfTheDesignTakeTheMoveFirst) {
  add(0);
  SceneDesign* second = add(0);
  engine::Scene3DCore* scene = workspace->scene3d;
  scene->restored = new engine::Scene3DLists();
  engine::AnimationRecord animation;
  const Frame3D placed = frameOf({0, 1, 1}, 0.7f, {1, 2, 3});
  engine::StateSnapshotRecord frame;
  frame.placements.push_back({2, placed, 0});
  frame.placements.push_back({1, placed, 0});
  animation.first.push_back(frame);
  animation.second.push_back(frame);
  scene->restored->animations.push_back(animation);

  premultiplyAnimationFrames3D(workspace.get(), kMove, second);
  for (const auto* frames : {&scene->restored->animations[0].first, &scene->restored->animations[0].second}) {
    const engine::StateSnapshotRecord& f = frames->front();
    // The order is the reverse of transformDesign3D: a point goes through kMove first and through
    // the stored placement after it.
    testkit::expectNear(through(kProbe, f.placements[0].frame), through(kProbe, kMove, placed),
                        testkit::kComputedTolerance);
    testkit::expectNear(through(kProbe, f.placements[1].frame), through(kProbe, placed),
                        0);  // design 1 stays
  }
}

// The result is a pure rotation expressed in the design's axes. The translations of the turn, (1,
// 1, 1), and of the design, (5, 6, 7), must both be gone from it.
TEST(DesignMoves, ARotationSeenFromTheDesign) {
  // The design's x axis lies along the world's y axis: a turn about the
  // world's y axis is a turn about the design's x axis.
  DesignListPtr design(newDesign3D());
  design->frame.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  design->frame.translation = {5, 6, 7};
  const Frame3D turn = frameOf({0, 1, 0}, kPi - 0.5f, {1, 1, 1});
  Frame3D seen;
  rotationInDesignFrame3D(turn, design.get(), &seen);
  testkit::expectNear(seen.translation, {0, 0, 0}, 0);
  testkit::expectNear(through({1, 0, 0}, seen), {1, 0, 0}, testkit::kComputedTolerance);
  Point3D y = through({0, 1, 0}, seen);
  EXPECT_NEAR(y.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(y.y, std::cos(0.5f), testkit::kRoundingTolerance);
  // The absolute value leaves the sense of the turn open, so either sign of z passes.
  EXPECT_NEAR(std::fabs(y.z), std::sin(0.5f), testkit::kRoundingTolerance);
}

// The offset runs along nextDesign from the given design to the end of the list. Starting at the
// second, it lifts the second and third by 4 and never reaches the first.
TEST_F(SceneMoves, AnOffsetFromTheSecondDesignLeavesTheFirstInPlace) {
  SceneDesign* first = add(0);
  SceneDesign* second = add(0);
  SceneDesign* third = add(0);
  translateDesigns3D(workspace.get(), second, 0, 0, 4);
  testkit::expectNear(first->faces->frame.translation, {0, 0, 0}, 0);
  testkit::expectNear(second->faces->frame.translation, {0, 0, 4}, 0);
  testkit::expectNear(third->faces->frame.translation, {0, 0, 4}, 0);
}

}  // namespace design_moves_test
}  // namespace
}  // namespace fold
