#include "engine/sections/section_tree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "engine/base/owned_record.h"
#include "engine/base/record_pool.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/geometry/transform.h"
#include "engine/images/image_registry.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

int64_t nodesInUse = 0;
int64_t bucketsInUse = 0;

RecordPool* nodePool() {
  static RecordPool* const pool = recordPoolFor(sizeof(ItemTreeNode));
  return pool;
}

RecordPool* bucketPool() {
  static RecordPool* const pool = recordPoolFor(sizeof(LeafBucket));
  return pool;
}

LeafBucket* newBucket() {
  ++bucketsInUse;
  RecordPool* pool = bucketPool();
  return new (pool ? pool->allocate() : allocateRecord(sizeof(LeafBucket))) LeafBucket;
}

void freeBucket(LeafBucket* bucket) {
  if (!bucket) return;
  --bucketsInUse;
  bucket->~LeafBucket();
  if (RecordPool* pool = bucketPool()) pool->free(bucket);
  else freeRecord(bucket, sizeof(LeafBucket));
}

// The box an item gives the leaf that holds it (empty for CON and MASK).
BoundingBox ownItemBox(const Item* item) {
  BoundingBox box;
  if (!itemHasNoExtent(item)) itemBox(item, &box);
  return box;
}

// A group's box: the union of its children's, except that a section of class
// 991 followed by a leaf of one item gives the section's box alone (a leaf
// of more items counts whole, so that no item falls outside the boxes).
BoundingBox childrenBox(const ItemTreeNode* f, const ItemTreeNode* g) {
  if (f->record && f->record->sectionClass == kClassBoxedByFirst && g->kind == kLeafNode && g->count <= 1)
    return f->box;
  BoundingBox box = f->box;
  unionBox(g->box, &box);
  return box;
}

// Section nodes reached from node through groups without records.
template <typename Visit>
void forSectionsDirectlyBelow(ItemTreeNode* node, Visit visit) {
  for (ItemTreeNode* child : {node->first, node->second}) {
    if (!child || child->kind < kSectionNode) continue;
    if (child->record) visit(child);
    else forSectionsDirectlyBelow(child, visit);
  }
}

// The cursors that follow a section node when it moves to another node.
void redirectCursors(ItemTreeNode* from, ItemTreeNode* to) {
  if (EngineView* view = currentView()) {
    if (view->targetCursor.section == from) view->targetCursor.section = to;
    if (view->sectionCursor.section == from) view->sectionCursor.section = to;
  }
  if (EngineContext* workspace = currentWorkspace()) {
    if (workspace->savedCursor.section == from) workspace->savedCursor.section = to;
  }
}

// A node that has taken over a section record from another node: its
// sub-sections and the cursors follow.
void adoptSection(ItemTreeNode* from, ItemTreeNode* to) {
  redirectCursors(from, to);
  forSectionsDirectlyBelow(to, [&](ItemTreeNode* section) { section->record->parentSection = to; });
}

// Everything of the node but its parent link moves to the node that takes
// its place; what it owned (children, bucket, record) is cleared on it, so
// that the caller may free it. A field added to ItemTreeNode moves here too;
// then update the size.
void moveNodeContents(ItemTreeNode* to, ItemTreeNode* from) {
#if defined(__x86_64__) && defined(__GLIBCXX__)
  static_assert(sizeof(ItemTreeNode) == 64, "move the new ItemTreeNode field in moveNodeContents");
#endif
  to->kind = from->kind;
  to->box = from->box;
  to->noExtent = from->noExtent;
  to->count = from->count;
  to->height = from->height;
  to->firstNumber = from->firstNumber;
  to->lastNumber = from->lastNumber;
  to->first = from->first;
  to->second = from->second;
  to->bucket = from->bucket;
  to->record = from->record;
  from->first = from->second = nullptr;
  from->bucket = nullptr;
  from->count = 0;
  from->record = nullptr;
}

void setChildrenParent(ItemTreeNode* node) {
  if (node->first) node->first->parent = node;
  if (node->second) node->second->parent = node;
}

// The box of an external section's content as placed.
BoundingBox externalBox(const SectionRef& ref) {
  BoundingBox box = emptyBox();
  const EngineContext* content = ref.workspace;
  if (!content || !content->root) return box;
  const Transform2D& t = ref.placement;
  if (std::fabs(t.a) > 1e-5f && std::fabs(t.b) > 1e-5f) {
    // Rotated placement: the union of the placed items' boxes.
    Item* items = nullptr;
    collectItemNodes(content->root, &items);
    for (Item* e = items; e;) {
      Item* next = e->next;
      e->next = nullptr;
      if (e->kind != ItemKind::Con && e->kind != ItemKind::Mask) {
        BoundingBox itemBoxLocal;
        itemBox(e, &itemBoxLocal);
        BoundingBox placed;
        transformBox(t, itemBoxLocal, &placed);
        unionBox(placed, &box);
      }
      e = next;
    }
    return box;
  }
  transformBox(t, content->root->box, &box);
  return box;
}

// Frees an item of the tree; an image item gives back its use of the
// shared picture first.
void freeTreeItem(Item** slot) {
  if (ImageItem* image = asImage(*slot)) releaseImageReference(*image);
  freeItem(slot);
}

// --- leaf buckets ---

// The first index of the leaf whose number lies above `number` (where an
// item of that number goes: after those of equal number). Searched from the
// end, where the items of a design being read arrive.
int upperIndex(const ItemTreeNode* leaf, int number) {
  int i = leaf->count;
  while (i > 0 && leaf->bucket->numbers[static_cast<size_t>(i - 1)] > number) --i;
  return i;
}

// Puts the item into the leaf's bucket at its number's place; the leaf's
// numbers, box and flag take it in. The path above is the caller's.
void addToLeaf(ItemTreeNode* leaf, Item* item, int16_t number, const BoundingBox& box) {
  if (!leaf->bucket) leaf->bucket = newBucket();
  LeafBucket& b = *leaf->bucket;
  const int count = leaf->count;
  const int at = upperIndex(leaf, number);
  for (int k = count; k > at; --k) {
    b.items[static_cast<size_t>(k)] = b.items[static_cast<size_t>(k - 1)];
    b.numbers[static_cast<size_t>(k)] = b.numbers[static_cast<size_t>(k - 1)];
  }
  b.items[static_cast<size_t>(at)] = item;
  b.numbers[static_cast<size_t>(at)] = number;
  leaf->count = static_cast<uint8_t>(count + 1);
  leaf->firstNumber = b.numbers[0];
  leaf->lastNumber = b.numbers[static_cast<size_t>(count)];
  if (count == 0) {
    leaf->box = emptyBox();
    leaf->noExtent = 0;
  }
  if (itemHasNoExtent(item)) leaf->noExtent = 1;
  unionBox(box, &leaf->box);
}

// Takes the item at index i out of the leaf; its numbers and box follow.
Item* takeFromLeaf(ItemTreeNode* leaf, int i) {
  LeafBucket& b = *leaf->bucket;
  Item* item = b.items[static_cast<size_t>(i)];
  const int count = leaf->count - 1;
  for (int k = i; k < count; ++k) {
    b.items[static_cast<size_t>(k)] = b.items[static_cast<size_t>(k + 1)];
    b.numbers[static_cast<size_t>(k)] = b.numbers[static_cast<size_t>(k + 1)];
  }
  b.items[static_cast<size_t>(count)] = nullptr;
  leaf->count = static_cast<uint8_t>(count);
  if (count > 0) {
    leaf->firstNumber = b.numbers[0];
    leaf->lastNumber = b.numbers[static_cast<size_t>(count - 1)];
  }
  b.ownBox = 0;
  refreshLeafBox(leaf);
  return item;
}

