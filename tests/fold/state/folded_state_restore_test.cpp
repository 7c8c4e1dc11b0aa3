// The folded state of a workspace restored into its scene: the sample
// folded carton opened from its file, its faces placed across its folds,
// the file's adjustment and glue records, the older fold variables, and
// the opening of a 3D file into a workspace of its own.
#include "fold/state/folded_state_restore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/scene_operations.h"
#include "engine/context/scene_records.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/closures/closure_erection.h"
#include "fold/closures/closure_services.h"
#include "fold/faces/face_mates.h"
#include "fold/history/design_configurations.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/gusset_record.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/operations/fold_operations.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/scene_services.h"
#include "fold/state/restored_mates.h"
#include "fold/state/workspace_open.h"
#include "frontend/guarded_3d_entries.h"
#include "frontend/scene_entries.h"
#include "render/drawing/render_services.h"
#include "render/textures/textures.h"
#include "testkit/expect_geometry.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "testkit/scene_writer.h"
#include "testkit/scoped_services.h"
#include "testkit/scratch_folder.h"

namespace fold {
namespace {
namespace folded_state_restore_test {

using engine::EngineContext;
using engine::Point3D;

constexpr float kRightAngle = 1.5707964f;

Point3D toWorld(const Face* face, float x, float y) {
  Point3D out;
  engine::transformPoint2DTo3D(engine::Point2D{x, y}, face->frame, &out);
  return out;
}

class FoldedStateRestore : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&workspace);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
  }
  void TearDown() override {
    view.reset();
    engine::releaseWorkspace(&workspace);
    engine::engineStatus().statusCode.clear();
  }
  // Reads the file into the workspace with its 3D part.
  void read(std::vector<std::uint8_t> bytes) {
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::FileLayer fl;
    testkit::ReadOnlyPageStream stream(std::move(bytes));
    engine::RestoreOptions options;
    options.fileName = "carton.x3q";
    engine::RestoreRequest request;
    request.stream = &stream;
    request.want3D = true;
    engine::restoreDesign(fl, &workspace, options, request);
    ASSERT_EQ(fl.status.trimmed(), "");
  }
  SceneDesign* restore() {
    newScene3D(&workspace.scene3d, display);
    return restoreFoldedDesigns(&workspace, &workspace, false, view.get(), engine::engineStatus());
  }
  // The renderer's display services the restored scene holds (none: the
  // fold library alone).
  const DisplayReleaseServices* display = nullptr;
  Scene3D* scene() { return sceneOf(&workspace); }

  EngineContext workspace{engine::engineServices()};
  engine::EngineViewPtr view;
};

// The carton stands as a closed tube: the front (face 3) stays flat, the
// flap panel and the back panel stand up at x = 100 and x = 160, and the
// side panel lies across their tops, its free edge meeting the back panel's
// free edge. Only folds that all turn the same way close it.
void expectFoldedTube(const SceneDesign* design) {
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->faceCount, 4);
  ASSERT_EQ(design->foldCount, 3);
  const Face* f1 = getNthFace(design->faces, 1);
  const Face* f2 = getNthFace(design->faces, 2);
  const Face* f3 = getNthFace(design->faces, 3);
  const Face* f4 = getNthFace(design->faces, 4);
  EXPECT_EQ(design->baseFace, f3);
  testkit::expectNear(toWorld(f3, 130, 80), engine::Point3D{130, 80, 0}, engine::kPointTolerance, "front");
  // The panels turn up, toward the inside of the flat design, so that its
  // underside, the print side, is the tube's outside.
  const Point3D flapTop = toWorld(f2, 60, 40);
  const float up = flapTop.z;
  EXPECT_NEAR(up, 40, engine::kPointToleranceD);
  testkit::expectNear(flapTop, engine::Point3D{100, 40, up}, engine::kPointTolerance, "flap panel");
  testkit::expectNear(toWorld(f2, 100, 120), engine::Point3D{100, 120, 0}, engine::kPointTolerance,
                      "flap panel on its crease");
  testkit::expectNear(toWorld(f1, 60, 120), engine::Point3D{100, 120, up}, engine::kPointTolerance,
                      "side panel on its crease");
  testkit::expectNear(toWorld(f1, 0, 40), engine::Point3D{160, 40, up}, engine::kPointTolerance,
                      "side panel's free edge");
  testkit::expectNear(toWorld(f4, 200, 40), engine::Point3D{160, 40, up}, engine::kPointTolerance,
                      "back panel's free edge");
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    EXPECT_NEAR(fold->angle, kRightAngle, testkit::kRoundingTolerance);
    EXPECT_NE(fold->broken, 1);
    EXPECT_NEAR(std::fabs(fold->end.y - fold->start.y), 80, engine::kPointToleranceD);  // the whole crease
  }
}

TEST_F(FoldedStateRestore, SampleFoldedCartonComesBackFoldedFromItsFile) {
  read(testkit::writeSampleFoldedCarton());
  SceneDesign* design = restore();
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  EXPECT_EQ(countSceneDesigns(scene()), 1);
  EXPECT_EQ(scene()->designCount, 1);
  EXPECT_EQ(scene()->designs, design);
  expectFoldedTube(design);
  EXPECT_FLOAT_EQ(design->caliper, 0.5f);
  EXPECT_EQ(design->insideMaterial.baseColour, 0xA0B4C8u);
  // Faces are bound to their sections of "UNFOLDED:D1".
  ASSERT_NE(design->section, nullptr);
  EXPECT_EQ(design->section, childNamed(childNamed(workspace.root, "UNFOLDED"), "D1"));
  EXPECT_NE(getNthFace(design->faces, 4)->outline, nullptr);
  // The records were taken: a second restore finds nothing more.
  EXPECT_EQ(workspace.sceneLists, nullptr);
  EXPECT_EQ(restoreFoldedDesigns(&workspace, &workspace, false, view.get(), engine::engineStatus()), nullptr);
  EXPECT_EQ(countSceneDesigns(scene()), 1);
}

// A stored base frame far out of range is no frame: the identity stands
// instead; one component in range keeps the frame as stored.
TEST_F(FoldedStateRestore, StoredBaseFrameOutOfRangeGivesTheIdentity) {
  struct Case {
    std::array<float, 3> shift;
    std::array<float, 3> expected;
  };
  for (const Case& c : {Case{{1e12f, 1e12f, 1e12f}, {0, 0, 0}}, Case{{1e12f, 0, 7}, {1e12f, 0, 7}},
                        Case{{0, 0, 25}, {0, 0, 25}}}) {
    engine::releaseWorkspace(&workspace);
    engine::constructWorkspace(&workspace);
    read(testkit::writeSampleFoldedCarton());
    workspace.sceneLists->designs[0].frame.translation = Point3D{c.shift[0], c.shift[1], c.shift[2]};
    SceneDesign* design = restore();
    ASSERT_NE(design, nullptr) << c.shift[2];
    const Point3D t = design->baseFace->frame.translation;
    EXPECT_FLOAT_EQ(t.x, c.expected[0]) << c.shift[2];
    EXPECT_FLOAT_EQ(t.y, c.expected[1]) << c.shift[2];
    EXPECT_FLOAT_EQ(t.z, c.expected[2]) << c.shift[2];
  }
}

