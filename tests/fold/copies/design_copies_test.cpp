// Copies of scene designs: a copy shares its master's outlines and display
// nodes (one reference each) and is released once; groups are renumbered
// for the copies; copies stand in a grid; solid models are copied under a
// free name and recounted.
#include "fold/copies/design_copies.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/context/scene3d.h"
#include "engine/geometry/item_list.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/mesh/face_display.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/display_node.h"
#include "fold/model/fold_group.h"
#include "fold/model/gusset_record.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "fold/state/design_removal.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/outline_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace design_copies_test {

// Stand-ins for the faces' outline sections, by which a copy's face finds
// its source face: only their addresses are compared.
int sectionTags[3];

class DesignCopies : public testing::SceneFixture {
 protected:
  SolidModel* namedModel(const char* name) {
    SolidModel* model = newSceneModel(ws());
    model->modelFile = copyText(name);
    return model;
  }
  static void tagSections(SceneDesign* design) {
    int tag = 0;
    for (Face* f = design->faces; f; f = f->nextFace)
      f->outlineSection = reinterpret_cast<engine::ItemTreeNode*>(&sectionTags[tag++]);
  }
  void select(SceneDesign* design) {
    FoldSelectionEntry* entry = newSelectionEntry();
    entry->design = design;
    FoldSelectionEntry** slot = &scene().selectedDesigns;
    while (*slot) slot = &(*slot)->nextGroup;
    *slot = entry;
  }
};

