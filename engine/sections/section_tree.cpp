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

bool isAtomic(const ItemTreeNode* node) { return node->firstNumber == node->lastNumber; }

// A group's box: the union of its children's, except that a section of class
// 991 followed by a leaf gives the section's box alone.
BoundingBox childrenBox(const ItemTreeNode* f, const ItemTreeNode* g) {
  if (f->record && f->record->sectionClass == kClassBoxedByFirst && g->kind == kLeafNode) return f->box;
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

// Everything of the node but its parent link moves to the node that takes its
// place; the node itself is left as it was (the caller clears and frees it).
// A field added to ItemTreeNode moves here too; then update the size.
void takeNodeContents(ItemTreeNode* to, const ItemTreeNode& from) {
#if defined(__x86_64__) && defined(__GLIBCXX__)
  static_assert(sizeof(ItemTreeNode) == 64, "move the new ItemTreeNode field in takeNodeContents");
#endif
  to->kind = from.kind;
  to->box = from.box;
  to->noExtent = from.noExtent;
  to->spare = from.spare;
  to->height = from.height;
  to->firstNumber = from.firstNumber;
  to->lastNumber = from.lastNumber;
  to->first = from.first;
  to->second = from.second;
  to->item = from.item;
  to->record = from.record;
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

RecordPool* nodePool();

// Frees the subtrees below a node; items are freed too when freeItems is
// set. Each child is freed by its parent, so a leaf costs no call of its own;
// the second subtree is fetched while the first is freed.
void disposeChildren(ItemTreeNode* node, bool freeItems) {
  ItemTreeNode* children[2] = {node->first, node->second};
  if (children[1]) __builtin_prefetch(children[1]);
  RecordPool* const pool = nodePool();
  for (ItemTreeNode* child : children) {
    if (!child) continue;
    if (freeItems && child->item) __builtin_prefetch(child->item);
    if (child->first || child->second) disposeChildren(child, freeItems);
    if (child->record) freeSectionRecord(child->record);
    if (freeItems && child->item) freeTreeItem(&child->item);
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
  if (freeItems) freeTreeItem(&node->item);
  node->item = nullptr;
  freeItemNode(slot);
}

// Search one subtree for the number: atomic nodes end the descent.
ItemTreeNode* searchSubtree(ItemTreeNode* p, int16_t n) {
  while (p) {
    if (isAtomic(p)) {
      if (p->firstNumber != n) return nullptr;
      if (p->kind != kLeafNode && !p->record && p->first) return p->first;
      return p;
    }
    if (p->second && p->first && p->first->lastNumber < n) p = p->second;
    else p = p->first;
  }
  return nullptr;
}

void collectInto(ItemTreeNode* node, Item**& tail) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    if (node->item) {
      *tail = node->item;
      tail = &node->item->next;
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

// --- pools ---

namespace {
RecordPool* nodePool() {
  static RecordPool* const pool = recordPoolFor(sizeof(ItemTreeNode));
  return pool;
}
}  // namespace

ItemTreeNode* newItemNode() {
  ++nodesInUse;
  RecordPool* pool = nodePool();
  return new (pool ? pool->allocate() : allocateRecord(sizeof(ItemTreeNode))) ItemTreeNode;
}

void freeItemNode(ItemTreeNode** slot) {
  ItemTreeNode* node = *slot;
  if (!node) return;
  --nodesInUse;
  node->~ItemTreeNode();
  if (RecordPool* pool = nodePool()) pool->free(node);
  else freeRecord(node, sizeof(ItemTreeNode));
  *slot = nullptr;
}

int64_t itemNodesInUse() { return nodesInUse; }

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
  ItemTreeNode* node = newItemNode();
  int16_t number = item->number;
  if (SectionItem* section = asSection(item)) {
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
    freeItem(&item);
  } else {
    if (item->kind == ItemKind::Con || item->kind == ItemKind::Mask) node->noExtent = 1;
    else itemBox(item, &node->box);
    if (ImageItem* image = asImage(item)) takeImageEntryUse(*image);
    node->item = item;
  }
  node->firstNumber = number;
  node->lastNumber = number;
  return node;
}

ItemTreeNode* newItemLeaf(Item* item) { return makeItemNode(currentWorkspace(), item); }

SectionRecord* makeSectionNode(ItemTreeNode* node, int16_t number) {
  if (!node->record) {
    if (node->kind == kLeafNode) {
      ItemTreeNode* leaf = makeItemNode(nullptr, node->item);
      node->item = nullptr;
      node->first = leaf;
      node->second = nullptr;
      leaf->parent = node;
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
  takeNodeContents(h, *s);
  if (side == 3) {
    s->first = n;
    s->second = h;
  } else {
    s->first = h;
    s->second = n;
  }
  s->item = nullptr;
  h->parent = s;
  n->parent = s;
  setChildrenParent(h);
  switch (h->kind) {
    case kLeafNode:
    case kGroupNode: s->kind = n->kind < kSectionNode ? kGroupNode : kSectionNode; break;
    case kSectionNode:
      s->record = nullptr;  // the record, if any, now belongs to h
      if (h->record) adoptSection(s, h);
      break;
    default:  // external section
      s->kind = kSectionNode;
      s->record = nullptr;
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
  // Descend by number to the unit the node goes beside: into the second
  // subtree when the whole first one lies below the node.
  ItemTreeNode** next = slot;
  while (!isInsertionUnit(*next) || *next == s) {
    ItemTreeNode* p = *next;
    next = p->first->lastNumber < d ? &p->second : &p->first;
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
      else p->kind = kind;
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
      if (!g || p->record) {
        numbersGoing = false;
      } else if (p->firstNumber == f->firstNumber && p->lastNumber == g->lastNumber) {
        numbersGoing = false;
      } else {
        p->firstNumber = f->firstNumber;
        p->lastNumber = g->lastNumber;
      }
    }
  }
}

ItemTreeNode* insertItemNode(ItemTreeNode* node, ItemTreeNode* root) {
  InsertionRecord insertion{node, root};
  ItemTreeNode* slot = root;
  ItemTreeNode* inserted = insertIntoItemTree(&slot, &insertion);
  if (inserted && inserted->record) inserted->record->parentSection = root;
  return inserted;
}

void insertItemInSection(EngineContext* workspace, Item* item, ItemTreeNode* root, ItemTreeNode** out) {
  bool image = item->kind == ItemKind::Image;
  ItemTreeNode* node = makeItemNode(workspace, item);
  if (image && root->record && root->record->sectionClass == kClassImageFrame) node->box = root->box;
  ItemTreeNode* inserted = insertItemNode(node, root);
  if (out) *out = inserted;
  if (workspace) workspace->markerFlag = 0;
}

namespace {

ItemTreeNode* makeRunLeaf(EngineContext* workspace, Item* item, const ItemTreeNode* root) {
  const bool image = item->kind == ItemKind::Image;
  ItemTreeNode* node = makeItemNode(workspace, item);
  if (image && root->record && root->record->sectionClass == kClassImageFrame) node->box = root->box;
  return node;
}

// A balanced subtree of leaves for items [lo, hi), at least two; each group
// is taken before its children, so the nodes lie in walk order. No section
// is among the items, so every group is a plain one with two children: its
// fields are set here directly, its height passed up through *height.
ItemTreeNode* buildRunTree(EngineContext* workspace, Item** items, int lo, int hi, const ItemTreeNode* root,
                           int* height) {
  if (hi - lo == 1) {
    *height = 0;
    return makeRunLeaf(workspace, items[lo], root);
  }
  ItemTreeNode* group = newItemNode();
  const int mid = lo + (hi - lo) / 2;
  int firstHeight = 0, secondHeight = 0;
  ItemTreeNode* f = buildRunTree(workspace, items, lo, mid, root, &firstHeight);
  ItemTreeNode* g = buildRunTree(workspace, items, mid, hi, root, &secondHeight);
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
// everything directly in the section.
bool runFitsAbove(Item** items, int count, const ItemTreeNode* root) {
  if (root->kind == kLeafNode) return false;
  for (int i = 0; i < count; ++i) {
    if (items[i]->kind == ItemKind::Section) return false;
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
    int height = 0;
    insertItemNode(buildRunTree(workspace, items, 0, count, root, &height), root);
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
  return node && (node->kind == kLeafNode ? node->item != nullptr : node->first != nullptr);
}

ItemTreeNode* findItemByNumber(ItemTreeNode* root, int16_t number, ItemTreeNode** out) {
  ItemTreeNode* found = nullptr;
  if (root && hasFirstChild(root)) {
    if (root->kind == kLeafNode) {
      if (root->firstNumber == number) found = root;
    } else {
      // The first subtree cannot hold a number above its last one.
      if (root->first->lastNumber >= number) found = searchSubtree(root->first, number);
      if (!found) found = searchSubtree(root->second, number);
    }
  }
  if (out) *out = found;
  return found;
}

SectionEntry findEntry(ItemTreeNode* section, int16_t number) {
  ItemTreeNode* node = findItemByNumber(section, number);
  if (!node) return {};
  if (node->record) return {nullptr, node};
  if (node->kind == kLeafNode && node->item) return {node->item, nullptr};
  return {};
}

bool hasEntry(ItemTreeNode* section, int16_t number) { return static_cast<bool>(findEntry(section, number)); }

Item* findItem(ItemTreeNode* section, int16_t number) { return findEntry(section, number).item; }

ItemTreeNode* findSectionNode(ItemTreeNode* section, int16_t number) { return findEntry(section, number).section; }

BoundingBox entryBox(const SectionEntry& entry) {
  if (entry.section) return entry.section->box;
  BoundingBox box = emptyBox();
  if (entry.item && entry.item->kind != ItemKind::Con && entry.item->kind != ItemKind::Mask) itemBox(entry.item, &box);
  return box;
}

// --- entry numbers ---

namespace {

// Entries are leaves and sub-sections; everything else below a section is
// the binary tree that orders them.
bool isEntryNode(const ItemTreeNode* node) { return node->kind == kLeafNode || node->record != nullptr; }

int16_t atOrAfter(const ItemTreeNode* node, int n) {
  if (!node) return kNoItemNumber;
  if (isEntryNode(node)) return node->firstNumber >= n ? node->firstNumber : kNoItemNumber;
  if (node->first && node->first->lastNumber >= n) {
    int16_t found = atOrAfter(node->first, n);
    if (found != kNoItemNumber) return found;
  }
  return node->second && node->second->lastNumber >= n ? atOrAfter(node->second, n) : kNoItemNumber;
}

int16_t atOrBefore(const ItemTreeNode* node, int n) {
  if (!node) return 0;
  if (isEntryNode(node)) return node->firstNumber <= n ? node->firstNumber : 0;
  if (node->second && node->second->firstNumber <= n) {
    int16_t found = atOrBefore(node->second, n);
    if (found != 0) return found;
  }
  return node->first && node->first->firstNumber <= n ? atOrBefore(node->first, n) : 0;
}

int countIn(const ItemTreeNode* node, int low, int high) {
  if (!node || node->lastNumber < low || node->firstNumber > high) return 0;
  if (isEntryNode(node)) return 1;
  return countIn(node->first, low, high) + countIn(node->second, low, high);
}

void collectEntryNodes(ItemTreeNode* node, std::vector<ItemTreeNode*>* out) {
  if (!node) return;
  if (isEntryNode(node)) {
    out->push_back(node);
    return;
  }
  collectEntryNodes(node->first, out);
  collectEntryNodes(node->second, out);
}

}  // namespace

int16_t entryNumberAtOrAfter(const ItemTreeNode* root, int n) {
  if (!root || !root->first) return kNoItemNumber;
  if (!root->second) return root->first->firstNumber >= n ? root->first->firstNumber : kNoItemNumber;
  if (n > root->second->lastNumber) return kNoItemNumber;
  if (n < root->first->firstNumber) return root->first->firstNumber;
  int16_t found = atOrAfter(root->first, n);
  return found != kNoItemNumber ? found : atOrAfter(root->second, n);
}

int16_t entryNumberAtOrBefore(const ItemTreeNode* root, int n) {
  if (!root || !root->first) return 0;
  if (!root->second) return root->first->lastNumber <= n ? root->first->lastNumber : 0;
  if (n >= root->second->lastNumber) return root->second->lastNumber;
  if (n < root->first->firstNumber) return 0;
  int16_t found = atOrBefore(root->second, n);
  return found != 0 ? found : atOrBefore(root->first, n);
}

int16_t lastEntryNumber(const ItemTreeNode* root) {
  if (!root) return 0;
  if (root->kind == kLeafNode) return root->item ? 100 : 0;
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
    n += step;
    // An item takes the number of its entry, so that lookups and the item agree.
    renumberDetachedEntry(node, static_cast<int16_t>(n));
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
    if (isAtomic(y)) {
      q->first = y;
      q->second = nullptr;
    } else {
      q->first = y->first;
      q->second = y->second;
      setChildrenParent(q);
      y->first = y->second = nullptr;
      freeItemNode(&y);
    }
  } else {
    takeNodeContents(q, *y);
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

void deleteItemByNumber(ItemTreeNode* root, int16_t number) {
  ItemTreeNode* node = findItemByNumber(root, number);
  if (!node) return;
  if (node == root) {
    // A root that is a single leaf stays, empty.
    freeTreeItem(&root->item);
    root->kind = kSectionNode;
    root->box = emptyBox();
    root->noExtent = 0;
    return;
  }
  unlinkItemNode(node);
  freeItemTree(&node);
}

void detachItemByNumber(ItemTreeNode* root, int16_t number, ItemTreeNode** out) {
  ItemTreeNode* node = findItemByNumber(root, number);
  if (node == root) node = nullptr;
  if (node) unlinkItemNode(node);
  *out = node;
}

Item* detachItem(ItemTreeNode* section, int16_t number) {
  ItemTreeNode* node = findItemByNumber(section, number);
  if (!node || node == section || node->record || node->kind != kLeafNode || !node->item) return nullptr;
  unlinkItemNode(node);
  Item* item = node->item;
  node->item = nullptr;
  freeItemNode(&node);
  item->next = nullptr;
  return item;
}

ItemTreeNode* detachSectionNode(ItemTreeNode* section, int16_t number) {
  ItemTreeNode* node = findItemByNumber(section, number);
  if (!node || node == section || !node->record) return nullptr;
  unlinkItemNode(node);
  return node;
}

ItemTreeNode* detachEntry(ItemTreeNode* section, int16_t number) {
  ItemTreeNode* node = findItemByNumber(section, number);
  if (!node || node == section || !(node->record || (node->kind == kLeafNode && node->item))) return nullptr;
  unlinkItemNode(node);
  return node;
}

bool replaceItemEntry(EngineContext* workspace, ItemTreeNode* section, Item* item) {
  if (!item || item->kind == ItemKind::Section) return false;
  ItemTreeNode* old = findItemByNumber(section, item->number);
  if (!old || old->record || old->kind != kLeafNode || !old->item) return false;
  ItemTreeNode* node = makeItemNode(workspace, item);
  Item* previous = old->item;
  old->box = node->box;
  old->noExtent = node->noExtent;
  old->item = node->item;
  node->item = nullptr;
  freeItem(&previous);
  freeItemNode(&node);
  refreshNodePath(old);
  return true;
}

void refreshItemEntry(ItemTreeNode* section, int16_t number) {
  ItemTreeNode* node = findItemByNumber(section, number);
  if (!node || node->record || node->kind != kLeafNode || !node->item) return;
  itemBox(node->item, &node->box);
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
  if (node->item) transformItem(t, node->item);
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
  if (node->kind == kLeafNode && node->item) node->item->number = number;
}

ItemTreeNode* copyEntryNode(const SectionEntry& entry, const Transform2D* transform) {
  if (entry.section) {
    ItemTreeNode* copy = copyItemTree(entry.section, transform);
    copy->firstNumber = copy->lastNumber = entry.section->firstNumber;
    return copy;
  }
  if (!entry.item) return nullptr;
  ItemTreeNode leaf;
  leaf.item = entry.item;
  ItemTreeNode* copy = copyItemTree(&leaf, transform);
  leaf.item = nullptr;
  copy->firstNumber = copy->lastNumber = entry.item->number;
  return copy;
}

void clearItemNode(ItemTreeNode* node) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    freeTreeItem(&node->item);
    node->kind = kGroupNode;
    return;
  }
  freeItemTree(&node->first);
  freeItemTree(&node->second);
}

void freeItemTree(ItemTreeNode** slot) { disposeTree(slot, true); }

void releaseItemTree(ItemTreeNode** slot) { disposeTree(slot, false); }

// --- copying and walking ---

ItemTreeNode* copyItemTree(const ItemTreeNode* source, const Transform2D* transform) {
  if (!source) return nullptr;
  if (source->kind == kLeafNode) {
    ItemTreeNode* leaf = newItemNode();
    Item* copy = copyItem(source->item);
    if (copy && transform) transformItem(*transform, copy);
    leaf->item = copy;
    if (copy && (copy->kind == ItemKind::Con || copy->kind == ItemKind::Mask)) leaf->noExtent = 1;
    else itemBox(copy, &leaf->box);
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
    } else if (child->item) {
      Item* copy = copyItem(child->item);
      if (transform) transformItem(*transform, copy);
      insertItemNode(makeItemNode(currentWorkspace(), copy), c);
    }
  });
  return c;
}

namespace {
// Transforms every item below the node and rebuilds the boxes bottom-up.
void transformBelow(ItemTreeNode* node, const Transform2D& t) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    if (!node->item) return;
    transformItem(t, node->item);
    if (!node->noExtent) itemBox(node->item, &node->box);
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
    if (node->item && node->item->kind == ItemKind::Text) itemBox(node->item, &node->box);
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
