/*
 * Creates, copies and frees item records, with the kind in the header selecting the concrete
 * record type each time. That type's size selects the pool, so a record must be freed under the
 * kind it was made with. Copying first duplicates the whole record and then gives the copy its own
 * strings or its own reference; freeing gives these up before the record goes back.
 */
#include "engine/base/item.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/base/bridge_set.h"
#include "engine/base/record_pool.h"

namespace engine {

namespace {

// Item records come from the record pools (one heap block per slab, not per
// item) and go back to them.
// The pool of one record type, looked up once.
template <typename T>
RecordPool* poolOf() {
  // Each record type keeps the answer of its first lookup, even a null one. Allocation and release
  // therefore take the same route, pool or plain record memory, for the whole run.
  static RecordPool* const pool = recordPoolFor(sizeof(T));
  return pool;
}

template <typename T>
T* makeRecord() {
  RecordPool* pool = poolOf<T>();
  // Constructing in place runs the member initialisers, which give the record its defaults.
  return new (pool ? pool->allocate() : allocateRecord(sizeof(T))) T;
}

template <typename T>
void dropRecord(T* record) {
  // T must be the real record type: Item has no virtual destructor, and sizeof(T) decides where
  // the memory goes. For an image, the destructor also gives up its share of the pixels.
  record->~T();
  if (RecordPool* pool = poolOf<T>()) pool->free(record);
  else freeRecord(record, sizeof(T));
}

Item* allocate(ItemKind kind) {
  switch (kind) {
    case ItemKind::End: return makeRecord<Item>();
    case ItemKind::Line: return makeRecord<LineItem>();
    case ItemKind::Section: return makeRecord<SectionItem>();
    case ItemKind::Text: return makeRecord<TextItem>();
    case ItemKind::Arrow: return makeRecord<ArrowItem>();
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: return makeRecord<DimensionItem>();
    case ItemKind::Con: return makeRecord<ConItem>();
    case ItemKind::Mask: return makeRecord<MaskItem>();
    case ItemKind::Bezier: return makeRecord<BezierItem>();
    case ItemKind::Image: return makeRecord<ImageItem>();
    case ItemKind::FileWin: return makeRecord<FileWinItem>();
  }
  return nullptr;
}

// A field-for-field copy of the record (owned pointers still shared).
template <typename T>
Item* duplicate(const Item* item) {
  RecordPool* pool = poolOf<T>();
  // The copy constructor adds a share to an image's pixels, but raw pointers are merely copied;
  // copyItem must replace or retain those before the copy is used.
  return new (pool ? pool->allocate() : allocateRecord(sizeof(T))) T(static_cast<const T&>(*item));
}

}  // namespace

// The result points into the record itself, so writing through it changes the item, and it is
// valid only until the item is freed.
int16_t* leadWord(Item* item) {
  if (!item) return nullptr;
  switch (item->kind) {
    case ItemKind::Line: return &static_cast<LineItem*>(item)->pointage;
    case ItemKind::Bezier: return &static_cast<BezierItem*>(item)->pointage;
    case ItemKind::Text: return &static_cast<TextItem*>(item)->justification;
    case ItemKind::Con: return &static_cast<ConItem*>(item)->form;
    default: return nullptr;
  }
}

bool newItem(Item** out, int32_t kind) {
  *out = nullptr;
  // The range is checked before the cast, so allocate gets only kinds it has a case for.
  if (kind < 0 || kind >= kItemKindCount) return false;
  Item* item = allocate(static_cast<ItemKind>(kind));
  // Each record is constructed with kind End, and the four dimension kinds share one type, so the
  // kind must be stored here. A dimension's dimensionKind is not set and stays 0.
  item->kind = static_cast<ItemKind>(kind);
  // Records start zeroed; lines and Beziers carry number 1 until numbered.
  if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) item->number = 1;
  *out = item;
  return true;
}