TEST_F(DesignCopies, CopySharesTheModelOfItsMasterAndIsFreedOnce) {
  SceneDesign* source = addDesign(3);
  foldAt(source, 2)->angle = 1.5f;
  source->faces->nextFace->frame.translation = {0, 0, 4};
  FoldGroup* group = newFoldGroup();
  group->kind = 2;
  group->folds[0] = foldAt(source, 1);
  group->faces[1] = source->faces->nextFace->nextFace;
  source->foldGroups = group;
  tagSections(source);
  const int64_t nodesBefore = faceDisplayNodeFreeList().inUse();
  for (Face* f = source->faces; f; f = f->nextFace) getFaceDisplayNode(scene().designs, source, f, FaceNodeOptions{});

  SceneDesign* copy = copySceneDesign(ws(), source, 0);
  SceneDesign* second = copySceneDesign(ws(), copy, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(scene().designCount, 3);
  for (SceneDesign* c : {copy, second}) {
    EXPECT_EQ(c->masterDesign, source);
    EXPECT_EQ(c->masterNumber, 1);
    Face* theirs = source->faces;
    for (Face* own = c->faces; own || theirs; own = own->nextFace, theirs = theirs->nextFace) {
      ASSERT_TRUE(own && theirs);
      EXPECT_NE(own, theirs);
      EXPECT_EQ(own->outline, theirs->outline);
      EXPECT_EQ(own->displayNode, theirs->displayNode);
      EXPECT_EQ(own->frame.translation.z, theirs->frame.translation.z);
    }
    EXPECT_EQ(foldAt(c, 2)->angle, 1.5f);
    EXPECT_EQ(foldAt(c, 2)->face1, c->faces->nextFace);
    ASSERT_NE(c->foldGroups, nullptr);
    EXPECT_EQ(c->foldGroups->folds[0], foldAt(c, 1));
    EXPECT_EQ(c->foldGroups->faces[1], c->faces->nextFace->nextFace);
  }
  EXPECT_EQ(source->faces->displayNode->referenceCount, 3);
  // Releasing the scene frees every face node once (the really-freeing run
  // sees a second free of a shared outline or node).
  engine::freeScene3D(&workspace->scene3d);
  EXPECT_EQ(faceDisplayNodeFreeList().inUse(), nodesBefore);
}

// A copy takes mates of its own on its own faces: a pair of partners
// within the design stays a pair among the copy's mates, a mate partnered
// to another design starts open; the closure records point at the copy's
// faces, folds and mates, never at the source's.
TEST_F(DesignCopies, CopyTakesItsOwnMatesAndClosureRecords) {
  SceneDesign* source = addDesign(3);
  SceneDesign* other = addDesign(1);
  tagSections(source);
  Face* face2 = source->faces->nextFace;
  Face* face3 = face2->nextFace;
  auto mateOn = [](SceneDesign* design, Face* face, const char* name) {
    Mate* m = newMate();
    setMateName(m, name);
    m->design = design;
    m->face = face;
    appendMate(design, m);
    addMateToFace(face, m);
    return m;
  };
  Mate* a = mateOn(source, face2, "Glue1");
  Mate* b = mateOn(source, face3, "Glue1");
  Mate* out = mateOn(source, face3, "Glue2");
  Mate* there = mateOn(other, other->faces, "Glue2");
  a->partner = b;
  b->partner = a;
  a->partnerSlots[0] = b;
  a->state = b->state = 1;
  out->partner = there;
  out->otherDesign = other;
  out->state = 1;
  out->stackMates = {out, there};  // a board stacked on the other design
  out->stackSplit = 1;
  out->stackCount = 2;
  FoldGroup* group = newFoldGroup();
  group->kind = 4;
  group->folds[0] = foldAt(source, 2);
  group->linkedDesign = source;
  source->foldGroups = group;
  a->foldGroupLinks[0] = group;
  source->closureAnalysis = newClosureAnalysis();
  source->closureAnalysis->panels[0] = face3;
  source->closureAnalysis->flaps[1].fold = foldAt(source, 1);
  source->closureAnalysis->baseMates[0] = b;
  source->closureAnalysis->erected = 1;
  source->closureData = newBlock<ClosureData>();
  source->closureData->elements[11] = face2;
  source->closureData->elements[21] = foldAt(source, 2);
  source->closureData->qgluemate = a;
  source->gusset = newBlock<GussetRecord>();
  source->gusset->closureFaces = {nullptr, face3, nullptr, face2};
  source->gusset->mates[1] = b;
  source->gusset->mainFold = foldAt(source, 2);
  source->gusset->styleFlags = kGussetErected;

  SceneDesign* copy = copySceneDesign(ws(), source, 0);
  ASSERT_NE(copy, nullptr);
  Face* copy2 = copy->faces->nextFace;
  Face* copy3 = copy2->nextFace;
  Mate* ca = copy->mates;
  ASSERT_NE(ca, nullptr);
  Mate* cb = ca->nextInDesign;
  ASSERT_NE(cb, nullptr);
  Mate* cout = cb->nextInDesign;
  ASSERT_NE(cout, nullptr);
  EXPECT_EQ(cout->nextInDesign, nullptr);
  EXPECT_EQ(ca->design, copy);
  EXPECT_EQ(ca->face, copy2);
  EXPECT_EQ(cb->face, copy3);
  EXPECT_EQ(ca->partner, cb);
  EXPECT_EQ(cb->partner, ca);
  EXPECT_EQ(ca->partnerSlots[0], cb);
  EXPECT_EQ(ca->state, 1);
  EXPECT_EQ(cout->partner, nullptr);
  EXPECT_EQ(cout->otherDesign, nullptr);
  EXPECT_EQ(cout->state, 0);
  EXPECT_EQ(cout->stackCount, 0);  // nor the boards stacked on it
  EXPECT_EQ(cout->stackMates[1], nullptr);
  EXPECT_EQ(there->partner, nullptr);  // the other design's mate is not touched
  // The copy's faces list the copy's mates; the source's keep their own.
  EXPECT_EQ(copy2->mates, ca);
  EXPECT_EQ(copy3->mates, cb);
  EXPECT_EQ(cb->nextInFace, cout);
  EXPECT_EQ(face2->mates, a);
  ASSERT_NE(copy->foldGroups, nullptr);
  EXPECT_EQ(copy->foldGroups->linkedDesign, copy);
  EXPECT_EQ(ca->foldGroupLinks[0], copy->foldGroups);

  ASSERT_NE(copy->closureAnalysis, nullptr);
  EXPECT_EQ(copy->closureAnalysis->panels[0], copy3);
  EXPECT_EQ(copy->closureAnalysis->flaps[1].fold, foldAt(copy, 1));
  EXPECT_EQ(copy->closureAnalysis->baseMates[0], cb);
  EXPECT_EQ(copy->closureAnalysis->erected, 1);
  ASSERT_NE(copy->closureData, nullptr);
  EXPECT_NE(copy->closureData, source->closureData);
  EXPECT_EQ(copy->closureData->elements[11], copy2);
  EXPECT_EQ(copy->closureData->elements[21], foldAt(copy, 2));
  EXPECT_EQ(copy->closureData->qgluemate, ca);
  EXPECT_EQ(source->closureData->qgluemate, a);
  ASSERT_NE(copy->gusset, nullptr);
  EXPECT_NE(copy->gusset, source->gusset);
  EXPECT_EQ(copy->gusset->closureFaces, (std::array<Face*, 4>{nullptr, copy3, nullptr, copy2}));
  EXPECT_EQ(copy->gusset->mates[0], nullptr);
  EXPECT_EQ(copy->gusset->mates[1], cb);
  EXPECT_EQ(copy->gusset->mainFold, foldAt(copy, 2));
  EXPECT_EQ(copy->gusset->styleFlags, kGussetErected);
  EXPECT_EQ(source->gusset->closureFaces[1], face3);
  // Mates on the closure faces, of a design with a record, are on them.
  EXPECT_TRUE(isGussetClosureFace(cout));
  EXPECT_TRUE(isGussetClosureFace(a));
  EXPECT_FALSE(isGussetClosureFace(there));
  source->gusset->closureFaces = {};
  EXPECT_FALSE(isGussetClosureFace(a));
}

// A group of a master and two copies split by selection: the selected copy
// becomes a master of its own, with its own section items, outlines and
// hole loops; the unselected copy stays with the old master; every loop is
// freed once.
TEST_F(DesignCopies, SplittingAGroupGivesTheSelectedSideItsOwnMaster) {
  ASSERT_TRUE(initFoldSectionTree(ws(), true));
  SceneDesign* design = addDesign(1);
  engine::ItemTreeNode* d1 = childNamed(scene().sceneSection, "D1");
  ASSERT_NE(d1, nullptr);
  auto section = [](const char* name, int16_t number, engine::ItemTreeNode* parent) {
    return engine::defineSection(engine::newNamedSectionNode(""), name, number, parent);
  };
  engine::ItemTreeNode* outside = section("OUTSIDE", 100, section("FACE1", 10, d1));
  int16_t n = 101;
  for (engine::Item* item = testing::polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}}); item;) {
    engine::Item* next = item->next;
    item->next = nullptr;
    item->number = n++;
    engine::insertItemInSection(ws(), item, outside, nullptr);
    item = next;
  }
  engine::ItemTreeNode* inside = section("INSIDE", 200, childNamed(d1, "FACE1"));
  engine::LineItem* mark = engine::makeLine({1, 2}, {3, 2});
  mark->number = 100;
  engine::insertItemInSection(ws(), mark, inside, nullptr);
  bindFaceSections(ws(), design);
  engine::Loop* hole = engine::newLoop();
  hole->items = testing::polyline({{1, 1}, {2, 1}, {2, 2}});
  design->faces->holes = hole;
  SceneDesign* stays = copySceneDesign(ws(), design, 0);
  SceneDesign* goes = copySceneDesign(ws(), design, 0);
  SceneDesign* follows = copySceneDesign(ws(), design, 0);
  ASSERT_NE(follows, nullptr);
  EXPECT_EQ(goes->faces->holes, hole);
  select(goes);
  select(follows);

  EXPECT_EQ(splitCopyGroup(ws(), goes), goes);
  EXPECT_EQ(goes->masterDesign, goes);
  EXPECT_EQ(goes->masterNumber, 3);
  EXPECT_EQ(stays->masterDesign, design);
  EXPECT_EQ(stays->faces->outline, design->faces->outline);
  EXPECT_EQ(stays->faces->holes, hole);
  // The new master's face lives in its own "D3" section.
  engine::ItemTreeNode* d3 = childNamed(scene().sceneSection, "D3");
  ASSERT_NE(d3, nullptr);
  EXPECT_EQ(goes->faces->faceSection, childNamed(d3, "FACE1"));
  ASSERT_NE(goes->faces->outline, nullptr);
  EXPECT_NE(goes->faces->outline, design->faces->outline);
  EXPECT_EQ(engine::countItems(goes->faces->outline), 4);
  ASSERT_NE(goes->faces->holes, nullptr);
  EXPECT_NE(goes->faces->holes, hole);
  EXPECT_EQ(engine::countItems(goes->faces->holes->items), 3);
  // The other selected copy goes with it and shares its geometry.
  EXPECT_EQ(follows->masterDesign, goes);
  EXPECT_EQ(follows->faces->outline, goes->faces->outline);
  EXPECT_EQ(follows->faces->holes, goes->faces->holes);
  EXPECT_NE(goes->faces->insideItems, follows->faces->insideItems);
}