// The file's solid models come into the scene with their meshes, bounded,
// and their designs stand where the stored frames put them; a mesh naming a
// vertex it does not have is left out, and the design of a model left
// without meshes is dropped, the sections after it moving down a place.
TEST_F(FoldedStateRestore, SolidModelsOfTheFileComeWithTheirMeshes) {
  display = &render::foldDisplayServices();
  read(testkit::writeSampleFoldedCarton());
  engine::Scene3DLists& lists = *workspace.sceneLists;
  const auto triangleMesh = [](int32_t lastIndex) {
    engine::SceneMesh mesh;
    mesh.vertexCount = 3;
    mesh.indexCount = 3;
    mesh.partCount = 1;
    mesh.vertices = {0, 0, 0, 10, 0, 0, 0, 20, 4};
    mesh.indices = {0, 1, lastIndex};
    mesh.partStarts = {0, 3};
    mesh.material.colours[engine::kBaseColour] = 0x123456;
    return mesh;
  };
  lists.models.resize(3);
  lists.models[0].meshes = {triangleMesh(2)};
  lists.models[0].name = "Bolt";
  lists.models[1].meshes = {triangleMesh(5)};  // no vertex 5
  lists.models[2].vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  lists.models[2].faces.resize(2);
  lists.models[2].faces[0].vertices = {0, 1, 2};
  lists.models[2].faces[1].vertices = {1, 3, 2};
  for (int m = 0; m < 3; ++m) {
    engine::DesignRecord solid;
    solid.solidModel = m;
    solid.frame.translation = Point3D{float(m), 2, 3};
    if (m == 0) solid.frame.translation.x = std::nanf("");
    lists.designs.push_back(solid);
  }
  SceneDesign* carton = restore();
  ASSERT_NE(carton, nullptr);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  ASSERT_EQ(countSceneDesigns(scene()), 3);
  const SceneDesign* bolt = sceneDesignAt(scene(), 2);
  const SceneDesign* plate = sceneDesignAt(scene(), 3);
  ASSERT_NE(bolt->solidModel, nullptr);
  ASSERT_NE(plate->solidModel, nullptr);
  EXPECT_STREQ(bolt->solidModel->modelFile, "Bolt");
  testkit::expectNear(bolt->modelFrame.translation, engine::Point3D{0, 0, 0}, engine::kPointTolerance,
                      "wild translation");
  testkit::expectNear(plate->modelFrame.translation, engine::Point3D{2, 2, 3}, engine::kPointTolerance,
                      "model frame");
  EXPECT_EQ(plate->section, childNamed(scene()->sceneSection, "D3"));
  EXPECT_EQ(childNamed(scene()->sceneSection, "D4"), nullptr);

  const Mesh* mesh = bolt->solidModel->meshes;
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->nextMesh, nullptr);
  EXPECT_EQ(mesh->vertexCount, 3);
  EXPECT_EQ(mesh->polygonCount, 1);
  EXPECT_EQ(mesh->indexCount(), 3);
  EXPECT_EQ(mesh->indices[2], 2);
  EXPECT_FLOAT_EQ(mesh->vertices[7], 20);
  EXPECT_EQ(mesh->texCoords, nullptr);
  EXPECT_EQ(mesh->material.colours.baseColour, 0x123456u);
  EXPECT_EQ(mesh->active, 0);
  // Box 0..10 x 0..20 x 0..4: centre (5, 10, 2), half the diagonal.
  EXPECT_NEAR(bolt->solidModel->centre[1], 10, testkit::kRoundingTolerance);
  EXPECT_NEAR(bolt->solidModel->radius, std::sqrt(100.0 + 400.0 + 16.0) / 2, testkit::kComputedTolerance);
  const Mesh* triangles = plate->solidModel->meshes;
  ASSERT_NE(triangles, nullptr);
  EXPECT_EQ(triangles->vertexCount, 4);
  EXPECT_EQ(triangles->polygonCount, 2);
  EXPECT_EQ(triangles->polygonStarts[1], 3);
  EXPECT_EQ(triangles->indices[3], 1);
  // The model left without meshes has no users and stands last.
  int models = 0;
  const SolidModel* last = nullptr;
  for (const SolidModel* m = scene()->models; m; m = m->nextModel, ++models) last = m;
  EXPECT_EQ(models, 3);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->meshes, nullptr);
  EXPECT_EQ(last->useCount, 0);
  EXPECT_EQ(bolt->solidModel->useCount, 1);
}

// A file's model of two meshes: the second mesh brings the second positions
// the mesh-vertex section holds for it, an entry naming the first mesh with
// another vertex count is not taken, and the model's design takes the
// larger of the two meshes' bounding radii as its size.
TEST_F(FoldedStateRestore, ModelMeshesBringTheirSecondPositionsAndSize) {
  display = &render::foldDisplayServices();
  testkit::MeshSpec small;
  small.vertices = {0, 0, 0, 2, 0, 0, 0, 2, 0};
  small.indices = {0, 1, 2};
  small.partStarts = {0, 3};
  testkit::MeshSpec large;
  large.vertices = {0, 0, 0, 30, 0, 0, 30, 40, 0, 0, 40, 120};
  large.indices = {0, 1, 2, 0, 2, 3};
  large.partStarts = {0, 3, 6};
  testkit::ModelSpec model;
  model.name = "Hinge";
  model.meshes = {small, large};
  testkit::SceneSpec spec;
  spec.models = {model};
  testkit::SceneDesignSpec design;
  design.solidModel = 1;
  spec.designs = {design};
  testkit::SceneSection vertices(31);
  vertices.group().s16(1).s32(1).s32(4);  // the first mesh has three vertices
  testkit::SceneSection later(31);
  later.group().s16(1).s32(2).s32(4);
  for (int v = 0; v < 4; ++v) later.group().f32(v).f32(0.5f).f32(-1);
  for (const testkit::SceneSection* section : {&later, &vertices}) {
    engine::releaseWorkspace(&workspace);
    engine::constructWorkspace(&workspace);
    read(testkit::writeSceneWorkspace({testkit::sceneSection(spec).spec(), section->spec()}, 29070));
    SceneDesign* first = restore();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->solidModel, nullptr);
    const Mesh* a = first->solidModel->meshes;
    ASSERT_NE(a, nullptr);
    const Mesh* b = a->nextMesh;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->hasSecondVertices, 0);
    EXPECT_EQ(a->secondVertices, nullptr);
    // Box 30 x 40 x 120: half its diagonal is 65.
    EXPECT_NEAR(first->modelSize, 65, testkit::kComputedTolerance);
    if (section == &vertices) {
      EXPECT_EQ(b->secondVertices, nullptr);
      continue;
    }
    ASSERT_EQ(b->hasSecondVertices, 1);
    ASSERT_NE(b->secondVertices, nullptr);
    EXPECT_FLOAT_EQ(b->secondVertices[9], 3);
    EXPECT_FLOAT_EQ(b->secondVertices[10], 0.5f);
    EXPECT_FLOAT_EQ(b->secondVertices[11], -1);
  }
}

