#pragma once
// Board pictures: the surface pictures of a design's board (material), one
// for the outside surface, one for the inside surface and one for the cut
// edge. A picture is sized so that it covers a whole number of flutes along
// its length, turned with the flute direction and mirrored for the side it
// is seen from, with its lower left corner at the origin; the design keeps
// one flag pair per slot (known, present) so that a slot is looked up once.
//
// The pictures are kept in the master design's section "BOARD" (number 5)
// as the items 100 (outside), 200 (inside) and 300 (edge); copies of the
// design share them through their master.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
struct EngineContext;
struct ImageItem;
struct ItemTreeNode;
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

// The measures of the design's board for a slot; for the outside and the
// inside the design's flute layers are made complete first.
BoardPictureMeasures boardPictureMeasures(fold::SceneDesign* design, int slot);
// placeBoardImage with the design's measures; an edge picture's height is
// written to the design and to every design of the workspace's scene with
// the same master.
float placeBoardImage(engine::EngineContext* workspace, fold::SceneDesign* design, int slot,
                      engine::ImageItem* picture);

// The section number of the board pictures and the item number of a slot.
inline constexpr std::int16_t kBoardSectionNumber = 5;
constexpr std::int16_t boardPictureNumber(int slot) { return static_cast<std::int16_t>(slot * 100); }

// The master's "BOARD" section, or null.
engine::ItemTreeNode* boardSection(engine::EngineContext* workspace, const fold::SceneDesign* design);

// Installs the picture file as the slot's board picture of the design's
// master, or with an empty path clears the slot. 1 installed, 0 cleared,
// else the picture import's failure code (nothing changed then). A picture
// that the slot already shows is kept as it is; a replaced or cleared item
// leaves its picture data to whoever else shows it. The "BOARD" section is
// made on the first picture, and the faces of the master and its copies
// are bound to their sections again.
[[nodiscard]] int setBoardImage(engine::EngineContext* workspace, fold::SceneDesign* design, int slot,
                                const std::string& path);

// The master's board picture of the slot (in its "BOARD" section), or null;
// a slot not yet known is recorded as known, present or absent, and so is
// a slot found missing.
engine::ImageItem* findBoardImage(engine::EngineContext* workspace, fold::SceneDesign* design, int slot);
// 1 when the master's board picture of the slot is known and present, 0
// known and absent, 2 unknown.
int getBoardImageState(const fold::SceneDesign* design, int slot);

// Board picture n (1 outside, 2 inside, 3 edge) of the design's source,
// answered from the recorded state: unknown, it is looked up and recorded;
// known present, looked up again and recorded absent when gone; known
// absent, null without a look-up (a picture added later stays unseen until
// the state is recorded again).
engine::ImageItem* getDesignImageCached(engine::EngineContext* workspace, fold::SceneDesign* design, int n);

// 1 known and present, 0 known and absent, 2 not yet known.
int getDesignImageState(const fold::SceneDesign* design, int n);

}  // namespace render