// Removing a master hands its geometry to a copy: the copy's faces keep
// the hole loops, and each loop is freed once.
TEST_F(DesignCopies, ARemovedMasterLeavesItsHoleLoopsToItsHeir) {
  ASSERT_TRUE(initFoldSectionTree(ws(), true));
  SceneDesign* design = addDesign(1);
  engine::ItemTreeNode* d1 = childNamed(scene().sceneSection, "D1");
  engine::ItemTreeNode* face = engine::defineSection(engine::newNamedSectionNode(""), "FACE1", 10, d1);
  engine::ItemTreeNode* outside = engine::defineSection(engine::newNamedSectionNode(""), "OUTSIDE", 100, face);
  engine::LineItem* edge = engine::makeLine({0, 0}, {4, 0});
  edge->number = 101;
  engine::insertItemInSection(ws(), edge, outside, nullptr);
  bindFaceSections(ws(), design);
  engine::Loop* hole = engine::newLoop();
  hole->items = testing::polyline({{1, 1}, {2, 1}, {2, 2}});
  design->faces->holes = hole;
  SceneDesign* heir = copySceneDesign(ws(), design, 0);
  ASSERT_NE(heir, nullptr);
  select(design);
  EXPECT_EQ(deleteSceneDesigns(ws(), nullptr, false, kFreeDesignSection, kDetachRemoved), 1);
  ASSERT_EQ(scene().designs, heir);
  EXPECT_EQ(heir->masterDesign, heir);
  ASSERT_EQ(heir->faces->holes, hole);
  EXPECT_EQ(engine::countItems(hole->items), 3);  // still there: the sanitizer sees a freed loop
}