// Adjustment and glue records apply to the design, face or fold they name;
// those naming a design, face or fold that is not there are skipped.
TEST_F(FoldedStateRestore, AdjustmentAndGlueRecordsNamingMissingPartsAreSkipped) {
  using testkit::MateEntry;
  using testkit::SceneGroup;
  const auto link = [](char tag, int design, int item, float value) {
    MateEntry e;
    e.tag = tag;
    e.fields.s32(design).s16(item).f32(value);
    return e;
  };
  const auto glue = [](char tag, int design, int face, int code) {
    MateEntry e;
    e.tag = tag;
    e.fields.s32(design).s16(face).s16(code).f32(1).f32(2).f32(3).f32(4);
    return e;
  };
  MateEntry both;
  both.tag = 's';
  both.fields.s32(1).s16(2).f32(0.25f).f32(0.75f);
  read(testkit::writeSampleFoldedCarton(
      {testkit::mateSection({
                                link('e', 1, 2, 2.5f),  // face 2: its bend's first angle
                                link('e', 1, 9, 1.0f),  // no face 9
                                link('e', 4, 1, 1.0f),  // no design 4
                                both,                   // fold 2 in order: its F and S values
                                link('k', 1, 7, 1.0f),  // no fold 7
                                link('k', 1, 0, 1.0f),  // fold 0 is none
                                link('w', 1, 3, 0.5f),  // fold 3: its w value
                                link('f', 2, 0, 0.0f),  // no design 2
                                glue('n', 1, 4, 11),    // face 4 of design 1: the first list
                                glue('m', 1, 1, 12),    // kind 'm': the second list
                                glue('n', 1, 9, 13),    // no face 9
                                glue('m', 3, 1, 14),    // no design 3
                                glue('n', 0, 1, 15),    // design 0 is none
                            })
           .spec()}));
  SceneDesign* design = restore();
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->ignoreConnections, 0);
  for (int k = 1; k <= 4; ++k) {
    const Face* face = getNthFace(design->faces, k);
    if (k == 2) {
      ASSERT_NE(face->curveParams, nullptr);
      EXPECT_FLOAT_EQ(face->curveParams->part1Angle, 2.5f);
      EXPECT_FLOAT_EQ(face->curveParams->part2Angle, 3.1415927f);
    } else {
      EXPECT_EQ(face->curveParams, nullptr) << k;
    }
  }
  std::vector<const Fold*> order;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_FLOAT_EQ(order[1]->valueF, 0.25f);
  EXPECT_FLOAT_EQ(order[1]->valueS, 0.75f);
  EXPECT_FLOAT_EQ(order[2]->wValue, 0.5f);
  for (const Fold* f : order) EXPECT_EQ(f->kValue, 0.0f);
  std::vector<std::vector<int>> codes(2);
  for (int list = 0; list < 2; ++list)
    for (const GlueMark* m = scene()->glueLists[size_t(list)]; m; m = m->next) {
      codes[size_t(list)].push_back(m->code);
      EXPECT_EQ(m->design, design);
      EXPECT_EQ(m->face, getNthFace(design->faces, m->faceNumber));
    }
  EXPECT_EQ(codes[0], std::vector<int>{11});
  EXPECT_EQ(codes[1], std::vector<int>{12});
  expectFoldedTube(design);
}

// Mate records become mates of the design and face they name, with their
// element chain, kind, side and name; a record naming a design or face that
// is not there, or one without an element chain, is skipped.
TEST_F(FoldedStateRestore, MateRecordsBindToTheDesignAndFaceTheyName) {
  using testkit::MateEntry;
  // A "g" record: design, face, kind, index word (side 1, index 2), then
  // its fixed fields and the name; the lines after it form its chain.
  const auto mate = [](int design, int face, int kind, const char* name) {
    MateEntry e;
    e.tag = 'g';
    e.fields.s32(design).s16(face).s16(kind).s16(2 * 4 + 1).s16(0).s16(0).s32(0).f32(0).f32(0).f32(0).s16(0);
    for (const char* c = name; *c; ++c) e.fields.u8(*c);
    return e;
  };
  const auto line = [](float x1, float y1, float x2, float y2) {
    MateEntry e;
    e.tag = 'h';
    e.fields.f32(x1).f32(y1).f32(x2).f32(y2);
    return e;
  };
  read(testkit::writeSampleFoldedCarton(
      {testkit::mateSection({
                                mate(1, 4, 3, "Tab1"),
                                line(200, 40, 200, 80),
                                line(200, 80, 200, 120),
                                mate(1, 9, 3, "NoFace"),
                                line(0, 0, 1, 1),  // no face 9
                                mate(5, 1, 3, "NoDesign"),
                                line(0, 0, 1, 1),  // no design 5
                                mate(0, 1, 3, "DesignZero"),
                                line(0, 0, 1, 1),  // design 0 is none
                                mate(1, 0, 3, "FaceZero"),
                                line(0, 0, 1, 1),          // face 0 is none
                                mate(1, 2, 2, "NoChain"),  // no element chain
                                mate(1, 1, 2, "Glue1"),
                                line(0, 40, 0, 120),
                            })
           .spec()}));
  // A configuration's mate states name mates by their place in the table:
  // Tab1 is 1, NoFace 2 (skipped), Glue1 7.
  engine::DesignStates states;
  states.designNumber = 1;
  engine::DesignStateEntry entry;
  entry.name = "Closed";
  entry.hasSnapshot = true;
  engine::MateStateRecord tabState;
  tabState.mate = 1;
  tabState.values = {2, 3, 2, 1, 7, 1};
  tabState.refs[0] = 7;
  tabState.refs[1] = 2;
  tabState.refs[2] = 99;
  engine::MateStateRecord skipped;
  skipped.mate = 2;
  entry.snapshot.mateStates = {tabState, skipped};
  states.states.push_back(std::move(entry));
  workspace.sceneLists->designStates.push_back(std::move(states));
  SceneDesign* design = restore();
  ASSERT_NE(design, nullptr);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  EXPECT_EQ(scene()->matesRestored, 1);
  ASSERT_EQ(scene()->configurations.size(), 1u);
  ASSERT_EQ(scene()->configurations[0].configurations.size(), 1u);
  const StateSnapshot* configured = scene()->configurations[0].configurations[0].snapshot;
  ASSERT_NE(configured, nullptr);
  const MateState* ms = configured->mateStates;
  ASSERT_NE(ms, nullptr);
  EXPECT_EQ(ms->next, nullptr);
  EXPECT_EQ(ms->mate, design->mates);
  EXPECT_EQ(ms->mode, 2);
  EXPECT_EQ(ms->type, 3);
  EXPECT_EQ(ms->refCount, 2);
  EXPECT_EQ(ms->refIndex, 1);
  EXPECT_EQ(ms->sideId, 7);
  EXPECT_EQ(ms->savedState, 1);
  EXPECT_EQ(ms->refs[0], design->mates->nextInDesign);
  EXPECT_EQ(ms->refs[1], nullptr);
  EXPECT_EQ(ms->refs[2], nullptr);
  std::vector<std::string> names;
  for (const Mate* m = design->mates; m; m = m->nextInDesign) names.push_back(m->name.data());
  EXPECT_EQ(names, (std::vector<std::string>{"Tab1", "Glue1"}));
  const Mate* tab = design->mates;
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->face, getNthFace(design->faces, 4));
  EXPECT_EQ(tab->design, design);
  EXPECT_EQ(tab->faceNumber, 4);
  EXPECT_EQ(tab->kind, 3);
  EXPECT_EQ(tab->sideFlag, 1);
  EXPECT_EQ(tab->elementIndex, 2);
  EXPECT_EQ(tab->state, 0);
  EXPECT_EQ(getNthFace(design->faces, 4)->mates, tab);
  EXPECT_EQ(getNthFace(design->faces, 1)->mates, tab->nextInDesign);
  int lines = 0;
  for (const engine::Item* i = tab->items; i; i = i->next) ++lines;
  EXPECT_EQ(lines, 2);
  const engine::Point2D end = engine::lineEndPointValue(tab->items->next);
  EXPECT_NEAR(end.x, 200, engine::kPointToleranceD);
  EXPECT_NEAR(end.y, 120, engine::kPointToleranceD);
  expectFoldedTube(design);
}

