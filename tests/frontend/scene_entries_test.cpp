// The entries of the 3D scene and the 3D view: without a scene every entry
// answers its empty value and leaves the default context; with one, the
// settings entries read and write the scene, the camera entries turn, pan
// and zoom the view, and the entries whose work is not built change nothing
// and say "UICSYS".
#include "frontend/scene_entries.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/camera.h"
#include "engine/context/device_area.h"
#include "engine/context/scene3d.h"
#include "engine/context/view.h"
#include "engine/geometry/transform.h"
#include "engine/images/image_codecs.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/bend_data.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/solver/selection_angles.h"
#include "fold/undo/undo_steps.h"
#include "frontend/entry_forms.h"
#include "frontend/fold_tool_entries.h"
#include "frontend/scene_view_entries.h"
#include "frontend/zoom_entries.h"
#include "render/drawing/fold_view_options.h"
#include "render/lights/light_handles.h"
#include "render/state/render_state.h"
#include "render/textures/background_picture.h"
#include "view3d/tools/change_fold.h"
#include "view3d/tools/tool_picks.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/geometry_commands/drawing_fixture.h"

namespace engine {
namespace {

std::string lastError() { return std::string(engineLastErrorCode().data(), 6); }

class SceneEntries : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    clearEngineLastError();
  }
  fold::Scene3D& scene() {
    if (!workspace.scene3d) fold::newScene3D(&workspace.scene3d);
    return *fold::sceneOf(&workspace);
  }
  // A design at the end of the scene's list; freed with the scene.
  fold::SceneDesign* addDesign() {
    scene();
    fold::SceneDesign* design = fold::newDesign3D();
    fold::appendSceneDesign(&workspace, design);
    return design;
  }
  // The fold, alone, is the scene's fold selection.
  fold::FoldSelectionEntry* selectOnly(fold::SceneDesign* design, fold::Fold* fold) {
    fold::FoldSelectionEntry* selected = fold::newSelectionEntry();
    selected->design = design;
    selected->fold = fold;
    scene().foldSelection = selected;
    return selected;
  }
  static fold::Face* addFace(fold::SceneDesign* design, int16_t mark) {
    fold::Face** slot = &design->faces;
    while (*slot) slot = &(*slot)->nextFace;
    *slot = fold::newFace();
    (*slot)->faceMark = mark;
    return *slot;
  }
  SceneAnimation& animation(int frames) {
    scene().animations.emplace_back();
    scene().currentAnimation = static_cast<int32_t>(scene().animations.size()) - 1;
    scene().animations.back().frameCount = frames;
    return scene().animations.back();
  }
};

struct Case {
  const char* name;
  std::function<int(EngineContext*, EngineView*)> call;
  int none;
};

// Entries whose work is not built yet.
std::vector<Case> refusedEntries() {
  return {
      {"PickFoldAt", [](auto w, auto v) { return enginePickFoldAt(w, v, 1, 1); }, 0},
      {"Select3DHole", [](auto w, auto v) { return engineSelect3DHole(w, v, 1, 1); }, 0},
      {"InsertFoldedItems", [](auto w, auto) { return engineInsertFoldedItems(w, nullptr); }, 0},
      {"RestoreSceneView", [](auto w, auto v) { return int(engineRestoreSceneView(w, v, w)); }, 0},
  };
}

// Entries that read the scene: their answer without one.
std::vector<Case> queryEntries() {
  return {
      {"SceneDesignCount", [](auto w, auto) { return engineSceneDesignCount(w); }, 0},
      {"BendPanelAt", [](auto w, auto v) { return engineBendPanelAt(w, v, 1, 1); }, 0},
      {"BendPanelToAngle", [](auto w, auto v) { return engineBendPanelToAngle(w, v, 45); }, 0},
      {"BendPanelAngle", [](auto w, auto) { return engineBendPanelAngle(w, nullptr, nullptr); }, 0},
      {"GlueFacesAt", [](auto w, auto v) { return engineGlueFacesAt(w, v, 1, 1); }, 0},
      {"BuildBaseFaceChoices", [](auto w, auto v) { return engineBuildBaseFaceChoices(w, v, nullptr); }, 0},
      {"BendHardwareToAngle", [](auto w, auto v) { return engineBendHardwareToAngle(w, v, 45); }, 0},
      {"RefreshHardwareModels", [](auto w, auto) { return engineRefreshHardwareModels(w); }, 0},
      {"UnfoldSceneDesign", [](auto w, auto) { return engineUnfoldSceneDesign(w, nullptr); }, 0},
      {"SetSelectedFoldAngle", [](auto w, auto v) { return engineSetSelectedFoldAngle(w, v, 90, 0); }, 0},
      {"Clear3DHighlight", [](auto w, auto v) { return engineClear3DHighlight(w, v); }, 0},
      {"SceneHasSingleDesign", [](auto w, auto) { return engineSceneHasSingleDesign(w); }, 0},
      {"SceneIsIdle", [](auto w, auto) { return engineSceneIsIdle(w); }, 0},
      {"SceneCanUndo", [](auto w, auto) { return engineSceneCanUndo(w); }, 0},
      {"TakeSceneChange", [](auto w, auto v) { return engineTakeSceneChange(w, v); }, 0},
      {"GetAnimationFrameCount", [](auto w, auto) { return engineGetAnimationFrameCount(w); }, 0},
      {"SceneModelIdle", [](auto w, auto) { return engineSceneModelIdle(w); }, 1},
      {"AddSceneLight", [](auto w, auto v) { return engineAddSceneLight(w, v); }, 0},
      {"GetSceneSwitchA", [](auto w, auto) { return engineGetSceneSwitchA(w); }, 0},
      {"SceneBoardGrey", [](auto w, auto) { return engineSceneBoardGrey(w); }, 0},
      {"GetViewAngles", [](auto w, auto v) { return int(engineGetViewAngles(w, v, nullptr, nullptr)); }, 0},
      {"RotateSceneRight", [](auto w, auto v) { return int(engineRotateSceneRight(w, v)); }, 0},
      {"RotateSceneView", [](auto w, auto v) { return int(engineRotateSceneView(w, v, 100, 0, 1, 0, 0)); }, 0},
      {"FitSceneCamera", [](auto w, auto v) { return int(engineFitSceneCamera(w, v)); }, 0},
      {"MateAutoBottom", [](auto w, auto v) { return engineMateAutoBottom(w, v); }, 0},
      {"RecalculateNormals", [](auto w, auto) { return engineRecalculateNormals(w); }, 0},
      {"ErectAutoBottom", [](auto w, auto v) { return engineErectAutoBottom(w, v); }, 0},
      {"FoldSelectionKind",
       [](auto w, auto) { return engineFoldSelectionKind(w, nullptr, nullptr, nullptr, nullptr, nullptr); }, 0},
      {"SelectionClosureKind", [](auto w, auto) { return engineSelectionClosureKind(w); }, 0},
      {"CountFoldableDesigns", [](auto w, auto) { return engineCountFoldableDesigns(w); }, 0},
      {"PickLightAt", [](auto w, auto v) { return enginePickLightAt(w, v, 1, 1); }, -1},
      {"PlaceLight", [](auto w, auto v) { return int(enginePlaceLight(w, v, 0, 1, 1)); }, 0},
      {"SetBitmapDrag", [](auto w, auto v) { return int(engineSetBitmapDrag(w, v, 1, 1)); }, 0},
      {"LevelSceneDesigns", [](auto w, auto v) { return int(engineLevelSceneDesigns(w, v)); }, 0},
      {"SetBackgroundImage", [](auto w, auto) { return int(engineSetBackgroundImage(w, "none.png")); }, 0},
  };
}

