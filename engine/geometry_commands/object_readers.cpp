#include "engine/geometry_commands/object_readers.h"

#include <cmath>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

const Item* firstItem(ItemTreeNode* section) {
  const Item* found = nullptr;
  forEachEntry(section, [&](const SectionEntry& e) {
    if (!found && e.item) found = e.item;
  });
  return found;
}

bool isSquare(const BoundingBox& b) {
  return std::fabs((b.xmax - b.xmin) - (b.ymax - b.ymin)) <= kPointTolerance;
}

}  // namespace

ItemTreeNode* findLayerGroupSection(EngineContext* workspace, ItemTreeNode* section, int& index) {
  static const char* const kNames[] = {"L", "L1", "L2", "L3", "L4", "L5"};
  index = 0;
  for (int i = 0; i < 6; ++i) {
    ItemTreeNode* found = lookupSection(workspace, section, kNames[i]);
    engineStatus().statusCode.clear();
    if (found) {
      index = i;
      return found;
    }
  }
  return nullptr;
}

void initDetailSettings(DetailSettings& s) {
  s = DetailSettings{};
  for (int16_t& f : s.flags) f = 1;
  s.enabled = 1;
  s.scale = 1.0f;
  s.shape = 3;
  s.frame = 1;
  s.viewOutline = 1;
  s.textSwitch = 1;
}

int readDetail(EngineContext* workspace, ItemTreeNode* detail, DetailSettings& s) {
  ItemTreeNode* c = lookupSection(workspace, detail, "C");
  ItemTreeNode* d = lookupSection(workspace, detail, "D");
  engineStatus().statusCode.clear();
  if (!c || !d) return 0;
  ItemTreeNode* t = lookupSection(workspace, detail, "T");
  engineStatus().statusCode.clear();
  s.hasTextSection = t != nullptr;
  s.area = c->box;
  const BoundingBox& view = d->box;
  s.centre = {(view.xmin + view.xmax) / 2, (view.ymin + view.ymax) / 2};
  const float areaSpan = (s.area.xmax - s.area.xmin) + (s.area.ymax - s.area.ymin);
  if (areaSpan > 0.0f) s.scale = ((view.xmax - view.xmin) + (view.ymax - view.ymin)) / areaSpan;
  if (const Item* first = firstItem(c)) {
    if (first->kind == ItemKind::Bezier) s.shape = isSquare(s.area) ? 1 : 2;
    else s.shape = isSquare(s.area) ? 3 : 4;
    if (first->typeCode == 14) s.frame = 0;
    else if (first->typeCode == 0) s.frame = 1;
  }
  const Item* viewFirst = firstItem(d);
  s.viewOutline = viewFirst && viewFirst->typeCode == 99 ? 0 : 1;
  const Item* textItem = nullptr;
  if (t) forEachEntry(t, [&](const SectionEntry& e) {
      if (!textItem && e.item && e.item->kind == ItemKind::Text) textItem = e.item;
    });
  if (!textItem) return 1;
  const auto* text = static_cast<const TextItem*>(textItem);
  char buffer[4096] = {};
  int16_t length = 0;
  unpackString(text->text, buffer, sizeof buffer, &length);
  s.text.assign(buffer, size_t(length > 0 ? length : 0));
  const float unit = workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  s.textSize = text->placement.size / unit;
  s.textAngle = text->placement.angle;
  s.font = text->typeCode;
  return 1;
}

}  // namespace engine