// The fold of the sample carton whose crease runs at x in the flat design.
const Fold* foldAtX(const SceneDesign* design, float x) {
  for (const Fold* f = design->folds; f; f = f->nextFold)
    if (std::fabs(f->start.x - x) < engine::kPointTolerance) return f;
  return nullptr;
}

// Each bound mate takes the fold it sits on (the nearer of its face's two
// folds), its closed outline and, from kind 4 on, the anchors of its chain;
// a glue mate gets a glue path across its line towards its face's middle,
// and its bead is built on the folded face.
TEST_F(FoldedStateRestore, BoundMatesTakeTheirFoldOutlineAnchorsAndGluePath) {
  using testkit::MateEntry;
  const auto mate = [](int face, int kind, const char* name) {
    MateEntry e;
    e.tag = 'g';
    e.fields.s32(1).s16(face).s16(kind).s16(0).s16(0).s16(0).s32(0).f32(0).f32(0).f32(0).s16(0);
    for (const char* c = name; *c; ++c) e.fields.u8(*c);
    return e;
  };
  const auto line = [](float x1, float y1, float x2, float y2) {
    MateEntry e;
    e.tag = 'h';
    e.fields.f32(x1).f32(y1).f32(x2).f32(y2);
    return e;
  };
  // Face 2 runs from the crease at x = 60 to the one at x = 100.
  read(testkit::writeSampleFoldedCarton({testkit::mateSection({
                                                                  mate(2, 6, "Hinge"),
                                                                  line(95, 50, 95, 70),
                                                                  line(95, 70, 95, 110),
                                                                  mate(2, 2, "Glue2"),
                                                                  line(62, 40, 62, 120),
                                                                  mate(4, 3, "Tab1"),
                                                                  line(200, 40, 200, 120),
                                                              })
                                             .spec()}));
  SceneDesign* design = restore();
  ASSERT_NE(design, nullptr);
  expectFoldedTube(design);
  std::vector<Mate*> mates;
  for (Mate* m = design->mates; m; m = m->nextInDesign) mates.push_back(m);
  ASSERT_EQ(mates.size(), 3u);
  Mate* hinge = mates[0];
  Mate* glue = mates[1];
  Mate* tab = mates[2];

  EXPECT_EQ(hinge->foldEntry, foldAtX(design, 100));
  EXPECT_EQ(glue->foldEntry, foldAtX(design, 60));
  EXPECT_EQ(tab->foldEntry, foldAtX(design, 160));
  ASSERT_NE(hinge->foldEntry, nullptr);

  // Kind 6: the chain's start, its direction there, the middle of its ends.
  EXPECT_NEAR(hinge->anchor1.x, 95, engine::kPointToleranceD);
  EXPECT_NEAR(hinge->anchor1.y, 50, engine::kPointToleranceD);
  EXPECT_NEAR(hinge->secondDirection.x, 0, testkit::kRoundingTolerance);
  EXPECT_NEAR(hinge->secondDirection.y, 1, testkit::kRoundingTolerance);
  EXPECT_NEAR(hinge->anchor2.x, 95, engine::kPointToleranceD);
  EXPECT_NEAR(hinge->anchor2.y, 80, engine::kPointToleranceD);
  // Below kind 4 the anchors stay as they were read.
  EXPECT_EQ(tab->anchor2.x, 0.0f);
  EXPECT_EQ(tab->secondDirection.y, 0.0f);

  // The closed outline: the chain and a line back to its start.
  for (const Mate* m : mates) {
    ASSERT_NE(m->closedChain, nullptr) << m->name.data();
    const engine::Item* last = m->closedChain;
    int count = 1;
    while (last->next) last = last->next, ++count;
    const engine::Point2D start = engine::itemStartPointValue(m->closedChain);
    const engine::Point2D end = engine::lineEndPointValue(last);
    EXPECT_NEAR(end.x, start.x, engine::kPointToleranceD) << m->name.data();
    EXPECT_NEAR(end.y, start.y, engine::kPointToleranceD) << m->name.data();
    EXPECT_EQ(count, m == hinge ? 3 : 2) << m->name.data();
  }

  // The glue path: a group of four at each end of its line, reaching 1.8
  // across it in +x (face 2's middle lies at x = 80).
  ASSERT_EQ(glue->pathCount, 8);
  const float across[] = {62.0f, 62.6f, 63.2f, 63.8f};
  for (int g = 0; g < 2; ++g)
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(glue->path[4 * g + j].x, across[j], engine::kPointToleranceD) << g << j;
      EXPECT_NEAR(glue->path[4 * g + j].y, g == 0 ? 40 : 120, engine::kPointToleranceD) << g << j;
    }
  EXPECT_EQ(hinge->pathCount, 0);
  EXPECT_EQ(tab->pathCount, 0);
  // The bead stands on its face (in the face's own coordinates, as the
  // face's vertices), within its height of the path.
  ASSERT_NE(glue->beadPositions, nullptr);
  const Point3D bead{glue->beadPositions[0], glue->beadPositions[1], glue->beadPositions[2]};
  EXPECT_LT(std::hypot(bead.x - 62.0f, bead.y - 40.0f, bead.z), 1.0f);
  for (const Mate* m : mates) EXPECT_EQ(m->state, 0);
}

// Designs with closure records whose folded model is built place their
// kind-1 closure again through the closure services; without a placing
// service nothing is placed, and nothing counts as placed.
TEST_F(FoldedStateRestore, ClosuresOfBuiltDesignsArePlacedAgain) {
  read(testkit::writeSampleFoldedCarton());
  SceneDesign* design = restore();
  ASSERT_NE(design, nullptr);
  static std::vector<const SceneDesign*> placed;
  static const SceneDesign* withRecords = nullptr;
  placed.clear();
  withRecords = design;
  SolverClosureHooks hooks;
  hooks.closureRecord = [](const SceneDesign* d, int32_t, ClosureRecordFlags*) { return d == withRecords; };
  ClosureServices services;
  services.placeKind1Closure = [](EngineContext*, SceneDesign* d) {
    placed.push_back(d);
    return 1;
  };
  const SolverClosureHooks noHooks;
  const ClosureServices noServices;
  ClosureTables own{.services = &noServices, .solver = &noHooks};
  design->closureTables = &own;
  design->built = 1;
  EXPECT_EQ(refreshDesignClosures(&workspace), 0);  // no closure hooks or services
  own.solver = &hooks;
  EXPECT_EQ(refreshDesignClosures(&workspace), 0);  // no placing service
  own.services = &services;
  design->built = 0;
  EXPECT_EQ(refreshDesignClosures(&workspace), 0);
  EXPECT_TRUE(placed.empty());
  design->built = 1;
  EXPECT_EQ(refreshDesignClosures(&workspace), 1);
  EXPECT_EQ(placed, std::vector<const SceneDesign*>{design});
  withRecords = nullptr;
  EXPECT_EQ(refreshDesignClosures(&workspace), 0);
  EXPECT_EQ(placed.size(), 1u);
  design->closureTables = nullptr;
}

