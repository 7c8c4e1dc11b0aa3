#pragma once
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

inline constexpr float kLeastDimensionTextHeight = 0.005f;
inline constexpr int32_t kDimensionsOnScreen = 1;
inline constexpr int32_t kDimensionsLayoutOnly = -1;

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

// The scene's dimensions for the render type: negative lays them out only
// (for fitting the camera). Positive types lay them out as well; their
// lines, arrows and texts are not drawn yet.
void drawDimensions(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                    const engine::Camera& camera, int32_t renderType);

}  // namespace render
