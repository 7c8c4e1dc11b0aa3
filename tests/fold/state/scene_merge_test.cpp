// Designs arriving in a scene: a second workspace's folded carton restored
// beside the first, a design fitted into the scene box, and two designs
// compared for being the same.
#include "fold/state/scene_merge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/line_items.h"
#include "engine/images/raster_image.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/copies/design_copies.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/face.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/fold_sections.h"
#include "fold/state/folded_state_restore.h"
#include "testkit/expect_geometry.h"
#include "testkit/line_type_defs.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"

namespace fold {
namespace {
namespace scene_merge_test {

using engine::Box3D;
using engine::EngineContext;

int countFaces(const SceneDesign* design) {
  int n = 0;
  for (const Face* f = design->faces; f; f = f->nextFace) ++n;
  return n;
}

class SceneMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::engineStatus().statusCode.clear();
    for (EngineContext* w : {&first, &second}) {
      engine::constructWorkspace(w);
      read(w);
    }
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    newScene3D(&first.scene3d);
    ASSERT_NE(restoreFoldedDesigns(&first, &first, false, view.get(), engine::engineStatus()), nullptr);
  }
  void TearDown() override {
    view.reset();
    engine::releaseWorkspace(&first);
    engine::releaseWorkspace(&second);
    engine::engineStatus().statusCode.clear();
  }
  static void read(EngineContext* workspace) {
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::FileLayer fl;
    testkit::ReadOnlyPageStream stream(testkit::writeSampleFoldedCarton());
    engine::RestoreOptions options;
    options.fileName = "carton.x3q";
    engine::RestoreRequest request;
    request.stream = &stream;
    request.want3D = true;
    engine::restoreDesign(fl, workspace, options, request);
  }
  Box3D boxOf(SceneDesign* d) {
    Box3D box;
    getSceneExtents(&first, d, d, true, true, nullptr, &box);
    return box;
  }
  Scene3D* scene() { return sceneOf(&first); }

