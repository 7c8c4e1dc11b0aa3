#pragma once
// Item scans: the general way of going through the items of a section and
// its sub-sections, one copy per call. A scan runs an item walk in copy mode
// and adds the selection by an item list (the "criteria": sections with
// number ranges), walked range by range.
//
// Selection modes: 0 plain walk of the section; 1 as 0 with the filter's
// window; 2 the criteria ranges inside one SECTION...END bracket; 3 as 4 for
// commands that change items (a criteria section inside an external section
// fails with "UISWRT"); 4 each criteria range in its own SECTION...END
// bracket; 5 as 2 with the filter's window. Without a window mode 1 becomes 0
// and mode 5 becomes 2; with criteria modes 0, 1 and 2 become 2 and 5, modes
// 3 and 4 stay; without criteria a criteria mode walks the whole section.
//
// With a window, construction items that do not touch it (grown by 0.005)
// are dropped.
//
// Not done by scans yet: items crossing the window are handed on whole (no
// clipping to the window), lines are not split at their bridges,
// annotations are not exploded, there are no filter stages and no loop
// sections for plotting. A scan never claims to have done these.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/transform2d.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "engine/walks/item_walk.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;

struct ItemScan {
  ItemWalk* walk = nullptr;  // the walk of the current range
  int32_t mode = 0;
  ItemFilter filter;  // the scan's own copy
  bool useFilterRanges = false;
  Transform2D transform = identityTransform();
  SectionCursor startCursor;
  EngineContext* workspace = nullptr;
  EngineView* view = nullptr;
  ItemListEntry* ownedCriteria = nullptr;  // released at the end
  ItemListEntry* criteriaEntry = nullptr;  // the entry of the next range
  NumberRange* criteriaRange = nullptr;    // the next range, null when none remain
  bool hasWindow = false;                  // the filter has a window
  BoundingBox widenedWindowBox;            // the window under the transform, grown by 0.005
  int16_t depth = 0;                       // sections open in the current walk
  int16_t currentLineType = 0;             // of the last LINE handed out
  int16_t currentBridgeCount = 0;          // 0: the line's bridges were not examined
  float currentBridgeWidth = 0.0f;
  int16_t part = -1;      // >= 0: only this canvas part
  int32_t itemLimit = 0;  // > 0: the scan ends once more copies were made
  int32_t copiesMade = 0;
  // The word the scan and its walks report into (the caller's, kept for the
  // scan's life); null: the engine's status word.
  platform::StatusWord* status = nullptr;
};

// Starts a scan of the cursor's section. filter: null for all items;
// criteria: an item list the scan walks range by range (kept by the caller);
// useFilterRanges: the filter's item numbers limit the items when there are
// no criteria. Null in *out with the status word set when the cursor has no
// section ("UFAINC") or, in mode 3, a criteria section lies inside an
// external section ("UISWRT"). The scan and its walks report into status,
// which must outlive the scan.
void startItemScan(const SectionCursor& cursor, const ItemFilter* filter, const ItemListEntry* criteria,
                   bool useFilterRanges, const Transform2D& transform, int32_t mode, ItemScan** out,
                   platform::StatusWord& status);
// As above, reporting into the engine's status word.
void startItemScan(const SectionCursor& cursor, const ItemFilter* filter, const ItemListEntry* criteria,
                   bool useFilterRanges, const Transform2D& transform, int32_t mode, ItemScan** out);
// As startItemScan; in modes 2 and above the criteria are a copy of the
// current command's item-list parameter, which the scan owns.
void createItemScan(const SectionCursor& cursor, const ItemFilter* filter, bool useFilterRanges,
                    const Transform2D& transform, int32_t mode, ItemScan** out);
// The next item, a copy the caller owns, in *out; null at the end, when the
// scan is gone and *scan is null. A status set during the call (in the
// scan's word) ends the scan.
void nextScanItem(ItemScan** scan, Item** out);
// Ends a scan early; *scan becomes null.
void endItemScan(ItemScan** scan);
// Limits the scan (the walk running now and those of later ranges) to the
// sections of one canvas part; a negative part lifts the limit.
void setScanPart(ItemScan* scan, int16_t part);

