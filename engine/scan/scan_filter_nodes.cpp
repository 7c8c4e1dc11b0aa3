/*
 * Recycles the nodes of a scan's filter stages and builds the item lists they carry. Taking a node
 * resets a used one or allocates, and releasing pushes it back on a process-wide free list. The
 * append functions all link through one helper that finds the list's end, so the node owns no tail
 * pointer that could go stale.
 */
#include "engine/scan/scan_filter_nodes.h"

#include <iterator>

namespace engine {
namespace {

ScanFilterNode*& freeList() {
  static ScanFilterNode* head = nullptr;
  return head;
}

// The last generated item of the node, searched from the scan's cursor when
// it is set (the items before it are known not to be the last).
Item* lastGenerated(const ScanFilterNode* node) {
  // The cursor must stand in this node's own list; one kept from an earlier use would lead the
  // search into other items.
  Item* item = node->generatedCursor ? node->generatedCursor : node->generated;
  while (item && item->next) item = item->next;
  return item;
}

// Links the item behind the last one; answers the item it follows (the item
// itself when the list was empty).
Item* linkAtEnd(ScanFilterNode* node, Item* item) {
  if (!node->generated) {
    node->generated = item;
    return item;
  }
  Item* last = lastGenerated(node);
  last->next = item;
  return last;
}

constexpr const char* kStageKeywords[] = {"FILl", "CC1", "CC4", "CC5", "TOOl", "CONG", "INSIDE", "OUTSIDE",
                                          "INLOOP", "OUTLOOP", "ADDLOOP", "ACTUAL", "BURN", "TACK", "RESEQ"};
// Ties the table to the last keyword kind, so that kind - 1 stays a valid index.
static_assert(std::size(kStageKeywords) == kLastKeywordStage);

}  // namespace

void scanFilterKeyword(int16_t kind, std::array<char, kScanFilterKeywordLength>& out) {
  if (kind < 1) return;
  if (kind > kLastKeywordStage) {
    out.fill('*');
    return;
  }
  out.fill(' ');
  const char* word = kStageKeywords[kind - 1];
  // The longest words have seven letters, so the copy stays within the ten characters.
  for (size_t i = 0; word[i] != '\0'; ++i) out[i] = word[i];
}

void scanFilterKeywordOf(int16_t kind, std::array<char, kScanFilterKeywordLength>& out) {
  scanFilterKeyword(kind, out);
}

void newScanFilterNode(ScanFilterNode** out) {
  ScanFilterNode*& head = freeList();
  ScanFilterNode* node = head;
  if (node) {
    head = node->next;
  } else {
    node = new ScanFilterNode;
  }
  // A reused node still holds its old values, so a field added to the struct needs a reset here
  // too.
  node->selector = 0;
  node->next = nullptr;
  node->scanLink = nullptr;
  node->generated = nullptr;
  node->active = 1;
  node->pullFlag = 1;
  node->extend = 0;
  node->flatOnly = 0;
  node->regionMode = 0;
  node->fixedGiven = node->windowGiven = 0;
  node->fixedPoint = {};
  node->window = {};
  node->distance = node->stretchY = node->scaleLarger = node->scaleSmaller = node->arcTolerance = 0.0f;
  *out = node;
}

void releaseToFreeList(ScanFilterNode** first) {
  ScanFilterNode*& head = freeList();
  ScanFilterNode* node = *first;
  while (node) {
    ScanFilterNode* next = node->next;
    // Each node is pushed in front: releasing a, b, c leaves c as the first to be taken again.
    node->next = head;
    head = node;
    node = next;
  }
  *first = nullptr;
}

int scanFilterFreeCount() {
  int n = 0;
  for (const ScanFilterNode* node = freeList(); node; node = node->next) ++n;
  return n;
}

void freeScanFilterPool() {
  ScanFilterNode*& head = freeList();
  while (head) {
    ScanFilterNode* next = head->next;
    delete head;
    head = next;
  }
}

void appendItemToList(ScanFilterNode* node, Item* item) {
  item->next = nullptr;
  linkAtEnd(node, item);
}

void appendChainToList(ScanFilterNode* node, ItemListPtr&& chain) {
  // Ownership passes to the node's list; an empty chain changes nothing.
  if (chain) linkAtEnd(node, chain.release());
}

Item* appendEndItem(ScanFilterNode* node) {
  Item* item = nullptr;
  newItem(&item, static_cast<int32_t>(ItemKind::End));
  return linkAtEnd(node, item);
}

LineItem* appendLineItem(ScanFilterNode* node, const LineItem& line) {
  LineItem* item = newItemOf<LineItem>();
  item->geometry = line.geometry;
  item->typeCode = line.typeCode;
  item->pointage = line.pointage;
  linkAtEnd(node, item);
  return item;
}

SectionItem* appendSectionItem(ScanFilterNode* node, const std::array<char, kSectionNameLength>& name) {
  SectionItem* item = newSectionItem();
  item->name = name;
  item->typeCode = 0;
  item->external = 0;
  item->marginMode = 0;
  linkAtEnd(node, item);
  return item;
}

}  // namespace engine
