#pragma once
// The section tree: every workspace keeps its items in a tree of named
// sections. A section's content is a binary tree of ItemTreeNodes ordered by
// item number; a leaf holds one item, and a sub-section is itself a node of
// its parent's tree occupying one number there (its SECTION item's). Each node
// carries the box of everything below it and its lowest and highest item
// number, so that window searches skip whole subtrees and a lookup by number
// descends one path. Each section's tree is kept height-balanced (heights of
// sibling subtrees differ by at most one, restored by rotating plain groups),
// so its depth stays below 1.45 log2(n) whatever the order of insertion and
// removal; section nodes never move, so pointers to sections stay valid.
// An external section's content is the tree of another workspace,
// referenced through a SectionRef.
//
// Nodes, section records and references come from the record pools
// (record_pool.h) and go back to them when freed, so a released tree returns
// its memory; freeNodePool, freeSectionRecordPool and freeSectionRefPool give
// the pools' kept empty slabs back at engine shutdown.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct SectionRecord;
struct SectionCursor;

enum NodeKind : int32_t {
  kLeafNode = 0,      // holds one item
  kGroupNode = 1,     // internal node, no section below
  kSectionNode = 2,   // a section (with record), or a group with a section below
  kExternalNode = 3,  // external section (record with a SectionRef)
};

// Owns its children, item and record: not copyable.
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
  uint8_t spare = 0;
  int16_t firstNumber = 0;
  int16_t lastNumber = 0;
  BoundingBox box;
  ItemTreeNode* parent = nullptr;
  ItemTreeNode* first = nullptr;   // first child (lower numbers); pool link
  ItemTreeNode* second = nullptr;  // second child (higher numbers)
  Item* item = nullptr;            // a leaf's item
  SectionRecord* record = nullptr;  // section nodes (kinds 2 and 3)
};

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
constexpr int16_t kClassBoxedByFirst = 991;  // a group of it and a leaf takes its box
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

// --- making and inserting ---
// A node for the item; a SECTION item is consumed and becomes a section node
// (external when it names a file).
ItemTreeNode* makeItemNode(EngineContext* workspace, Item* item);
ItemTreeNode* newItemLeaf(Item* item);  // in the current workspace
ItemTreeNode* insertIntoItemTree(ItemTreeNode** slot, InsertionRecord* insertion);
// Inserts by number and refreshes the path; a section node gets the root as
// its parent section. Returns the node inserted (null when absorbed).
ItemTreeNode* insertItemNode(ItemTreeNode* node, ItemTreeNode* root);
void insertItemInSection(EngineContext* workspace, Item* item, ItemTreeNode* root, ItemTreeNode** out);
void addItemToSection(Item* item, ItemTreeNode* root, ItemTreeNode** out);
// Inserts a run of items (none a SECTION) into the section as insertItemInSection
// would one after another, with the same walk. When their numbers ascend and
// lie above the section's content, the run is built at once: a balanced
// subtree whose nodes are taken in walk order, joined to the section in one
// step. Otherwise the items are inserted one by one. The run is emptied.
void insertItemRunInSection(EngineContext* workspace, Item** items, int count, ItemTreeNode* root);
// Brings the item from outer coordinates into the cursor's section (through
// the inverse of the cursor's transform) and inserts it there.
void insertAtCursorInWorkspace(EngineContext* workspace, Item* item, const SectionCursor& cursor, ItemTreeNode** out);
// Side 3: the new node goes first; side 4: second.
void splitItemNode(ItemTreeNode* node, int side, InsertionRecord* insertion);
void refreshNodePath(ItemTreeNode* node);

// --- finding and removing ---
// The node of that number directly in this section (never inside a
// sub-section), or null. A root that is a single leaf matches its own number
// only.
ItemTreeNode* findItemByNumber(ItemTreeNode* root, int16_t number, ItemTreeNode** out = nullptr);
// Unlinks and frees the node of that number with everything below it.
void deleteItemByNumber(ItemTreeNode* root, int16_t number);
// Finds and unlinks the node without freeing it (null when absent; a root
// that is itself the match cannot be detached and gives null).
void detachItemByNumber(ItemTreeNode* root, int16_t number, ItemTreeNode** out);
void unlinkItemNode(ItemTreeNode* node);
// Frees everything below a non-leaf node, or a leaf's item; a leaf becomes an
// empty group. The record and box stay.
void clearItemNode(ItemTreeNode* node);
// Returns the node alone to the pool and nulls the slot.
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
