#pragma once
// Clipping the fills an item walk meets to the walk's window. Between
// beginFillClip and the END that closes the fill, the caller hands every
// walked item to fillClipStep instead of using it: lines, arcs and Beziers
// are cut to the window and collected piece by piece, section and END items
// are dropped, and when the fill ends its pieces, closed along the window's
// border, are handed out one by one by nextClippedItem (a fill area header,
// its pieces each with a header and an END, and the fill's END).
//
// The state lives in the walk (ItemWalk::fillClip) and is released with it.
#include <cstdint>

#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct ItemWalk;

// Class and header name of the fill area that a finished fill is handed out
// under when no fill section header was walked.
inline constexpr int16_t kClipFillLineType = 1000;
// The depth limit above which pieces are closed along the border.
inline constexpr int16_t kFillClipDepthLimit = 10;

// Bits of fillClipStep's mode.
inline constexpr int kFillClipReverseMirrored = 1;  // a mirrored walk's outlines are turned round

// Starts clipping: fills begin one level below the walk's depth; the line
// type and the depth limit are set (fill-clip on above 9), the window is the
// walk's box window when it has one (clipping off otherwise), the piece
// counter restarts and the lists are emptied.
void beginFillClip(ItemWalk* walk, int16_t lineType, int16_t depthLimit);

// Takes one walked item (the slot is emptied; the item is consumed). After
// it, nextClippedItem hands out what the step produced, if anything.
void fillClipStep(EngineContext* workspace, ItemWalk* walk, int mode, bool wholeWindow, Item** item);

// The next produced item (the caller owns it), or false when there is none;
// the walk's level follows the SECTION and END items handed out.
bool nextClippedItem(ItemWalk* walk, Item** out);

// Runs a list (a fill section with its pieces and END items) through
// fillClipStep as if it were walked, with depth limit 10, line type 1000 and
// fill-clip on, and replaces it with what is handed out. The walk's level
// and clip counters are as before afterwards.
void rewalkForFillClip(EngineContext* workspace, ItemWalk* walk, Item** list);

// Whether the walk's transform mirrors (a negative determinant).
bool walkIsMirrored(const ItemWalk* walk);

}  // namespace engine
