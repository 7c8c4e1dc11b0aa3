#pragma once
// The section tree: every workspace keeps its items in a tree of named
// sections. A section's content is a binary tree of ItemTreeNodes ordered by
// item number whose leaves hold runs of up to kLeafCapacity items in number
// order (a leaf's bucket); a sub-section is itself a node of its parent's
// tree occupying one number there (its SECTION item's). Each node carries the
// box of everything below it and its lowest and highest item number, so that
// window searches skip whole subtrees and a lookup by number descends one
// path. Each section's tree is kept height-balanced (heights of sibling
// subtrees differ by at most one, restored by rotating plain groups), so its
// depth stays below 1.45 log2(n) whatever the order of insertion and removal;
// section nodes never move, so pointers to sections stay valid. An external
// section's content is the tree of another workspace, referenced through a
// SectionRef.
//
// A leaf's items lie in its bucket with their entry numbers; a leaf keeps no
// box per item: an item's box is made from the item when it is needed
// (leafItemBox), except for a leaf holding one item whose box was given to it
// (an image placed in an image frame), which keeps that box. Filling leaves
// with many items keeps a design's tree to a fraction of its items' memory.
//
// Nodes, buckets, section records and references come from the record pools
// (record_pool.h) and go back to them when freed, so a released tree returns
// its memory; freeNodePool, freeSectionRecordPool and freeSectionRefPool give
// the pools' kept empty slabs back at engine shutdown.
#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct SectionRecord;
struct SectionCursor;

enum NodeKind : int32_t {
  kLeafNode = 0,      // holds items (its bucket)
  kGroupNode = 1,     // internal node, no section below
  kSectionNode = 2,   // a section (with record), or a group with a section below
  kExternalNode = 3,  // external section (record with a SectionRef)
};

// Items one leaf holds at most.
constexpr int kLeafCapacity = 16;

// A leaf's items in ascending number order with their entry numbers (the
// numbers are read without touching the items). Owned by its leaf.
struct LeafBucket {
  std::array<int16_t, kLeafCapacity> numbers{};
  // Set when the leaf's one item has the box given to the leaf rather than
  // its own (such a leaf takes no other item).
  uint8_t ownBox = 0;
  std::array<Item*, kLeafCapacity> items{};
};

// Owns its children, bucket and record: not copyable.
struct ItemTreeNode {
  ItemTreeNode() = default;
  ItemTreeNode(const ItemTreeNode&) = delete;
  ItemTreeNode& operator=(const ItemTreeNode&) = delete;
  // The small fields come first and pack into eight bytes, so that a node
  // fills one 64-byte cache line exactly (and its pool slots are aligned).
  uint8_t kind = kLeafNode;  // a NodeKind
  uint8_t noExtent = 0;      // CON or MASK items below: they have no extent
  // Height of the subtree in its section's tree; a leaf or a section node
  // counts as height 0 in the tree that holds it.
  uint8_t height = 0;
  uint8_t count = 0;  // a leaf's items (in its bucket)
  int16_t firstNumber = 0;
  int16_t lastNumber = 0;
  BoundingBox box;
  ItemTreeNode* parent = nullptr;
  ItemTreeNode* first = nullptr;   // first child (lower numbers); pool link
  ItemTreeNode* second = nullptr;  // second child (higher numbers)
  LeafBucket* bucket = nullptr;    // a leaf's items (null while it has none)
  SectionRecord* record = nullptr;  // section nodes (kinds 2 and 3)
};