// The visible design leading a copy group is placed across its folds again;
// a design in no group, a hidden one and a copy are left as they stand.
TEST_F(FoldedStateRestore, DesignsLeadingACopyGroupArePlacedAgain) {
  read(testkit::writeSampleFoldedCarton());
  SceneDesign* design = restore();
  ASSERT_NE(design, nullptr);
  Fold* back = const_cast<Fold*>(foldAtX(design, 160));
  ASSERT_NE(back, nullptr);
  back->angle = 3.1415927f;  // the back panel laid flat, not yet placed
  const Face* f4 = getNthFace(design->faces, 4);
  struct Case {
    int16_t group, index, hidden;
    bool refreshed;
  };
  for (const Case& c :
       {Case{0, 0, 0, false}, Case{1, 0, 1, false}, Case{1, 1, 0, false}, Case{1, 0, 0, true}}) {
    design->state[kStateCopyGroup] = c.group;
    design->state[kStateCopyIndex] = c.index;
    design->state[kStateHidden] = c.hidden;
    EXPECT_EQ(refreshDesignGroups(&workspace), c.refreshed ? 1 : 0);
    const Point3D edge = toWorld(f4, 200, 40);
    if (c.refreshed)
      testkit::expectNear(edge, engine::Point3D{200, 40, 0}, engine::kPointTolerance, "back panel laid flat");
    else
      testkit::expectNear(edge, engine::Point3D{160, 40, 40}, engine::kPointTolerance,
                          "back panel still standing");
  }
}

// Designs carrying a gusset record are erected again through the closure
// styles (their own test of a record when they have one); without the
// styles nothing is erected.
TEST_F(FoldedStateRestore, StyledDesignsAreErectedAgain) {
  read(testkit::writeSampleFoldedCarton());
  SceneDesign* design = restore();
  ASSERT_NE(design, nullptr);
  static std::vector<std::pair<const SceneDesign*, bool>> calls;
  calls.clear();
  ClosureStyles styles;
  styles.erectGussetStyle = [](EngineContext*, SceneDesign* d, bool knockDown) {
    calls.emplace_back(d, knockDown);
    return int32_t{1};
  };
  ClosureTables own{.styles = &styles};
  design->closureTables = &own;
  EXPECT_EQ(reerectStyledDesigns(&workspace), 0);  // no record
  design->gusset = newBlock<GussetRecord>();
  EXPECT_EQ(reerectStyledDesigns(&workspace), 1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, design);
  EXPECT_FALSE(calls[0].second);
  styles.hasGussetRecord = [](const SceneDesign*) { return false; };
  EXPECT_EQ(reerectStyledDesigns(&workspace), 0);
  const ClosureStyles noStyles;
  own.styles = &noStyles;
  EXPECT_EQ(reerectStyledDesigns(&workspace), 0);
  EXPECT_EQ(calls.size(), 1u);
  design->closureTables = nullptr;
}

// The file's 3D dimensions come into the scene with their points, text and
// anchor, measured in the workspace's units and numbered in order.
TEST_F(FoldedStateRestore, FileDimensionsAreMeasuredAndNumbered) {
  read(testkit::writeSampleFoldedCarton());
  workspace.unitFactor = 25.4f;
  std::vector<engine::Dimension3DRecord>& dims = workspace.sceneLists->dimensions;
  dims.assign(2, engine::Dimension3DRecord{});
  dims[0].first = {1, 2, 3, 4, 5, 6};
  dims[0].second = {10, 20, 30, 40, 60, 30};  // 30, 40, 0 apart: 50
  dims[0].third = {2, 3.5f};
  dims[0].value = 1;
  dims[0].bytes = {4, 2};
  dims[0].hasText = true;
  dims[0].text = "Width";
  dims[0].hasAnchor = true;
  dims[0].anchor = {7, 8, 9};
  dims[1].second = {0, 0, 0, 0, 0, 12.7f};
  SceneDesign* design = restore();
  ASSERT_NE(design, nullptr);
  const Dimension3D* d = scene()->dimensions;
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->next, nullptr);
  EXPECT_EQ(d->next->next, nullptr);
  EXPECT_EQ(d->number, 1);
  EXPECT_EQ(d->next->number, 2);
  EXPECT_NEAR(d->length, 50 / 25.4, testkit::kRoundingTolerance);
  EXPECT_NEAR(d->next->length, 0.5, testkit::kRoundingTolerance);
  testkit::expectNear(d->extensionEnds[1], engine::Point3D{4, 5, 6}, engine::kPointTolerance,
                      "extension end");
  testkit::expectNear(d->measuredPoints[0], engine::Point3D{10, 20, 30}, engine::kPointTolerance,
                      "measured start");
  testkit::expectNear(d->textAnchor, engine::Point3D{7, 8, 9}, engine::kPointTolerance, "text anchor");
  EXPECT_EQ(d->hasTextAnchor, 1);
  EXPECT_EQ(d->next->hasTextAnchor, 0);
  EXPECT_FLOAT_EQ(d->divisionFactor, 2);
  EXPECT_FLOAT_EQ(d->textSize, 3.5f);
  EXPECT_EQ(d->twoLine, 1);
  EXPECT_EQ(d->dimensionType, 4);
  EXPECT_EQ(d->decimals, 2);
  EXPECT_STREQ(d->text.data(), "Width");
  EXPECT_EQ(d->shown, 1);
  EXPECT_TRUE(workspace.sceneLists == nullptr || workspace.sceneLists->dimensions.empty());
}

// A fold whose faces share no outline edge, or that names a face past the
// end of the list, is broken and places nothing.
TEST_F(FoldedStateRestore, FoldsWithoutASharedEdgeOrAFaceAreBroken) {
  read(testkit::writeSampleFoldedCarton());
  std::vector<engine::FoldRecord>& folds = workspace.sceneLists->designs[0].folds;
  folds[1].farFace = 4;  // face 2 and face 4 do not meet
  folds[2].farFace = 9;  // no face 9
  SceneDesign* design = restore();
  ASSERT_NE(design, nullptr);
  std::vector<const Fold*> order;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_NE(order[0]->broken, 1);
  EXPECT_EQ(order[1]->broken, 1);
  EXPECT_EQ(order[2]->broken, 1);
  EXPECT_EQ(order[2]->farFace, nullptr);
  // Face 1 is reached by no fold: it keeps its identity frame.
  testkit::expectNear(toWorld(getNthFace(design->faces, 1), 0, 40), engine::Point3D{0, 40, 0},
                      engine::kPointTolerance, "unplaced face");
}

