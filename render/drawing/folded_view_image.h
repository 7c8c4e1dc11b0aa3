#pragma once
// The folded view placed into 2D: a section holding the rendered picture of
// the scene ("G3DIMAGE", an image item), its visible edges as lines ("E")
// and, for the outlined fit modes, a frame ("OUTLINE").
//
// The picture is made through a private copy of the view, so the caller's
// view and camera are never changed; the scene's background and shadow
// switches are changed only for the call and put back on every path.
// Coordinates: picture pixels, y up, scaled by kFoldedPictureUnits into
// design units about the origin.
//
// Ownership: the returned section tree is the caller's (engine::freeItemTree);
// its image item holds one use of its picture's registry entry.
#include <cstdint>

namespace engine {
struct EngineContext;
struct Camera;
struct EngineView;
struct ItemTreeNode;
}  // namespace engine

namespace render {

// Design units per picture pixel of the placed folded view.
inline constexpr float kFoldedPictureUnits = 0.29f;
// The picture-size limits of the folded view.
inline constexpr int kFoldedPictureMin = 2000;
inline constexpr int kFoldedPictureMax = 2400;
// Line type of the outline frame.
inline constexpr std::int16_t kFoldedOutlineLineType = 14;

// Fit modes: 0 the camera zoomed to the whole scene (edges always traced);
// 1 the view's camera; 2 and above the camera zoomed to the view's picture
// rectangle x0, y0 - x1, y1 (a rectangle of 2 pixels or less either way
// gives null). Modes 1 and 2 crop the picture to its content; 3 adds the
// rectangle "OUTLINE". Edges are traced unless skipEdges is set, when the
// fit mode is 0 or the scene shows a wire or edge view; at fit mode 0 the
// dimension drawing (makeDimensionDrawing) joins them. The picture size
// (pixels) goes to width and height. Null without a scene or a view.
engine::ItemTreeNode* makeFoldedViewImage(engine::EngineContext* workspace, engine::EngineView* view,
                                          bool skipEdges, int fitMode, float x0, float y0, float x1, float y1,
                                          std::int32_t* width, std::int32_t* height);

// The 2D drawing of the scene's 3D dimensions and, with the bounding-box
// switch on, of the scene box, in the camera's picture pixels (y downwards
// as projected; negated with yUp): the section "DIMS" (class 1000) holding
// one section "D%d" per dimension at 0.10, 0.20, ... (its two extension
// lines, its dimension line and arrows of line type 20, its text) and "BBOX"
// (the box's twelve edges) at the next number. A dimension whose ends lie
// less than 0.01 or more than 100,000 apart is left out of the drawing (it
// stays in the scene). Null when the scene has neither.
engine::ItemTreeNode* makeDimensionDrawing(engine::EngineContext* workspace, const engine::Camera& camera,
                                           bool yUp);

}  // namespace render