// A new leaf taking the items from index `from` of the leaf on; both boxes
// are made again. The new leaf is linked nowhere.
ItemTreeNode* splitLeafAt(ItemTreeNode* leaf, int from) {
  ItemTreeNode* upper = newItemNode();
  upper->bucket = newBucket();
  LeafBucket& b = *leaf->bucket;
  LeafBucket& u = *upper->bucket;
  const int count = leaf->count;
  for (int k = from; k < count; ++k) {
    u.items[static_cast<size_t>(k - from)] = b.items[static_cast<size_t>(k)];
    u.numbers[static_cast<size_t>(k - from)] = b.numbers[static_cast<size_t>(k)];
    b.items[static_cast<size_t>(k)] = nullptr;
  }
  upper->count = static_cast<uint8_t>(count - from);
  leaf->count = static_cast<uint8_t>(from);
  leaf->lastNumber = b.numbers[static_cast<size_t>(from - 1)];
  upper->firstNumber = u.numbers[0];
  upper->lastNumber = u.numbers[static_cast<size_t>(count - from - 1)];
  refreshLeafBox(leaf);
  refreshLeafBox(upper);
  return upper;
}

// Frees the leaf's bucket, and its items when freeItems is set.
void disposeBucket(ItemTreeNode* node, bool freeItems) {
  LeafBucket* bucket = node->bucket;
  if (!bucket) return;
  if (freeItems) {
    const int count = node->count;
    for (int i = 0; i < count; ++i) {
      if (i + 4 < count) __builtin_prefetch(bucket->items[static_cast<size_t>(i + 4)]);
      freeTreeItem(&bucket->items[static_cast<size_t>(i)]);
    }
  }
  freeBucket(bucket);
  node->bucket = nullptr;
  node->count = 0;
}

// A leaf of one item with that box (a copy, or an item taken out of a leaf:
// it keeps the picture use it has).
ItemTreeNode* newLoneLeaf(Item* item, int16_t number, const BoundingBox& box) {
  ItemTreeNode* leaf = newItemNode();
  addToLeaf(leaf, item, number, box);
  return leaf;
}

// Frees the subtrees below a node; items are freed too when freeItems is
// set. Each child is freed by its parent, so a leaf costs no call of its own;
// the second subtree is fetched while the first is freed.
void disposeChildren(ItemTreeNode* node, bool freeItems) {
  ItemTreeNode* children[2] = {node->first, node->second};
  if (children[1]) __builtin_prefetch(children[1]);
  RecordPool* const pool = nodePool();
  for (ItemTreeNode* child : children) {
    if (!child) continue;
    if (child->bucket) __builtin_prefetch(child->bucket);
    if (child->first || child->second) disposeChildren(child, freeItems);
    if (child->record) freeSectionRecord(child->record);
    disposeBucket(child, freeItems);
    --nodesInUse;
    child->~ItemTreeNode();
    if (pool) pool->free(child);
    else freeRecord(child, sizeof(ItemTreeNode));
  }
}

void disposeTree(ItemTreeNode** slot, bool freeItems) {
  ItemTreeNode* node = *slot;
  if (!node) return;
  if (node->first || node->second) disposeChildren(node, freeItems);
  if (node->record) {
    freeSectionRecord(node->record);
    node->record = nullptr;
  }
  disposeBucket(node, freeItems);
  freeItemNode(slot);
}

// Search one subtree for the number: a leaf or a section ends the descent;
// index is the place of the number in the leaf found (-1 for a section). The
// child is chosen by a branch, not a conditional move: the processor goes on
// down the predicted side while the number it is chosen by still loads,
// where a conditional move would wait for it at every level.
inline ItemTreeNode* searchSubtree(ItemTreeNode* p, int16_t n, int& index) {
  index = -1;
  while (p != nullptr && p->kind != kLeafNode) {
    if (p->record) return p->firstNumber == n ? p : nullptr;
    ItemTreeNode* low = p->first;
    if (low == nullptr) return nullptr;
    ItemTreeNode* high = p->second;
    if (high != nullptr && low->lastNumber < n) {
      p = high;
      asm volatile("");  // keeps the branch
    } else {
      p = low;
    }
  }
  if (p == nullptr) return nullptr;
  index = leafIndexOf(p, n);
  return index >= 0 ? p : nullptr;
}

void collectInto(ItemTreeNode* node, Item**& tail) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    const int count = leafCount(node);
    for (int i = 0; i < count; ++i) {
      Item* item = leafItem(node, i);
      *tail = item;
      tail = &item->next;
    }
    return;
  }
  collectInto(node->first, tail);
  collectInto(node->second, tail);
}

// Visits the direct content of a section in ascending number order: leaves
// and section nodes, never descending into sections.
template <typename Visit>
void forDirectContent(const ItemTreeNode* node, Visit visit) {
  for (const ItemTreeNode* child : {node->first, node->second}) {
    if (!child) continue;
    if (child->kind == kLeafNode || child->record) visit(child);
    else forDirectContent(child, visit);
  }
}

}  // namespace

// --- leaves ---

BoundingBox leafItemBox(const ItemTreeNode* leaf, int i) {
  if (leaf->count == 1) return leaf->box;
  return ownItemBox(leafItem(leaf, i));
}

void refreshLeafBox(ItemTreeNode* leaf) {
  if (leaf->bucket && leaf->bucket->ownBox && leaf->count == 1) return;
  leaf->box = emptyBox();
  leaf->noExtent = 0;
  const int count = leafCount(leaf);
  for (int i = 0; i < count; ++i) {
    const Item* item = leafItem(leaf, i);
    if (itemHasNoExtent(item)) {
      leaf->noExtent = 1;
      continue;
    }
    BoundingBox box;
    itemBox(item, &box);
    unionBox(box, &leaf->box);
  }
}

// --- pools ---

ItemTreeNode* newItemNode() {
  ++nodesInUse;
  RecordPool* pool = nodePool();
  return new (pool ? pool->allocate() : allocateRecord(sizeof(ItemTreeNode))) ItemTreeNode;
}

void freeItemNode(ItemTreeNode** slot) {
  ItemTreeNode* node = *slot;
  if (!node) return;
  disposeBucket(node, false);
  --nodesInUse;
  node->~ItemTreeNode();
  if (RecordPool* pool = nodePool()) pool->free(node);
  else freeRecord(node, sizeof(ItemTreeNode));
  *slot = nullptr;
}

int64_t itemNodesInUse() { return nodesInUse; }

int64_t leafBucketsInUse() { return bucketsInUse; }

// Freed nodes go straight back to the record pools; what is left is their
// cache of empty slabs.
void freeNodePool() { trimRecordPools(); }

// Section records and references come from the record pools like the nodes,
// so a released design gives their slabs back with the rest.
SectionRecord* newSectionRecord() { return new (allocateRecord(sizeof(SectionRecord))) SectionRecord; }

void freeSectionRecord(SectionRecord* record) {
  if (!record) return;
  if (record->ref) freeSectionRef(record->ref);
  record->~SectionRecord();
  freeRecord(record, sizeof(SectionRecord));
}

void freeSectionRecordPool() { trimRecordPools(); }

SectionRef* newSectionRef() { return new (allocateRecord(sizeof(SectionRef))) SectionRef; }

