/*
 * Allocates, links and frees the pieces and boundary edges of the waste map. Freed records are
 * pushed onto one free list per type, and new ones are popped from there before the heap is asked.
 * Freeing a piece list works from the inside out: each piece's edges with their items, then its
 * outline and tree, then the record. The free lists are unguarded globals, so calls must not
 * overlap.
 */
#include "engine/diemaking/waste_records.h"

#include <cstddef>
#include <new>

#include "engine/base/released_records.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

// Released records, linked through next; only the link stays usable while a
// record waits here.
StripPiece* gFreePieces = nullptr;
int gFreePieceCount = 0;
PieceEdge* gFreeEdges = nullptr;
int gFreeEdgeCount = 0;

// These are the byte counts before next. As next is the last member of both structs, they cover
// all other fields; a field added after next would fall outside them.
constexpr size_t kPiecePoisoned = offsetof(StripPiece, next);
constexpr size_t kEdgePoisoned = offsetof(PieceEdge, next);

template <typename T>
T* takeRecord(T*& pool, int& count, size_t poisoned) {
  void* memory = pool;
  if (T* reused = pool) {
    pool = reused->next;
    --count;
    markRecordInUse(reused, poisoned);
  } else {
    memory = ::operator new(sizeof(T));
  }
  // Constructing anew wipes the old contents, so a reused record starts out like a fresh one.
  return ::new (memory) T();
}

template <typename T>
void giveRecord(T* record, T*& pool, int& count, size_t poisoned) {
  record->~T();
  // This overwrites the record's old link, so a caller walking a list has to read next before
  // giving the record back.
  record->next = pool;
  markRecordReleased(record, poisoned);
  pool = record;
  ++count;
}

// The outline's items and the tree: the tree's nodes alone when the outline
// shares its items, the whole tree otherwise.
void freePieceGeometry(StripPiece* piece) {
  if (piece->outline) {
    freeItemList(&piece->outline);
    // The items are already gone with the outline; freeItemTree here would free them a second
    // time.
    if (piece->outlineTree) releaseItemTree(&piece->outlineTree);
  } else if (piece->outlineTree) {
    freeItemTree(&piece->outlineTree);
  }
}

}  // namespace

StripPiece* newStripPiece() { return takeRecord(gFreePieces, gFreePieceCount, kPiecePoisoned); }

PieceEdge* newPieceEdge() { return takeRecord(gFreeEdges, gFreeEdgeCount, kEdgePoisoned); }

PieceEdge* newPieceEdgeOf(int32_t kind, Item* items, StripPiece* owner) {
  PieceEdge* edge = newPieceEdge();
  edge->kind = kind;
  edge->items = items;
  edge->owner = owner;
  refreshPieceEdgeBox(edge);
  return edge;
}

void releasePieceEdgeRecord(PieceEdge* edge) {
  if (edge) giveRecord(edge, gFreeEdges, gFreeEdgeCount, kEdgePoisoned);
}

// A twin's pointer to this edge and the link of a preceding edge are left as they are, so the
// caller must clear them.
void freePieceEdge(PieceEdge** edge) {
  if (!edge || !*edge) return;
  freeItemList(&(*edge)->items);
  releasePieceEdgeRecord(*edge);
  *edge = nullptr;
}

void freePieceEdgeList(PieceEdge** list) {
  if (!list) return;
  PieceEdge* e = *list;
  while (e) {
    PieceEdge* next = e->next;
    freePieceEdge(&e);
    e = next;
  }
  *list = nullptr;
}

// The piece's own next is kept: appending C->D to A->B gives A->B->C->D. A piece already in the
// list would close it into a loop.
void appendStripPiece(StripPiece* piece, StripPiece** list) {
  if (!piece || !list) return;
  StripPiece** slot = list;
  while (*slot) slot = &(*slot)->next;
  *slot = piece;
}

bool stripPieceInList(const StripPiece* piece, const StripPiece* list) {
  for (; list; list = list->next)
    if (list == piece) return true;
  return false;
}

int unlinkStripPiece(StripPiece* piece, StripPiece** list) {
  if (!piece || !list) return 0;
  // slot points at the link itself, so the head needs no special case: taking B out of A->B->C
  // writes C into A's next.
  for (StripPiece** slot = list; *slot; slot = &(*slot)->next) {
    if (*slot != piece) continue;
    *slot = piece->next;
    piece->next = nullptr;
    return 1;
  }
  return 0;
}

void freeStripPiece(StripPiece** piece) {
  if (!piece || !*piece) return;
  freePieceGeometry(*piece);
  giveRecord(*piece, gFreePieces, gFreePieceCount, kPiecePoisoned);
  *piece = nullptr;
}

void freeStripPieceList(StripPiece** list) {
  if (!list || !*list) return;
  StripPiece* p = *list;
  while (p) {
    StripPiece* next = p->next;
    // Edges go first, because freeStripPiece does not free them and the record holds the pointer
    // to them.
    freePieceEdgeList(&p->edges);
    freeStripPiece(&p);
    p = next;
  }
  *list = nullptr;
}

BoundingBox pieceEdgesBox(const PieceEdge* edges) {
  BoundingBox box;
  for (const PieceEdge* e = edges; e; e = e->next) unionBox(e->box, &box);
  return box;
}

// Twins keep their own owners, and the owner's edges pointer is not set here.
void setEdgeOwners(PieceEdge* edges, StripPiece* owner) {
  for (PieceEdge* e = edges; e; e = e->next) e->owner = owner;
}

void refreshPieceEdgeBox(PieceEdge* edge) {
  if (!edge) return;
  edge->box = BoundingBox{};
  itemListBox(edge->items, &edge->box);
}

PieceEdge* lastPieceEdge(PieceEdge* edges) {
  while (edges && edges->next) edges = edges->next;
  return edges;
}

int freeStripPieceRecords() { return gFreePieceCount; }
int freePieceEdgeRecords() { return gFreeEdgeCount; }

}  // namespace engine
