#include "fold/state/hardware_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/frame3d.h"
#include "engine/context/current_context.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/hardware_analysis.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/hardware/hardware_targets.h"
#include "fold/model/record_lists.h"
#include "fold/model/display_services.h"
#include "fold/model/solid_model.h"
#include "testkit/expect_geometry.h"
#include "testkit/hardware_writer.h"
#include "testkit/icode_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"
#include "tests/fold/scene_fixture.h"
#include "fold/model/scene3d.h"

namespace fold {
namespace {
namespace hardware_loader_test {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

void expectFrame(const Frame3D& actual, const Frame3D& expected, const std::string& what) {
  for (int i = 0; i < 12; ++i)
    EXPECT_NEAR(engine::frameValue(actual, i), engine::frameValue(expected, i), testkit::kRoundingTolerance)
        << what << " value " << i;
}

Frame3D frameOf(std::array<std::array<float, 3>, 3> rows, Point3D t) {
  Frame3D f;
  f.rotation = rows;
  f.translation = t;
  return f;
}

int modelCount(Scene3D& scene) {
  int n = 0;
  for (const SolidModel* m = scene.models; m; m = m->nextModel) ++n;
  return n;
}

class HardwareLoader : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    folder = testkit::testScratchFolder("zoreza-hardware-");
    // The sections of the scene's designs live below "UNFOLDED".
    if (!ws()->root) ws()->root = engine::newNamedSectionNode("");
    (void)engine::defineSection(engine::newNamedSectionNode(""), "UNFOLDED", 300, ws()->root);
  }
  void TearDown() override { engine::engineStatus().statusCode.clear(); }

  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder / name).string();
    EXPECT_TRUE(testkit::writeFileBytes(path, bytes));
    return path;
  }
  int load(const std::string& path, const char* label1 = "Clip label") {
    HardwareLoadTexts texts;
    texts.label1 = label1;
    texts.label2 = "Second label";
    texts.proxy1 = "Proxy";
    return loadHardwareDesign(ws(), path.c_str(), texts, 68, 3, 1, {1, 2, 3, 4});
  }
  HardwareAnalysis* analysis() { return scene().hardwareAnalysis; }

  std::filesystem::path folder;
};

