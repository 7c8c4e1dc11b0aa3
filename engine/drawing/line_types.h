#pragma once
// Line types: the class table of the built-in codes 0..272 and the table of a
// workspace's own line types, loaded from its "TYPES" variables.
//
// A workspace defines line type n (1..39) in the variable group "TYPES.TPn."
// and counts them in "TYPES.NTYPE"; definitions made by the engine have code
// 40 + n. The workspace keeps the loaded entries (EngineContext::lineTypes),
// last definition first; a lookup of a code that is not there reloads them.
//
// Each entry gets its pattern prototype (one repeat of a patterned line as
// geometry, engine/drawing/line_type_patterns) as it loads.
#include <cstdint>

#include "engine/plot/line_type_entry.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;
struct Item;

// Class 0..8 of a built-in code 0..272; 0 outside.
int builtinLineTypeAttr(int code);
// The bridging category of a code: 1 for class 1 (cutting), 2 for classes
// 2..4, 3 for class 8, else 0.
int lineTypeCategory(int code);
// 2 for the classes 0, 3 and 4 (every code outside the built-in ones too),
// else 0.
int lineTypeGapCategory(int code);
// Fills the class table; the table is also filled on first use.
void initLineTypeClasses();
// Generic type of a bevel code 267..270 (2, 1, 8, 1); other codes themselves.
int16_t baseLineType(int16_t code);

// Rebuilds the workspace's entries from its variables; pointers to entries
// obtained before are invalid afterwards. The reads report into words of
// their own: the engine's status is neither read nor changed.
void loadLineTypeTable(EngineContext* workspace);
// The entry of the code, loading the table once when it is not there; null
// for a null workspace or an unknown code.
const LineTypeEntry* findLineType(EngineContext* workspace, int code);
// Empties the workspace's line-type entries and its font list.
void freeTypeTables(EngineContext* workspace);
// Creates the group "TYPES" and "TYPES.NTYPE" (0) when missing; an existing
// count is kept. Leaves the status word given blank.
void ensureTypesGroup(EngineContext* workspace, platform::StatusWord& status);
// Whether the workspace has the variable group "TYPES".
bool hasTypesGroup(EngineContext* workspace);

// Sideways offset the item's line type puts on a line for the value x (scaled
// by the workspace's unit scale); 0 for a null item.
float lineTypeOffset(EngineContext* workspace, float x, const Item* item);
// Thickness of the rule that cuts the item: the slot of a burnt user type,
// else from the item's pointage.
float itemRuleThickness(EngineContext* workspace, const Item* item);
// Lines and Beziers of the bevel cut types 268 and 270 or of a V-notch type
// with HNOTCH.
bool isBevelCutItem(EngineContext* workspace, const Item* item);
// Bevel angle codes 0..248 <-> degrees -62..62 in half degrees.
int bevelAngleToCode(float degrees);
float bevelCodeToAngle(int code);

}  // namespace engine
