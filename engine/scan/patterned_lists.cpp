/*
 * Expands a list's patterned lines on the scan's own walk, lending that walk an empty chain and
 * restoring its chain and last-line record afterwards, or on the workspace when no walk is
 * running. A second entry empties the line types of the sub-workspaces.
 */
#include "engine/scan/patterned_lists.h"

#include "engine/context/workspace.h"
#include "engine/drawing/pattern_chain.h"
#include "engine/geometry/item_list.h"
#include "engine/scan/item_scan.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/pattern_expansion.h"

namespace engine {

void expandPatternedList(EngineContext* workspace, ItemScan* scan, Item** list) {
  ItemWalk* walk = scan ? scan->walk : nullptr;
  if (!walk) {
    expandPatternedForWorkspace(workspace, list);
    return;
  }
  // The walk's own pending chain belongs to what the scan yields next: it is
  // set aside for the list's chains and given back afterwards.
  PatternChain saved = std::move(walk->patternChain);
  walk->patternChain = PatternChain{};
  // These three settings are carried over so that the list is treated as the scan treats its own
  // items.
  walk->patternChain.patternLevel = saved.patternLevel;
  walk->patternChain.bridgeSplit = saved.bridgeSplit;
  walk->patternChain.keepArcs = saved.keepArcs;
  const int16_t lastType = walk->lastLineType;
  const Point2D lastStart = walk->lastLineStart, lastEnd = walk->lastLineEnd, lastTangent = walk->lastLineTangent;
  walk->lastLineType = 0;
  expandListOnWalk(workspace, walk, list);
  walk->patternChain = std::move(saved);
  walk->lastLineType = lastType;
  walk->lastLineStart = lastStart;
  walk->lastLineEnd = lastEnd;
  walk->lastLineTangent = lastTangent;
}

void releaseScanLineTypeLists(ItemScan* scan) {
  if (!scan || !scan->workspace) return;
  // Starts behind the scan's own workspace, whose line types stay.
  for (EngineContext* sub = scan->workspace->nextWorkspace; sub; sub = sub->nextWorkspace) sub->lineTypes.clear();
}

}  // namespace engine