TEST_F(SceneEntries, SettingTheSelectedFoldAngleFoldsItsGroupAndSurvivesAFault) {
  fold::SceneDesign* design = addDesign();
  fold::Fold* first = fold::newFold();
  fold::Fold* second = fold::newFold();
  for (fold::Fold* f : {first, second}) f->design = design, f->angle = fold::kFlatFoldAngle;
  design->folds = first;
  first->nextFold = second;
  design->foldOrder = first;
  first->nextInOrder = second;
  fold::FoldGroup* group = fold::newFoldGroup();
  group->foldCount = 2;
  group->folds[0] = first;
  group->folds[1] = second;
  design->foldGroups = group;
  fold::FoldSelectionEntry* selected = selectOnly(design, first);
  EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 90.0f, 0), 1);
  EXPECT_FLOAT_EQ(second->angle, 90.0f * 0.01745329f);

  group->folds[1] = nullptr;  // a broken group: the guard answers, the selection stays
  EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 45.0f, 0), 2);
  EXPECT_EQ(scene().foldSelection, selected);
  EXPECT_EQ(currentWorkspace(), nullptr);
}

// A bend section of 141 points is past the bend geometry's work arrays: the
// fold fault stops the solve and the entry answers failure; 140 points fold.
// The bending fold follows the selected one in a group of folds that move
// together.
TEST_F(SceneEntries, ABendSectionPastItsLimitAnswersFailure) {
  fold::SceneDesign* design = addDesign();
  for (const int32_t points : {140, 141}) {
    fold::Fold* first = fold::newFold();
    fold::Fold* bending = fold::newFold();
    for (fold::Fold* f : {first, bending}) f->design = design, f->angle = fold::kFlatFoldAngle;
    bending->start = {0, 0};
    bending->end = {0, 10};
    bending->bendData = fold::newBendData(1, &points);
    for (int32_t i = 0; i < points; ++i) {
      fold::BendPoint& p = bending->bendData->ends[0].points[i];
      p.position = {0.01f * float(i), 5};
      p.ribFirst = {0, 1};
      p.ribSecond = {0, -1};
    }
    bending->nextFold = design->folds;
    first->nextFold = bending;
    design->folds = first;
    design->foldOrder = first;
    first->nextInOrder = bending;
    bending->nextInOrder = nullptr;
    fold::FoldGroup* group = fold::newFoldGroup();
    group->foldCount = 2;
    group->folds[0] = first;
    group->folds[1] = bending;
    group->next = design->foldGroups;
    design->foldGroups = group;
    selectOnly(design, first);
    EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 90.0f, 0), points > 140 ? 2 : 1) << points;
    EXPECT_EQ(currentWorkspace(), nullptr);
    fold::releaseSelectionEntries(&scene().foldSelection);
    fold::freeFoldGroupList(&design->foldGroups);
  }
}

// The tools' scale (0 flat, 90 a right angle, +-180 folded onto the
// neighbour) turns into the angle between the faces (pi flat) and reads
// back the same; a reversed fold turns the other way; "-0" lies flat on the
// other side.
TEST_F(SceneEntries, TheToolsAngleIsTheTurnAwayFromFlat) {
  fold::SceneDesign* design = addDesign();
  fold::Fold* crease = fold::newFold();
  crease->design = design;
  crease->angle = fold::kFlatFoldAngle;
  design->folds = crease;
  design->foldOrder = crease;
  fold::FoldSelectionEntry* selected = selectOnly(design, crease);
  constexpr float kPi = 3.14159265f;
  const struct {
    float tool;
    bool reversed;
    float radians;
  } cases[] = {{0.0f, false, kPi},         {90.0f, false, kPi / 2},        {180.0f, false, 0.0f},
               {-90.0f, false, -kPi / 2},  {-0.00001f, false, -kPi},       {30.0f, false, 5 * kPi / 6},
               {90.0f, true, -kPi / 2},    {0.0f, true, -kPi}};
  for (const auto& c : cases) {
    crease->reversed = c.reversed ? 1 : 0;
    EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), c.tool, kFoldFinal), 1) << c.tool;
    EXPECT_NEAR(crease->angle, c.radians, 2e-5f) << c.tool << " " << c.reversed;
    EXPECT_NEAR(engineGetSelectedFoldAngle(&workspace), c.tool, testkit::kChainedTolerance)
        << c.tool << " " << c.reversed;
  }
  // Without a selection the tools read 0.
  scene().foldSelection = nullptr;
  EXPECT_EQ(engineGetSelectedFoldAngle(&workspace), 0.0f);
  scene().foldSelection = selected;
}

// A fold drag: its first preview opens one undo step, which keeps the
// fold's angle from before the drag, and marks the view's drag under way;
// the final change ends both. While a drag is under way a preview records
// no fold state, even in a step another operation opened.
TEST_F(SceneEntries, AFoldDragIsOneUndoStepWithTheAnglesFromBeforeIt) {
  fold::SceneDesign* design = addDesign();
  fold::Fold* first = fold::newFold();
  fold::Fold* second = fold::newFold();
  for (fold::Fold* f : {first, second}) f->design = design, f->angle = fold::kFlatFoldAngle;
  design->folds = first;
  first->nextFold = second;
  design->foldOrder = first;
  first->nextInOrder = second;
  fold::FoldGroup* group = fold::newFoldGroup();
  group->foldCount = 2;
  group->folds[0] = first;
  group->folds[1] = second;
  design->foldGroups = group;
  (void)selectOnly(design, first);
  auto steps = [&] {
    int n = 0;
    for (const fold::StateSnapshot* s = scene().undoSteps; s; s = s->next) ++n;
    return n;
  };
  // The angle the newest step keeps for the first fold; -1 none.
  auto recorded = [&] {
    const fold::StateSnapshot* newest = scene().undoSteps;
    for (const fold::FoldState* f = newest ? newest->foldStates : nullptr; f; f = f->next)
      if (f->fold == first) return f->angle;
    return -1.0f;
  };
  constexpr float kDegree = 0.01745329f;

  EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 30.0f, kFoldPreview), 1);
  EXPECT_EQ(view->foldDragState, 1);
  EXPECT_EQ(steps(), 1);
  EXPECT_FLOAT_EQ(recorded(), fold::kFlatFoldAngle);
  EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 60.0f, kFoldPreview), 1);
  EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 60.0f, kFoldFinal), 1);
  EXPECT_EQ(steps(), 1);
  EXPECT_FLOAT_EQ(recorded(), fold::kFlatFoldAngle);
  // 60 degrees folded: the faces stand 120 degrees apart.
  EXPECT_FLOAT_EQ(first->angle, 120.0f * kDegree);
  EXPECT_EQ(view->foldDragState, 0);
  EXPECT_EQ(scene().undoRecordingMode, fold::kUndoNotRecording);

  // The next drag is a step of its own.
  EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 20.0f, kFoldPreview), 1);
  EXPECT_EQ(steps(), 2);
  EXPECT_NEAR(recorded(), 120.0f * kDegree, testkit::kRoundingTolerance);
  engineEndFoldDrag(&workspace, view.get());
  EXPECT_EQ(view->foldDragState, 0);
  EXPECT_EQ(scene().undoRecordingMode, fold::kUndoNotRecording);

  // A preview the solver cannot follow (a broken group: the guard answers)
  // still marks the drag, so that the next preview opens no second step.
  group->folds[1] = nullptr;
  EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 50.0f, kFoldPreview), 2);
  EXPECT_EQ(view->foldDragState, 1);
  EXPECT_EQ(steps(), 3);
  EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 55.0f, kFoldPreview), 2);
  EXPECT_EQ(steps(), 3);
  engineEndFoldDrag(&workspace, view.get());
  group->folds[1] = second;

  // A drag under way records nothing into a step opened beside it (the
  // fold alone, with no group for the solver to record).
  design->foldGroups = nullptr;
  view->foldDragState = 1;
  (void)fold::beginUndoStep(&scene(), fold::kUndoRecording);
  EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 40.0f, kFoldPreview), 1);
  EXPECT_EQ(steps(), 4);
  EXPECT_FLOAT_EQ(recorded(), -1.0f);
  EXPECT_FLOAT_EQ(first->angle, 140.0f * kDegree);
  design->foldGroups = group;
}

