#pragma once
// "TRAnsform": the selected items of the target section move, turn, scale
// or mirror in place by the placement of the position options, keeping
// their numbers. The selection is the command's item filter: its own item
// references and numbers, "WINdow" (with "COOrd": only the items the window
// selects), or "LASSO" naming a section whose lines outline the items to
// take. Own numbers ending in a non-zero number are a reference point
// (x, y, flag): the items at that point are taken and, with "POSition",
// moved so that the point lands there.
//
// With a copy option ("FONt", "OFFset", "PIPe", "STRetch", "PROcess",
// "REVerse", "GROUP", "REGROUP", "CONVLP5") the command is the copy engine's
// transform run (engine/item_commands/copy_commands.h), which replaces the
// range by transformed copies under the same numbers and moves groups whole.
//
// "UIKCON": "COOrd" without "WINdow", "FILe", a reference point with
// "SCAle", "ROTate", "FROm", "NEGate", "ABOut" or "WINdow". "WILNON" (a
// warning): a "LASSO" section that holds nothing. "UISWRT": references into
// more than one section.
#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/context/cursor.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct ItemTreeNode;

// What transformSelectedItems moves and how.
struct TransformRequest {
  Transform2D placement = identityTransform();
  SectionCursor target;
  bool byWindow = false;
  BoundingBox window;
  ItemTreeNode* lasso = nullptr;
};

// The handler: the selection driver runs transformSelection.
void transformCommand(const CommandCall& call);
// The body of "TRAnsform" (above).
void transformSelection(const CommandCall& call);

// Transforms the items the current command's filter selects in the target
// section in place, with undo notes: a top-level section moves whole at the
// default level; with level 0 (every level) single items move. With a
// lasso only the items whose points lie inside its outline move.
void transformSelectedItems(EngineContext* workspace, EngineView* view, const TransformRequest& request);

}  // namespace engine
