#pragma once
// Loading a hardware design into the current scene.
//
// A hardware item is a 3D workspace file of its own whose "FOLD.HWTYP$"
// names its kind. It is opened into a workspace apart from every document
// (fold/state/workspace_open.h; nothing is run), its flat parts (designs
// with faces and no solid model; at most 4, each from its first face) and
// its hardware meshes (designs shown only by a solid model; at most 3) are
// copied into the scene's HardwareAnalysis, and the workspace is released.
//
// A mesh's name is the file name without its directory, with "_2" and "_3"
// for the second and third mesh. With one mesh in the file a model of the
// scene of that name (case-insensitive) is reused as it is; with more the
// model's own name is used when it has one, and a model is reused when its
// name and its second name (the first label text) match and the design
// showing it was not labelled with another hardware file. Otherwise the
// model is copied into the scene under that name.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct EngineServices;
}  // namespace engine

namespace fold {

struct DisplayReleaseServices;

struct SceneDesign;

// The results of loadHardwareDesign and openHardwareWorkspace.
inline constexpr int kHardwareNotOpened = 0;
inline constexpr int kHardwareLoaded = 1;
inline constexpr int kNoHardwareDesign = 2;
inline constexpr int kHardwareLoadRefused = -1;

// Opens the file into a workspace of its own: 1 with the workspace handed
// out (the caller releases it: engine::releaseWorkspace, then delete) and
// its saved view centre ("FOLD.VCENX" ...) in *pointA and view point
// ("FOLD.VPTX" ...) in *pointB; 2 (nothing handed out) when it has no
// "FOLD.HWTYP$"; 0 when it cannot be opened or has no 3D scene. The
// workspace holds the services.
int openHardwareWorkspace(const engine::EngineServices& services, const char* fileName,
                          engine::EngineContext** out, engine::Point3D* pointA, engine::Point3D* pointB);

struct HardwareLoadTexts {
  const char* label1 = nullptr;  // null texts keep the analysis's old ones
  const char* label2 = nullptr;
  const char* proxy1 = nullptr;
  const char* proxy2 = nullptr;
};

// Loads the hardware file into the workspace's scene: 1 loaded (the scene's
// analysis filled, its parts ordered by their distance from the file's view
// point, the hardware placed on part 0 and analysed); 2 no hardware design,
// or no part or no mesh in it (no analysis is left half made); 0 not opened
// or no 3D scene; -1 without a workspace, a scene or a file name. The step
// value, step count, automatic flag and the four numbers are kept for the
// placement.
int loadHardwareDesign(engine::EngineContext* workspace, const char* fileName, const HardwareLoadTexts& texts,
                       int32_t stepValue, int16_t stepCount, int32_t automatic,
                       const std::array<float, 4>& numbers);

// Places the analysis's hardware on one of its parts: the frame built on the
// part (z its face normal turned along the mate direction, x the unit
// (0, 0, 1) x z or (1, 0, 0), the origin half the part's thickness above the
// part's origin) inverted into the placement, the side the first hardware
// mesh touches classified, and the placed hardware's extents and grip box
// measured.
void placeHardwareOnPart(engine::EngineContext* workspace, int partIndex);

// The design's placement baked into its model's vertices and normals, the
// bounds made again (by the renderer of the display services given, else
// from the vertices' box) and the frame reset; the model's radius (0 without
// a model).
float bakeDesignPlacement(const DisplayReleaseServices& display, SceneDesign* design);

// The grip line of a labelled hardware design: for the design of the scene
// showing the same model, when its "HARDWARE" section holds "GRIPSIZE" and
// "HWFNAME" with its three label texts, one line numbered 4.00 is added to
// "HWFNAME" from (middle x, y min) of the "GRIPSIZE" box along the offset
// (ending there when the offset's y is not positive).
void writeGripLine(engine::EngineContext* workspace, SceneDesign* design, const engine::Point2D& offset);

// A design without a name text takes the base name; while another design of
// the scene with another source design or another model bears the name, it
// becomes the base name followed by 1, 2 ...
void makeUniqueDesignName(engine::EngineContext* workspace, const char* base, SceneDesign* design);

}  // namespace fold
