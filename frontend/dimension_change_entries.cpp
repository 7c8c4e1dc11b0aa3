#include "frontend/dimension_change_entries.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/base/engine_lock.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layouts/design_extents.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/layer_filters.h"

namespace engine {

namespace {
constexpr int kModelSizeKind = 13;

// Item references have no quoting: a reference whose section path holds
// anything but the characters of section names (letters, digits and
// ":_.$-") could change the command it goes into, and is left out.
bool plainReference(const std::string& reference) {
  const size_t comma = reference.rfind(',');
  if (reference.size() < 2 || reference.front() != '(' || comma == std::string::npos) return false;
  for (size_t i = 1; i < comma; ++i) {
    const auto c = static_cast<unsigned char>(reference[i]);
    if (!std::isalnum(c) && c != ':' && c != '_' && c != '.' && c != '$' && c != '-') return false;
  }
  return true;
}
}  // namespace

std::vector<std::string> engineDisplayedLayerNames(EngineContext* workspace, EngineView* view) {
  std::vector<std::string> names;
  if (workspace == nullptr || view == nullptr || workspace->root == nullptr) return names;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  auto table = std::make_unique<LayerTable>();
  fillLayerTableForView(workspace, view, table.get());
  for (int layer = 0; layer <= table->count && layer < kLayerSlots; ++layer) {
    if (!table->shown[static_cast<size_t>(layer)] || findLayerSection(workspace, layer) == nullptr) continue;
    // The section's own name, without the path's leading ":".
    char path[16];
    layerSectionName(layer, path);
    std::string text(path[0] == ':' ? path + 1 : path);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    names.push_back(text);
  }
  return names;
}

double engineLengthInModelSizes(EngineContext* workspace, double length) {
  if (workspace == nullptr) return 0.0;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, nullptr);
  // The measurement answers through its value; a status it leaves would end
  // the next walk of the caller's command.
  platform::StatusWord& status = engineGlobals().statusCode;
  const platform::StatusWord before = status;
  const double size = static_cast<double>(designExtentValue(workspace, kModelSizeKind, nullptr)) * workspace->unitFactor;
  status = before;
  return size > 0.0 ? length / size : 0.0;
}

std::string engineViewItemReferences(EngineContext* workspace, EngineView* view, ItemKind kind, size_t limit) {
  std::string text;
  if (workspace == nullptr || view == nullptr || workspace->root == nullptr) return text;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  // The view's filter with dimensions as the only kind.
  ItemFilterPtr filter = newItemFilter();
  copyItemFilter(&view->filter, filter.get());
  clearFilterFlags(filter.get());
  filter->dimensions = 1;
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kPointTolerance, filter.get(), true, identityTransform(), false, &walk);
  while (walk != nullptr) {
    Item* item = nextWalkItem(&walk);
    if (item == nullptr) break;
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) {
      freeItem(&item);
      continue;
    }
    if (item->kind != kind) continue;
    std::string reference;
    walkReferenceText(walk, &reference);
    const size_t needed = reference.size() + (text.empty() ? 0 : 1);
    if (!plainReference(reference) || text.size() + needed > limit) continue;
    if (!text.empty()) text += ' ';
    text += reference;
  }
  if (walk != nullptr) endItemWalk(&walk);
  return text;
}

}  // namespace engine
