/*
 * Keeps the mate records: they come from one shared free list, are copied and released together
 * with what they own, and are threaded through two independent singly linked lists, one by design
 * and one by face. Unlinking a mate from one list leaves the other as it is, and freeing it
 * touches neither, so it has to be out of both before it is freed. The frame of a mate is worked
 * out here too, from its kind, side, group number and second anchor.
 */
#include "fold/model/mate.h"

#include <cstring>

#include "engine/geometry/item_list.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

engine::Frame3D rows(std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c) {
  engine::Frame3D f;
  f.rotation = {a, b, c};
  return f;
}

FreeList<Mate, &Mate::nextInDesign>& mates() {
  static FreeList<Mate, &Mate::nextInDesign> list;
  return list;
}

}  // namespace

const FreeList<Mate, &Mate::nextInDesign>& mateFreeList() {
  return mates();
}

Mate* newMate() {
  return mates().take();
}

void freeMate(Mate** slot) {
  Mate* mate = *slot;
  if (!mate) return;
  engine::freeItemList(&mate->items);
  engine::freeItemList(&mate->targetItems);
  engine::freeItemList(&mate->labelItems);
  engine::freeItemList(&mate->closedChain);
  for (char** text : {&mate->hardwareFile, &mate->hardwarePart, &mate->hardwareProxy, &mate->hardwareName,
                      &mate->hardwareText, &mate->description, &mate->paramText})
    freeBuffer(text);
  freeBuffer(&mate->elementValues);
  freeBuffer(&mate->stripVertices);
  freeBuffer(&mate->stripIndices);
  freeBuffer(&mate->path);
  freeBuffer(&mate->beadPositions);
  freeBuffer(&mate->beadNormals);
  mates().release(mate);
  *slot = nullptr;
}

void freeMateList(Mate** slot) {
  Mate* mate = *slot;
  *slot = nullptr;
  while (mate) {
    // Read before the free, because the free list uses the same link field.
    Mate* next = mate->nextInDesign;
    freeMate(&mate);
    mate = next;
  }
}

namespace {

template <class T>
T* copyValues(const T* from, int count) {
  // A count of zero or less gives null even when the source has a buffer. The bytes are copied
  // raw, so T must be a plain value type.
  if (!from || count <= 0) return nullptr;
  T* to = newArray<T>(size_t(count));
  std::memcpy(to, from, size_t(count) * sizeof(T));
  return to;
}

// Unlinks the mate from a list linked through the given field and clears its
// link there: the mate when it was first, else its predecessor; null when it
// is not in the list.
Mate* unlinkFrom(Mate** head, Mate* mate, Mate* Mate::*link) {
  Mate* before = nullptr;
  // `slot` is the address of the link that leads to the current mate, so removing the first one
  // writes the head with no special case. In A, B, C with B removed, `slot` is A's link: A then
  // leads to C, and A is returned.
  for (Mate** slot = head; *slot; before = *slot, slot = &((*slot)->*link)) {
    if (*slot != mate) continue;
    *slot = mate->*link;
    mate->*link = nullptr;
    return before ? before : mate;
  }
  return nullptr;
}

}  // namespace

Mate* copyMate(const Mate& source) {
  Mate* copy = newMate();
  // Every plain value and reference first, then copies of what a mate owns.
  std::memcpy(static_cast<void*>(copy), static_cast<const void*>(&source), sizeof(Mate));
  // After the byte copy the owned pointers still name the source's buffers. Each must be replaced
  // here, or freeing both mates would free one buffer twice; a new owned field needs a line here
  // and one in freeMate. The partner stays the source's and is not made to point to the copy.
  copy->items = engine::copyItemList(source.items);
  copy->targetItems = engine::copyItemList(source.targetItems);
  copy->labelItems = engine::copyItemList(source.labelItems);
  copy->closedChain = engine::copyItemList(source.closedChain);
  copy->description = copyText(source.description);
  copy->hardwareFile = copyText(source.hardwareFile);
  copy->hardwarePart = copyText(source.hardwarePart);
  copy->hardwareProxy = copyText(source.hardwareProxy);
  copy->hardwareName = copyText(source.hardwareName);
  copy->hardwareText = copyText(source.hardwareText);
  copy->paramText = copyText(source.paramText);
  copy->elementValues = copyValues(source.elementValues, source.elementCount);
  copy->stripVertices = copyValues(source.stripVertices, source.stripVertexCount);
  // The count is of triangles, so 4 of them copy 12 indices.
  copy->stripIndices = copyValues(source.stripIndices, 3 * source.stripIndexCount);
  copy->path = copyValues(source.path, source.pathCount);
  copy->beadPositions = copyValues(source.beadPositions, 3 * source.pathCount);
  copy->beadNormals = copyValues(source.beadNormals, 3 * source.pathCount);
  // Left in place, the source's links would bring its followers along when the copy is appended.
  copy->nextInFace = nullptr;
  copy->nextInDesign = nullptr;
  return copy;
}

