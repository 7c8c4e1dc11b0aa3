/*
 * Measures the lines of a design: their total length, bounding box, loop areas and a legend of
 * lengths by line type. Most entries first answer zero for a null workspace, then hold a Scope,
 * which takes the engine lock and makes the workspace current. The length, box and legend entries
 * send a lambda through forEachItem, which walks the root section, and add up what it is shown. A
 * line-type text is turned into ranges once, before the walk, and each item's type is tested
 * against them.
 */
#include "frontend/design_measure_entries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/base/engine_status.h"
#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/loop_areas.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/polygons.h"
#include "engine/geometry/transform.h"
#include "engine/layouts/design_extents.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "frontend/layer_table_entries.h"

namespace engine {

namespace {

// Both ends of a range belong to it. A reversed range such as 9..1 matches nothing, and so does an
// empty list.
bool listHas(const std::vector<std::pair<int, int>>& list, int value) {
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return value >= r.first && value <= r.second; });
}

bool isCurve(const Item& item) { return item.kind == ItemKind::Line || item.kind == ItemKind::Bezier; }

// Runs visit on every item of the root section and its nested sections.
template <typename Visit>
void forEachItem(EngineContext* workspace, Visit visit) {
  // A workspace without a root section is walked as if empty, so callers keep their starting
  // values.
  if (workspace->root == nullptr) return;
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kPointTolerance, nullptr, false, identityTransform(), false, &walk);
  while (walk != nullptr) {
    Item* item = nextWalkItem(&walk);
    if (item == nullptr) break;
    // Section and End items are freed here after use and never reach visit. Other items are only
    // lent to visit and must not be freed by it.
    const bool made = item->kind == ItemKind::Section || item->kind == ItemKind::End;
    if (!made) visit(*item);
    if (made) freeItem(&item);
  }
  // The loop can stop on a null item while the walk still exists; it is ended here.
  if (walk != nullptr) endItemWalk(&walk);
}

// Member order matters: the lock is built first and destroyed last, so the previous context is put
// back while the lock is still held.
struct Scope {
  Scope(EngineContext* workspace, EngineView* view) : lock(engineLock()), context(workspace, view) {}
  EngineLockGuard lock;
  CurrentContextScope context;
};

}  // namespace

std::vector<std::pair<int, int>> parseLineTypeList(const std::string& text) {
  std::vector<std::pair<int, int>> list;
  size_t start = 0;
  // "1..9,13" gives {1,9} and {13,13}. The search for a comma stops at the end of the text, and
  // the next start then lies past the size, which ends the loop. An empty text yields one empty
  // piece and so no range.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string piece = text.substr(start, comma - start);
    const size_t dots = piece.find("..");
    char* end = nullptr;
    const long low = std::strtol(piece.c_str(), &end, 10);
    // strtol leaves end at the start when it read no digits, and the piece is skipped.
    if (end != piece.c_str()) {
      long high = low;
      if (dots != std::string::npos) {
        const char* rest = piece.c_str() + dots + 2;
        char* restEnd = nullptr;
        high = std::strtol(rest, &restEnd, 10);
        // An open range such as "5.." counts as the single type 5.
        if (restEnd == rest) high = low;
      }
      list.push_back({int(low), int(high)});
    }
    start = comma + 1;
  }
  return list;
}

float engineLineTypeLength(EngineContext* workspace, EngineView* view, const std::string& lineTypes) {
  if (workspace == nullptr) return 0.0f;
  const auto list = parseLineTypeList(lineTypes);
  Scope scope(workspace, view);
  // Summed in double so that many short lengths are not lost to float rounding; only the result is
  // narrowed.
  double total = 0.0;
  forEachItem(workspace, [&](const Item& item) {
    if (isCurve(item) && listHas(list, item.typeCode)) total += itemLength(&item);
  });
  return float(total);
}

