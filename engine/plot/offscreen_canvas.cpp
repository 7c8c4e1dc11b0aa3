// The surface's off-screen canvas: a memory device context over a bitmap of
// the canvas size, made ready with black pen and brush and cleared black.
#include <memory>

#include "engine/base/colour_model.h"
#include "engine/plot/bitmap_dc.h"
#include "engine/plot/screen_plot.h"
#include "pal/gdi/gdi_objects.h"

namespace engine {

pal::HBITMAP CScreenPlot::BeginOffscreen(pal::Dc* /*dc*/, int width, int height, pal::HBITMAP& bitmap,
                                         OffscreenCanvas& record) {
  auto memory = std::make_unique<BitmapDc>();
  bitmap = pal::CreateBitmap32(width, height);
  pal::HBITMAP previous;
  if (bitmap) {
    pal::HGDIOBJ displaced = memory->SelectObject(bitmap);
    previous = std::static_pointer_cast<pal::GdiBitmap>(displaced);
  }
  const pal::COLORREF black = colourCubeEntry(0);
  SelectPen(memory.get(), black);
  SelectSolidBrush(memory.get(), black);
  memory->FillRect(pal::RECT{0, 0, width + 1, height + 1}, brush);
  record.dc = std::move(memory);
  return previous;
}

}  // namespace engine
