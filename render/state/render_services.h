#pragma once
// Small services of the renderer that the 3D view reaches directly: the
// workspace's background picture (the last item of its "BACKGRD" section)
// and the saving of the window's picture at the start of a bitmap drag.
#include <cstddef>
#include <cstdint>

namespace engine {
struct EngineContext;
struct ImageItem;
}  // namespace engine

namespace render {

struct RenderState;
struct WndData;

// The bytes of a drag picture of width x height: height x ((width + 3) / 4)
// x 12, at least the packed rows; 0 for a side that is not positive or too
// large for a picture.
std::size_t dragPictureBytes(std::int32_t width, std::int32_t height);

// Reads the window's front buffer (bottom row first, 3 bytes a pixel) into
// a new drag picture held by the render state with its size. When the
// picture cannot be allocated nothing changes.
void get3DScreenshot(RenderState& state, const WndData& window);

// The picture of the last item of the workspace's "BACKGRD" section; null
// without the section or when that item is no picture.
engine::ImageItem* getBackgroundImageItem(engine::EngineContext* workspace);
// The same picture when its pixels are there; null otherwise.
engine::ImageItem* getBackgroundImage(engine::EngineContext* workspace);
// getBackgroundImage while the scene shows its background picture.
engine::ImageItem* getShownBackgroundImage(engine::EngineContext* workspace);

}  // namespace render