void engineLineTypeBox(EngineContext* workspace, EngineView* view, const std::string& lineTypes,
                       BoundingBox& box) {
  box = BoundingBox{0.0f, 0.0f, 0.0f, 0.0f};
  if (workspace == nullptr) return;
  const auto list = parseLineTypeList(lineTypes);
  Scope scope(workspace, view);
  // The union starts void, not at zero, because a zero box would pull the origin into the result.
  BoundingBox all = emptyBox();
  forEachItem(workspace, [&](const Item& item) {
    if (!isCurve(item) || !listHas(list, item.typeCode)) return;
    BoundingBox one;
    itemBox(&item, &one);
    if (boxIsVoid(one)) return;
    all.xmin = std::min(all.xmin, one.xmin);
    all.xmax = std::max(all.xmax, one.xmax);
    all.ymin = std::min(all.ymin, one.ymin);
    all.ymax = std::max(all.ymax, one.ymax);
  });
  if (!boxIsVoid(all)) box = all;
}

int engineItemTypeCount(EngineContext* workspace) {
  if (workspace == nullptr) return 0;
  std::vector<ItemTypeEntry> list;
  // A negative answer counts as no entries.
  return std::max(0, engineListItemTypes(workspace, &list));
}

void engineDesignLoopAreas(EngineContext* workspace, EngineView* view, int /*part*/, float& grossArea,
                           float& netArea) {
  grossArea = 0.0f;
  netArea = 0.0f;
  if (workspace == nullptr) return;
  Scope scope(workspace, view);
  ItemListPtr outline(designOutlineItems(workspace, false));
  float outer = 0.0f, bridged = 0.0f;
  const float lessUnbridged = designLoopAreas(workspace, outline.get(), kExtentLoopGap, &outer, &bridged, nullptr);
  grossArea = outer;
  // The returned area still contains the bridged holes, so they come off here. With 1000 outer,
  // 100 of unbridged and 50 of bridged holes, 900 is returned and the net area is 850.
  netArea = lessUnbridged - bridged;
}

bool engineBridgedHoleAreas(EngineContext* workspace, EngineView* view, int itemLimit, float& areaLessUnbridged,
                            float& bridgedArea) {
  areaLessUnbridged = 0.0f;
  bridgedArea = 0.0f;
  if (workspace == nullptr) return false;
  Scope scope(workspace, view);
  return designNetAreas(workspace, itemLimit, &areaLessUnbridged, &bridgedArea) == 1;
}

float engineSelectionLength(EngineContext* workspace, const Item* selection) {
  if (workspace == nullptr) return 0.0f;
  Scope scope(workspace, nullptr);
  double total = 0.0;
  // Follows the next links only; a null selection gives 0.
  for (const Item* item = selection; item != nullptr; item = item->next) {
    if (isCurve(*item)) total += itemLength(item);
  }
  return float(total);
}

std::vector<LineTypeLegendRow> engineBuildLineTypeLegend(EngineContext* workspace, EngineView* view,
                                                         bool generalTypes) {
  std::vector<LineTypeLegendRow> rows;
  if (workspace == nullptr) return rows;
  Scope scope(workspace, view);
  VariableWorkspace* store = &workspace->variables.store;
  std::map<int, double> lengths;
  forEachItem(workspace, [&](const Item& item) {
    if (!isCurve(item) || item.typeCode == 207) return;
    const float length = itemLength(&item);
    if (length <= 0.0f) return;
    int type = item.typeCode;
    if (generalTypes && type >= 41 && type <= 79) {
      float general = 0.0f;
      if (getNumberVariable(store, engine::engineStatus().statusCode,
                            "TYPES.TP" + std::to_string(type) + ".GENTP", general) &&
          general > 0.0f) {
        // Lengths merge under the general type: type 45 with GENTP 2 is added to type 2's own
        // length, and the row later takes type 2's name.
        type = int(std::lround(general));
      }
    }
    lengths[type] += length;
  });
  // A factor of zero or less is replaced by 1 to keep the division valid. With a factor of 25.4,
  // 254 mm becomes 10.
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  for (const auto& [type, length] : lengths) {
    LineTypeLegendRow row;
    row.lineType = type;
    if (!getStringVariableStd(store, engine::engineStatus().statusCode,
                              "TYPES.TP" + std::to_string(type) + ".NAME$", row.name) ||
        row.name.empty()) {
      row.name = "type " + std::to_string(type);
    }
    row.length = float(length) / unit;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace engine
