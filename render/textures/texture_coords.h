#pragma once
// Texture coordinates of folded designs. A folded design is textured with
// one picture per side, each covering the whole flat design; every outline
// vertex keeps its flat-design position, so its (s, t) follows from where
// that position lies in the picture's placement box. The outside picture
// is stored mirrored left to right (the outside is seen from the other side
// of the flat design), the inside picture is not.
//
// A design whose faces carry artwork of their own is textured from an
// atlas: a compact picture in which each face has a region, either a copy
// of its piece of the rendered side picture or a fill in one colour. The
// atlas layout is made by the print-artwork pass; this file maps the faces'
// vertices into their regions and builds the atlas picture in place of the
// side picture.
//
// Vertices are taken face after face of the design's face list and, within
// a face, in the order of its tessellation's points (the flat outline
// points of one surface). Coordinate arrays are (s, t) pairs of floats.
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"

namespace engine {
struct EngineContext;
struct ImageItem;
}  // namespace engine

namespace fold {
struct Face;
struct SceneDesign;
}  // namespace fold

namespace render {

// The type code of an atlas picture.
inline constexpr std::int16_t kAtlasPictureType = 199;
// Entry kinds: a copy of the face's piece of the side picture; fills with an
// engine colour from kEngineColourFill + 1 on (kind - 1000 is the colour
// number); any other kind fills with the design's colour of the side.
inline constexpr std::int32_t kCopyPieceEntry = 1;
inline constexpr std::int32_t kEngineColourFill = 1000;

struct AtlasEntry {
  const fold::Face* face = nullptr;
  std::int32_t kind = 0;
  float area = 0.0f;
  engine::BoundingBox faceBox;  // in the flat design
  engine::BoundingBox region;   // the face's place in the atlas, design units
};

// No raster image found: the smallest pixel size's value then.
inline constexpr float kNoImagePixelSize = 100.0f;

struct AtlasLayout {
  float width = 0.0f;  // total extent in design units
  float height = 0.0f;
  std::int32_t pixelWidth = 0;
  std::int32_t pixelHeight = 0;
  std::vector<AtlasEntry> entries;  // one a face of the design; empty: no atlas
  // The flat-design box of the faces whose pieces are copied (the part of
  // the side that is rendered), and the smallest pixel size of the side's
  // raster images (kNoImagePixelSize when it has none).
  engine::BoundingBox box;
  float smallestPixelSize = kNoImagePixelSize;
};

// (s, t) for every outline vertex of the design's faces over the box:
// s = (x1 - x) / |x1 - x0| outside, (x - x0) / |x1 - x0| inside;
// t = (y1 - y) / (y1 - y0). Empty when memory is short.
std::vector<float> makeTextCoords(const fold::SceneDesign& design, const engine::BoundingBox& pictureBox,
                                  bool inside);

// The placement box of a picture (the box of its four corners).
engine::BoundingBox pictureBox(const engine::ImageItem& picture);

// Fills the outside and inside coordinates of the design's master that are
// still missing from the pictures of its texture set (no set, no picture:
// nothing); `vertexCount` of the set becomes the number of pairs. The edge
// coordinates, when missing, are made for a board with flutes or an edge
// board picture: per face its side-wall points on the first surface, then
// on the second (fold/mesh/edge_strips.h), face after face, with the set's
// edge vertex count (the side-wall points of all faces); when
// they cannot be held the scene's texture-failure flag is set and they
// stay missing.
void makeureftextcoords(engine::EngineContext* workspace, fold::SceneDesign* design);

// The side's coordinates against the atlas layout (written to `coords`,
// one pair per outline vertex of the entries' faces in entry order), and
// the side picture's pixels replaced by the atlas picture (layout's pixel
// size, white where no entry lies, type code 199, corners (0, 0), (W, 0),
// (0, H), (W, H)). Copies and fills are clipped to both pictures. When the
// atlas picture cannot be made the coordinates stay and the picture is left
// unchanged. The layout's entries are used up (cleared).
void mapSparseTextureCoords(engine::EngineContext* workspace, AtlasLayout* layout, bool inside,
                            engine::ImageItem* sidePicture, const fold::SceneDesign& design,
                            std::vector<float>* coords);

}  // namespace render
