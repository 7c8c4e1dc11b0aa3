#pragma once
// PANEL: print areas for the artwork panels of a design. Each panel (a
// closed outline of the selection, or the panel traced around a point) is
// shrunk inwards by the cut-edge distance from its cut edges and by the
// other-edge distance from its folds, labelled with the side of the package
// it shows and optionally a second text and an up arrow, and stored as
// section "P" and its index (class 908) inside one section "PA" and the
// item number: the outline as "L" (or "L1" for a principal panel), the texts
// as "T" and the flag code, the arrow in "A".
#include <vector>

#include "engine/base/item.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;

// One panel to lay out.
struct PrintAreaPanel {
  Item* loop = nullptr;   // the visible face, counterclockwise, the caller's
  Item* whole = nullptr;  // the whole panel (the loop itself when null)
  int kind = 1;
  int side = -1;
  float angle = 0.0f;  // radians
};
struct PrintAreaOptions {
  float cutDistance = 0.0f;
  float otherDistance = 0.0f;
  float firstHeight = 0.0f;
  float secondHeight = 0.0f;
  int16_t firstFont = 20;
  int16_t secondFont = 20;
  bool arrows = false;
  int16_t headType = 0;
  float headSize = 0.0f;
  float thickness = 0.0f;
  int principal = -1;  // index of the principal display panel
};
// One print area laid out: its outline, one or two texts, an arrow or none,
// and its flag code. The items are owned by the record's holder.
struct PrintArea {
  Item* outline = nullptr;
  TextItem* first = nullptr;
  TextItem* second = nullptr;
  ArrowItem* arrow = nullptr;
  int flagCode = 0;
  bool principalMarker = false;
};
void freePrintAreas(std::vector<PrintArea>& areas);

// The print areas of the panels (kinds above 0 only).
int layoutPrintAreas(EngineContext* workspace, const std::vector<PrintAreaPanel>& panels,
                     const PrintAreaOptions& options, std::vector<PrintArea>* areas);

// The print-area outline of a whole panel: small corners squared (radius
// limit the larger distance), shrunk by the cut distance; when the panel
// has cut edges its other edges then move on to the other distance (offset
// by edge class), without cut edges the panel is shrunk by the other
// distance. When the first inset fails, the first of five smaller insets
// (area over length, then 0.6 times the one before); when every offset
// fails, a copy of the panel. Null only for an empty panel.
Item* printAreaOutline(const Item* panel, float cutDistance, float otherDistance);

// Whether the LOOp numbers (from the second) form groups of four numbers
// and their panels [panel, kind 0..5, mode 0..2, n, n panels], none running
// past the end; otherwise they are read as [panel, kind, n, n panels].
bool isFourNumberLoopForm(const std::vector<float>& loop);

// The straight-edged outline with edge i moved inwards by d[i]; null when
// an edge is not straight, the counts differ or an edge turns round.
Item* offsetOutlineEdges(const Item* loop, const std::vector<float>& d);

// The command handler.
void panelCommand(const CommandCall& call);

}  // namespace engine
