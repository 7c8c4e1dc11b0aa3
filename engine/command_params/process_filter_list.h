#pragma once
// The processing stages a command asks for with "PIPe" or "PROcess" (a list
// of stage words, applied in the order written) and "STRetch" (two factors,
// with "ROTate" only a quarter or half turn), built as a list of scan filter
// nodes ending in a terminal node (kind 0). The first node of the list works
// last: each word's node goes to the front, so the first word sees the raw
// items.
//
// Stage words, by the abbreviation rule (capitals are the shortest form):
// "M" masks, "MO" mask outlines, "BP" exploded annotations, "BRIdges",
// "PBRIdges", then "FILl", "CC1", "CC4", "CC5", "TOOl", "CONG", "INSIDE",
// "OUTSIDE", "INLOOP", "OUTLOOP", "ADDLOOP", "ACTUAL", "BURN", "TACK",
// "RESEQ" (kinds 1..15).
#include <cstdint>
#include <string_view>

#include "engine/scan/scan_filter_nodes.h"
#include "engine/session/engine_globals.h"

namespace engine {

// Node kinds besides the stage words' 1..15 (16-bit values as stored).
inline constexpr int16_t kStageTerminal = 0;
inline constexpr int16_t kStageBridges = -1;
inline constexpr int16_t kStagePatternBridges = -2;
inline constexpr int16_t kStageDimensions = -3;
inline constexpr int16_t kStageStretch = -4;
inline constexpr int16_t kStageMaskOutlines = -5;
inline constexpr int16_t kStageMasks = -6;
inline constexpr int16_t kStageExplode = -7;
inline constexpr int16_t kStageOffset = -11;

// The stage kind a word names, or 0 when it names none.
int16_t stageKindOfWord(std::string_view word);

// Inserts a new node of the kind behind the list's leading stretch nodes
// (creating the terminal node when the list is empty); answers the new node.
ScanFilterNode* prependScanFilter(int16_t kind, ScanFilterNode** list);

// The stage list of the command's "PIPe", "PROcess" and "STRetch" options;
// null without them. "UIKDUP" for "PIPe" with "PROcess", "UIDINV" for a word
// that names no stage, a stretch factor below 0.005 or a rotation other than
// 0, 180 or +-90 degrees, "UITBUF" when the words pass 4096 characters: then
// no list (the nodes made go back to the free list). The stretch stage's
// arc tolerance is 0.2 for PLOt without positional values, else 0.0254.
// Release the list with releaseToFreeList.
[[nodiscard]] bool buildProcessFilterList(EngineGlobals& g, ScanFilterNode** out);

// Whether the list holds a node other than the terminal one.
bool hasProcessStages(const ScanFilterNode* list);

}  // namespace engine
