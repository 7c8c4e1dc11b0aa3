#pragma once
// Front-end entries the open-document path runs after a design has opened:
// counting the double lines of a converted sketch, refreshing the section
// bookkeeping of a design read from a PostScript file, and finding the
// dimensions whose shown values are rounded. Each takes the engine lock
// with the workspace current.
#include <string>
#include <vector>

namespace engine {

struct EngineContext;
struct EngineView;
struct DimensionItem;
struct ItemTreeNode;

// The whole numbers and decimals of a text that touch no letter (a minus
// sign directly in front belongs to the number).
std::vector<double> numbersApartFromLetters(const std::string& text);

// The number of line items of line type 99 longer than 0.005 in the
// workspace (sections walked with the walk's usual rules). 0 without a
// workspace or items.
int engineCountType99Lines(EngineContext* workspace);

// Modes 0 to 2 bring the boxes of every section of the workspace's item
// tree up to date; other modes do nothing.
void engineRefreshSections(EngineContext* workspace, int mode);

// The distance, radius and diameter dimensions (angles are left out) whose
// text as shown holds at least one number apart from letters and none equal
// to the measured value within 0.0007 for inch values (the dimension's own
// unit, else a workspace unit factor above 10) or 0.007 otherwise. They are
// appended to the list (items of the workspace's store); answers how many.
// The warning about rounded dimensions lists them. Under the engine lock.
int engineFindRoundedDimensions(EngineContext* workspace, EngineView* view, std::vector<const DimensionItem*>* found);
// The same for the items of one tree of the workspace, with the workspace
// current; 0 for no tree.
int engineRoundDimItems(EngineContext* workspace, ItemTreeNode* tree, std::vector<const DimensionItem*>* found);

}  // namespace engine
