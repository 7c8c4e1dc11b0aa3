#pragma once
// Which canvas part an item reference, a chain of items or a command line
// points into, and the small part-wide operations that go with it: the
// ordinals of the active and selected parts, finding a part by its
// document-plot kind, and the die side of all parts.
#include <string_view>

namespace engine {

struct EngineContext;
struct Item;

// The part number of an item reference text "(path,items)": -1 for an empty
// text, 0 for a reference outside every part (or into layer 0's design
// section, or with a part field longer than six characters).
int parseSectionPath(std::string_view text);

// The part that the lines and curves touching the chain's ends (within
// 0.005), or crossing it, lie in; -1 without parts or chain, when nothing
// touches it, the touched items lie in different parts, the part is locked on
// the current layer, or it is of type 4, 5, 6 or 7. 0: outside every part.
int partOfItemChain(EngineContext* workspace, const Item* chain);

// The part that all item references of the command line point into (those
// into a layer's common area "C<n>" skipped); -1 without a counted
// reference, for references into different parts, or when the answer is
// locked on the current layer; 0 for references outside every part.
int partOfCommandLine(EngineContext* workspace, std::string_view text);

// The live index of the selected part (when the selection is not negative),
// else of the current part; 0 without workspace or parts.
int activePartOrdinal(EngineContext* workspace);
// The live index of the selected part when above 0, else the selection
// itself; 0 without workspace or parts.
int selectedPartOrdinal(EngineContext* workspace);

// The first part (from 1 with a table, else from first) of type 2, 3 or 6
// whose kind (the table's entry, else its document-plot kind) is value; 0
// when none. The table is indexed by part number.
int findPartByPlotKind(EngineContext* workspace, int first, const int* kinds, int value);
// Parts of other types than 3 and 6 holding document-plot material of kind 1
// become type 6.
void markDocumentPlotParts(EngineContext* workspace);
// The die side of the design and of every undeleted part becomes the other
// one, undoably.
void flipDieSideOfAllParts(EngineContext* workspace);

}  // namespace engine
