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
// The box of part n's size section; without one the empty box (1e10,
// -1e10, 1e10, -1e10).
void getPartSizeBox(EngineContext* workspace, int part, BoundingBox* box);
// Stores the box as the size section of part n, replacing the one before
// (keeping its number; a new one is numbered n x 0.10, or 0.10 past the
// container's last entry when that is taken); "PARTSIZES" is made when
// missing, 0.10 past the last entry of "S:D". Nothing is stored when "S:D"
// is missing or the box is empty (xmin above xmax). The forms kept for undo
// are in engine/layouts/size_records.
void setPartSizeSection(EngineContext* workspace, int part, const BoundingBox& box);
// Takes part n's size section out and frees it. Whether there was one.
bool deletePartSizeSection(EngineContext* workspace, int part);

// The union of the boxes of the section's direct entries (numbers up to
// 300.00), leaving out the size sections (named sections of class 99).
void getSectionContentBox(ItemTreeNode* section, BoundingBox* box);

// The extents of the canvas by layer: every layer (":S" for 0, ":O<k>")
// counts in `all` unless its class is 11, its class is 98 (the parts
// container) and withContainer is not set, or it holds an in-place
// replacement ("INPLACEREP" at any depth, layers 1 and up); layers of class
// 2 or less count in `main` too. Layer 0's box is that of "S:U" and "S:D";
// of "S:U" alone when part a (above 0) is being placed on a canvas with
// parts and has a size section of its own.
void getCanvasExtents(EngineContext* workspace, int part, bool withContainer, BoundingBox* all,
                      BoundingBox* main);

// Writes the design dimensions "STDR.P<n>.L", "W", "D" of part n (n of 0 or
// less: the workspace's own "L", "W", "D"): each value above 0 is set, and a
// value of 0 or less only over a variable that exists.
void setPartDimensions(EngineContext* workspace, int part, float length, float width, float depth);

}  // namespace engine
