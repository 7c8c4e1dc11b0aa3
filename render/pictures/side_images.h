#pragma once
// The registration picture of a master design whose side is printed from
// a linked picture file framed by the side's mask (item 30000 outside,
// 29999 inside, in the design's section): the design's board surface for
// that side rendered over the design's extent in the mask's frame, kept as
// the design's regImage.
//
// makeRegImage does nothing unless the picture is linked to a file that is
// there and the mask is in place. With g the side's pixel size (at least
// mask height / 10,000) the picture is n = mask width / g + 1 pixels wide
// (at most 10,000, g then mask width / 10,000); a picture already made at
// least 0.85 n wide is kept unless forced. The mask frame turns the mask's
// direction (a, b) into the rows (-a, b), (-b, -a) about its centre; a
// turned mask (|b| above 1e-5) measures the design by its face outlines'
// boxes taken back through the frame, else by the design's own box; the
// outside is mirrored in x. The side's board picture (turned into the mask
// frame, its lower left corner at the origin, for a turned mask) is tiled
// over that extent and rendered on the side's colour: 512 x 512 pixels
// without a board picture, else at 0.9 g a pixel within 10,000 rows and
// columns; the picture is placed from (0, 0) to the extent's size. The
// board pictures go back into the "BOARD" section whatever the render
// gives; a render that fails reports status 1 ("makeRegImage"). The side's
// state becomes 2 either way.
//
// ensureSideImage makes it for a master design that has none yet, from
// the picture of the side's largest print.
namespace engine {
struct EngineContext;
struct ImageItem;
}  // namespace engine

namespace fold {
struct SceneDesign;
}  // namespace fold

namespace render {

inline constexpr int kSideImagePrepared = 2;
inline constexpr int kSideImageStale = 3;
inline constexpr int kMostRegImageSide = 10000;

// The size rule alone: the picture width n and the pixel size g for a mask
// of the width and height at the side's pixel size.
struct RegImageSize {
  int n = 0;
  float pixelSize = 0.0f;
};
RegImageSize regImageSize(float maskWidth, float maskHeight, float pixelSize);

void makeRegImage(engine::EngineContext* workspace, fold::SceneDesign* design,
                  const engine::ImageItem* picture, int side, bool force);

void ensureSideImage(engine::EngineContext* workspace, fold::SceneDesign* design, int side);

}  // namespace render
