#pragma once
// Patterned line types of a list of items a scan has handed out, expanded
// for an output that draws plain pieces: every item goes through the
// patterned line-type driver in expand mode on the scan's walk (so that its
// scale, mirroring and section count), and one final call flushes the chain
// the last items left pending.
#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct ItemScan;

// Replaces the list by its expansion, in order. Without a running walk in
// the scan (or without a scan) the list is expanded on a walk record over
// the workspace, as expandPatternedForWorkspace does.
void expandPatternedList(EngineContext* workspace, ItemScan* scan, Item** list);

// Frees the line-type lists (with their pattern items) of the sub-workspaces
// of the scan's workspace: they are built again on first use.
void releaseScanLineTypeLists(ItemScan* scan);

}  // namespace engine
