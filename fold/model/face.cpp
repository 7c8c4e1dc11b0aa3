/*
 * Hands out faces and curve records from two free lists, and frees what a record owns before it
 * goes back to its list. Freeing a face starts with its curve record, whose outlines are held
 * either as a bare item list or through the tree built over it. A whole list is freed face by face
 * along the same path.
 */
#include "fold/model/face.h"

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/images/image_release.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/edge_table.h"
#include "fold/model/record_lists.h"

namespace fold {

void CurveOutline::reset(engine::ItemListPtr list) {
  if (tree_) {
    engine::freeItemTree(&tree_);  // with the items it held
    // The tree has just freed these items, so the pointer is cleared to keep held from freeing
    // them a second time.
    list_ = nullptr;
  }
  // The old list is freed when held leaves scope, by which time list_ already names the new one.
  engine::ItemListPtr held{list_};
  list_ = list.release();
}

void CurveOutline::buildTree() {
  if (!list_ || tree_) return;
  // The builder gets the address of a local copy, so list_ keeps its head whatever is done to that
  // pointer.
  engine::Item* head = list_;
  engine::buildItemTree(&head, 0, &tree_);
}

namespace {

FreeList<Face, &Face::nextFace>& faces() {
  static FreeList<Face, &Face::nextFace> list;
  return list;
}

FreeList<FaceCurveData, &FaceCurveData::next>& curves() {
  static FreeList<FaceCurveData, &FaceCurveData::next> list(true);
  return list;
}

// Each entry in use gives up its rib array and its outline (through the tree
// built over it when there is one); the trailing arrays go when the first is
// there; the record returns to its list.
void freeCurveRecord(FaceCurveData** slot) {
  FaceCurveData* curve = *slot;
  if (!curve) return;
  // Pulls the count into 0 to 6 so that the loop stays inside the array: 9 visits six entries, -1
  // none.
  const int count = curve->entryCount < 0                  ? 0
                    : curve->entryCount > kMaxCurveEntries ? kMaxCurveEntries
                                                           : curve->entryCount;
  for (int i = 0; i < count; ++i) {
    CurveEntry& entry = curve->entries[size_t(i)];
    freeBuffer(&entry.ribs);
    entry.outline.reset();
  }
  if (curve->folds) {
    freeBuffer(&curve->folds);
    freeBuffer(&curve->foldFrames);
  }
  curves().release(curve);
  *slot = nullptr;
}

void freeImage(engine::ImageItem** slot) {
  if (*slot) engine::freeImageItemAndData(*slot);
  *slot = nullptr;
}

}  // namespace

const FreeList<Face, &Face::nextFace>& faceFreeList() {
  return faces();
}
const FreeList<FaceCurveData, &FaceCurveData::next>& faceCurveFreeList() {
  return curves();
}

Face* newFace() {
  return faces().take();
}

FaceCurveData* newFaceCurve() {
  return curves().take();
}

void ensureCurveParams(Face* face) {
  constexpr float kFlat = 3.1415927f;
  if (!face || face->curveParams) return;
  face->curveParams = newBlock<CurveParams>();
  // A zero angle would count as bent, as does any below 3.1415827, so the flat value is written
  // in.
  face->curveParams->part1Angle = kFlat;
  face->curveParams->part2Angle = kFlat;
  face->curveParams->part3Angle = kFlat;
}

void freeFace(Face** slot) {
  Face* face = *slot;
  if (!face) return;
  freeCurveRecord(&face->curveData);
  freeBuffer(&face->curveParams);
  freeFaceEdgeTable(&face->edgeTable);
  freeImage(&face->backPrintImage);
  freeImage(&face->printImage);
  engine::freeItemList(&face->innerItems);
  engine::freeItemList(&face->displayOutline);
  faces().release(face);
  *slot = nullptr;
}

void freeFaceCurve(Face* face) {
  if (face) freeCurveRecord(&face->curveData);
}

void freeFaceList(Face** slot) {
  Face* face = *slot;
  *slot = nullptr;
  while (face) {
    // Read before the face is freed, because nextFace is also the link of the free list it joins.
    Face* next = face->nextFace;
    freeFace(&face);
    face = next;
  }
}

Face* getNthFace(Face* first, int n) {
  if (n == 0) return nullptr;
  Face* face = first;
  // For n = 3 the loop steps at i = 1 and i = 2; a negative n takes no step.
  for (int i = 1; face && i < n; ++i) face = face->nextFace;
  return face;
}

}  // namespace fold
