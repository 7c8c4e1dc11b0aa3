/*
 * Links, counts, finds and unlinks the designs, faces, folds and fold groups of the model.
 * Appending and unlinking go through two templates that take the link field as a parameter, so one
 * walk serves the different record types. The counts stored in a design or scene do not follow
 * these changes; they hold again once the counting functions are called. A few helpers for text
 * items, angles and duplicate items stand beside the list code.
 */
#include "fold/model/model_lists.h"

#include <cmath>
#include <cstring>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loop_queries.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"

namespace fold {

namespace {

// The end slot of a list linked through the given field, and the member
// last before it.
template <class T>
T** endOf(T** head, T* T::*link, T** last) {
  *last = nullptr;
  while (*head) {
    *last = *head;
    head = &((*head)->*link);
  }
  // The address of the null link at the end, which for an empty list is the head itself, so the
  // caller stores through it in both cases.
  return head;
}

template <class T>
T* appendMember(T* member, T** head, T* T::*link) {
  T* last = nullptr;
  *endOf(head, link, &last) = member;
  return last;
}

template <class T>
bool unlinkMember(T* member, T** head, T* T::*link) {
  for (T** slot = head; slot && *slot; slot = &((*slot)->*link)) {
    if (*slot != member) continue;
    *slot = member->*link;
    member->*link = nullptr;
    return true;
  }
  return false;
}

// The first anchor point and the last of an item that is not a line or arc.
bool anchorEnds(const engine::Item& item, engine::Point2D* first, engine::Point2D* last) {
  return engine::itemEndPoints(&item, first, last) == 1;
}

}  // namespace

void appendDesignToList(SceneDesign* design, SceneDesign** head) {
  if (head) appendMember(design, head, &SceneDesign::nextDesign);
}

void appendFace(Face* face, Face** head) {
  if (head) appendMember(face, head, &Face::nextFace);
}

Fold* appendFold(Fold* fold, Fold** head) {
  return head ? appendMember(fold, head, &Fold::nextFold) : nullptr;
}

void appendFoldGroup(FoldGroup* group, SceneDesign* design) {
  if (design) appendMember(group, &design->foldGroups, &FoldGroup::next);
}

engine::Item* appendTextElement(const char* text, engine::Item** head) {
  engine::TextItem* item = engine::newItemOf<engine::TextItem>();
  const size_t length = text ? std::strlen(text) : 0;
  // The length is passed in 16 bits, so it is capped first: 40000 would otherwise turn into
  // -25536. A null text is packed with length 0.
  engine::packString(text, static_cast<int16_t>(length > 32767 ? 32767 : length), &item->text);
  engine::appendItem(head, item);
  return item;
}

float clampedAcos(float x) {
  // Rounding can push a computed cosine slightly past 1, where acos would give NaN. A NaN argument
  // fails both tests and still comes out as NaN.
  if (x >= 1.0f) return 0.0f;
  if (x <= -1.0f) return kFlatFoldAngle;
  return std::acos(x);
}

bool isReversedDuplicate(const engine::Item& a, const engine::Item& b) {
  if (a.kind != b.kind) return false;
  engine::Point2D aStart;
  engine::Point2D aEnd;
  engine::Point2D bStart;
  engine::Point2D bEnd;
  if (!anchorEnds(a, &aStart, &aEnd) || !anchorEnds(b, &bStart, &bEnd)) return false;
  // This settles the direction: with a from (0, 0) to (5, 0), a b starting at (5, 0) passes, while
  // one starting at (0, 0) is refused. For an item whose ends meet, it cannot tell the two
  // directions apart.
  if (!engine::pointsCoincide(aEnd, bStart)) return false;
  return engine::itemsEqualGeometry(a, b);
}

void countFoldsAndFaces(SceneDesign* design) {
  if (!design) return;
  int16_t faces = 0;
  int16_t folds = 0;
  for (const Face* f = design->faces; f; f = f->nextFace) ++faces;
  for (const Fold* f = design->folds; f; f = f->nextFold) ++folds;
  design->faceCount = faces;
  design->foldCount = folds;
}

void countSceneDesigns(engine::EngineContext* workspace) {
  if (!workspace || !workspace->scene3d) return;
  workspace->scene3d->designCount = countSceneDesigns(workspace->scene3d);
}

bool unlinkFace(Face* face, Face** head) {
  return face && unlinkMember(face, head, &Face::nextFace);
}

void unlinkFreeFold(Fold* fold, Fold** head) {
  // The condition describes the broken state, and evaluating it does the unlinking. That has to
  // come before the free, or the list would still lead to the freed fold.
  foldCheck(!fold || !unlinkMember(fold, head, &Fold::nextFold), "unlinkfo");
  freeFold(&fold);
}

SceneDesign* getSceneDesign(const engine::EngineContext* workspace, int32_t n) {
  if (!workspace) return nullptr;
  return sceneDesignAt(workspace->scene3d, n < 2 ? 1 : n);
}

// The fold is compared by address and not read; the search may walk every fold of the scene.
SceneDesign* findFoldDesign(const engine::EngineContext* workspace, const Fold* fold) {
  if (!workspace || !workspace->scene3d || !fold) return nullptr;
  for (SceneDesign* d = workspace->scene3d->designs; d; d = d->nextDesign)
    for (const Fold* f = d->folds; f; f = f->nextFold)
      if (f == fold) return d;
  return nullptr;
}

Face* getDesignFace(const SceneDesign* design, int32_t n) {
  if (!design || n < 1) return nullptr;
  return getNthFace(design->faces, n);
}

}  // namespace fold