Item* copyItem(const Item* source) {
  if (!source) return nullptr;
  Item* copy = nullptr;
  switch (source->kind) {
    case ItemKind::End: newItem(&copy, 0); return copy;
    case ItemKind::Line: {
      copy = duplicate<LineItem>(source);
      // Both lines now point to the same set; the added reference matches the release freeItem
      // makes for each of them.
      retainBridgeSet(static_cast<LineItem*>(copy)->bridges);
      break;
    }
    case ItemKind::Section: copy = duplicate<SectionItem>(source); break;
    case ItemKind::Text: {
      copy = duplicate<TextItem>(source);
      auto* text = static_cast<TextItem*>(copy);
      // On the right the pointer is still the source's string; only the copy's pointer is
      // replaced. Without this, freeing both items would free the same strings twice.
      text->text = copyString(text->text);
      text->expression = copyString(text->expression);
      text->description = copyString(text->description);
      break;
    }
    case ItemKind::Arrow: copy = duplicate<ArrowItem>(source); break;
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: copy = duplicate<DimensionItem>(source); break;
    case ItemKind::Con: copy = duplicate<ConItem>(source); break;
    case ItemKind::Mask: copy = duplicate<MaskItem>(source); break;
    case ItemKind::Bezier: copy = duplicate<BezierItem>(source); break;
    case ItemKind::Image: {
      copy = duplicate<ImageItem>(source);
      auto* image = static_cast<ImageItem*>(copy);
      image->name = copyString(image->name);
      // The flag came over with the other fields, but the copy has taken no use of the registry
      // entry and must not give one up later.
      image->holdsEntryUse = 0;
      break;
    }
    case ItemKind::FileWin: {
      copy = duplicate<FileWinItem>(source);
      auto* window = static_cast<FileWinItem*>(copy);
      window->name = copyString(window->name);
      break;
    }
  }
  // The duplicated link still leads into the source's list and has to be cut, so that the copy
  // stands alone.
  if (copy) copy->next = nullptr;
  return copy;
}

// Only this one item is freed; next is not followed. Whoever walks a list must save the link or
// unlink the item first. The slot itself must not be null.
void freeItem(Item** slot) {
  Item* item = *slot;
  if (!item) return;
  switch (item->kind) {
    case ItemKind::End: dropRecord(item); break;
    case ItemKind::Line: {
      auto* line = static_cast<LineItem*>(item);
      // The reference is given up while the record still exists, since dropRecord does not release
      // the set.
      releaseBridgeSet(line->bridges);
      line->bridges = nullptr;
      dropRecord(line);
      break;
    }
    case ItemKind::Section: dropRecord(static_cast<SectionItem*>(item)); break;
    case ItemKind::Text: {
      auto* text = static_cast<TextItem*>(item);
      freeString(&text->text);
      freeString(&text->expression);
      freeString(&text->description);
      dropRecord(text);
      break;
    }
    case ItemKind::Arrow: dropRecord(static_cast<ArrowItem*>(item)); break;
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: dropRecord(static_cast<DimensionItem*>(item)); break;
    case ItemKind::Con: dropRecord(static_cast<ConItem*>(item)); break;
    case ItemKind::Mask: dropRecord(static_cast<MaskItem*>(item)); break;
    case ItemKind::Bezier: dropRecord(static_cast<BezierItem*>(item)); break;
    case ItemKind::Image: {
      auto* image = static_cast<ImageItem*>(item);
      // The name is a raw pointer and needs its own release; the pixels do not, as their shared
      // pointer is destroyed with the record.
      freeString(&image->name);
      dropRecord(image);
      break;
    }
    case ItemKind::FileWin: {
      auto* window = static_cast<FileWinItem*>(item);
      freeString(&window->name);
      dropRecord(window);
      break;
    }
  }
  *slot = nullptr;
}

SectionItem* newSectionItem() {
  auto* section = newItemOf<SectionItem>();
  section->number = 0;
  section->typeCode = 0;
  section->box = emptyBox();
  section->name.fill(' ');
  return section;
}

SectionItem* newNamedSectionItem(const char* name, int16_t number) {
  SectionItem* section = newSectionItem();
  section->number = number;
  if (name) {
    // At most ten characters are read, so a name of that length needs no terminator. "DOOR" is
    // stored as four letters and six blanks, a longer name is cut to ten, and no terminating zero
    // is stored.
    size_t n = strnlen(name, kSectionNameLength);
    std::copy(name, name + n, section->name.begin());
  }
  return section;
}

int16_t itemNumber(const Item* item) {
  // An END item gives 0 whatever its number field holds, and so does a null pointer, so 0 does not
  // tell the two apart.
  if (!item || item->kind == ItemKind::End) return 0;
  return item->number;
}

}  // namespace engine
