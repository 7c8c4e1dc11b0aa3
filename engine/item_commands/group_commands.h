#pragma once
// Group-wise operations on the items a command selects in the view's
// section: "GROUP" moves them into a new group section, "DL", "DELete" and
// "DELETEH" with "GROUP" delete the selected groups (sub-sections) whole.
// Both keep undo records of what they change. The "GROUP" command handler
// (copy_commands.h) comes here without "ITEMREF".
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;

// By command code: "GROUP" moves the selected items of the view's section
// into a new section at the view's next item number, named by "SNAme" (made
// unique; "G" and the number's whole part without it), of class 1000 or
// 1000 plus "CLAss" modulo 1000; "DL", "DELete" and "DELETEH" delete the
// selected sub-sections; "SIDE" turns the design over and "GRAIN" gives it
// (part 0) or canvas part `part` a quarter turn (section_turns.h). Any other
// code answers "UICSYS".
void groupOperationCommand(EngineContext* workspace, EngineView* view, CommandCode command, int part);

// The number of chains the lines and curves among the items form (ends
// meeting within the tolerance); items other than lines and curves are
// not counted. order receives the positions of the items in chain order.
int countItemChains(const std::vector<const Item*>& items, float tolerance, std::vector<size_t>* order = nullptr);

}  // namespace engine
