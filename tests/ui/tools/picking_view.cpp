/*
 * Gives a design view working picking for tests: clicks and boxes are resolved to entry numbers by
 * the engine and then written into the view's selection record. Both pick paths end in takePicked,
 * which merges the hits with the entries already selected and hands the result over as item-list
 * text. The tool manager installed by the constructor adds the selection tool to the design tools.
 */
#include "tests/ui/tools/picking_view.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"

#include "frontend/selection_pick_entries.h"
#include "ui/tools/des_tool_mgr.h"
#include "ui/tools/select_tool.h"

namespace tools_test {

namespace {

// The design tools, and the selection tool under its command id.
class PickingToolMgr : public CDesToolMgr {
 public:
  explicit PickingToolMgr(CCadView* view) : CDesToolMgr(view) {}
  CTool* CreateTool(int commandId) override {
    if (commandId == kSelectToolId) return new CSelectTool();
    return CDesToolMgr::CreateTool(commandId);
  }
};

// Kinds beyond the length of the flags stay zero, that is, not chosen; the flags must not be
// longer than the engine's array.
engine::SelectionKinds engineKinds(const SelectionKindFlags& flags) {
  engine::SelectionKinds kinds{};
  std::copy(flags.begin(), flags.end(), kinds.begin());
  return kinds;
}

// The item-list text of entry numbers (hundredths): "2.00,3.00".
std::string entryNumbersText(const std::vector<int16_t>& numbers) {
  std::string text;
  for (int16_t number : numbers) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", number / 100.0);
    if (!text.empty()) text += ',';
    text += buffer;
  }
  return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(PickingDesView, views::CDesView)

PickingDesView::PickingDesView() : pickingTools_(std::make_unique<PickingToolMgr>(this)) {
  // pickingTools_ keeps ownership; toolMgr_ only borrows the pointer.
  toolMgr_ = pickingTools_.get();
}

// The entry whose nearest item of a chosen kind lies nearest the point,
// within the radius; each entry is expanded on its own to measure it.
int PickingDesView::SelectAtPoint(const SelectPointRequest& request) {
  const engine::Point2D point{request.point.x, request.point.y};
  const engine::SelectionKinds kinds = engineKinds(request.kinds);
  // A box this large serves to gather the candidates by kind; the distance test below does the
  // real choosing.
  engine::AreaPick everything;
  everything.first = engine::Point2D{-1e11f, -1e11f};
  everything.second = engine::Point2D{1e11f, 1e11f};
  everything.kinds = kinds;
  std::vector<int16_t> picked;
  float nearest = static_cast<float>(request.radius);
  for (int16_t entry : engine::enginePickEntriesInArea(GetWorkspace(), GetPlotContext(), everything)) {
    // A zero-length line serves only to carry the entry number into the expansion; both lists are
    // freed in each round.
    engine::Item* named = engine::makeLine(point, point);
    named->number = entry;
    engine::Item* shown = engine::engineExpandSelection(GetWorkspace(), GetPlotContext(), named);
    for (const engine::Item* item = shown; item; item = item->next) {
      const int kind = engine::selectionKindOf(item);
      // The negative test must come first, since a negative kind cast to size_t would index far
      // outside the array.
      if (kind < 0 || kinds[static_cast<size_t>(kind)] == 0) continue;
      const float d = engine::engineItemDistance(point, item);
      // An item exactly at the radius still counts, and on equal distances the later entry wins.
      if (d <= nearest) {
        nearest = d;
        picked = {entry};
      }
    }
    engine::freeItemList(&shown);
    engine::freeItemList(&named);
  }
  // A click toggles: with 200 and 300 selected and replace off, picking 300 leaves 200. The return
  // value is still 1, as it counts hits, not selected entries.
  takePicked(picked, request.replace != 0, true);
  return static_cast<int>(picked.size());
}

int PickingDesView::SelectInBox(const SelectBoxRequest& request) {
  engine::AreaPick pick;
  pick.first = engine::Point2D{request.first.x, request.first.y};
  pick.second = engine::Point2D{request.second.x, request.second.y};
  pick.polygon = request.polygon;
  pick.insideMode = request.insideMode;
  pick.kinds = engineKinds(request.kinds);
  const std::vector<int16_t> picked = engine::enginePickEntriesInArea(GetWorkspace(), GetPlotContext(), pick);
  // Without toggling, entries in the box that are already selected stay selected.
  takePicked(picked, request.replace != 0, false);
  return static_cast<int>(picked.size());
}

void PickingDesView::takePicked(const std::vector<int16_t>& picked, bool replace, bool toggle) {
  CSelectionRecord* selection = GetSelection();
  if (selection->owner == nullptr) selection->owner = this;
  std::vector<int16_t> numbers =
      replace ? std::vector<int16_t>() : engine::engineSelectionEntryNumbers(selection->items);
  for (int16_t number : picked) {
    // The binary search needs ascending numbers; inserting at the found place keeps that order and
    // prevents duplicates.
    const auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
    if (at != numbers.end() && *at == number) {
      if (toggle) numbers.erase(at);
    } else {
      numbers.insert(at, number);
    }
  }
  // An empty result clears the record directly instead of passing on an empty text.
  if (numbers.empty()) {
    if (!selection->IsEmpty()) selection->Clear(true);
    selection->UpdateCounts();
    return;
  }
  selection->SelectByText(entryNumbersText(numbers), nullptr);
}

}  // namespace tools_test
