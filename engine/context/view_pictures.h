#pragma once
// Pictures of a workspace's views: the box of design coordinates to show is
// fitted into a picture of the given pixel size and drawn on an off-screen
// surface (engine/plot/offscreen_image.h), which is then finished into an
// image item or a file. The current-context registers are restored after
// every picture, whatever its outcome.
// A surface without a device context (a side above 32767 pixels) draws
// nothing: the calls then answer false or null with "UPLINI" ("Unable to
// access plotting device") in the engine status and never hand out an empty
// picture.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/plot/offscreen_image.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ImageItem;
struct ItemFilter;
struct SectionCursor;

// Fits the box into width x height pixels less the margin (one scale, or
// two with independentScales), updates the transform to draw it centred,
// sets the plot output kind of the finishing mode while it draws, and draws
// the section's filtered items on the surface. False when nothing was drawn.
[[nodiscard]] bool plotViewToSurface(EngineContext* workspace, EngineView* view, const SectionCursor& cursor,
                                     const ItemFilter* filter, Transform2D& transform, const BoundingBox& box,
                                     int32_t width, int32_t height, int32_t mode, int16_t jpegQuality, float margin,
                                     bool independentScales, OffscreenImageTarget& target,
                                     const OffscreenPlotRef& surface);

// Draws the section's filtered items under the transform (design to picture
// pixels) on the surface and copies the drawing into its picture; false with
// the status word set when nothing could be drawn. Declared here for the
// pictures and defined with the view plot (engine/design_plot), which stands
// above this folder.
[[nodiscard]] bool drawViewContents(EngineView* view, const SectionCursor& cursor, const ItemFilter* filter,
                                    const Transform2D& transform, const OffscreenPlotRef& surface);

// A new image of the design drawn on the background colour (0x00BBGGRR);
// null when no picture was drawn.
ImageItem* plotToImage(EngineContext* workspace, const SectionCursor& cursor, const ItemFilter* filter,
                       Transform2D& transform, const BoundingBox& box, int32_t width, int32_t height,
                       uint32_t background);

}  // namespace engine
