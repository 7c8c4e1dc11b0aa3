#pragma once
// A canvas part taken out as a design workspace of its own: the canvas's
// settings and variables less those of the canvas as a whole, the part's
// geometry layer by layer (layer 0 as "S" with "D" and "U", each other layer
// with an identity as "O<k>" under the root), the layers' ids, names and
// locks, the part's time stamp, dimensions, board and grain.
namespace engine {

struct EngineContext;
struct ItemTreeNode;

// Fills target (freshly constructed, owned by the caller) with the part of
// live index k (from 1) of the canvas. Nothing for a null argument or k 0;
// the work stops at the first canvas layer without its user section.
void extractPartWorkspace(EngineContext* canvas, int liveIndex, EngineContext* target);

// Copies the groups "U0", "U1", ... of a part section (its layer's "D" as
// group 0 on the main layer, when not empty) into place, up to the first
// missing one.
void copyPartGroups(EngineContext* canvas, ItemTreeNode* partSection, ItemTreeNode* place);

}  // namespace engine
