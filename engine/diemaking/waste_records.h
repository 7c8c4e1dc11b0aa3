#pragma once
// The records of the strip-piece computation of a manufacturing sheet: the
// waste pieces (StripPiece) and, while the piece map is edited, the runs of
// their boundaries (PieceEdge). Every run between two pieces exists twice,
// once in each piece, as twins with the same geometry in reverse direction.
//
// Both records come from plain free lists (taken zeroed, allocated one at a
// time when a list is empty) and go back to them for reuse; a record owns
// its item lists. Engine thread only, under the engine lock.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"

namespace engine {

struct ItemTreeNode;
struct PieceEdge;
struct SectionRef;

// Kinds of a waste piece.
inline constexpr uint32_t kPieceUnclassified = 0;
inline constexpr uint32_t kPieceStripped = 2;       // a part hole, enclosed by one part, or by propagation
inline constexpr uint32_t kPieceLowerHole = 3;      // stripped through a lower stripping hole
inline constexpr uint32_t kPieceUpperTool = 4;      // reached by the upper board's tooling
inline constexpr uint32_t kPieceKept = 5;           // not stripped
inline constexpr uint32_t kPieceConflict = 6;       // its neighbours demand both states
inline constexpr uint32_t kPieceConflictOther = 7;  // the alternate state of a conflict chain
inline constexpr uint32_t kPieceEdgeWaste = 8;      // edge waste stripped at the back or the sides

// Kinds of a boundary run.
inline constexpr int32_t kEdgeCrossingBridge = -1;  // a bridge line that crosses connector runs
inline constexpr int32_t kEdgeConnector = 0;        // a connector run, or a bridge that crosses nothing
inline constexpr int32_t kEdgeOutline = 1;          // a piece outline turned into one run
inline constexpr int32_t kEdgeSplit = 2;            // a run shared by two pieces after a split
inline constexpr int32_t kEdgeSheet = 3;            // the sheet rectangle
inline constexpr int32_t kEdgePartOutline = 10;     // a part's outline seen from the sheet piece

// Line type of the bridge lines the piece map adds (a marker type).
inline constexpr int16_t kBridgeLineType = 99;
// Line type of the sheet rectangle and other construction lines.
inline constexpr int16_t kConstructionLineType = 14;

struct StripPiece {
  StripPiece() = default;
  StripPiece(const StripPiece&) = delete;
  StripPiece& operator=(const StripPiece&) = delete;

  uint32_t kind = 0;
  uint8_t stripped = 0;  // the kind was fixed from outside evidence
  int32_t ruleState = 0;
  int16_t number = 0;
  PieceEdge* edges = nullptr;  // the boundary cycle while the map is edited
  Item* outline = nullptr;     // closed, counterclockwise once finished
  ItemTreeNode* outlineTree = nullptr;  // shares outline's items; owns them when outline is empty
  BoundingBox box;
  const SectionRef* source = nullptr;  // the placed design a part piece came from
  StripPiece* next = nullptr;
};

struct PieceEdge {
  PieceEdge() = default;
  PieceEdge(const PieceEdge&) = delete;
  PieceEdge& operator=(const PieceEdge&) = delete;

  int32_t kind = 0;
  Item* items = nullptr;
  BoundingBox box;
  StripPiece* owner = nullptr;
  PieceEdge* twin = nullptr;
  StripPiece* part = nullptr;  // kind 10: the part piece the run follows (identity only)
  PieceEdge* next = nullptr;
};

// Zeroed records from the pools; never null.
StripPiece* newStripPiece();
PieceEdge* newPieceEdge();
// A new edge of the kind holding the items (its box made from them).
PieceEdge* newPieceEdgeOf(int32_t kind, Item* items, StripPiece* owner);
// The edge's items are freed and the record goes back to its pool; the
// pointer is cleared.
void freePieceEdge(PieceEdge** edge);
// Every edge of the list as freePieceEdge.
void freePieceEdgeList(PieceEdge** list);
// The record alone goes back to its pool (its items are left to the caller).
void releasePieceEdgeRecord(PieceEdge* edge);

// Links the piece at the end of the list.
void appendStripPiece(StripPiece* piece, StripPiece** list);
// Whether the piece is in the list.
bool stripPieceInList(const StripPiece* piece, const StripPiece* list);
// Takes the piece out of the list: 1 when it was there (its next cleared),
// else 0 with nothing changed.
int unlinkStripPiece(StripPiece* piece, StripPiece** list);
// For a piece without edges: the outline's items freed and the tree's nodes
// released (without an outline the tree is freed with its items); the record
// goes back to the pool and the pointer is cleared.
void freeStripPiece(StripPiece** piece);
// Every piece of the list with its edges, outline and tree; the list is
// cleared.
void freeStripPieceList(StripPiece** list);

// The box of the edges' boxes (empty without edges).
BoundingBox pieceEdgesBox(const PieceEdge* edges);
// Sets every edge's owner.
void setEdgeOwners(PieceEdge* edges, StripPiece* owner);
// The edge's box from its items.
void refreshPieceEdgeBox(PieceEdge* edge);
// The last edge of a list (null for an empty one).
PieceEdge* lastPieceEdge(PieceEdge* edges);

// Records waiting on the free lists (for tests and measurements).
int freeStripPieceRecords();
int freePieceEdgeRecords();

}  // namespace engine
