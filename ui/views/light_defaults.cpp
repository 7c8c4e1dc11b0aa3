/*
 * Copies a scene's lighting between the engine's light table and the defaults tree, one function
 * for each direction. Both ask for the light count first and give up when the scene has none. A
 * light slot is three neighbouring rows (colour, angle, elevation), found by arithmetic from the
 * first light's row. Both directions open all eight slots before they touch the angles and set the
 * wanted count afterwards. Loading fills a local group before it changes the scene; saving edits a
 * group inside a whole defaults set and then writes that set.
 */
#include "ui/views/light_defaults.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "defaults/defaults_services.h"
#include "defaults/defaults_tree.h"
#include "defaults/startup_app_groups.h"
#include "frontend/scene_view_entries.h"
#include "platform/strings.h"

namespace views {

namespace {

// Subtracting from this undoes itself: an engine angle of 90 is stored as 360 - 90 = 270, and
// loading gives 360 - 270 = 90 again.
constexpr float kFullTurnDegrees = 360.0f;

std::string utf8(const defaults::WText& text) {
  return platform::wstringToUtf8(text);
}

std::string defaultsError() {
  return utf8(defaults::lastDefaultsErrorText());
}

// Null for a row past the end and also for a child that is not a number, so the two setters below
// skip such a row silently.
defaults::CNumDefault* numberRow(defaults::CDefaultContainer& group, size_t row) {
  return row < group.children.size() ? dynamic_cast<defaults::CNumDefault*>(group.children[row].get())
                                     : nullptr;
}

void setIntRow(defaults::CDefaultContainer& group, size_t row, uint32_t value) {
  if (defaults::CNumDefault* number = numberRow(group, row)) number->valueWord = value;
}

void setFloatRow(defaults::CDefaultContainer& group, size_t row, float value) {
  if (defaults::CNumDefault* number = numberRow(group, row)) number->SetFloat(value);
}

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
  engine::engineSetLightColour(
      workspace, -1, static_cast<uint32_t>(defaults::IntAt(group, CLightDefaults3D::kAmbientLight)));
  for (int n = 0; n < CLightDefaults3D::kLights; ++n) {
    // For n = 2 the colour is at kFirstLight + 6, the angle at + 7 and the elevation at + 8;
    // SaveLightDefaults uses the same layout.
    const size_t row = CLightDefaults3D::kFirstLight + 3 * static_cast<size_t>(n);
    engine::engineSetLightColour(workspace, n,
                                 static_cast<uint32_t>(defaults::IntAt(group, row)) & 0xFFFFFFu);
    // The angle entry takes the tool's angle, a full turn minus the azimuth.
    engine::engineSetLightAngles(workspace, view, n, kFullTurnDegrees - defaults::FloatAt(group, row + 1),
                                 defaults::FloatAt(group, row + 2));
  }
  // Must follow the loop, which needs all eight slots open. With a stored count of 3, slots 3 to 7
  // have been filled but lie beyond the count.
  engine::engineSetLightCount(workspace, defaults::IntAt(group, CLightDefaults3D::kNumberLights));
  (void)engine::engineFreeSceneShadow(workspace);
  return true;
}

bool SaveLightDefaults(engine::EngineContext* workspace, engine::EngineView* view, std::string* error) {
  using defaults::CLightDefaults3D;
  int32_t count = 0;
  (void)engine::engineGetSceneLightPair(workspace, &count);
  if (count <= 0) return false;  // no scene
  defaults::CTrevalnixUserDefaults set;
  defaults::WText path;
  try {
    if (defaults::resolveContainerFile(set, path, defaults::kOriginUser) != defaults::kLoadDone) {
      if (error) *error = defaultsError();
      return false;
    }
  } catch (const defaults::CDefaultsException& e) {
    if (error) *error = utf8(e.GetMessage());
    return false;
  }
  std::error_code missing;
  // A file that does not exist yet is no error, and the load is skipped. An existing one is read
  // first because the whole set, not just the lighting, is written back below.
  if (std::filesystem::exists(std::filesystem::path(utf8(path)), missing) &&
      set.Load(defaults::kOriginUser, 1) != defaults::kLoadDone) {
    if (error) *error = defaultsError();
    return false;
  }
  CLightDefaults3D probe(nullptr);
  // The probe only supplies the class to look for. The group found belongs to the set, so changing
  // its rows changes what the set saves.
  auto* group = dynamic_cast<CLightDefaults3D*>(defaults::FindNodeOfSameClass(set, probe));
  if (group == nullptr) {
    if (error) *error = defaultsError();
    return false;
  }
  setIntRow(*group, CLightDefaults3D::kNumberLights, static_cast<uint32_t>(count));
  setIntRow(*group, CLightDefaults3D::kAmbientLight, engine::engineGetLightColour(workspace, -1));
  // The colours first: a slot beyond the count answers the first light's.
  uint32_t colours[CLightDefaults3D::kLights] = {};
  for (int n = 0; n < CLightDefaults3D::kLights; ++n) colours[n] = engine::engineGetLightColour(workspace, n);
  // The angles of every slot are read with all eight open, then the count
  // goes back (the current light lies below it).
  engine::engineSetLightCount(workspace, CLightDefaults3D::kLights);
  for (int n = 0; n < CLightDefaults3D::kLights; ++n) {
    const size_t row = CLightDefaults3D::kFirstLight + 3 * static_cast<size_t>(n);
    float angle = 0.0f, elevation = 0.0f;
    (void)engine::engineGetLightAngles(workspace, view, n, &angle, &elevation);
    setIntRow(*group, row, colours[n]);
    setFloatRow(*group, row + 1, kFullTurnDegrees - angle);
    setFloatRow(*group, row + 2, elevation);
  }
  // Restored before the file is written, so a failed save still leaves the scene with its own
  // count.
  engine::engineSetLightCount(workspace, count);
  group->SetInUse();
  group->UpdateParentInUse();
  group->SetChanged(true);
  if (set.SaveWithVersion(path, defaults::kOriginUser, false) != defaults::kLoadDone) {
    if (error) *error = defaultsError();
    return false;
  }
  return true;
}

}  // namespace views