// --- leaves ---
// How many items the node holds as a leaf (0 for other nodes).
inline int leafCount(const ItemTreeNode* node) {
  return node && node->kind == kLeafNode && node->bucket ? node->count : 0;
}
// The leaf's item at index i (0 .. leafCount - 1) and its entry number.
inline Item* leafItem(const ItemTreeNode* leaf, int i) {
  return leaf->bucket->items[static_cast<size_t>(i)];
}
inline int16_t leafNumber(const ItemTreeNode* leaf, int i) {
  return leaf->bucket->numbers[static_cast<size_t>(i)];
}
// The item of a leaf that holds exactly one (a lone item node, or a leaf
// of one item), else null.
inline Item* loneLeafItem(const ItemTreeNode* node) {
  return leafCount(node) == 1 ? leafItem(node, 0) : nullptr;
}
// The index of the item of that number in the leaf, or -1. Inline: a lookup
// by number ends in it.
inline int leafIndexOf(const ItemTreeNode* leaf, int16_t number) {
  const int count = leafCount(leaf);
  if (count == 0 || number < leaf->firstNumber || number > leaf->lastNumber) return -1;
  // The numbers ascend: the number's place is the count of those below it,
  // counted over the whole bucket without a branch.
  const int16_t* numbers = leaf->bucket->numbers.data();
  int below = 0;
  for (int i = 0; i < kLeafCapacity; ++i) {
    below += static_cast<int>(i < count) & static_cast<int>(numbers[i] < number);
  }
  return below < count && numbers[below] == number ? below : -1;
}
// Whether the item has no extent in the tree (CON and MASK items).
inline bool itemHasNoExtent(const Item* item) {
  return item->kind == ItemKind::Con || item->kind == ItemKind::Mask;
}
// The box the tree gives the leaf's item at index i: the leaf's box for a
// leaf of one item, else the item's own box (empty for CON and MASK items).
BoundingBox leafItemBox(const ItemTreeNode* leaf, int i);
// Makes the leaf's box (and flag) again from its items, after an item of it
// was changed in place; the caller refreshes the path above it.
void refreshLeafBox(ItemTreeNode* leaf);
// Calls visit(Item*) for each of the leaf's items in number order; visit may
// return bool, false stops (and gives false).
template <typename Visit>
bool forEachLeafItem(const ItemTreeNode* leaf, Visit&& visit) {
  const int count = leafCount(leaf);
  for (int i = 0; i < count; ++i) {
    if constexpr (std::is_same_v<decltype(visit(leafItem(leaf, i))), bool>) {
      if (!visit(leafItem(leaf, i))) return false;
    } else {
      visit(leafItem(leaf, i));
    }
  }
  return true;
}

// Holds a use of its workspace: not copyable.
struct SectionRef {
  SectionRef() = default;
  SectionRef(const SectionRef&) = delete;
  SectionRef& operator=(const SectionRef&) = delete;
  Transform2D placement;  // external content in this section's coordinates
  EngineContext* workspace = nullptr;  // whose root section is the content
  int16_t partNumber = 0;  // > 0: part n of the same workspace
};

// Section classes with their own box rules.
constexpr int16_t kClassBoxedByFirst = 991;  // a group of it and a leaf of one item takes its box
constexpr int16_t kClassImageFrame = 992;    // images inserted into it take its box

// Owns its reference: not copyable.
struct SectionRecord {
  SectionRecord() = default;
  SectionRecord(const SectionRecord&) = delete;
  SectionRecord& operator=(const SectionRecord&) = delete;
  std::array<char, kSectionNameLength> name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  int16_t sectionClass = 0;
  int16_t marginMode = 0;
  float margin = 0.0f;
  SectionRef* ref = nullptr;  // external sections only
  ItemTreeNode* parentSection = nullptr;  // enclosing section node
};

struct InsertionRecord {
  ItemTreeNode* node = nullptr;  // the new node; cleared when it was absorbed
  ItemTreeNode* root = nullptr;  // the section root inserted into
};

// --- pools ---
ItemTreeNode* newItemNode();
SectionRecord* newSectionRecord();
// Returns the record (its reference released first) to the pool.
void freeSectionRecord(SectionRecord* record);
SectionRef* newSectionRef();
// Returns the reference, dropping its workspace use (a workspace opened for
// external sections is destroyed with its last use).
void freeSectionRef(SectionRef* ref);
// Returns the reference without touching its workspace.
void recycleSectionRef(SectionRef* ref);
void freeNodePool();
void freeSectionRecordPool();
void freeSectionRefPool();
// Nodes taken and not yet freed, for measurements.
int64_t itemNodesInUse();
// Leaf buckets taken and not yet freed, for measurements.
int64_t leafBucketsInUse();

