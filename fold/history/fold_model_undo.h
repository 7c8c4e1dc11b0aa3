#pragma once
// Whole fold models and whole designs in undo steps.
//
// Operations that rebuild a design's fold model (splitting faces with
// bends, adding holes) keep the model as it was (SavedFoldModel): copies of
// its faces with their sections, its folds and its mates. Applying such a
// step exchanges the saved model with the design's current one, so the
// step can be applied again the other way. Steps that added designs name
// them; steps that removed designs keep them whole. Applying the one takes
// the designs out of the scene into the step as removed designs, applying
// the other puts them back and names them as added.
//
// The sections of a design in the scene's workspace: under the design's
// section one section "FACE%d" numbered 10·n for face n, holding the face's
// "OUTSIDE" (100) and, when it has one, "INSIDE" (200); and "BOARD" (5)
// directly under the design's section. A design put back into the scene
// that does not own its section gets "D%d" (its position) under the
// scene's section.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SavedFoldModel;
struct SceneDesign;
struct StateSnapshot;

// Files each face of the design in its own "FACE%d" section (10·n for face
// n) under the design's section, with the face's outline section as
// "OUTSIDE" and its inside section as "INSIDE"; nothing without a design
// section.
void makeDesignFaceSections(engine::EngineContext* workspace, SceneDesign* design);

// A new saved model of the design: its base face number recomputed, copies
// of its faces and folds (copyFoldModelLists) without display references,
// the copied base face, copies of its mates, the hinge face numbers in its
// hinge folds and its file name. Null for null.
[[nodiscard]] SavedFoldModel* saveFoldModel(SceneDesign* design);

// Copies a face list and a fold list: each face with copies of its
// sections (and their items), frame, curve data and inner items, in order;
// each fold with its angle, layers, kind, points, numbers and copies of its
// items, loops and name, its faces the copies with the same numbers. The
// copied folds are linked through both nextFold and nextInOrder.
void copyFoldModelLists(const Face* firstFace, const Fold* firstFold, Face** faces, Fold** folds);

// The copy takes its master's model: faces that share the master's
// sections, outlines and hole loops, each with its own frame, curve record
// and inner items, and copies of the folds (in folding order) with their
// faces by number; the base face is the one with the master's number.
void shareFoldModel(const SceneDesign* master, SceneDesign* copy);
// The copy lets go of its model: its folds, and its faces without what they
// share with the master.
void releaseSharedFoldModel(SceneDesign* copy);

// The saved model replaces its design's current one: the frames of the
// design's copy group are taken from their base faces, the design's faces,
// folds (its fold list and folding order), base face and file name become
// the saved ones (the saved model is left empty), with mode 0 the live mates
// of the copy group are brought back in step with the saved mates, the
// design's "FACE%d" sections are made again from the new faces (the
// "BOARD" section kept), the design's copies take copies of the new model
// placed from their base face numbers, the fold and face states of the undo
// and redo steps are pointed at the new records, and the old faces and
// folds are freed.
void replaceFoldModel(engine::EngineContext* workspace, SavedFoldModel* saved);

// For each saved model of the snapshot: the design's current model takes
// its place in the list, and the saved one becomes the design's. For saved
// models of mode 1 or 2 of designs with a source workspace, the holes of
// the listed faces that the exchange added or removed are handed to the 2D
// design (transferFaceHoles). Returns the last answer of those hand-overs
// (0 without any).
int32_t exchangeFoldModels(engine::EngineContext* workspace, StateSnapshot* snapshot, bool redo);

// The holes of face n of one model that the other model's face n lacks
// (compared by box, within 0.03; mode 1 the new model's, mode 2 the old
// one's; redo exchanges the two) are handed to the 2D design of the
// model's source workspace (marker 272 for mode 1, 76 otherwise). Returns
// the answer of that update with bit 2 set, 0 when nothing was handed over.
int32_t transferFaceHoles(engine::EngineContext* workspace, StateSnapshot* snapshot, int32_t faceNumber,
                          SavedFoldModel* newModel, SavedFoldModel* oldModel, bool redo, int32_t mode);

// Applying a step that added designs: the links naming them go into the
// step's saved links, and the designs are taken out of the scene into the
// step's removed designs (with clearRemoved, what the step held there is
// freed first); the added list is emptied.
void removeAddedDesigns(engine::EngineContext* workspace, StateSnapshot* snapshot, bool clearRemoved);

// Applying a step that removed designs (or putting back the designs from
// `first` on): each design, masters before their copies, is appended to the
// scene with its selection cleared; a master gets a new design identifier
// that its copies take. With recordAdded and no `first`, the designs are
// named as added designs of the step.
void restoreRemovedDesigns(engine::EngineContext* workspace, StateSnapshot* snapshot, bool recordAdded,
                           SceneDesign* first);

}  // namespace fold
