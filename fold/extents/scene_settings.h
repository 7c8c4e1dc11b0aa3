#pragma once
// Small readers of the settings a 3D scene keeps in engine variables or
// takes from its view: the perspective amount the view's settings show,
// the world angles of lights that turn with the camera, the calibration and
// type of a hardware item, the base-frame group of a design in the older
// fold variables and a material colour given in CMYK. (The view angles a
// design's workspace saved for its 3D view are taken over by
// takeOverSavedView, base_face.h.)
//
// Angles are radians; colours are 0x00BBGGRR words.
#include <cstdint>
#include <string>

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct MaterialColours;

// The hardware types by index; "FOLD.HWTYP$" is compared with them exactly.
inline constexpr int kHardwareTypeCount = 26;
extern const char* const kHardwareTypeNames[kHardwareTypeCount];
inline constexpr int32_t kOtherHardware = 1;

// The perspective amount the camera's distance stands for (the inverse of
// setCameraPerspective, camera_view.h) and whether perspective is on.
void getCameraPerspective(engine::EngineContext* workspace, const engine::Camera& camera, bool* on, float* amount);

// With the scene's lights-follow-camera switch set: each light's world
// angles from its angles relative to the camera, through the camera's
// rotation (nothing otherwise, or without a view).
void turnLightsWithCamera(engine::EngineContext* workspace, engine::EngineView* view);

// "FOLD.HWCAL1", "FOLD.HWCAL2" and "FOLD.HWLEN" into the outputs (each left
// as it was when missing); whether "FOLD.HWLEN" exists.
[[nodiscard]] bool readHardwareCalibration(engine::EngineContext* workspace, float* first, float* second,
                                           float* length);
// The index of "FOLD.HWTYP$" among the hardware types (kOtherHardware when
// it names none); the scene's hardware-type flag is set to whether the
// variable exists, which is the answer.
[[nodiscard]] bool readHardwareType(engine::EngineContext* workspace, int32_t* type);

// The group of design n's base frame in the older fold variables,
// "FOLD.BS<n>.", defined (empty) when missing; its name.
std::string makeBaseFrameGroup(engine::EngineContext* workspace, int32_t n);

// The material from the CMYK members "CYAN", "MAGNTA", "YELLOW" and "BLACK"
// of the group (a name ending in "."); without the group C, M, Y, K are 0,
// 0, 0, 10 (missing members read as 0). No shininess.
void setMaterialFromCmyk(engine::EngineContext* workspace, const std::string& group, MaterialColours* material);

}  // namespace fold
