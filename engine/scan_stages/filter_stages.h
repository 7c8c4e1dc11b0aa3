#pragma once
// Running a list of processing stages behind an item scan. Items enter at
// the terminal node (the last of the list) and leave at the first: each
// stage pulls from the node behind it, hands every item it receives to its
// handler and gives out whatever the handler appended to its generated
// items. An item given out stays the stage's until the stage is pulled
// again; then it is freed.
//
// Stages run here: the terminal node, masks ("M": a MASK cuts the lines
// that follow it in its own section and in those nested in it, but not
// inside a section placed from another file), mask outlines ("MO": a MASK
// becomes the four lines of its rectangle), bridges ("BRIdges" and
// "PBRIdges": lines split between their bridges, composite line types
// expanded first), exploded annotations ("BP"), the offset of "OFFset" (the
// lines, arcs and Beziers of each outermost section offset as one path,
// given out in a blank-named section; any other item, or with flatOnly a
// nested section, fails with "UILDAT"), the stretch stage (each item scaled
// by the two factors), "ACTUAL" and "BURN" (engine/scan_stages/pattern_stages),
// "RESEQ" (engine/diemaking/resequence_stage), the automatic dimensions of
// DIMension (engine/scan_stages/auto_dimensions), the loop selections "INSIDE",
// "OUTSIDE", "INLOOP", "OUTLOOP", "ADDLOOP" (engine/scan_stages/loop_select_stage),
// the congruent copies of "CONG" (engine/diemaking/congruent_stage), the tool
// paths "FILl", "CC1", "CC4", "CC5" and "TOOl" (engine/diemaking/tool_path_stages)
// and "TACK" (engine/diemaking/tack_stage). A kind that no stage has passes
// nothing; a list holding one is refused with "UICSYS" when it is started,
// so a command never runs with a stage silently left out.
//
// Starting a stage clears its state, cursor and items and sets its pull
// flag; the bridge splitters, "ACTUAL" and "BURN" also clear their first
// parameter (distance). A stage whose handler gives its gathered output in
// steps clears its pull flag: the next pull then calls its handler once
// with no item.
//
// Engine thread only; a list is started, pulled and ended by one command.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/item.h"
#include "engine/scan/scan_filter_nodes.h"

namespace engine {

struct ItemScan;

// Whether stages of the kind can run.
bool scanFilterKindBuilt(int16_t kind);
// Whether every node of the list can run.
bool scanFiltersBuilt(const ScanFilterNode* list);

// Starts every stage, first to last: state, cursor and generated items
// cleared, pulling switched on. A kind that cannot run sets "UICSYS"; on a
// failure every stage is ended again and false is answered.
[[nodiscard]] bool startScanFilters(ScanFilterNode* list);
// Appends an item (taken over) at the end of the terminal node's items.
void feedScanFilters(ScanFilterNode* list, Item* item);
// Where the terminal node's input comes from when it holds nothing more: the
// next raw item (owned by the caller of the source's result), or null.
using ScanFilterSource = std::function<Item*()>;
// The next item out of the stage (borrowed, valid until the stage is pulled
// again), or null when nothing is left or the status is not blank.
Item* pullScanFilter(ScanFilterNode* stage, const ScanFilterSource& source);
// Ends every stage: its state released, the items it still holds freed.
void endScanFilters(ScanFilterNode* list);

// The next item of the scan after the stages, a copy the caller owns; null
// at the end (the scan is then gone).
void nextStagedScanItem(ItemScan** scan, ScanFilterNode* stages, Item** out);

// The pieces of a line that the masks of the stack leave, in order along the
// line (freed by the caller); the stack holds MASK and SECTION items, most
// recent last. A SECTION placed from another file stops the masks before it.
Item* cutLineByMasks(const std::vector<Item*>& stack, const LineItem& line);

}  // namespace engine
