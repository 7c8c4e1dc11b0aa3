// The inside/outside layer switch of a design view.
#include "ui/viewcore/layer_side_switch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "frontend/app_entries.h"
#include "frontend/layer_entries.h"
#include "frontend/layer_table_entries.h"
#include "ui/viewcore/cad_view.h"

namespace {

constexpr int kGroupCount = 3;  // bleed, graphics, coating
constexpr int kNoGroup = -1;

// The layer classes of each group on each side.
struct ClassGroup {
  std::array<int, 3> outside;  // 0 ends the list
  int inside;
};
constexpr std::array<ClassGroup, kGroupCount> kGroups{{
    {{7, 0, 0}, 16},    // "Outside Bleed" / "Inside Bleed"
    {{8, 12, 0}, 17},   // "Graphics", "Outside Graphics" / "Inside Graphics"
    {{10, 14, 15}, 18}, // "Outside Coating1..3" / "Inside Coating"
}};

int outsideGroup(int cls) {
  for (int g = 0; g < kGroupCount; ++g)
    for (int c : kGroups[size_t(g)].outside)
      if (c != 0 && c == cls) return g;
  return kNoGroup;
}

int insideGroup(int cls) {
  for (int g = 0; g < kGroupCount; ++g)
    if (kGroups[size_t(g)].inside == cls) return g;
  return kNoGroup;
}

// The group of a class on the side being left, and on the side arrived at.
int leavingGroup(int cls, bool toInside) { return toInside ? outsideGroup(cls) : insideGroup(cls); }
// Going inside, class 17 arrives in group 1 while class 8 leaves from it, so one group index links
// the layers to hide with those to show.
int arrivingGroup(int cls, bool toInside) { return toInside ? insideGroup(cls) : outsideGroup(cls); }

// The variable is a float, so it is rounded to the nearest whole layer, 2.6 to 3; layer 0 stands
// in when it cannot be read.
int currentLayerOf(engine::EngineContext* workspace) {
  float value = 0.0f;
  if (!engine::engineGetNumberVariable(workspace, "CUROL", value)) return 0;
  return static_cast<int>(std::floor(value + 0.5f));
}

// Signs and decimal points are refused, so -3 and 2.5 fail while 007 gives 7; the limit of six
// digits keeps the value inside an int. On failure out keeps its old value.
bool wholeNumber(const std::string& token, int* out) {
  if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos || token.size() > 6) return false;
  *out = std::atoi(token.c_str());
  return true;
}

}  // namespace

CLayerSideSwitch::CLayerSideSwitch(CCadView* view)
    : workspace_(view ? view->GetWorkspace() : nullptr), output_(view ? view->GetPlotContext() : nullptr), view_(view) {}

std::vector<int> CLayerSideSwitch::ReadTypeLayers(int layerCount) {
  std::vector<int> layers;
  std::string text;
  if (!engine::engineCurrentItemTypeLayers(workspace_, &text)) return layers;
  std::replace(text.begin(), text.end(), '_', ' ');
  engine::LayerOrder order;
  engine::engineGetLayerOrder(workspace_, &order);
  std::istringstream tokens(text);
  std::string token;
  int number = 0;
  while (tokens >> token) {
    // number is set by the first test, which must therefore stay in front of the range checks; the
    // last one keeps the index inside the order array.
    if (!wholeNumber(token, &number) || number > layerCount || number >= engine::kLayerOrderSize) continue;
    const int layer = order[size_t(number)];
    if (layer >= 1) layers.push_back(layer);
  }
  return layers;
}

void CLayerSideSwitch::Switch(bool toInside) {
  if (!workspace_) return;
  engine::LayerTable table;
  const int count = engine::engineGetLayerTable(workspace_, output_, &table);
  const int current = currentLayerOf(workspace_);
  // A current layer outside the table, or of a class not on the side being left, gives kNoGroup
  // and stays current.
  const int currentGroup =
      current >= 0 && current <= count ? leavingGroup(table.classes[size_t(current)], toInside) : kNoGroup;

  std::vector<int> chosen;
  if (engine::engineListItemTypes(workspace_, nullptr) >= 1) {
    chosen = ReadTypeLayers(count);
  } else {
    for (int layer = 0; layer <= count; ++layer) chosen.push_back(layer);
  }

  // Which groups switch is settled before any layer changes, because the next loop clears the
  // shown flags this test reads.
  std::array<bool, kGroupCount> switching{};
  for (int layer : chosen) {
    const int g = leavingGroup(table.classes[size_t(layer)], toInside);
    if (g != kNoGroup && table.shown[size_t(layer)]) switching[size_t(g)] = true;
  }

  int newCurrent = -1;
  for (int layer : chosen) {
    const int cls = table.classes[size_t(layer)];
    const int leaving = leavingGroup(cls, toInside);
    const int arriving = arrivingGroup(cls, toInside);
    // Going inside with layer 3 of class 8 shown and layer 5 of class 17 hidden, group 1 switches:
    // 3 is hidden, 5 is shown and, with 3 current, 5 can take its place.
    if (leaving != kNoGroup && switching[size_t(leaving)]) {
      table.shown[size_t(layer)] = 0;
    } else if (arriving != kNoGroup && switching[size_t(arriving)]) {
      table.shown[size_t(layer)] = 1;
      if (arriving == currentGroup && newCurrent < 0) newCurrent = layer;
    }
  }

  // This comes before the table is stored because it marks the new current layer as shown in it;
  // layer 0 is taken when the loop found none.
  if (currentGroup != kNoGroup) moveCurrentLayer(&table, std::max(newCurrent, 0));
  engine::engineSetLayerTable(workspace_, output_, table);
}

// The new current layer is shown and stored in "CUROL" and the workspace.
void CLayerSideSwitch::moveCurrentLayer(engine::LayerTable* table, int layer) {
  table->shown[size_t(layer)] = 1;
  // A failed store is taken as a missing variable: it is defined, and the value is stored once
  // more.
  if (!engine::engineSetNumberVariable(workspace_, "CUROL", static_cast<float>(layer))) {
    if (engine::engineDefineVariable(workspace_, "CUROL"))
      (void)engine::engineSetNumberVariable(workspace_, "CUROL", static_cast<float>(layer));
  }
  engine::engineStoreCurrentLayer(workspace_, layer);
}