void recycleSectionRef(SectionRef* ref) {
  if (!ref) return;
  ref->~SectionRef();
  freeRecord(ref, sizeof(SectionRef));
}

void freeSectionRef(SectionRef* ref) {
  if (!ref) return;
  EngineContext* workspace = ref->workspace;
  bool counted = workspace && ref->partNumber <= 0;
  recycleSectionRef(ref);
  if (counted && --workspace->useCount <= 0 && workspace->kind == kExternalWorkspaceKind) {
    workspace->useCount = 0;
    destroyWorkspace(workspace);
  }
}

void freeSectionRefPool() { trimRecordPools(); }

// --- making and inserting ---

ItemTreeNode* makeItemNode(EngineContext* workspace, Item* item) {
  int16_t number = item->number;
  if (SectionItem* section = asSection(item)) {
    ItemTreeNode* node = newItemNode();
    node->box = section->box;
    SectionRecord* record = newSectionRecord();
    if (section->external && section->fileName[0] != '\0') {
      node->kind = kExternalNode;
      SectionRef* ref = newSectionRef();
      ref->placement = section->placement;
      if (section->partNumber <= 0) {
        ref->workspace = getWorkspaceForFile(workspace, section->fileName.data());
        node->box = externalBox(*ref);
        ++ref->workspace->useCount;
      } else {
        // A part of the same workspace placed as a section; the part's box
        // comes with the canvas layouts, until then the stored box stands.
        ref->workspace = workspace;
        ref->partNumber = section->partNumber;
      }
      record->ref = ref;
    } else {
      node->kind = kSectionNode;
      record->marginMode = section->marginMode;
      record->margin = section->margin;
    }
    record->name = section->name;
    record->sectionClass = section->typeCode;
    record->parentSection = nullptr;
    node->record = record;
    node->firstNumber = number;
    node->lastNumber = number;
    freeItem(&item);
    return node;
  }
  if (ImageItem* image = asImage(item)) takeImageEntryUse(*image);
  return newLoneLeaf(item, number, ownItemBox(item));
}

ItemTreeNode* newItemLeaf(Item* item) { return makeItemNode(currentWorkspace(), item); }

SectionRecord* makeSectionNode(ItemTreeNode* node, int16_t number) {
  if (!node->record) {
    if (node->kind == kLeafNode) {
      if (node->count > 0) {
        // The items move into a leaf below the new section.
        ItemTreeNode* leaf = newItemNode();
        moveNodeContents(leaf, node);
        node->first = leaf;
        node->second = nullptr;
        leaf->parent = node;
      }
      disposeBucket(node, false);
      node->kind = kGroupNode;
    }
    node->record = newSectionRecord();
  }
  node->kind = kSectionNode;
  node->firstNumber = number;
  node->lastNumber = number;
  return node->record;
}

void splitItemNode(ItemTreeNode* s, int side, InsertionRecord* insertion) {
  ItemTreeNode* n = insertion->node;
  ItemTreeNode* h = newItemNode();
  const uint8_t kind = s->kind;
  const bool hadRecord = s->record != nullptr;
  moveNodeContents(h, s);
  if (side == 3) {
    s->first = n;
    s->second = h;
  } else {
    s->first = h;
    s->second = n;
  }
  h->parent = s;
  n->parent = s;
  setChildrenParent(h);
  switch (kind) {
    case kLeafNode:
    case kGroupNode: s->kind = n->kind < kSectionNode ? kGroupNode : kSectionNode; break;
    case kSectionNode:
      // The record, if any, now belongs to h.
      if (hadRecord) adoptSection(s, h);
      break;
    default:  // external section
      s->kind = kSectionNode;
      adoptSection(s, h);
      break;
  }
  refreshNodePath(h);
}

namespace {

// A node the insertion does not descend into: a leaf, a section (its content
// is its own tree), or a group with fewer than two children.
bool isInsertionUnit(const ItemTreeNode* node) {
  return node->kind == kLeafNode || node->record || !node->first || !node->second;
}

// The height a node adds to the tree holding it.
int unitHeight(const ItemTreeNode* node) {
  if (!node || isInsertionUnit(node)) return 0;
  return node->height;
}

int subtreeHeight(const ItemTreeNode* node) {
  if (!node->first) return 0;
  int h = unitHeight(node->first);
  if (node->second) h = std::max(h, unitHeight(node->second));
  return std::min(h + 1, 255);
}

// All derived fields of a plain group with two children.
void recomputeGroup(ItemTreeNode* p) {
  ItemTreeNode* f = p->first;
  ItemTreeNode* g = p->second;
  p->kind = (f->kind > kGroupNode || g->kind > kGroupNode) ? kSectionNode : kGroupNode;
  p->box = childrenBox(f, g);
  p->noExtent = (f->noExtent || g->noExtent) ? 1 : 0;
  p->firstNumber = f->firstNumber;
  p->lastNumber = g->lastNumber;
  p->height = static_cast<uint8_t>(subtreeHeight(p));
}

// x(a, y(c, d)) becomes x(y(a, c), d); y is a plain group and is recomputed.
// x keeps its identity (it may be a section), so only its height changes.
void rotateLeft(ItemTreeNode* x) {
  ItemTreeNode* y = x->second;
  ItemTreeNode* a = x->first;
  ItemTreeNode* d = y->second;
  y->second = y->first;
  y->first = a;
  a->parent = y;
  x->first = y;
  x->second = d;
  d->parent = x;
  recomputeGroup(y);
}

// x(y(a, c), d) becomes x(a, y(c, d)).
void rotateRight(ItemTreeNode* x) {
  ItemTreeNode* y = x->first;
  ItemTreeNode* a = y->first;
  ItemTreeNode* d = x->second;
  y->first = y->second;
  y->second = d;
  d->parent = y;
  x->first = a;
  a->parent = x;
  x->second = y;
  recomputeGroup(y);
}

// Rotates until the heights of the node's two subtrees differ by at most one.
// A single insertion or removal needs at most one (double) rotation; a whole
// subtree inserted at once may need more, and the node pushed down is then
// balanced in turn. The node's own box, kind and numbers are left to the
// caller (its leaves are the same).
void balanceNode(ItemTreeNode* p) {
  for (int guard = 0; guard < 512 && p->first && p->second; ++guard) {
    const int left = unitHeight(p->first);
    const int right = unitHeight(p->second);
    if (right - left > 1) {
      ItemTreeNode* y = p->second;
      if (unitHeight(y->first) > unitHeight(y->second)) {
        rotateRight(y);
        recomputeGroup(y);
      }
      rotateLeft(p);
      balanceNode(p->first);
      recomputeGroup(p->first);
    } else if (left - right > 1) {
      ItemTreeNode* y = p->first;
      if (unitHeight(y->second) > unitHeight(y->first)) {
        rotateLeft(y);
        recomputeGroup(y);
      }
      rotateRight(p);
      balanceNode(p->second);
      recomputeGroup(p->second);
    } else {
      return;
    }
  }
}

// A new group in the unit's place holding the unit and the new node in
// number order. Neither node changes identity.
ItemTreeNode* pairWithNode(ItemTreeNode** slot, ItemTreeNode* n) {
  ItemTreeNode* unit = *slot;
  ItemTreeNode* group = newItemNode();
  const bool before = n->lastNumber < unit->firstNumber;
  group->first = before ? n : unit;
  group->second = before ? unit : n;
  group->parent = unit->parent;
  unit->parent = group;
  n->parent = group;
  *slot = group;
  recomputeGroup(group);
  return group;
}

}  // namespace

