#pragma once
// PANELUPD: changes print areas after the fact. Every section of class 908
// among the listed items takes the options given: text heights, texts, the
// angle, the side (WSIDE), the principal-panel marker (CP) and horizontal
// flag with the layer group and text section renamed to match, the up arrow,
// and the inward distances of the outline, measured from the panel the
// print area lies in and changed by the difference.
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The distances the print area's outline keeps from the edges of its panel:
// cut edges and other edges, from length-weighted histograms of the distance
// across from each outline item. False when the panel is not found or
// neither histogram decides.
bool measurePrintAreaOffsets(EngineContext* workspace, ItemTreeNode* designSection, ItemTreeNode* printArea,
                             float* cutDistance, float* otherDistance);

// The command handler.
void panelUpdateCommand(const CommandCall& call);

}  // namespace engine
