#include "frontend/draw_3d.h"

#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/device_area.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/device_entries.h"
#include "frontend/exception_log.h"
#include "fold/model/scene3d.h"
#include "engine/base/item.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "pal/gdi/dc.h"
#include "pal/gdi/gdi_objects.h"
#include "platform/status_codes.h"
#include "view3d/camera/camera_fitting.h"
#include "render/state/render_state.h"
#include "render/drawing/scene_drawing.h"

namespace engine {

using fold::Scene3D;

namespace {
constexpr int16_t kFlatDisplayMode = 2;

// Paints a 24-bit picture (rows top first, red first) at the device's top
// left as a top-down bitmap of padded blue-first rows.
bool paintPicture(pal::Dc* dc, const ImageItem& image) {
  if (!image.pixels) return false;
  const ImagePixels& pixels = *image.pixels;
  const int32_t width = pixels.width, height = pixels.height;
  const size_t rowBytes = pal::dibRowBytes(width, 24);
  if (rowBytes == 0 || height <= 0 || pixels.bytesPerRow < width * 3) return false;
  if (pixels.pixels.size() < static_cast<size_t>(pixels.bytesPerRow) * static_cast<size_t>(height)) return false;
  std::vector<uint8_t> bits(rowBytes * static_cast<size_t>(height), 0);
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* source = pixels.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(pixels.bytesPerRow);
    uint8_t* target = bits.data() + static_cast<size_t>(row) * rowBytes;
    for (int32_t x = 0; x < width; ++x) {
      target[x * 3] = source[x * 3 + 2];
      target[x * 3 + 1] = source[x * 3 + 1];
      target[x * 3 + 2] = source[x * 3];
    }
  }
  pal::BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biBitCount = 24;
  return dc->SetDIBitsToDevice(0, 0, static_cast<pal::DWORD>(width), static_cast<pal::DWORD>(height), 0, 0, 0,
                               static_cast<pal::UINT>(height), bits.data(), &info, pal::DIB_RGB_COLORS) > 0;
}

// Draws the folded scene into a picture of the area's size and paints it
// into the area's device context: 1 when painted.
int32_t drawFoldedScene(EngineContext* workspace, EngineView* view, DeviceArea* area) {
  if (!area->dc || area->dc == DeviceArea::outsideDraw() || area->width <= 0 || area->height <= 0) return 0;
  // A camera fitted with the standard margin is fitted again to the picture
  // size it is now drawn at.
  Camera& camera = view->view3d.camera;
  if (view->view3d.zoomFlag == 1 && (camera.pictureWidth != area->width || camera.pictureHeight != area->height)) {
    camera.pictureWidth = area->width;
    camera.pictureHeight = area->height;
    render::zoomViewToFit(workspace, view, area->width, area->height, render::kFitDesigns,
                          render::kStandardFitMargin);
  }
  // The window's picture is drawn as a bitmap, which ends a drag of the
  // view's camera: a paint in the middle of the user's drag keeps it going.
  const int32_t dragStartX = view->view3d.zoom.dragStartX;
  // The window's state keeps the view's edges picture between paints.
  render::WndData* window = render::pictureWindowState(workspace, view, area->width, area->height);
  ImageItem* image = render::draw3dScene(*render::getRenderState(), workspace, view, window, render::kRenderBitmap,
                                         nullptr, area->width, area->height, true);
  view->view3d.zoom.dragStartX = dragStartX;
  if (!image) return 0;
  const bool painted = paintPicture(area->dc, *image);
  freeImageItemAndData(image);
  return painted ? 1 : 0;
}
}  // namespace

int32_t Draw3D(EngineContext* workspace, EngineView* view, DeviceArea* area) {
  if (!workspace || !workspace->scene3d || !view || !area) return 0;
  Scene3D* scene = fold::sceneOf(workspace);
  CommandCrashRecord record;
  return runGuardedEntry(
      record, kDraw3D,
      [&]() -> int32_t {
        scene->drawFlags = 0;
        int32_t drawn = 0;
        if (scene->mode == kFlatDisplayMode) {
          drawn = drawFlatDisplay(workspace, view, area);
        } else {
          // The renderer draws the folded scene off screen; the picture is
          // read back and painted into the window.
          drawn = drawFoldedScene(workspace, view, area);
          if (!drawn) engineStatus().statusCode.set(status::UICSYS);
        }
        if (scene->redrawRequested != 0) {
          scene->drawFlags = 1;
          scene->redrawRequested = 0;
        }
        return drawn;
      },
      []() -> int32_t { return 0; });
}

}  // namespace engine