// The loaded analysis: the file's parts and meshes, its texts, mate points
// and calibration, the parts ordered by their distance from the view point,
// and the hardware placed on the nearest part.
TEST_F(HardwareLoader, LoadsPartsAndMeshesAndPlacesOnTheNearestPart) {
  testkit::HardwareFileSpec spec;
  testkit::HardwarePartSpec far;
  far.origin = {0, 0, 10};
  testkit::HardwarePartSpec near;
  near.face = {0, 30, 0, 30};
  near.origin = {0, 0, 50};
  spec.parts = {far, near};
  spec.meshes[0].gripBox = {1, 9, 0.5f, 3.5f};
  const std::string path = write("clip.x3q", testkit::writeHardwareFile(spec));
  engine::setCurrentFoldState(ws()->scene3d);
  ASSERT_EQ(load(path), kHardwareLoaded);
  EXPECT_EQ(engine::currentFoldState(), ws()->scene3d);
  engine::setCurrentFoldState(nullptr);
  HardwareAnalysis* a = analysis();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->partCount, 2);
  EXPECT_EQ(a->hardwareCount, 1);
  EXPECT_EQ(a->state, 1);
  EXPECT_EQ(a->placementStep, 1);
  EXPECT_EQ(a->names[kHardwareFileNameText], path);
  EXPECT_EQ(a->names[kFirstLabelText], "Clip label");
  EXPECT_EQ(a->names[kFirstProxyText], "Proxy");
  EXPECT_EQ(a->stepValue, 68);
  EXPECT_EQ(a->stepCount, 3);
  EXPECT_EQ(a->loadMode, 1);
  EXPECT_FLOAT_EQ(a->loadNumbers[3], 4);
  EXPECT_FLOAT_EQ(a->matePoints[1].z, 100);
  EXPECT_FLOAT_EQ(a->calibration1, 1.5f);
  EXPECT_FLOAT_EQ(a->calibration2, 2.5f);
  EXPECT_FLOAT_EQ(a->calibrationLength, 30);
  // Distances 50 and 90 from (0, 0, 100): the 30 x 30 part comes first.
  EXPECT_NEAR(a->partDistances[0], 50, testkit::kComputedTolerance);
  EXPECT_NEAR(a->partDistances[1], 90, testkit::kComputedTolerance);
  EXPECT_NEAR(a->partFrames[0].translation.z, 50, testkit::kRoundingTolerance);
  ASSERT_NE(a->partOutlines[0], nullptr);
  EXPECT_FLOAT_EQ(a->partThicknesses[0], 0.5f);
  // On the part at z = 50, normal +z along the mate direction: the frame
  // stands half the board (0.25) above it, and the placement is its inverse.
  expectFrame(a->placement, frameOf({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, -50.25f}), "placement");
  expectFrame(a->currentPlacement, frameOf({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, -0.25f}), "current");
  // The 10 x 4 x 2 box mesh measured where the placement puts it.
  EXPECT_NEAR(a->extentValues[0], 0, engine::kPointToleranceD);
  EXPECT_NEAR(a->extentValues[1], 10, engine::kPointToleranceD);
  EXPECT_NEAR(a->extentValues[3], 4, engine::kPointToleranceD);
  EXPECT_NEAR(a->depth, 2, engine::kPointToleranceD);
  EXPECT_NEAR(a->gripSlots[1].xmax, 10, engine::kPointToleranceD);
  // Read from its "HARDWARE" section: ALIGN alone makes a clip (kind 11),
  // whose grip box is the section's.
  EXPECT_EQ(a->fitKind, kPowerWingClipKind);
  EXPECT_FLOAT_EQ(a->fitGripBox.xmin, 1);
  EXPECT_FLOAT_EQ(a->fitGripBox.ymax, 3.5f);
  SolidModel* model = a->hardwareModels[0];
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->modelFile, "clip.x3q");
  EXPECT_STREQ(model->partName, "Clip label");
  EXPECT_EQ(model->kind, kPowerWingClipKind);
  EXPECT_TRUE(scene().hasHardwareModel);
  // The analysis's designs stand outside the scene's list.
  EXPECT_EQ(scene().designs, nullptr);
}

// Against the view point below the part the normal turns down: the frame's y
// and z axes flip and it stands half the board below the part.
TEST_F(HardwareLoader, TheNormalFollowsTheMateDirection) {
  testkit::HardwareFileSpec spec;
  spec.viewPoint = {0, 0, -100};
  const std::string path = write("down.x3q", testkit::writeHardwareFile(spec));
  ASSERT_EQ(load(path), kHardwareLoaded);
  // Frame rows (1, 0, 0), (0, -1, 0), (0, 0, -1) at (0, 0, -0.25): its own
  // inverse but for the translation (0, 0, -0.25).
  expectFrame(analysis()->placement, frameOf({{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}, {0, 0, -0.25f}),
              "placement");
}

TEST_F(HardwareLoader, NamesTheMeshesAfterTheFileAndKeepsTheSlotLimits) {
  testkit::HardwareFileSpec spec;
  spec.parts.resize(5);
  spec.meshes.resize(4);
  const std::string path = write("clip.x3q", testkit::writeHardwareFile(spec));
  ASSERT_EQ(load(path), kHardwareLoaded);
  HardwareAnalysis* a = analysis();
  EXPECT_EQ(a->partCount, 4);
  EXPECT_EQ(a->hardwareCount, 3);
  const char* names[] = {"clip.x3q", "clip.x3q_2", "clip.x3q_3"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(a->hardwareModels[i], nullptr);
    EXPECT_STREQ(a->hardwareModels[i]->modelFile, names[i]);
    EXPECT_STREQ(a->hardwareDesigns[i]->designText, names[i]);
  }
  EXPECT_EQ(a->hardwareModels[0]->modelFlag, 0);
  EXPECT_EQ(a->hardwareModels[1]->modelFlag, 1);
  EXPECT_EQ(modelCount(scene()), 3);
}

TEST_F(HardwareLoader, FilesThatAreNoHardwareLeaveTheSceneAlone) {
  testkit::HardwareFileSpec untyped;
  untyped.type.clear();
  testkit::HardwareFileSpec noMesh;
  noMesh.meshes.clear();
  testkit::HardwareFileSpec noPart;
  noPart.parts.clear();
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int result;
  } cases[] = {
      {"untyped.x3q", testkit::writeHardwareFile(untyped), kNoHardwareDesign},
      {"nomesh.x3q", testkit::writeHardwareFile(noMesh), kNoHardwareDesign},
      {"nopart.x3q", testkit::writeHardwareFile(noPart), kNoHardwareDesign},
      {"flat.xrq", testkit::writeSampleCarton(), kHardwareNotOpened},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(load(write(c.name, c.bytes)), c.result) << c.name;
    EXPECT_EQ(analysis(), nullptr) << c.name;
    EXPECT_EQ(modelCount(scene()), 0) << c.name;
    EXPECT_EQ(scene().designs, nullptr) << c.name;
  }
  EXPECT_EQ(load((folder / "missing.x3q").string()), kHardwareNotOpened);
  EXPECT_EQ(load(""), kHardwareLoadRefused);
  HardwareLoadTexts texts;
  EXPECT_EQ(loadHardwareDesign(nullptr, "clip.x3q", texts, 68, 3, 1, {}), kHardwareLoadRefused);
}

