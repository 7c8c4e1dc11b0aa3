// Applying snapshots of the 3D scene: undo and redo of a fold step, every
// kind of entry exchanged so that applying a snapshot twice changes nothing,
// animation frames, placements, the saved 2D workspace state, and the answer
// when there is nothing to apply.
#include "fold/history/apply_snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/context/scene3d.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/animation.h"
#include "fold/model/mate.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_angles.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/mate_recording.h"
#include "fold/undo/undo_steps.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace apply_snapshot_test {

using testing::countSnapshots;

// Checks applySnapshot by comparing the scene before and after. The fixture builds two designs;
// step() records a change as an undo step, and look() flattens the visible state into a SceneLook
// that can be compared with ==. Applying a snapshot swaps its stored values with the scene's, so
// one StateSnapshot travels between the undo and redo lists and holds whichever values are not in
// the scene. The tests therefore check both sides: the scene's look, and what the snapshot and the
// lists hold afterwards.
constexpr float kPi = 3.1415927f;

// What a user can see of the scene, to compare before and after.
struct SceneLook {
  // Compared by address and in list order, so a record that was replaced by an equal copy, or put
  // back at another place in its list, counts as a difference.
  std::vector<const void*> records;
  // Compared exactly, without tolerance: undo and redo must hand back the stored floats
  // themselves, not recomputed ones.
  std::vector<float> values;
  bool operator==(const SceneLook&) const = default;
};
// GoogleTest finds this by argument-dependent lookup when a comparison fails. Records are only
// counted, as their addresses would tell a reader little.
void PrintTo(const SceneLook& look, std::ostream* out) {
  *out << look.records.size() << " records, values";
  for (float v : look.values) *out << ' ' << v;
}

class ApplySnapshot : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(3);
    other = addDesign(2);
    // Overwrites the translation of each face while the design's own frame stays as it was; look()
    // reads both.
    for (Face* face = other->faces; face; face = face->nextFace) face->frame.translation = {0.0f, 5.0f, 0.0f};
  }

  // Only what is read here can make a test fail, so a new kind of snapshot entry needs its field
  // added here too. Lists are flattened without separators; an added or missing entry shows as a
  // different length or a shifted value.
  SceneLook look() {
    SceneLook l;
    for (SceneDesign* d = scene().designs; d; d = d->nextDesign) {
      l.records.push_back(d);
      l.records.push_back(d->baseFace);
      l.values.push_back(d->state[kStateHidden]);
      for (Fold* f = d->folds; f; f = f->nextFold)
        l.values.insert(l.values.end(), {f->angle, f->layerOffset, f->layerDepth});
      for (Face* face = d->faces; face; face = face->nextFace) {
        for (int i = 0; i < 12; ++i) l.values.push_back(engine::frameValue(face->frame, i));
        // Faces without curve parameters add nothing, so merely creating them would change the
        // look. The "face curve" kind creates them in prepare for that reason.
        if (face->curveParams) l.values.insert(l.values.end(), {face->curveParams->part1End, face->curveParams->part1Angle});
      }
      for (Mate* m = d->mates; m; m = m->nextInDesign) l.records.push_back(m);
      for (int i = 0; i < 12; ++i) l.values.push_back(engine::frameValue(d->frame, i));
    }
    // Links and dimensions are compared by their numbers, not by address, so undo and redo may
    // recreate these records.
    for (DesignLink* link = scene().designLinks; link; link = link->next)
      l.values.insert(l.values.end(), {float(link->firstDesign), float(link->secondDesign)});
    for (Dimension3D* dim = scene().dimensions; dim; dim = dim->next)
      l.values.insert(l.values.end(), {float(dim->number), dim->offset});
    for (FaceAnchor* list : scene().faceAnchors)
      for (FaceAnchor* a = list; a; a = a->next) l.records.push_back(a);
    for (SolidModel* model = scene().models; model; model = model->nextModel)
      for (Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
        l.records.push_back(mesh);
        // The first vertex's x stands for the whole mesh, and -1 marks a mesh without vertices. A
        // change to other vertices or to the normals goes unseen.
        l.values.push_back(mesh->vertices ? mesh->vertices[0] : -1.0f);
      }
    return l;
  }

  // A step made by `change` while the step records, ended.
  StateSnapshot* step(const std::function<void(StateSnapshot*)>& change) {
    // The scene's lists keep the step; the returned pointer is for looking into it and stays
    // usable while the step moves between undo and redo.
    StateSnapshot* s = beginUndoStep(&scene(), kUndoRecording);
    change(s);
    trimUndoSnapshots(ws());
    return s;
  }

  static Mesh* triangleMesh(float x) {
    Mesh* mesh = newMesh();
    // Three vertices of three coordinates make the nine floats. Only the first x is set, the one
    // value look() reads.
    mesh->vertexCount = 3;
    mesh->vertices = newArray<float>(9);
    mesh->normals = newArray<float>(9);
    mesh->vertices[0] = x;
    return mesh;
  }

  SolidModel* modelWithMesh() {
    SolidModel* model = newSceneModel(ws());
    model->meshes = triangleMesh(1.0f);
    return model;
  }

  SceneDesign* design = nullptr;
  SceneDesign* other = nullptr;
};