TEST_F(DesignCopies, SplittingNeedsAMemberWithItems) {
  SceneDesign* design = addDesign(1);
  copySceneDesign(ws(), design, 0);
  EXPECT_EQ(splitCopyGroup(ws(), design), nullptr);
  EXPECT_EQ(splitCopyGroup(ws(), nullptr), nullptr);
}

TEST_F(DesignCopies, ReleasingImagesDropsEachReferenceOnce) {
  SceneDesign* source = addDesign(2);
  tagSections(source);
  const int64_t nodesBefore = faceDisplayNodeFreeList().inUse();
  for (Face* f = source->faces; f; f = f->nextFace) getFaceDisplayNode(scene().designs, source, f, FaceNodeOptions{});
  SceneDesign* copy = copySceneDesign(ws(), source, 0);
  source->faces->printImage = testing::picture();
  source->faceImage = testing::picture();
  releaseDesignImages(ws(), copy);
  EXPECT_EQ(copy->faces->displayNode, nullptr);
  EXPECT_EQ(source->faces->displayNode->referenceCount, 1);
  releaseSceneImages(ws());
  EXPECT_EQ(source->faces->printImage, nullptr);
  EXPECT_EQ(source->faceImage, nullptr);
  EXPECT_EQ(source->faces->displayNode, nullptr);
  EXPECT_EQ(faceDisplayNodeFreeList().inUse(), nodesBefore);
}

TEST_F(DesignCopies, LocalGroupsNamingOtherRecordsAreNotCopied) {
  SceneDesign* source = addDesign(2);
  SceneDesign* other = addDesign(2);
  for (int32_t kind : {7, 3}) {
    FoldGroup* group = newFoldGroup();
    group->kind = kind;
    group->folds[0] = foldAt(other, 1);
    group->next = source->foldGroups;
    source->foldGroups = group;
  }
  SceneDesign* copy = copySceneDesign(ws(), source, 0);
  ASSERT_NE(copy->foldGroups, nullptr);
  EXPECT_EQ(copy->foldGroups->kind, 3);
  EXPECT_EQ(copy->foldGroups->folds[0], foldAt(other, 1));
  EXPECT_EQ(copy->foldGroups->next, nullptr);
}

