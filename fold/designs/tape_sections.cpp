/*
 * Sorts a part's tape lines into a two-level section tree, with one child for each chain that has
 * lines. The lines pass from the caller's list to the chains and from there to the new sections,
 * and each pointer is cleared as it hands them on. Colour and width come from the line type the
 * lines had on arrival, so that lookup has to precede the retyping.
 */
#include "fold/designs/tape_sections.h"

#include <cstdint>
#include <string>

#include "engine/base/colour_model.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/type_params.h"
#include "engine/diemaking/stripping_board_tree.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace fold {

namespace {

constexpr int16_t kTapeLineType = 14;
constexpr int16_t kAfterLastItem = 10;
constexpr uint32_t kByte = 0xFFu;

}  // namespace

engine::ItemTreeNode* makeTapeSections(engine::EngineContext* workspace, engine::Item** tapes,
                                       engine::ItemTreeNode* part) {
  if (!tapes || !*tapes || !part) return nullptr;
  engine::Item* items = *tapes;
  *tapes = nullptr;
  engine::Chain* chains = engine::collectSectionChains(workspace, items, engine::kChainMatching, 0.0f,
                                                       engine::kPointTolerance);
  if (!chains) return nullptr;
  const int16_t number = static_cast<int16_t>(engine::lastEntryNumber(part) + kAfterLastItem);
  engine::Item* none = nullptr;
  engine::ItemTreeNode* section = engine::sectionFromList(&none, "TAPES", number, part);
  if (section && section->record) section->record->sectionClass = kTapesSectionClass;
  int16_t n = 0;
  for (engine::Chain* chain = chains; chain; chain = chain->next) {
    if (!chain->items) continue;
    // Looked up before the loop below overwrites typeCode; afterwards the chain would find type
    // 14, and the colour and width of its own type would be lost. Without an entry the colour is
    // RGB 0 and the margin 0.
    const engine::LineTypeEntry* entry = engine::findLineType(workspace, chain->items->typeCode);
    for (engine::Item* i = chain->items; i; i = i->next) {
      i->typeCode = kTapeLineType;
      i->pen = 0;
    }
    const uint32_t rgb = entry ? static_cast<uint32_t>(entry->valueBWhole) : 0u;
    // A value of 0x00FF8000 splits into red 0, green 128 and blue 255.
    const engine::InkPercent inks = engine::rgbToCmyk(int(rgb & kByte), int((rgb >> 8) & kByte),
                                                       int((rgb >> 16) & kByte));
    const int colour = engine::findOrAddColour(workspace, float(inks.cyan), float(inks.magenta), float(inks.yellow),
                                               float(inks.black));
    ++n;
    // The chain lets go of its items first, so that freeing the chain list cannot reach lines
    // handed to the section.
    engine::Item* list = chain->items;
    chain->items = nullptr;
    engine::ItemTreeNode* tape = engine::sectionFromList(&list, "S" + std::to_string(n), n, section);
    if (tape && tape->record) {
      tape->record->sectionClass = static_cast<int16_t>(colour + kTapeColourClassBase);
      tape->record->marginMode = 1;
      tape->record->margin = entry ? entry->width : 0.0f;
    }
  }
  engine::freeChainList(chains);
  return section;
}

}  // namespace fold