// The older variable form: "FOLD.NBASES" designs in "FOLD.BS<n>." groups.
class VariableForm : public FoldedStateRestore {
 protected:
  void number(const std::string& name, float value) {
    ASSERT_EQ(
        engine::setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
        1)
        << name;
  }
  void text(const std::string& name, const std::string& value) {
    ASSERT_EQ(
        engine::setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
        1)
        << name;
  }
  void group(const std::string& name) {
    (void)engine::defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
  }
  // The carton's sections with its first fold only, in the variable form.
  void writeVariables(bool withLastFace) {
    read(testkit::writeSampleFoldedCarton());
    engine::freeScene3DLists(&workspace.sceneLists);
    group("FOLD.");
    number("FOLD.NBASES", 1);
    group("FOLD.BS1.");
    number("FOLD.BS1.NFACES", 4);
    number("FOLD.BS1.NFOLDS", 1);
    number("FOLD.BS1.CAL", 0.4f);
    text("FOLD.BS1.FLU$", "C");
    number("FOLD.BS1.FACE1", 3);
    const char* rows[3][3] = {{"X1", "Y1", "Z1"}, {"X2", "Y2", "Z2"}, {"X3", "Y3", "Z3"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) number(std::string("FOLD.BS1.") + rows[r][c], r == c ? 1.0f : 0.0f);
    number("FOLD.BS1.SHIFTX", 0);
    number("FOLD.BS1.SHIFTY", 0);
    number("FOLD.BS1.SHIFTZ", 5);
    for (const char* side : {"PCOL.", "UPCOL."}) {
      group(std::string("FOLD.BS1.") + side);
      for (const char* ink : {"CYAN", "MAGNTA", "YELLOW", "BLACK"})
        number(std::string("FOLD.BS1.") + side + ink, 10);
    }
    group("FOLD.BS1.FD1.");
    number("FOLD.BS1.FD1.STX", 100);
    number("FOLD.BS1.FD1.STY", 40);
    number("FOLD.BS1.FD1.ENX", 100);
    number("FOLD.BS1.FD1.ENY", 120);
    number("FOLD.BS1.FD1.ANGLE", kRightAngle);
    number("FOLD.BS1.FD1.BROKEN", 0);
    number("FOLD.BS1.FD1.ORIG", 4);
    number("FOLD.BS1.FD1.FACE1", 3);
    if (withLastFace) number("FOLD.BS1.FD1.FACE2", 2);
  }
};

TEST_F(VariableForm, OlderFoldVariablesGiveTheDesignItsBoardFrameAndFold) {
  writeVariables(true);
  SceneDesign* design = restore();
  ASSERT_NE(design, nullptr);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  EXPECT_FLOAT_EQ(design->caliper, 0.4f);
  EXPECT_EQ(design->state[kStateGrain], kDefaultGrain);  // no "GRAIN"
  EXPECT_EQ(design->fluteName, "C");
  EXPECT_FLOAT_EQ(design->outsideMaterial.cyan, 10.0f);
  ASSERT_EQ(design->baseFace, getNthFace(design->faces, 3));
  ASSERT_NE(design->folds, nullptr);
  EXPECT_EQ(design->folds->sourceNumber, 4);
  // The flap panel stands on the front, which lies 5 up.
  const Point3D flap = toWorld(getNthFace(design->faces, 2), 60, 40);
  EXPECT_NEAR(flap.x, 100, engine::kPointToleranceD);
  EXPECT_NEAR(std::fabs(flap.z - 5), 40, engine::kPointToleranceD);
}

// The older form's dimensions and dimension style, and the solid models'
// tessellation resolution: a record without "EXTSZ" is skipped, and the
// arrow values are read only with the head size.
TEST_F(VariableForm, OlderDimensionsAndTheDimensionStyleAreRead) {
  writeVariables(true);
  group("FOLD.DIM.");
  text("FOLD.DIM.FONTN$", "Helix");
  text("FOLD.DIM.FONTW$", "Bold");
  number("FOLD.DIM.SIZE", 5.5f);
  text("FOLD.DIM.FORMT$", "Fx");
  number("FOLD.DIM.NDEC", 2.9f);
  number("FOLD.DIM.TYPE", 7);
  number("FOLD.DIM.POSTYP", 4);  // not read: no "HSIZE"
  number("FOLD.DIM.NDIMS", 3);
  group("FOLD.DIM.D1.");
  number("FOLD.DIM.D1.TWOLN", 1);
  for (const auto& [member, value] : std::vector<std::pair<const char*, float>>{{"EXTSX", 1},
                                                                                {"EXTSY", 2},
                                                                                {"EXTSZ", 3},
                                                                                {"EXTEX", 4},
                                                                                {"EXTEY", 5},
                                                                                {"EXTEZ", 6},
                                                                                {"STARTX", 10},
                                                                                {"STARTY", 20},
                                                                                {"STARTZ", 30},
                                                                                {"ENDX", 13},
                                                                                {"ENDY", 24},
                                                                                {"ENDZ", 30},
                                                                                {"DIVFAC", 2},
                                                                                {"SIZE", 3.5f},
                                                                                {"DIMTYP", 4},
                                                                                {"NDEC", 1}})
    number(std::string("FOLD.DIM.D1.") + member, value);
  text("FOLD.DIM.D1.TEXT$", "Depth");
  text("FOLD.DIM.D1.FORMT$", "I");
  group("FOLD.DIM.D2.");
  number("FOLD.DIM.D2.EXTSX", 9);
  group("FOLD.DIM.D3.");
  number("FOLD.DIM.D3.EXTSZ", 0);
  number("FOLD.DIM.D3.ENDX", 12.7f);
  group("FOLDA.");
  number("FOLDA.TRES", 0.25f);
  workspace.unitFactor = 25.4f;

  ASSERT_NE(restore(), nullptr);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  const DimensionStyle3D& style = scene()->dimensionStyle;
  EXPECT_STREQ(style.fontName, "Helix");
  EXPECT_STREQ(style.fontStyle, "Bold");
  EXPECT_FLOAT_EQ(style.textSize, 5.5f);
  EXPECT_EQ(style.format, 'F');
  EXPECT_EQ(style.decimals, 2);
  EXPECT_EQ(style.type, 7);
  EXPECT_EQ(style.positionType, DimensionStyle3D{}.positionType);
  EXPECT_EQ(style.headSize, DimensionStyle3D{}.headSize);
  EXPECT_FLOAT_EQ(scene()->tessellationResolution, 0.25f);

  const Dimension3D* d = scene()->dimensions;
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->next, nullptr);
  ASSERT_EQ(d->next->next, nullptr);
  EXPECT_EQ(d->twoLine, 1);
  testkit::expectNear(d->extensionEnds[0], engine::Point3D{1, 2, 3}, engine::kPointTolerance,
                      "extension start");
  testkit::expectNear(d->extensionEnds[1], engine::Point3D{4, 5, 6}, engine::kPointTolerance,
                      "extension end");
  testkit::expectNear(d->measuredPoints[1], engine::Point3D{13, 24, 30}, engine::kPointTolerance,
                      "measured end");
  EXPECT_NEAR(d->length, 5 / 25.4, testkit::kRoundingTolerance);  // 3, 4, 0 apart
  EXPECT_FLOAT_EQ(d->divisionFactor, 2);
  EXPECT_FLOAT_EQ(d->textSize, 3.5f);
  EXPECT_EQ(d->dimensionType, 4);
  EXPECT_EQ(d->decimals, 1);
  EXPECT_STREQ(d->text.data(), "Depth");
  EXPECT_EQ(d->formatLetter, 'I');
  EXPECT_EQ(d->styleWords, (std::array<int16_t, 3>{3, 3, 3}));
  EXPECT_EQ(d->shown, 1);
  EXPECT_EQ(d->number, 1);
  EXPECT_EQ(d->next->number, 2);
  EXPECT_NEAR(d->next->length, 0.5, testkit::kRoundingTolerance);
}

TEST_F(VariableForm, AMissingFoldFaceFailsTheRestoreAndAddsNothing) {
  writeVariables(false);
  EXPECT_EQ(restore(), nullptr);
  EXPECT_FALSE(engine::engineStatus().statusCode.isBlank());
  EXPECT_EQ(scene()->designs, nullptr);
  EXPECT_EQ(scene()->designCount, 0);
}