TEST_F(DesignCopies, SelectedDesignsAreCopiedMovedAndTheirGroupsRenumbered) {
  std::vector<SceneDesign*> designs;
  for (int i = 0; i < 10; ++i) designs.push_back(addDesign(2));
  DesignGroup* group = newDesignGroup();
  group->firstDesign = 3;
  group->lastDesign = 5;
  group->mark = 1;
  scene().designGroups = group;
  select(designs[2]);
  select(designs[4]);
  SceneDesign* first = copySelectedDesigns(ws(), 0, 0, 10, nullptr, true, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(countSceneDesigns(&scene()), 12);
  EXPECT_EQ(first->masterDesign, designs[2]);
  EXPECT_EQ(first->faces->frame.translation.z, 10.0f);
  ASSERT_NE(scene().designGroups, group);
  EXPECT_EQ(scene().designGroups->firstDesign, 11);
  EXPECT_EQ(scene().designGroups->lastDesign, 12);
  EXPECT_EQ(scene().designGroups->mark, 1);
  EXPECT_EQ(scene().designGroups->next, group);
}

TEST_F(DesignCopies, GridColumnsAndPlaces) {
  EXPECT_EQ(gridColumns(3, 100, 50), 2);  // gap 9: (int)(sqrt(3 * 109 * 59) / 109 + 0.9)
  EXPECT_EQ(gridColumns(1, 100, 50), 1);
  EXPECT_EQ(gridColumns(10, 1, 100), 10);  // at most one column per copy
  // A design 2 wide along x, 1 deep and 1 high: its second face stands up.
  SceneDesign* design = addDesign(2);
  tagSections(design);
  Face* upright = design->faces->nextFace;
  upright->frame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  GridEntry entry{design, 0, 3, 0};
  SceneDesign* first = layoutCopiesInGrid(ws(), nullptr, false, nullptr, &entry, 1);
  ASSERT_NE(first, nullptr);
  // Gap max(2, 1) x 0.09 = 0.18: two columns 2.18 apart, a row 1.18 up.
  const float expected[][2] = {{0, 0}, {2.18f, 0}, {0, 1.18f}};
  int j = 0;
  for (SceneDesign* c = first; c; c = c->nextDesign, ++j) {
    ASSERT_LT(j, 3);
    EXPECT_NEAR(c->faces->frame.translation.x, expected[j][0], testkit::kRoundingTolerance) << j;
    EXPECT_NEAR(c->faces->frame.translation.z, expected[j][1], testkit::kRoundingTolerance) << j;
    EXPECT_EQ(c->gridTag, 251);
  }
  EXPECT_EQ(j, 3);
  EXPECT_EQ(design->gridTag, 0);
}

TEST_F(DesignCopies, AddedGroupsStandBesideThoseBefore) {
  // Every design is two unit faces along x: its box 0..2 by 0..1. From the
  // default camera the next group stands 5 % of the depth in front of the
  // box before it: 1.1 further down y for each group.
  SceneDesign* old = addDesign(2);
  std::vector<SceneDesign*> added;
  for (int16_t tag : {3, 2, 2, 3}) {
    SceneDesign* d = addDesign(2);
    d->sourceDesign = d;
    d->gridTag = tag;
    added.push_back(d);
  }
  // The last one is mated to the design already there: it stays.
  Mate* mate = newMate();
  mate->partnerDesign = old;
  added[3]->mates = mate;
  arrangeDesignGroups(ws(), nullptr, added[0]);
  const float expected[] = {-2.2f, -1.1f, -1.1f, 0.0f};
  for (size_t i = 0; i < added.size(); ++i)
    EXPECT_NEAR(added[i]->faces->frame.translation.y, expected[i], testkit::kRoundingTolerance) << i;
  EXPECT_EQ(old->faces->frame.translation.y, 0.0f);
}

TEST_F(DesignCopies, FirstGroupStandsAtTheOriginWithoutOthers) {
  SceneDesign* d = addDesign(2);
  d->sourceDesign = d;
  d->gridTag = 2;
  arrangeDesignGroups(ws(), nullptr, d);
  // Its anchor (1, 1.05, 0) moves onto the origin.
  EXPECT_NEAR(d->faces->frame.translation.x, -1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(d->faces->frame.translation.y, -1.05f, testkit::kRoundingTolerance);
  arrangeDesignGroups(ws(), nullptr, nullptr);
}

TEST_F(DesignCopies, ModelCopiesTakeTheFirstFreeName) {
  struct Case {
    const char* name;
    const char* base;
  };
  for (const Case& c : {Case{"Lid (3)", "Lid"}, Case{"(2)", "(2)"}, Case{"  Tray  ", "Tray"}, Case{"Lid (a)", "Lid (a)"},
                        Case{"Lid(4)", "Lid"}})
    EXPECT_EQ(modelBaseName(c.name), c.base) << c.name;

  SceneDesign* design = addDesign(1);
  design->solidModel = namedModel("Lid (3)");
  namedModel("Lid (1)");
  SolidModel* copy = makeModelCopy(ws(), design, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->modelFile, "Lid (2)");
  EXPECT_EQ(copy->useCount, 1);
  SolidModel* loose = makeModelCopy(ws(), design, false);
  EXPECT_STREQ(loose->modelFile, "Lid");
  freeSolidModel(&loose);
}

TEST_F(DesignCopies, SolidModelCopyHasItsOwnMeshes) {
  SceneDesign* design = addDesign(1);
  design->solidModel = namedModel("Clip");
  Mesh* mesh = newMesh();
  mesh->vertexCount = 2;
  mesh->vertices = newArray<float>(6);
  mesh->vertices[3] = 7.0f;
  design->solidModel->meshes = mesh;
  select(design);
  scene().selectedDesigns->mesh = mesh;
  SolidModel* copy = copySolidModel(ws(), design, true);
  ASSERT_NE(copy->meshes, nullptr);
  EXPECT_NE(copy->meshes, mesh);
  EXPECT_NE(copy->meshes->vertices, mesh->vertices);
  EXPECT_EQ(copy->meshes->vertices[3], 7.0f);
  EXPECT_EQ(scene().selectedDesigns->mesh, copy->meshes);
  EXPECT_EQ(copy->useCount, 0);
}

TEST_F(DesignCopies, ModelsWithoutUsersMoveToTheEnd) {
  SolidModel* a = namedModel("A");
  SolidModel* b = namedModel("B");
  SolidModel* c = namedModel("C");
  SolidModel* d = namedModel("D");
  for (SolidModel* m : {c, c, a}) addDesign(1)->solidModel = m;
  recountModelUsage(ws());
  std::vector<SolidModel*> order;
  for (SolidModel* m = scene().models; m; m = m->nextModel) order.push_back(m);
  EXPECT_EQ(order, (std::vector<SolidModel*>{a, c, b, d}));
  EXPECT_EQ(a->useCount, 1);
  EXPECT_EQ(c->useCount, 2);
  EXPECT_EQ(b->useCount, 0);
}

TEST(RecodeImageAsJpeg, APngPictureIsStoredAgainAsJpeg) {
  const uint8_t rgb[12] = {200, 10, 10, 10, 200, 10, 10, 10, 200, 90, 90, 90};
  engine::ImageItem* image = engine::wrapRgbPixels(2, 2, rgb);
  ASSERT_NE(image, nullptr);
  image->pixels->storedKind = 2;
  ASSERT_TRUE(engine::ensureStoredImageData(*image, 80));
  ASSERT_GE(image->pixels->storedData.size(), 4u);
  EXPECT_EQ(image->pixels->storedData[1], 'P');  // the PNG signature
  EXPECT_TRUE(recodeImageAsJpeg(image, engine::storedJpegQuality()));
  EXPECT_EQ(image->pixels->storedKind, 3);
  ASSERT_GE(image->pixels->storedData.size(), 2u);
  EXPECT_EQ(image->pixels->storedData[0], 0xFF);  // the JPEG start of image
  EXPECT_EQ(image->pixels->storedData[1], 0xD8);
  EXPECT_EQ(image->pixels->storedSize, static_cast<int32_t>(image->pixels->storedData.size()));
  // Stored bytes of no picture that decodes stay as they are.
  image->pixels->storedKind = 2;
  image->pixels->storedData = {1, 2, 3};
  image->pixels->storedSize = 3;
  image->pixels->pixelsValid = false;
  image->pixels->pixels.clear();
  EXPECT_FALSE(recodeImageAsJpeg(image, engine::storedJpegQuality()));
  EXPECT_EQ(image->pixels->storedKind, 2);
  EXPECT_EQ(image->pixels->storedData.size(), 3u);
  engine::freeImageItemAndData(image);
}

}  // namespace design_copies_test
}  // namespace
}  // namespace fold
