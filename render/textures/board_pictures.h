#pragma once
// Board pictures: the surface pictures of a design's board (material), one
// for the outside surface, one for the inside surface and one for the cut
// edge. A picture is sized so that it covers a whole number of flutes along
// its length, turned with the flute direction and mirrored for the side it
// is seen from, with its lower left corner at the origin; the design keeps
// one flag pair per slot (known, present) so that a slot is looked up once.
#include <cstdint>
#include <vector>

namespace engine {
struct ImageItem;
}  // namespace engine

namespace fold {
struct SceneDesign;
}  // namespace fold

namespace render {

inline constexpr int kOutsideBoardPicture = 1;
inline constexpr int kInsideBoardPicture = 2;
inline constexpr int kEdgeBoardPicture = 3;

// Records the slot (1 to 3) of the design's master as known, and present or
// absent: bit (slot - 1) is the picture's presence, bit (slot + 3) its being
// known; a slot recorded absent also drops every bit above 7.
void setBoardImageFlag(fold::SceneDesign* design, int slot, bool present);

// What a board picture is sized from: the board's caliper, its base flute
// pitch, the pitches fitted to the outside and inside (0 unknown), the flute
// layers' pitches (layer 1 first), per side the picture's length along the
// flutes and the flutes a picture covers, the edge layer count and the
// flute direction (2: turned by a quarter turn).
struct BoardPictureMeasures {
  float caliper = 0.0f;
  float basePitch = 0.0f;
  float outsidePitch = 0.0f;
  float insidePitch = 0.0f;
  std::vector<float> layerPitches;
  float outsideLength = 0.0f;
  std::int16_t outsideFlutes = 0;
  float insideLength = 0.0f;
  std::int16_t insideFlutes = 0;
  std::int16_t edgeLayers = 0;
  std::int16_t fluteDirection = 0;
};

// Sizes, orients and anchors the picture of a slot: corners (0, 0), (d, 0),
// (0, c), (d, c) for c along the flutes and d across them, cornerSwitch 1,
// the quarter turn for a turned flute direction (outside and inside), the
// mirror in x (outside) or in y (edge), then moved so that its box starts at
// the origin. Answers d, the picture's extent across the flutes (the edge
// picture's height); 0 for bad input.
float placeBoardImage(const BoardPictureMeasures& board, int slot, engine::ImageItem* picture);

}  // namespace render
