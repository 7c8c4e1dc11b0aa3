/*
 * Carries view settings between a workspace's named variables and its scene and camera, and works
 * out where overlays such as the light gizmo and the scene axes fall in the picture. Variables
 * start with FOLD. when the scene's own workspace is read and with FOLDA. when another one is.
 * Reading a camera resets it, fills in what the variables give, rebuilds eye and matrix and then
 * reads the lights. For the gizmo, setLightGizmoScale stores radius, scale and centre in the
 * scene, and projectLightDirection relies on them, so it has to run first for the same view.
 */
#include "view3d/camera/workspace_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/model/scene3d.h"
#include "view3d/camera/camera_fitting.h"

namespace render {
namespace {

constexpr float kRadiansPerDegree = 0.01745329f;
// In radians, about 23 to 47 degrees; a field of view read from a variable is clamped to this
// range.
constexpr float kNarrowestFieldOfView = 0.4f;
constexpr float kWidestFieldOfView = 0.82f;
// A stored field of view is taken only strictly between 0 and this (degrees).
constexpr float kWidestFieldOfViewDegrees = 170.0f;
// Projected axes: at most this long is not drawn, longer than the second
// is clipped to the picture.
constexpr float kShortestAxis = 50.0f;
constexpr float kClippedAxis = 150.0f;
using engine::kPointTolerance;
constexpr int32_t kUnsetPictureSide = 100;

// The variable's value, or false (and no engine status left) when it does
// not exist.
bool readVariable(engine::EngineContext* workspace, const std::string& name, float* value) {
  // The status is local and dropped with the call, so looking for an optional variable leaves no
  // error behind. On failure the caller's value is untouched.
  platform::StatusWord status;
  float v = 0.0f;
  if (engine::getNumberVariable(&workspace->variables.store, status, name, v) == 1) {
    *value = v;
    return true;
  }
  return false;
}

// A missing variable and a stored 0 look alike here; where the difference matters, readVariable is
// called directly.
float variableOrZero(engine::EngineContext* workspace, const std::string& name) {
  float v = 0.0f;
  return readVariable(workspace, name, &v) ? v : 0.0f;
}

// Puts n into the format and the prefix in front: "FOLD.", "L%dANG" and 2 give "FOLD.L2ANG".
std::string numbered(const char* prefix, const char* format, int n) {
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  return std::string(prefix) + name;
}

const char* prefixFor(engine::EngineContext* source, engine::EngineContext* sceneWorkspace) {
  return source == sceneWorkspace ? "FOLD." : "FOLDA.";
}

// Goes through a signed integer because converting a negative float straight to an unsigned type
// is undefined in C++. A stored -1 becomes 0xFFFFFFFF.
uint32_t colourOf(float value) { return static_cast<uint32_t>(static_cast<int32_t>(value)); }

// Clips the segment to the rectangle 0..w x 0..h (Liang-Barsky); false when
// nothing of it lies inside.
bool clipToPicture(std::array<float, 4>* s, float w, float h) {
  const float x0 = (*s)[0], y0 = (*s)[1], dx = (*s)[2] - x0, dy = (*s)[3] - y0;
  float t0 = 0.0f, t1 = 1.0f;
  // For the sides x = 0, x = w, y = 0 and y = h in turn, p is the movement towards the side over
  // the whole segment and q the room left at its start. The segment meets the side at t = q / p.
  const float p[4] = {-dx, dx, -dy, dy};
  const float q[4] = {x0, w - x0, y0, h - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: it is either wholly outside or not limited by it, and the division
    // below must be avoided.
    if (p[i] == 0.0f) {
      if (q[i] < 0.0f) return false;
      continue;
    }
    const float t = q[i] / p[i];
    // A negative p enters the picture and raises the start, a positive one leaves it and lowers
    // the end. From (-50, 50) to (150, 50) in a 100 x 100 picture, t0 = 50 / 200 = 0.25 and t1 =
    // 150 / 200 = 0.75, which gives (0, 50) to (100, 50).
    if (p[i] < 0.0f) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  *s = {x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy};
  return true;
}

// Whether the point lies on the segment, farther than the tolerance from
// both of its ends.
bool insideSegment(float x, float y, const std::array<float, 4>& s) {
  const float dx = s[2] - s[0], dy = s[3] - s[1];
  const float length = std::hypot(dx, dy);
  if (length <= kPointTolerance) return false;
  // The cross product divided by the length is the point's distance from the line through the
  // segment; the check above keeps the length from being 0.
  const float cross = std::fabs((x - s[0]) * dy - (y - s[1]) * dx) / length;
  if (cross > kPointTolerance) return false;
  return std::hypot(x - s[0], y - s[1]) > kPointTolerance && std::hypot(x - s[2], y - s[3]) > kPointTolerance;
}

}  // namespace

void readFoldLights(engine::EngineContext* source, engine::EngineContext* sceneWorkspace) {
  fold::Scene3D* scene = sceneWorkspace ? fold::sceneOf(sceneWorkspace) : nullptr;
  if (!source || !scene) return;
  const char* p = prefixFor(source, sceneWorkspace);
  const std::string prefix(p);
  fold::SceneLight& first = scene->lights[0];
  // The first light's direction is set before the count is looked at, so it changes even when
  // NLIGHT is missing; a missing angle becomes 0.
  first.azimuth = variableOrZero(source, prefix + "LANGLE") * kRadiansPerDegree;
  first.elevation = variableOrZero(source, prefix + "LELEV") * kRadiansPerDegree;
  float count = 0.0f;
  // Without a count of at least 1, the light count, the colours and the further lights stay as
  // they were.
  if (!readVariable(source, prefix + "NLIGHT", &count) || count < 1.0f) return;
  // The cap is applied while the count is still a float, so a huge value is cut down before the
  // conversion. Fractions are dropped: 2.7 means two lights.
  scene->lightCount = static_cast<int32_t>(std::min(count, static_cast<float>(fold::kMaxSceneLights)));
  first.colour = colourOf(variableOrZero(source, prefix + "L1COL"));
  for (int n = 2; n <= scene->lightCount; ++n) {
    // Variable names count lights from 1, the array from 0.
    fold::SceneLight& light = scene->lights[static_cast<size_t>(n - 1)];
    light.azimuth = variableOrZero(source, numbered(p, "L%dANG", n)) * kRadiansPerDegree;
    light.elevation = variableOrZero(source, numbered(p, "L%dELE", n)) * kRadiansPerDegree;
    light.colour = colourOf(variableOrZero(source, numbered(p, "L%dCOL", n)));
  }
}

bool readFoldCamera(engine::EngineContext* source, engine::EngineContext* sceneWorkspace, engine::Camera* camera) {
  // Comes before the checks, so a false answer leaves the camera in its reset state.
  engine::resetCamera(camera);
  float azimuth = 0.0f;
  // VANGLE decides whether a view is stored at all. Without it neither scene nor lights are
  // touched.
  if (!source || !readVariable(source, std::string(prefixFor(source, sceneWorkspace)) + "VANGLE", &azimuth))
    return false;
  const std::string prefix(prefixFor(source, sceneWorkspace));
  const bool own = source == sceneWorkspace;
  fold::Scene3D* scene = sceneWorkspace ? fold::sceneOf(sceneWorkspace) : nullptr;
  camera->azimuth = azimuth * kRadiansPerDegree;
  camera->elevation = variableOrZero(source, prefix + "VELEV") * kRadiansPerDegree;
  float distance = 0.0f;
  // Whether PDIST exists is kept apart from its value, because a stored 0 has a meaning of its own
  // for the perspective below.
  const bool hasDistance = readVariable(source, prefix + "PDIST", &distance);
  camera->distance = hasDistance ? distance : 0.0f;
  camera->zoomBaseDistance = 0.0f;
  float value = 0.0f;
  // A switch read from a variable: its value truncated toward zero.
  const auto readSwitch = [&](const std::string& name, int16_t* to) {
    // A missing variable leaves the switch at its current value.
    if (to && readVariable(source, name, &value)) *to = static_cast<int16_t>(value);
  };
  if (scene) {
    readSwitch(prefix + "THICK", &scene->thickMode);
    readSwitch(prefix + "GRAPH", &scene->graphicsMode);
    // Mode 2 is not kept; it is changed to 1 even when it was already in the scene and GRAPH is
    // missing.
    if (scene->graphicsMode == 2) scene->graphicsMode = 1;
    readSwitch(prefix + "WIRE", &scene->wireMode);
    readSwitch(prefix + "CPINK", &scene->cpinkMode);
    readSwitch(prefix + "DIMVIS", &scene->dimensionsVisible);
    readSwitch(prefix + "BACKGD", &scene->backgroundOn);
    // Both prefixes take the SHINV switch from the workspace's own name.
    scene->showInvisible = readVariable(source, "FOLD.SHINV", &value) ? static_cast<int16_t>(value) : 1;
  }
  if (readVariable(source, prefix + "ROLL", &value)) camera->roll = value * kRadiansPerDegree;
  // Values outside the open range are ignored and leave the reset camera's angle, while those
  // inside are clamped: 10 degrees (0.17 radians) becomes 0.4 and 60 degrees (1.05) becomes 0.82.
  if (readVariable(source, prefix + "FOVIEW", &value) && value > 0.0f && value < kWidestFieldOfViewDegrees) {
    camera->fieldOfView = std::clamp(value * kRadiansPerDegree, kNarrowestFieldOfView, kWidestFieldOfView);
    camera->baseFieldOfView = camera->fieldOfView;
  }
  // PERSP has priority. Without it, a distance stored as 0 turns perspective off, while a missing
  // distance leaves the reset camera's setting.
  if (readVariable(source, prefix + "PERSP", &value)) camera->perspectiveOn = static_cast<int16_t>(value);
  else if (hasDistance && distance == 0.0f) camera->perspectiveOn = 0;
  if (scene) readSwitch(prefix + "SMATES", &scene->showMates);
  readSwitch(prefix + "TRANSP", &camera->transparencyMode);
  if (readVariable(source, prefix + "BCOLOR", &value)) camera->backgroundColour = colourOf(value);
  if (scene) readSwitch(prefix + "ALTEDG", &scene->altEdges);
  // These settings are read just from the scene's own workspace; with another source the scene
  // keeps its values.
  if (own && scene) {
    readSwitch("FOLD.BBOX", &scene->boundingBoxOn);
    readSwitch("FOLD.BGMODE", &scene->backgroundMode);
    readSwitch("FOLD.SHADOW", &scene->shadowOn);
    readSwitch("FOLD.AXES", &scene->axesOn);
    readSwitch("FOLD.SMEDGE", &scene->smoothEdges);
    readSwitch("FOLD.FILTER", &scene->filterMode);
    if (readVariable(source, "FOLD.SHADWI", &value)) scene->shadowIntensity = value;
    if (readVariable(source, "FOLD.SHADWS", &value)) scene->shadowSize = value;
  }
  // The eye stored beside the target (VPTX..) does not place the view: it
  // follows from the target, the distance and the angles.
  if (own && readVariable(source, "FOLD.VCENX", &value))
    camera->target = {value, variableOrZero(source, "FOLD.VCENY"), variableOrZero(source, "FOLD.VCENZ")};
  if (scene) {
    scene->viewSettingsRead = 1;
    // Set together with the mode just read, so that the two agree after a read.
    scene->appliedWireMode = scene->wireMode;
  }
  // The eye follows from target, distance and angles, so it is worked out once they are all set,
  // and before the matrix.
  engine::updateCameraEye(camera);
  engine::updateCameraMatrix(camera);
  readFoldLights(source, sceneWorkspace);
  return true;
}

bool copyFoldViewVariables(engine::EngineContext* source, engine::EngineContext* destination) {
  platform::StatusWord status;
  static constexpr std::array<const char*, 29> kNames = {
      "ALTEDG", "CPINK", "DIMVIS", "EXTCR", "FIXGAP", "FOVIEW", "GRAPH",  "IGNCON", "LANGLE", "LELEV",
      "L1COL",  "L2ANG", "L2COL",  "L2ELE", "L3ANG",  "L3COL",  "L3ELE",  "L4COL",  "L4ELE",  "NLIGHT",
      "PDIST",  "PERSP", "ROLL",   "SMATES", "THICK", "TRANSP", "VANGLE", "VELEV",  "WIRE"};
  if (!source || !destination) return false;
  engine::VariableWorkspace* to = &destination->variables.store;
  for (const char* name : kNames) {
    const std::string full = std::string("FOLDA.") + name;
    float value = 0.0f;
    // A name the source lacks is skipped, and the destination keeps whatever it has under it.
    if (!readVariable(source, full, &value)) continue;
    // The group "FOLDA." is defined before its first member, and not at all when the source has
    // nothing to copy. A failure here or below ends the copy, with the variables already set left
    // in place.
    if (!engine::isVariableDefined(to, status, "FOLDA.") && engine::defineVariable(to, status, "FOLDA.") != 1)
      return false;
    if (!engine::isVariableDefined(to, status, full) && engine::defineVariable(to, status, full) != 1)
      return false;
    if (engine::setNumberVariable(to, status, full, value) != 1) return false;
  }
  return true;
}

void resetCameraView(engine::EngineView* view) {
  if (!view) return;
  engine::Camera& camera = view->view3d.camera;
  // Roll and field of view go back to their defaults, while azimuth, elevation, target and
  // distance are kept. The eye is then worked out again.
  camera.roll = 0.0f;
  camera.fieldOfView = engine::kDefaultCameraAngle;
  camera.baseFieldOfView = engine::kDefaultCameraAngle;
  engine::updateCameraEye(&camera);
}

void frameRotationRows(const engine::Frame3D& frame, engine::Point3D* row1, engine::Point3D* row2,
                       engine::Point3D* row3) {
  // A null row pointer is skipped, so a caller can ask for just the rows it needs.
  engine::Point3D* rows[3] = {row1, row2, row3};
  for (size_t i = 0; i < 3; ++i)
    if (rows[i]) *rows[i] = {frame.rotation[i][0], frame.rotation[i][1], frame.rotation[i][2]};
}

float unitsPerPixel(const engine::Camera& camera) {
  if (camera.pictureHeight <= 0) return 0.0f;
  // The height visible at the target's distance divided by the picture's height in pixels. With
  // distance 100, a half-angle tangent of 0.25 and 500 pixels this is 2 * 100 * 0.25 / 500 = 0.1.
  return 2.0f * camera.distance * std::tan(camera.fieldOfView / 2.0f) / static_cast<float>(camera.pictureHeight);
}

float unitsPerPixelAt(const engine::Camera& camera, const engine::Point3D& point) {
  if (camera.pictureHeight <= 0) return 0.0f;
  // In perspective the scale grows with the straight distance from the eye to the point; without
  // it, every point has the scale of the camera's distance.
  const float d =
      camera.perspectiveOn ? static_cast<float>(engine::lengthD(camera.eye - point)) : camera.distance;
  return 2.0f * d * std::tan(camera.fieldOfView / 2.0f) / static_cast<float>(camera.pictureHeight);
}

void setLightGizmoScale(engine::EngineContext* workspace, engine::EngineView* view) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene || !view) return;
  const engine::Camera& camera = view->view3d.camera;
  const float width = static_cast<float>(camera.pictureWidth);
  const float height = static_cast<float>(camera.pictureHeight);
  const float h = 2.0f * camera.distance * std::tan(camera.fieldOfView / 2.0f);
  // Half the shorter side of the visible area, in model units. For 800 x 400 pixels and a visible
  // height of 100, the width is 200 and r is 50.
  const float r = height > 0.0f ? std::min(width * h / height, h) / 2.0f : h / 2.0f;
  scene->lightGizmoRadius = r;
  // Closer than 1 unit in perspective, both extents become 0, and with them the scale.
  const bool tooClose = camera.perspectiveOn && camera.distance < 1.0f;
  const float e0 = tooClose ? 0.0f : -r, e1 = tooClose ? 0.0f : r;
  // Extents of 0 leave nothing to scale: the gizmo collapses to the middle.
  const float span = e1 - e0;
  // Pixels per unit. In the example of 800 x 400 with a span of 100 this is min(332, 640) / 100 =
  // 3.32.
  scene->lightGizmoScale = span > 0.0f ? std::min(height * 0.83f, width * 0.8f) / span : 0.0f;
  // The extents are symmetric, so their sum is 0 and the centre is the middle of the picture.
  scene->lightGizmoCentreX = width / 2.0f - (e1 + e0) / 2.0f * scene->lightGizmoScale;
  scene->lightGizmoCentreY = height / 2.0f - (e1 + e0) / 2.0f * scene->lightGizmoScale;
}

