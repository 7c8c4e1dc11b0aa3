#pragma once
// The road of every item the item loop draws: its output style from the
// plot-style table (pen and width), patterned and composite line types
// expanded into their pieces through the walk's pattern chain, the items
// that are never drawn dropped (line type 99, line type 215 off the screen,
// a physical pen of 0 or less), the line width set on the surface, and then
// drawItemByKind for the item or each piece.
//
// Ownership: the item is consumed in every case (drawn, expanded or freed).
#include <cstdint>

#include "engine/plot_output/plot_output.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;
struct ItemWalk;
struct PlotContext;
struct StyleSet;

// Draws the item; a null item flushes the pieces the walk's pattern chain
// holds back. walk may be null (single items). With a line-type output mode
// the label texts of labelled user line types are set aside in front of the
// collector's list for the second pass (a "( n , d )" label draws n parallel
// lines instead). Answers 0, or the item's kind for a kind that
// drawItemByKind does not know.
int64_t drawStyledItem(EngineContext* workspace, EngineView* view, PlotContext* plot, const ClipRecord& clip,
                       bool clipFlag, ItemWalk* walk, Item* item, StyleSet* plotStyles, int16_t lineTypeOutputMode,
                       Item** collector);

// The pen the style table gives the item (pen 1 without a table).
int32_t itemStylePen(const Item* item, const ItemWalk* walk, StyleSet* plotStyles);

}  // namespace engine
