#pragma once
// The front end's redraw-record entries: what a view asks of the engine when
// it fills a plot hint (the redraw record of engine/context/hint_record.h)
// and when it keeps item lists of its own for temporary display. The lists a
// view keeps are engine item lists: it copies into them and frees them only
// through these entries.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/context/hint_record.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// A redraw record in its start state: no boxes, no items, every switch and
// the mode 0, the box margin 2.
void engineInitHintData(HintRecord* hint);
// Empties a record after its update: the boxes and the items go (the items
// are freed); full redraw, owner only, the mask pass, the mode, the kind-9
// pass and the highlight flag are cleared. The kind-11 pass and the box
// margin stay as they were.
void engineClearHintData(HintRecord* hint);

// Under the engine lock, with the workspace and view current for the call:
// the box of every item of the list (in design coordinates) joins the
// record's boxes to invalidate. Items without extent add nothing. The items
// themselves stay with the caller.
void engineAddItemsToHint(EngineContext* workspace, EngineView* view, HintRecord* hint, const Item* items);

// Removes the view's own temporary marks of the kind (every kind when the
// kind is negative); the kind of a mark is held in its item-number field.
// With a record, each removed mark's box grown by 2.03 / scale + 0.005 (the
// view's scale) joins its boxes. True when a mark was removed.
bool engineRemoveOutputMarks(EngineView* view, int kind, HintRecord* hint);

// The size of the marks a view draws round a point: 1.6 times the view's
// plot-symbol size (the symbol size of an inactive plot without one).
float engineMarkSize(const EngineView* view);

// A copy of the one item (its next link cleared) goes to the end of the list.
void engineAppendItemCopy(const Item* item, Item** list);
// A copy of the whole chain is stored in the slot (whatever the slot held
// before is the caller's).
void engineCopyItemList(const Item* items, Item** list);
// Frees the list and sets the slot to null; a null slot is accepted.
void engineFreeItemList(Item** list);
// The box of one item in design coordinates; an empty box (xmin > xmax)
// for an item without extent.
void engineItemBox(const Item* item, BoundingBox* box);

}  // namespace engine
