#include "tests/ui/tools/picking_view.h"

#include <algorithm>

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

engine::SelectionKinds engineKinds(const SelectionKindFlags& flags) {
  engine::SelectionKinds kinds{};
  std::copy(flags.begin(), flags.end(), kinds.begin());
  return kinds;
}

}  // namespace

IMPLEMENT_DYNCREATE(PickingDesView, views::CDesView)

PickingDesView::PickingDesView() : pickingTools_(std::make_unique<PickingToolMgr>(this)) {
  toolMgr_ = pickingTools_.get();
}

int PickingDesView::SelectAtPoint(const SelectPointRequest& request) {
  engine::PointPick pick;
  pick.point = engine::Point2D{request.point.x, request.point.y};
  pick.radius = static_cast<float>(request.radius);
  pick.groupMode = request.groupMode;
  pick.kinds = engineKinds(request.kinds);
  const std::vector<int16_t> picked = engine::enginePickEntriesAtPoint(GetWorkspace(), GetPlotContext(), pick);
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
  takePicked(picked, request.replace != 0, false);
  return static_cast<int>(picked.size());
}

void PickingDesView::takePicked(const std::vector<int16_t>& picked, bool replace, bool toggle) {
  CSelectionRecord* selection = GetSelection();
  if (selection->owner == nullptr) selection->owner = this;
  std::vector<int16_t> numbers =
      replace ? std::vector<int16_t>() : engine::engineSelectionEntryNumbers(selection->items);
  for (int16_t number : picked) {
    const auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
    if (at != numbers.end() && *at == number) {
      if (toggle) numbers.erase(at);
    } else {
      numbers.insert(at, number);
    }
  }
  if (numbers.empty()) {
    if (!selection->IsEmpty()) selection->Clear(true);
    selection->UpdateCounts();
    return;
  }
  selection->SelectByText(engine::engineEntryNumbersText(numbers), nullptr);
}

}  // namespace tools_test
