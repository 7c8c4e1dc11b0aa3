#pragma once
// The print graphics of a whole design side, and the atlas its faces are
// laid out in when only some of them carry artwork.
//
// A design drawn as one carton is textured with one picture a side. When
// the artwork covers only a small part of the design, rendering the whole
// flat design wastes most of the texture; instead the faces with artwork
// keep their pieces side by side in a compact atlas (left to right, each
// with a margin), and the faces without artwork, or filled with one
// colour, get a narrow column at the atlas's right, one band each. The
// atlas picture itself and the faces' coordinates into it are made by
// mapSparseTextureCoords (render/textures/texture_coords.h) once the side
// has been rendered. Lengths are design units; side 0 is the outside, 1
// the inside.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {
struct SceneDesign;
}  // namespace fold

namespace render {

struct AtlasLayout;

// What a design side's pictures are made from.
inline constexpr int kGraphicsNone = 0;
inline constexpr int kGraphicsRender = 1;        // artwork to render
inline constexpr int kGraphicsStoredImages = 2;  // stored images among it
inline constexpr int kGraphicsOwnImage = 4;      // the design's own (board) picture

// Classifies the graphics of every face's print section of the side and,
// when allowed, lays the faces out (layoutAtlas). The option: no face has
// a print section: 4 with the design's own picture for the side, else 0;
// 2 when a stored image was found, else 1 for other graphics, full-face
// fills or raster images (the raster images' smallest pixel size goes to
// the layout when they are all there is), else 4 or 0 as above. A layout
// is tried only when something was found, the design has no own picture
// for the side, force is clear and the design's layout mark is 0, and not
// when the side's graphics switch is 1 (the option is 2 then); otherwise
// option 2 answers at once and option 1 goes on without a layout. The
// layout (may be null) is reset first; its entries stay empty without an
// atlas.
[[nodiscard]] int desgraphicsoption(engine::EngineContext* workspace, fold::SceneDesign* design, int side,
                                    AtlasLayout* layout, bool force);

// Lays out the layout's entries (kind, area and face box filled, one a
// face): with A the area of the faces of kind 1 (4 for each face of a kind
// above 1000) and T the area of all, only when 0.01 < A < 0.6 T and the
// kind-1 faces' summed width W times their largest height H stays within
// 0.6 T. The gap g is 0.2 and the atlas height 6 K (K faces above 1000)
// when H <= 6 K, else g = max(W, H) / 1024 and the height H. Kind-1 faces
// go left to right, each box widened by 0.8 g a side (the entry's box
// becomes the widened one), 2 g apart, from v 0 to their height; after a
// further g the other faces share a column 45 g wide: faces of a kind up
// to 1000 from v 0 to D, faces above 1000 stacked from D on (D = height /
// (K + 1)). The layout's box is the union of the widened boxes (0 to 10
// both ways when none). False (entries cleared) without a layout.
bool layoutAtlas(AtlasLayout* layout);

}  // namespace render