TEST_F(VariableForm, WithoutABaseCountThereIsNoFoldedState) {
  read(testkit::writeSampleFoldedCarton());
  engine::freeScene3DLists(&workspace.sceneLists);
  EXPECT_EQ(restore(), nullptr);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  EXPECT_EQ(scene()->designs, nullptr);
}

// The guarded entry of the 3D document restores through the seam.
TEST_F(FoldedStateRestore, TheRestoreEntryRestoresThroughTheSeam) {
  testkit::ScopedServices services;
  addFoldServices(services.services);
  services.install();
  read(testkit::writeSampleFoldedCarton());
  EXPECT_EQ(engine::irestorefolded(&workspace), 1);
  expectFoldedTube(scene()->designs);
}

// ---- opening a 3D file into a workspace of its own ----

TEST(WorkspaceFilePaths, OnlyTheFirstPlaceOfAnExtensionAfterTheFirstCharacterCounts) {
  struct Case {
    const char* path;
    bool scene;
    bool manufacturing;
  };
  const Case cases[] = {
      {"/data/box.X3Q", true, false},  {"/data/box.x3q", true, false},
      {"/data/box.X3q", false, false}, {".X3Q/box.x3q", true, false},
      {".X3Q", false, false},          {"box.X3Q.bak", true, false},
      {"/data/die.MFG", false, true},  {"/data/die.mfg.X3Q", true, true},
      {"/data/box.xrq", false, false}, {".MFG.MFG", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isSceneFilePath(c.path), c.scene) << c.path;
    EXPECT_EQ(isManufacturingFilePath(c.path), c.manufacturing) << c.path;
  }
}

class WorkspaceOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::engineStatus().statusCode.clear();
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    folder = testkit::testScratchFolder("zoreza-open-");
  }
  void TearDown() override {
    view.reset();
    engine::engineStatus().statusCode.clear();
  }
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder / name).string();
    EXPECT_TRUE(testkit::writeFileBytes(path, bytes));
    return path;
  }
  static void release(EngineContext* workspace) {
    engine::releaseWorkspace(workspace);
    delete workspace;
  }
  engine::EngineViewPtr view;
  std::filesystem::path folder;
};

TEST_F(WorkspaceOpen, TheSampleOpensIntoItsOwnWorkspaceWithItsFoldedScene) {
  EngineContext caller{engine::engineServices()};
  engine::constructWorkspace(&caller);
  engine::setCurrentWorkspace(&caller);
  const std::string path = write("carton.x3q", testkit::writeSampleFoldedCarton());
  EngineContext* opened = engine::engineOpenWorkspaceFile(view.get(), path.c_str());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(engine::currentWorkspace(), &caller);
  EXPECT_EQ(engine::currentFoldState(), nullptr);
  ASSERT_NE(opened->scene3d, nullptr);
  expectFoldedTube(sceneOf(opened)->designs);
  EXPECT_FLOAT_EQ(opened->variables.store.unitScale, 1.0f);
  EXPECT_FLOAT_EQ(opened->tolerance, 0.005f);
  release(opened);
  engine::setCurrentWorkspace(nullptr);
  engine::releaseWorkspace(&caller);
}

TEST_F(WorkspaceOpen, InchFilesGetTheInchScaleAndTolerance) {
  const std::string path = write("inch.X3Q", testkit::writeSampleFoldedCarton({}, "I"));
  EngineContext* opened = fold::openWorkspaceFile(engine::engineServices(), view.get(), path.c_str());
  ASSERT_NE(opened, nullptr);
  EXPECT_FLOAT_EQ(opened->variables.store.unitScale, 25.4f);
  EXPECT_NEAR(opened->tolerance, 0.000196850, 1e-9);
  release(opened);
}

TEST_F(WorkspaceOpen, AFileThatCannotBeReadGivesNoWorkspaceAndNoStatus) {
  const std::string missing = (folder / "none.x3q").string();
  EXPECT_EQ(fold::openWorkspaceFile(engine::engineServices(), view.get(), missing.c_str()), nullptr);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  std::vector<std::uint8_t> cut = testkit::writeSampleFoldedCarton();
  cut.resize(1500);
  const std::string broken = write("broken.x3q", cut);
  EXPECT_EQ(fold::openWorkspaceFile(engine::engineServices(), view.get(), broken.c_str()), nullptr);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  EXPECT_EQ(engine::currentWorkspace(), nullptr);
}

// A path with both extensions is a 3D and a manufacturing file.
TEST_F(WorkspaceOpen, AManufacturingSceneFileGetsItsSceneAndTheStandardSections) {
  const std::string path = write("carton.MFG.x3q", testkit::writeSampleFoldedCarton());
  EngineContext* opened = fold::openWorkspaceFile(engine::engineServices(), view.get(), path.c_str());
  ASSERT_NE(opened, nullptr);
  ASSERT_NE(opened->scene3d, nullptr);
  for (const auto& [name, number] :
       {std::pair{"SHEET", 100}, std::pair{"DIE", 300}, std::pair{"RULEPATH", 1700}}) {
    const engine::ItemTreeNode* section = childNamed(opened->root, name);
    ASSERT_NE(section, nullptr) << name;
    EXPECT_EQ(section->firstNumber, number) << name;
  }
  Scene3D* scene = sceneOf(opened);
  EXPECT_EQ(scene->sceneSection, childNamed(opened->root, "UNFOLDED"));
  ASSERT_NE(scene->designs, nullptr);
  EXPECT_EQ(scene->designs->section, childNamed(scene->sceneSection, "D1"));
  release(opened);
}

TEST_F(WorkspaceOpen, A2DDesignGetsNoScene) {
  const std::string path = write("carton.xrq", testkit::writeSampleCarton());
  EngineContext* opened = fold::openWorkspaceFile(engine::engineServices(), view.get(), path.c_str());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->scene3d, nullptr);
  release(opened);
}

}  // namespace folded_state_restore_test
}  // namespace
}  // namespace fold

#include "fold/model/scene_lists.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace folded_state_restore_test {

class RestoredGroups : public testing::SceneFixture {};

// The groups a file stores are numbered after the designs already there
// and kept within the designs restored.
TEST_F(RestoredGroups, PairsOutsideTheRestoredDesignsAreCheckedOrCut) {
  DesignGroup* kept = newDesignGroup();
  kept->firstDesign = 1;
  kept->lastDesign = 2;
  scene().designGroups = kept;
  const std::vector<engine::DesignPair> pairs = {
      {1, 2},   // designs 3 and 4 of the scene
      {0, 1},   // names no design
      {2, 1},   // runs backwards
      {4, 9},   // past the three restored: none of them
      {3, 7},   // cut at the last restored
      {-5, 2},  // negative
  };
  addRestoredDesignGroups(&scene(), pairs, 2, 3);
  std::vector<std::pair<int, int>> ranges;
  for (const DesignGroup* g = scene().designGroups; g; g = g->next)
    ranges.emplace_back(g->firstDesign, g->lastDesign);
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 2}, {3, 4}, {5, 5}}));
}

}  // namespace folded_state_restore_test
}  // namespace
}  // namespace fold

#include "fold/state/restored_models.h"