namespace {

// Where an entry numbered d goes into a leaf: the index of the first of its
// items numbered above d, when that lies strictly inside the leaf (0 or the
// count otherwise: the entry goes before or after the leaf).
int cutInside(const ItemTreeNode* leaf, int d) {
  if (leaf->kind != kLeafNode || leaf->count < 2) return 0;
  const int cut = upperIndex(leaf, d);
  return cut < leaf->count ? cut : 0;
}

// The unit an entry numbered d goes into or beside below a root with two
// children: into the second subtree when the whole first one lies below it.
// *passed (when given) is the last first subtree so passed over (null when
// none): the units before the entry's place end with its rightmost one.
ItemTreeNode** unitSlotBelow(ItemTreeNode* root, int d, ItemTreeNode*** passed = nullptr) {
  ItemTreeNode** next = nullptr;
  ItemTreeNode** left = nullptr;
  ItemTreeNode* p = root;
  while (true) {
    if (p->first->lastNumber < d) {
      left = &p->first;
      next = &p->second;
    } else {
      next = &p->first;
    }
    if (isInsertionUnit(*next)) break;
    p = *next;
  }
  if (passed) *passed = left;
  return next;
}

// A leaf that shares its bucket and holds items.
bool takesItems(const ItemTreeNode* node) {
  return node->kind == kLeafNode && node->bucket && node->count > 0 && !node->bucket->ownBox;
}

// The leaf an item numbered d would join below the section root (its slot),
// or null when it would not join one: the root is a leaf or empty, or the
// unit there is not a leaf that shares its bucket. Where the item goes
// before a unit that cannot take it, the leaf before it takes it when it
// has room.
ItemTreeNode** leafSlotFor(ItemTreeNode* root, int d) {
  if (root->kind == kLeafNode || !root->first) return nullptr;
  ItemTreeNode** passed = nullptr;
  ItemTreeNode** slot = root->second ? unitSlotBelow(root, d, &passed) : &root->first;
  ItemTreeNode* unit = *slot;
  if (takesItems(unit) && (unit->count < kLeafCapacity || cutInside(unit, d) > 0)) return slot;
  if (passed && d < unit->firstNumber) {
    ItemTreeNode** before = passed;
    while (!isInsertionUnit(*before)) before = &(*before)->second;
    if (takesItems(*before) && (*before)->count < kLeafCapacity) return before;
  }
  return takesItems(unit) ? slot : nullptr;
}

// A leaf of one item that may go into another leaf's bucket.
bool isSharableLeaf(const ItemTreeNode* node) {
  return node->kind == kLeafNode && node->count == 1 && !node->bucket->ownBox && !node->first &&
         !node->parent;
}

// Links a leaf split off a leaf in the slot beside it: as the second child of
// a section root whose content was that one leaf, else in a new group with
// it. The path above is refreshed.
void linkSplitLeaf(ItemTreeNode* root, ItemTreeNode** slot, ItemTreeNode* upper) {
  if (slot == &root->first && !root->second) {
    root->second = upper;
    upper->parent = root;
    refreshNodePath(upper);
    return;
  }
  refreshNodePath(pairWithNode(slot, upper));
}

// Inserts the item (numbered `number`, with that box) into the section
// root's tree: into the leaf where its number belongs when that leaf has
// room (a full one is halved first when the number falls inside it), else
// into a new leaf of its own, the carrier when given (a leaf of one that
// holds the item already; it is freed when the item joins another leaf:
// the box is taken by value for that).
// Returns the leaf holding the item.
ItemTreeNode* insertItemEntry(ItemTreeNode* root, Item* item, int16_t number, const BoundingBox box,
                              ItemTreeNode* carrier) {
  if (ItemTreeNode** slot = leafSlotFor(root, number)) {
    ItemTreeNode* leaf = *slot;
    if (leaf->count >= kLeafCapacity && cutInside(leaf, number) > 0) {
      ItemTreeNode* upper = splitLeafAt(leaf, leaf->count / 2);
      linkSplitLeaf(root, slot, upper);
      if (number >= upper->firstNumber) leaf = upper;
    }
    if (leaf->count < kLeafCapacity) {
      if (carrier) {
        carrier->bucket->items[0] = nullptr;
        carrier->count = 0;
        freeItemNode(&carrier);
      }
      addToLeaf(leaf, item, number, box);
      refreshNodePath(leaf);
      return leaf;
    }
  }
  ItemTreeNode* leaf = carrier ? carrier : newLoneLeaf(item, number, box);
  InsertionRecord insertion{leaf, root};
  ItemTreeNode* slot = root;
  insertIntoItemTree(&slot, &insertion);
  return leaf;
}

// makeItemNode and insertItemNode for an item other than a SECTION, without
// the node: it takes its picture use and goes into a leaf.
ItemTreeNode* placeItem(ItemTreeNode* root, Item* item) {
  if (ImageItem* image = asImage(item)) takeImageEntryUse(*image);
  return insertItemEntry(root, item, item->number, ownItemBox(item), nullptr);
}

}  // namespace

ItemTreeNode* insertIntoItemTree(ItemTreeNode** slot, InsertionRecord* insertion) {
  ItemTreeNode* s = *slot;
  ItemTreeNode* root = insertion->root;
  ItemTreeNode* n = insertion->node;
  const int a = n->lastNumber;
  const int d = n->firstNumber;

  if (!hasFirstChild(s)) {
    if (s != root) {
      splitItemNode(s, a < s->firstNumber ? 3 : 4, insertion);
      return n;
    }
    // An empty root takes the node, or a record-less group's two children.
    disposeBucket(root, false);
    if (root->kind == kLeafNode) root->kind = kGroupNode;
    root->box = n->box;
    root->noExtent = n->noExtent;
    if (n->kind >= kSectionNode) root->kind = kSectionNode;
    ItemTreeNode* result = n;
    if (n->kind == kLeafNode || n->record) {
      root->first = n;
      n->parent = root;
    } else {
      root->first = n->first;
      root->second = n->second;
      setChildrenParent(root);
      n->first = n->second = nullptr;
      freeItemNode(&insertion->node);
      result = nullptr;
    }
    root->height = static_cast<uint8_t>(subtreeHeight(root));
    refreshNodePath(root);
    return result;
  }
  if (s->kind == kLeafNode) {
    // A root that is a single leaf becomes a group of two.
    splitItemNode(s, a < s->firstNumber ? 3 : 4, insertion);
    s->height = 1;
    return n;
  }
  if (!s->second) {
    if (const int cut = cutInside(s->first, d)) {
      // The content is one leaf and the entry falls inside it: the leaf is
      // cut there, and the entry goes between the two.
      s->second = splitLeafAt(s->first, cut);
      s->second->parent = s;
    } else {
      if (a >= s->first->firstNumber) {
        s->second = n;
      } else {
        s->second = s->first;
        s->first = n;
      }
      n->parent = s;
      refreshNodePath(n);
      return n;
    }
  }
  // Descend by number to the unit the node goes beside; a leaf the entry
  // falls inside is cut there first.
  ItemTreeNode** next = unitSlotBelow(s, d);
  if (const int cut = cutInside(*next, d)) {
    ItemTreeNode* pair = pairWithNode(next, splitLeafAt(*next, cut));
    next = &pair->second;
  }
  ItemTreeNode* group = pairWithNode(next, n);
  refreshNodePath(group);
  return n;
}

