#pragma once
// The default lighting of a 3D scene: the "3D Light source" defaults (the
// number of lights, the ambient colour and, for each of the eight light
// slots, its colour, angle and elevation) loaded into the scene's light
// table.
//
// The defaults keep a light's angle as the scene keeps its azimuth and as a
// 3D file's "LANGLE" and "L<n>ANG" hold it (degrees round from the scene's
// x axis); only the light tool's angle entries show a full turn minus it.
#include <string>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace views {

// Loads the group (the shared defaults, then the user's) and sets the
// scene's light count, ambient colour and all eight light slots from it;
// the lights beyond the count keep their values for a later increase.
// False, with the lights unchanged, when the group cannot be loaded or the
// workspace has no scene.
[[nodiscard]] bool ApplyLightDefaults(engine::EngineContext* workspace, engine::EngineView* view);

// Writes the scene's lighting into the user's defaults file (made when it
// does not exist): the light count, the ambient colour and all eight light
// slots (a slot beyond the count keeps the first light's colour and its own
// angles). False, with the defaults framework's error text, when the file
// exists and cannot be read or cannot be written, or without a scene.
[[nodiscard]] bool SaveLightDefaults(engine::EngineContext* workspace, engine::EngineView* view,
                                     std::string* error);

}  // namespace views