// --- making and inserting ---
// A node for the item; a SECTION item is consumed and becomes a section node
// (external when it names a file).
ItemTreeNode* makeItemNode(EngineContext* workspace, Item* item);
ItemTreeNode* newItemLeaf(Item* item);  // in the current workspace
ItemTreeNode* insertIntoItemTree(ItemTreeNode** slot, InsertionRecord* insertion);
// Inserts by number and refreshes the path; a section node gets the root as
// its parent section. Returns the node that holds the inserted entry: the
// section node, or the leaf its item went into (a leaf of one item is taken
// into a leaf with room, and freed); null when the content of a group was
// absorbed into an empty root.
ItemTreeNode* insertItemNode(ItemTreeNode* node, ItemTreeNode* root);
// As makeItemNode and insertItemNode; *out (when given) is the node holding
// the entry. An item other than a SECTION goes straight into a leaf.
void insertItemInSection(EngineContext* workspace, Item* item, ItemTreeNode* root, ItemTreeNode** out);
void addItemToSection(Item* item, ItemTreeNode* root, ItemTreeNode** out);
// Inserts a run of items (none a SECTION) into the section as insertItemInSection
// would one after another, with the same walk. When their numbers ascend and
// lie above the section's content, the run is built at once: full leaves
// under a balanced subtree whose nodes are taken in walk order, joined to
// the section in one step (the section's last leaf is filled first).
// Otherwise the items are inserted one by one. The run is emptied.
void insertItemRunInSection(EngineContext* workspace, Item** items, int count, ItemTreeNode* root);
// Brings the item from outer coordinates into the cursor's section (through
// the inverse of the cursor's transform) and inserts it there.
void insertAtCursorInWorkspace(EngineContext* workspace, Item* item, const SectionCursor& cursor, ItemTreeNode** out);
// Makes the node a section node numbered `number`, with a new blank record
// when it has none: a lone item node's item moves into a node below it, a
// group's content becomes the section's content. Returns the record.
SectionRecord* makeSectionNode(ItemTreeNode* node, int16_t number);
// Side 3: the new node goes first; side 4: second. The node becomes a group
// of the two; what it held moves to a new node.
void splitItemNode(ItemTreeNode* node, int side, InsertionRecord* insertion);
void refreshNodePath(ItemTreeNode* node);

// --- entries ---
// A section's direct content is a run of entries ordered by number: items and
// sub-sections (a sub-section's own content is not an entry of its parent).
// Callers reach entries through these calls only; how the tree stores the
// items is its own business.
struct SectionEntry {
  Item* item = nullptr;            // an item entry
  ItemTreeNode* section = nullptr;  // a sub-section entry (kinds 2 and 3, with its record)
  explicit operator bool() const { return item != nullptr || section != nullptr; }
  int16_t number() const { return item ? item->number : section ? section->firstNumber : int16_t(0); }
};
// The entry of that number directly in the section (never inside a
// sub-section); empty when there is none.
SectionEntry findEntry(ItemTreeNode* section, int16_t number);
bool hasEntry(ItemTreeNode* section, int16_t number);
// The item entry of that number, or null (also when the entry is a section).
Item* findItem(ItemTreeNode* section, int16_t number);
// The sub-section entry of that number, or null (also when it is an item).
ItemTreeNode* findSectionNode(ItemTreeNode* section, int16_t number);
// The box an entry adds to its section (empty for CON and MASK items).
BoundingBox entryBox(const SectionEntry& entry);
// Unlinks the item entry of that number and hands it to the caller, who
// inserts it again or frees it (an image item keeps its picture use until
// releaseImageItems); null when there is no such item.
Item* detachItem(ItemTreeNode* section, int16_t number);
// Unlinks the sub-section entry of that number with its content; the caller
// owns it (freeItemTree, or insertItemNode elsewhere). Null when absent.
ItemTreeNode* detachSectionNode(ItemTreeNode* section, int16_t number);
// Detaches whichever entry has that number; an item comes back in a node of
// its own, ready for insertItemNode. Null when absent.
ItemTreeNode* detachEntry(ItemTreeNode* section, int16_t number);
// Puts the item in place of the item entry of its number (the old item is
// freed); false, with nothing changed, when that entry is not an item or the
// new one is a SECTION.
bool replaceItemEntry(EngineContext* workspace, ItemTreeNode* section, Item* item);
// After the item entry of that number was changed in place: its box and the
// boxes of everything above it are made again.
void refreshItemEntry(ItemTreeNode* section, int16_t number);
// Moves everything below the node by (dx, dy) in place, boxes included; an
// external section's placement moves, its content stays. The caller
// refreshes the path above the node.
void translateItemTree(ItemTreeNode* node, float dx, float dy);
// Gives a detached entry (detachEntry, copyEntryNode) a new number before it
// is inserted again.
void renumberDetachedEntry(ItemTreeNode* node, int16_t number);
// A node holding a copy of the entry (a section copied with its content),
// numbered as the entry; ready for insertItemNode.
ItemTreeNode* copyEntryNode(const SectionEntry& entry, const Transform2D* transform = nullptr);