void refreshNodePath(ItemTreeNode* node) {
  bool kindGoing = true, boxGoing = true, numbersGoing = true, extentGoing = true, heightGoing = true;
  for (ItemTreeNode* p = node ? node->parent : nullptr;
       p && (kindGoing || boxGoing || numbersGoing || extentGoing || heightGoing); p = p->parent) {
    if (!p->first) break;
    if (heightGoing) {
      balanceNode(p);
      const uint8_t height = static_cast<uint8_t>(subtreeHeight(p));
      if (p->height == height) heightGoing = false;
      else p->height = height;
      // The tree above a section sees it as one unit.
      if (p->record || p->kind == kLeafNode) heightGoing = false;
    }
    ItemTreeNode* f = p->first;
    ItemTreeNode* g = p->second;
    int32_t kind;
    BoundingBox box;
    uint8_t noExtent;
    if (g) {
      kind = (f->kind > kGroupNode || g->kind > kGroupNode || p->record) ? kSectionNode : kGroupNode;
      box = childrenBox(f, g);
      noExtent = (f->noExtent || g->noExtent) ? 1 : 0;
    } else {
      kind = (f->kind < kSectionNode && !p->record) ? kGroupNode : kSectionNode;
      box = f->box;
      noExtent = f->noExtent;
    }
    if (p->kind == kExternalNode) kind = kExternalNode;
    if (kindGoing) {
      if (p->kind == kind) kindGoing = false;
      else p->kind = static_cast<uint8_t>(kind);
    }
    if (boxGoing) {
      if (boxesIdentical(p->box, box)) boxGoing = false;
      else p->box = box;
    }
    if (extentGoing) {
      if (p->noExtent == noExtent) extentGoing = false;
      else p->noExtent = noExtent;
    }
    if (numbersGoing) {
      // A section keeps its own number; a group spans its children's.
      const int16_t firstNumber = f->firstNumber;
      const int16_t lastNumber = g ? g->lastNumber : f->lastNumber;
      if (p->record) {
        numbersGoing = false;
      } else if (p->firstNumber == firstNumber && p->lastNumber == lastNumber) {
        numbersGoing = false;
      } else {
        p->firstNumber = firstNumber;
        p->lastNumber = lastNumber;
      }
    }
  }
}

ItemTreeNode* insertItemNode(ItemTreeNode* node, ItemTreeNode* root) {
  if (isSharableLeaf(node))
    return insertItemEntry(root, leafItem(node, 0), leafNumber(node, 0), node->box, node);
  InsertionRecord insertion{node, root};
  ItemTreeNode* slot = root;
  ItemTreeNode* inserted = insertIntoItemTree(&slot, &insertion);
  if (inserted && inserted->record) inserted->record->parentSection = root;
  return inserted;
}

void insertItemInSection(EngineContext* workspace, Item* item, ItemTreeNode* root, ItemTreeNode** out) {
  ItemTreeNode* inserted = nullptr;
  if (item->kind == ItemKind::Section) {
    inserted = insertItemNode(makeItemNode(workspace, item), root);
  } else if (item->kind == ItemKind::Image && root->record &&
             root->record->sectionClass == kClassImageFrame) {
    // An image placed in an image frame takes the frame's box: a leaf of
    // its own keeps it.
    ItemTreeNode* node = makeItemNode(workspace, item);
    node->box = root->box;
    node->bucket->ownBox = 1;
    inserted = insertItemNode(node, root);
  } else {
    inserted = placeItem(root, item);
  }
  if (out) *out = inserted;
  if (workspace) workspace->markerFlag = 0;
}

namespace {

// A full leaf (the last may hold fewer) of the items [lo, hi).
ItemTreeNode* makeRunLeaf(Item** items, int lo, int hi) {
  ItemTreeNode* leaf = newItemNode();
  LeafBucket* bucket = newBucket();
  leaf->bucket = bucket;
  BoundingBox box;
  uint8_t noExtent = 0;
  for (int i = lo; i < hi; ++i) {
    Item* item = items[i];
    const size_t k = static_cast<size_t>(i - lo);
    bucket->items[k] = item;
    bucket->numbers[k] = item->number;
    if (itemHasNoExtent(item)) {
      noExtent = 1;
    } else {
      BoundingBox own;
      itemBox(item, &own);
      unionBox(own, &box);
    }
    if (ImageItem* image = asImage(item)) takeImageEntryUse(*image);
  }
  leaf->count = static_cast<uint8_t>(hi - lo);
  leaf->box = box;
  leaf->noExtent = noExtent;
  leaf->firstNumber = items[lo]->number;
  leaf->lastNumber = items[hi - 1]->number;
  return leaf;
}

// A balanced subtree over the leaves [lo, hi) of the run (leaf k holds the
// items from k * kLeafCapacity on); each group is taken before its
// children, so the nodes lie in walk order. No section is among the items,
// so every group is a plain one with two children: its fields are set here
// directly, its height passed up through *height.
ItemTreeNode* buildRunTree(Item** items, int count, int lo, int hi, int* height) {
  if (hi - lo == 1) {
    *height = 0;
    return makeRunLeaf(items, lo * kLeafCapacity, std::min(count, (lo + 1) * kLeafCapacity));
  }
  ItemTreeNode* group = newItemNode();
  const int mid = lo + (hi - lo) / 2;
  int firstHeight = 0, secondHeight = 0;
  ItemTreeNode* f = buildRunTree(items, count, lo, mid, &firstHeight);
  ItemTreeNode* g = buildRunTree(items, count, mid, hi, &secondHeight);
  group->kind = kGroupNode;
  group->first = f;
  group->second = g;
  f->parent = group;
  g->parent = group;
  group->box = BoundingBox{std::min(f->box.xmin, g->box.xmin), std::max(f->box.xmax, g->box.xmax),
                           std::min(f->box.ymin, g->box.ymin), std::max(f->box.ymax, g->box.ymax)};
  group->noExtent = (f->noExtent || g->noExtent) ? 1 : 0;
  group->firstNumber = f->firstNumber;
  group->lastNumber = g->lastNumber;
  *height = std::min(std::max(firstHeight, secondHeight) + 1, 255);
  group->height = static_cast<uint8_t>(*height);
  return group;
}

// Whether the run can be built at once: numbers strictly ascending, above
// everything directly in the section, and no image for an image frame.
bool runFitsAbove(Item** items, int count, const ItemTreeNode* root) {
  if (root->kind == kLeafNode) return false;
  const bool frame = root->record && root->record->sectionClass == kClassImageFrame;
  for (int i = 0; i < count; ++i) {
    if (items[i]->kind == ItemKind::Section || (frame && items[i]->kind == ItemKind::Image)) return false;
    if (i > 0 && items[i]->number <= items[i - 1]->number) return false;
  }
  const ItemTreeNode* last = root->second ? root->second : root->first;
  return !last || last->lastNumber < items[0]->number;
}

}  // namespace

void insertItemRunInSection(EngineContext* workspace, Item** items, int count, ItemTreeNode* root) {
  if (count <= 0) return;
  if (count == 1 || !runFitsAbove(items, count, root)) {
    for (int i = 0; i < count; ++i) insertItemInSection(workspace, items[i], root, nullptr);
  } else {
    // The section's last leaf is filled first, the rest built as full leaves.
    int start = 0;
    if (ItemTreeNode** slot = leafSlotFor(root, items[0]->number)) {
      ItemTreeNode* leaf = *slot;
      for (; start < count && leaf->count < kLeafCapacity; ++start) placeItem(root, items[start]);
    }
    const int rest = count - start;
    if (rest == 1) {
      placeItem(root, items[start]);
    } else if (rest > 1) {
      int height = 0;
      const int leaves = (rest + kLeafCapacity - 1) / kLeafCapacity;
      insertItemNode(buildRunTree(items + start, rest, 0, leaves, &height), root);
    }
    if (workspace) workspace->markerFlag = 0;
  }
  std::fill_n(items, count, nullptr);
}

