#pragma once
// The driver that turns the items an item walk yields into what an output
// can use, for one output mode: per item it decides whether a patterned
// (user) line type is expanded, reduced to its base type or kept; it collects
// consecutive items of one type that continue each other into the walk's
// pattern chain and expands the chain when it is finished; bevel items and
// tack bridges are expanded item by item.
//
// Ownership: the item handed in belongs to the caller until it is taken into
// the chain (the slot then no longer holds it); everything the slot holds on
// return belongs to the caller. The caller ends a walk with one more call
// with an empty slot, which flushes the pending chain; a chain never flushed
// is freed with the walk.
#include <string>

#include "engine/base/item.h"
#include "engine/drawing/pattern_chain.h"

namespace engine {

struct EngineContext;
struct ItemWalk;

// Treats the item in the slot (null: flush the pending chain into the slot).
// On return the slot holds the pieces of a chain finished by this call, then
// what takes the item's place (the item itself when it was not taken into
// the chain). changed: the slot's content or the item's type was changed.
// tackOnly: only tack-bridge types are expanded. labelMode (not 0) asks for
// the label texts of user line types (engine/walks/line_type_labels.h): they
// are put in front of the list at labelsOut (freed when it is null).
void expandPatternedLineType(EngineContext* workspace, ItemWalk* walk, int mode, bool tackOnly, Item** itemSlot,
                             bool* changed, int labelMode, Item** labelsOut);

// Flushes the pending chain in mode 0 and puts its pieces in front of the
// list in listSlot.
void flushPatternChainInto(ItemWalk* walk, Item** listSlot, int labelMode, Item** labelsOut);

// Expands and empties the pending chain into out (out is emptied first).
void flushPatternChain(EngineContext* workspace, ItemWalk* walk, int mode, Item** out, int labelMode,
                       Item** labelsOut);

// Whether the chain breaks before the item: it does not start at the last
// end, turns by more than a cosine of 0.95 (side bevels only on reversal), or
// a third line meets the joint at an angle.
bool patternChainBreaks(ItemWalk* walk, const Item* item);

// Every item of the list through expandPatternedLineType in mode 101 on a
// walk record over the workspace, then one final call that flushes the last
// chain: the list is replaced by the expanded pieces in order.
// Expands every item of the list on the given walk, in order, then flushes
// the pending chain; the list becomes the pieces.
void expandListOnWalk(EngineContext* workspace, ItemWalk* walk, Item** list);
void expandPatternedForWorkspace(EngineContext* workspace, Item** list);

// Where the pieces of a walk go: the drawing surface of a plot or a list.
class PieceSink {
 public:
  virtual ~PieceSink() = default;
  virtual void drawPiece(const Item& piece) = 0;
};

// Runs the walk to its end (copy mode), hands every output piece to the sink
// in order and flushes the last chain; the walk's slot is cleared. Returns
// the number of pieces drawn.
long expandWalkInto(EngineContext* workspace, ItemWalk** walkSlot, int mode, PieceSink& sink);

}  // namespace engine
