/*
 * Renders a scene's edges to an off-screen picture and lays such a picture over an existing image.
 * edgesPicture does the work for both entry points: it sets the view to the wanted size for the
 * time of the call, lets the workspace's drawer build a drawing, fits that to the pixels and
 * renders it on white. overlaySceneDrawing then copies the pixels that are not white. The picture
 * returned by renderSceneEdgesImage is the caller's to free; the overlay frees its own.
 */
#include "fold/scene/scene_edge_pictures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/context/camera.h"
#include "engine/context/cursor.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_images.h"
#include "engine/geometry/pixel_fit.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene3d.h"
#include "platform/status_word.h"

namespace fold {

namespace {

// Finishing mode of an off-screen picture kept as a new image item.
constexpr int32_t kImageItemMode = 5;
// White is also what overlaySceneDrawing takes as empty, so another background here would be
// copied over the target along with the edges.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Keeps the view's picture size and puts it back when it goes.
class PictureSizeScope {
 public:
  // Reads through the view at once, so the view must not be null, and it must outlive the scope.
  explicit PictureSizeScope(engine::EngineView* view)
      : view_(view),
        cameraWidth_(view->view3d.camera.pictureWidth),
        cameraHeight_(view->view3d.camera.pictureHeight),
        viewWidth_(view->displayWidth),
        viewHeight_(view->displayHeight) {}
  ~PictureSizeScope() {
    view_->view3d.camera.pictureWidth = cameraWidth_;
    view_->view3d.camera.pictureHeight = cameraHeight_;
    view_->displayWidth = viewWidth_;
    view_->displayHeight = viewHeight_;
  }
  PictureSizeScope(const PictureSizeScope&) = delete;
  PictureSizeScope& operator=(const PictureSizeScope&) = delete;

