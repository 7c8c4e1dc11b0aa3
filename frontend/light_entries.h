#pragma once
// The light tool's entries: the brightness of the scene's lights, picking,
// dragging, adding and deleting lights by their handles in a view, the
// handles' display switch and the drop of the shadow image after the lights
// changed. The light table itself (angles, colours, count) is read and set
// through the entries of frontend/scene_view_entries.h.
//
// Positions are window pixels of the view; a workspace without a 3D scene
// answers as for no light.
#include <cstdint>

namespace engine {

struct EngineContext;
struct EngineView;

// The index of the current light; the light count through the out-parameter.
int32_t engineGetCurrentLight(EngineContext* workspace, int32_t* count);
// The brightness in percent (the brightest byte of the lights x 100 / 255);
// the present colours become the base of the next brightness change.
int32_t engineGetLightBrightness(EngineContext* workspace);
// Every light's colour becomes its base colour scaled to the brightness.
void engineSetLightBrightness(EngineContext* workspace, float brightness);
// The light whose handle is nearest the position within the tolerance (or
// within 30 times its size); it becomes current. -1 when none.
int32_t enginePickLight(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, float tolerance);
// Turns the light so that its handle lies under the position; the shadow is
// dropped.
void engineDragLight(EngineContext* workspace, EngineView* view, int32_t light, int32_t x, int32_t y);
// A copy of the current light under the position becomes the current light:
// 1; 0 with eight lights.
int32_t engineAddLight(EngineContext* workspace, EngineView* view, int32_t x, int32_t y);
// Removes the light: 1; 0 while it is the only one.
int32_t engineDeleteLight(EngineContext* workspace, int32_t light);
// Switches the drawing of the light handles.
void engineShowLights(EngineContext* workspace, int32_t on);
int32_t engineLightsShown(EngineContext* workspace);
// Frees the scene's shadow image; whether there was one.
bool engineDropSceneShadow(EngineContext* workspace);

}  // namespace engine
