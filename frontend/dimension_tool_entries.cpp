// The selection queries and the preview of the dimension tools.
#include "frontend/dimension_tool_entries.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/dimensions/dimension_layout.h"
#include "engine/dimensions/dimension_maintenance.h"
#include "engine/geometry/item_list.h"
#include "frontend/entry_forms.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The direction of a dimension's defining points, folded into [0, pi).
double lineDirection(const DimensionItem& dim) {
  // atan2 answers from -pi to pi, so a line and the same line drawn backwards differ by pi until
  // they are folded: points (0,0) to (-1,0) give pi, which becomes 0. The loops must stay in this
  // order, because a tiny negative angle plus pi can round to pi itself, and the second loop then
  // brings it to 0.
  double a = std::atan2(dim.points[1].y - dim.points[0].y, dim.points[1].x - dim.points[0].x);
  while (a < 0) a += kPi;
  while (a >= kPi) a -= kPi;
  return a;
}

bool isSection(const Item* item) { return item->kind == ItemKind::Section || item->kind == ItemKind::End; }

}  // namespace

bool engineItemInItemList(int16_t number, const Item* list) {
  for (const Item* item = list; item; item = item->next)
    if (item->number == number) return true;
  return false;
}

void engineSelectionItems(EngineContext* workspace, EngineView* view, const Item* selection, int* kind,
                          Item** list) {
  EntryFrame frame(kLocked, workspace, view);
  if (kind) *kind = 0;
  for (const Item* item = selection; item; item = item->next) {
    // The first dimension found fixes the kind: the search goes on only while it is 0, so a
    // selection of kinds 6 and then 5 gives 6.
    if (const DimensionItem* dim = asDimension(item); dim && kind && *kind == 0) *kind = dim->dimensionKind;
    if (list) {
      Item* copy = copyItem(item);
      if (copy) {
        // The link is cut so that the copy goes into the list as a single item.
        copy->next = nullptr;
        appendItem(list, copy);
      }
    }
  }
}

int engineDimensionsAligned(EngineContext* workspace, EngineView* view, const Item* selection) {
  EntryFrame frame(kLocked, workspace, view);
  const DimensionItem* first = nullptr;
  // A difference is only noted, not answered at once: a later item that is no dimension must still
  // turn the answer into 0.
  bool differs = false;
  for (const Item* item = selection; item; item = item->next) {
    // Skipped before the dimension test, as a section would otherwise fail it and end the query
    // with 0.
    if (isSection(item)) continue;
    const DimensionItem* dim = asDimension(item);
    if (!dim) return 0;
    if (!first) {
      first = dim;
      continue;
    }
    if (dim->dimensionKind != first->dimensionKind ||
        std::fabs(lineDirection(*dim) - lineDirection(*first)) > kPointToleranceD)
      differs = true;
  }
  // No dimension was met: the selection is empty or holds sections alone.
  if (!first) return 0;
  return differs ? 255 : 1;
}

bool engineSelectionKeepsLines(EngineContext* workspace, EngineView* view, const Item* selection) {
  EntryFrame frame(kLocked, workspace, view);
  int dimensions = 0;
  for (const Item* item = selection; item; item = item->next) dimensions += asDimension(item) ? 1 : 0;
  return dimensions > 1;
}

bool engineSelectionHasExtendableTexts(EngineContext* workspace, EngineView* view, const Item* selection) {
  EntryFrame frame(kLocked, workspace, view);
  for (const Item* item = selection; item; item = item->next)
    if (const DimensionItem* dim = asDimension(item); dim && dim->dimensionKind == 5) return true;
  return false;
}

int engineDimensionPreview(EngineContext* workspace, EngineView* view, const Item* selection, Point2D point, int mode,
                           Item** out, float* value) {
  EntryFrame frame(kContext, workspace, view);
  // Any mode other than 2 and 4 moves the texts, unknown values included.
  const int dragMode = mode == kPreviewAlign ? kDragMoveLine : mode == kPreviewTextShoulder ? kDragTextPositionOnly
                                                                                              : kDragMoveText;
  Item* laidOut = nullptr;
  float angle = 0.0f;
  (void)relayoutDimensionsForDrag(workspace, selection, point, dragMode, &laidOut, &angle);
  int count = 0;
  while (laidOut) {
    Item* copy = laidOut;
    // The list moves on before the copy is cut off and exploded, since the copy is freed there and
    // its link could not be read afterwards.
    laidOut = laidOut->next;
    copy->next = nullptr;
    // Read before the explosion, which ends the copy's life.
    if (value && count == 0) *value = asDimension(copy)->value;
    // The explosion takes the copy over and frees it.
    ItemListPtr pieces;
    (void)explodeItem(workspace, view, false, copy, pieces.head());
    if (out && pieces) (void)appendItemChain(pieces.release(), out);
    // Counts dimensions, not pieces: one that explodes into five lines still adds 1.
    ++count;
  }
  return count;
}

bool enginePointExpression(EngineContext* workspace, EngineView* view, const Item* items, int mode, Point2D point,
                           std::string* text) {
  (void)workspace, (void)view, (void)items, (void)mode, (void)point;
  if (text) text->clear();
  return false;
}

bool engineViewOption(EngineContext* workspace, EngineView* view, int option) {
  (void)workspace, (void)view, (void)option;
  return false;
}

}  // namespace engine