// What the design's closure setter was asked, and what it answers.
struct Seen {
  static inline std::vector<std::pair<const fold::SceneDesign*, float>> calls;
  static inline int32_t answer = 0;
  static inline const fold::SceneDesign* withClosures = nullptr;
};

// The closures of a selected design take the angle before the solver: when
// one answers, the solver does not run (the fold's group partner stays) and
// the selected fold takes the angle; when none answers, the solver moves the
// group as for any selection. A design without closures is not handed over.

TEST_F(SceneEntries, ClosuresTakeTheAngleBeforeTheSolver) {
  Seen::calls.clear();
  Seen::answer = 0;
  Seen::withClosures = nullptr;
  fold::ClosureAngleSetter setter;
  setter.hasClosures = [](const fold::SceneDesign* d) { return d == Seen::withClosures; };
  setter.foldClosures = [](EngineContext*, fold::SceneDesign* d, const fold::FoldSelectionEntry* group,
                           float degrees) {
    EXPECT_EQ(group->design, d);
    Seen::calls.push_back({d, degrees});
    return Seen::answer;
  };
  const fold::ClosureTables own{.angles = &setter};

  fold::SceneDesign* design = addDesign();
  design->closureTables = &own;
  fold::Fold* first = fold::newFold();
  fold::Fold* second = fold::newFold();
  for (fold::Fold* f : {first, second}) f->design = design, f->angle = fold::kFlatFoldAngle;
  design->folds = first;
  first->nextFold = second;
  design->foldOrder = first;
  first->nextInOrder = second;
  fold::FoldGroup* group = fold::newFoldGroup();
  group->foldCount = 2;
  group->folds[0] = first;
  group->folds[1] = second;
  design->foldGroups = group;
  (void)selectOnly(design, first);
  constexpr float kDegree = 0.01745329f;

  EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 90.0f, 0), 1);
  EXPECT_TRUE(Seen::calls.empty());  // no closures: the solver alone
  EXPECT_FLOAT_EQ(second->angle, 90.0f * kDegree);

  Seen::withClosures = design;
  Seen::answer = 1;
  EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 45.0f, 0), 1);
  ASSERT_EQ(Seen::calls.size(), 1u);
  EXPECT_EQ(Seen::calls[0].first, design);
  // The closures, like the solver, take the angle between the faces.
  EXPECT_FLOAT_EQ(Seen::calls[0].second, 135.0f);
  EXPECT_FLOAT_EQ(first->angle, 135.0f * kDegree);
  EXPECT_FLOAT_EQ(second->angle, 90.0f * kDegree);  // not solved

  Seen::answer = 0;
  EXPECT_EQ(engineSetSelectedFoldAngle(&workspace, view.get(), 30.0f, 0), 1);
  EXPECT_EQ(Seen::calls.size(), 2u);
  EXPECT_FLOAT_EQ(second->angle, 150.0f * kDegree);
}

TEST_F(SceneEntries, WithoutASceneEveryEntryAnswersItsEmptyValue) {
  std::vector<Case> all = refusedEntries();
  for (const Case& c : queryEntries()) all.push_back(c);
  for (const Case& c : all) {
    clearEngineLastError();
    EXPECT_EQ(c.call(&workspace, view.get()), c.none) << c.name;
    EXPECT_EQ(c.call(nullptr, nullptr), c.name == std::string("SceneModelIdle") ? 1 : c.none) << c.name;
    EXPECT_EQ(currentWorkspace(), nullptr) << c.name;
    EXPECT_EQ(lastError()[0], ' ') << c.name;
  }
}

// The fold state of one design goes back into the workspace it came from; a
// design of no other workspace, or not in the scene, writes nothing.
TEST_F(SceneEntries, UnfoldingADesignWritesItsFoldStateIntoItsSource) {
  EngineContext source{engineServices()};
  constructWorkspace(&source);
  fold::SceneDesign* design = addDesign();
  design->baseFace = addFace(design, 1);
  fold::Fold* fold = fold::newFold();
  fold->design = design;
  fold->angle = 1.25f;
  fold->name = fold::copyText("(UNFOLDED:D1,1.00)");
  design->folds = design->foldOrder = fold;
  EXPECT_EQ(engineUnfoldSceneDesign(&workspace, design), 0);
  design->sourceWorkspace = &workspace;
  EXPECT_EQ(engineUnfoldSceneDesign(&workspace, design), 0);
  design->sourceWorkspace = &source;
  fold::SceneDesign* stray = fold::newDesign3D();
  stray->sourceWorkspace = &source;
  EXPECT_EQ(engineUnfoldSceneDesign(&workspace, stray), 0);
  fold::freeDesign3D(&stray);

  EXPECT_EQ(engineUnfoldSceneDesign(&workspace, design), 1);
  float angle = 0.0f;
  EXPECT_EQ(getNumberVariable(&source.variables.store, engineStatus().statusCode, "FOLDA.A1", angle), 1);
  EXPECT_NEAR(angle, 1.25f, testkit::kRoundingTolerance);
  std::string name;
  EXPECT_EQ(getStringVariableStd(&source.variables.store, engineStatus().statusCode, "FOLDA.I1$", name), 1);
  EXPECT_EQ(name, "(UNFOLDED:D1,1.00)");
  EXPECT_EQ(lastError()[0], ' ');
  design->sourceWorkspace = nullptr;
  releaseWorkspace(&source);
}