void projectLightDirection(engine::EngineContext* workspace, engine::EngineView* view, float azimuth,
                           float elevation, int32_t* x, int32_t* y, float* size) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene || !view) return;
  const engine::Camera& camera = view->view3d.camera;
  const float r = scene->lightGizmoRadius;
  // The angles come in degrees here, while the scene's lights hold theirs in radians.
  const float az = azimuth * kRadiansPerDegree, el = elevation * kRadiansPerDegree;
  // Azimuth 0 at elevation 0 gives (0, -r, 0), azimuth 90 gives (r, 0, 0), and elevation 90 points
  // along z.
  const engine::Point3D p{std::sin(az) * r * std::cos(el), -std::cos(az) * r * std::cos(el), std::sin(el) * r};
  // Only the rotation of the view frame is applied, so the gizmo stays centred in the picture
  // wherever the camera's target is.
  const engine::Point3D seen = p * camera.viewFrame.rotation;
  float vx = seen.x;
  const float depth = seen.y;
  float vz = seen.z;
  if (camera.perspectiveOn) {
    const float d = camera.distance + depth;
    // Points nearer than the centre are spread out and farther ones drawn in. Less than 1 unit
    // from the eye, the factor is 0 and the point falls on the centre, which avoids a huge or
    // reversed result.
    const float k = d < 1.0f ? 0.0f : camera.distance / d;
    vx *= k;
    vz *= k;
  }
  // A relative size by depth: 1 at the nearest point (depth -r), 0.5 at the middle and 1/3 at the
  // farthest.
  if (size) *size = r / (2.0f * r + depth);
  if (x) *x = static_cast<int32_t>(vx * scene->lightGizmoScale + scene->lightGizmoCentreX);
  // Picture heights count upwards but window y counts downwards, so the result is taken from the
  // picture's height.
  if (y)
    *y = static_cast<int32_t>(static_cast<float>(camera.pictureHeight) -
                              (vz * scene->lightGizmoScale + scene->lightGizmoCentreY));
}

