#pragma once
#include "engine/base/tolerances.h"
// The 3D dimensions of the scene: their sizes from their styles and the
// layout of their texts (text width, text anchor and the two arrow gaps),
// kept in each dimension for drawing and for fitting the camera.
#include <cstdint>
#include <string>

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct Dimension3D;
}  // namespace fold

namespace render {

struct RenderState;

inline constexpr float kLeastDimensionTextHeight = engine::kPointTolerance;
inline constexpr int32_t kDimensionsOnScreen = 1;
inline constexpr int32_t kDimensionsLayoutOnly = -1;

// The text height for the text size code: the text size times 0.55, 0.7,
// 0.9, 1.1 for codes 1 to 4, 1.3 for any other code.
float dimensionTextHeight(float textSize, std::int32_t sizeCode);

// Arrow length for the arrow length style (1-5; any other 5): the text
// height times 0.55, 0.7, 0.9, 1.1 or 1.3.
float dimensionArrowLength(float textHeight, int32_t style);
// Arrow half width for the arrow width style (1-5; any other 5).
float dimensionArrowHalfWidth(float arrowLength, int32_t style);
// Half width of the lines for the line weight style (1-5; any other 5).
float dimensionLineHalfWidth(float textHeight, int32_t style);

// The text of a dimension: its own, else its value in its format (the
// letters F and Q kept, S as the sixteenths form, any other as D).
std::string dimensionText(const fold::Dimension3D& dimension);

// Lays out one dimension for the camera: its text width (from its text's
// outline in its font, or from the layout its text buffer was made with),
// its text anchor (along the line at its text fraction; beyond the second
// end for a text longer than the line; raised by half the text height
// along the text's up on screen when centred) and its two arrow gaps.
// False, with the dimension unchanged, for a dimension below the least
// text height or a text without an outline.
bool layOutDimension(engine::EngineContext* workspace, const engine::Camera& camera,
                     fold::Dimension3D* dimension);

// The colour of the dimensions in the view: the pen of line type 20 (black
// in this edition); black instead of white on a background other than 0,
// 0xFF0000 (0x7F0000 on a 0xFF0000 background) instead of the background's
// own colour; 0xFF0000 without a view. Colours are 0x00BBGGRR.
std::uint32_t dimensionColour(const engine::EngineView* view, const engine::Camera& camera);
inline constexpr std::uint32_t kSelectedDimensionColour = 0xFF00FF;

// The scene's dimensions for the render type: negative lays them out only
// (for fitting the camera). Positive types lay each out and draw it: its
// two arrows as solid prisms through the triangle batch, its extension
// lines (and, for a centred text with outside arrows, its line) queued on
// the draw-line list (drawn when the caller flushes it), and its text as
// filled glyphs standing out of the text plane, from the text buffer made
// on its first draw. Render type 1 (on screen) draws the dimensions of the
// scene's dimension selection in kSelectedDimensionColour. The dimensions
// are drawn without the depth test while the scene shows them through.
void drawDimensions(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                    const engine::Camera& camera, int32_t renderType);

// The triangle batch the dimensions' arrows and the light handles share:
// consecutive vertex triples (positions and normals in the engine's axes)
// appended; when the batch would pass kTriangleBatchVertices it is drawn
// (lit triangles in the current material, identity model-view) and starts
// again. flushTriangleBatch draws what it holds and empties it.
inline constexpr std::uint32_t kTriangleBatchVertices = 8191;
void drawTrianglesOver(const float* positions, const float* normals, std::uint32_t vertexCount);
void flushTriangleBatch();
std::uint32_t triangleBatchCount();

// The scene's dimensions laid out for the camera as drawing them would: on
// the render state when there is one, else each on its own
// (layOutDimension). The camera fit of the 3D view reaches it through the
// display services (fold/model/display_services.h).
void layOutSceneDimensions(engine::EngineContext* workspace, const engine::Camera& camera);

}  // namespace render