// --- entry numbers ---
// Each descends one path by the numbers the tree keeps per subtree.
// The lowest entry number at or above n, or kNoItemNumber.
int16_t entryNumberAtOrAfter(const ItemTreeNode* section, int n);
// The highest entry number at or below n, or 0.
int16_t entryNumberAtOrBefore(const ItemTreeNode* section, int n);
// The highest entry number, or 0 when the section is empty. A section that is
// a lone item node answers 100 when it holds its item.
int16_t lastEntryNumber(const ItemTreeNode* section);
// How many entries have numbers in [low, high] (none in a lone item node).
int countEntriesBetween(const ItemTreeNode* section, int low, int high);
// Whether the node is a lone item node (makeItemNode of an item other than a
// SECTION) standing as a tree of its own.
bool isLoneItemNode(const ItemTreeNode* node);
// Gives the section's entries the numbers step, 2 step, 3 step ... in their
// order, items' own numbers included, keeping the tree's numbers and boxes
// true. A lone item node is left as it is.
void renumberEntries(ItemTreeNode* section, int step);

namespace detail {
// Calls the visitor; false when it returned false (a visitor returning
// nothing never stops the walk).
template <typename Visit, typename Arg>
bool visitGoesOn(Visit& visit, const Arg& arg) {
  if constexpr (std::is_same_v<decltype(visit(arg)), bool>) {
    return visit(arg);
  } else {
    visit(arg);
    return true;
  }
}

template <typename Visit>
bool visitEntries(ItemTreeNode* node, Visit& visit) {
  for (ItemTreeNode* child : {node->first, node->second}) {
    if (!child) continue;
    if (child->record) {
      if (!visit(SectionEntry{nullptr, child})) return false;
    } else if (child->kind == kLeafNode) {
      const int count = leafCount(child);
      for (int i = 0; i < count; ++i)
        if (!visit(SectionEntry{leafItem(child, i), nullptr})) return false;
    } else if (!visitEntries(child, visit)) {
      return false;
    }
  }
  return true;
}
}  // namespace detail

// Visits the section's entries in ascending number order, never descending
// into sub-sections. visit(const SectionEntry&) may return bool: false stops
// the walk. A section that is a single item node visits that item.
template <typename Visit>
void forEachEntry(const ItemTreeNode* constSection, Visit&& visit) {
  if (!constSection) return;
  ItemTreeNode* section = const_cast<ItemTreeNode*>(constSection);
  auto step = [&](const SectionEntry& entry) { return detail::visitGoesOn(visit, entry); };
  if (section->kind == kLeafNode) {
    forEachLeafItem(section, [&](Item* item) { return step(SectionEntry{item, nullptr}); });
    return;
  }
  detail::visitEntries(section, step);
}

namespace detail {
template <typename Visit>
bool visitSectionEntries(ItemTreeNode* node, Visit& visit) {
  for (ItemTreeNode* child : {node->first, node->second}) {
    if (!child || child->kind < kSectionNode) continue;
    if (child->record) {
      if (!visit(child)) return false;
    } else if (!visitSectionEntries(child, visit)) {
      return false;
    }
  }
  return true;
}
}  // namespace detail

// Visits the section's sub-section entries in ascending number order,
// passing over the parts of the tree that hold no section. visit(ItemTreeNode*)
// may return bool: false stops the walk.
template <typename Visit>
void forEachSectionEntry(const ItemTreeNode* constSection, Visit&& visit) {
  if (!constSection || constSection->kind == kLeafNode) return;
  auto step = [&](ItemTreeNode* section) { return detail::visitGoesOn(visit, section); };
  detail::visitSectionEntries(const_cast<ItemTreeNode*>(constSection), step);
}

// Visits every item of the section and of the sections below it, in number
// order with each sub-section's items at its place; the content of external
// sections is not entered.
template <typename Visit>
void forEachItemBelow(const ItemTreeNode* section, Visit&& visit) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) visit(entry.item);
    else if (entry.section->kind != kExternalNode) forEachItemBelow(entry.section, visit);
  });
}

