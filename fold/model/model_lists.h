#pragma once
// The list routines of the folded model: appending designs, faces, folds and
// fold groups at the end of their lists, counting, finding and unlinking
// them, and two small helpers of the builders (a text item appended to an
// item list, the test for a reversed duplicate item) and the solvers (a
// clamped arc cosine).
//
// The lists are singly linked through the members' own links (a design's
// nextDesign, a face's nextFace, a fold's nextFold, a group's next; the
// mates' two lists are mate.h's). Appending walks to the end and links the
// member in: nothing is allocated and the member's own link is not cleared,
// so a member appended with a chain behind it brings the chain along.
// Positions count from 1.
#include <cstdint>

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldGroup;
struct SceneDesign;

// --- appending ---
void appendDesignToList(SceneDesign* design, SceneDesign** head);
void appendFace(Face* face, Face** head);
// Returns the fold that was last before, null when the list was empty.
Fold* appendFold(Fold* fold, Fold** head);
void appendFoldGroup(FoldGroup* group, SceneDesign* design);
// A new text item holding the whole text, appended to the item list; the
// list owns it.
engine::Item* appendTextElement(const char* text, engine::Item** head);

// --- small helpers ---
// The arc cosine, 0 for x at or above 1 and pi (3.1415927) at or below -1.
float clampedAcos(float x);
// True when both items are of one kind and b runs over a's geometry the
// other way (points within 0.005).
bool isReversedDuplicate(const engine::Item& a, const engine::Item& b);

// --- counting, finding, unlinking ---
// Stores the design's fold and face counts.
void countFoldsAndFaces(SceneDesign* design);
// Stores the number of the workspace's scene's designs in its count;
// nothing without a scene.
void countSceneDesigns(engine::EngineContext* workspace);
// Unlinks the face and clears its link; false when it is not in the list.
bool unlinkFace(Face* face, Face** head);
// Unlinks the fold from the list and frees it; a fold not in the list is
// broken state (the fold fault "unlinkfo").
void unlinkFreeFold(Fold* fold, Fold** head);
// The n-th design of the workspace's scene, from 1; the first for n below
// 2; null past the end or without a scene.
SceneDesign* getSceneDesign(const engine::EngineContext* workspace, int32_t n);
// The design of the scene whose fold list holds the fold; null when none.
SceneDesign* findFoldDesign(const engine::EngineContext* workspace, const Fold* fold);
// The n-th face of the design, from 1; null for no design, n below 1 or past
// the end.
Face* getDesignFace(const SceneDesign* design, int32_t n);

}  // namespace fold