TEST_F(SceneEntries, SolverAndRendererWorkIsRefusedWithUicsysAndChangesNothing) {
  addDesign();
  scene().changed = false;
  for (const Case& c : refusedEntries()) {
    clearEngineLastError();
    EXPECT_EQ(c.call(&workspace, view.get()), c.none) << c.name;
    EXPECT_EQ(lastError(), "UICSYS") << c.name;
    EXPECT_TRUE(engineStatus().statusCode.isBlank()) << c.name;
    EXPECT_EQ(currentWorkspace(), nullptr) << c.name;
  }
  EXPECT_EQ(fold::countSceneDesigns(&scene()), 1);
  EXPECT_FALSE(scene().changed);
}

// The panel-bend, glue and base-face entries work on a scene: over empty
// space they pick nothing and say nothing; a design's base-face choices are
// its faces in order.
TEST_F(SceneEntries, BendGlueAndBaseFaceEntriesWorkOnTheScene) {
  fold::SceneDesign* design = addDesign();
  addFace(design, 0);
  addFace(design, 0);
  addFace(design, 0);
  clearEngineLastError();
  EXPECT_EQ(engineBendPanelAt(&workspace, view.get(), -1, -1), 0);
  EXPECT_EQ(engineBendPanelToAngle(&workspace, view.get(), 90.0f), 0);
  float degrees = 1.0f, limit = 1.0f;
  EXPECT_EQ(engineBendPanelAngle(&workspace, &degrees, &limit), 0);
  EXPECT_EQ(degrees, 0.0f);
  EXPECT_EQ(limit, 0.0f);
  EXPECT_EQ(engineGlueFacesAt(&workspace, view.get(), 5000, 5000), 0);
  EXPECT_EQ(lastError()[0], ' ');

  scene().baseFaceList = {7};
  EXPECT_EQ(engineBuildBaseFaceChoices(&workspace, view.get(), design), 3);
  EXPECT_EQ(scene().baseFaceList, (std::vector<int32_t>{0, 1, 2}));
  fold::SceneDesign* stray = fold::newDesign3D();
  EXPECT_EQ(engineBuildBaseFaceChoices(&workspace, view.get(), stray), 0);
  EXPECT_TRUE(scene().baseFaceList.empty());
  fold::freeDesign3D(&stray);
  EXPECT_EQ(lastError()[0], ' ');
  EXPECT_EQ(currentWorkspace(), nullptr);
}

// The light tool's handle entries: a light placed under the pointer is
// picked there again; a point far from every handle picks none and keeps
// the current light.
TEST_F(SceneEntries, APlacedLightIsPickedUnderThePointer) {
  scene();
  Camera& camera = view->view3d.camera;
  camera.pictureWidth = 400;
  camera.pictureHeight = 300;
  camera.distance = 500.0f;
  camera.perspectiveOn = 0;
  updateCameraEye(&camera);
  updateCameraMatrix(&camera);
  const render::LightHandleLayout layout = render::layoutLightHandles(camera);
  const auto handle = [&](const fold::SceneLight& light) {
    float a = 6.2831855f - light.azimuth;
    if (a > 6.2831855f) a -= 6.2831855f;
    float x = 0, y = 0, size = 0;
    render::lightHandlePoint(camera, layout, a / 0.01745329f, light.elevation / 0.01745329f, &x, &y, &size);
    return std::pair{x, y};
  };
  // A drag follows the pointer from where the handle is.
  const auto [x0, y0] = handle(scene().lights[1]);
  const int32_t px = static_cast<int32_t>(x0) + 12, py = static_cast<int32_t>(y0) - 9;
  EXPECT_FALSE(enginePlaceLight(&workspace, view.get(), 5, px, py)) << "three lights";
  ASSERT_TRUE(enginePlaceLight(&workspace, view.get(), 1, px, py));
  const auto [x, y] = handle(scene().lights[1]);
  EXPECT_NEAR(x, float(px), 1.0f);
  EXPECT_NEAR(y, float(py), 1.0f);
  scene().currentLight = 0;
  EXPECT_EQ(enginePickLightAt(&workspace, view.get(), px, py), 1);
  EXPECT_EQ(scene().currentLight, 1);
  EXPECT_EQ(enginePickLightAt(&workspace, view.get(), 2, 298), -1);
  EXPECT_EQ(scene().currentLight, 1);
  EXPECT_EQ(currentWorkspace(), nullptr);
}

// A bitmap drag starts at the first point (the still picture is saved at
// the next draw) and later points move its second corner; none starts while
// a fold tool holds picks.
TEST_F(SceneEntries, ABitmapDragStartsAtItsFirstPoint) {
  scene();
  ASSERT_TRUE(engineSetBitmapDrag(&workspace, view.get(), 10, 20));
  EXPECT_EQ(scene().dragBitmapState, 1);
  EXPECT_TRUE(scene().render.bitmapDragActive);
  ASSERT_TRUE(engineSetBitmapDrag(&workspace, view.get(), 30, 40));
  EXPECT_EQ(scene().dragRectangle, (std::array<int32_t, 4>{10, 20, 30, 40}));
  render::RenderState& state = *render::getRenderState();
  render::setSceneDrag(state, &workspace, false, 0, 0, 0, 0);
  EXPECT_EQ(scene().dragBitmapState, 3) << "ended: the next draw is a full one";
  EXPECT_FALSE(scene().render.bitmapDragActive);
  scene().dragBitmapState = 0;
  render::scenePickRecord(&scene())->fold.toolKind = 1;
  render::setSceneDrag(state, &workspace, true, 1, 2, 3, 4);
  EXPECT_EQ(scene().dragBitmapState, 0);
  render::freeScenePickRecord(&scene());
}

// A background picture replaces the "BACKGRD" section; a file that does
// not decode leaves the background as it was.
TEST_F(SceneEntries, ABackgroundPictureThatDoesNotDecodeChangesNothing) {
  scene();
  const std::string dir = ::testing::TempDir() + "background_entry/";
  std::filesystem::create_directories(dir);
  const uint8_t rows[2 * 4] = {255, 0, 0, 0, 0, 255, 0, 0};
  ASSERT_TRUE(writePngFile(2, 1, nullptr, -1, rows, dir + "a.png"));
  {
    std::ofstream bad(dir + "bad.png", std::ios::binary);
    bad << "\x89PNG\r\n\x1a\n but not a picture";
  }
  ASSERT_TRUE(engineSetBackgroundImage(&workspace, dir + "a.png"));
  ImageItem* first = render::getBackgroundImage(&workspace);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pixels->width, 2);
  EXPECT_EQ(scene().backgroundOn, 1);
  EXPECT_FALSE(engineSetBackgroundImage(&workspace, dir + "bad.png"));
  EXPECT_FALSE(engineSetBackgroundImage(&workspace, dir + "missing.png"));
  EXPECT_EQ(render::getBackgroundImage(&workspace), first);
  ASSERT_TRUE(engineSetBackgroundImage(&workspace, dir + "a.png"));
  int sections = 0;
  forEachSectionEntry(workspace.root, [&](ItemTreeNode* node) {
    sections += node->record && std::string(node->record->name.data(), 7) == "BACKGRD";
  });
  EXPECT_EQ(sections, 1) << "the old section is replaced";
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  std::filesystem::remove_all(dir);
}

