#include "ui/views/light_defaults.h"

#include <cstdint>

#include "defaults/startup_app_groups.h"
#include "frontend/scene_view_entries.h"

namespace views {

namespace {

constexpr float kFullTurnDegrees = 360.0f;

}  // namespace

bool ApplyLightDefaults(engine::EngineContext* workspace, engine::EngineView* view) {
  int32_t count = 0;
  (void)engine::engineGetSceneLightPair(workspace, &count);
  if (count <= 0) return false;  // no scene
  defaults::CLightDefaults3D group(nullptr);
  if (group.Load(defaults::kOriginSharedThenUser, 0) != defaults::kLoadDone) return false;
  using defaults::CLightDefaults3D;
  // Every slot is written, so the count opens all eight first.
  engine::engineSetLightCount(workspace, CLightDefaults3D::kLights);
  engine::engineSetLightColour(workspace, -1, static_cast<uint32_t>(defaults::IntAt(group, CLightDefaults3D::kAmbientLight)));
  for (int n = 0; n < CLightDefaults3D::kLights; ++n) {
    const size_t row = CLightDefaults3D::kFirstLight + 3 * static_cast<size_t>(n);
    engine::engineSetLightColour(workspace, n, static_cast<uint32_t>(defaults::IntAt(group, row)) & 0xFFFFFFu);
    // The angle entry takes the tool's angle, a full turn minus the azimuth.
    engine::engineSetLightAngles(workspace, view, n, kFullTurnDegrees - defaults::FloatAt(group, row + 1),
                                 defaults::FloatAt(group, row + 2));
  }
  engine::engineSetLightCount(workspace, defaults::IntAt(group, CLightDefaults3D::kNumberLights));
  (void)engine::engineFreeSceneShadow(workspace);
  return true;
}

}  // namespace views
