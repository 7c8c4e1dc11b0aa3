#pragma once
// Which elements of a design fold, by line type, and what the folding engine
// reads of a fold's line: the line-type tests shared by the whole folding
// engine, the item filter of fold lines, the user line type that holds an
// identifier, the line type of a fold's edge and whether a fold is curved.
//
// Fold line types: 2 to 6, 8, 9, 15, 206, 223, 224, 251 to 256, 267 and 269
// (isFoldableLineType); bend line types: 101, 103, 108 and 109; 108 and 109
// are slits.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/item_filter.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct Fold;

// The element's line type folds (false for null).
bool isFoldElement(const engine::Item* item);
// The line type folds or is one of the bend line types.
bool isFoldOrBendType(int16_t lineType);
bool isFoldOrBendItem(const engine::Item* item);
// The element's line type folds or is a slit (108, 109).
bool isFoldOrSlitType(const engine::Item* item);

// Kinds of foldLineFilter.
inline constexpr int kFoldFilterFolds = 1;  // the fold line types
inline constexpr int kFoldFilterCuts = 3;   // cuts only
// Fills the filter with the default section classes and the generic line
// types of the kind: "1" for kFoldFilterCuts, the fold line types for
// kFoldFilterFolds, and cuts, folds, bends, slits and the kept-apart cut 261
// for any other kind; range mode 2.
void foldLineFilter(int kind, engine::ItemFilter* filter);

// The 1-based index n of the user line type whose "TYPES.I%d.ID" equals the
// identifier; 0 once a type's variable is missing (none for a null
// workspace).
int32_t typeIndexById(engine::EngineContext* workspace, float identifier);

// The line type of the element of the fold's first face outline that lies
// on the fold: the element whose ends are nearest to the fold's two ends
// (sum of both distances, either pairing); 2 when the fold has no first
// face or its outline has no line.
int16_t getFoldLineType(const Fold* fold);

// Whether the fold is curved: never a bend fold (bendType set); otherwise
// when its elements are longer than 1.0001 x the distance of its ends +
// 0.02, or, for a single element, when its end directions differ (cross
// product above 0.0005) and its midpoint lies more than 0.025 off the
// chord. A curved fold whose cut pieces (line type 1) are longer than 0.01
// and whose other pieces lie within 0.01 of the chord counts as straight.
bool isCurvedFold(const Fold* fold);

// Whether the cut lines (line type 1) of the list, when longer than 0.01 in
// total, make a straight run: every other element's midpoint lies within
// 0.01 of the segment from the list's first start to its last end. False
// without cut lines.
bool cutListIsStraight(const engine::Item* list);

}  // namespace fold
