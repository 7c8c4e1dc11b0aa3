// The scene settings read from engine variables and the view.
#include "fold/extents/scene_settings.h"

#include <cmath>

#include "engine/base/colour_model.h"
#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/material_colours.h"
#include "fold/model/scene3d.h"
#include "platform/status_word.h"

namespace fold {

// The position of a name is its type number, so the order is part of the data: "Other" must stay
// at index 1 to agree with kOtherHardware. The count must match the names listed, since
// readHardwareType compares against every slot and a missing name would be a null pointer.
const char* const kHardwareTypeNames[kHardwareTypeCount] = {
    "None",          "Other",          "PanelFormer",      "HPanelFormer",      "ShelfSupport",
    "ShelfSupportTabSlot", "UDisplayClip", "DoubleDisplayclip", "HDisplayclip",   "CTreeClip",
    "ScrewNut",      "PowerWingClip",  "PowerWingClipPeg", "PowerWingClipSlat", "DisplayHook",
    "PegBoardHook",  "PowerWingHook",  "ShelfSupportSlot", "ShelfSupportTab",   "Rod",
    "SupportTube",   "SupportTubeWithEnd", "HandHold",     "BendHandle",        "SingleBendHandle",
    "BoxClip"};

namespace {

using engine::EngineContext;

// The constants of the perspective amount (camera_view.cpp uses the same).
constexpr float kDistanceOffset = 0.311596f;
constexpr float kAmountOffset = 0.0969782f;
constexpr float kAmountPower = 0.587593f;
constexpr float kSmallest = 1e-5f;
// An elevation whose sine reaches this is treated as straight up or down, where the cosine is too
// small to carry the azimuth.
constexpr float kUpright = 0.99999f;
constexpr float kHalfTurn = 1.5707964f;

engine::VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

// The output is written only after a successful read, which lets callers preset a default and
// ignore the result.
bool readNumber(EngineContext* workspace, const std::string& name, float* value) {
  platform::StatusWord status;
  float v = 0.0f;
  if (engine::getNumberVariable(storeOf(workspace), status, name, v) != 1) return false;
  *value = v;
  return true;
}

// Builds the matrix that anglesOf takes apart again: -sin(e) stands at [2][1], while [0][1] and
// [1][1] hold sin(a) and cos(a), each times cos(e). Zero angles give the identity.
engine::Rotation3D relativeRotation(float a, float e) {
  const float ca = std::cos(a), sa = std::sin(a), ce = std::cos(e), se = std::sin(e);
  return {{{ca, ce * sa, se * sa}, {-sa, ce * ca, se * ca}, {0.0f, -se, ce}}};
}

void anglesOf(const engine::Rotation3D& m, float* azimuth, float* elevation) {
  // Near the vertical, cos(e) vanishes and with it the two entries the azimuth is normally read
  // from, so it comes from the first column instead, which holds cos(a) and -sin(a). This branch
  // also keeps a value rounded past 1 away from asin.
  if (std::fabs(m[2][1]) >= kUpright) {
    *elevation = m[2][1] > 0.0f ? -kHalfTurn : kHalfTurn;
    *azimuth = std::fabs(m[0][0]) + std::fabs(m[1][0]) < kSmallest ? 0.0f : std::atan2(-m[1][0], m[0][0]);
    return;
  }
  *elevation = -std::asin(m[2][1]);
  *azimuth = std::fabs(m[0][1]) + std::fabs(m[1][1]) < kSmallest ? 0.0f : std::atan2(m[0][1], m[1][1]);
}

}  // namespace

// With the camera exactly at the scene's view distance, x is 1.311596, b about 0.66545 and the
// amount about 0.5. The scene is measured anew on each call, because calcSceneViewDistance does
// not use the cached box.
void getCameraPerspective(EngineContext* workspace, const engine::Camera& camera, bool* on, float* amount) {
  const float sceneDistance = calcSceneViewDistance(workspace);
  const float x = (sceneDistance > 0.0f ? camera.distance / sceneDistance : 0.0f) + kDistanceOffset;
  // From about ten times the view distance onwards b is no longer positive. The amount is then
  // held at 0, as a negative base with a fractional exponent would give NaN.
  const float b = 1.0f / x - kAmountOffset;
  *amount = b < kSmallest ? 0.0f : std::pow(b, 1.0f / kAmountPower);
  *on = camera.perspectiveOn > 0;
}

void turnLightsWithCamera(EngineContext* workspace, engine::EngineView* view) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !view || !scene->lightsFollowCamera) return;
  const engine::Rotation3D& c = view->view3d.camera.viewFrame.rotation;
  for (int i = 0; i < scene->lightCount && i < kMaxSceneLights; ++i) {
    SceneLight& light = scene->lights[static_cast<size_t>(i)];
    engine::Rotation3D m{};
    // The relative angles are only read and the world angles only written, so repeated calls with
    // the same camera give the same lights and nothing accumulates.
    engine::composeRotations3D(c, relativeRotation(light.viewAzimuth, light.viewElevation), &m);
    anglesOf(m, &light.azimuth, &light.elevation);
  }
}

