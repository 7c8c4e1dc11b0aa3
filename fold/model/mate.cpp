#include "fold/model/mate.h"

#include <cstring>

#include "engine/geometry/item_list.h"
#include "fold/model/record_lists.h"

namespace fold {

namespace {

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
  for (char** text : {&mate->hardwareFile, &mate->hardwarePart, &mate->hardwareProxy, &mate->hardwareName,
                      &mate->hardwareText, &mate->description})
    freeBuffer(text);
  freeBuffer(&mate->elementValues);
  mates().release(mate);
  *slot = nullptr;
}

void freeMateList(Mate** slot) {
  Mate* mate = *slot;
  *slot = nullptr;
  while (mate) {
    Mate* next = mate->nextInDesign;
    freeMate(&mate);
    mate = next;
  }
}

void setMateName(Mate* mate, const char* name) {
  mate->name.fill('\0');
  if (name) std::memcpy(mate->name.data(), name, strnlen(name, kMateNameLength));
}

}  // namespace fold
