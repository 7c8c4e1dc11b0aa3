/*
 * Adds entries to callers' arrays after a linear search for duplicates, and rewrites item
 * reference texts in place.
 */
#include "fold/scene/scene_services.h"

#include <algorithm>

#include "fold/model/fold_check.h"

namespace fold {

namespace {

template <class Entry>
int32_t addUnique(Entry entry, Entry* entries, int32_t capacity, int32_t* count) {
  // Duplicates are looked for before room is checked, so a full array raises no fault for an entry
  // it already holds.
  if (std::find(entries, entries + *count, entry) != entries + *count) return 0;
  indexCheck(*count, capacity, "adduniq");
  entries[(*count)++] = entry;
  return 1;
}

}  // namespace

int32_t addUniqueDesign(SceneDesign* design, std::span<SceneDesign*> designs, int32_t* count) {
  // The extra 1 lets a full array through to the duplicate search.
  indexCheck(*count, static_cast<int64_t>(designs.size()) + 1, "adduniq");
  return addUnique(design, designs.data(), static_cast<int32_t>(designs.size()), count);
}

int32_t addUniqueWorkEntry(void* entry, WorkEntryList* list) {
  return addUnique(entry, list->entries, list->capacity, &list->count);
}

void normaliseItemRef(std::string* text) {
  if (text->size() > kMaxItemRefLength) text->resize(kMaxItemRefLength);
  if (!text->empty() && text->find('.', 1) == std::string::npos) {
    text->pop_back();
    text->append(".00)");
    // The ending adds three characters net, so a text of 557 or more needs cutting again.
    if (text->size() > kMaxItemRefLength) text->resize(kMaxItemRefLength);
  }
  if (text->size() >= 2 && (*text)[1] == ':') text->erase(1, 1);
}

}  // namespace fold
