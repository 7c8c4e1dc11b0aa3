#pragma once
// VECTORise traces an image item into closed chains of lines and arcs, each
// filed as a section "L1", "L2", ... (class 1000) of a new section "VEC" and
// a number; SMOOTH without FROm replaces runs of short lines by smoothed
// lines and arcs, in the listed item ranges or in every section of the
// view's section that holds items rather than sections.
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

void vectoriseCommand(const CommandCall& call);
void smoothItemsCommand(const CommandCall& call);

// The lines and arcs of the section and its sub-sections, simplified with
// the gap, become the section's only items (the first line's line type, pen
// and pointage, bridged as new lines are); everything else in it goes. The
// view's section and numbering are kept.
void smoothLineChains(EngineContext* workspace, float gap, ItemTreeNode* section);

void addVectoriseCommandHandlers(CommandHandlers& table);

}  // namespace engine
