// Snapshots and what they own: freeing gives every entry back once (the
// leak checker and, in the build that really frees, the address sanitizer
// watch), in the order the snapshot owns it: placements and fold states to
// their lists, removed designs with their sections, saved fold models with
// the sections of their faces, removed meshes with the mesh, added and
// changed meshes without it.
#include "fold/model/snapshot.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/geometry/item_list.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/animation.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace snapshot_test {

// A record that owns item lists cannot be copied: a copy would free them twice.
static_assert(!std::is_copy_constructible_v<JoinEntry> && !std::is_copy_assignable_v<JoinEntry>);

using testing::lines;
using testing::text;

// A section under the parent, or one standing alone (as saved copies do).
engine::ItemTreeNode* section(const char* name, int16_t number, engine::ItemTreeNode* parent = nullptr) {
  if (!parent) return engine::newNamedSectionNode(name);
  return engine::defineSection(engine::newNamedSectionNode(""), name, number, parent);
}

// A mesh of one triangle with normals and texture coordinates.
Mesh* triangle() {
  Mesh* mesh = newMesh();
  mesh->vertexCount = 3;
  mesh->polygonCount = 1;
  mesh->vertices = newArray<float>(9);
  mesh->normals = newArray<float>(9);
  mesh->texCoords = newArray<float>(6);
  mesh->indices = newArray<int32_t>(3);
  mesh->polygonStarts = newArray<int32_t>(2);
  for (int i = 0; i < 9; ++i) mesh->vertices[i] = float(i);
  for (int i = 0; i < 3; ++i) mesh->indices[i] = i;
  mesh->polygonStarts[1] = 3;
  mesh->normals[2] = 1.0f;
  return mesh;
}

TEST(Snapshots, FreeingOneWithPlacementsOnlyLeavesItZeroOnItsListAndThePlacementsOnTheirs) {
  StateSnapshot* snapshot = newSnapshot();
  DesignPlacement* first = newDesignPlacement();
  first->next = newDesignPlacement();
  DesignPlacement* second = first->next;
  snapshot->placements = first;
  snapshot->workspaceCount = 2;
  snapshot->frameTime = 40;
  StateSnapshot* kept = snapshot;
  freeSnapshot(&snapshot);
  EXPECT_EQ(snapshot, nullptr);
  if (recordsReallyFreed()) return;
  EXPECT_TRUE(snapshotFreeList().holds(kept));
  EXPECT_TRUE(placementFreeList().holds(first));
  EXPECT_TRUE(placementFreeList().holds(second));
  // Taken again, it comes back all zero.
  StateSnapshot* again = newSnapshot();
  EXPECT_EQ(again, kept);
  EXPECT_EQ(again->placements, nullptr);
  EXPECT_EQ(again->workspaceCount, 0);
  EXPECT_EQ(again->frameTime, 0);
  freeSnapshot(&again);
}

