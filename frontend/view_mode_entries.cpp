/*
 * Reads and changes the display modes of a workspace's 3D scene: texture level, rotation box,
 * graphics and thickness, dimension style and shelves mode. Each entry wraps its work in a lambda
 * that callSceneEntry runs with the scene. Entries that pass a view, and those that enter or leave
 * shelves mode, use kContext; the rest use kLocked. Some lambdas work on the scene's fields
 * directly, while others hand the workspace on to the render or fold code.
 */
#include "frontend/view_mode_entries.h"

#include "engine/context/workspace.h"
#include "fold/model/scene_lists.h"
#include "fold/shelves/shelf_modes.h"
#include "frontend/entry_forms.h"
#include "frontend/scene_entry_support.h"
#include "frontend/scene_view_entries.h"
#include "render/drawing/render_services.h"
#include "render/pictures/side_pictures.h"
#include "render/pictures/texture_levels.h"
#include "render/release/display_data_release.h"
#include "render/state/render_state.h"

namespace engine {

using fold::Scene3D;

int32_t engineUsefulTextureLevel(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, 0,
                        [&](Scene3D*) { return render::usefulTextureLevels(workspace); });
}

int32_t engineGetTextureLevel(EngineContext* workspace) {
  // The braces widen the stored value to the entry's return type and would not compile if the
  // field were ever wider than 32 bits.
  return callSceneEntry(kLocked, workspace, nullptr, 0, [](Scene3D* scene) { return int32_t{scene->textureQuality}; });
}

int32_t engineSetTextureLevel(EngineContext* workspace, EngineView* view, int32_t level) {
  return callSceneEntry(kContext, workspace, view, 0, [&](Scene3D*) {
    return static_cast<int32_t>(render::setTextureQuality(*render::getRenderState(), workspace, view, level));
  });
}

int32_t engineGetRotateBoundingBox(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, 0,
                        [](Scene3D* scene) { return int32_t{scene->rotateBoundingBox}; });
}

void engineSetRotateBoundingBox(EngineContext* workspace, int32_t on) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [&](Scene3D* scene) {
    // Any nonzero value is stored as 1, so the getter gives back 1 after a call with 5.
    scene->rotateBoundingBox = static_cast<int16_t>(on != 0 ? 1 : 0);
    return 0;
  });
}

bool engineGetGraphicsAndThickness(EngineContext* workspace, int32_t* graphics, int32_t* thickness) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [&](Scene3D* scene) {
    // Either output may be null when the caller wants only the other. Graphics comes back as 0 or
    // 1, thickness as it is stored.
    if (graphics) *graphics = scene->graphicsMode != 0 ? 1 : 0;
    if (thickness) *thickness = scene->thickMode;
    return true;
  });
}

void engineSetGraphicsAndThickness(EngineContext* workspace, EngineView* view, int32_t graphics,
                                   int32_t thickness) {
  const bool changed = callSceneEntry(kContext, workspace, view, false, [&](Scene3D* scene) {
    const auto on = static_cast<int16_t>(graphics != 0 ? 1 : 0);
    const auto thick = static_cast<int16_t>(thickness);
    // Compared before the fields are overwritten, and in the form they are stored in: graphics as
    // 0 or 1, thickness cut to 16 bits. Going from graphics 1 to 7 is therefore no change.
    const bool differs = (scene->graphicsMode != 0 ? 1 : 0) != on || scene->thickMode != thick;
    scene->graphicsMode = on;
    scene->thickMode = thick;
    // Display data is marked invalid and freed only on a real change, so setting the same modes
    // again keeps it.
    if (differs) scene->displayDataValid = false;
    if (differs) render::freeSceneDisplayData(*render::getRenderState(), *scene);
    return differs;
  });
  // Runs once the scene call has returned, and only when that call reported a difference.
  if (changed) engineClearDragBitmap(workspace);
}

bool engineGetDimensionStyle(EngineContext* workspace, fold::DimensionStyle3D* style) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [&](Scene3D* scene) {
    if (style) *style = scene->dimensionStyle;
    return true;
  });
}

void engineSetDimensionStyle(EngineContext* workspace, const fold::DimensionStyle3D& style) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [&](Scene3D* scene) {
    // Replaces the whole style, so a caller changing one field should read the present style first
    // and pass it back altered.
    scene->dimensionStyle = style;
    return 0;
  });
}

void engineConvertDimensionUnits(EngineContext* workspace) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [](Scene3D* scene) {
    // Converts no numbers itself: it zeroes cachedState along the whole linked list. An empty list
    // is left as it is.
    for (fold::Dimension3D* d = scene->dimensions; d; d = d->next) d->cachedState = 0;
    return 0;
  });
}

bool engineSetupShelves(EngineContext* workspace, EngineView* view, int32_t decimals, char format, float length,
                        float width, float height) {
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D*) {
    // The format goes before the decimals here, the reverse of this entry's own order, and the
    // decimals are cut to 16 bits.
    return fold::restoreShelfDisplay(workspace, format, static_cast<int16_t>(decimals), length, width, height);
  });
}

bool engineHasShelves(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, false,
                        [&](Scene3D*) { return fold::hasDisplayParts(workspace); });
}

bool engineShelvesModeOn(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [&](Scene3D*) { return fold::isDisplayMode(workspace); });
}

int32_t engineEnterShelvesMode(EngineContext* workspace) {
  return callSceneEntry(kContext, workspace, nullptr, 0, [&](Scene3D*) { return fold::enterDisplayMode(workspace); });
}

// Turns the bool from toggleToShelfMode into 1 or 0, whereas engineEnterShelvesMode passes on the
// result of enterDisplayMode.
int32_t engineLeaveShelvesMode(EngineContext* workspace) {
  return callSceneEntry(kContext, workspace, nullptr, 0,
                        [&](Scene3D*) { return fold::toggleToShelfMode(workspace) ? 1 : 0; });
}

}  // namespace engine