TEST_F(SceneEntries, DesignQueries) {
  EXPECT_EQ(engineFoldStateReady(&workspace), 0);  // no scene
  scene();
  EXPECT_EQ(engineFoldStateReady(&workspace), 1);  // no design
  EXPECT_EQ(engineFoldModelPending(&workspace), 1);
  fold::SceneDesign* first = addDesign();
  EXPECT_EQ(engineFoldStateReady(&workspace), 0);
  fold::SceneDesign* out = nullptr;
  // Without faces the base-face dialog has nothing to list.
  EXPECT_EQ(engineSingleSceneDesign(&workspace, &out), 2);
  addFace(first, 0);
  EXPECT_EQ(engineSingleSceneDesign(&workspace, &out), 1);
  EXPECT_EQ(engineFoldStateReady(&workspace), 1);
  EXPECT_EQ(engineFoldModelPending(&workspace), 0);
  fold::SceneDesign* second = addDesign();
  EXPECT_EQ(engineSingleSceneDesign(&workspace, &out), 3);
  EXPECT_EQ(out, first);
  EXPECT_EQ(engineSceneDesignCount(&workspace), 2);
  EXPECT_EQ(engineSceneHasSingleDesign(&workspace), 0);
  EXPECT_EQ(engineSceneHasNoMates(&workspace), 1);
  second->mates = fold::newMate();
  EXPECT_EQ(engineSceneHasNoMates(&workspace), 0);
  // The first design heads the chain: its count and the first model along
  // it. Solid models are only compared here.
  int marker = 0;
  auto* model = reinterpret_cast<fold::SolidModel*>(&marker);
  second->solidModel = model;
  int32_t count = 0;
  EXPECT_EQ(engineFirstFoldedDesign(&workspace, first, &count), model);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(engineFirstFoldedDesign(&workspace, second, &count), model);
  EXPECT_EQ(count, 1);
  std::vector<const fold::SolidModel*> models;
  engineCollectSceneModels(&workspace, 0, &models);
  engineCollectSceneModels(&workspace, 0, &models);
  EXPECT_EQ(models, std::vector<const fold::SolidModel*>{model});
  second->solidModel = nullptr;

  EXPECT_EQ(engineSelectSceneDesignByName(&workspace, view.get(), "(D2)"), 1);
  char name[3];
  EXPECT_EQ(engineSceneDesignName(&workspace, name, sizeof name), 2);
  EXPECT_STREQ(name, "(D");  // cut to the buffer
  EXPECT_EQ(engineSelectSceneDesignByName(&workspace, view.get(), "(D9)"), 0);
  EXPECT_EQ(engineSelectSceneDesignByName(&workspace, view.get(), "D2"), 0);

  scene().changed = true;
  EXPECT_EQ(engineTakeSceneChange(&workspace, view.get()), 1);
  EXPECT_EQ(engineTakeSceneChange(&workspace, view.get()), 0);
}

TEST_F(SceneEntries, MateKindGroups) {
  for (int kind : {8, 16, 17, 18}) EXPECT_EQ(isMateKindGroup(kind), 1) << kind;
  for (int kind : {0, 7, 15, 19}) EXPECT_EQ(isMateKindGroup(kind), 0) << kind;
}

TEST_F(SceneEntries, ViewSettingsAreRestoredFromTheFoldVariables) {
  scene();
  engine::Camera& camera = view->view3d.camera;
  camera.pictureWidth = 320;
  camera.pictureHeight = 200;
  camera.azimuth = 0.1f;
  // Without a view angle the camera stays.
  EXPECT_FALSE(engineRestoreViewSettings(&workspace, &workspace, view.get()));
  EXPECT_FLOAT_EQ(camera.azimuth, 0.1f);
  const auto set = [&](const char* name, float value) {
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "FOLD.");
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1)
        << name;
  };
  set("FOLD.VANGLE", 45.0f);
  set("FOLD.VELEV", 20.0f);
  set("FOLD.PDIST", 500.0f);
  set("FOLD.THICK", 0.0f);
  set("FOLD.LANGLE", 90.0f);
  set("FOLD.NLIGHT", 20.0f);
  ASSERT_TRUE(engineRestoreViewSettings(&workspace, &workspace, view.get()));
  EXPECT_NEAR(camera.azimuth, 45.0f * 0.01745329f, 1e-6f);
  EXPECT_NEAR(camera.elevation, 20.0f * 0.01745329f, 1e-6f);
  EXPECT_FLOAT_EQ(camera.distance, 500.0f);
  EXPECT_EQ(camera.pictureWidth, 320);
  EXPECT_EQ(view->view3d.displayFlags[0], 0);  // "THICK"
  EXPECT_EQ(view->view3d.savedAngles[0], camera.azimuth);
  EXPECT_NEAR(scene().lights[0].azimuth, 90.0f * 0.01745329f, 1e-6f);
  EXPECT_EQ(scene().lightCount, fold::kMaxSceneLights);  // twenty asked, the table's room kept
}