int projectSceneAxis(engine::EngineContext* workspace, const engine::Camera& camera, int axis,
                     std::array<float, 4>* segment) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  engine::Camera picture = camera;
  if (picture.pictureWidth == 0 && picture.pictureHeight == 0) {
    picture.pictureWidth = kUnsetPictureSide;
    picture.pictureHeight = kUnsetPictureSide;
  }
  const engine::Point3D origin = scene ? scene->axesOrigin : engine::Point3D{};
  // Axis 1 is x and 2 is y; any other number is taken as z.
  engine::Point3D direction{axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f, axis == 1 || axis == 2 ? 0.0f : 1.0f};
  // The axis runs this far to both sides of the origin, 1.2 times the camera's distance in all.
  const float reach = 0.6f * camera.distance;
  const engine::Point3D low{origin.x - reach * direction.x, origin.y - reach * direction.y,
                            origin.z - reach * direction.z};
  const engine::Point3D high{origin.x + reach * direction.x, origin.y + reach * direction.y,
                             origin.z + reach * direction.z};
  float ox = 0, oy = 0, lx = 0, ly = 0, hx = 0, hy = 0;
  (void)projectToPicture(picture, nullptr, origin, &ox, &oy);
  (void)projectToPicture(picture, nullptr, low, &lx, &ly);
  (void)projectToPicture(picture, nullptr, high, &hx, &hy);
  const std::array<float, 4> atOrigin{ox, oy, ox, oy};
  // The upper half shrinks to a point when the view looks along the axis, so there is no direction
  // to draw. The segment is still set, to the origin twice.
  if (std::hypot(hx - ox, hy - oy) <= kPointTolerance) {
    *segment = atOrigin;
    return kAxisNotShown;
  }
  const std::array<float, 4> whole{lx, ly, hx, hy};
  const float length = std::hypot(hx - lx, hy - ly);
  // An axis 300 pixels long is tried for clipping first and given whole if that does not succeed;
  // one of 120 is given whole at once, and one of 40 is not shown.
  if (length > kClippedAxis) {
    std::array<float, 4> clipped = whole;
    if (clipToPicture(&clipped, static_cast<float>(picture.pictureWidth), static_cast<float>(picture.pictureHeight)) &&
        insideSegment(ox, oy, clipped)) {
      *segment = clipped;
      return kAxisClipped;
    }
  }
  if (length <= kShortestAxis) {
    *segment = atOrigin;
    return kAxisNotShown;
  }
  *segment = whole;
  return kAxisWhole;
}

void perspectiveBoxCentre(const engine::Camera& camera, const std::array<float, 4>& box,
                          const std::array<float, 4>& margins, float* x, float* y, bool* reduced) {
  // The two arrays are laid out differently: box holds x, y, x, y, while margins holds both values
  // for x and then both for y.
  float centre[2] = {(box[0] + box[2]) / 2.0f, (box[1] + box[3]) / 2.0f};
  for (size_t i = 0; i < 2; ++i) {
    const float a = margins[2 * i], b = margins[2 * i + 1];
    // The centre stays unscaled on this axis when either margin is tiny or there is no
    // perspective. The distance check also guards the division below.
    if (a <= 0.1f || b <= 0.1f || !camera.perspectiveOn || camera.distance <= 0.0f) continue;
    // Margins of 20 and 30 at distance 100 give m = 0.2, so a centre of 50 becomes 10. From 0.6
    // upwards the centre is left alone.
    const float m = std::min(a, b) / camera.distance;
    if (m < 0.6f) {
      // Set to true but not cleared here, so the caller has to start it at false.
      if (reduced) *reduced = true;
      centre[i] *= m;
    }
  }
  if (x) *x = centre[0];
  if (y) *y = centre[1];
}

}  // namespace render
