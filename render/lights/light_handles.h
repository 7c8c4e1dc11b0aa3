#pragma once
// The light handles of the folded view and the operations on the scene's
// light list that the light tool reaches through the front end.
//
// Every light has a handle on a sphere of radius R about the view centre:
// R is half the smaller visible extent at the camera distance, and the
// sphere's square (-R..R) is scaled into the window so that it fills the
// smaller of 83% of the window's height and 80% of its width, centred.
// A light of shown azimuth A and elevation e (degrees) has its handle in
// the world direction (sin A cos e, -cos A cos e, sin e) x R, turned into
// the view and, with perspective, scaled by distance / (distance + depth).
//
// The scene stores a light's azimuth as a full turn minus the azimuth shown
// (radians); colours are packed 0x00BBGGRR. Nothing here allocates.
#include <cstdint>

namespace engine {
struct Camera;
}  // namespace engine

namespace fold {
struct Scene3D;
}  // namespace fold

namespace render {

// Frees the scene's shadow image so that the next drawing makes it again
// for the present lights; answers whether there was one.
bool dropSceneShadow(fold::Scene3D* scene);

struct LightHandleLayout {
  float radius = 0.0f;   // of the handle sphere, world units
  float scale = 0.0f;    // window pixels per world unit
  float centreX = 0.0f;  // window position of the sphere's centre
  float centreY = 0.0f;
};

// The layout for the camera's viewport; a perspective camera closer than 1
// to its target has a sphere of radius 0.
LightHandleLayout layoutLightHandles(const engine::Camera& camera);

// The window position of the handle of a light at the shown azimuth and the
// elevation (degrees) and its size factor R / (2R + depth) (0 without a
// sphere).
void lightHandlePoint(const engine::Camera& camera, const LightHandleLayout& layout, float azimuthDegrees,
                      float elevationDegrees, float* x, float* y, float* size);

// The light whose handle lies nearest to the window position among those
// closer than the tolerance or than 30 times their size factor; it becomes
// the current light. -1, the current light kept, when none does.
int32_t pickLight(fold::Scene3D* scene, const engine::Camera& camera, float x, float y, float tolerance);

// The stored azimuth and the elevation (radians) that bring the handle of
// the light under the window position: five passes over a grid of angles
// around a start (the camera's azimuth minus a full turn and elevation 0 in
// view mode, else the light's own angles), each scored by its handle's
// distance to the position plus 0.05 times its turn from the start; the
// grid narrows to 0.3 of its steps about the winner after each pass. The
// elevation stays within -pi/2..pi/2; the azimuth is brought into 0..2pi.
void searchLightAngles(const fold::Scene3D& scene, const engine::Camera& camera, float x, float y,
                       int32_t light, bool viewMode, float* azimuthOut, float* elevationOut);

// Turns the light so that its handle lies under the position; the shadow
// image is freed.
void dragLightTo(fold::Scene3D* scene, const engine::Camera& camera, int32_t light, float x, float y);

// A copy of the current light placed under the position becomes the new
// current light, the shadow image is freed: 1; 0 with eight lights.
int32_t addLight(fold::Scene3D* scene, const engine::Camera& camera, float x, float y);

// Removes the light, moving the later ones down (the current light moves
// down with them, or to the new last light); the shadow image is freed: 1;
// 0 while only one light is left or for a light that does not exist.
int32_t deleteLight(fold::Scene3D* scene, int32_t light);

// The largest red, green or blue byte of the scene's lights (0 without).
uint32_t brightestLightComponent(const fold::Scene3D& scene);

// Keeps every light's colour as its base colour; answers the brightness in
// percent (the brightest byte x 100 / 255, truncated).
int32_t saveLightBaseColours(fold::Scene3D* scene);

// Every light's colour becomes its base colour scaled by percent / the
// base brightness, each byte truncated and kept at most 255. Black base
// colours (brightness 0) become the grey of the percent.
void setLightBrightness(fold::Scene3D* scene, float percent);

}  // namespace render
