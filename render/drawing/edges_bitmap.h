#pragma once
// The edges picture of a folded scene: the parts of the scene's edges that
// are really visible from a camera, as 2D lines in the pixels of an
// identification picture.
//
// calcEdgesBitmap draws the scene off screen with every face in white and
// every edge path (render/wireframes/wire_frames.h) in the colour of its
// number, scans the picture pixel by pixel and projects the pixels of each
// path back onto the path's own screen lines: the pieces where the path's
// pixels run on survive, split where something hides them. The picture's
// longer side is 2400 pixels (800 on a second attempt), its proportions the
// window's or the view's.
//
// The result is a section tree: the root "L", group sections "L1", "L2",
// ... under it, and in each group at most 29999 sections "D1", "D2", ...,
// one a visible path, holding its pieces as line items numbered from 1.00
// in steps of 0.01.
//
// Order: the scene's display settings are saved, the pass draws, the
// scene's path list is freed and the settings are put back before
// calcEdgesBitmap returns, on every path.
//
// Ownership: the returned tree is the caller's (engine::freeItemTree); the
// copies of the path lines it holds are its own.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {
struct EdgePath;
}

namespace render {

struct RenderState;
struct WndData;

inline constexpr std::int32_t kEdgesPictureSide = 2400;
inline constexpr std::int32_t kEdgesPictureRetrySide = 800;
inline constexpr std::int32_t kEdgesSectionsPerGroup = 29999;

// The identification picture's size for a wanted width and height: the
// longer side becomes side pixels; a width that is not a multiple of 4 is cut
// to the multiple below, the height following. 0 x 0 for a size below 1.
struct EdgesPictureSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
EdgesPictureSize edgesPictureSize(std::int32_t wantedWidth, std::int32_t wantedHeight, std::int32_t side);

// The visible edges of the workspace's scene seen by the camera (copied),
// or null: no scene, a zero size, a failed render at both sizes, out of
// memory (the scene's render-out-of-memory flag then set). The window, when
// given, supplies the wanted size and receives the size used (edgesWidth,
// edgesHeight); the view's display size is used otherwise. The view is not
// changed.
// The scene's edgeRenderingFailed is set when the picture could not be
// drawn at either size or its paths could not be followed for lack of
// memory, and cleared when the edges were found.
[[nodiscard]] engine::ItemTreeNode* calcEdgesBitmap(RenderState& state, engine::EngineContext* workspace,
                                                    engine::EngineView* view, WndData* window,
                                                    const engine::Camera& camera, std::int32_t* outWidth,
                                                    std::int32_t* outHeight);

// Frees every path of the list with its screen lines; the slot is emptied.
void deletepathlist(fold::EdgePath** slot);

// One pixel of a path seen in the picture, in picture coordinates.
struct PathPixel {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
// The colour number of a picture pixel (red the low byte, 0xFFFFFF white);
// -1 outside the picture.
using PixelColour = std::function<std::int32_t(std::int32_t x, std::int32_t y)>;

// The visible pieces of one path (its screen lines in order, line items)
// drawn in the colour number given, from the pixels of that colour: each
// piece is a list of new line items (the caller's). Pixels farther than 3
// from the path are dropped; a run of the path's pixels broken by more than
// 5 pixels ends a piece, unless the break is short, on one line at least
// 10 long, and shows only white or the path's own colour beside the line.
std::vector<engine::Item*> visiblePathPieces(const std::vector<const engine::Item*>& lines,
                                             std::vector<PathPixel> pixels, std::int32_t colour,
                                             const PixelColour& pixelColour);

// Adds a visible path's pieces as the next "D" section of the tree (made
// with its root on the first call; *groups and *sections count the group
// sections and the sections of the last group). The pieces are taken.
void addVisiblePath(engine::ItemTreeNode** root, std::int32_t* groups, std::int32_t* sections,
                    std::vector<engine::Item*> pieces);

}  // namespace render
