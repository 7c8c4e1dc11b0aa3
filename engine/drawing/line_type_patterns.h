#pragma once
// Pattern prototypes of line types: one repeat of a patterned line as plain
// line and arc items, built while a workspace's line-type table loads. The
// prototype lies in the line's own frame: x runs along the line from 0 to the
// repeat length, the line itself is y = 0 and positive y is to the left.
// Every piece is a line item with item number 1 and pointage 0, of line type
// 1 (cut) unless the kind says otherwise.
//
// Also here: the V-notch and RECOMP widths that follow from a board's
// calliper, and the base types composite patterns derive from their pieces.
#include <string_view>

#include "engine/plot/line_type_entry.h"

namespace engine {

struct EngineContext;

// Builds the prototype of the entry loaded from definition n ("TYPES.TPn.")
// as its kind asks, and the lengths and widths that come with it. Kinds
// without a prototype (zipper, tack bridge, incomplete) are left as they are.
void buildLineTypePattern(EngineContext* workspace, int n, LineTypeEntry& entry);

// Sets the V-notch or RECOMP width of the entry from the calliper of board
// index board ("DB<board>.BOARD.CAL" for an index above 0, else "CAL"),
// moving the prototype's piece to it. Nothing changes when the calliper is
// missing or not positive.
// The calliper of design record `board` ("DB<board>.BOARD.CAL"), or of the
// current design ("CAL") for 0 and below; 0 when missing.
float boardCaliper(EngineContext* workspace, int board);
void applyBoardCaliper(EngineContext* workspace, int board, LineTypeEntry& entry);

// The entry of the code (as findLineType); for a canvas and a V-notch or
// RECOMP entry its width follows the calliper of the part that the section
// path names (the number after ":P"; 0 when there is none).
const LineTypeEntry* findLineTypeForPart(EngineContext* workspace, std::string_view sectionPath, int code);

}  // namespace engine
