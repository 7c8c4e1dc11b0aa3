/*
 * Turns points lying inside panels into closed coating loops and stores them as a new section. The
 * command handler reads points, distances and an optional layer into a request; the geometry step
 * traces a loop for each point, fetches the design outline, then either shrinks the panels or cuts
 * the grown remainder of the design out of the grown panels. Intermediate lists are copies
 * released along the way, and the finished list belongs to the caller.
 */
#include "engine/geometry_commands/coating_command.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/kernel/class_offsets.h"
#include "engine/layers/parts_table.h"
#include "engine/kernel/list_editing.h"
#include "engine/filters/built_filters.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int16_t kCoatingSectionClass = 1000;

// Opening of a region by d: in by d, loops thinner than 0.9 of their length
// dropped, out by d again. Slivers left between neighbouring offsets go.
Item* openRegion(const Item* region, float d) {
  Item* shrunk = offsetOutlineCopy(region, -d);
  if (!shrunk) return nullptr;
  Item* kept = nullptr;
  for (Item* run : splitClosedRuns(shrunk)) {
    // The test depends on size as well as shape: a 10 by 2 rectangle has area 20 against 0.9 * 24
    // = 21.6 and is dropped, while 10 by 3 has 30 against 23.4 and stays.
    if (std::fabs(listSignedArea(run)) >= 0.9 * double(listLength(run))) {
      appendItemChain(run, &kept);
    } else {
      freeItemList(&run);
    }
  }
  Item* out = offsetOutlineCopy(kept, d);
  freeItemList(&kept);
  return out;
}

}  // namespace

int makeCoatingOutline(const CoatingRequest& r, Item** result) {
  EngineGlobals& g = engineGlobals();
  *result = nullptr;
  std::vector<Item*> panels;
  auto freePanels = [&] {
    for (Item*& p : panels) freeItemList(&p);
  };
  for (const Point2D& point : r.points) {
    Item* loop = tracePanelAtPoint(r.workspace, r.section, point, r.filter);
    if (!g.statusCode.isBlank() || !loop) {
      freeItemList(&loop);
      // One point without a loop ends the whole request. This code is set only when the trace left
      // none of its own, so a more exact one survives.
      if (g.statusCode.isBlank()) g.statusCode.set(status::UINPTH);
      freePanels();
      return 0;
    }
    orientCounterclockwise(&loop);
    panels.push_back(loop);
  }

  Item* outline = nullptr;
  if (!extractDesignOutline(r.workspace, r.part > 0 ? r.part : 0, false, nullptr, 0.0f, &outline))
    freeItemList(&outline);
  // A missing outline is told to the caller by the return code 2, so whatever status the
  // extraction left is cleared.
  clearStatus(g);
  if (!outline) {
    freePanels();
    return 2;
  }
  orientCounterclockwise(&outline);

  const float b = r.outer, x = r.inner;
  Item* accumulated = nullptr;
  // With b = 1, x = -2 comes here and x = -0.5 goes to the outer rule; with b = 3, x = -2 goes
  // there too, not being below -3.
  if (x < 0.0f && x < -b && !panels.empty()) {
    // Inner rule: each panel shrunk by |x|, its cut edges kept there and
    // its other edges moved on to -b (offset by edge class, every edge of
    // the panel taking the distance of its class).
    for (Item* panel : panels) {
      Item* shrunk = offsetOutlineCopy(panel, x);
      if (!shrunk) continue;
      for (Item* item = shrunk; item; item = item->next)
        if (LineItem* line = asLine(item)) line->pointage = 1;
      offsetByLineClass({x, x, -b, -b}, &shrunk);
      if (shrunk) appendItemChain(shrunk, &accumulated);
    }
  } else {
    // Outer rule: the rest of the design, grown by b, is kept out of each
    // panel grown by x.
    Item* rest = copyItemList(outline);
    for (Item* panel : panels) {
      // Once nothing of the design is left, rest stays null and so does grownRest, and the grown
      // panels are then not cut back.
      Item* without = rest ? combineOutlines(rest, panel, 1) : nullptr;
      freeItemList(&rest);
      rest = without;
    }
    Item* grownRest = rest ? offsetOutlineCopy(rest, b) : nullptr;
    freeItemList(&rest);
    // For b = 2, x = 3 gives 1.2254 and x = 1 gives 0.8254. The added constant keeps the distance
    // above zero when both are zero.
    const float d = (x <= std::fabs(b) ? 0.4f * std::fabs(b) : 0.4f * std::fabs(x)) + 0.0254f;
    for (Item* panel : panels) {
      Item* grown = offsetOutlineCopy(panel, x);
      if (!grown) continue;
      if (grownRest) {
        Item* clear = combineOutlines(grown, grownRest, 1);
        freeItemList(&grown);
        grown = clear;
      }
      Item* opened = grown ? openRegion(grown, d) : nullptr;
      freeItemList(&grown);
      if (!opened) continue;
      if (!accumulated) {
        accumulated = opened;
      } else {
        Item* merged = combineOutlines(opened, accumulated, 3);
        freeItemList(&opened);
        // The collected outline is replaced only when the merge returned one, so a null result
        // keeps what was there.
        if (merged) {
          freeItemList(&accumulated);
          accumulated = merged;
        }
      }
    }
    freeItemList(&grownRest);
  }
  freeItemList(&outline);
  freePanels();
  if (!accumulated) return 0;
  const int16_t type = r.layerClass == kInsideCoatingLayerClass ? kInsideCoatingType : kOutsideCoatingType;
  setListLineType(accumulated, 0, type, true);
  *result = accumulated;
  return 1;
}

void varnishCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root || !call.view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  CoatingRequest r;
  r.workspace = workspace;
  r.section = call.view->targetCursor.section;
  r.layerClass = currentLayerClass(workspace);
  if (optionGivenBySpelling(g, "ITEMREF")) {
    std::string text;
    getTextParamAsString(g, optionKeywordNumber("ITEMREF"), text);
    if (const int part = partNumberOfPath(text); part > 0) r.part = part;
    // Searching from index 1 skips a leading colon: ":top:12" is cut to ":top".
    const size_t colon = text.size() > 1 ? text.find(':', 1) : std::string::npos;
    if (colon != std::string::npos && colon >= 2) text.resize(colon);
    ItemTreeNode* layer = lookupSection(workspace, workspace->root, text.c_str());
    // An unknown layer is no error here: its class becomes 0, which leads to the outside coating
    // type.
    clearStatus(g);
    r.layerClass = layer && layer->record ? layer->record->sectionClass : 0;
  }
  if (!optionPresent(g, kLeadingArgument) || parameterSlot(g, kLeadingArgument).numberCount < 2) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  const ParameterSlot& points = parameterSlot(g, kLeadingArgument);
  // Numbers are taken in pairs, so a fifth number after two points is ignored.
  for (int k = 0; k + 1 < points.numberCount; k += 2) {
    Point2D p;
    if (!getLengthValue(g, points.firstNumber + k, unit, p.x)) return;
    if (!getLengthValue(g, points.firstNumber + k + 1, unit, p.y)) return;
    r.points.push_back(p);
  }
  if (optionGivenBySpelling(g, "OFFset")) {
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("OFFset"));
    if (slot.numberCount > 0 && !getLengthValue(g, slot.firstNumber, unit, r.outer)) return;
    r.inner = r.outer;
    if (slot.numberCount > 1 && !getLengthValue(g, slot.firstNumber + 1, unit, r.inner)) return;
  }
  // The panels are traced among the lines that bound panels.
  ItemFilterPtr filter = newItemFilter();
  makeRuleFilterKeepingItems(filter.get());
  // The request only borrows the filter, which must outlive the call below.
  r.filter = filter.get();
  Item* result = nullptr;
  if (makeCoatingOutline(r, &result) != 1 || !result) {
    freeItemList(&result);
    return;
  }
  (void)storeNewItem("VA", false, result, kCoatingSectionClass, true);
}

}  // namespace engine