namespace detail {
template <typename Visit>
void visitItemsMeeting(const ItemTreeNode* node, const BoundingBox& window, Visit& visit) {
  if (!node || node->kind == kExternalNode) return;
  if (node->box.xmax < window.xmin || node->box.xmin > window.xmax || node->box.ymax < window.ymin ||
      node->box.ymin > window.ymax)
    return;
  if (node->kind == kLeafNode) {
    const int count = leafCount(node);
    if (count == 1) {
      visit(static_cast<const Item*>(leafItem(node, 0)));
      return;
    }
    for (int i = 0; i < count; ++i) {
      const BoundingBox box = leafItemBox(node, i);
      if (box.xmax < window.xmin || box.xmin > window.xmax || box.ymax < window.ymin ||
          box.ymin > window.ymax)
        continue;
      visit(static_cast<const Item*>(leafItem(node, i)));
    }
    return;
  }
  visitItemsMeeting(node->first, window, visit);
  visitItemsMeeting(node->second, window, visit);
}
}  // namespace detail

// Calls visit(const Item*) for every item of the section and the sections
// below whose box meets the window, in number order; parts of the tree whose
// boxes miss the window are passed over whole. External content is not
// entered.
template <typename Visit>
void forEachItemMeeting(const ItemTreeNode* section, const BoundingBox& window, Visit&& visit) {
  detail::visitItemsMeeting(section, window, visit);
}

// --- finding and removing ---
// The node holding the entry of that number directly in this section (never
// inside a sub-section): the sub-section's node, or the leaf holding the
// item; null when there is none. A root that is a single leaf matches its
// own item only.
ItemTreeNode* findItemByNumber(ItemTreeNode* root, int16_t number, ItemTreeNode** out = nullptr);
// Unlinks and frees the entry of that number (a sub-section with everything
// below it).
void deleteItemByNumber(ItemTreeNode* root, int16_t number);
// As detachEntry; a root that is itself the match cannot be detached and
// gives null.
void detachItemByNumber(ItemTreeNode* root, int16_t number, ItemTreeNode** out);
// Unlinks the node (a section, a leaf with all its items, or a group) from
// its parent.
void unlinkItemNode(ItemTreeNode* node);
// Frees everything below a non-leaf node, or a leaf's items; a leaf becomes
// an empty group. The record and box stay.
void clearItemNode(ItemTreeNode* node);
// Makes the node an empty group again, leaving the items to their owners: a
// group's two subtrees are released (nodes only), a leaf becomes a group
// with empty child links; the box becomes empty.
void resetTreeNode(ItemTreeNode* node);
// Returns the node alone (with its bucket, not its items) to the pool and
// nulls the slot.
void freeItemNode(ItemTreeNode** slot);
// Frees the subtree with its records, references and items; nulls the slot.
void freeItemTree(ItemTreeNode** slot);
// Owning handle of a detached subtree: freeItemTree when it goes.
struct ItemTreeDeleter {
  void operator()(ItemTreeNode* tree) const { freeItemTree(&tree); }
};
using ItemTreePtr = std::unique_ptr<ItemTreeNode, ItemTreeDeleter>;
// As freeItemTree, leaving the items to the caller.
void releaseItemTree(ItemTreeNode** slot);

// --- copying and walking ---
// A new subtree with copies of all items, transformed when a transform is
// given. The copy of an external section carries its record only.
ItemTreeNode* copyItemTree(const ItemTreeNode* source, const Transform2D* transform = nullptr);
// Applies the transform in place to every item below the node, sub-sections
// included (an external section's placement takes it), then rebuilds the
// boxes below the node and refreshes the path above it.
void transformSubtree(ItemTreeNode* node, const Transform2D& t);
// Links the items of every leaf below (sub-sections included) through their
// next fields in ascending order; the tree keeps owning them.
void collectItemNodes(ItemTreeNode* node, Item** out);
void relinkSubtree(ItemTreeNode* node);
void setParentSection(ItemTreeNode* subtree, ItemTreeNode* section);
bool isNodeEmpty(const ItemTreeNode* node);
bool isNodeEmptyAndFree(const ItemTreeNode* node);
bool hasFirstChild(const ItemTreeNode* node);

// --- external sections ---
void attachExternalWorkspace(EngineContext* workspace, ItemTreeNode* node, const char* fileName,
                             const Transform2D& placement);
void refreshExternalSections(ItemTreeNode* node);
void refreshWorkspaceBoxes(EngineContext* workspace);

}  // namespace engine
