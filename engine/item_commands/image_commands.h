#pragma once
// Commands that place raster images relative to design geometry.

#include <cstdint>

#include "engine/context/cursor.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct Item;
struct ItemTreeNode;

// CLIPIMAGE refs ITEMREF image: clips the image with the closed loops of the
// referenced lines, arcs and curves. The image moves into a clip group
// (class 992) holding the loops as section "CLIP" (class 991, item 1.00) and
// the image as item 2.00.
void clipImageCommand(const CommandCall& call);

// The images a reference holds: a clip group (class 992) as the section is
// searched whole; otherwise the entry of that number: an image item gives 1,
// a section every image below it. The last image met and the section holding
// it come back; 0 for anything else.
int findImageInReference(ItemTreeNode* section, int16_t number, ItemTreeNode** holder, Item** image);

// Places a copy of the image the reference holds onto the outline of the
// design (the cut lines the command's selection options leave, of the part
// ITEMREF names), or with POSition with its top-left corner at the point;
// scaled to fit keeping its proportions unless SC or POSition is given,
// mirrored with REVerse, and with CP clipped by the outline's filled loops
// (TCN: only the loop its lines touch) in a clip group "BG<n>". Under
// FITIMAGE the source image leaves its place. The result takes the target
// number in the target section, replacing what held it. False with the
// status set.
bool fitImageToOutline(const CommandCall& call, const SectionCursor& imageCursor, int16_t imageNumber,
                       const SectionCursor& targetCursor, int16_t targetNumber);

// FITIMAGE image-ref ITEMREF target: fitImageToOutline.
void fitImageCommand(const CommandCall& call);
// REPIMAGE new-image ITEMREF old-image: the new image takes the old one's
// number and place, scaled into its box about its centre.
void repImageCommand(const CommandCall& call);

}  // namespace engine
