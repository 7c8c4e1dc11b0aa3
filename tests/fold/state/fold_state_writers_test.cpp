// The fold settings of a design written into fold variables and read back:
// the sample carton folded at right angles makes the round trip through the
// writers and the fold-state readers; the number form of the records, the
// order numbers handed out for a write, the base frame's fallbacks, bend
// records and link items on small designs.
#include "fold/state/fold_state_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/scene3d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/copies/design_copies.h"
#include "fold/creases/fold_state_services.h"
#include "fold/designs/base_face.h"
#include "fold/designs/design_fold_vars.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/shelf_display.h"
#include "fold/model/snapshot.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/saved_fold_state.h"
#include "fold/state/folded_state_restore.h"
#include "platform/status_word.h"
#include "testkit/expect_geometry.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "testkit/scene_writer.h"

namespace fold {
namespace {
namespace fold_state_writers_test {

using engine::EngineContext;

constexpr float kRightAngle = 1.5707964f;

engine::VariableWorkspace* storeOf(EngineContext* w) {
  return &w->variables.store;
}

float number(EngineContext* w, const std::string& name) {
  float value = -999.0f;
  EXPECT_EQ(engine::getNumberVariable(storeOf(w), engine::engineStatus().statusCode, name, value), 1) << name;
  return value;
}

std::string text(EngineContext* w, const std::string& name) {
  std::string out;
  EXPECT_EQ(engine::getStringVariableStd(storeOf(w), engine::engineStatus().statusCode, name, out), 1)
      << name;
  return out;
}

bool defined(EngineContext* w, const std::string& name) {
  return engine::isVariableDefined(storeOf(w), engine::engineStatus().statusCode, name);
}

void expectFrame(const engine::Frame3D& got, const engine::Frame3D& want) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got.rotation[size_t(r)][size_t(c)], want.rotation[size_t(r)][size_t(c)],
                  testkit::kRoundingTolerance)
          << r << c;
  EXPECT_NEAR(got.translation.x, want.translation.x, testkit::kRoundingTolerance);
  EXPECT_NEAR(got.translation.y, want.translation.y, testkit::kRoundingTolerance);
  EXPECT_NEAR(got.translation.z, want.translation.z, testkit::kRoundingTolerance);
}

// The sample carton read into the workspace's own scene, with the further
// sections of its 3D part.
SceneDesign* loadCarton(EngineContext* workspace, engine::EngineView* view,
                        std::vector<testkit::SectionSpec> more) {
  engine::resetReaderGlobals();
  engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
  engine::FileLayer fl;
  testkit::ReadOnlyPageStream stream(testkit::writeSampleFoldedCarton(std::move(more)));
  engine::RestoreOptions options;
  options.fileName = "carton.x3q";
  engine::RestoreRequest request;
  request.stream = &stream;
  request.want3D = true;
  engine::restoreDesign(fl, workspace, options, request);
  EXPECT_EQ(fl.status.trimmed(), "");
  newScene3D(&workspace->scene3d);
  return restoreFoldedDesigns(workspace, workspace, false, view, engine::engineStatus());
}

TEST(FoldStateNumbers, ShortFormHasOneBlankAndAtMostFourDecimals) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.0, " 0"}, {0.5, " 0.5"}, {-1.23456, " -1.2346"}, {2.0, " 2"}, {12.30004, " 12.3"}};
  for (const auto& c : cases) EXPECT_EQ(formatShortNumber(c.value), c.text) << c.value;
}

class FoldStateWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&workspace);
    engine::constructWorkspace(&target);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    carton = loadCarton(&workspace, view.get(), {});
    ASSERT_NE(carton, nullptr);
    ASSERT_NE(carton->baseFace, nullptr);
    // Folds of a design loaded from its drawing carry the names of their
    // lines; the file form has none of its own.
    int k = 0;
    for (Fold* f = carton->folds; f; f = f->nextFold)
      if (!f->name) f->name = copyText(("(UNFOLDED:D1," + std::to_string(++k) + ".00)").c_str());
  }
  void TearDown() override {
    view.reset();
    engine::releaseWorkspace(&target);
    engine::releaseWorkspace(&workspace);
    engine::engineStatus().statusCode.clear();
  }
  std::vector<Fold*> orderedFolds() {
    std::vector<Fold*> out;
    for (Fold* f = carton->foldOrder; f; f = f->nextInOrder) out.push_back(f);
    return out;
  }
  EngineContext workspace{engine::engineServices()};
  EngineContext target{engine::engineServices()};
  engine::EngineViewPtr view;
  SceneDesign* carton = nullptr;
};