TEST_F(ApplySnapshot, UndoThenRedoOfAFoldStepGivesTheAnglesEntriesAndListsBack) {
  Fold* first = design->folds;
  Fold* second = first->nextFold;
  StateSnapshot* s = step([&](StateSnapshot*) {
    setFoldAngle(ws(), design, first, kPi / 2, false);
    setFoldAngle(ws(), design, second, 2.0f, false);
    setFoldAngle(ws(), design, first, 1.0f, false);  // recorded once, from before the first change
  });
  // The step already holds offset 0 for this fold. Undo swaps the whole fold state, so 0.5 moves
  // into the step, and redo brings it back along with the angle 2.0.
  second->layerOffset = 0.5f;  // set beside the step, kept as the value after it
  const SceneLook folded = look();

  EXPECT_EQ(applySnapshot(ws(), kApplyUndo, nullptr), kApplyDone);
  EXPECT_FLOAT_EQ(first->angle, kPi);
  EXPECT_FLOAT_EQ(second->angle, kPi);
  EXPECT_EQ(scene().undoSteps, nullptr);
  // The very same snapshot changes lists; no copy is made for redo.
  EXPECT_EQ(scene().redoSteps, s);
  EXPECT_EQ(countSnapshots(s), 1);

  EXPECT_EQ(applySnapshot(ws(), kApplyRedo, nullptr), kApplyDone);
  EXPECT_EQ(look(), folded);
  EXPECT_EQ(scene().undoSteps, s);
  EXPECT_EQ(scene().redoSteps, nullptr);
  // The step holds the values from before it again, two states and no more.
  int states = 0;
  // Three setFoldAngle calls touched two folds, so two states are expected. A second entry for the
  // first fold would hold pi/2 instead of pi.
  for (const FoldState* f = s->foldStates; f; f = f->next, ++states) {
    EXPECT_FLOAT_EQ(f->angle, kPi);
    EXPECT_FLOAT_EQ(f->layerOffset, 0.0f);
  }
  EXPECT_EQ(states, 2);
}

TEST_F(ApplySnapshot, NothingToApplyAnswersZero) {
  // A null workspace is accepted. The types below run on a scene that has designs but no steps,
  // frames or pending change, and kApplyGiven gets a null snapshot.
  EXPECT_EQ(applySnapshot(nullptr, kApplyUndo, nullptr), kApplyNothing);
  for (int32_t type : {kApplyUndo, kApplyRedo, kApplyFrameForward, kApplyFrameBack, kApplyPendingFrame,
                       kApplyConfiguration, kApplyGiven, 9})
    EXPECT_EQ(applySnapshot(ws(), type, nullptr), kApplyNothing) << type;
}

