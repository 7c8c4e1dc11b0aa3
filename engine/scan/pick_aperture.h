#pragma once
// The pick aperture of the views: how far from a point, in screen units,
// an item is still taken by a pick. Design units are the aperture over the
// scale of the view's transform.
namespace engine {

inline constexpr float kDefaultPickAperture = 0.25f;

// The setting, shared by every view; the front end may change it.
float& pickApertureSetting();

}  // namespace engine