// Angles, order numbers, the further values, the base face and the base
// frame come back through the readers as they were written.
TEST_F(FoldStateWriters, AFoldedCartonMakesTheRoundTripThroughItsFoldVariables) {
  const std::vector<Fold*> folds = orderedFolds();
  ASSERT_GE(folds.size(), 3u);
  for (const Fold* f : folds) EXPECT_NEAR(f->angle, kRightAngle, testkit::kRoundingTolerance);
  folds[1]->valueF = 0.25f;
  folds[2]->valueS = -0.75f;
  engine::Frame3D frame;
  frame.rotation = {{{0.8f, 0.6f, 0.0f}, {-0.6f, 0.8f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
  frame.translation = engine::Point3D{10.0f, -20.5f, 30.25f};
  carton->baseFace->frame = frame;

  ASSERT_EQ(saveDesignFoldVars(&workspace, view.get(), carton, &target, 1, false, true, false), 1);

  ASSERT_EQ(countSavedFolds(&target, 1), static_cast<int32_t>(folds.size()));
  for (const Fold* f : folds) {
    Fold probe;
    ASSERT_TRUE(findSavedFoldState(&target, 1, countSavedFolds(&target, 1), f->name, &probe)) << f->name;
    EXPECT_NEAR(probe.angle, f->angle, testkit::kRoundingTolerance) << f->name;
    EXPECT_NEAR(probe.valueF, f->valueF, testkit::kRoundingTolerance) << f->name;
    EXPECT_NEAR(probe.valueS, f->valueS, testkit::kRoundingTolerance) << f->name;
    EXPECT_EQ(probe.sourceNumber, f->sourceNumber) << f->name;
  }
  // Values at or below 1e-4 are not written.
  EXPECT_FALSE(defined(&target, "FOLDA.F1"));
  EXPECT_TRUE(defined(&target, "FOLDA.F2"));
  EXPECT_FALSE(defined(&target, "FOLDA.S2"));

  // The base-fold list names exactly the folds touching the base face.
  Fold* named[kMaxFoldNumberList] = {};
  const int32_t count = foldsBySavedEntries(&target, carton, 1, text(&target, "FOLDA.BASEF$"), named);
  int touching = 0;
  for (const Fold* f : folds)
    if (f->nearFace == carton->baseFace || f->farFace == carton->baseFace) ++touching;
  ASSERT_GT(touching, 0);
  EXPECT_EQ(count, touching);
  for (int32_t i = 0; i < count; ++i)
    EXPECT_TRUE(named[i]->nearFace == carton->baseFace || named[i]->farFace == carton->baseFace);

  engine::Frame3D back;
  EXPECT_EQ(readBaseFrame(&target, "FOLDA.", &back), kBaseFrameRead);
  expectFrame(back, frame);
  EXPECT_FALSE(defined(&target, "FOLDA.BS1.NEW"));
  EXPECT_EQ(number(&target, "FOLDA.IDES"), 1.0f);
  EXPECT_EQ(number(&target, "FOLDA.NLONG"), 0.0f);
  EXPECT_EQ(number(&target, "FOLDA.NMATE"), 0.0f);
  EXPECT_FALSE(defined(&target, "FOLDA.INVIS"));
}

// A fold without an order number gets the next free one for the write and
// gives it back afterwards; entries of an earlier, longer write go; design 2
// writes under its own prefix; without a base face nothing is written.
// The design's closure description goes with its fold settings.
TEST_F(FoldStateWriters, TheDesignsClosureDescriptionIsWrittenWithItsFolds) {
  carton->closureText = "1 2: 3 4";
  ASSERT_GT(saveDesignFoldVars(&workspace, nullptr, carton, &target, 1, false, false, false), 0);
  EXPECT_EQ(text(&target, "FOLDA.CLOS$"), "1 2: 3 4");
}

TEST_F(FoldStateWriters, OrderNumbersAreHandedOutForTheWriteOnly) {
  const std::vector<Fold*> folds = orderedFolds();
  folds.front()->sourceNumber = 0;
  int highest = 0;
  for (const Fold* f : folds) highest = std::max<int>(highest, f->sourceNumber);
  const int j = static_cast<int>(folds.size());
  for (const char* group : {"FOLDA.", "FOLDA.D2."})
    ASSERT_EQ(engine::defineVariable(storeOf(&target), engine::engineStatus().statusCode, group), 1);
  for (int e = j + 1; e <= j + 2; ++e)
    ASSERT_EQ(engine::setStringVariable(storeOf(&target), engine::engineStatus().statusCode,
                                        "FOLDA.D2.I" + std::to_string(e) + "$", "(OLD,1.00)"),
              1);
  carton->state[kStateHidden] = 1;

  ASSERT_EQ(saveDesignFoldVars(&workspace, nullptr, carton, &target, 2, false, false, false), 1);

  const int given = highest + 1;
  EXPECT_EQ(number(&target, "FOLDA.D2.O1"), static_cast<float>(given));
  EXPECT_EQ(folds.front()->sourceNumber, 0);
  EXPECT_EQ(number(&target, "FOLDA.D2.NFOLDS"), static_cast<float>(j));
  EXPECT_FALSE(defined(&target, "FOLDA.D2.I" + std::to_string(j + 1) + "$"));
  EXPECT_FALSE(defined(&target, "FOLDA.D2.I" + std::to_string(j + 2) + "$"));
  EXPECT_EQ(number(&target, "FOLDA.D2.INVIS"), 1.0f);
  EXPECT_FALSE(defined(&target, "FOLDA.NFOLDS"));
  EXPECT_FALSE(defined(&target, "FOLDA.IGNCON"));

  Face* base = carton->baseFace;
  carton->baseFace = nullptr;
  EXPECT_EQ(saveDesignFoldVars(&workspace, nullptr, carton, &target, 3, false, false, false), 0);
  EXPECT_FALSE(defined(&target, "FOLDA.D3."));
  carton->baseFace = base;
}

// A design none of whose folds can be written (no identifier texts) counts
// as one without folds: its link items stand, its base face by position.
TEST_F(FoldStateWriters, ADesignWithoutWrittenFoldsKeepsItsLinksAndBaseFacePosition) {
  for (Fold* f = carton->folds; f; f = f->nextFold) freeBuffer(&f->name);
  carton->nodeNames = {"(P1:A,3.00)"};
  const int16_t folds = carton->foldCount;
  ASSERT_GT(folds, 1);
  ASSERT_EQ(saveDesignFoldVars(&workspace, nullptr, carton, &target, 1, false, false, false), 1);
  EXPECT_EQ(number(&target, "FOLDA.NFOLDS"), 0.0f);
  EXPECT_EQ(text(&target, "FOLDA.LI1$"), "(P1:A,3.00)");
  EXPECT_EQ(number(&target, "FOLDA.NLONG"), 1.0f);
  EXPECT_EQ(number(&target, "FOLDA.BASEFN"), float(getFaceIndex(carton, carton->baseFace)));
  EXPECT_FALSE(defined(&target, "FOLDA.BASEF$"));
  EXPECT_EQ(carton->foldCount, folds);
}

// Writing a design stamps the target and its canvas parts; a design with no
// fold written by name takes the names of its first four named folds as its
// link items.
TEST_F(FoldStateWriters, TheWriteStampsThePartsAndNamesTheFoldsOfAnUnnamedDesign) {
  target.partCount = 2;
  target.modificationTime = 0;
  (void)engine::defineVariable(&target.variables.store, engine::engineStatus().statusCode, "STDR.");
  for (const char* group : {"STDR.P1.", "STDR.P2."})
    (void)engine::defineVariable(&target.variables.store, engine::engineStatus().statusCode, group);
  ASSERT_EQ(saveDesignFoldVars(&workspace, nullptr, carton, &target, 1, false, false, false), 1);
  EXPECT_GT(target.modificationTime, 0);
  EXPECT_TRUE(defined(&target, "STDR.P1.TIME$"));
  EXPECT_TRUE(defined(&target, "STDR.P2.TIME$"));
  target.partCount = 0;

  SceneDesign* bare = newDesign3D();
  Fold* folds[6];
  Fold** slot = &bare->folds;
  for (int i = 0; i < 6; ++i) {
    folds[i] = newFold();
    if (i != 1) folds[i]->name = copyText(("(:F," + std::to_string(i) + ".00)").c_str());
    *slot = folds[i];
    slot = &folds[i]->nextFold;
  }
  collectFoldNameTexts(bare);
  EXPECT_EQ(bare->nodeNames, (std::vector<std::string>{"(:F,0.00)", "(:F,2.00)", "(:F,3.00)", "(:F,4.00)"}));
  freeDesignList(bare, kFreeDesignsOnly);
}

// The thumbnails of a design's configurations go to "THUMB:D<n>" of the
// workspace it came from, numbered from 1.00; written again they replace
// the section's items, and thumbnails that were those items follow them.
TEST_F(FoldStateWriters, ConfigurationThumbnailsReplaceTheirSection) {
  engine::Item* own[2] = {engine::newItemOf<engine::ImageItem>(), engine::newItemOf<engine::ImageItem>()};
  DesignConfigurations entry;
  entry.design = carton;
  entry.configurations.resize(3);
  entry.configurations[0].thumbnail = own[0];
  entry.configurations[2].thumbnail = own[1];
  carton->sourceWorkspace = &target;
  writeConfigThumbnails(&workspace, &workspace, 3, &entry);  // another workspace's design: nothing
  EXPECT_EQ(childNamed(workspace.root, "THUMB"), nullptr);
  carton->sourceWorkspace = &workspace;
  writeConfigThumbnails(&workspace, &workspace, 3, &entry);
  engine::ItemTreeNode* thumbs = childNamed(workspace.root, "THUMB");
  ASSERT_NE(thumbs, nullptr);
  engine::ItemTreeNode* d3 = childNamed(thumbs, "D3");
  ASSERT_NE(d3, nullptr);
  engine::Item* first = engine::findItem(d3, 100);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, engine::ItemKind::Image);
  EXPECT_NE(engine::findItem(d3, 101), nullptr);
  EXPECT_EQ(engine::findItem(d3, 102), nullptr);
  EXPECT_EQ(entry.configurations[0].thumbnail, own[0]);  // not the section's: kept

  // Now the thumbnails are the section's own items.
  entry.configurations[0].thumbnail = first;
  entry.configurations[2].thumbnail = engine::findItem(d3, 101);
  writeConfigThumbnails(&workspace, &workspace, 3, &entry);
  EXPECT_EQ(entry.configurations[0].thumbnail, engine::findItem(d3, 100));
  EXPECT_EQ(entry.configurations[2].thumbnail, engine::findItem(d3, 101));
  EXPECT_EQ(engine::findItem(d3, 102), nullptr);
  carton->sourceWorkspace = nullptr;
  for (engine::Item*& item : own) engine::freeItem(&item);
}

// A copy keeps under "C<f>." only the folds that differ from its master's,
// indexed by the master fold's order number; copy groups past the last copy
// go.
TEST_F(FoldStateWriters, ACopyKeepsTheFoldsThatDifferFromItsMaster) {
  int16_t order = 10;
  for (Fold* f = carton->folds; f; f = f->nextFold) f->sourceNumber = ++order;
  SceneDesign* copy = copySceneDesign(&workspace, carton, 0);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->masterDesign, carton);
  // The copy's second fold opens further, its third barely moves.
  Fold* opened = copy->folds->nextFold;
  opened->angle += 0.5f;
  copy->folds->nextFold->nextFold->angle += 0.0005f;
  copy->state[kStateHidden] = 1;
  for (const char* group : {"FOLDA.", "FOLDA.C2.", "FOLDA.C3."})
    ASSERT_GE(engine::defineVariable(storeOf(&target), engine::engineStatus().statusCode, group), 1);

  ASSERT_EQ(saveDesignFoldVars(&workspace, nullptr, carton, &target, 1, true, false, false), 2);

  EXPECT_EQ(number(&target, "FOLDA.C1.INVIS"), 1.0f);
  const int masterNumber = carton->folds->nextFold->sourceNumber;
  EXPECT_NEAR(number(&target, "FOLDA.C1.A" + std::to_string(masterNumber)), opened->angle,
              testkit::kRoundingTolerance);
  for (const Fold* f = carton->folds; f; f = f->nextFold) {
    if (f->sourceNumber == masterNumber) continue;
    EXPECT_FALSE(defined(&target, "FOLDA.C1.A" + std::to_string(f->sourceNumber))) << f->sourceNumber;
  }
  EXPECT_EQ(number(&target, "FOLDA.C1.IDES"), 2.0f);
  EXPECT_FALSE(defined(&target, "FOLDA.C2."));
  EXPECT_FALSE(defined(&target, "FOLDA.C3."));

  // A hidden board of a shelf display (a copy of the shelf design) is
  // hidden by the shelf modes: no mark.
  sceneOf(&workspace)->shelves = new ShelfDisplay;
  carton->loadKind = 1;
  carton->fileName = "C:\\SHELVES\\SHELFDESIGN.XRQ";
  ASSERT_EQ(saveDesignFoldVars(&workspace, nullptr, carton, &target, 1, true, false, false), 2);
  EXPECT_FALSE(defined(&target, "FOLDA.C1.INVIS"));
  freeShelfDisplay(sceneOf(&workspace));
  carton->loadKind = 0;

  // Without copies every copy group goes; a canvas part counts its master
  // and the copy.
  carton->partNumber = 1;
  ASSERT_GE(engine::defineVariable(storeOf(&target), engine::engineStatus().statusCode, "STDR."), 1);
  ASSERT_EQ(
      engine::setNumberVariable(storeOf(&target), engine::engineStatus().statusCode, "STDR.NPARTS", 1.0f), 1);
  ASSERT_EQ(engine::getPartCopyCount(&target, 1), 1);
  ASSERT_EQ(saveDesignFoldVars(&workspace, nullptr, carton, &target, 1, false, false, true), 1);
  EXPECT_FALSE(defined(&target, "FOLDA.C1."));
  EXPECT_EQ(engine::getPartCopyCount(&target, 1), 2);
}

// Fold, face and mate states as records: the angle's eight decimals near
// zero, the further values in the short form, a face's whole bend when its
// first length counts, the linked mates' names and designs; folds without an
// order number are left out and the numbering has no gap.
TEST_F(FoldStateWriters, SnapshotRecordsTakeTheirTextLayouts) {
  const std::vector<Fold*> folds = orderedFolds();
  ASSERT_GE(folds.size(), 3u);
  folds[0]->sourceNumber = 4;
  folds[1]->sourceNumber = 0;
  folds[2]->sourceNumber = 7;
  StateSnapshot* snapshot = newSnapshot();
  const struct {
    Fold* fold;
    float angle, offset, depth;
  } foldStates[] = {
      {folds[0], kRightAngle, 0, 0}, {folds[1], 1.0f, 0, 0}, {folds[2], 0.000004f, 0.5f, -1.23456f}};
  FoldState** foldTail = &snapshot->foldStates;
  for (const auto& f : foldStates) {
    FoldState* state = newFoldState();
    state->fold = f.fold;
    state->design = carton;
    state->angle = f.angle;
    state->layerOffset = f.offset;
    state->layerDepth = f.depth;
    *foldTail = state;
    foldTail = &state->next;
  }
  FaceState* flat = newFaceState();
  flat->design = carton;
  flat->face = getNthFace(carton->faces, 2);
  flat->curveParams = {0.004f, 1.0f, 2.0f, kFlatFoldAngle, kFlatFoldAngle};
  FaceState* bent = newFaceState();
  bent->design = carton;
  bent->face = getNthFace(carton->faces, 3);
  bent->curveParams = {10.0f, 5.5f, -0.5f, 3.0f, 0.0f};
  flat->next = bent;
  snapshot->faceStates = flat;
  Mate glue, tab;
  setMateName(&glue, "Glue1");
  setMateName(&tab, "Tab2");
  glue.design = tab.design = carton;
  MateState* mate = newMateState();
  mate->mate = &glue;
  mate->type = 3;
  mate->mode = 1;
  mate->refIndex = 5;
  mate->refCount = 2;
  mate->savedState = 9;
  mate->refs[0] = &tab;  // the second slot is empty
  snapshot->mateStates = mate;
  ASSERT_EQ(engine::defineVariable(storeOf(&target), engine::engineStatus().statusCode, "ANIM."), 1);
  ASSERT_EQ(engine::defineVariable(storeOf(&target), engine::engineStatus().statusCode, "ANIM.R1."), 1);

  writeFoldAngleState(&workspace, &target, snapshot, "ANIM.R1.");
  writeBendState(&workspace, &target, snapshot, "ANIM.R1.");
  writeMateState(&workspace, &target, snapshot, "ANIM.R1.");
  freeSnapshot(&snapshot);

  EXPECT_EQ(text(&target, "ANIM.R1.F1$"), "1 4 1.570796");
  EXPECT_EQ(text(&target, "ANIM.R1.F2$"), "1 7 0.00000400 0.5 -1.2346");
  EXPECT_FALSE(defined(&target, "ANIM.R1.F3$"));
  EXPECT_EQ(text(&target, "ANIM.R1.B1$"), "1 2 2.000000");
  EXPECT_EQ(text(&target, "ANIM.R1.B2$"), "1 3 -0.500000 10.0000 5.5000 3.000000 0.00000000");
  EXPECT_EQ(text(&target, "ANIM.R1.M1$"), "Glue1 3 1 5 2 2 9 Tab2");
  EXPECT_EQ(text(&target, "ANIM.R1.MD1$"), "1 1");
}

// The current animation's frames go under "ANIM.U<n>." (played, the last
// first) and "ANIM.R<n>." (still to play) with their time and placements;
// the configuration list's frames under "ANIMC.", which does not play while
// another animation is there. The frames marked as stops get "ANIM.SF<j>".
// Old groups are replaced.
TEST_F(FoldStateWriters, AnimationFramesAreWrittenWithTheirPlacements) {
  Scene3D* scene = sceneOf(&workspace);
  scene->animations.emplace_back();
  scene->animations.back().name = "Open";
  scene->animations.emplace_back();
  scene->animations.back().name = engine::kConfigAnimationName;
  scene->animations.back().value = 1.0f;
  scene->currentAnimation = 0;
  Animation* open = animationFrames(&scene->animations[0]);
  Animation* list = animationFrames(&scene->animations[1]);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(list, nullptr);
  open->frameTime = 0.5f;
  const auto frame = [&](int time, float x) {
    StateSnapshot* s = newSnapshot();
    s->frameTime = time;
    DesignPlacement* p = newDesignPlacement();
    p->design = carton;
    p->frame = engine::Frame3D{};
    p->frame.rotation = {{{0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    p->frame.translation = engine::Point3D{x, 2.0f, -3.5f};
    p->hidden = 1;
    s->placements = p;
    return s;
  };
  open->played = frame(10, 1.0f);
  open->toPlay = frame(20, 2.0f);
  open->toPlay->next = frame(30, 3.0f);
  list->toPlay = frame(40, 4.0f);
  // Stops at frames 2 and 4 of 4; a mark beyond the frame count is none.
  scene->animations[0].frameCount = 4;
  scene->animations[0].frameStops = {0, 1, 0, 1, 1};
  ASSERT_EQ(engine::defineVariable(storeOf(&target), engine::engineStatus().statusCode, "ANIM."), 1);
  ASSERT_EQ(engine::defineVariable(storeOf(&target), engine::engineStatus().statusCode, "ANIM.R9."), 1);

  writeAnimationVars(&workspace, &target);

  EXPECT_FALSE(defined(&target, "ANIM.R9."));
  EXPECT_EQ(number(&target, "ANIM.FTIME"), 0.5f);
  EXPECT_EQ(number(&target, "ANIM.U1.TIME"), 10.0f);
  EXPECT_EQ(number(&target, "ANIM.R2.TIME"), 30.0f);
  EXPECT_EQ(text(&target, "ANIM.R1.T1$"),
            "1 0.000000 -1.000000 0.000000 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 "
            "2.0000 2.0000 -3.5000 1");
  EXPECT_FALSE(defined(&target, "ANIM.R3."));
  for (int j = 1; j <= 5; ++j) {
    const std::string stop = "ANIM.SF" + std::to_string(j);
    EXPECT_EQ(defined(&target, stop), j == 2 || j == 4) << stop;
    if (j == 2 || j == 4) EXPECT_EQ(number(&target, stop), 1.0f);
  }
  EXPECT_EQ(number(&target, "ANIMC.FTIME"), 0.0f);
  EXPECT_EQ(number(&target, "ANIMC.R1.TIME"), 40.0f);
  EXPECT_EQ(scene->animations[1].value, 0.0f);
  scene->currentAnimation = 1;
  EXPECT_EQ(setConfigAnimationTime(&workspace), &scene->animations[1]);
  EXPECT_EQ(scene->animations[1].value, 1.0f);
}

// The configurations of designs from the target are written under "CNFG."
// with their names and fold records; a workspace none of them came from
// keeps what it had.
TEST(FoldStateConfigurations, ConfigurationsOfTheTargetsDesignsAreWritten) {
  EngineContext workspace{engine::engineServices()}, other{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  engine::constructWorkspace(&other);
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  testkit::DesignStatesSpec states;
  states.design = 1;
  states.states = {
      {"Flat", {{1, 1, kFlatFoldAngle}}, {}}, {"Name only", {}, {}}, {"Half open", {{1, 2, 2.25f}}, {}}};
  SceneDesign* carton = loadCarton(&workspace, view.get(), {testkit::designStatesSection({states}).spec()});
  ASSERT_NE(carton, nullptr);
  ASSERT_EQ(carton->sourceWorkspace, &workspace);
  for (Fold* f = carton->folds; f; f = f->nextFold)
    if (f->sourceNumber <= 0) f->sourceNumber = 1;  // every fold state is written

  ASSERT_EQ(engine::defineVariable(storeOf(&other), engine::engineStatus().statusCode, "CNFG."), 1);
  ASSERT_EQ(engine::setNumberVariable(storeOf(&other), engine::engineStatus().statusCode, "CNFG.DNUM", 5.0f),
            1);
  writeConfigurationVars(&workspace, &other);
  EXPECT_EQ(number(&other, "CNFG.DNUM"), 5.0f);

  writeConfigurationVars(&workspace, &workspace);
  EXPECT_EQ(number(&workspace, "CNFG.DNUM"), 1.0f);
  EXPECT_EQ(number(&workspace, "CNFG.D1.CNUM"), 3.0f);
  EXPECT_EQ(number(&workspace, "CNFG.D1.DNUM"), 1.0f);
  EXPECT_EQ(text(&workspace, "CNFG.D1.C1.NAME$"), "Flat");
  EXPECT_EQ(text(&workspace, "CNFG.D1.C2.NAME$"), "Name only");
  EXPECT_FALSE(defined(&workspace, "CNFG.D1.C2.F1$"));
  EXPECT_EQ(text(&workspace, "CNFG.D1.C3.NAME$"), "Half open");
  const std::string half = text(&workspace, "CNFG.D1.C3.F1$");
  EXPECT_EQ(half.substr(0, 2), "1 ");
  EXPECT_EQ(half.substr(half.size() - 9), " 2.250000");
  EXPECT_FALSE(defined(&workspace, "CNFG.D1.C3.TIME"));

  view.reset();
  engine::releaseWorkspace(&other);
  engine::releaseWorkspace(&workspace);
  engine::engineStatus().statusCode.clear();
}

// The view settings go out in degrees and come back through the reader of
// a saved view; a design from another workspace leaves the scene's fixed
// display values, the scene's own workspace gets its scene switches and,
// with a background, the view centre and eye.
TEST_F(FoldStateWriters, ViewSettingsComeBackThroughTheSavedViewReader) {
  engine::Camera& camera = view->view3d.camera;
  camera.distance = 500.0f;
  camera.azimuth = 0.7853982f;
  camera.elevation = 0.34906585f;
  camera.roll = 0.17453292f;
  camera.target = engine::Point3D{1.0f, 2.0f, 3.0f};
  Scene3D* scene = sceneOf(&workspace);
  scene->fixGapValue = 0.25f;
  scene->tessellationResolution = 0.5f;

  ASSERT_EQ(saveDesignFoldVars(&workspace, view.get(), carton, &target, 1, false, true, false), 1);
  EXPECT_NEAR(number(&target, "FOLDA.VANGLE"), 45.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(number(&target, "FOLDA.VELEV"), 20.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(number(&target, "FOLDA.FOVIEW"), 30.0f, testkit::kChainedTolerance);
  EXPECT_EQ(number(&target, "FOLDA.PDIST"), 500.0f);
  EXPECT_EQ(number(&target, "FOLDA.NLIGHT"), 3.0f);
  EXPECT_EQ(number(&target, "FOLDA.L2COL"), float(0xAAAAAA));
  EXPECT_NEAR(number(&target, "FOLDA.L2ANG"), 210.0f, testkit::kChainedTolerance);
  EXPECT_EQ(number(&target, "FOLDA.FIXGAP"), 0.25f);
  EXPECT_EQ(number(&target, "FOLDA.TRES"), 0.5f);
  EXPECT_EQ(number(&workspace, "FOLDA.CNTRST"), 30.0f);
  EXPECT_FALSE(defined(&target, "FOLDA.SHADWI"));

  engine::EngineViewPtr other(engine::newEngineView());
  engine::initEngineView(other.get());
  takeOverSavedView(&workspace, other.get(), &target);
  EXPECT_NEAR(other->view3d.camera.azimuth, camera.azimuth, testkit::kRoundingTolerance);
  EXPECT_NEAR(other->view3d.camera.elevation, camera.elevation, testkit::kRoundingTolerance);
  EXPECT_NEAR(other->view3d.camera.roll, camera.roll, testkit::kRoundingTolerance);

  scene->backgroundOn = 1;
  writeFoldViewSettings(&workspace, &workspace, view.get());
  EXPECT_EQ(number(&workspace, "FOLD.SHADWI"), 40.0f);
  EXPECT_EQ(number(&workspace, "FOLD.BACKGD"), 1.0f);
  EXPECT_EQ(number(&workspace, "FOLD.VCENY"), 2.0f);

  // A camera not yet placed leaves angles already there.
  camera.distance = 0.0f;
  ASSERT_EQ(
      engine::setNumberVariable(storeOf(&target), engine::engineStatus().statusCode, "FOLDA.VANGLE", 12.0f),
      1);
  ASSERT_EQ(engine::deleteVariable(storeOf(&target), engine::engineStatus().statusCode, "FOLDA.LANGLE"), 1);
  writeFoldViewSettings(&workspace, &target, view.get());
  EXPECT_EQ(number(&target, "FOLDA.VANGLE"), 12.0f);
  EXPECT_EQ(number(&target, "FOLDA.LANGLE"), 30.0f);
}

// ---- the per-design members on small designs ----

class DesignFoldVars : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&workspace);
    engine::constructWorkspace(&target);
    newScene3D(&workspace.scene3d);
  }
  void TearDown() override {
    for (SceneDesign* d : made) freeDesignList(d, kFreeDesignsOnly);
    engine::releaseWorkspace(&target);
    engine::releaseWorkspace(&workspace);
    engine::engineStatus().statusCode.clear();
  }
  // A design of `faces` faces in a row, folds k joining faces k and k + 1,
  // numbered 1, 2, ...
  SceneDesign* design(int faces) {
    SceneDesign* d = newDesign3D();
    made.push_back(d);
    Face** tail = &d->faces;
    std::vector<Face*> list;
    for (int i = 0; i < faces; ++i) {
      Face* f = newFace();
      f->frame = engine::Frame3D{};
      *tail = f;
      tail = &f->nextFace;
      list.push_back(f);
    }
    for (int i = faces - 1; i >= 1; --i) {
      Fold* f = newFold();
      f->face1 = list[size_t(i - 1)];
      f->face2 = list[size_t(i)];
      f->sourceNumber = static_cast<int16_t>(i);
      f->nextFold = d->folds;
      d->folds = f;
    }
    d->foldCount = static_cast<int16_t>(faces - 1);
    d->baseFace = d->faces;
    return d;
  }
  static void bend(Face* face, float a) {
    face->hasBendEdge = 1;
    face->bendEdge = {12.0f, 3.5f, a, 2.5f, 3.0f};  // D, E, A, B, C
  }
  EngineContext workspace{engine::engineServices()};
  EngineContext target{engine::engineServices()};
  std::vector<SceneDesign*> made;
};

TEST_F(DesignFoldVars, BaseFrameFallbacksAndMarkers) {
  engine::VariableWorkspace* store = storeOf(&target);
  engine::Frame3D frame;
  frame.translation = engine::Point3D{1.0f, 2.0f, 3.0f};
  engine::Frame3D out;
  EXPECT_EQ(readBaseFrame(&target, "FOLDA.", &out), kNoBaseFrame);
  ASSERT_EQ(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA."), 1);
  ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.BASEF$", ""), 1);
  EXPECT_EQ(readBaseFrame(&target, "FOLDA.", &out), kNoBaseFrame);  // an empty list is no list
  ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.BASEF$", "1 3"), 1);
  out.translation = engine::Point3D{9.0f, 9.0f, 9.0f};
  EXPECT_EQ(readBaseFrame(&target, "FOLDA.", &out), kBaseFrameRead);
  expectFrame(out, engine::Frame3D{});

  ASSERT_EQ(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA.C2."), 1);
  writeBaseFrame(&target, "FOLDA.C2.", frame, 2);
  EXPECT_EQ(readBaseFrame(&target, "FOLDA.C2.", &out), 3);
  expectFrame(out, frame);
  writeBaseFrame(&target, "FOLDA.C2.", frame, -1);  // keeps the marker
  EXPECT_EQ(readBaseFrame(&target, "FOLDA.C2.", &out), 3);
  writeBaseFrame(&target, "FOLDA.C2.", frame, 0);
  EXPECT_EQ(readBaseFrame(&target, "FOLDA.C2.", &out), kBaseFrameRead);
  // Without "Z2" the rotation cannot be trusted: the identity stands.
  ASSERT_EQ(engine::deleteVariable(store, engine::engineStatus().statusCode, "FOLDA.C2.BS1.Z2"), 1);
  EXPECT_EQ(readBaseFrame(&target, "FOLDA.C2.", &out), kBaseFrameRead);
  expectFrame(out, engine::Frame3D{});
}

// A one-fold design whose first face is bent writes "1F"; a design of
// several folds lists the order numbers of the folds around the face; a
// record left from an earlier write beyond the last goes.
TEST_F(DesignFoldVars, BendRecordsNameTheFoldsAroundTheBentFace) {
  SceneDesign* one = design(2);
  bend(one->faces, 2.0f);
  writeBendVariables(&workspace, &target, one, 1, 0);
  EXPECT_EQ(text(&target, "FOLDA.BE1$"), "1F");
  EXPECT_FLOAT_EQ(number(&target, "FOLDA.BE1A"), 2.0f);
  EXPECT_FLOAT_EQ(number(&target, "FOLDA.BE1B"), 2.5f);
  EXPECT_FLOAT_EQ(number(&target, "FOLDA.BE1C"), 3.0f);
  EXPECT_FLOAT_EQ(number(&target, "FOLDA.BE1D"), 12.0f);
  EXPECT_FLOAT_EQ(number(&target, "FOLDA.BE1E"), 3.5f);

  SceneDesign* three = design(4);
  Face* middle = getNthFace(three->faces, 2);
  middle->bendFlag = 1;  // bent, without a bend record
  ASSERT_EQ(engine::defineVariable(storeOf(&target), engine::engineStatus().statusCode, "FOLDA.D2."), 1);
  ASSERT_EQ(
      engine::setStringVariable(storeOf(&target), engine::engineStatus().statusCode, "FOLDA.D2.BE2$", "9"),
      1);
  ASSERT_EQ(
      engine::setNumberVariable(storeOf(&target), engine::engineStatus().statusCode, "FOLDA.D2.BE2A", 1.0f),
      1);
  writeBendVariables(&workspace, &target, three, 2, 0);
  EXPECT_EQ(text(&target, "FOLDA.D2.BE1$"), "1 2");
  EXPECT_FLOAT_EQ(number(&target, "FOLDA.D2.BE1A"), kFlatFoldAngle);
  EXPECT_FALSE(defined(&target, "FOLDA.D2.BE1B"));
  EXPECT_FALSE(defined(&target, "FOLDA.D2.BE2$"));
  EXPECT_FALSE(defined(&target, "FOLDA.D2.BE2A"));
}

// A copy writes only the bends that differ from its master's.
TEST_F(DesignFoldVars, ACopyWritesOnlyBendsThatDifferFromItsMaster) {
  SceneDesign* master = design(3);
  SceneDesign* copy = design(3);
  copy->masterDesign = master;
  for (int i : {1, 2}) {
    bend(getNthFace(master->faces, i), 2.0f);
    bend(getNthFace(copy->faces, i), 2.0f);
  }
  getNthFace(copy->faces, 1)->bendEdge[2] = 2.0f + 5e-5f;  // within the angle tolerance
  getNthFace(copy->faces, 2)->bendEdge[0] = 12.01f;        // a length past 0.005
  writeBendVariables(&workspace, &target, copy, 1, 1);
  EXPECT_EQ(text(&target, "FOLDA.C1.BE1$"), "1 2");  // the master's folds around face 2
  EXPECT_FLOAT_EQ(number(&target, "FOLDA.C1.BE1D"), 12.01f);
  EXPECT_FALSE(defined(&target, "FOLDA.C1.BE2$"));
}

// Link items are written for a design of at most one fold; a design of two
// folds loses the old entries up to the first gap and has "NLONG" 0.
TEST_F(DesignFoldVars, LinkItemsStandOnlyForDesignsOfOneFold) {
  SceneDesign* single = design(2);
  single->nodeNames = {"(P1:A,1.00)", "(P1:A,2.00)"};
  writeDesignMateVars(&workspace, &target, single, 1, 0);
  EXPECT_EQ(text(&target, "FOLDA.LI1$"), "(P1:A,1.00)");
  EXPECT_EQ(text(&target, "FOLDA.LI2$"), "(P1:A,2.00)");
  EXPECT_EQ(number(&target, "FOLDA.NLONG"), 2.0f);

  SceneDesign* two = design(3);
  two->nodeNames = single->nodeNames;
  ASSERT_EQ(engine::defineVariable(storeOf(&target), engine::engineStatus().statusCode, "FOLDA.D2."), 1);
  for (const char* name : {"FOLDA.D2.LI1$", "FOLDA.D2.LI2$", "FOLDA.D2.LI4$"})
    ASSERT_EQ(
        engine::setStringVariable(storeOf(&target), engine::engineStatus().statusCode, name, "(X,1.00)"), 1);
  writeDesignMateVars(&workspace, &target, two, 2, 0);
  EXPECT_FALSE(defined(&target, "FOLDA.D2.LI1$"));
  EXPECT_FALSE(defined(&target, "FOLDA.D2.LI2$"));
  EXPECT_TRUE(defined(&target, "FOLDA.D2.LI4$"));  // past the gap
  EXPECT_EQ(number(&target, "FOLDA.D2.NLONG"), 0.0f);

  clearDesignFolds(single, 3, &target);
  EXPECT_EQ(number(&target, "FOLDA.D3.NFOLDS"), 0.0f);
  EXPECT_EQ(number(&target, "FOLDA.D3.NLONG"), 2.0f);
}

// The special-style check answers for the folds drawn with the
// special-style line type: its answer is the design's "STYLE", and its bent
// faces then write no bend record (the count still runs). No installed
// check, or one that does not answer, leaves both as for any design.
TEST_F(DesignFoldVars, SpecialStyleFoldsAnswerForTheDesignsStyle) {
  static int32_t answer = 0;
  static int asked = 0;
  const struct {
    bool installed;
    int32_t answer;
    float style;  // -1: not written
  } cases[] = {{false, 0, -1.0f},
               {true, kStyleNoAnswer, -1.0f},
               {true, kStyleAnswered, 1.0f},
               {true, kStyleFlagged, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    engine::releaseWorkspace(&target);
    engine::constructWorkspace(&target);
    answer = c.answer;
    asked = 0;
    FoldStateServices services;
    if (c.installed)
      services.checkStyleFold = [](const SceneDesign*, const Fold*) {
        ++asked;
        return answer;
      };
    // Faces 1, 2, 3; fold 1 (faces 1 and 2) runs along a special-style line
    // of face 1's outline, fold 2 along nothing; face 2 is bent.
    SceneDesign* d = design(3);
    Fold* special = d->folds->sourceNumber == 1 ? d->folds : d->folds->nextFold;
    special->start = {0.0f, 0.0f};
    special->end = {0.0f, 10.0f};
    engine::Item* line = engine::makeLine({0.0f, 0.0f}, {0.0f, 10.0f});
    line->typeCode = 101;
    d->faces->outline = line;
    bend(getNthFace(d->faces, 2), 2.0f);
    writeBendVariables(&workspace, &target, d, 1, 0, services);
    engine::freeItemList(&d->faces->outline);
    EXPECT_EQ(asked, c.installed ? 1 : 0);  // only the special-style fold is asked
    EXPECT_EQ(defined(&target, "FOLDA.STYLE"), c.style > 0.0f);
    if (c.style > 0.0f) EXPECT_FLOAT_EQ(number(&target, "FOLDA.STYLE"), c.style);
    EXPECT_EQ(defined(&target, "FOLDA.BE1$"), c.style < 0.0f);
    // The special-style fold is no fold of the bend's list.
    if (c.style < 0.0f) EXPECT_EQ(text(&target, "FOLDA.BE1$"), "2");
  }
}

// The closure variable lists each closure's folds by their order numbers, a
// ":" before every closure after the first; a design listed without closures
// loses the variable; without a listing the description the design was
// loaded with is written, and with neither the variable stays as it was.
TEST_F(DesignFoldVars, TheClosureVariableListsTheClosuresFolds) {
  Fold f5, f6, f7, f9, f10;
  for (auto [f, n] : {std::pair{&f5, 5}, {&f6, 6}, {&f7, 7}, {&f9, 9}, {&f10, 10}})
    f->sourceNumber = static_cast<int16_t>(n);
  EXPECT_EQ(closureFoldsText({{&f5, &f6, &f7}, {&f9, &f10}}), "5 6 7: 9 10");
  EXPECT_EQ(closureFoldsText({{&f9}}), "9");
  EXPECT_EQ(closureFoldsText({}), "");

  static std::vector<ClosureFolds> listed;
  static bool listable = true;
  FoldStateServices services;
  services.listFourFlapClosures = [](engine::EngineContext*, SceneDesign*, std::vector<ClosureFolds>* out) {
    *out = listed;
    return listable;
  };
  SceneDesign* d = design(2);
  d->closureText = "1 2: 3 4";
  engine::VariableWorkspace* store = storeOf(&target);
  ASSERT_EQ(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA."), 1);
  ASSERT_EQ(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA.D2."), 1);
  const auto old = [&] {
    ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.D2.CLOS$", "old"),
              1);
  };

  listed = {{&f5, &f6, &f7}, {&f9, &f10}};
  old();
  EXPECT_EQ(writeClosureVars(&workspace, &target, d, 2, services), 1);
  EXPECT_EQ(text(&target, "FOLDA.D2.CLOS$"), "5 6 7: 9 10");
  listed.clear();
  EXPECT_EQ(writeClosureVars(&workspace, &target, d, 2, services), 0);
  EXPECT_FALSE(defined(&target, "FOLDA.D2.CLOS$"));
  listable = false;
  old();
  EXPECT_EQ(writeClosureVars(&workspace, &target, d, 2, services), -1);
  EXPECT_EQ(text(&target, "FOLDA.D2.CLOS$"), "old");

  EXPECT_EQ(writeClosureVars(&workspace, &target, d, 2), 1);
  EXPECT_EQ(text(&target, "FOLDA.D2.CLOS$"), "1 2: 3 4");
  d->closureText.clear();
  old();
  EXPECT_EQ(writeClosureVars(&workspace, &target, d, 2), -1);
  EXPECT_EQ(text(&target, "FOLDA.D2.CLOS$"), "old");
}

}  // namespace fold_state_writers_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace animation_key_frames_test {

// Saved key frames carried along a quarter turn about z with a shift of
// (10, 0, 0) (worked by hand: a stored frame at (1, 2, 3) without a turn
// becomes the quarter turn at (11, 2, 3); one turned a quarter about x
// becomes both turns, its translation (1, 2, 3) turned and shifted).
TEST(AnimationKeyFrames, KeyFramesOfTheListedDesignsFollowTheFrame) {
  engine::EngineContext w{engine::engineServices()};
  engine::constructWorkspace(&w);
  engine::VariableWorkspace* store = &w.variables.store;
  platform::StatusWord status;
  auto set = [&](const std::string& name, const std::string& value) {
    status.clear();
    ASSERT_EQ(engine::setStringVariableStd(store, status, name, value), 1) << name;
  };
  auto get = [&](const std::string& name) {
    std::string out;
    status.clear();
    EXPECT_EQ(engine::getStringVariableStd(store, status, name, out), 1) << name;
    return out;
  };
  for (const char* group : {"ANIM.", "ANIM.U1.", "ANIM.R1.", "ANIM.U3."})
    (void)engine::defineVariable(store, status, group);
  const std::string still = "1 1 0 0 0 1 0 0 0 1 1 2 3";      // 13 numbers, no trailing value
  const std::string aboutX = "1 1 0 0 0 0 -1 0 1 0 1 2 3 7";  // rows (1 0 0), (0 0 1), (0 -1 0)
  const std::string other = "2 1 0 0 0 1 0 0 0 1 1 2 3 0";    // design 2, not listed
  set("ANIM.U1.T1$", still);
  set("ANIM.U1.T2$", other);
  set("ANIM.U1.T3$", "1 1 0");  // too few numbers: the step's key frames end
  set("ANIM.U1.T4$", still);
  set("ANIM.R1.T1$", aboutX);
  set("ANIM.U3.T1$", still);  // after the missing step 2

  engine::Frame3D quarter;
  quarter.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  quarter.translation = {10, 0, 0};
  transformAnimationFrames(&w, quarter, {1});
  EXPECT_EQ(get("ANIM.U1.T1$"), still) << "without ANIM.FTIME nothing changes";
  status.clear();
  ASSERT_EQ(engine::setNumberVariable(store, status, "ANIM.FTIME", 1.0f), 1);

  engine::Frame3D slight;  // R00 0.9995: under 2.6 degrees about z
  slight.rotation = {{{0.9995f, 0.0316188f, 0}, {-0.0316188f, 0.9995f, 0}, {0, 0, 1}}};
  slight.translation = {50, 0, 0};
  transformAnimationFrames(&w, slight, {1});
  EXPECT_EQ(get("ANIM.U1.T1$"), still);
  transformAnimationFrames(&w, quarter, {});
  EXPECT_EQ(get("ANIM.U1.T1$"), still);

  transformAnimationFrames(&w, quarter, {1, 5});
  EXPECT_EQ(get("ANIM.U1.T1$"),
            "1 0.000000 -1.000000 0.000000 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 "
            "11.000000 2.000000 3.000000 0");
  EXPECT_EQ(get("ANIM.U1.T2$"), other) << "an unlisted design keeps its text byte for byte";
  EXPECT_EQ(get("ANIM.U1.T4$"), still) << "after a short text the step's key frames end";
  EXPECT_EQ(get("ANIM.U3.T1$"), still) << "the steps end at the first missing one";
  // Rows of the quarter about z then the quarter about x: (0 0 1), (-1 0 0),
  // (0 -1 0), written column by column; (10 0 0) turned about x stays, plus
  // (1 2 3).
  EXPECT_EQ(get("ANIM.R1.T1$"),
            "1 0.000000 -1.000000 0.000000 0.000000 0.000000 -1.000000 1.000000 0.000000 0.000000 "
            "11.000000 2.000000 3.000000 7");
  engine::releaseWorkspace(&w);
}

}  // namespace animation_key_frames_test
}  // namespace
}  // namespace fold
