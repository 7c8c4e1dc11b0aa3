#pragma once
// Small operations on canvases and layout workspaces: the part sections at a
// point, the entries of a layout renumbered, a layout file loaded, external
// sections pointed at another workspace, the job variables that move when a
// master leaves its job, the overlay selection text, and the layout
// deletions pruned from the undo groups.
#include <string>
#include <vector>

#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The part sections of the parts container (entries up to 300.00 named "P"
// and not hidden) whose boxes hold the point, edges included; with the
// current-part override on for a part above 0 only that part's. The count.
int partSectionsAtPoint(EngineContext* workspace, Point2D point, std::vector<ItemTreeNode*>& sections);

// Numbers the entries of ":L1": design entries N1 at 1.00, N2 at 2.00 ...,
// a "KNIFE" section the next hundredth after the design entry before it;
// other sections follow the last, and loose items are filed as strip chains. Nothing changes without ":L1", with more
// than 300 design entries or more than 601 entries.
void renumberLayoutEntries(EngineContext* workspace);

// Reads the native file into a workspace without a root section; its file
// name loses its directory and its folded-design section becomes current.
// False (the loader's status left) when the read fails or the workspace has
// a root already.
bool loadLayoutFile(EngineContext* workspace, const std::string& path);

// The external sections below the node that show `from` show `to` instead
// (with countReference, `to` counts one more use for each) and take its box;
// external sections are not entered.
void repointExternalSections(EngineContext* from, EngineContext* to, ItemTreeNode* node, bool countReference);

// "STDR.P<n>.LNAME$" of the part's master; nothing without a master.
void setJobLayoutName(EngineContext* workspace, int part, const std::string& name);
// The sheets of part n when its "STDR.P<n>.NSHEET" is not 0; else none.
int getPartSheetInfo(EngineContext* workspace, int part, std::vector<int>& sheets);
// Before layout part n is deleted: "STDR.NSHEET" counts the other layout
// parts, and a master's second sheet becomes the master of the others with
// the job's name; every changed variable is kept for undo.
void detachMasterFromJob(EngineContext* workspace, int part);

// "STDR.LAYSL$" names the marked overlays: those it named (1 .. layer
// count), or without a text those whose root section is of class 1 or 2,
// and always those of class 7 or 16.
void updateOverlaySelection(EngineContext* workspace);

// In every undo group the last DELete record whose text holds "group LAYOUT"
// (after its first character) goes.
void removeLayoutGroupDeletes(EngineContext* workspace);

}  // namespace engine
