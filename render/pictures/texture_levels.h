#pragma once
// How many texture quality levels make a difference for a scene: the levels
// above the first only change the pictures of a design side whose print is
// rasterised finer at them. The 3D view caps the texture level it sets with
// this, and the render-quality controls offer no more levels than it.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace render {

// The pixel budget of a side's print at a quality level (its larger side in
// pixels): 800, 1,100, 1,900 or 2,600 at levels 1 or less, 2, 3 and above.
std::int32_t printPixelBudget(std::int32_t level);

// The useful levels of one side's print (0 to 4): 0 without print; with a
// single covering picture of `pictureSide` pixels (its larger side) level L
// counts when the picture holds more pixels than the budget of level L - 1;
// print drawn as artwork (pictureSide 0) gains at every level, 4.
std::int32_t usefulLevelsOfSide(bool hasPrint, std::int32_t pictureSide);

// The useful levels of the scene (0 to 4): the most any side of its own
// master designs needs; designs shown as solid models do not count. Computed
// once and kept in the scene; 0 without a scene.
std::int32_t usefulTextureLevels(engine::EngineContext* workspace);

}  // namespace render
