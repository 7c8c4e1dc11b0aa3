#pragma once
// What makes a canvas readable on the screen: a background fill per part, a
// frame or corner marks around it and a tab above it with its name and copy
// count. Every colour first passes the background contrast rule, so light
// colours stay visible on a dark screen background. These routines draw
// only on a screen surface; they set penColourLocked while they draw in
// colours of their own and clear it afterwards.
//
// The canvas layouts (sheets, the parts placed on them, the layout's part
// selection) are not kept by this edition's workspaces: no part lies on a
// current sheet, and a part is picked only as the workspace's selected part.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "pal/gdi/dc.h"

namespace engine {

class CScreenPlot;
struct EngineContext;
struct EngineView;
struct Item;
struct PartsDisplayOptions;

// The colour (0x00BBGGRR) adjusted to the screen background: unchanged on a
// light background (mean of its bytes 192 or more) and for saturated
// colours; greys and pale colours are moved towards contrast.
pal::COLORREF contrastWithBackground(pal::COLORREF colour);
// The same against a given background colour.
pal::COLORREF contrastWithBackgroundOf(pal::COLORREF colour, pal::COLORREF background);

// The colours of one part.
struct PartColours {
  pal::COLORREF frame = 0;
  pal::COLORREF sheet = 0;
  pal::COLORREF tab = 0;
};
PartColours partColours(EngineContext* workspace, int part, const PartsDisplayOptions& options);

// The part's frame box: its box through the placement, grown by 5 screen
// pixels and to at least 30 pixels each way; and its tab box: the frame's
// width, from the frame's top edge up 5.8. The sizes are screen millimetres
// times `unit` (the length of one in the placement's units). False (both
// empty) for a part that is deleted or has no items.
bool partFrameBoxes(EngineContext* workspace, int part, const Transform2D& placement, BoundingBox* frame,
                    BoundingBox* tab, float unit = 1.0f);

// A rectangle (plot millimetres) in a wide pen of `width` pixels.
void drawBoxOutline(CScreenPlot& surface, const EngineView* view, const BoundingBox& box, int width,
                    pal::COLORREF colour);
// Corner marks of legs 5.8 long (shorter in a smaller box) at the two lower
// corners, and with topToo at the upper corners too.
void drawCornerMarks(CScreenPlot& surface, const EngineView* view, const BoundingBox& box, int width,
                     pal::COLORREF colour, bool topToo);

// Fills each closed outline of the list (LINE and BEZIER items; an END item
// closes an outline, and an outline still open after the last item is
// filled too) in the colour.
void fillItemList(CScreenPlot& surface, const EngineView* view, pal::COLORREF colour, const Item* items);

// The fills, frames and tabs of every part drawn, in their order: the fills
// of the other parts, then the current part's; the frames; the tabs of the
// other parts, then the current part's; and last the selected part's fill,
// frame and tab. With fill mode 2 the clip box is filled first. A part is
// drawn when it has items, is not deleted, is in the active part set and is
// not the selected part. With skip nothing is drawn and the answer is true;
// false when an argument is missing or the view has no plot context.
bool drawCanvasPartFrames(CScreenPlot* surface, EngineContext* workspace, EngineView* view,
                          const Transform2D& placement, const BoundingBox& clipBox, const PartsDisplayOptions& options,
                          bool framesOn, bool skip);

}  // namespace engine
