#pragma once
// The OpenGL states of one pass of a scene drawing (one pass a tile when a
// picture is drawn in tiles): the scene's lights, the projection of the
// tile's share of the picture turned by the camera, the viewport, the clear
// to the camera's background colour, the background picture (a texture,
// else pixels), the floor shadow where asked, and the
// switches the designs pass expects (lighting, depth test, colour material,
// blending, back-face culling, multisampling).
//
// Tile fractions: the share of the whole picture the tile covers, each from
// 0 to 1 (the whole picture is x 0..1, y 0..1), y counted from the bottom.
#include <cstdint>
#include <vector>

namespace engine {
struct Camera;
struct EngineContext;
struct ImageItem;
}  // namespace engine

namespace fold {
struct Scene3D;
}

namespace render {

struct RenderState;
class ScenePasses;

struct TileFractions {
  float xEnd = 1.0f;
  float yStart = 0.0f;
  float yEnd = 1.0f;
  float xStart = 0.0f;
};

// The sides of the projection box of a tile: a frustum at the near plane
// for a perspective camera, an orthographic box at the camera distance for
// a parallel one.
struct ProjectionSides {
  double left = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  double top = 0.0;
  double nearPlane = 0.0;
  double farPlane = 0.0;
};
ProjectionSides tileProjection(const engine::Camera& camera, std::int32_t pictureWidth, std::int32_t pictureHeight,
                               const TileFractions& tile, double nearPlane, double farPlane);

// The side of a background texture: the smallest power of two, at least 4,
// not below the image side.
std::int32_t backgroundTextureSide(std::int32_t imageSide);

// Draws the workspace's background picture as a texture over the picture,
// scaled to its height and centred, for the tile's share; false when it
// cannot be textured (no picture, or the texture failed: textureFailed).
bool drawBackgroundTexture(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                           std::int32_t pictureWidth, std::int32_t pictureHeight, bool force,
                           const TileFractions& tile);

// The background picture scaled to the picture's height and centred, for
// the tile's share of a pictureWidth x pictureHeight picture: rows (the
// tile's height) of rowWidth pixels, 3 bytes each, bottom row first (flip:
// top row first); what the picture does not cover takes the colour
// (0x00BBGGRR). Empty when the picture cannot be read or memory is short.
std::vector<std::uint8_t> scaleImageToWindow(const engine::ImageItem* image, std::int32_t pictureWidth,
                                             std::int32_t rowWidth, std::int32_t pictureHeight, std::int32_t rows,
                                             std::uint32_t colour, const TileFractions& tile, bool flip);

// Draws the background picture as pixels of the render state's cache,
// made again when the picture, the row width or the height changed or the
// tile is not the whole picture; a picture that cannot be scaled sets the
// scene's out-of-memory flag. False when nothing was drawn.
bool drawBackgroundPixels(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                          const engine::Camera& camera, std::int32_t pictureWidth, std::int32_t pictureHeight,
                          const TileFractions& tile);

struct RenderStateRequest {
  int drawingKind = 1;  // 1 on screen, 2 a picture
  std::int32_t pictureWidth = 0;
  std::int32_t pictureHeight = 0;
  bool backgroundWanted = false;
  bool plain = false;    // no background, no blending, no lighting
  bool noLight = false;
  bool forceNewBackground = false;
  TileFractions tile;
  double nearPlane = 1.0;
  double farPlane = 100.0;
  int shadow = 0;
  ScenePasses* passes = nullptr;  // draws the floor shadow; none without
};

// Sets the states of one pass. The camera's picture size is the tile's; a
// framebuffer of the render state is bound at that size.
void set3DRenderStates(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                       const engine::Camera& camera, const RenderStateRequest& request);

}  // namespace render
