#pragma once
// Selection frames and the redraw regions of hints and frames. A design view
// may show a frame with nine handles around the selection (the snap offers
// the handles as points); the frames live in the view's frame list until
// they are erased, and erasing collects the areas the front end repaints,
// or asks for a full redraw.
//
// Engine thread only, under the engine lock.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/context/cursor.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemListEntry;
struct RectNode;
struct RedrawRegion;

// The user interface's selection object: its kind (kind 20 frames the box
// of its item list) and its items (not owned).
struct SelectionOwner {
  int16_t kind = 0;
  const ItemListEntry* items = nullptr;
};
inline constexpr int16_t kListBoxOwner = 20;

// True when the selection needs no frame: no list, a failed scan, or only
// lines, arrows, dimensions, Beziers, ends and sections (but nested
// sections of class above 900).
bool isPlainSelection(EngineContext* workspace, const ItemListEntry* list);

// Appends a frame around the owner's items to the view's frame list.
void addSelectionFrame(EngineContext* workspace, EngineView* view, const SelectionOwner* owner);

// Adds the item's redraw box (arcs, texts, arrows, dimensions, Beziers) or
// the boxes of its nine handles (sections, images), widened by 0.005, to
// the list. Other kinds add nothing.
void addItemRedrawRegion(const Item* item, const SectionCursor& cursor, RectNode** list);

// Removes the view's hints, collecting their areas into the region (when
// given); true when the hint list was not empty.
bool eraseHints(EngineView* view, RedrawRegion* region);

// Removes the view's selection frames, collecting their areas into the
// region (when given).
void eraseSelectionFrames(EngineView* view, RedrawRegion* region);

// True when items lie near the point and none of them is in the list.
bool nearItemsOutsideList(EngineContext* workspace, EngineView* view, Point2D point, float aperture,
                          const ItemListEntry* list);

}  // namespace engine
