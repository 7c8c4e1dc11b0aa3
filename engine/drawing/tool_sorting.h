#pragma once
// Patterned line types prepared for tools (output mode 104): a chain whose
// line type has a tool in the process-wide tool table is expanded item by
// item like the expand mode, then its pieces are sorted into creases, other
// pieces and cuts and typed for that tool; a kept copy of the item stands in
// for the creases where the tool rules it.
//
// The tool table is process-wide and starts with no tools at all, so that
// mode 104 expands exactly as mode 101 until a caller fills it.
#include <array>
#include <cstdint>

#include "engine/base/item.h"
#include "engine/drawing/pattern_chain.h"
#include "engine/drawing/pattern_stepping.h"
#include "engine/plot/line_type_entry.h"

namespace engine {

struct EngineContext;

inline constexpr int16_t kNoTool = -1;

struct PatternToolTable {
  // Cut-and-gap and composite entries by base type: 3, 5, 6, 7, 251, 252,
  // 253, 254, 255, 256, and one shared by 4 and 15.
  std::array<int16_t, 11> byBase{kNoTool, kNoTool, kNoTool, kNoTool, kNoTool, kNoTool,
                                 kNoTool, kNoTool, kNoTool, kNoTool, kNoTool};
  int16_t patterned = kNoTool;  // WAVE, ZIGZAG and SCALOP entries
  float cutLimit = 0.0f;        // a tool-10 cut longer than it uses tool 9
};

PatternToolTable& patternToolTable();

// The table's slot for a base type, or null when the base has none.
int16_t* toolSlotForBase(PatternToolTable& table, int16_t base);

// The tool of the entry, kNoTool when it has none.
int patternToolOf(const LineTypeEntry& entry);

// The code the kept copy of an item gets for the tool.
int16_t toolCopyCode(const LineTypeEntry& entry, int tool);

// Pieces that continue each other become one piece: the list merge of
// engine/geometry/item_merging in mode 1 with the point tolerance.
void mergeContinuingItems(Item** list);

// Expands the item (freed) with the chain's pattern and appends its creases,
// other pieces and cuts for the tool to out.
void expandItemForTool(EngineContext* workspace, PatternChain& chain, const LineTypeEntry& entry, int tool,
                       bool first, bool last, PatternLands& lands, Item* item, const Item* next, Item** out);

}  // namespace engine