Mate* appendMate(Mate* mate, Mate** head) {
  Mate* last = nullptr;
  Mate** slot = head;
  while (*slot) {
    last = *slot;
    slot = &last->nextInDesign;
  }
  *slot = mate;
  return last;
}

void appendMate(SceneDesign* design, Mate* mate) {
  appendMate(mate, &design->mates);
}

void addMateToFace(Face* face, Mate* mate) {
  Mate** slot = &face->mates;
  while (*slot) slot = &(*slot)->nextInFace;
  *slot = mate;
}

// removeMate returns the mate itself when it was first, so only the null for a mate not in the
// list becomes false.
bool removeMateFromDesign(SceneDesign* design, Mate* mate) {
  return design && removeMate(mate, &design->mates);
}

Mate* removeMate(Mate* mate, Mate** head) {
  return head ? unlinkFrom(head, mate, &Mate::nextInDesign) : nullptr;
}

Mate* removeMateFromFace(Face* face, Mate* mate) {
  return face ? unlinkFrom(&face->mates, mate, &Mate::nextInFace) : nullptr;
}

bool addGroupToMate(FoldGroup* group, Mate* mate) {
  // The first null ends the search, which relies on the links being filled from the front: a group
  // behind a gap would be entered twice.
  for (FoldGroup*& link : mate->foldGroupLinks) {
    if (link == group) return true;
    if (!link) {
      link = group;
      return true;
    }
  }
  return false;
}

void setMateName(Mate* mate, const char* name) {
  // The fill also supplies the terminator, as at most 131 of the 132 bytes are written. The name
  // must not point into this same field, which is cleared before it is read.
  mate->name.fill('\0');
  if (name) std::memcpy(mate->name.data(), name, strnlen(name, kMateNameLength));
}

void setMateFrame(Mate* mate) {
  const float dx = mate->secondDirection.x, dy = mate->secondDirection.y;
  // The direction becomes the second row and its perpendicular the first: (1, 0) gives rows (0,
  // -1, 0) and (1, 0, 0). The rows are a pure rotation only while the direction has unit length.
  const engine::Frame3D f = rows({dy, -dx, 0}, {dx, dy, 0}, {0, 0, 1});
  const float s = mate->sideFlag == 2 ? 1.0f : -1.0f;
  const engine::Frame3D halfTurnY = rows({-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  engine::Frame3D g;  // identity
  bool turned = true;
  switch (mate->kind) {
    case 4:
    case 8:
      if (mate->sideFlag == 2) g = halfTurnY;
      else turned = false;
      break;
    case 6:
    case 7:
    case 10:
      // A quarter turn about the x axis, with `s` reversing its sense between side 2 and the other
      // sides.
      g = rows({1, 0, 0}, {0, 0, s}, {0, -s, 0});
      break;
    case 5:
      if (mate->groupNumber == 1) {
        if (mate->sideFlag == 2) g = halfTurnY;
        else turned = false;
      } else {
        engine::composeTransforms3D(rows({1, 0, 0}, {0, -1, 0}, {0, 0, -1}), rows({0, 0, -s}, {0, 1, 0}, {s, 0, 0}),
                                    &g);
      }
      break;
    default:
      turned = false;
  }
  engine::Frame3D out;
  if (turned) engine::composeTransforms3D(g, f, &out);
  else out = f;
  // Set after composing, so that the origin is the second anchor at height 0 whichever turn was
  // used.
  out.translation = {mate->anchor2.x, mate->anchor2.y, 0.0f};
  mate->mateFrame = out;
}

}  // namespace fold
