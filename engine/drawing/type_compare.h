#pragma once
// Small operations on line types for merging type tables, journals and
// selections: whether two line-type definitions describe the same pattern,
// reducing the line types of a list to their base codes, whether two lines
// touch, and the member prefix of a definition.
#include <string>

#include "engine/base/item.h"
#include "engine/plot/line_type_entry.h"

namespace engine {

struct EngineContext;

// Whether the code is reserved: 2, 5, 6, 15, 223, 224, 253, 254, 255 (crease
// and reserved rule codes; their bridges at a line's ends are end bridges).
bool isReservedLineType(int16_t code);

// Whether the two entries define the same pattern (every measure within
// 0.005): same kind and base type, then per kind the measures that shape the
// pattern. Composite, tack-bridge, side-bevel and plain entries never match.
bool compareLineTypeEntries(const LineTypeEntry& a, const LineTypeEntry& b);

// For each LINE and BEZIER item of the list: a user type 41..79 becomes its
// entry's base type (1 without a workspace or an entry); the bevel codes
// 267..270 become 2, 1, 8, 1 and their pointage 0. Other codes stay.
void resolveListLineTypes(EngineContext* workspace, Item* list);

// Whether two line or arc items touch within distance: they cross (one
// crossing at the shared end of neighbours in one list not counted), or an
// end of one lies within distance of the other (only for items longer than
// 0.005; the shared end of neighbours is not tested).
bool linesTouchWithin(const LineItem& a, const LineItem& b, float distance);

// "TP<n>.", the member prefix of definition n in the group "TYPES".
std::string lineTypeGroupName(int n);

}  // namespace engine
