#pragma once
// Saving a picture of a workspace's view as a file (for a 3D workspace the
// folded scene as the view's camera sees it, drawn by the renderer). The
// entry takes the engine lock and makes the workspace and view current.
#include <cstdint>
#include <string_view>

namespace engine {

struct EngineContext;
struct EngineView;

// Writes a width x height picture of the view to the path (JPEG at the
// quality, in percent), drawn with the named plotting style ("Trevan1"
// when empty); true when a picture was made and saved.
[[nodiscard]] bool engineSaveViewPicture(EngineContext* workspace, EngineView* view, std::string_view path,
                                         std::string_view styleName, int32_t width, int32_t height,
                                         int16_t quality);

}  // namespace engine
