#pragma once
// Small services of the renderer that the 3D view reaches directly: the
// workspace's background picture (the last item of its "BACKGRD" section),
// the saving of the window's picture at the start of a bitmap drag, the
// figures of the scene's parts list (designs that are their own source,
// then solid models) and the scene's texture quality set (the textures,
// pictures and display data it changes made again).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
struct EngineContext;
struct EngineView;
struct ImageItem;
}  // namespace engine

namespace fold {
struct DisplayReleaseServices;
struct SceneDesign;
struct SolidModel;
}  // namespace fold

namespace render {

struct RenderState;
struct WndData;

// The bytes of a drag picture of width x height: height x ((width + 3) / 4)
// x 12, at least the packed rows; 0 for a side that is not positive or too
// large for a picture.
std::size_t dragPictureBytes(std::int32_t width, std::int32_t height);

// Reads the window's front buffer (bottom row first, 3 bytes a pixel) into
// a new drag picture held by the render state with its size. When the
// picture cannot be allocated nothing changes.
void get3DScreenshot(RenderState& state, const WndData& window);


// The figures of one part of the scene's parts list.
struct ScenePartInfo {
  std::string name;
  std::int32_t copies = 0;     // designs sharing the part
  std::int32_t faceCount = 0;  // a design's faces; a model's meshes
  std::int32_t foldCount = 0;
  std::int32_t edgeCount = 0;    // a design's outline edges; a model's polygons
  std::int32_t vertexCount = 0;
  float textureMemory = 0.0f;  // megabytes: 3 bytes a pixel of every picture
  std::uint8_t solid = 0;
  std::uint8_t hasParts = 0;
  std::int32_t ghosted = 0;
  std::vector<std::string> configurationNames;
};

// The megabytes a picture's pixels take at 3 bytes each (0 for none).
float pictureMegabytes(const engine::ImageItem* picture);

// Part n (from 1) of the scene: the designs that are their own source in
// scene order (a value of n below 1 gives the first), then the scene's solid
// models. 1 when found, 0 past the last part (info cleared either way
// first).
int getScenePartInfo(engine::EngineContext* workspace, std::int32_t n, ScenePartInfo* info);
// A design's figures: copies are the scene's designs whose source it is;
// its side pictures (the texture set's) and, on a side without one, its
// faces' own print pictures; vertices and edges of its faces' display
// nodes; the names of its named folded states.
void getDesignPartInfo(engine::EngineContext* workspace, fold::SceneDesign* design, ScenePartInfo* info);
// A model's figures: copies are the scene's designs showing it; a mesh
// counts as a face, its polygons as edges; each of its pictures once,
// twice when a mesh shows it through its back (a back level from 0.5 up to
// 99.5).
void getModelPartInfo(engine::EngineContext* workspace, fold::SolidModel* model, ScenePartInfo* info);

// Sets the scene's texture quality and answers the previous level: the
// same level changes nothing; a lower level while the texture-failure flag
// is set frees the display data and clears the flag; any other change frees
// the textures and pictures, makes the side measures at the new level and
// the texture-part pictures again, and for each master design that has a
// texture set its missing carton pictures and its texture coordinates.
int setTextureQuality(RenderState& state, engine::EngineContext* workspace, const engine::EngineView* view,
                      int level);
// The renderer's display services for the fold library's records
// (fold/model/display_services.h), a constant table: the releases, bounds,
// normals, fits and pictures of render/release/display_releases.h, and the
// image detail as setTextureQuality on the render state. The engine start
// puts it into the engine's services (EngineServices::foldDisplay), whence
// every scene holds it.
const fold::DisplayReleaseServices& foldDisplayServices();

}  // namespace render
