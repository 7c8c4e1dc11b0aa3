/*
 * Gathers copies of a section's part-bounding lines and chains them group by group, so that no
 * chain mixes line types or layers; the section itself is only read.
 */
#include "fold/strips/design_line_chains.h"

#include <cstdint>
#include <map>
#include <utility>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/section_tree.h"
#include "fold/model/line_type_lookup.h"
#include "fold/outlines/design_section_walk.h"
#include "fold/strips/torn_parts.h"

namespace fold {

namespace {

constexpr float kJoinTolerance = engine::kPointTolerance;

}  // namespace

engine::Chain* collectDesignLineChains(engine::EngineContext* types, const engine::ItemTreeNode* section) {
  if (!section) return nullptr;
  // Copies grouped by line type and layer, in the order first met.
  std::map<std::pair<int16_t, uint8_t>, engine::Item*> groups;
  walkDesignSection(section, [&](const engine::SectionEntry& entry, int) {
    const engine::Item* item = entry.item;
    if (!engine::isPathItem(item)) return;
    // Made generic before the test and the grouping, so that different codes with the same generic
    // type fall into one group.
    const int16_t type = types ? genericLineTypeIn(types, item->typeCode) : item->typeCode;
    if (!isPartBoundingChain(type, item->subtype)) return;
    engine::Item* copy = engine::copyItem(item);
    copy->next = nullptr;
    copy->typeCode = type;
    engine::appendItem(&groups[{type, item->subtype}], copy);
  });
  engine::Chain* chains = nullptr;
  // Groups come in key order, by line type and then layer, whatever order the walk met them in.
  // With no groups the result stays null.
  for (auto& [key, items] : groups) {
    engine::Chain* found =
        engine::collectSectionChains(nullptr, items, engine::kChainMatching, 0.0f, kJoinTolerance);
    items = nullptr;  // consumed
    engine::appendChainList(found, &chains);
  }
  return chains;
}

}  // namespace fold
