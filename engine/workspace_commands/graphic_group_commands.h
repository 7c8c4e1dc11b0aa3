#pragma once
// Making and dissolving graphic groups (colour_commands.h gives the
// conventions): UNGROUP dissolves a graphic group so that its pieces can be
// edited, keeping in its class (raised by 1000) what REGROUP needs to
// rebuild it; REGROUP rebuilds it or cuts a section into groups "G1",
// "G2", ...; UNGROUPALl and UNGROUPM dissolve imported, clip and colourless
// graphic groups for good; UNGROUP SPLIT cleans hatch, detail and
// placement groups. HOLEs finds the loops and holes of a group, and without
// options rebuilds a graphic group as a compound fill: its lines traced
// into closed chains, small gaps closed, the chains nested into outer loops
// and holes, each outer loop with its holes a fill part (mode 20).
#include <cstdint>

#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;

// Which command a group is resolved for.
enum class GroupTarget { Regroup, Ungroup, Holes };
// The group the command works on: from the target section, or from the
// sections of the item references. "UIRERR" when the references lie in two
// groups, "WILNON" when none is found; null then.
ItemTreeNode* resolveTargetGroup(const CommandCall& call, GroupTarget kind);

// Splits a filled group into one section "P1", "P2", ... per connected run
// of its lines, coloured by the fill part it came from, and raises the
// group's class by 1000. "UILDAT" (nothing changed) when it holds items
// other than lines and curves.
bool splitFilledGroup(EngineContext* workspace, ItemTreeNode* group);

// Rebuilds the graphic group as a compound fill; colour 0: the group's
// own. "UISWRT" for a group placing another design, "UKFEND" when no closed
// chain is left (the group unchanged then).
bool buildCompoundFill(EngineContext* workspace, EngineView* view, ItemTreeNode* group, int16_t colour);

void regroupCommand(const CommandCall& call);
void ungroupCommand(const CommandCall& call);
// UNGROUPALl and UNGROUPM by the command's code.
void ungroupSpecialCommand(const CommandCall& call);
void holesCommand(const CommandCall& call);

void addGraphicGroupCommandHandlers(CommandHandlers& table);

}  // namespace engine