 private:
  engine::EngineView* view_;
  int32_t cameraWidth_, cameraHeight_, viewWidth_, viewHeight_;
};

// Rows may be padded: 5 pixels need 15 bytes, and a row of 16 passes. Widening to size_t before
// multiplying keeps the byte count of large pictures from overflowing 32 bits. The copy loop in
// overlaySceneDrawing relies on these tests to stay inside the buffers.
bool holdsRgbRows(const engine::ImagePixels* p) {
  return p && p->pixelsValid && p->bitsPerPixel == 24 && p->width > 0 && p->height > 0 &&
         p->bytesPerRow >= p->width * 3 &&
         p->pixels.size() >= static_cast<std::size_t>(p->bytesPerRow) * static_cast<std::size_t>(p->height);
}

// The edge picture, or null; *noEdges tells that the drawer found none.
engine::ImageItem* edgesPicture(engine::EngineContext* workspace, engine::EngineView* view, int32_t width,
                                int32_t height, bool* noEdges) {
  *noEdges = false;
  const engine::SceneEdgesDrawer drawer = engine::servicesOf(workspace).sceneEdges;
  if (!workspace || !view || !sceneOf(workspace) || !drawer) return nullptr;
  // Built after the null test and before the size is changed, so each return below puts the old
  // size back.
  PictureSizeScope keep(view);
  if (width < 1 || height < 1) return nullptr;
  // The drawer is given no width or height to aim for; the wanted size reaches it only through the
  // view.
  setViewPixelSize(view, width, height);
  int32_t drawingWidth = 0;
  int32_t drawingHeight = 0;
  engine::ItemTreePtr tree(drawer(workspace, view, &drawingWidth, &drawingHeight));
  if (!tree) {
    *noEdges = true;
    return nullptr;
  }
  if (!tree->record) tree->record = engine::newSectionRecord();
  // The drawing's rows run downwards: it is turned over as it is fitted.
  engine::Transform2D fit;
  engine::BoundingBox box;
  engine::fitPixelTransform(drawingWidth, drawingHeight, width, height, true, &fit, &box);
  engine::transformSubtree(tree.get(), fit);
  tree->box = box;

  engine::ViewImageRequest request;
  request.view = view;
  request.document.workspace = workspace;
  request.document.section = tree.get();
  const engine::Transform2D identity = engine::identityTransform();
  request.transform = &identity;
  request.box = box;
  request.mode = kImageItemMode;
  request.width = width;
  request.height = height;
  request.background = kWhite;
  request.styleName = &view->name;
  engine::ImageItem* image = engine::renderViewToImage(request);
  if (!image) return nullptr;
  platform::StatusWord status;
  engine::loadImagePixels(*image, status);
  engine::ImagePixels* p = image->pixels.get();
  // A picture just drawn holds its rows without stored bytes to decode.
  if (p && p->storedData.empty() && p->bitsPerPixel == 24 &&
      p->pixels.size() >= static_cast<std::size_t>(p->bytesPerRow) * static_cast<std::size_t>(p->height))
    p->pixelsValid = true;
  // A picture of another size is refused as well, so callers can count on exactly width by height
  // pixels.
  if (!holdsRgbRows(p) || p->width != width || p->height != height) {
    engine::freeImageItemAndData(image);
    return nullptr;
  }
  return image;
}

}  // namespace

void setViewPixelSize(engine::EngineView* view, int32_t width, int32_t height) {
  if (!view) return;
  view->view3d.camera.pictureWidth = width;
  view->view3d.camera.pictureHeight = height;
  view->displayWidth = width;
  view->displayHeight = height;
}

engine::ImageItem* renderSceneEdgesImage(engine::EngineContext* workspace, engine::EngineView* view,
                                         int32_t width, int32_t height) {
  bool noEdges = false;
  // Null stands both for a failure and for a scene without edges; overlaySceneDrawing keeps the
  // two apart.
  return edgesPicture(workspace, view, width, height, &noEdges);
}

int32_t overlaySceneDrawing(engine::EngineContext* workspace, engine::EngineView* view, int32_t width,
                            int32_t height, int32_t /*reserved*/, engine::ImageItem* image) {
  const Scene3D* scene = sceneOf(workspace);
  if (!scene || scene->dragBitmapState <= 1 || !image) return 0;
  platform::StatusWord status;
  engine::loadImagePixels(*image, status);
  engine::ImagePixels* target = image->pixels.get();
  if (!holdsRgbRows(target)) return 0;
  bool noEdges = false;
  engine::ImageItem* drawing = edgesPicture(workspace, view, width, height, &noEdges);
  // A scene without edges needs no overlay and counts as done, while a failed drawing answers 0.
  if (!drawing) return noEdges ? 1 : 0;
  const engine::ImagePixels& source = *drawing->pixels;
  // Only the area both pictures share is copied, counted from the first row and column: 640 by 480
  // over 800 by 600 touches 480 rows of 640 pixels.
  const int32_t rows = std::min(source.height, target->height);
  const int32_t columns = std::min(source.width, target->width);
  bool changed = false;
  for (int32_t r = 0; r < rows; ++r) {
    const std::uint8_t* from = source.pixels.data() + static_cast<std::size_t>(r) * source.bytesPerRow;
    std::uint8_t* to = target->pixels.data() + static_cast<std::size_t>(r) * target->bytesPerRow;
    for (int32_t c = 0; c < columns; ++c, from += 3, to += 3) {
      if (from[0] == 255 && from[1] == 255 && from[2] == 255) continue;
      std::copy(from, from + 3, to);
      changed = true;
    }
  }
  // The reference named source points into this image and must not be used from here on.
  engine::freeImageItemAndData(drawing);
  // With no pixel changed the stored bytes still match the picture and are kept.
  if (changed && target->storedKind != 0) {
    // The compressed bytes showed the picture before the drawing: they are
    // made again from the pixels when next needed.
    target->storedData.clear();
    target->storedSize = 0;
    target->storedKind = 0;
  }
  return 1;
}

}  // namespace fold
