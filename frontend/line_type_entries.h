#pragma once
// Front-end entries of line types, item types and the standard-design
// parameter menus: the base code of an item's line type, reserved types, the
// built-in attribute words, the item-type lists the dialogs edit, and the
// menus' counts, variables and parameter kinds.
#include <string>
#include <string_view>

#include "engine/layers/item_types.h"
#include "engine/variables/std_menus.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// The base code of a line or curve item's line type (sign-extended); 0 for
// any other item.
int engineItemBaseLineType(EngineContext* workspace, const Item* item);
// Whether the type is reserved (2, 5, 6, 15, 223, 224, 253..255); user types
// 41..79 answer for their base type.
int engineIsReservedType(EngineContext* workspace, int type);
// The attribute words of a built-in code 0..272 (its class; 0 outside).
int engineLineTypeAttrA(int code);
int engineLineTypeAttrB(int code);

// The process-wide line-type legend: cleared and built afresh for the
// workspace (generic rows for a kind other than 0); the row count.
int engineRunLegend(EngineContext* workspace, EngineView* view, int kind);
// The text of row n (1-based: "type %d" or the row's name); false and an
// empty text when there is no row n.
bool engineLegendRowText(EngineContext* workspace, EngineView* view, int row, std::string* text);
// The length of row n in the workspace's units; false when there is none.
bool engineLegendRowLength(EngineContext* workspace, EngineView* view, int row, float* length);

// Item-type lists owned by the caller.
ItemTypeEntry* engineNewItemType();
// Appends the entry (its link cleared) at the end and answers the head.
ItemTypeEntry* appendItemType(ItemTypeEntry* list, ItemTypeEntry* entry);
// The first entry with the id, or null.
ItemTypeEntry* findItemTypeById(ItemTypeEntry* list, int id);
// Unlinks and frees the first entry with the id and answers the new head;
// the list unchanged when none has it.
ItemTypeEntry* removeItemType(ItemTypeEntry* list, int id);
void engineFreeItemTypeList(ItemTypeEntry** list);

int engineStdMenuRestrictionCount(EngineContext* workspace, int menu);
// stdMenuVariableInfo: 0 missing, 1 a name over 7 characters, 2 read.
int engineStdMenuVariableInfo(EngineContext* workspace, int menu, int variable, StdMenuVariable* out);
int engineStdParamTypeByName(EngineContext* workspace, std::string_view name);
// Sets "STDV.M<menu>.V<variable>.TYPE".
int engineSetStdMenuVarType(EngineContext* workspace, int menu, int variable, int type);

}  // namespace engine