TEST(Snapshots, FreeingTheContentsGivesUpWhatTheSnapshotOwnsAndLeavesTheRest) {
  engine::ItemTreeNode* root = engine::newNamedSectionNode("");
  SolidModel* model = newSolidModel();
  model->meshes = triangle();  // added by the change: stays in the model
  model->meshes->nextMesh = triangle();
  Mesh* changed = model->meshes->nextMesh;

  StateSnapshot* snapshot = newSnapshot();
  snapshot->foldStates = newFoldState();
  snapshot->faceStates = newFaceState();
  snapshot->faceStates->next = newFaceState();
  // A removed design gives up its section with it.
  SceneDesign* removed = newDesign3D();
  removed->section = section("D2", 20, root);
  removed->faces = newFace();
  removed->folds = newFold();
  snapshot->removedDesigns = removed;
  // A saved fold model owns its faces' sections and its folds and mates.
  newSavedFoldModel(&snapshot->foldModels);
  SavedFoldModel* saved = snapshot->foldModels;
  saved->faces = newFace();
  saved->faces->outlineSection = section("OUTSIDE", 100);
  saved->faces->insideSection = section("INSIDE", 200);
  saved->faces->holes = testing::loopOfLines();
  saved->folds = newFold();
  saved->folds->lineItems = lines(1);
  saved->mates = newMate();
  saved->fileName = copyText("carton.ard");
  saved->faceNumbers = {1, 2};
  newSavedFoldModel(&snapshot->addedDesigns);
  snapshot->addedDesigns->design = removed;
  // Join entries own their groups, section and design.
  auto* join = newBlock<JoinEntry>();
  join->firstGroup = newArray<JoinGroupEntry>(2);
  join->secondGroup = newArray<JoinGroupEntry>(1);
  join->section = section("D", 1);
  join->savedDesign = newDesign3D();
  snapshot->joinEntries = join;
  // Meshes.
  snapshot->removedMeshes = newMeshEntry();
  snapshot->removedMeshes->mesh = triangle();  // no copy: the mesh is the snapshot's
  snapshot->addedMeshes = newMeshEntry();
  snapshot->addedMeshes->model = model;
  snapshot->addedMeshes->mesh = model->meshes;
  snapshot->changedMeshes = newMeshEntry();
  snapshot->changedMeshes->mesh = changed;
  snapshot->changedMeshes->copy = newMesh();
  copyMesh(*changed, true, snapshot->changedMeshes->copy);
  // Mates, dimensions, anchors, links, the scale and the workspaces.
  snapshot->mateStates = newMateState();
  snapshot->mateStates->savedMates = newMate();
  snapshot->mateStates->savedMates->items = lines(1);
  snapshot->mateStates->savedMates->nextInDesign = newMate();
  snapshot->dimensionChange = newDimensionChange();
  snapshot->dimensionChange->removed = newDimension3D();
  snapshot->dimensionChange->changed = newDimension3D();
  snapshot->dimensionChange->addedIds = lines(1);
  snapshot->anchorChanges = newBlock<AnchorChange>();
  snapshot->removedLinks = newDesignLink();
  snapshot->savedLinks = newDesignLink();
  snapshot->scaleRecord = newBlock<ScaleRecord>();
  snapshot->scaleRecord->models = newArray<SolidModel*>(1);
  snapshot->workspaceNames[0] = text("DESIGN1");
  snapshot->workspaceNames[5] = text("DESIGN6");
  snapshot->savedWorkspace = newBlock<SavedWorkspaceState>();
  SavedWorkspaceState* state = snapshot->savedWorkspace;
  state->name = text("D1");
  state->entryCount = 2;
  state->entries = newArray<SavedVariable>(2);
  state->entries[0].text = text("owned");
  state->entries[0].ownsText = 1;
  state->entries[1].text = text("the store's");
  engine::ChainedString storeText = state->entries[1].text;
  state->sections = section("SAVED", 5);

  freeSnapshotContents(snapshot);
  EXPECT_EQ(snapshot->removedDesigns, nullptr);
  EXPECT_EQ(snapshot->savedWorkspace, nullptr);
  EXPECT_EQ(snapshot->workspaceNames[5], nullptr);
  EXPECT_EQ(engine::findSectionNode(root, 20), nullptr);  // the removed design's section went with it
  // The model keeps its meshes with their contents.
  ASSERT_EQ(model->meshes->nextMesh, changed);
  EXPECT_EQ(changed->vertices[8], 8.0f);
  freeSnapshot(&snapshot);
  engine::freeString(&storeText);
  freeSolidModel(&model);
  EXPECT_EQ(model, nullptr);
  engine::freeItemTree(&root);
}

TEST(Snapshots, AListIsFreedSnapshotBySnapshotAndLookupsFindTheirEntries) {
  StateSnapshot* list = newSnapshot();
  list->next = newSnapshot();
  list->next->mateStates = newMateState();
  Mate* mate = newMate();
  list->next->mateStates->mate = mate;
  Fold* fold = newFold();
  list->foldStates = newFoldState();
  list->foldStates->fold = fold;
  EXPECT_EQ(findFoldState(list, fold), list->foldStates);
  EXPECT_EQ(findFoldState(list->next, fold), nullptr);
  EXPECT_EQ(findMateState(list->next, mate), list->next->mateStates);
  EXPECT_FALSE(hasStateEntries(nullptr));
  EXPECT_TRUE(hasStateEntries(list->next));
  freeSnapshotList(&list);
  EXPECT_EQ(list, nullptr);
  freeMate(&mate);
  freeFold(&fold);
}

