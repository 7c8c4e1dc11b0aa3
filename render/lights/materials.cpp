/*
 * Hands the scene's lights and the materials of its surfaces to OpenGL's lighting. Both light
 * functions go through lightScene, which reads all it needs from the scene, so the camera lights
 * are put into the scene for that one call and taken out again. greyMaterialColours edits a
 * material in place and sends nothing, so it has to run before applyMaterial to have an effect on
 * the drawing.
 */
#include "render/lights/materials.h"

#include "engine/context/view.h"
#include "fold/model/scene3d.h"
#include "pal/gl/gl_state.h"

namespace render {

namespace {

constexpr float kCameraLightTurn = 0.6981316f;   // 40 degrees
constexpr float kCameraLightLift = 0.20943949f;  // 12 degrees
constexpr std::uint32_t kCameraLightColour = 0xF0F0F0;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kOutlineGrey = 0x969696;  // 150 in every channel

float channel(std::uint32_t colour, int shift) {
  return static_cast<float>((colour >> shift) & 0xFF) / 255.0f;
}

std::uint32_t grey(std::uint32_t level) {
  return level | (level << 8) | (level << 16);
}

// The mean is truncated: channels of 10, 10 and 12 give 10.
std::uint32_t greyLevel(std::uint32_t colour) {
  return ((colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF)) / 3;
}

std::uint32_t ambientFor(const fold::Scene3D& scene) {
  if (scene.wireMode >= 0 && scene.wireMode <= 2) return scene.ambientColour;
  return scene.wireMode == 4 ? kWhite : kOutlineGrey;
}

void lightScene(const fold::Scene3D& scene) {
  const std::uint32_t ambient = ambientFor(scene);
  pal::initLighting(channel(ambient, 0), channel(ambient, 8), channel(ambient, 16));
  // Limits the loop to the slots of the light array; a count of zero or less sets no light and
  // leaves just the ambient part.
  const int count = scene.lightCount < fold::kMaxSceneLights ? scene.lightCount : fold::kMaxSceneLights;
  for (int i = 0; i < count; ++i) {
    const fold::SceneLight& light = scene.lights[static_cast<size_t>(i)];
    pal::setLight(i, channel(light.colour, 0), channel(light.colour, 8), channel(light.colour, 16),
                  light.azimuth, light.elevation);
  }
}

}  // namespace

void applySceneLights(const fold::Scene3D& scene) {
  lightScene(scene);
}

void applyCameraLights(fold::Scene3D& scene, const engine::EngineView* view) {
  const engine::Camera* camera = view ? &view->view3d.camera : nullptr;
  const float azimuth = camera ? camera->azimuth : 0.0f;
  const float elevation = (camera ? camera->elevation : 0.0f) + kCameraLightLift;
  // The scene's light block for the length of one lighting.
  const auto savedLights = scene.lights;
  // The count and the ambient colour are saved with the lights because all three are overwritten.
  // Any return added before they are put back would leave the camera's lights in the scene.
  const std::int32_t savedCount = scene.lightCount;
  const std::uint32_t savedAmbient = scene.ambientColour;
  scene.lights[0] = fold::SceneLight{azimuth - kCameraLightTurn, elevation, 0.0f, 0.0f, kCameraLightColour};
  scene.lights[1] = fold::SceneLight{azimuth + kCameraLightTurn, elevation, 0.0f, 0.0f, kCameraLightColour};
  scene.lightCount = 2;
  scene.ambientColour = kWhite;
  lightScene(scene);
  scene.lights = savedLights;
  scene.lightCount = savedCount;
  scene.ambientColour = savedAmbient;
}

void applyMaterial(const fold::MaterialColours& material, float alpha) {
  // While colour material is on, OpenGL lets the current colour replace material colours, so it is
  // switched off before they are set.
  pal::enableColorMaterial(false);
  const std::uint32_t shaded = material.shadedColour;
  const std::uint32_t base = material.baseColour;
  pal::setMaterialAmbient(channel(shaded, 0), channel(shaded, 8), channel(shaded, 16), alpha);
  pal::setMaterialDiffuse(channel(base, 0), channel(base, 8), channel(base, 16), alpha);
  const std::uint32_t highlight = material.highlightColour;
  const std::uint32_t emission = material.fourthColour;
  pal::setMaterialSpecular(channel(highlight, 0), channel(highlight, 8), channel(highlight, 16), 1.0f);
  pal::setMaterialEmission(channel(emission, 0), channel(emission, 8), channel(emission, 16), 1.0f);
  // A shininess of 100 percent becomes 128, the largest exponent OpenGL accepts.
  pal::setMaterialShininess(material.shininess * 1.28f);
  pal::setColor(1.0f, 1.0f, 1.0f);
}

void greyMaterialColours(fold::MaterialColours* material) {
  const std::uint32_t base = greyLevel(material->baseColour);
  const std::uint32_t shaded = greyLevel(material->shadedColour);
  // The brighter of the two becomes white and the other keeps its ratio to it: base 100 and shaded
  // 200 give a base of 100 x 255 / 200 = 127. Being strictly greater, the divisor is at least 1
  // here.
  if (shaded > base) {
    material->shadedColour = kWhite;
    material->baseColour = grey(base * 255 / shaded);
    return;
  }
  material->baseColour = kWhite;
  // The shaded level is not above the base level here, so a base of 0 means that both are black
  // and there is no ratio to keep.
  material->shadedColour = base == 0 ? grey(0x50) : grey(shaded * 255 / base);
}

}  // namespace render
