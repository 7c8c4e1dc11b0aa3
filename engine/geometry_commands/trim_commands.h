#pragma once
// TRIM and TRIMP: lines, arcs and Beziers shortened or lengthened to other
// geometry or to points.
//   TRIM b.. ITEMREF i [REVerse]      the item cut (or extended) at its first
//                                     crossing with the boundary items after
//                                     its start (REVerse: its last before its end)
//   TRIM p.. ITEMREF i.. LEFt | RIGht [OFFset o]
//                                     every item keeps its parts on one side of
//                                     the cutting path (one chain of lines and
//                                     Beziers, or one construction item); items
//                                     that stop short of the path on the kept
//                                     side reach it; an item in several pieces
//                                     becomes the section "TA<number>"
//   TRIM o1.. ITEMREF o2.. THRough p  two closed outlines joined at their two
//                                     crossings through the part of the second
//                                     that passes nearer the point
//   TRIMP i [FROm p] [TO q] [ITEMREF r]   the item's start moved to FROm and
//                                     its end to TO; with both it is split and
//                                     the part between removed
// Codes: "UIDMIS", "UILDAT", "UIKCON" (REVerse with a side), "UINPTH" (a
// path of several chains with several items to trim) and the item readers'
// codes. A failure part-way through a sided TRIM keeps the items already
// trimmed.
//
// The side decision: every item's crossings with the path are coded by the
// sign of the cross product of the item's and the path's tangents there (the
// product c = xi yp - yi xp): 0 tangent, 1 (on the item) or 3 (on its
// extension) for c > 0, 2 or 4 for c < 0, 5 for the item's own ends. A vote
// of the crossings over all items fixes the path's orientation O; an item
// crossing against the majority gets its flag F, so that every item keeps
// the same geometric side.
#include <cstdint>
#include <vector>

#include "engine/base/item.h"

namespace engine {

struct CommandCall;
struct CommandHandlers;

// Crossing codes.
inline constexpr int16_t kCrossTangent = 0;
inline constexpr int16_t kCrossLeftOn = 1;
inline constexpr int16_t kCrossRightOn = 2;
inline constexpr int16_t kCrossLeftBeyond = 3;
inline constexpr int16_t kCrossRightBeyond = 4;
inline constexpr int16_t kCrossItemEnd = 5;

// One crossing of an item with the path: its code and item parameter.
struct TrimCrossing {
  int16_t code = 0;
  float t = 0.0f;
};

// One piece of an item between two parameters, with its side code.
struct TrimPiece {
  float t0 = 0.0f;
  float t1 = 0.0f;
  int16_t side = 0;
};

void trimCommand(const CommandCall& call);
void trimAtPoints(const CommandCall& call);

// The path's orientation flag O (1 when the crossings' products mostly run
// positive) from every item and every path element; voted is set when any
// crossing voted.
int pathOrientationVote(const std::vector<const Item*>& items, const Item* path, bool* voted = nullptr);
// The item flags F: 1 for an item whose first crossing runs against O.
// Given only when the first item is a LINE (all 0 otherwise).
std::vector<uint8_t> classifyItemCrossing(const std::vector<const Item*>& items, const Item* path, int orientation);
// The last crossing before the start, those on the item and the first after
// its end, in order (the crossings sorted by t).
std::vector<TrimCrossing> selectNearCrossings(const std::vector<TrimCrossing>& crossings);
// The pieces of an item from its sorted and merged crossings (step 4 on of
// the side rules): the crossing list with the item's ends, then the first,
// last and middle pieces with their side codes.
std::vector<TrimPiece> piecesFromCrossings(std::vector<TrimCrossing> crossings);
// Whether a piece of side code d stays: O, F and the side S (1 RIGht).
bool keepsPiece(int orientation, int itemFlag, int side, int16_t d);
// The kept and removed pieces of one item (copies, linked lists).
void trimItemBySide(const Item& item, int orientation, const Item* path, int itemFlag, int side, Item** kept,
                    Item** removed);

void addTrimCommandHandlers(CommandHandlers& table);

}  // namespace engine
