#pragma once
// Rule lengths by tooling layer: the total length of the rules (lines and
// curves of chosen line types) in one layer of a design: the design itself,
// its stripping tools, its die, its blanking and guillotine tools or its
// varnish layer.
//
// Layer selectors: 1, 2 and 4 the main layer (in a tooling workspace also
// the stripping layer and the male stripping or die layer), 3 the stripping
// layer, 5 the die, 6 the female stripping tool, 7 and 8 the male stripping
// tool (without its tools' own types), 9 the guillotine, any other the
// varnish layer.
#include <string>

#include "engine/base/item_filter.h"
#include "engine/context/cursor.h"

namespace engine {

struct EngineContext;

// The default rule filters (generic line types).
inline constexpr const char* kRuleFilterA =
    "GENTYPE 1..9,13,15,16,19,93,94,96,186,218,223,224,251..256,267..270";
inline constexpr const char* kRuleFilterB =
    "GENTYPE 1..9,12,13,15,16,19,92..96,170..177,179..187,191..192,194..196,198..200,202,217,218,223,224,"
    "251..256,267..270";

// The default filter of a selector.
const char* defaultRuleFilter(int selector);
// The section path the selector measures in the workspace; firstFemale tells
// whether the filter's first range is one generic type of the female
// stripping tools (175..194, 203..204).
std::string ruleLayerPath(const EngineContext* workspace, int selector, bool firstFemale);

// The sum of the lengths of the lines, arcs and Beziers that a walk of the
// cursor's section yields with the filter (internal units). layoutPart > 0
// measures the "LAYOUT" section of that canvas part instead (0 when it has
// none); otherwise the walk keeps to the workspace's current part and, with
// rowPart > 0, to the item numbers of that part. With expand every rule is
// replaced by the pieces its line type gives for the output mode
// (kOutputExpand, or kOutputBurn for burnt rules) before it is measured.
double ruleLengthSum(const SectionCursor& cursor, const ItemFilter* filter, int layoutPart, int rowPart,
                     bool expand, int pieceKind);

// The total rule length of the layer in the current workspace, divided by its
// unit scale. While a costing formula runs (outside a layout part) the
// formula's workspace is measured, on the context's row. The filter text (null: the selector's default) is read as a
// selection text, which may use the evaluation stacks: callers on the
// stacks keep them round the call. A text that does not read, a missing
// workspace, design or layer give 0. The status is left blank.
float toolingRuleLength(int selector, const char* filterText);

}  // namespace engine
