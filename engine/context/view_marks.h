#pragma once
// What a workspace and its view keep of marks and of the last plot: the
// point marks commands leave (selected points, intersections, the ends of
// construction lines), the current-position marker, and what a PLOt drew so
// that later commands can redraw or pick in it. The operations are in
// engine/plot_output/view_marks.
#include <cstdint>
#include <memory>

#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/context/cursor.h"
#include "engine/geometry/item_list.h"

namespace engine {

struct ItemListEntry;

// Frees a list of item references (sections with number ranges). Declared
// here for the view's record and defined with the item lists (engine/scan),
// which lie above this folder.
struct ItemRefListDeleter {
  void operator()(ItemListEntry* first) const;
};
using ItemRefListPtr = std::unique_ptr<ItemListEntry, ItemRefListDeleter>;

// Direction values at or above this mean "no direction".
inline constexpr float kNoDirection = 1e10f;

// A workspace's marks.
struct WorkspaceMarks {
  ItemListPtr marks;        // point marks, oldest first
  uint8_t plotted = 0;       // plotted in its view: marks are drawn
  uint8_t marksChanged = 0;  // a mark was added
};

// A view's marker and what it plotted. Owns its lists and filter.
struct ViewPlotState {
  ViewPlotState() { initItemFilter(&plotFilter); }
  ~ViewPlotState() { resetItemFilter(&plotFilter); }
  ViewPlotState(const ViewPlotState&) = delete;
  ViewPlotState& operator=(const ViewPlotState&) = delete;
  uint8_t showPosition = 0;    // the current-position marker is wanted
  uint8_t positionShown = 0;
  uint8_t suppressMarker = 0;
  uint8_t plotted = 0;
  // One-shot: the next plot lets the marker redraw itself where it now is
  // instead of drawing the view origin afresh.
  uint8_t refreshOrigin = 0;
  Point2D position;
  float direction = kNoDirection;  // radians
  Point2D drawnPosition;           // where the marker was last drawn
  float drawnDirection = kNoDirection;
  Transform2D plotTransform = identityTransform();
  ItemFilter plotFilter;
  uint8_t windowBoxKept = 0;  // the filter holds the window box (a category-28 node)
  SectionCursor plotSection;
  ItemListPtr plottedItems;
  ItemRefListPtr plotItemLists;
  Point2D windowOrigin;
  Point2D windowExtent;
  int32_t pixelWidth = 0;
  int32_t pixelHeight = 0;
};

}  // namespace engine