bool readHardwareCalibration(EngineContext* workspace, float* first, float* second, float* length) {
  (void)readNumber(workspace, "FOLD.HWCAL1", first);
  (void)readNumber(workspace, "FOLD.HWCAL2", second);
  // Only the length decides the answer, so on true the two calibration values may still be what
  // the caller put there.
  return readNumber(workspace, "FOLD.HWLEN", length);
}

// "Rod" gives 19; an unknown name gives kOtherHardware and still returns true, because the answer
// tells only whether the variable exists.
bool readHardwareType(EngineContext* workspace, int32_t* type) {
  platform::StatusWord status;
  *type = kOtherHardware;
  std::string name;
  const bool defined = engine::getStringVariableStd(storeOf(workspace), status, "FOLD.HWTYP$", name) == 1;
  if (defined) {
    for (int32_t k = 0; k < kHardwareTypeCount; ++k)
      if (name == kHardwareTypeNames[k]) *type = k;
  }
  if (Scene3D* scene = sceneOf(workspace)) scene->hardwareTypeFound = defined ? 1 : 0;
  return defined;
}

std::string makeBaseFrameGroup(EngineContext* workspace, int32_t n) {
  platform::StatusWord status;
  // For n = 3 the name is "FOLD.BS3."; the outer group is defined before the one inside it.
  const std::string group = "FOLD.BS" + std::to_string(n) + ".";
  (void)engine::defineVariable(storeOf(workspace), status, "FOLD.");
  (void)engine::defineVariable(storeOf(workspace), status, group);
  return group;
}

void setMaterialFromCmyk(EngineContext* workspace, const std::string& group, MaterialColours* material) {
  platform::StatusWord status;
  engine::InkPercent inks{0.0, 0.0, 0.0, 10.0};
  // An existing group without members gives four zeros, not the 10 percent black used when the
  // group itself is missing.
  if (engine::isVariableDefined(storeOf(workspace), status, group)) {
    float c = 0.0f, m = 0.0f, y = 0.0f, k = 0.0f;
    (void)readNumber(workspace, group + "CYAN", &c);
    (void)readNumber(workspace, group + "MAGNTA", &m);
    (void)readNumber(workspace, group + "YELLOW", &y);
    (void)readNumber(workspace, group + "BLACK", &k);
    inks = engine::InkPercent{c, m, y, k};
  }
  material->shininess = 0.0f;
  setMaterialColours(engine::cmykToColorref(inks), material);
  material->cyan = static_cast<float>(inks.cyan);
  material->magenta = static_cast<float>(inks.magenta);
  material->yellow = static_cast<float>(inks.yellow);
  material->black = static_cast<float>(inks.black);
}

}  // namespace fold