void addItemToSection(Item* item, ItemTreeNode* root, ItemTreeNode** out) {
  insertItemInSection(currentWorkspace(), item, root, out);
}

void insertAtCursorInWorkspace(EngineContext* workspace, Item* item, const SectionCursor& cursor, ItemTreeNode** out) {
  bringIntoSection(cursor, item);
  insertItemInSection(workspace, item, cursor.section, out);
}

// --- finding and removing ---

bool hasFirstChild(const ItemTreeNode* node) {
  return node && (node->kind == kLeafNode ? leafCount(node) > 0 : node->first != nullptr);
}

namespace {

// The node holding the number directly in the section, in one descent; index
// is the number's place when that node is a leaf (-1 otherwise).
inline ItemTreeNode* findEntryNode(ItemTreeNode* root, int16_t number, int& index) {
  index = -1;
  if (!root) return nullptr;
  if (root->kind == kLeafNode) {
    index = leafIndexOf(root, number);
    return index >= 0 ? root : nullptr;
  }
  if (root->first == nullptr) return nullptr;
  // The section's own node holds its two halves as a group does; the
  // numbers of the second lie above those of the first.
  ItemTreeNode* low = root->first;
  ItemTreeNode* high = root->second;
  return searchSubtree(high != nullptr && low->lastNumber < number ? high : low, number, index);
}

}  // namespace

ItemTreeNode* findItemByNumber(ItemTreeNode* root, int16_t number, ItemTreeNode** out) {
  int index = -1;
  ItemTreeNode* found = findEntryNode(root, number, index);
  if (out) *out = found;
  return found;
}

SectionEntry findEntry(ItemTreeNode* section, int16_t number) {
  int i = -1;
  ItemTreeNode* node = findEntryNode(section, number, i);
  if (!node) return {};
  if (node->record) return {nullptr, node};
  if (i >= 0) return {leafItem(node, i), nullptr};
  return {};
}

bool hasEntry(ItemTreeNode* section, int16_t number) { return static_cast<bool>(findEntry(section, number)); }

Item* findItem(ItemTreeNode* section, int16_t number) { return findEntry(section, number).item; }

ItemTreeNode* findSectionNode(ItemTreeNode* section, int16_t number) { return findEntry(section, number).section; }

BoundingBox entryBox(const SectionEntry& entry) {
  if (entry.section) return entry.section->box;
  BoundingBox box = emptyBox();
  if (entry.item && !itemHasNoExtent(entry.item)) itemBox(entry.item, &box);
  return box;
}

// --- entry numbers ---

namespace {

int16_t atOrAfter(const ItemTreeNode* node, int n) {
  if (!node || node->lastNumber < n) return kNoItemNumber;
  if (node->kind == kLeafNode) {
    const int count = leafCount(node);
    for (int i = 0; i < count; ++i)
      if (leafNumber(node, i) >= n) return leafNumber(node, i);
    return kNoItemNumber;
  }
  if (node->record) return node->firstNumber >= n ? node->firstNumber : kNoItemNumber;
  const int16_t found = atOrAfter(node->first, n);
  return found != kNoItemNumber ? found : atOrAfter(node->second, n);
}

int16_t atOrBefore(const ItemTreeNode* node, int n) {
  if (!node || node->firstNumber > n) return 0;
  if (node->kind == kLeafNode) {
    for (int i = leafCount(node) - 1; i >= 0; --i)
      if (leafNumber(node, i) <= n) return leafNumber(node, i);
    return 0;
  }
  if (node->record) return node->firstNumber <= n ? node->firstNumber : 0;
  const int16_t found = atOrBefore(node->second, n);
  return found != 0 ? found : atOrBefore(node->first, n);
}

int countIn(const ItemTreeNode* node, int low, int high) {
  if (!node || node->lastNumber < low || node->firstNumber > high) return 0;
  if (node->kind == kLeafNode) {
    int count = 0;
    for (int i = 0; i < leafCount(node); ++i)
      if (leafNumber(node, i) >= low && leafNumber(node, i) <= high) ++count;
    return count;
  }
  if (node->record) return 1;
  return countIn(node->first, low, high) + countIn(node->second, low, high);
}

// Leaves and sub-sections directly in the section, in number order.
void collectEntryNodes(ItemTreeNode* node, std::vector<ItemTreeNode*>* out) {
  if (!node) return;
  if (node->kind == kLeafNode || node->record) {
    out->push_back(node);
    return;
  }
  collectEntryNodes(node->first, out);
  collectEntryNodes(node->second, out);
}

}  // namespace

int16_t entryNumberAtOrAfter(const ItemTreeNode* root, int n) {
  if (!root || root->kind == kLeafNode || !root->first) return kNoItemNumber;
  const int16_t found = atOrAfter(root->first, n);
  return found != kNoItemNumber ? found : atOrAfter(root->second, n);
}

int16_t entryNumberAtOrBefore(const ItemTreeNode* root, int n) {
  if (!root || root->kind == kLeafNode || !root->first) return 0;
  const int16_t found = atOrBefore(root->second, n);
  return found != 0 ? found : atOrBefore(root->first, n);
}

int16_t lastEntryNumber(const ItemTreeNode* root) {
  if (!root) return 0;
  if (root->kind == kLeafNode) return leafCount(root) > 0 ? 100 : 0;
  if (!root->first) return 0;
  return root->second ? root->second->lastNumber : root->first->lastNumber;
}

int countEntriesBetween(const ItemTreeNode* root, int low, int high) {
  if (!root || root->kind == kLeafNode) return 0;
  return countIn(root->first, low, high) + countIn(root->second, low, high);
}

bool isLoneItemNode(const ItemTreeNode* node) { return node && node->kind == kLeafNode; }

void renumberEntries(ItemTreeNode* root, int step) {
  if (!root || root->kind == kLeafNode) return;
  std::vector<ItemTreeNode*> entries;
  collectEntryNodes(root->first, &entries);
  collectEntryNodes(root->second, &entries);
  int n = 0;
  for (ItemTreeNode* node : entries) {
    if (node->kind == kLeafNode) {
      // Each item takes the number of its entry, so that lookups and the
      // item agree.
      for (int i = 0; i < leafCount(node); ++i) {
        n += step;
        node->bucket->numbers[static_cast<size_t>(i)] = static_cast<int16_t>(n);
        leafItem(node, i)->number = static_cast<int16_t>(n);
      }
      if (leafCount(node) > 0) {
        node->firstNumber = leafNumber(node, 0);
        node->lastNumber = leafNumber(node, leafCount(node) - 1);
      }
    } else {
      n += step;
      renumberDetachedEntry(node, static_cast<int16_t>(n));
    }
    refreshNodePath(node);
  }
}

