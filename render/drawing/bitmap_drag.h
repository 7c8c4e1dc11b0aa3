#pragma once
// Bitmap drags of the 3D view: while a tool shows moving feedback (a
// rubber band, the snap mark of the pointed element, a ruler, a flat
// measure), the scene is drawn in full once, that picture of the window is
// saved, and every later paint of the same window puts the picture back
// and draws only the overlays on it, in window pixels.
//
// The scene's dragBitmapState carries the drag: 0 none; 1 wanted (the next
// paint saves the picture the window shows); 2 saved (paints of the owning
// window restore it and draw the overlays); 3 ending (the next paint ends
// the drag and draws in full). The render state's dragMode, drag picture
// and drag window go with it (render/state/render_state.h). The drawing
// driver (scene_drawing.h) decides which paint a window gets.
#include <cstdint>

#include "pal/win_types.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct Scene3D;
}  // namespace fold

namespace render {

struct RenderState;
struct WndData;

// Colours of the drag overlays (0x00BBGGRR).
inline constexpr std::uint32_t kDragMeasureColour = 0x006400;
inline constexpr std::uint32_t kDragMarkColour = 0xFF00FF;
// Half the side of a mark's square, in pixels.
inline constexpr float kDragMarkHalfSide = 3.0f;
// The device units of one window pixel that 2D overlay points are divided by.
inline constexpr float kDeviceUnitsPerPixel = 0.29f;

// A running bitmap drag: dragMode 2 from now (the clock's milliseconds).
RenderState& clear3DBitmapDrag0(RenderState& state);
// Ends a bitmap drag: the drag picture freed, no drag window; with a scene,
// its drag state 0 unless an ending (3) is pending, and the flat measure
// off.
RenderState& clearDragBitmap1(RenderState& state, engine::EngineContext* workspace);
// clearDragBitmap1, then a full redraw: the scene's state and dragMode 3.
RenderState& clearDragBitmap2(RenderState& state, engine::EngineContext* workspace);
// clearDragBitmap1; only when a drag picture existed, the full redraw of
// clearDragBitmap2.
RenderState& clearDragBitmap(RenderState& state, engine::EngineContext* workspace);
// Clears the scene's snap mark; true when there was one.
bool clearPickMarks(fold::Scene3D* scene);

// Whether a tool may ask for a bitmap drag: none asked or running, no
// close-up drawing, and nothing else under way in the scene (a mate
// preview, a manipulator shown).
bool bitmapDragMayStart(const RenderState& state, const fold::Scene3D& scene);

// The snap mark for the pointer at (x, y) (window pixels) within the
// tolerance (pixels): the nearest edge; an end when the pointer is within
// the tolerance of it (the nearer end first), else the whole edge (always
// when the snap gave an exact point). The mark belongs to the window
// state. A bitmap drag is asked for when one may start. 1 when a mark was
// set; 0 when tracking is off or nothing lies near.
int trackPointedElement(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                        WndData* window, std::int32_t x, std::int32_t y, float tolerance);

// Saves the window's picture for the bitmap drag: the window recorded in
// the render state, its shown picture read into the drag picture, the
// scene's drag state 2.
void saveBackGrdBitmapDrag(RenderState& state, engine::EngineContext* workspace, WndData& window);

// The overlay paint of a bitmap drag: the saved picture put back (nothing
// at all when there is none or its size differs from width x height), then
// the ruler (not in a close-up), the rubber band, the flat measure and the
// snap mark of this window, and the queued lines; the buffers are swapped
// on the device context.
void drawSceneDragB(RenderState& state, pal::HDC dc, engine::EngineContext* workspace, engine::EngineView* view,
                    WndData* window, std::int32_t width, std::int32_t height);

}  // namespace render