// A scan of the rule work of a workspace for line-type reports: the filter
// gets the default section classes and the generic line types of the text.
// A layout workspace (mode 3) scans its section "RULEPATH" when that has
// items, else its current section limited to the sections "L1", "DIE" and
// "STRIP"; other workspaces scan their current section, limited to the
// current canvas part when one is chosen. Mode 2 with the filter's ranges.
void startRulePathScan(EngineContext* workspace, const char* lineTypeText, ItemFilter* filter,
                       ItemScan** out);

// What collectScanItems keeps of the items a scan yields (CON and MASK items
// are dropped but with Everything).
enum class ScanCollectMode : int32_t {
  LinesOnly = 0,           // LINE and BEZIER items; sections kept
  // LINE and BEZIER items clipped to the walk's window box; other items
  // dropped.
  ClippedLines = 1,
  AllButConstruction = 2,  // every item but CON and MASK
  Everything = 3,          // every item; external sections stay external; empty sections kept
  // Outside special sections only sections and images; inside them every
  // item but CON and MASK.
  SpecialContent = 4,
  // As AllButConstruction, section classes 1..99 kept.
  KeepLowClasses = 5,
  // As KeepLowClasses, lines and Beziers with their line types' base codes.
  BaseLineTypes = 6,
  // As BaseLineTypes, and lines outside special sections drawn out into the
  // pieces of their line type (base codes), numbered like clipped pieces.
  ExpandedLineTypes = 7,
  // As AllButConstruction, but outside special sections a section of class
  // 1..99 other than 9 is not entered and keeps its class.
  SkipLowClasses = 8,
  // As KeepLowClasses with the output expansion of patterned line types:
  // every item goes through the pattern driver for output mode 101 on the
  // scan's walk (pending chains flushed where a section opens or closes);
  // external sections stay external.
  OutputExpansion = 9,
  // As BaseLineTypes; external sections stay external.
  BaseLineTypesExternal = 10,
  // As ExpandedLineTypes under a line-type context. No context is carried
  // by a scan yet, so the lines are drawn out as in ExpandedLineTypes.
  ExpandedInContext = 11,
  // Every item clipped to the walk's window box (what clipping gives of
  // lines, arcs and Beziers); file windows kept whole when they lie wholly
  // inside the box and are not of file type 9.
  Clipped = 12,
};

// What collectScanItems does besides its mode.
struct ScanCollectOptions {
  // Items of patterned line types (41..79) are replaced by their pieces at
  // the walk's scale.
  bool expandLineTypes = false;
  // A section placing part n of the same workspace (never entered) refers
  // instead to the part's own workspace "-PartNumber-<n>": found in the
  // current workspace's chain (one more use), else made from the part
  // (makePartWorkspace) and chained.
  bool makePartWorkspaces = false;
};

// Consumes the scan into a new tree of copies with the section nesting kept
// (the caller frees it with freeItemTree). Section classes 1..99 are cleared
// outside special sections (classes 991, 903, 1001..1999) in LinesOnly,
// AllButConstruction and SpecialContent; texts lower than 0.005 inside
// special sections are dropped in AllButConstruction, SpecialContent,
// KeepLowClasses, BaseLineTypes and ExpandedLineTypes; sections left empty
// are dropped except in Everything. The pieces of a clipped item (and the
// drawn-out pieces of ExpandedLineTypes) are numbered one hundredth apart,
// from the entry placed before them at their level (the last piece or the
// last closed sub-section; 0 at the start of a section). Without a window
// box an item is kept whole with its number. The pieces of an expansion
// (OutputExpansion, expandLineTypes) replace their item when there is one:
// it takes the item's number; several go into a new section "EXP<number>"
// in its place, numbered 1.01, 1.02 and on. Returns whether anything was
// placed; when nothing was, *out stays null.
bool collectScanItems(ScanCollectMode mode, ItemScan** scan, ItemTreeNode** out,
                      const ScanCollectOptions& options);
bool collectScanItems(ScanCollectMode mode, ItemScan** scan, ItemTreeNode** out);

}  // namespace engine