  EngineContext first{engine::engineServices()};
  EngineContext second{engine::engineServices()};
  engine::EngineViewPtr view;
};

// With the camera at an azimuth of 90 degrees the carton of the second
// workspace stands on the camera's side of the first: its far anchor
// (xmax 1.05 - xmin 0.05) meets the first's near one (xmin 1.05 - xmax 0.05).
TEST_F(SceneMerge, ASecondWorkspacesCartonStandsBesideTheFirst) {
  view->view3d.camera.azimuth = 1.5707964f;
  const Box3D before = boxOf(scene()->designs);
  SceneDesign* added = restoreFoldedDesigns(&first, &second, true, view.get(), engine::engineStatus());
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  ASSERT_EQ(countSceneDesigns(scene()), 2);
  EXPECT_EQ(sceneDesignAt(scene(), 2), added);
  // Its flat sections moved over as "D2".
  EXPECT_EQ(added->section, childNamed(childNamed(first.root, "UNFOLDED"), "D2"));
  EXPECT_EQ(childNamed(childNamed(second.root, "UNFOLDED"), "D1"), nullptr);
  const Box3D after = boxOf(added);
  EXPECT_NEAR(after.max.x - after.min.x, before.max.x - before.min.x, 0.01);
  EXPECT_NEAR(after.max.x * 1.05f - after.min.x * 0.05f, before.min.x * 1.05f - before.max.x * 0.05f, 0.01);
  EXPECT_NEAR(after.min.z, before.min.z, 0.01);
  EXPECT_NEAR((after.min.y + after.max.y) / 2, (before.min.y + before.max.y) / 2, 0.01);
  // The two cartons are the same design.
  EXPECT_TRUE(designsMatch(&first, scene()->designs, added));
}

// The flat sections that move over take the first workspace's line types:
// a line of the second's "Perf" (code 42) uses the first's equal "Perf"
// (code 41).
TEST_F(SceneMerge, MovedSectionsTakeTheTargetsLineTypes) {
  const auto perf = [](EngineContext* ws, int code) {
    testkit::setLineTypeCount(ws, 1);
    testkit::setLineTypeMember(ws, 1, "TCODE", float(code));
    testkit::setLineTypeMember(ws, 1, "GENTP", 5);
    testkit::setLineTypeText(ws, 1, "NAME$", "Perf");
    testkit::setLineTypeMember(ws, 1, "CUT", 6);
    testkit::setLineTypeMember(ws, 1, "GAP", 2);
    testkit::setLineTypeMember(ws, 1, "LAND", 1);
  };
  perf(&first, 41);
  perf(&second, 42);
  engine::ItemTreeNode* flat = childNamed(childNamed(second.root, "UNFOLDED"), "D1");
  ASSERT_NE(flat, nullptr);
  engine::Item* line = engine::makeLine({0, 0}, {1, 0});
  line->number = 29000;
  line->typeCode = 42;
  engine::insertItemInSection(&second, line, flat, nullptr);
  ASSERT_NE(restoreFoldedDesigns(&first, &second, true, view.get(), engine::engineStatus()), nullptr);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  engine::Item* moved = engine::findItem(childNamed(childNamed(first.root, "UNFOLDED"), "D2"), 29000);
  ASSERT_EQ(moved, line);
  EXPECT_EQ(moved->typeCode, 41);
}

// The scene form: the designs of the second workspace's scene move over
// with their sections, folded as they were; the second scene is left empty.
TEST_F(SceneMerge, AnotherWorkspacesSceneDesignsMoveOver) {
  newScene3D(&second.scene3d);
  SceneDesign* moved = restoreFoldedDesigns(&second, &second, false, view.get(), engine::engineStatus());
  ASSERT_NE(moved, nullptr);
  const engine::Frame3D frame = getNthFace(moved->faces, 1)->frame;
  EXPECT_EQ(restoreFoldedDesigns(&first, &second, true, view.get(), engine::engineStatus()), moved);
  EXPECT_EQ(sceneOf(&second)->designs, nullptr);
  ASSERT_EQ(countSceneDesigns(scene()), 2);
  EXPECT_EQ(moved->section, childNamed(childNamed(first.root, "UNFOLDED"), "D2"));
  EXPECT_EQ(getNthFace(moved->faces, 1)->faceSection, childNamed(moved->section, "FACE1"));
  // Moved beside the first carton, each face keeps its place on the design.
  const engine::Frame3D now = getNthFace(moved->faces, 1)->frame;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(now.rotation[r][c], frame.rotation[r][c], testkit::kRoundingTolerance);
}

// Merged in, the new designs keep their masters by their new numbers and
// their group numbers rise above the scene's own; a design in no group
// stays in none.
TEST_F(SceneMerge, MergedDesignsAreNumberedAfterTheScenesOwn) {
  scene()->designs->groupNumber = 2;
  newScene3D(&second.scene3d);
  SceneDesign* moved = restoreFoldedDesigns(&second, &second, false, view.get(), engine::engineStatus());
  ASSERT_NE(moved, nullptr);
  moved->groupNumber = 1;
  ASSERT_EQ(restoreFoldedDesigns(&first, &second, true, view.get(), engine::engineStatus()), moved);
  EXPECT_EQ(moved->groupNumber, 3);
  EXPECT_EQ(moved->masterDesign, moved);
  EXPECT_EQ(moved->masterNumber, 2);
  EXPECT_EQ(scene()->designs->groupNumber, 2);
  scene()->designs->groupNumber = 0;
  offsetDesignGroups(&first, 1);
  EXPECT_EQ(moved->groupNumber, 3);
  scene()->designs->groupNumber = 4;
  moved->groupNumber = 0;
  offsetDesignGroups(&first, 1);
  EXPECT_EQ(moved->groupNumber, 0);
}

// A scene that has been drawn is copied and keeps its designs: a carton and
// a copy of it standing 300 to its side arrive as a design of its own and a
// copy of that, as far apart, with their own sections.
TEST_F(SceneMerge, ADrawnScenesDesignsAreCopiedAsAGroupOfCopies) {
  newScene3D(&second.scene3d);
  SceneDesign* carton = restoreFoldedDesigns(&second, &second, false, view.get(), engine::engineStatus());
  ASSERT_NE(carton, nullptr);
  SceneDesign* beside = copySceneDesign(&second, carton, 0);
  ASSERT_NE(beside, nullptr);
  translateDesign3D(&second, beside, 300, 0, 0);
  // A group tying the carton to the design beside it, and one of its own.
  for (SceneDesign* linked : {beside, carton}) {
    FoldGroup* group = newFoldGroup();
    group->kind = 3;
    group->folds[0] = carton->folds;
    group->linkedDesign = linked;
    group->next = carton->foldGroups;
    carton->foldGroups = group;
  }
  sceneOf(&second)->sceneDrawn = 1;
  const int faces = countFaces(carton);

  SceneDesign* added = restoreFoldedDesigns(&first, &second, true, view.get(), engine::engineStatus());
  ASSERT_NE(added, nullptr);
  ASSERT_EQ(countSceneDesigns(scene()), 3);
  EXPECT_EQ(sceneDesignAt(scene(), 2), added);
  SceneDesign* copy = sceneDesignAt(scene(), 3);
  EXPECT_EQ(added->masterDesign, added);
  EXPECT_EQ(copy->masterDesign, added);
  EXPECT_EQ(countFaces(added), faces);
  // The geometry lives in the first workspace now.
  engine::ItemTreeNode* unfolded = childNamed(first.root, "UNFOLDED");
  EXPECT_EQ(added->section, childNamed(unfolded, "D2"));
  EXPECT_EQ(getNthFace(added->faces, 1)->faceSection, childNamed(added->section, "FACE1"));
  EXPECT_EQ(getNthFace(copy->faces, 1)->outline, getNthFace(added->faces, 1)->outline);
  EXPECT_NE(getNthFace(added->faces, 1)->outline, getNthFace(carton->faces, 1)->outline);
  EXPECT_TRUE(designsMatch(&first, added, carton));
  // Only the group of its own came along: nothing points into the second
  // scene.
  for (SceneDesign* d : {added, copy}) {
    int groups = 0;
    for (const FoldGroup* g = d->foldGroups; g; g = g->next, ++groups) {
      EXPECT_EQ(g->linkedDesign, d);
      EXPECT_GT(getFoldIndex(d, g->folds[0]), 0);
    }
    EXPECT_EQ(groups, 1);
  }
  // As far apart as in the second scene, each face turned alike.
  const engine::Frame3D a = getNthFace(added->faces, 2)->frame;
  const engine::Frame3D b = getNthFace(copy->faces, 2)->frame;
  EXPECT_NEAR(b.translation.x - a.translation.x, 300.0f, engine::kPointTolerance);
  EXPECT_NEAR(b.translation.y, a.translation.y, engine::kPointTolerance);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(b.rotation[r][c], a.rotation[r][c], testkit::kRoundingTolerance);
  // The second scene keeps both designs and its sections.
  EXPECT_EQ(countSceneDesigns(sceneOf(&second)), 2);
  EXPECT_EQ(sceneOf(&second)->designs, carton);
  EXPECT_EQ(carton->section, childNamed(childNamed(second.root, "UNFOLDED"), "D1"));
  EXPECT_EQ(beside->masterDesign, carton);
}

TEST_F(SceneMerge, CopyingAnEmptySceneChangesNothing) {
  newScene3D(&second.scene3d);
  EXPECT_EQ(copySceneDesigns(&first, &second, 1, false), nullptr);
  EXPECT_EQ(countSceneDesigns(scene()), 1);
}

// Two identical cartons become a design and its copy: the second shares
// the first's outlines and hole loops and its own section is emptied; each
// record is freed once.
TEST_F(SceneMerge, IdenticalDesignsBecomeCopiesOfTheFirst) {
  SceneDesign* original = scene()->designs;
  SceneDesign* twin = restoreFoldedDesigns(&first, &second, true, view.get(), engine::engineStatus());
  ASSERT_NE(twin, nullptr);
  ASSERT_TRUE(designsMatch(&first, original, twin));
  engine::Loop* hole = engine::newLoop();
  getNthFace(original->faces, 1)->holes = hole;
  getNthFace(twin->faces, 1)->holes = engine::newLoop();  // its own, freed when it becomes a copy
  const engine::Frame3D frame = getNthFace(twin->faces, 2)->frame;

  mergeIdenticalDesigns(&first, original);
  EXPECT_EQ(original->masterDesign == nullptr || original->masterDesign == original, true);
  EXPECT_EQ(twin->masterDesign, original);
  EXPECT_EQ(twin->masterNumber, 1);
  for (int k = 1; k <= countFaces(original); ++k) {
    EXPECT_EQ(getNthFace(twin->faces, k)->outline, getNthFace(original->faces, k)->outline) << k;
    EXPECT_EQ(getNthFace(twin->faces, k)->faceSection, getNthFace(original->faces, k)->faceSection) << k;
  }
  EXPECT_EQ(getNthFace(twin->faces, 1)->holes, hole);
  EXPECT_TRUE(engine::isNodeEmpty(twin->section));
  // It stands where it stood.
  EXPECT_NEAR(getNthFace(twin->faces, 2)->frame.translation.x, frame.translation.x,
              testkit::kRoundingTolerance);
}

TEST_F(SceneMerge, SectionSizesMatchWithinTheTolerance) {
  ASSERT_NE(restoreFoldedDesigns(&first, &second, true, view.get(), engine::engineStatus()), nullptr);
  SceneDesign* a = scene()->designs;
  SceneDesign* b = a->nextDesign;
  const float width = b->section->box.xmax;
  for (const auto& [grow, match] : {std::pair{0.004f, true}, std::pair{0.006f, false}}) {
    b->section->box.xmax = width + grow;
    EXPECT_EQ(designsMatch(&first, a, b), match) << grow;
  }
  b->section->box.xmax = width;
  b->caliper = 0.6f;
  EXPECT_FALSE(designsMatch(&first, a, b));
  EXPECT_FALSE(designsMatch(&first, a, nullptr));
}

// Every field of the board block counts: colours and words exactly,
// lengths and factors within 0.005; each change is made on the second of
// an identical pair, then on the first.
TEST_F(SceneMerge, DesignsMatchOnlyWithTheSameBoard) {
  ASSERT_NE(restoreFoldedDesigns(&first, &second, true, view.get(), engine::engineStatus()), nullptr);
  SceneDesign* a = scene()->designs;
  SceneDesign* b = a->nextDesign;
  a->fluteLayers = b->fluteLayers = {{7.8f, 4.0f}};
  ASSERT_TRUE(designsMatch(&first, a, b));
  struct Case {
    const char* name;
    void (*change)(SceneDesign*);
    bool match;
  } const cases[] = {
      {"inside shaded colour", [](SceneDesign* d) { d->insideMaterial.shadedColour ^= 1; }, false},
      {"outside highlight", [](SceneDesign* d) { d->outsideMaterial.highlightColour ^= 0x100; }, false},
      {"shininess by 0.004", [](SceneDesign* d) { d->outsideMaterial.shininess += 0.004f; }, true},
      {"shininess by 0.01", [](SceneDesign* d) { d->outsideMaterial.shininess += 0.01f; }, false},
      {"cyan ink", [](SceneDesign* d) { d->outsideMaterial.cyan += 1.0f; }, false},
      {"transparency", [](SceneDesign* d) { d->transparency += 0.2f; }, false},
      {"board side", [](SceneDesign* d) { d->boardSide ^= 1; }, false},
      {"flute direction", [](SceneDesign* d) { d->fluteDirection = 2; }, false},
      {"glue colour", [](SceneDesign* d) { d->glueColour ^= 0xFF; }, false},
      {"flute period by 0.004", [](SceneDesign* d) { d->fluteLayers[0].period += 0.004f; }, true},
      {"flute height", [](SceneDesign* d) { d->fluteLayers[0].height += 0.5f; }, false},
      {"second flute layer", [](SceneDesign* d) { d->fluteLayers.push_back({3.5f, 1.2f}); }, false},
      {"board database", [](SceneDesign* d) { d->boardDatabaseName = "OTHER"; }, false},
      {"flute pitch, worked out when drawn", [](SceneDesign* d) { d->basePitch = 8.0f; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(b);
    EXPECT_EQ(designsMatch(&first, a, b), c.match);
    c.change(a);  // the same change on both: the same board again
    EXPECT_TRUE(designsMatch(&first, a, b));
  }
}

// Two cartons are the same design only with the same artwork: each face's
// print entries pair by pair from 0.99 (lines matching once the second
// carton is shifted onto the first, pictures with the same pixels) and the
// same board pictures.
TEST_F(SceneMerge, DesignsMatchOnlyWithTheSameArtworkAndBoardPictures) {
  ASSERT_NE(restoreFoldedDesigns(&first, &second, true, view.get(), engine::engineStatus()), nullptr);
  SceneDesign* a = scene()->designs;
  SceneDesign* b = a->nextDesign;
  ASSERT_TRUE(designsMatch(&first, a, b));
  // b's artwork lies where a's does once shifted by the sections' centres.
  const engine::BoundingBox& sa = a->section->box;
  const engine::BoundingBox& sb = b->section->box;
  const float dx = ((sa.xmin + sa.xmax) - (sb.xmin + sb.xmax)) / 2.0f;
  const float dy = ((sa.ymin + sa.ymax) - (sb.ymin + sb.ymax)) / 2.0f;
  const auto section = [](const char* name, int16_t number, engine::ItemTreeNode* parent) {
    return engine::defineSection(engine::newNamedSectionNode(name), name, number, parent);
  };
  const auto line = [&](engine::ItemTreeNode* into, int16_t number, float x0, float y0, float x1, float y1) {
    engine::LineItem* item = engine::makeLine({x0, y0}, {x1, y1});
    item->number = number;
    engine::insertItemInSection(&first, item, into, nullptr);
  };
  const auto picture = [&](engine::ItemTreeNode* into, int16_t number, std::vector<std::uint8_t> rgb) {
    auto* image = engine::newItemOf<engine::ImageItem>();
    image->pixels = std::make_shared<engine::ImagePixels>();
    image->pixels->width = 2;
    image->pixels->height = 1;
    image->pixels->bitsPerPixel = 24;
    image->pixels->bytesPerRow = 6;
    image->pixels->pixels = std::move(rgb);
    image->pixels->pixelsValid = true;
    image->number = number;
    engine::insertItemInSection(&first, image, into, nullptr);
  };
  Face* fa = a->faces;
  Face* fb = b->faces;
  engine::ItemTreeNode* pa = section("PRINT:F1", 29000, a->section);
  engine::ItemTreeNode* pb = section("PRINT:F1", 29000, b->section);
  fa->printSection = pa;
  EXPECT_FALSE(designsMatch(&first, a, b)) << "print artwork on one only";
  fb->printSection = pb;
  EXPECT_TRUE(designsMatch(&first, a, b)) << "both empty";
  line(pa, 100, 10, 10, 40, 10);
  line(pb, 100, 10 - dx, 10 - dy, 40 - dx, 10 - dy);
  EXPECT_TRUE(designsMatch(&first, a, b));
  line(pb, 200, 0, 0, 5, 5);
  EXPECT_FALSE(designsMatch(&first, a, b)) << "one entry more";
  line(pa, 200, dx, dy + 1, 5 + dx, 6 + dy);
  EXPECT_FALSE(designsMatch(&first, a, b)) << "the second line 1 away";

  // Pictures in image frames (class 992: the clip at 1.00, the picture at
  // 2.00), on fresh print sections.
  fa->printSection = section("PRINT:F9", 29100, a->section);
  fb->printSection = section("PRINT:F9", 29100, b->section);
  engine::ItemTreeNode* ia = section("I", 100, fa->printSection);
  engine::ItemTreeNode* ib = section("I", 100, fb->printSection);
  ia->record->sectionClass = 992;
  ib->record->sectionClass = 992;
  picture(ia, 200, {1, 2, 3, 4, 5, 6});
  picture(ib, 200, {1, 2, 3, 4, 5, 6});
  EXPECT_TRUE(designsMatch(&first, a, b)) << "the same picture";
  line(ia, 100, 0, 0, 1, 0);
  EXPECT_FALSE(designsMatch(&first, a, b)) << "a clip on one only";
  line(ib, 100, 0, 0, 1, 0);
  EXPECT_TRUE(designsMatch(&first, a, b));
  engine::asImage(engine::findItem(ib, 200))->pixels->pixels[5] = 7;
  EXPECT_FALSE(designsMatch(&first, a, b)) << "another picture";
  engine::asImage(engine::findItem(ib, 200))->pixels->pixels[5] = 6;
  ASSERT_TRUE(designsMatch(&first, a, b));

  // Board pictures.
  engine::ItemTreeNode* ba = section("BOARD", 29200, a->section);
  EXPECT_FALSE(designsMatch(&first, a, b)) << "a board section on one only";
  engine::ItemTreeNode* bb = section("BOARD", 29200, b->section);
  EXPECT_TRUE(designsMatch(&first, a, b));
  picture(ba, 200, {9, 9, 9, 9, 9, 9});
  EXPECT_FALSE(designsMatch(&first, a, b)) << "a board picture on one only";
  picture(bb, 200, {9, 9, 9, 9, 9, 8});
  EXPECT_FALSE(designsMatch(&first, a, b)) << "other board pixels";
  engine::asImage(engine::findItem(bb, 200))->pixels->pixels[5] = 9;
  EXPECT_TRUE(designsMatch(&first, a, b));
  fa->printSection = fb->printSection = nullptr;
}

// The front (60 x 80 around (130, 80)) in a scene box 85 wide and 65 deep
// fits better turned: |65 - 80| + |85 - 60| = 40 > |65 - 60| + |85 - 80| = 10.
// In a box 65 wide and 85 deep it stays as it is. Either way it is centred
// on the box and stands with its top on the box's floor.
TEST_F(SceneMerge, ADesignIsFittedIntoTheSceneBox) {
  SceneDesign* carton = scene()->designs;
  struct Case {
    float width, depth;
    bool turned;
  };
  for (const Case& c : {Case{85, 65, true}, Case{65, 85, false}}) {
    scene()->sceneBox.min = {1000, 2000, -10};
    scene()->sceneBox.max = {1000 + c.width, 2000 + c.depth, 50};
    placeDesignInSceneBox(&first, carton, carton->baseFace);
    Box3D base;
    faceBox3D(carton, carton->baseFace, &base);
    EXPECT_NEAR((base.min.x + base.max.x) / 2, 1000 + c.width / 2, 0.01) << c.width;
    EXPECT_NEAR((base.min.y + base.max.y) / 2, 2000 + c.depth / 2, 0.01) << c.width;
    EXPECT_NEAR(base.max.z, -10, 0.01) << c.width;
    EXPECT_NEAR(base.max.x - base.min.x, c.turned ? 80 : 60, 0.01) << c.width;
    EXPECT_NEAR(base.max.y - base.min.y, c.turned ? 60 : 80, 0.01) << c.width;
  }
}

TEST(MergeBox3D, WidensEachCoordinate) {
  Box3D into;
  mergeBox3D(Box3D{{1, 5, -2}, {3, 6, 0}}, &into);
  mergeBox3D(Box3D{{0, 7, -1}, {2, 9, 4}}, &into);
  EXPECT_EQ(into.min.x, 0);
  EXPECT_EQ(into.min.y, 5);
  EXPECT_EQ(into.min.z, -2);
  EXPECT_EQ(into.max.x, 3);
  EXPECT_EQ(into.max.y, 9);
  EXPECT_EQ(into.max.z, 4);
}

}  // namespace scene_merge_test
}  // namespace
}  // namespace fold