TEST_F(SceneEntries, LightsAreAddedUpToEightAndReadBack) {
  EXPECT_EQ(scene().lightCount, 3);  // a new scene has its three lights
  for (int i = 3; i < fold::kMaxSceneLights; ++i) EXPECT_EQ(engineAddSceneLight(&workspace, view.get()), 1);
  EXPECT_EQ(engineAddSceneLight(&workspace, view.get()), 0);  // a ninth is refused
  int32_t count = 0;
  EXPECT_EQ(engineGetSceneLightPair(&workspace, &count), 7);
  EXPECT_EQ(count, 8);

  engineSetLightColour(&workspace, 3, 0x112233);
  engineSetLightColour(&workspace, -1, 0x010101);
  EXPECT_EQ(engineGetLightColour(&workspace, 3), 0x112233u);
  EXPECT_EQ(engineGetLightColour(&workspace, -1), 0x010101u);
  engineSetLightColour(&workspace, 0, 0xABCDEF);
  EXPECT_EQ(engineGetLightColour(&workspace, 8), 0xABCDEFu);  // out of range reads light 0
  engineDeleteSceneLight(&workspace, 2);
  EXPECT_EQ(engineGetLightColour(&workspace, 2), 0x112233u);  // the later ones moved down
  engineGetSceneLightPair(&workspace, &count);
  EXPECT_EQ(count, 7);

  // Stored as a full turn minus the angle: a stored 0 reads 360 degrees.
  scene().lights[0].azimuth = 0.0f;
  float angle = 0, elevation = 0;
  ASSERT_TRUE(engineGetLightAngles(&workspace, view.get(), 0, &angle, &elevation));
  EXPECT_NEAR(angle, 360.0f, testkit::kChainedTolerance);
  engineSetLightAngles(&workspace, view.get(), 1, 30.0f, 45.0f);
  engineGetLightAngles(&workspace, view.get(), 1, &angle, &elevation);
  EXPECT_NEAR(angle, 30.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(elevation, 45.0f, testkit::kChainedTolerance);
  EXPECT_EQ(engineGetSceneLightPair(&workspace, nullptr), 1);  // made current
}

TEST_F(SceneEntries, TurningTheViewCarriesTheLightsThatFollowTheEye) {
  scene();
  engineSetLightAngles(&workspace, view.get(), 0, 30.0f, 20.0f);
  updateCameraMatrix(&view->view3d.camera);
  ASSERT_TRUE(engineTurnSceneView(&workspace, view.get(), 50.0f, 25.0f));
  float azimuth = 0, elevation = 0, angle = 0, lightElevation = 0;
  ASSERT_TRUE(engineGetViewAngles(&workspace, view.get(), &azimuth, &elevation));
  EXPECT_NEAR(azimuth, 50.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(elevation, 25.0f, testkit::kChainedTolerance);
  engineGetLightAngles(&workspace, view.get(), 0, &angle, &lightElevation);
  EXPECT_NEAR(angle, 30.0f, testkit::kChainedTolerance);  // fixed in the scene
  EXPECT_NEAR(lightElevation, 20.0f, testkit::kChainedTolerance);
  // Lights that follow the eye turn with it, about z by the azimuth's change.
  scene().lightsFollowCamera = 1;
  engineTurnSceneView(&workspace, view.get(), 50.0f, 25.0f);
  engineTurnSceneView(&workspace, view.get(), 80.0f, 25.0f);
  engineGetLightAngles(&workspace, view.get(), 0, &angle, &lightElevation);
  EXPECT_GT(std::fabs(angle - 30.0f) + std::fabs(lightElevation - 20.0f), 1.0f);  // it moved
  scene().lightsFollowCamera = 0;
  // A negative azimuth is reported with a turn added.
  engineTurnSceneView(&workspace, view.get(), -90.0f, 0.0f);
  engineGetViewAngles(&workspace, view.get(), &azimuth, &elevation);
  EXPECT_NEAR(azimuth, 270.0f, testkit::kChainedTolerance);

  engineSetViewRollAngle(&workspace, view.get(), 15.0f);
  EXPECT_NEAR(engineGetViewRollAngle(&workspace, view.get()), 15.0f, testkit::kChainedTolerance);
  View3DSettings& settings = view->view3d;
  EXPECT_EQ(settings.zoom.dragStartX, -1);
  EXPECT_NEAR(settings.savedAngles[2], radiansFromDegrees(15.0f), 1e-6f);
  // The roll rebuilt the view frame: a rotation taking the eye to the origin.
  Point3D eye;
  transformPoint3D(settings.camera.eye, settings.camera.viewFrame, &eye);
  EXPECT_NEAR(std::fabs(eye.x) + std::fabs(eye.y) + std::fabs(eye.z), 0.0f, testkit::kComputedTolerance);
  // Looking along -x (azimuth -90 degrees, level), rolled by 15 degrees: the
  // world's y axis is the view's x turned towards its z.
  const auto& y = settings.camera.viewFrame.rotation[1];
  EXPECT_NEAR(y[0], std::cos(radiansFromDegrees(15.0f)), testkit::kRoundingTolerance);
  EXPECT_NEAR(y[1], 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(y[2], std::sin(radiansFromDegrees(15.0f)), testkit::kRoundingTolerance);
  engineClearDragAngle(&workspace, view.get());
  EXPECT_EQ(settings.zoom.dragStartX, 0);

  engineSetViewPerspective(&workspace, view.get(), 1, 0.000001f);
  int32_t on = 0;
  EXPECT_EQ(engineGetViewPerspective(&workspace, view.get(), &on), 0.0f);  // below 1e-5
  EXPECT_EQ(on, 1);
}

TEST_F(SceneEntries, FloorShadowKeepsItsImageForSmallChanges) {
  scene().hasShadowImage = true;
  scene().shadowOn = 1;
  scene().shadowIntensity = 1.0f;
  scene().shadowSize = 2.0f;
  engineSetFloorShadow(&workspace, 1, 1.05f, 2.05f);
  EXPECT_TRUE(scene().hasShadowImage);
  engineSetFloorShadow(&workspace, 1, 1.2f, 2.05f);
  EXPECT_FALSE(scene().hasShadowImage);
  scene().hasShadowImage = true;
  engineSetFloorShadow(&workspace, 0, 1.2f, 2.05f);
  EXPECT_FALSE(scene().hasShadowImage);
  scene().hasShadowImage = true;
  EXPECT_TRUE(engineFreeSceneShadow(&workspace));
  EXPECT_FALSE(engineFreeSceneShadow(&workspace));
}

TEST_F(SceneEntries, DisplaySwitchesAndEditLines) {
  scene().render.bitmapDragActive = true;
  scene().displayDataValid = true;
  engineSetEditLineDisplay(&workspace, view.get(), 1, 3);
  EXPECT_FALSE(scene().displayDataValid);
  EXPECT_FALSE(scene().render.bitmapDragActive);
  EXPECT_TRUE(scene().render.forceFullRedraw);
  int32_t on = 0, mode = 0, first = 0, second = 0;
  ASSERT_TRUE(engineGetEditLineDisplay(&workspace, view.get(), &on, &mode, &first, &second));
  EXPECT_EQ(on, 1);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);

  engineSetWorkspace3DMode(&workspace, 2);
  EXPECT_EQ(scene().mode, 2);
  engineSetSceneBoardGrey(&workspace, 50);
  EXPECT_EQ(engineSceneBoardGrey(&workspace), 50);
  engineSetSceneSwitchA(&workspace, 7);
  EXPECT_EQ(engineGetSceneSwitchA(&workspace), 7);
  engineSetSceneViewSwitches(&workspace, 1, 2, 3);
  int16_t a = 0, b = 0, c = 0;
  engineGetSceneViewSwitches(&workspace, &a, &b, &c);
  EXPECT_EQ(c, 3);

  std::array<int16_t, 12> switches{};
  switches[3] = 0;
  scene().hasDisplayNode = true;
  engineSet3DDisplay(&workspace, view.get(), 1, 4, switches);
  EXPECT_EQ(scene().displayMode, 4);
  EXPECT_FALSE(scene().hasDisplayNode);  // a zero fourth switch drops it
}

TEST_F(SceneEntries, FlatDisplayZoomKeepsTheScaleFloor) {
  scene().mode = 2;
  DeviceArea area;
  area.width = 100;
  area.height = 100;
  setDeviceAreaTransform(makeLinearTransform(0.001f, 0, 0, 0.001f), &area);
  ASSERT_TRUE(engineZoomSceneView(&workspace, view.get(), &area, 0.01f));
  EXPECT_FLOAT_EQ(area.m11, 0.0001f);
  EXPECT_FLOAT_EQ(area.m22, 0.0001f);
  // Outside the flat display the camera zooms and the transform stays.
  scene().mode = 0;
  ASSERT_TRUE(engineZoomSceneView(&workspace, view.get(), &area, 2.0f));
  EXPECT_FLOAT_EQ(area.m11, 0.0001f);
  EXPECT_FLOAT_EQ(view->view3d.zoom.zoomFactor, 2.0f);
}

// A parallel camera of 600 x 600 pixels looking along +y at the origin,
// one pixel a unit.
void placeUnitCamera(EngineView* view) {
  Camera& camera = view->view3d.camera;
  camera.pictureWidth = camera.pictureHeight = 600;
  camera.perspectiveOn = 0;
  camera.azimuth = camera.elevation = camera.roll = 0.0f;
  camera.fieldOfView = 0.5f;
  camera.distance = 300.0f / std::tan(0.25f);
  updateCameraEye(&camera);
  updateCameraMatrix(&camera);
}

TEST_F(SceneEntries, CameraDragsPanWithThePointerAndZoomByTheRise) {
  scene();
  placeUnitCamera(view.get());
  EXPECT_FALSE(engine3DViewPan(&workspace, view.get(), 600, 10, 10));  // no drag started
  ASSERT_TRUE(engineBegin3DViewDrag(&workspace, view.get(), 100, 200));
  ASSERT_TRUE(engine3DViewPan(&workspace, view.get(), 600, 130, 180));
  ASSERT_TRUE(engine3DViewPan(&workspace, view.get(), 600, 140, 230));
  // The scene followed the pointer 40 pixels right and 30 down.
  const Camera& camera = view->view3d.camera;
  EXPECT_NEAR(camera.target.x, -40.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(camera.target.z, 30.0f, testkit::kChainedTolerance);

  // Dragging up by the whole window height in two steps zooms by e^4;
  // back down to the start undoes it.
  ViewZoomRecord* drag = &view->view3d.zoom;
  ASSERT_TRUE(engineBegin3DViewDrag(&workspace, view.get(), 100, 600));
  ASSERT_TRUE(engine3DViewDragZoom(&workspace, view.get(), 600, 0, 250));
  ASSERT_TRUE(engine3DViewDragZoom(&workspace, view.get(), 600, 0, 0));
  EXPECT_NEAR(drag->zoomFactor, std::exp(4.0f), testkit::kChainedTolerance);
  EXPECT_NEAR(std::tan(camera.fieldOfView / 2), std::tan(0.25f) / std::exp(4.0f), 1e-6f);
  ASSERT_TRUE(engine3DViewDragZoom(&workspace, view.get(), 600, 0, 600));
  EXPECT_NEAR(drag->zoomFactor, 1.0f, testkit::kRoundingTolerance);
  EXPECT_FALSE(engine3DViewDragZoom(&workspace, view.get(), 0, 0, 10));  // no window height
  EXPECT_EQ(lastError()[0], ' ');
}

TEST_F(SceneEntries, TurningTheViewAndFittingIt) {
  fold::SceneDesign* design = addDesign();
  placeUnitCamera(view.get());
  view->displayWidth = view->displayHeight = 600;
  // Step 0 needs a drag to measure from; steps outside 0..4 are refused.
  EXPECT_FALSE(engineRotateSceneView(&workspace, view.get(), 600, 0, 0, 10, 10));
  EXPECT_FALSE(engineRotateSceneView(&workspace, view.get(), 600, 0, 5, 10, 10));
  ASSERT_TRUE(engineBegin3DViewDrag(&workspace, view.get(), 300, 300));
  ASSERT_TRUE(engineRotateSceneView(&workspace, view.get(), 600, 0, 0, 300, 240));  // 60 up: 0.25 rad
  float azimuth = 0, elevation = 0;
  ASSERT_TRUE(engineGetViewAngles(&workspace, view.get(), &azimuth, &elevation));
  EXPECT_NEAR(std::fabs(elevation), 0.25f * 57.29578f, testkit::kChainedTolerance);
  ASSERT_TRUE(engineRollSceneView(&workspace, view.get(), 2, 0, 0));  // one degree of roll
  EXPECT_NEAR(std::fabs(engineGetViewRollAngle(&workspace, view.get())), 1.0f, testkit::kChainedTolerance);

  // Level again, a quarter turn right adds 90 degrees to the azimuth.
  placeUnitCamera(view.get());
  ASSERT_TRUE(engineRotateSceneRight(&workspace, view.get()));
  ASSERT_TRUE(engineGetViewAngles(&workspace, view.get(), &azimuth, &elevation));
  EXPECT_NEAR(azimuth, 90.0f, testkit::kChainedTolerance);
  EXPECT_EQ(view->view3d.zoom.dragStartX, -1);

  // With a design the fit answers true; one without faces or model has no
  // extent and leaves the camera where it was.
  const float distance = view->view3d.camera.distance;
  EXPECT_TRUE(engineFitSceneCamera(&workspace, view.get()));
  EXPECT_EQ(view->view3d.camera.distance, distance);
  EXPECT_EQ(currentWorkspace(), nullptr);
  (void)design;
}

TEST_F(SceneEntries, AnimationSpeedFramesAndPlayback) {
  SceneAnimation& a = animation(5);
  a.speed = 0.5f;
  engineSetAnimationSpeed(&workspace, 0.01f);
  EXPECT_FLOAT_EQ(engineGetAnimationSpeed(&workspace), 0.02f);  // the floor
  engineSetAnimationSpeed(&workspace, 0.025f);
  EXPECT_FLOAT_EQ(engineGetAnimationSpeed(&workspace), 0.02f);  // within 0.0051
  engineSetAnimationSpeed(&workspace, 0.03f);
  EXPECT_FLOAT_EQ(engineGetAnimationSpeed(&workspace), 0.03f);

  a.currentFrame = 3;
  EXPECT_EQ(engineShowAnimationFrame(&workspace, view.get(), 5, 5), 5);
  EXPECT_EQ(a.currentFrame, 1);                                      // the last frame wraps to frame 1
  EXPECT_EQ(engineSetAnimationFrame(&workspace, view.get(), 4), 1);  // an empty scene: nothing to fit
  EXPECT_EQ(a.currentFrame, 4);
  EXPECT_EQ(engineSetAnimationFrame(&workspace, view.get(), 6), 0);
  EXPECT_EQ(a.currentFrame, 4);
  EXPECT_TRUE(engineSetSceneFrameName(&workspace, 2, "Lid"));
  EXPECT_EQ(engineSceneFrameName(&workspace, 2), "Lid");
  EXPECT_EQ(engineSceneFrameName(&workspace, 9), "");

  scene().playbackCounters = {4, 5};
  engineSetPlaybackMode(&workspace, 1);
  EXPECT_EQ(scene().playbackSwitch, 0);
  EXPECT_EQ(scene().playbackCounters[0], 0);
  engineSetPlaybackMode(&workspace, 0);
  EXPECT_EQ(scene().playbackSwitch, 1);
  EXPECT_EQ(engineUndoLastFold(&workspace, view.get(), 2, 0), -4);
  EXPECT_EQ(engineUndoLastFold(&workspace, view.get(), 3, 2), -4);
}

TEST_F(SceneEntries, FrameCountsComeFromTheOrdinaryAnimation) {
  int32_t frame = 77;
  EXPECT_EQ(engineAnimationFrameCount(&workspace, &frame), 0);  // no scene: the out stays
  EXPECT_EQ(frame, 77);
  scene();
  EXPECT_EQ(engineAnimationFrameCount(&workspace, &frame), 0);  // no animation
  EXPECT_EQ(frame, 0);
  SceneAnimation ordinary;
  ordinary.frameCount = 6;
  ordinary.currentFrame = 3;
  SceneAnimation config;
  config.name = kConfigAnimationName;
  config.value = 1.0f;
  config.frameCount = 2;
  scene().animations.clear();
  scene().animations.push_back(std::move(ordinary));
  scene().animations.push_back(std::move(config));
  selectCurrentAnimation(&scene());
  EXPECT_EQ(scene().currentAnimation, 1);  // the configuration list, switched on
  EXPECT_EQ(engineAnimationFrameCount(&workspace, &frame), 6);  // but frames count the ordinary one
  EXPECT_EQ(frame, 3);
  scene().animations[1].value = 0.5f;
  selectCurrentAnimation(&scene());
  EXPECT_EQ(scene().currentAnimation, 0);
  scene().animations[0].frameCount = 0;
  frame = 9;
  EXPECT_EQ(engineAnimationFrameCount(&workspace, &frame), 0);
  EXPECT_EQ(frame, 0);
}

TEST_F(SceneEntries, FoldGroupsAreReadFromFoldVariables) {
  scene();
  for (const char* name : {"FOLDA.", "FOLDA.D1.", "FOLDA.D1.NFOLDS", "FOLDA.D1.BASEF$"})
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
  setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "FOLDA.D1.NFOLDS", 6);
  setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, "FOLDA.D1.BASEF$", "F3");
  FoldGroupRecord groups;
  EXPECT_EQ(engineReadFoldGroups(&workspace, "FOLDA.D1.", &groups), 6);
  EXPECT_EQ(groups.baseFace, "F3");
  EXPECT_EQ(groups.closures, "");
  EXPECT_TRUE(engineStatus().statusCode.isBlank());  // missing members leave no status
}

TEST_F(SceneEntries, FoldedSectionIsEnteredAndEmptied) {
  scene();
  ItemTreeNode* folded = defineSection(newNamedSectionNode(""), "FOLDED", 200, workspace.root);
  setSectionCursor(&workspace, workspace.root, &view->sectionCursor);
  EXPECT_EQ(engineEnterFoldedSection(&workspace, view.get()), 1);
  EXPECT_EQ(view->sectionCursor.section, folded);
  EXPECT_EQ(currentWorkspace(), nullptr);

  defineSection(newNamedSectionNode(""), "A", 100, folded);
  defineSection(newNamedSectionNode(""), "B", 150, folded);
  engineClearFoldedSection(&workspace, view.get());  // not a 3D workspace
  EXPECT_NE(folded->first, nullptr);
  workspace.mode = 2;
  engineClearFoldedSection(&workspace, view.get());
  EXPECT_FALSE(hasEntry(folded, 100));
  EXPECT_FALSE(hasEntry(folded, 150));

  // Without the section the view goes to the root and the entry fails.
  deleteItemByNumber(workspace.root, 200);
  EXPECT_EQ(engineEnterFoldedSection(&workspace, view.get()), 0);
  EXPECT_EQ(view->sectionCursor.section, workspace.root);
  EXPECT_NE(lastError()[0], ' ');
}

TEST_F(SceneEntries, FaceMarksAreClearedByTheSwitchAndTheGlueSelection) {
  fold::SceneDesign* design = addDesign();
  fold::Face* first = addFace(design, 1);
  fold::Face* second = addFace(design, 1);
  scene().glueSelection = {1, 7};  // 0-based face indexes; 7 is no face
  engineFreeSceneGlueSelection(&workspace);
  EXPECT_EQ(first->faceMark, 1);
  EXPECT_EQ(second->faceMark, 0);
  EXPECT_TRUE(scene().glueSelection.empty());
  engineSetSceneFaceMark(&workspace, 3);
  EXPECT_EQ(first->faceMark, 0);
  EXPECT_EQ(scene().faceMarkSwitch, 3);
}

// The print of a folded model: without ":FOLDED" nothing happens and the
// status stays blank; a scene without designs gives no drawing, and the
// section keeps what it held.
TEST_F(SceneEntries, AFoldedPrintEmptiesItsSectionAndDrawsOnlyAScene) {
  scene();
  workspace.mode = 2;
  EXPECT_EQ(enginePrepareFoldedPlot(&workspace, view.get(), 0, 0.0f, 0.0f, "", nullptr, nullptr), 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  ItemTreeNode* folded = defineSection(newNamedSectionNode(""), "FOLDED", 200, workspace.root);
  defineSection(newNamedSectionNode(""), "A", 100, folded);
  EXPECT_EQ(enginePrepareFoldedPlot(&workspace, view.get(), 0, 0.0f, 0.0f, "", nullptr, nullptr), 0);
  EXPECT_TRUE(hasEntry(folded, 100));
  EXPECT_FALSE(hasEntry(folded, 150));
  engineClearFoldedPlot(&workspace, view.get());
  engineStatus().statusCode.clear();
}

// A picture file of the view: sizes outside the limits are refused before
// anything is drawn.
TEST_F(SceneEntries, AViewPictureFileRefusesSizesBeyondItsLimits) {
  scene();
  for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {kMaxDecodedSide + 1, 1}, {kMaxDecodedSide, kMaxDecodedSide}})
    EXPECT_EQ(engineRenderViewImage(&workspace, view.get(), "a.png", w, h), 0) << w << " x " << h;
  EXPECT_EQ(engineRenderViewImage(&workspace, view.get(), "", 10, 10), 0);
}