namespace fold {
namespace {
namespace folded_state_restore_test {

// A damaged mesh never reaches the renderer: each defect leaves it out.
TEST(RestoredModels, MeshesWhoseArraysDisagreeAreLeftOut) {
  struct Case {
    const char* what;
    std::vector<int32_t> indices;
    std::vector<int32_t> starts;
    size_t vertexFloats;
  };
  const Case cases[] = {
      {"sound", {0, 1, 2, 2, 1, 0}, {0, 3, 6}, 9},
      {"index past the vertices", {0, 1, 3, 2, 1, 0}, {0, 3, 6}, 9},
      {"negative index", {0, -1, 2, 2, 1, 0}, {0, 3, 6}, 9},
      {"starts running backwards", {0, 1, 2, 2, 1, 0}, {0, 4, 3}, 9},
      {"starts past the indices", {0, 1, 2, 2, 1, 0}, {0, 3, 7}, 9},
      {"short vertex array", {0, 1, 2, 2, 1, 0}, {0, 3, 6}, 8},
  };
  for (const Case& c : cases) {
    engine::SolidModelRecord record;
    engine::SceneMesh mesh;
    mesh.vertexCount = 3;
    mesh.indexCount = static_cast<int32_t>(c.indices.size());
    mesh.partCount = static_cast<int32_t>(c.starts.size()) - 1;
    mesh.vertices.assign(c.vertexFloats, 1.0f);
    mesh.indices = c.indices;
    mesh.partStarts = c.starts;
    record.meshes = {mesh};
    SolidModel* model = solidModelFromRecord(record);
    ASSERT_NE(model, nullptr) << c.what;
    EXPECT_EQ(model->meshes != nullptr, std::string(c.what) == "sound") << c.what;
    freeSolidModel(&model);
  }
}

}  // namespace folded_state_restore_test
}  // namespace
}  // namespace fold

#include "engine/geometry/line_items.h"
#include "fold/mates/mate_connect.h"
#include "fold/model/mate.h"

namespace fold {
namespace {
namespace folded_state_restore_test {

class RestoredMates : public testing::SceneFixture {
 protected:
  Mate* addMate(SceneDesign* design, int16_t kind, engine::Point2D anchor, const char* name) {
    Mate* mate = newMate();
    mate->kind = kind;
    mate->design = design;
    mate->face = design->faces;
    mate->anchor = anchor;
    mate->anchor2 = anchor;
    mate->items = engine::makeLine({0.0f, 0.0f}, {1.0f, 0.0f});
    setMateName(mate, name);
    appendMate(design, mate);
    return mate;
  }
};

// A mate stored as applied is connected again; one stored open stays open,
// and so does a pair on one design settled through side code 4.
TEST_F(RestoredMates, MatesStoredAsAppliedAreAppliedAgain) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  Mate* tab = addMate(a, 1, {0.0f, 0.0f}, "Tab");
  Mate* slot = addMate(b, 3, {0.5f, 0.0f}, "Tab");
  Mate* open = addMate(a, 1, {0.0f, 0.0f}, "Flap");
  addMate(b, 3, {0.2f, 0.0f}, "Flap");
  Mate* own = addMate(a, 1, {0.0f, 0.0f}, "Lock");
  Mate* ownPartner = addMate(a, 3, {0.3f, 0.0f}, "Lock");
  own->sideFlag = 4;
  engine::Transform2D placement;
  int32_t status = 0;
  ASSERT_EQ(findPartnerMate(ws(), own, kMateModeClick, false, nullptr, &placement, &status), ownPartner);
  applyRestoredMates(ws(), {tab, nullptr, open, own}, {1, 1, 0, 0});
  EXPECT_EQ(tab->state, 1);
  EXPECT_EQ(tab->partner, slot);
  EXPECT_EQ(slot->partner, tab);
  EXPECT_EQ(open->state, 0);
  EXPECT_EQ(open->partner, nullptr);
  EXPECT_EQ(own->state, 0);
  EXPECT_EQ(own->partner, nullptr);
  EXPECT_EQ(ownPartner->state, 0);
  EXPECT_EQ(ownPartner->partner, nullptr);
}

}  // namespace folded_state_restore_test
}  // namespace
}  // namespace fold

#include "engine/context/scene3d.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/animation.h"

namespace fold {
namespace {
namespace folded_state_restore_test {

// A stored animation's frames come back naming the restored designs, folds
// and faces; entries naming what is not there are passed over.
TEST_F(FoldedStateRestore, AnimationFramesOfTheFileNameTheRestoredDesigns) {
  read(testkit::writeSampleFoldedCarton());
  engine::AnimationRecord animation;
  animation.name = "Open";
  animation.frameCount = 2;
  animation.value = 0.5f;
  engine::StateSnapshotRecord next;
  next.value = 2;
  next.foldStates = {{1, 4, 0, 1.0f, {0.1f, 0.2f}}, {9, 1, 0, 1.0f, {}}, {1, 1, 7, 1.0f, {}}};
  engine::FaceStateRecord bent;
  bent.design = 1;
  bent.face = 2;
  bent.angle = 2.0f;
  engine::FaceStateRecord missing = bent;
  missing.face = 99;
  next.faceStates = {bent, missing};
  engine::PlacementRecord placed;
  placed.design = 1;
  placed.frame.translation = Point3D{1, 2, 3};
  placed.byte = 1;
  engine::PlacementRecord nowhere = placed;
  nowhere.design = 2;
  next.placements = {placed, nowhere};
  engine::StateSnapshotRecord done;
  done.value = 3;
  animation.first = {next};
  animation.second = {done};
  workspace.sceneLists->animations = {animation};

  SceneDesign* design = restore();
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(scene()->animations.size(), 1u);
  EXPECT_EQ(scene()->animations[0].name, "Open");
  EXPECT_EQ(scene()->animations[0].frameCount, 2);
  const Animation* frames = scene()->animations[0].frames.get();
  ASSERT_NE(frames, nullptr);
  EXPECT_FLOAT_EQ(frames->frameTime, 0.5f);
  const StateSnapshot* first = frames->toPlay;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->next, nullptr);
  EXPECT_EQ(first->frameTime, 2);
  ASSERT_NE(first->foldStates, nullptr);
  EXPECT_EQ(first->foldStates->next, nullptr);
  EXPECT_EQ(first->foldStates->fold, getNthOrderedFold(design->foldOrder, 1));
  EXPECT_EQ(first->foldStates->design, design);
  EXPECT_FLOAT_EQ(first->foldStates->angle, 1.0f);
  EXPECT_FLOAT_EQ(first->foldStates->layerOffset, 0.1f);
  ASSERT_NE(first->faceStates, nullptr);
  EXPECT_EQ(first->faceStates->next, nullptr);
  EXPECT_EQ(first->faceStates->face, getNthFace(design->faces, 2));
  EXPECT_FLOAT_EQ(first->faceStates->curveParams.part1Angle, 2.0f);
  EXPECT_NEAR(first->faceStates->curveParams.part2Angle, 3.14159274f, 1e-6);
  ASSERT_NE(first->placements, nullptr);
  EXPECT_EQ(first->placements->next, nullptr);
  EXPECT_EQ(first->placements->baseFaceNumber, 3);
  EXPECT_EQ(first->placements->hidden, 1);
  testkit::expectNear(first->placements->frame.translation, engine::Point3D{1, 2, 3}, engine::kPointTolerance,
                      "placement");
  ASSERT_NE(frames->played, nullptr);
  EXPECT_EQ(frames->played->frameTime, 3);
  EXPECT_EQ(frames->played->foldStates, nullptr);
}

}  // namespace folded_state_restore_test
}  // namespace
}  // namespace fold
