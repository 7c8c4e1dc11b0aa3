// Own line-type codes read through a workspace's line-type table.
#include "fold/model/line_type_lookup.h"

#include "engine/drawing/line_types.h"
#include "engine/plot/line_type_entry.h"

namespace fold {

namespace {
constexpr int16_t kFirstOwnType = 41;
constexpr int16_t kLastOwnType = 79;
}  // namespace

bool isOwnLineType(int16_t code) {
  return code >= kFirstOwnType && code <= kLastOwnType;
}

// The table is followed one step only. A base type that is zero or negative, in 41..79 itself, or
// at or past the built-in count is refused, so code 45 defined over 50 comes back as 45.
int16_t genericLineTypeIn(engine::EngineContext* types, int16_t code) {
  if (!types || !isOwnLineType(code)) return code;
  const engine::LineTypeEntry* entry = engine::findLineType(types, code);
  if (!entry || entry->baseType <= 0 || isOwnLineType(entry->baseType) ||
      entry->baseType >= engine::kBuiltinLineTypeCount)
    return code;
  return entry->baseType;
}

}  // namespace fold
