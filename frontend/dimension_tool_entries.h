#pragma once
// The front end's entries behind the dimension tools: what the selection
// holds (its items for a plot hint, whether its dimensions are aligned or
// keep lines of their own, whether their texts can be extended), whether an
// item belongs to an item list, and the preview of the selected dimensions
// laid out again with their lines through a point or their texts at it.
//
// The engine builds no point expressions relative to a selection: the
// caller keeps the snapped point's own text. The numbered display options
// of a view are not kept by this engine's views: every option is off.
#include <cstdint>
#include <string>

#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// Whether an item of that number is in the list (or the lists chained to it).
bool engineItemInItemList(int16_t number, const Item* list);

// Copies of the selection's items appended to the list (the hint's item
// list); kind out: the dimension kind (5-8) of the first dimension, 0 when
// the selection holds none.
void engineSelectionItems(EngineContext* workspace, EngineView* view, const Item* selection, int* kind,
                          Item** list);

// 1 when every selected item (sections skipped) is a dimension of the kind
// of the first whose line runs the same way within 0.005, 255 when one of
// them differs, 0 when anything else is selected or nothing is.
int engineDimensionsAligned(EngineContext* workspace, EngineView* view, const Item* selection);
// Whether the selected dimensions keep lines of their own when they are
// moved to one point: more than one dimension is selected.
bool engineSelectionKeepsLines(EngineContext* workspace, EngineView* view, const Item* selection);
// Whether the selection holds dimension texts whose position can be
// extended (distance dimensions).
bool engineSelectionHasExtendableTexts(EngineContext* workspace, EngineView* view, const Item* selection);

// Modes of the dimension preview.
inline constexpr int kPreviewTextPosition = 1;
inline constexpr int kPreviewAlign = 2;
inline constexpr int kPreviewTextShoulder = 4;
// With the workspace and output object current: the selected dimensions
// laid out again by relayoutDimensionsForDrag (their lines through the point
// for mode 2, their texts moved to it for mode 1, only the text position set
// for mode 4), drawn as plain items in a new list the caller frees; value
// out: the first dimension's value.
// Answers how many dimensions the preview holds.
int engineDimensionPreview(EngineContext* workspace, EngineView* view, const Item* selection, Point2D point, int mode,
                           Item** out, float* value);

// A point expression for the point relative to the items; false (none built)
// in this engine.
bool enginePointExpression(EngineContext* workspace, EngineView* view, const Item* items, int mode, Point2D point,
                           std::string* text);

// Whether the view's numbered display option is on.
bool engineViewOption(EngineContext* workspace, EngineView* view, int option);

}  // namespace engine