TEST_F(SceneEntries, ClosingTheDocumentReleasesTheScene) {
  addDesign();
  addFace(workspace.scene3d->designs, 0);
  engineCloseSceneDocument(&workspace);
  EXPECT_EQ(workspace.scene3d, nullptr);
  EXPECT_EQ(engineSceneDesignCount(&workspace), 0);
}

}  // namespace
// The undo-step entries open and end a step of the scene's undo list; undo
// and redo move it between the lists.
TEST_F(SceneEntries, UndoStepsOpenEndAndMoveBetweenTheLists) {
  addDesign();
  EXPECT_EQ(engineUndoSceneStep(&workspace), 0);  // no step yet
  EXPECT_EQ(engineBeginSceneUndoStep(&workspace), 1);
  EXPECT_EQ(engineBeginSceneUndoStep(&workspace), 0);  // one records already
  fold::StateSnapshot* step = scene().undoSteps;
  ASSERT_NE(step, nullptr);
  engineTrimSceneUndo(&workspace);
  EXPECT_EQ(scene().undoRecordingMode, fold::kUndoNotRecording);
  EXPECT_EQ(engineSceneCanUndo(&workspace), 1);
  EXPECT_EQ(engineUndoSceneStep(&workspace), 1);
  EXPECT_EQ(scene().redoSteps, step);
  EXPECT_EQ(engineSceneCanUndo(&workspace), 0);
  EXPECT_EQ(engineSceneCanRedo(&workspace), 1);
  EXPECT_EQ(engineRedoSceneStep(&workspace), 1);
  EXPECT_EQ(scene().undoSteps, step);
  EXPECT_EQ(engineRedoSceneStep(&workspace), 0);
}

}  // namespace engine