// Hardware fitted into the scene keeps its model shown; loading the same
// single-mesh file again reuses that model instead of copying it.
TEST_F(HardwareLoader, ASecondLoadReusesTheShownModel) {
  testkit::HardwareFileSpec spec;
  spec.meshes[0].gripBox = {1, 9, 0.5f, 3.5f};
  const std::string path = write("clip.x3q", testkit::writeHardwareFile(spec));
  SceneDesign* host = addDesign(1);
  ASSERT_EQ(load(path), kHardwareLoaded);
  analysis()->targetDesign = host;
  analysis()->targetFace = host->faces;
  SceneDesign* second = nullptr;
  SceneDesign* fitted = addHardwareDesignCopies(ws(), nullptr, host, &second);
  ASSERT_NE(fitted, nullptr);
  EXPECT_EQ(second, nullptr);
  SolidModel* model = fitted->solidModel;
  clearHardwareAnalysis(ws(), nullptr, true);
  EXPECT_EQ(analysis(), nullptr);
  EXPECT_EQ(modelCount(scene()), 1);
  ASSERT_EQ(load(path), kHardwareLoaded);
  EXPECT_EQ(analysis()->hardwareModels[0], model);
  EXPECT_EQ(modelCount(scene()), 1);
}

// The copies stand on the target as the loaded hardware stands on the
// analysis's target face, carried to the face at the same place in another
// design; the first copy of a model takes the "HARDWARE" section.
TEST_F(HardwareLoader, CopiesFollowTheTargetFace) {
  testkit::HardwareFileSpec spec;
  spec.meshes.resize(2);
  spec.meshes[0].gripBox = {1, 9, 0.5f, 3.5f};
  const std::string path = write("handle.x3q", testkit::writeHardwareFile(spec));
  SceneDesign* first = addDesign(2);
  SceneDesign* other = addDesign(2);
  for (Face* f = first->faces; f; f = f->nextFace) engine::setIdentity3D(&f->frame);
  for (Face* f = other->faces; f; f = f->nextFace) engine::setIdentity3D(&f->frame);
  // Face 2 of the other design: a quarter turn about z, 100 along x.
  other->faces->nextFace->frame = frameOf({{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}, {100, 0, 0});
  ASSERT_EQ(load(path), kHardwareLoaded);
  HardwareAnalysis* a = analysis();
  a->targetDesign = first;
  a->targetFace = first->faces->nextFace;
  a->hardwareDesigns[0]->frame = frameOf({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {5, 2, 0});
  SceneDesign* second = nullptr;
  SceneDesign* onFirst = addHardwareDesignCopies(ws(), nullptr, first, &second);
  ASSERT_NE(onFirst, nullptr);
  ASSERT_NE(second, nullptr);
  expectFrame(onFirst->frame, frameOf({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {5, 2, 0}), "on the target");
  EXPECT_STREQ(onFirst->designText, "handle.x3q");
  EXPECT_STREQ(second->designText, "handle.x3q_2");
  ASSERT_NE(onFirst->section, nullptr);
  EXPECT_NE(engine::lookupSection(ws(), onFirst->section, "HARDWARE"), nullptr);
  EXPECT_EQ(a->hardwareModels[0]->useCount, 1);

  SceneDesign* onOther = addHardwareDesignCopies(ws(), nullptr, other, nullptr);
  ASSERT_NE(onOther, nullptr);
  // (5, 2, 0) turned a quarter about z is (-2, 5, 0), then 100 along x.
  expectFrame(onOther->frame, frameOf({{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}, {98, 5, 0}), "on the other");
  EXPECT_EQ(a->hardwareModels[0]->useCount, 2);
  // Not the first design of its model: no section of its own is made.
  EXPECT_EQ(
      onOther->section == nullptr || engine::lookupSection(ws(), onOther->section, "HARDWARE") == nullptr,
      true);
}

// The grip line goes into the labels of the scene design showing the
// model: up from the middle of the grip box's bottom, or ending there.
TEST_F(HardwareLoader, GripLinesStartAtTheBottomOfTheGripBox) {
  int designs = 0;
  // A model shown first by a design whose "HARDWARE" holds the grip box
  // (1, 9) x (0.5, 3.5) and `labels` items in "HWFNAME"; the design that
  // asks is a second one showing the model.
  const auto labelled = [&](int labels, engine::ItemTreeNode** names) {
    SolidModel* model = newSceneModel(ws());
    SceneDesign* shown = addDesign(1);
    shown->solidModel = model;
    SceneDesign* other = addDesign(1);
    other->solidModel = model;
    ++designs;
    shown->section =
        engine::defineSection(engine::newNamedSectionNode(""), ("D" + std::to_string(designs)).c_str(),
                              static_cast<int16_t>(10 * designs), ws()->root);
    engine::ItemTreeNode* hardware =
        engine::defineSection(engine::newNamedSectionNode(""), "HARDWARE", 6, shown->section);
    engine::ItemTreeNode* grip =
        engine::defineSection(engine::newNamedSectionNode(""), "GRIPSIZE", 100, hardware);
    *names = engine::defineSection(engine::newNamedSectionNode(""), "HWFNAME", 200, hardware);
    const Point2D corners[] = {{1, 0.5f}, {9, 0.5f}, {9, 3.5f}, {1, 3.5f}};
    for (int k = 0; k < 4; ++k) {
      engine::LineItem* line = engine::makeLine(corners[k], corners[(k + 1) % 4]);
      line->number = static_cast<int16_t>(100 * (k + 1));
      engine::addItemToSection(line, grip, nullptr);
    }
    for (int k = 0; k < labels; ++k) {
      engine::LineItem* label = engine::makeLineXY(0, float(k), 1, float(k));
      label->number = static_cast<int16_t>(100 * (k + 1));
      engine::addItemToSection(label, *names, nullptr);
    }
    return other;
  };
  const auto lines = [](engine::ItemTreeNode* names) {
    std::vector<engine::LineItem*> out;
    engine::forEachItemBelow(
        names, [&](engine::Item* item) { out.push_back(static_cast<engine::LineItem*>(item)); });
    return out;
  };
  const struct {
    Point2D offset;
    Point2D start, end;
  } cases[] = {
      {{1, 2}, {5, 0.5f}, {6, 2.5f}},
      {{1, -2}, {4, 2.5f}, {5, 0.5f}},
  };
  for (const auto& c : cases) {
    engine::ItemTreeNode* names = nullptr;
    writeGripLine(ws(), labelled(3, &names), c.offset);
    const std::vector<engine::LineItem*> now = lines(names);
    ASSERT_EQ(now.size(), 4u);
    EXPECT_EQ(now[3]->number, 400);
    EXPECT_NEAR(now[3]->geometry.start.x, c.start.x, testkit::kRoundingTolerance);
    EXPECT_NEAR(now[3]->geometry.start.y, c.start.y, testkit::kRoundingTolerance);
    EXPECT_NEAR(now[3]->geometry.end.x, c.end.x, testkit::kRoundingTolerance);
    EXPECT_NEAR(now[3]->geometry.end.y, c.end.y, testkit::kRoundingTolerance);
  }
  // Without its three label texts nothing is added.
  engine::ItemTreeNode* names = nullptr;
  writeGripLine(ws(), labelled(2, &names), {0, 2});
  EXPECT_EQ(lines(names).size(), 2u);
}

TEST_F(HardwareLoader, ClearingKeepsAPlacedHardwareUnlessForced) {
  const std::string path = write("clip.x3q", testkit::writeHardwareFile({}));
  ASSERT_EQ(load(path), kHardwareLoaded);
  HardwareAnalysis* a = analysis();
  a->loadMode = 0;
  a->placedFlag = 1;
  a->placementStep = 3;
  clearHardwareAnalysis(ws(), nullptr, false);
  ASSERT_EQ(analysis(), a);
  EXPECT_EQ(a->placementStep, 2);
  EXPECT_EQ(modelCount(scene()), 1);  // its own design still shows the model
  clearHardwareAnalysis(ws(), nullptr, true);
  EXPECT_EQ(analysis(), nullptr);
  EXPECT_EQ(modelCount(scene()), 0);
}

// The side of the face box a mesh lying on it touches (face 40 x 20, board
// 0.5: vertices within 1.9 of the plane count).
TEST_F(HardwareLoader, MeshSidesOfTheFaceBox) {
  const struct {
    std::array<float, 6> box;
    bool found;
    Point2D side;
  } cases[] = {
      {{0, 10, 5, 15, 0, 2}, true, {-1, 0}},  {{30, 40, 5, 15, 0, 2}, true, {1, 0}},
      {{15, 25, 0, 5, 0, 2}, true, {0, -1}},  {{15, 25, 15, 20, 0, 2}, true, {0, 1}},
      {{15, 25, 8, 12, 0, 2}, false, {0, 0}}, {{0, 10, 5, 15, 3, 5}, false, {0, 0}},
  };
  testkit::HardwareFileSpec spec;
  spec.parts[0].face = {0, 40, 0, 20};
  for (const auto& c : cases) {
    spec.meshes[0].box = c.box;
    const std::string path = write("side.x3q", testkit::writeHardwareFile(spec));
    ASSERT_EQ(load(path), kHardwareLoaded);
    HardwareAnalysis* a = analysis();
    Point2D side;
    Point3D turned;
    EXPECT_EQ(classifyMeshSide(a->hardwareDesigns[0], a->hardwareFrames[0], a->partFrames[0], 0.5f,
                               a->partOutlines[0], &side, &turned),
              c.found);
    EXPECT_FLOAT_EQ(side.x, c.side.x);
    EXPECT_FLOAT_EQ(side.y, c.side.y);
    // The loader classified it as well.
    EXPECT_FLOAT_EQ(a->sideVector.x, c.side.x);
    EXPECT_FLOAT_EQ(a->sideVector.y, c.side.y);
    // Turned by a face frame a quarter about z: (x, y) becomes (-y, x).
    const Frame3D quarter = frameOf({{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}, {});
    if (c.found) {
      Frame3D placed;
      engine::composeTransforms3D(a->hardwareFrames[0], quarter, &placed);
      ASSERT_TRUE(
          classifyMeshSide(a->hardwareDesigns[0], placed, quarter, 0.5f, a->partOutlines[0], &side, &turned));
      EXPECT_NEAR(turned.x, -c.side.y, 1e-6);
      EXPECT_NEAR(turned.y, c.side.x, 1e-6);
    }
    clearHardwareAnalysis(ws(), nullptr, true);
  }
}

TEST(HardwareFrame, NormalDirectionAndOrigin) {
  const Frame3D face;  // z = (0, 0, 1)
  const struct {
    Point3D target;
    bool reverse;
    bool useDirection;
    Frame3D expected;
  } cases[] = {
      // The target below: z turns down; x = (1, 0, 0) x (0, 0, -1) = (0, 1, 0).
      {{0, 0, -10}, false, true, frameOf({{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}, {5, 5, 4})},
      // The target above, not reversed: z stays; x = (1, 0, 0) x (0, 0, 1).
      {{0, 0, 10}, false, true, frameOf({{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}, {5, 5, 6})},
      // Reversed towards a target above: z turns down; q = (0, 0, 1) is
      // parallel to it, so x = (1, 0, 0).
      {{0, 0, 10}, true, false, frameOf({{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}, {5, 5, 4})},
  };
  for (const auto& c : cases) {
    Point3D point{0, 0, 0};
    Point3D normal;
    Frame3D frame;
    makeHardwareFrame({1, 0, 0}, &point, c.target, nullptr, face, 2.0f, {5, 5, 5}, c.useDirection, c.reverse,
                      &normal, &frame);
    expectFrame(frame, c.expected, "frame");
    EXPECT_FLOAT_EQ(normal.z, c.expected.rotation[2][2]);
  }
}

TEST_F(HardwareLoader, BakingMovesVerticesAndNormalsAndResetsTheFrame) {
  SceneDesign* design = newDesign3D();
  design->solidModel = newSolidModel();
  Mesh* mesh = newMesh();
  mesh->vertexCount = 2;
  mesh->vertices = newArray<float>(6);
  mesh->normals = newArray<float>(6);
  const float vertices[6] = {1, 0, 0, 0, 0, 3};
  const float normals[6] = {1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 6; ++i) {
    mesh->vertices[i] = vertices[i];
    mesh->normals[i] = normals[i];
  }
  design->solidModel->meshes = mesh;
  design->frame = frameOf({{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}, {10, 0, 0});
  const float radius = bakeDesignPlacement(DisplayReleaseServices{}, design);
  EXPECT_FLOAT_EQ(radius, design->solidModel->radius);
  EXPECT_GT(radius, 0.0f);
  // (1, 0, 0) -> (10, 1, 0); (0, 0, 3) -> (10, 0, 3); normal x -> y.
  const float moved[6] = {10, 1, 0, 10, 0, 3};
  const float turned[6] = {0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(mesh->vertices[i], moved[i], testkit::kRoundingTolerance) << i;
    EXPECT_NEAR(mesh->normals[i], turned[i], testkit::kRoundingTolerance) << i;
  }
  expectFrame(design->frame, Frame3D{}, "reset");
  freeSolidModel(&design->solidModel);
  freeDesign3D(&design);
}

TEST_F(HardwareLoader, UniqueDesignNames) {
  SceneDesign* a = addDesign(1);
  SceneDesign* b = addDesign(1);
  SceneDesign* c = addDesign(1);
  a->sourceDesign = a;
  b->sourceDesign = b;
  c->sourceDesign = c;
  a->designText = copyText("clip");
  makeUniqueDesignName(ws(), "clip", b);  // another source design bears it
  EXPECT_STREQ(b->designText, "clip1");
  makeUniqueDesignName(ws(), "clip", c);
  EXPECT_STREQ(c->designText, "clip2");
  // A copy of the same source and model may share the name.
  c->sourceDesign = a;
  freeBuffer(&c->designText);
  c->designText = copyText("clip");
  makeUniqueDesignName(ws(), "clip", c);
  EXPECT_STREQ(c->designText, "clip");
}

}  // namespace hardware_loader_test
}  // namespace
}  // namespace fold

#include "fold/hardware/placement_grid.h"

namespace fold {
namespace {
namespace hardware_loader_test {

class PlacementGrid : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // The hardware code gives the scene the analysis's release as it makes one.
    scene().releaseSteps.freeHardwareAnalysis = &freeSceneHardwareAnalysis;
    scene().hardwareAnalysis = new HardwareAnalysis();
    HardwareGridLayout& g = scene().hardwareAnalysis->layout;
    g.area = {10, 110, 20, 80};
    g.columns = 3;
    g.rows = 2;
    g.pitchX = 30;
    g.pitchY = 25;
    g.offsetX = 4;
    g.offsetY = 6;
    g.hardwareBox = {-2, 8, -1, 3};
  }
  HardwareGridLayout& layout() { return scene().hardwareAnalysis->layout; }
};

TEST_F(PlacementGrid, CellPositionsByAlignment) {
  const struct {
    int alignX, alignY, cell;
    engine::Point2D point;
  } cases[] = {
      // Left and bottom: cell 4 is column 1, row 1 (the bottom row):
      // (10 + 4 + 2 + 30, 6 + 20 + 1).
      {0, 0, 4, {46, 27}},
      // Cell 0 is the top row: 25 higher.
      {0, 0, 0, {16, 52}},
      // Right: the last column 4 in from 110 less the hardware's 8:
      // 110 - 4 - 60 - 8 = 38 for the first column.
      {2, 0, 1, {68, 52}},
      // Top: 80 - 6 - 3 = 71 for the top row.
      {0, 1, 3, {16, 46}},
  };
  for (const auto& c : cases) {
    layout().alignX = c.alignX;
    layout().alignY = c.alignY;
    engine::Point2D p;
    ASSERT_TRUE(gridCellPosition(ws(), c.cell, &p));
    EXPECT_FLOAT_EQ(p.x, c.point.x) << c.cell;
    EXPECT_FLOAT_EQ(p.y, c.point.y) << c.cell;
  }
  layout().rows = 0;
  engine::Point2D untouched{1, 2};
  EXPECT_FALSE(gridCellPosition(ws(), 0, &untouched));
  EXPECT_FLOAT_EQ(untouched.x, 1);
}

// Boxes of a unit face of board 2 turned a quarter about x, so that
// (x, y, z) goes to (x, -z, y): the face stands in the x-z plane with its
// normal along -y.
TEST_F(PlacementGrid, FaceBoxesAcrossTheBoard) {
  SceneDesign* design = addDesign(1);
  design->caliper = 2.0f;
  Face* face = design->faces;
  face->frame = frameOf({{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}, {});
  engine::ItemTreeNode* outside = engine::newNamedSectionNode("OUTSIDE");
  outside->box = {0, 1, 0, 1};
  face->outlineSection = outside;
  const auto expectBox = [](const engine::Box3D& box, Point3D min, Point3D max, const char* what) {
    EXPECT_NEAR(box.min.x, min.x, engine::kPointToleranceD) << what;
    EXPECT_NEAR(box.min.y, min.y, engine::kPointToleranceD) << what;
    EXPECT_NEAR(box.min.z, min.z, engine::kPointToleranceD) << what;
    EXPECT_NEAR(box.max.x, max.x, engine::kPointToleranceD) << what;
    EXPECT_NEAR(box.max.y, max.y, engine::kPointToleranceD) << what;
    EXPECT_NEAR(box.max.z, max.z, engine::kPointToleranceD) << what;
  };
  engine::Box3D box;
  faceCornerBox3D(design, face, &box);
  expectBox(box, {0, -1, 0}, {1, 1, 1}, "corners");
  faceEdgeBox3D(design, face, frameOf({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {10, 0, 0}), &box);
  expectBox(box, {10, -1, 0}, {11, 1, 1}, "edges");
  face->outlineSection = nullptr;
  faceCornerBox3D(design, face, &box);
  EXPECT_GT(box.min.x, box.max.x);
  engine::freeItemTree(&outside);
}

}  // namespace hardware_loader_test
}  // namespace
}  // namespace fold
