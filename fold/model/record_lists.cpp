#include "fold/model/record_lists.h"

#include <cstring>

namespace fold {

namespace {

// Every free list made so far, newest first; lists live to the end of the
// program, so the chain never shrinks.
FreeListBase* gLists = nullptr;

}  // namespace

// The build's choice. A weak definition: a program that links
// tests/fold/real_free/records_freed.cpp (the fold tests' run against
// records that are really freed) gets that file's answer instead.
__attribute__((weak)) bool recordsReallyFreed() {
#if defined(ZOREZA_REAL_FREE)
  return true;
#else
  return false;
#endif
}

FreeListBase::FreeListBase(bool curveRecords) : curveRecords_(curveRecords), nextList_(gLists) {
  gLists = this;
}

void purgeCurveRecords() {
  for (FreeListBase* list = gLists; list; list = list->nextList_)
    if (list->curveRecords_) list->purge();
}

void purgeFreeLists() {
  for (FreeListBase* list = gLists; list; list = list->nextList_)
    if (!list->curveRecords_) list->purge();
}

void* allocateBuffer(size_t bytes) {
  if (bytes == 0) return nullptr;
  void* block = std::calloc(1, bytes);
  if (!block) throw std::bad_alloc();
  return block;
}

char* copyText(const char* text) {
  if (!text) return nullptr;
  const size_t length = std::strlen(text);
  char* copy = static_cast<char*>(allocateBuffer(length + 1));
  std::memcpy(copy, text, length);
  return copy;
}

}  // namespace fold
