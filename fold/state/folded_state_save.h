#pragma once
// Saving the folded state of a 3D workspace and the picture of its folded
// view.
//
// saveFoldedState brings the scene-level fold variables of the workspace up
// to date with its scene before the workspace is stored: "FOLD.NBASES" (the
// scene's design count), the view, light and display settings of the
// view under "FOLD." (none without a view), the 3D dimension style under "FOLD.DIM." and
// "FOLD.FORMAT" 4 (the folded state lives in the file's 3D part); it drops
// the per-design groups of the older variable form ("FOLD.BS<n>.",
// "FOLD.E<n>$") and the animation group "ANIM.", and numbers the design
// sections of "UNFOLDED" in steps of 10 again. The per-design fold
// variables ("FOLDA." and "FOLDA.D<n>.") are the per-design writer's.
//
// Saving also recounts the users of every solid model and sets the play time
// of the configuration list; with the picture, the faces' print pictures are
// made again after it.
//
// makeFoldedView replaces what the section "FOLDED" holds by one image item
// (1.00): the scene with the view's settings, seen through a scratch copy
// of the view whose camera is aimed at the whole scene (the given view is
// not changed), at the picture size fitPictureToWindow gives, with a = 500
// and b = 800, the shown background picture's size or else the scene's
// extents seen by the camera (500 x 800 when there is nothing to measure),
// its face images made at image detail 1 (the scene's texture quality, set
// back afterwards); when the scene's wire mode is above 1 the non-white pixels of its outline picture (wire mode 4) are laid
// over it, and a picture held as PNG is stored as JPEG. It keeps "FOLDED"
// numbered before "UNFOLDED". Without a renderer, a view or a section
// "FOLDED" no picture is made.
namespace engine {
struct EngineContext;
struct EngineView;
struct ImageItem;
}  // namespace engine

namespace fold {

// The format number saveFoldedState leaves in "FOLD.FORMAT".
inline constexpr float kFoldFormat = 4.0f;
// The size of the picture of the folded view.
inline constexpr int kFoldedViewWidth = 500;
inline constexpr int kFoldedViewHeight = 800;

// The folded picture is stored as JPEG of jpegQuality (0-100).
void saveFoldedState(engine::EngineContext* workspace, engine::EngineView* view, bool picture, int jpegQuality);
void makeFoldedView(engine::EngineContext* workspace, engine::EngineView* view, int jpegQuality);

// The scene drawn as outlines (wire mode 4) through the view at the
// picture's size: its non-white pixels are copied onto the picture.
// Nothing without a scene or the picture's pixels.
void overlayOutlinePicture(engine::EngineContext* workspace, engine::EngineView* view, engine::ImageItem* image);

// The picture size for a window showing something w x h: the sides scaled
// so that they add up to about 2a (W0 = w 2a / (w + h), H0 = h 2a / (w + h),
// truncated), the longer one brought down to b keeping the shape, and the
// width rounded down to a multiple of 4 (the height scaled with it).
void fitPictureToWindow(float w, float h, int a, int b, int* width, int* height);

}  // namespace fold
