#pragma once
// The outside and inside material colours of a design taken from the board
// it was loaded with: the board's own colours, shaded colours and
// highlights when it has colours, else the default colours (by whether the
// board has a name); then each side's inks and shininess from its colours.
namespace engine {
struct BoardRecord;
}  // namespace engine

namespace fold {

struct SceneDesign;

// The default board colours: with a board name both sides 0xA9E6FE, without
// one the outside 0xC8C8C8 and the inside 0xB3BFC6, each with its shaded
// colour and no highlight (setMaterialBaseColour); the design's
// transparency becomes 0.
void setDefaultBoardColours(const char* boardName, SceneDesign* design);

// Fills both material colour sets of the design from the board (defaults
// when its outside colour is negative), converts both base colours to inks
// (inside first) and sets each side's shininess to the largest channel of
// its highlight over 2.55.
void applyBoardColours(const engine::BoardRecord& board, SceneDesign* design);

}  // namespace fold
