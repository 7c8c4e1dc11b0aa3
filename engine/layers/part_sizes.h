#pragma once
// The remembered size of a canvas part: a section "P<n>SIZE" of class 99
// under "S:D:PARTSIZES" holding the four lines (line type 99) of a
// rectangle. The part-box computation leaves class-99 sections out, so a
// part keeps a size of its own when its items are deleted.
#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The size section of part n; null when "S:D:PARTSIZES" or the section is
// missing.
ItemTreeNode* getPartSizeSection(EngineContext* workspace, int part);
// Stores the box as the size section of part n, replacing the one before
// (keeping its number); "PARTSIZES" is made when missing. Nothing is stored
// when "S:D" is missing or the box is empty (xmin above xmax).
void setPartSizeSection(EngineContext* workspace, int part, const BoundingBox& box);

}  // namespace engine