// Each kind of entry: a step is recorded, undone and redone; undo changes
// the scene and redo gives exactly what was there after the change.
TEST_F(ApplySnapshot, UndoThenRedoIsTheIdentityForEveryKindOfEntry) {
  // Here change alters the scene and fills the step by hand or through the recorders, while
  // prepare sets up what must exist before the first look is taken.
  struct Kind {
    const char* name;
    std::function<void(StateSnapshot*)> change;
    std::function<void()> prepare = [] {};
  };
  // Captured by reference and assigned only in the anchor kind's prepare, so the lambdas read it
  // when they run, not when the table is built.
  FaceAnchor* anchor = nullptr;
  SolidModel* model = modelWithMesh();
  Mesh* second = triangleMesh(2.0f);
  // The order matters: all kinds run on one scene and each is left redone. "changed dimension"
  // needs the dimension that "added dimension" left behind, and the undos after the loop count
  // back from the last entry.
  const std::vector<Kind> kinds = {
      {"placement",
       [&](StateSnapshot* s) {
         // Recorded before the faces move, because the step has to hold the old placement.
         recordDesignPlacement(ws(), s, other);
         for (Face* face = other->faces; face; face = face->nextFace) face->frame.translation.x += 3.0f;
       }},
      {"hidden word",
       [&](StateSnapshot* s) {
         recordDesignPlacement(ws(), s, other);
         other->state[kStateHidden] = 1;
       }},
      {"fold layers", [&](StateSnapshot* s) {
         recordFoldState(s, design, design->folds);
         design->folds->layerDepth = 2.0f;
         design->folds->angle = 0.5f;
       }},
      {"face curve",
       [&](StateSnapshot* s) {
         FaceState* state = newFaceState();
         state->face = design->faces;
         state->design = design;
         // A copy by value, taken before the parameters change below; it is what undo swaps in.
         state->curveParams = *design->faces->curveParams;
         s->faceStates = state;
         design->faces->curveParams->part1End = 0.25f;
         design->faces->curveParams->part1Angle = 1.0f;
       },
       [&] { ensureCurveParams(design->faces); }},
      {"added link",
       [&](StateSnapshot* s) {
         DesignLink* link = newDesignLink();
         link->firstDesign = 1;
         link->secondDesign = 2;
         scene().designLinks = link;
         s->addedLink = link;
       }},
      {"added dimension",
       [&](StateSnapshot* s) {
         Dimension3D* dim = newDimension3D();
         dim->number = 7;
         scene().dimensions = dim;
         s->dimensionChange = newDimensionChange();
         engine::newItem(&s->dimensionChange->addedIds, 1);
         // The step knows the added dimension by its number alone, so this has to equal
         // dim->number.
         s->dimensionChange->addedIds->number = 7;
       }},
      {"changed dimension",
       [&](StateSnapshot* s) {
         Dimension3D* saved = copyDimension3D(*scene().dimensions);
         s->dimensionChange = newDimensionChange();
         s->dimensionChange->changed = saved;
         scene().dimensions->offset = 4.0f;
       }},
      {"anchor taken out",
       [&](StateSnapshot* s) {
         AnchorChange* change = newBlock<AnchorChange>();
         change->anchor = anchor;
         // The faces are one unit wide, so x = 1.5 lies on the second face although the anchor was
         // made on the first. Undo therefore has to find the face from the point, which is checked
         // after the loop.
         change->point = {1.5f, 0.5f};
         s->anchorChanges = change;
         scene().faceAnchors[0] = nullptr;  // what the change did
       },
       [&] {
         anchor = newFaceAnchor();
         anchor->design = design;
         anchor->face = design->faces;
         scene().faceAnchors[0] = anchor;
       }},
      {"added mesh",
       [&](StateSnapshot* s) {
         model->meshes->nextMesh = second;
         MeshEntry* entry = newMeshEntry();
         entry->model = model;
         entry->mesh = second;
         s->addedMeshes = entry;
       }},
      {"changed mesh",
       [&](StateSnapshot* s) {
         // Saved while the first x is still 1. Undo must bring that back in the same Mesh record,
         // since look() also compares the address.
         recordMeshInUndoStep(s, model, model->meshes);
         model->meshes->vertices[0] = 9.0f;
       }},
      {"made mate",
       [&](StateSnapshot* s) {
         Mate* mate = newMate();
         mate->face = design->faces;
         mate->anchor = {0.5f, 0.5f};
         mate->design = design;
         appendMate(design, mate);
         addMateToFace(design->faces, mate);
         // The mate is already in both the design's and the face's list when it is recorded as
         // made; look() follows only the design's list.
         recordMateInSnapshot(ws(), s, mate, kMateStateMade, kRecordMateOnce);
       }},
  };
  for (const Kind& kind : kinds) {
    kind.prepare();
    const SceneLook before = look();
    StateSnapshot* s = step(kind.change);
    const SceneLook after = look();
    // Guards against a change that look() cannot see, for which the checks below would pass
    // without proving anything. It ends the test, as later kinds build on this one.
    ASSERT_NE(before, after) << kind.name;
    applySnapshot(ws(), kApplyUndo, nullptr);
    EXPECT_EQ(look(), before) << kind.name << " undone";
    applySnapshot(ws(), kApplyRedo, nullptr);
    EXPECT_EQ(look(), after) << kind.name << " redone";
    EXPECT_EQ(scene().undoSteps, s) << kind.name;
  }
  // Put back by the undo, taken out by the redo: the anchor is the step's
  // to keep, and lands on the face holding its point.
  EXPECT_EQ(scene().faceAnchors[0], nullptr);
  // From the top the undo list holds the made mate, the changed mesh, the added mesh and the
  // anchor, so the fourth undo reaches the anchor step.
  applySnapshot(ws(), kApplyUndo, nullptr);  // the made mate
  for (int i = 0; i < 2; ++i) applySnapshot(ws(), kApplyUndo, nullptr);  // meshes
  applySnapshot(ws(), kApplyUndo, nullptr);
  EXPECT_EQ(scene().faceAnchors[0], anchor);
  EXPECT_EQ(anchor->face, design->faces->nextFace);
  EXPECT_EQ(anchor->faceNumber, 2);
}

