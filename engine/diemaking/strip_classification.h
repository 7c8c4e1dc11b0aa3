#pragma once
// Which waste pieces of a sheet the stripping tooling removes: pieces under
// a lower stripping hole (kind 3), pieces reached by the upper board's
// tooling (kind 4), edge waste (kinds 5 and 8), and, from those, every other
// piece by what its neighbours across knives and bridges demand (kinds 2 and
// 5; 6 and 7 where the demands conflict).
//
// Pieces are StripPiece records of the piece map; lists are relinked, never
// copied. Engine thread only, under the engine lock; the sections are read
// under the workspace root (":FSTRIP", ":MSTRIP"), and no status is left.
#include <cstdint>

namespace engine {

struct EngineContext;
struct ItemTreeNode;
struct StripPiece;

// The stripping state of a kind: 1 for 2, 3, 4 and 8.
int stripPieceClass(uint32_t kind);

// Makes the piece kind 4 when tooling lines of the upper board (line types
// 92, 180, 181, 184 to 189) lie inside its outline (its edges' items when
// it has edges).
void markUpperToolPiece(EngineContext* workspace, ItemTreeNode* upperBoard, StripPiece* piece);

// Matches each lower stripping hole of the section (loops of line types
// 175 and 176 whose first item has type 176) to a piece of the list: the
// first with at least 60 % of its outline inside the hole, else the last
// whose outline starts within 0.01 of it. onMatch gets each match.
void matchLowerStrippingHoles(EngineContext* workspace, ItemTreeNode* lowerBoard, StripPiece* pieces,
                              void (*onMatch)(StripPiece* piece, void* context), void* context);

// Takes the pieces under lower stripping holes (kind 3) and at the edge of
// the layout (kinds 5 and 8) out of the list and returns them, holes first,
// each marked stripped.
StripPiece* markStripPiecesAtHolesAndEdges(EngineContext* workspace, StripPiece** list);
// Gives every piece its kind and reorders the list: the pieces the
// propagation reached, then those it never reached (kind 0), then the
// conflicts with their chains.
void classifyStripPieces(EngineContext* workspace, StripPiece** list);
// Moves the conflicting pieces (kind 6), each followed by its conflict
// chains, to the end of the list.
void resolvePieceConflicts(StripPiece** list);

}  // namespace engine
