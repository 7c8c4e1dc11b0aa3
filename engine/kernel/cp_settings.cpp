/*
 * Keeps the one settings block of CP mode and recycles the records its steps share. Tool points
 * and channel records each return to a free list of their own, and new memory is allocated only
 * when that list is empty. Resetting the block frees what its lists hold, with the channel records
 * going back for reuse, and then restores the defaults.
 */
#include "engine/kernel/cp_settings.h"

#include <cstddef>

#include "engine/base/released_records.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

// Records waiting for reuse; their bytes up to the link are marked released
// meanwhile.
template <typename Record>
struct FreeList {
  Record* first = nullptr;
  Record* take() {
    Record* r = first;
    if (!r) return new Record();
    // The mark comes off before the assignment below writes to the record; the link can be read
    // either way, since it lies behind the marked bytes.
    markRecordInUse(r, offsetof(Record, next));
    first = r->next;
    *r = Record{};
    return r;
  }
  void give(Record* r) {
    r->next = first;
    first = r;
    markRecordReleased(r, offsetof(Record, next));
  }
};

FreeList<CpToolPoint>& toolPointList() {
  static FreeList<CpToolPoint> list;
  return list;
}

ChannelRecord*& channelFreeList() {
  static ChannelRecord* first = nullptr;
  return first;
}

}  // namespace

CpSettings& cpSettings() {
  static CpSettings settings;
  return settings;
}

void resetCpSettings() {
  CpSettings& s = cpSettings();
  freeItemList(&s.slotItems);
  freeChannelRecords(&s.channels);
  freeItemList(&s.scratch);
  freeItemList(&s.circles);
  freeItemTree(&s.designTree);
  freeItemList(&s.extraItems);
  freeLoopList(&s.insertLoops);
  freeItemList(&s.withGrainSlots);
  freeItemList(&s.crossGrainSlots);
  // The defaults null the list pointers, so this has to follow the frees or the lists would be
  // lost.
  s = CpSettings{};
}

ChannelRecord* newChannelRecord() {
  ChannelRecord*& first = channelFreeList();
  ChannelRecord* r = first;
  if (!r) return new ChannelRecord();
  markRecordInUse(r, offsetof(ChannelRecord, next));
  first = r->next;
  // Only the link is cleared here; the other fields stay as freeChannelRecord left them.
  r->next = nullptr;
  return r;
}

void freeChannelRecord(ChannelRecord** slot) {
  ChannelRecord* r = *slot;
  if (!r) return;
  *slot = nullptr;
  freeItem(&r->item);
  releaseItemTree(&r->roundedTree);
  freeItemList(&r->rounded);
  releaseItemTree(&r->pointedTree);
  freeItemList(&r->pointed);
  ChannelRecord*& first = channelFreeList();
  r->next = first;
  first = r;
  markRecordReleased(r, offsetof(ChannelRecord, next));
}

void freeChannelRecords(ChannelRecord** first) {
  while (*first) {
    // The link is read first because freeChannelRecord reuses it for the free list.
    ChannelRecord* next = (*first)->next;
    freeChannelRecord(first);
    *first = next;
  }
}

CpToolPoint* newCpToolPoint() { return toolPointList().take(); }

void freeCpToolPoints(CpToolPoint** first) {
  while (*first) {
    CpToolPoint* next = (*first)->next;
    toolPointList().give(*first);
    *first = next;
  }
}

}  // namespace engine