TEST(Snapshots, AFaceStateExchangesCurveParametersAndAFaceWithoutThemStartsFlat) {
  DesignListPtr design(newDesign3D());
  Face* first = testing::appendNewFace(&design->faces);
  Face* second = testing::appendNewFace(&design->faces);
  second->displayNode = reinterpret_cast<FaceDisplayNode*>(second);
  FaceState* state = newFaceState();
  state->design = design.get();
  state->face = first;  // found again by its number
  state->faceNumber = 2;
  state->curveParams = {1.0f, 2.0f, 0.5f, 0.6f, 0.7f};
  exchangeFaceState(state);
  EXPECT_EQ(first->curveParams, nullptr);
  ASSERT_NE(second->curveParams, nullptr);
  EXPECT_EQ(second->curveParams->part2End, 2.0f);
  EXPECT_EQ(second->curveParams->part3Angle, 0.7f);
  EXPECT_EQ(second->displayNode, nullptr);
  const CurveParams flat{0.0f, 0.0f, 3.1415927f, 3.1415927f, 3.1415927f};
  for (auto [held, expected] : {std::pair{state->curveParams.part1End, flat.part1End},
                                std::pair{state->curveParams.part1Angle, flat.part1Angle},
                                std::pair{state->curveParams.part3Angle, flat.part3Angle}})
    EXPECT_EQ(held, expected);
  // A design-level entry holds the hardware angles.
  FaceState* hardware = newFaceState();
  hardware->design = design.get();
  hardware->curveParams.part3Angle = 90.0f;
  design->hardwareAngles = {10.0f, 20.0f, 30.0f};
  exchangeFaceState(hardware);
  EXPECT_EQ(design->hardwareAngles[2], 90.0f);
  EXPECT_EQ(hardware->curveParams.part1Angle, 10.0f);
  state->next = hardware;
  freeFaceStateList(state);
}

TEST(Animations, FreeingOneFreesTheFramesOfBothLists) {
  Animation* animation = newAnimation();
  setAnimationName(animation, "open the lid");
  EXPECT_STREQ(animation->name.data(), "open the lid");
  animation->toPlay = newSnapshot();
  animation->toPlay->next = newSnapshot();
  animation->toPlay->next->placements = newDesignPlacement();
  animation->played = newSnapshot();
  animation->buffer = allocateBuffer(32);
  StateSnapshot* frames[] = {animation->toPlay, animation->toPlay->next, animation->played};
  Animation* kept = animation;
  freeAnimation(&animation);
  EXPECT_EQ(animation, nullptr);
  if (recordsReallyFreed()) return;
  EXPECT_TRUE(animationFreeList().holds(kept));
  for (StateSnapshot* frame : frames) EXPECT_TRUE(snapshotFreeList().holds(frame));
}

TEST(SolidModels, ANewSceneModelGoesAtTheEndOfTheListAndFreeingTakesEverythingItOwns) {
  // The scene's list is reached through a workspace in undo_steps_test; here
  // the model on its own.
  SolidModel* model = newSolidModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->kind, 0);
  EXPECT_EQ(model->meshes, nullptr);
  model->parts = newModelPart();
  model->parts->items = lines(2);
  model->parts->next = newModelPart();
  model->materials = newModelMaterial();
  model->materials->next = newModelMaterial();
  model->buffer1 = allocateBuffer(16);
  model->buffer2 = allocateBuffer(8);
  model->extraBuffer = allocateBuffer(4);
  model->meshes = triangle();
  model->meshes->nextMesh = triangle();
  model->modelFile = copyText("handle.xmd");
  model->partName = copyText("grip");
  model->fileName = copyText("handle");
  model->nextModel = newSolidModel();
  freeSolidModelList(&model);
  EXPECT_EQ(model, nullptr);
}

TEST(SolidModels, ACopiedMeshHasArraysOfItsOwnAndNormalsOnlyWhenAsked) {
  Mesh* source = triangle();
  source->active = 0;
  source->material.colours.baseColour = 0x123456;
  Mesh* bare = newMesh();
  EXPECT_EQ(bare->active, 1);
  copyMesh(*source, false, bare);
  EXPECT_EQ(bare->normals, nullptr);
  ASSERT_NE(bare->vertices, nullptr);
  EXPECT_NE(bare->vertices, source->vertices);
  EXPECT_EQ(bare->vertices[7], 7.0f);
  EXPECT_NE(bare->texCoords, nullptr);
  EXPECT_EQ(bare->indexCount(), 3);
  EXPECT_EQ(bare->active, 0);
  EXPECT_EQ(bare->material.colours.baseColour, 0x123456u);
  Mesh* full = newMesh();
  copyMesh(*source, true, full);
  ASSERT_NE(full->normals, nullptr);
  EXPECT_NE(full->normals, source->normals);
  EXPECT_EQ(full->normals[2], 1.0f);
  // Copying again replaces the target's arrays.
  copyMesh(*source, false, full);
  EXPECT_EQ(full->normals, nullptr);
  Mesh* released = bare;
  freeMesh(&bare);
  EXPECT_EQ(bare, nullptr);
  if (!recordsReallyFreed()) {
    EXPECT_TRUE(meshFreeList().holds(released));
  }
  for (Mesh** m : {&full, &source}) freeMesh(m);
}

}  // namespace snapshot_test
}  // namespace
}  // namespace fold