void unlinkItemNode(ItemTreeNode* x) {
  ItemTreeNode* q = x ? x->parent : nullptr;
  if (!q) return;
  ItemTreeNode* y = q->first == x ? q->second : q->first;
  if (!y) {
    q->first = nullptr;
    q->second = nullptr;
    q->box = emptyBox();
    q->noExtent = 0;
  } else if (q->record) {
    q->box = y->box;
    q->noExtent = y->noExtent;
    if (y->kind == kLeafNode || y->record) {
      q->first = y;
      q->second = nullptr;
    } else {
      q->first = y->first;
      q->second = y->second;
      setChildrenParent(q);
      y->first = y->second = nullptr;
      freeItemNode(&y);
    }
  } else if (y->record && q->parent) {
    // A section left alone in a plain group takes the group's place, so
    // that the section keeps its node.
    ItemTreeNode* p = q->parent;
    (p->first == q ? p->first : p->second) = y;
    y->parent = p;
    q->first = q->second = nullptr;
    q->parent = nullptr;
    freeItemNode(&q);
    refreshNodePath(y);
    x->parent = nullptr;
    if (x->record) x->record->parentSection = nullptr;
    return;
  } else {
    moveNodeContents(q, y);
    setChildrenParent(q);
    if (q->record) adoptSection(y, q);
    resetRecord(y);
    freeItemNode(&y);
  }
  if (q->kind != kLeafNode) q->height = static_cast<uint8_t>(subtreeHeight(q));
  refreshNodePath(q);
  x->parent = nullptr;
  if (x->record) x->record->parentSection = nullptr;
}

namespace {

// A leaf left with a quarter of its room or less goes into its sibling when
// that is a leaf with room for its items: removals do not leave the tree
// with many nearly empty leaves. True when the leaf went (unlinked and
// freed, the path above refreshed).
bool mergeIntoSibling(ItemTreeNode* leaf) {
  ItemTreeNode* parent = leaf->parent;
  if (!parent || leaf->count > kLeafCapacity / 4 || !takesItems(leaf)) return false;
  ItemTreeNode* sibling = parent->first == leaf ? parent->second : parent->first;
  if (!sibling || !takesItems(sibling) || sibling->count + leaf->count > kLeafCapacity) return false;
  for (int k = 0; k < leaf->count; ++k) {
    Item* item = leafItem(leaf, k);
    addToLeaf(sibling, item, leafNumber(leaf, k), leafItemBox(leaf, k));
    leaf->bucket->items[static_cast<size_t>(k)] = nullptr;
  }
  leaf->count = 0;
  unlinkItemNode(leaf);
  freeItemNode(&leaf);
  return true;
}

// Takes the leaf's item at index i out of the tree: the path above follows;
// a leaf left empty is unlinked and freed, one left nearly empty may join
// its sibling.
Item* takeItemFromTree(ItemTreeNode* leaf, int i) {
  Item* item = takeFromLeaf(leaf, i);
  if (leaf->count == 0) {
    unlinkItemNode(leaf);
    freeItemNode(&leaf);
  } else if (!mergeIntoSibling(leaf)) {
    refreshNodePath(leaf);
  }
  item->next = nullptr;
  return item;
}

// The leaf's item at index i in a node of its own, unlinked from the tree (a
// leaf of that one item is itself unlinked).
ItemTreeNode* detachLeafEntry(ItemTreeNode* leaf, int i) {
  if (leaf->count == 1) {
    unlinkItemNode(leaf);
    return leaf;
  }
  const int16_t number = leafNumber(leaf, i);
  Item* item = takeItemFromTree(leaf, i);
  return newLoneLeaf(item, number, ownItemBox(item));
}

}  // namespace

void deleteItemByNumber(ItemTreeNode* root, int16_t number) {
  int index = -1;
  ItemTreeNode* node = findEntryNode(root, number, index);
  if (!node) return;
  if (node == root) {
    // A root that is a single leaf stays, empty.
    Item* item = takeFromLeaf(root, index);
    freeTreeItem(&item);
    root->kind = kSectionNode;
    root->box = emptyBox();
    root->noExtent = 0;
    return;
  }
  if (node->record) {
    unlinkItemNode(node);
    freeItemTree(&node);
    return;
  }
  Item* item = takeItemFromTree(node, index);
  freeTreeItem(&item);
}

void detachItemByNumber(ItemTreeNode* root, int16_t number, ItemTreeNode** out) {
  *out = detachEntry(root, number);
}

Item* detachItem(ItemTreeNode* section, int16_t number) {
  int i = -1;
  ItemTreeNode* node = findEntryNode(section, number, i);
  if (!node || node == section || node->record) return nullptr;
  return i >= 0 ? takeItemFromTree(node, i) : nullptr;
}

ItemTreeNode* detachSectionNode(ItemTreeNode* section, int16_t number) {
  ItemTreeNode* node = findItemByNumber(section, number);
  if (!node || node == section || !node->record) return nullptr;
  unlinkItemNode(node);
  return node;
}

ItemTreeNode* detachEntry(ItemTreeNode* section, int16_t number) {
  int i = -1;
  ItemTreeNode* node = findEntryNode(section, number, i);
  if (!node || node == section) return nullptr;
  if (node->record) {
    unlinkItemNode(node);
    return node;
  }
  return i >= 0 ? detachLeafEntry(node, i) : nullptr;
}

bool replaceItemEntry(EngineContext* workspace, ItemTreeNode* section, Item* item) {
  (void)workspace;
  if (!item || item->kind == ItemKind::Section) return false;
  int i = -1;
  ItemTreeNode* old = findEntryNode(section, item->number, i);
  if (!old || old->record || i < 0) return false;
  if (ImageItem* image = asImage(item)) takeImageEntryUse(*image);
  Item* previous = old->bucket->items[static_cast<size_t>(i)];
  old->bucket->items[static_cast<size_t>(i)] = item;
  // The new item brings its own box, also where the old one had a given one.
  old->bucket->ownBox = 0;
  refreshLeafBox(old);
  freeItem(&previous);
  refreshNodePath(old);
  return true;
}

void refreshItemEntry(ItemTreeNode* section, int16_t number) {
  ItemTreeNode* node = findItemByNumber(section, number);
  if (!node || node->record || leafIndexOf(node, number) < 0) return;
  node->bucket->ownBox = 0;
  refreshLeafBox(node);
  refreshNodePath(node);
}

namespace {
void shiftBox(BoundingBox& box, float dx, float dy) {
  if (boxIsVoid(box)) return;
  box.xmin += dx;
  box.xmax += dx;
  box.ymin += dy;
  box.ymax += dy;
}

void translateNode(ItemTreeNode* node, const Transform2D& t) {
  if (!node) return;
  shiftBox(node->box, t.ox, t.oy);
  if (node->kind == kExternalNode && node->record && node->record->ref) {
    // The content stays where it is in its own workspace; the placement moves.
    node->record->ref->placement.ox += t.ox;
    node->record->ref->placement.oy += t.oy;
    return;
  }
  forEachLeafItem(node, [&](Item* item) { transformItem(t, item); });
  translateNode(node->first, t);
  translateNode(node->second, t);
}
}  // namespace

void translateItemTree(ItemTreeNode* node, float dx, float dy) {
  Transform2D t = identityTransform();
  t.ox = dx;
  t.oy = dy;
  translateNode(node, t);
}

void renumberDetachedEntry(ItemTreeNode* node, int16_t number) {
  if (!node) return;
  node->firstNumber = node->lastNumber = number;
  if (leafCount(node) == 1) {
    node->bucket->numbers[0] = number;
    leafItem(node, 0)->number = number;
  }
}

ItemTreeNode* copyEntryNode(const SectionEntry& entry, const Transform2D* transform) {
  if (entry.section) {
    ItemTreeNode* copy = copyItemTree(entry.section, transform);
    copy->firstNumber = copy->lastNumber = entry.section->firstNumber;
    return copy;
  }
  if (!entry.item) return nullptr;
  Item* copy = copyItem(entry.item);
  if (transform) transformItem(*transform, copy);
  return newLoneLeaf(copy, entry.item->number, ownItemBox(copy));
}

