#pragma once
// Group-wise operations on the items a command selects in the view's
// section: "GROUP" moves them into a new group section, "DL", "DELete" and
// "DELETEH" with "GROUP" delete the selected groups (sub-sections) whole.
// Both keep undo records of what they change. The "GROUP" command handler
// (copy_commands.h) reaches them through the selection driver without
// "ITEMREF".
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;

struct EngineGlobals;

// The bodies the selection driver (selection_driver.h) runs. "GROUP" moves
// the selected items of the view's section into a new section at the view's
// next item number, named by "SNAme" (made unique, "USNDEF" when it cannot
// be), of class 1000 or 1000 plus "CLAss" modulo 1000; one selected section
// is the group itself, renamed only when the new name ends in a character up
// to "9".
void moveIntoGroup(EngineGlobals& g, EngineContext* workspace, EngineView* view);
// "DL", "DELete" and "DELETEH" with "GROUP": the selected sub-sections go.
void deleteGroups(EngineGlobals& g, EngineContext* workspace, EngineView* view);

// The number of chains the lines and curves among the items form (ends
// meeting within the tolerance); items other than lines and curves are
// not counted. order receives the positions of the items in chain order.
int countItemChains(const std::vector<const Item*>& items, float tolerance, std::vector<size_t>* order = nullptr);

}  // namespace engine