TEST_F(ApplySnapshot, AnAnimationFrameForwardAndBackStaysFirstToPlayAndLeavesTwoSteps) {
  scene().animations.emplace_back();
  scene().animations.back().name = "Erect";
  scene().animations.back().frameCount = 1;
  scene().currentAnimation = 0;
  Animation* frames = animationFrames(&scene().animations.back());
  StateSnapshot* frame = newSnapshot();
  // Used only to get a filled-in entry for this fold; the angle is then replaced by the one the
  // frame is to show.
  recordFoldState(frame, design, design->folds);
  frame->foldStates->angle = kPi / 2;  // the frame folds the first fold up
  frames->toPlay = frame;

  EXPECT_EQ(applySnapshot(ws(), kApplyFrameForward, nullptr), kApplyDone);
  EXPECT_FLOAT_EQ(design->folds->angle, kPi / 2);
  EXPECT_EQ(frames->played, frame);
  EXPECT_EQ(frames->toPlay, nullptr);
  EXPECT_EQ(applySnapshot(ws(), kApplyFrameBack, nullptr), kApplyDone);
  EXPECT_FLOAT_EQ(design->folds->angle, kPi);
  EXPECT_EQ(frames->toPlay, frame);
  EXPECT_EQ(frames->played, nullptr);
  // Forward left pi in the frame and pi/2 in the scene; going back swapped them again, so the
  // frame can be played once more.
  EXPECT_FLOAT_EQ(frame->foldStates->angle, kPi / 2);
  // Applying a frame directly records an undo step each way, whereas gotoAnimationStep leaves the
  // undo list as it was.
  ASSERT_EQ(countSnapshots(scene().undoSteps), 2);
  // The newer step takes the frame's change back.
  applySnapshot(ws(), kApplyUndo, nullptr);
  EXPECT_FLOAT_EQ(design->folds->angle, kPi / 2);
}

TEST_F(ApplySnapshot, APlacementBeyondTheFacesKeepsTheBaseFaceAndAValidOneBecomesIt) {
  StateSnapshot* s = step([&](StateSnapshot* st) { recordDesignPlacement(ws(), st, design); });
  // The step changes nothing by itself; its stored number is edited to ask for a face the design
  // does not have. The redo below returns the step to the undo list, where it can be edited again.
  s->placements->baseFaceNumber = 9;
  applySnapshot(ws(), kApplyUndo, nullptr);
  EXPECT_EQ(design->baseFace, design->faces);
  applySnapshot(ws(), kApplyRedo, nullptr);
  // Face 2 becomes the base face; undo puts the design's reference point
  // (the middle of the base face, (0.5, 0.5) when recorded) back, so face 2
  // (1 to 2 along x) is moved by -1.
  s->placements->baseFaceNumber = 2;
  applySnapshot(ws(), kApplyUndo, nullptr);
  EXPECT_EQ(design->baseFace, design->faces->nextFace);
  engine::Point3D reference;
  designReferencePoint(design, &reference);
  EXPECT_NEAR(reference.x, 0.5f, 1e-6);
  EXPECT_NEAR(reference.y, 0.5f, 1e-6);
  // The first face moves along with the new base face: the whole design shifts by 0.5 - 1.5 = -1.
  EXPECT_NEAR(design->faces->frame.translation.x, -1.0f, 1e-6);
  // Redo puts back the base face it found.
  applySnapshot(ws(), kApplyRedo, nullptr);
  EXPECT_EQ(design->baseFace, design->faces);
  EXPECT_NEAR(design->faces->frame.translation.x, 0.0f, 1e-6);
}

TEST_F(ApplySnapshot, ASavedWorkspaceStateIsFreedAndAChangedNameAsksForARebuild) {
  engine::WorkspacePtr source = engine::makeWorkspace(engine::engineServices());
  source->root = engine::newNamedSectionNode("");
  engine::ItemTreeNode* section = engine::newNamedSectionNode("DESIGN");
  engine::defineSection(section, "DESIGN", 1, source->root);
  for (const char* name : {"DESIGN", "OTHER"}) {
    StateSnapshot* s = step([&](StateSnapshot* st) {
      st->savedWorkspace = newBlock<SavedWorkspaceState>();
      st->savedWorkspace->name = testing::text(name);
      // Borrowed from source, which outlives both passes. Applying the step frees the saved state
      // but must leave this workspace alone, as the second pass uses it again.
      st->savedWorkspace->workspace = source.get();
      recordFoldState(st, design, design->folds);
    });
    EXPECT_EQ(applySnapshot(ws(), kApplyUndo, nullptr), std::string(name) == "DESIGN" ? kApplyDone : kApplyRebuild)
        << name;
    EXPECT_EQ(s->savedWorkspace, nullptr);
    // Frees the undone step, so s must not be read after this and the next pass starts with an
    // empty redo list.
    freeSnapshotList(&scene().redoSteps);
  }
}

}  // namespace apply_snapshot_test
}  // namespace
}  // namespace fold