void clearItemNode(ItemTreeNode* node) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    disposeBucket(node, true);
    node->kind = kGroupNode;
    return;
  }
  freeItemTree(&node->first);
  freeItemTree(&node->second);
}

void resetTreeNode(ItemTreeNode* node) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    disposeBucket(node, false);
    node->kind = kGroupNode;
  } else {
    releaseItemTree(&node->first);
    releaseItemTree(&node->second);
  }
  node->first = nullptr;
  node->second = nullptr;
  node->box = emptyBox();
}

void freeItemTree(ItemTreeNode** slot) { disposeTree(slot, true); }

void releaseItemTree(ItemTreeNode** slot) { disposeTree(slot, false); }

// --- copying and walking ---

ItemTreeNode* copyItemTree(const ItemTreeNode* source, const Transform2D* transform) {
  if (!source) return nullptr;
  if (source->kind == kLeafNode) {
    ItemTreeNode* leaf = newItemNode();
    for (int i = 0; i < leafCount(source); ++i) {
      Item* copy = copyItem(leafItem(source, i));
      if (transform) transformItem(*transform, copy);
      addToLeaf(leaf, copy, leafNumber(source, i), ownItemBox(copy));
    }
    return leaf;
  }
  ItemTreeNode* c = newItemNode();
  c->kind = source->kind;
  if (source->record) {
    c->record = newSectionRecord();
    c->record->name = source->record->name;
    c->record->sectionClass = source->record->sectionClass;
    c->record->marginMode = source->record->marginMode;
    c->record->margin = source->record->margin;
    c->record->parentSection = source->record->parentSection;
    c->firstNumber = source->firstNumber;
    c->lastNumber = source->lastNumber;
  }
  if (source->kind == kExternalNode) {
    c->box = source->box;
    return c;
  }
  forDirectContent(source, [&](const ItemTreeNode* child) {
    if (child->record) {
      ItemTreeNode* sub = copyItemTree(child, transform);
      std::string name(child->record->name.data(), kSectionNameLength);
      defineSection(sub, name.c_str(), child->firstNumber, c);
      return;
    }
    for (int i = 0; i < leafCount(child); ++i) {
      Item* copy = copyItem(leafItem(child, i));
      if (transform) transformItem(*transform, copy);
      placeItem(c, copy);
    }
  });
  return c;
}

namespace {
// Transforms every item below the node and rebuilds the boxes bottom-up.
void transformBelow(ItemTreeNode* node, const Transform2D& t) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    if (leafCount(node) == 0) return;
    forEachLeafItem(node, [&](Item* item) { transformItem(t, item); });
    node->bucket->ownBox = 0;
    refreshLeafBox(node);
    return;
  }
  if (node->kind == kExternalNode) {
    if (node->record && node->record->ref) {
      // The content stays in its own workspace; its placement takes the turn.
      SectionRef& ref = *node->record->ref;
      Transform2D placed;
      composeTransform(ref.placement, t, placed);
      ref.placement = placed;
      if (ref.partNumber <= 0) node->box = externalBox(ref);
      else transformBox(t, BoundingBox(node->box), &node->box);
    }
    return;
  }
  transformBelow(node->first, t);
  transformBelow(node->second, t);
  if (node->first && node->second) node->box = childrenBox(node->first, node->second);
  else if (node->first) node->box = node->first->box;
}
}  // namespace

void transformSubtree(ItemTreeNode* node, const Transform2D& t) {
  if (!node) return;
  transformBelow(node, t);
  refreshNodePath(node);
}

void collectItemNodes(ItemTreeNode* node, Item** out) {
  Item* head = nullptr;
  Item** tail = &head;
  collectInto(node, tail);
  *tail = nullptr;
  *out = head;
}

void relinkSubtree(ItemTreeNode* node) {
  if (!node) return;
  ItemTreeNode* section = node->record ? node : nullptr;
  struct Walk {
    static void run(ItemTreeNode* n, ItemTreeNode* nearest) {
      for (ItemTreeNode* child : {n->first, n->second}) {
        if (!child) continue;
        child->parent = n;
        if (child->record && nearest) child->record->parentSection = nearest;
        run(child, child->record ? child : nearest);
      }
    }
  };
  if (node->kind != kLeafNode) Walk::run(node, section);
}

void setParentSection(ItemTreeNode* subtree, ItemTreeNode* section) {
  if (!subtree || subtree->kind < kSectionNode) return;
  if (subtree->record) {
    subtree->record->parentSection = section;
    return;
  }
  setParentSection(subtree->first, section);
  setParentSection(subtree->second, section);
}

bool isNodeEmpty(const ItemTreeNode* node) {
  return !node || boxIsVoid(node->box) || !hasFirstChild(node);
}

bool isNodeEmptyAndFree(const ItemTreeNode* node) {
  return !node || (!node->noExtent && (boxIsVoid(node->box) || !hasFirstChild(node)));
}

// --- external sections ---

void attachExternalWorkspace(EngineContext* workspace, ItemTreeNode* node, const char* fileName,
                             const Transform2D& placement) {
  if (!node) return;
  if (!node->record) node->record = newSectionRecord();
  if (node->record->ref) freeSectionRef(node->record->ref);
  SectionRef* ref = newSectionRef();
  ref->workspace = getWorkspaceForFile(workspace, fileName);
  ref->placement = placement;
  node->record->ref = ref;
  node->kind = kExternalNode;
  node->box = externalBox(*ref);
  ++ref->workspace->useCount;
  refreshNodePath(node);
}

void refreshExternalSections(ItemTreeNode* node) {
  if (!node || node->kind < kSectionNode) return;
  if (node->kind == kExternalNode) {
    if (node->record && node->record->ref && node->record->ref->partNumber <= 0) {
      node->box = externalBox(*node->record->ref);
      refreshNodePath(node);
    }
    return;
  }
  refreshExternalSections(node->first);
  refreshExternalSections(node->second);
}

namespace {
// Rebuilds boxes bottom-up below a node; returns the node's box.
void rebuildBoxes(ItemTreeNode* node) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    const bool texts = !forEachLeafItem(node, [](const Item* item) { return item->kind != ItemKind::Text; });
    if (texts) {
      node->bucket->ownBox = 0;
      refreshLeafBox(node);
    }
    return;
  }
  if (node->kind == kExternalNode) {
    if (node->record && node->record->ref && node->record->ref->partNumber <= 0)
      node->box = externalBox(*node->record->ref);
    return;
  }
  rebuildBoxes(node->first);
  rebuildBoxes(node->second);
  if (node->first && node->second) node->box = childrenBox(node->first, node->second);
  else if (node->first) node->box = node->first->box;
}

void rebuildEmptySections(ItemTreeNode* node) {
  if (!node || node->kind < kSectionNode) return;
  if (node->record && boxIsVoid(node->box)) {
    rebuildBoxes(node);
    refreshNodePath(node);
    return;
  }
  rebuildEmptySections(node->first);
  rebuildEmptySections(node->second);
}
}  // namespace

void refreshWorkspaceBoxes(EngineContext* workspace) {
  if (!workspace) return;
  workspace->status = static_cast<int16_t>((workspace->status & ~0xff) | 1);
  // The root counts too: a design whose own items include a text has no box
  // until the text is measured.
  rebuildEmptySections(workspace->root);
}

}  // namespace engine
