/*
 * Answers the front end's questions about line types, legend rows, item types and standard menus,
 * mostly by running one engine call inside callEntry. The legend functions share one process-wide
 * legend, so engineRunLegend has to build it before the row functions read it, and the rows belong
 * to the workspace of the last build. The item-type functions edit singly linked lists; appending
 * and removing can change the head, so the caller must store the pointer they return.
 */
#include "frontend/line_type_entries.h"

#include "engine/base/engine_status.h"
#include "engine/command_params/type_params.h"
#include "engine/diemaking/line_type_legend.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/drawing/type_compare.h"
#include "engine/variables/builtin_variables.h"
#include "frontend/current_variables.h"
#include "frontend/entry_forms.h"

namespace engine {

namespace {

constexpr int kFirstUserType = 41;
constexpr int kLastUserType = 79;

VariableStore* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

}  // namespace

int engineItemBaseLineType(EngineContext* workspace, const Item* item) {
  return static_cast<int16_t>(itemBaseLineType(workspace, item));
}

int engineIsReservedType(EngineContext* workspace, int type) {
  int16_t code = static_cast<int16_t>(type);
  // Type 40 is judged by its own code, while 41 is first replaced by the base type this workspace
  // gives it; the workspace matters only for that range.
  if (type >= kFirstUserType && type <= kLastUserType) code = baseLineType(workspace, code);
  return truthValue(isReservedLineType(code));
}

int engineLineTypeAttrA(int code) { return builtinLineTypeAttr(code); }
int engineLineTypeAttrB(int code) { return builtinLineTypeAttr(code); }

int engineRunLegend(EngineContext* workspace, EngineView* view, int kind) {
  // Without a workspace the legend is not cleared, so rows of an earlier build stay readable.
  if (!workspace) return 0;
  return callEntry(kContext, workspace, view, [&] {
    LineTypeLegend& legend = getLineTypeLegend();
    clearLineTypeLegend(legend);
    buildLineTypeLegend(legend, workspace, kind != 0);
    return static_cast<int>(legend.rows.size());
  });
}

bool engineLegendRowText(EngineContext* workspace, EngineView* view, int row, std::string* text) {
  // Emptied before the lookup, so a missing row cannot leave the caller's earlier text in place.
  if (text) text->clear();
  return callEntry(kContext, workspace, view, [&] {
    const LegendRowRef found = legendRowsFrom(getLineTypeLegend(), row);
    if (!found) return false;
    if (text) *text = legendRowText(*found);
    return true;
  });
}

bool engineLegendRowLength(EngineContext* workspace, EngineView* view, int row, float* length) {
  return callEntry(kContext, workspace, view, [&] {
    const LegendRowRef found = legendRowsFrom(getLineTypeLegend(), row);
    if (!found) return false;
    // A missing workspace or a factor of zero or less falls back to 1, which avoids a division by
    // zero. With a factor of 25.4 a stored length of 50.8 comes out as 2.
    const float scale = workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
    if (length) *length = found->length / scale;
    return true;
  });
}

ItemTypeEntry* engineNewItemType() { return newItemTypeEntry(); }

ItemTypeEntry* appendItemType(ItemTypeEntry* list, ItemTypeEntry* entry) {
  if (!entry) return list;
  // An entry that still pointed into another list would otherwise bring its old followers along.
  entry->next = nullptr;
  if (!list) return entry;
  ItemTypeEntry* last = list;
  while (last->next) last = last->next;
  last->next = entry;
  return list;
}

ItemTypeEntry* findItemTypeById(ItemTypeEntry* list, int id) {
  for (ItemTypeEntry* entry = list; entry; entry = entry->next)
    if (entry->id == id) return entry;
  return nullptr;
}

ItemTypeEntry* removeItemType(ItemTypeEntry* list, int id) {
  // The link is the address of the pointer that leads to the entry, first the local head and then
  // a next field, so the head needs no special case. Removing id 5 from 5, 7, 9 sets the head
  // itself to 7.
  for (ItemTypeEntry** link = &list; *link; link = &(*link)->next) {
    if ((*link)->id != id) continue;
    ItemTypeEntry* found = *link;
    *link = found->next;
    // Cut before the free, because freeItemTypeList takes a list and must not reach the entries
    // that stay.
    found->next = nullptr;
    freeItemTypeList(&found);
    // Stops at the first match: later duplicates stay, and the loop does not step through the
    // freed entry.
    break;
  }
  return list;
}

void engineFreeItemTypeList(ItemTypeEntry** list) { freeItemTypeList(list); }

int engineStdMenuRestrictionCount(EngineContext* workspace, int menu) {
  if (!workspace) return 0;
  return callEntry(kContext, workspace, nullptr, [&] { return currentStdMenuRestrictionCount(menu); });
}

int engineStdMenuVariableInfo(EngineContext* workspace, int menu, int variable, StdMenuVariable* out) {
  if (!workspace || !out) return 0;
  return callEntry(kContext, workspace, nullptr, [&] {
    return stdMenuVariableInfo(storeOf(workspace), engineStatus().statusCode, menu, variable, *out);
  });
}

int engineStdParamTypeByName(EngineContext* workspace, std::string_view name) {
  if (!workspace) return kParamUnknown;
  return callEntry(kContext, workspace, nullptr,
                   [&] { return stdParamTypeByName(storeOf(workspace), engineStatus().statusCode, name); });
}

int engineSetStdMenuVarType(EngineContext* workspace, int menu, int variable, int type) {
  if (!workspace) return 0;
  return callEntry(kContext, workspace, nullptr, [&] { return setStdMenuVariableType(menu, variable, type); });
}

}  // namespace engine
