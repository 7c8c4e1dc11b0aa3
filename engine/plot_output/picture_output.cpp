// Picture output of a plot: metafile and BMP pictures.
#include "engine/plot_output/picture_output.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/cursor.h"
#include "engine/context/view.h"
#include "engine/images/bmp_rle4.h"
#include "engine/images/image_codecs.h"
#include "engine/plot/bitmap_dc.h"
#include "engine/plot/offscreen_image.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/sections/boxes.h"
#include "engine/session/engine_defaults.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr double kMillimetresPerInch = 25.4;
// The largest signed 16-bit number, the limit for metafile coordinates and for the sides of the
// placeable frame.
constexpr double kLargest16 = 32767.0;
constexpr double kPreferredUnitsPerMm = 100.0;
constexpr double kPreferredUnitsPerInch = 1000.0;
// The side of the memory bitmap of a BITMAP plot, in pixels.
constexpr int32_t kBitmapPictureSide = 100;

// Units per length that put `extent` lengths within 16 bits: the preferred
// count when it fits, else the largest thousandth below the limit.
double unitsThatFit(double extent, double preferred) {
  // Written as a negation so that NaN also ends here. An extent of 400 at 100 units would need
  // 40000, so it gets 32767 / 400 cut to 81.917. Cutting down, not rounding, keeps the product
  // under the limit.
  if (!(extent > 0.0) || extent * preferred <= kLargest16) return preferred;
  return std::floor(kLargest16 / extent * 1000.0) / 1000.0;
}

// Answers false so that a caller can set the status and return in one step.
bool failWrite() {
  engineStatus().statusCode.set(status::UIFWRT);
  return false;
}

// Puts back the view's plot context and the plot context's surface.
struct PictureRestore {
  // The destructor uses plot unchecked, so it must not be null. As a local of plotToPicture this
  // restores on each way out, early returns included.
  PlotContext* plot;
  ScreenPlotRef surface;
  EngineView* view;
  PlotContext* viewPlot;
  ~PictureRestore() {
    plot->surface = surface;
    if (view) view->plot = viewPlot;
  }
};

void writeMetafilePicture(MetafilePlot& metafile, const BoundingBox& widened) {
  // Buffered output has to reach the metafile before close hands over its bytes.
  metafile.Flush();
  const std::vector<uint8_t> bytes = metafile.metafile().close();
  (void)writeMetafileFile(bytes, widened);
}

void plotIntoBitmap(PlotContext* plot, const ScreenPlotRef& entrySurface, const PictureRequest& request,
                    Transform2D& placement, const PlotViewStep& plotView) {
  // A request without an output name leaves the path set earlier in force; if that is empty, the
  // picture is kept in memory.
  if (request.output) setImageOutputPath(*request.output);
  const bool keepInMemory = imageOutputPath().empty();
  BitmapDc memory;
  pal::HBITMAP bitmap = pal::CreateBitmap32(kBitmapPictureSide, kBitmapPictureSide);
  // The bitmap drawn on before is remembered and selected again at the end, before the device
  // goes.
  pal::HGDIOBJ previous = memory.SelectObject(bitmap);
  auto surface = std::make_shared<CScreenPlot>(&memory);
  plot->surface = surface;
  memory.FillRect(pal::RECT{0, 0, kBitmapPictureSide, kBitmapPictureSide}, pal::CreateSolidBrush(0xFFFFFF));
  // The tile option is global, so it is raised just for the plotView call and cleared straight
  // after it.
  plotGlobals().tileOption = request.tile ? 1 : 0;
  plotView(plot, placement);
  plotGlobals().tileOption = 0;
  // Pending strokes must be in the bitmap before its pixels are read for the file.
  surface->Flush();
  (void)writeBmpFile(*bitmap, imageOutputPath(), keepInMemory);
  memory.SelectObject(previous);
  // The surface on the memory device goes before the device does.
  plot->surface = entrySurface;
}

}  // namespace

// Both sides share one scale, so the longer one decides it.
double metafileUnitsForBox(double widthMm, double heightMm) {
  return unitsThatFit(std::max(widthMm, heightMm), kPreferredUnitsPerMm);
}

PlaceableFrame placeableFrameForBox(double widthMm, double heightMm) {
  const double inches = std::max(widthMm, heightMm) / kMillimetresPerInch;
  PlaceableFrame frame;
  // The header holds whole units per inch, hence the floor, and at least 1. A side of 1270 mm is
  // 50 inches: 32767 / 50 is cut to 655, which makes that side 32750 units.
  const double perInch = std::floor(unitsThatFit(inches, kPreferredUnitsPerInch));
  frame.unitsPerInch = static_cast<uint16_t>(std::max(1.0, perInch));
  auto side = [&](double mm) {
    return static_cast<int16_t>(std::clamp(std::lround(mm / kMillimetresPerInch * frame.unitsPerInch), 0L, 32767L));
  };
  frame.right = side(widthMm);
  frame.bottom = side(heightMm);
  return frame;
}

MetafilePlot::MetafilePlot(int32_t width, int32_t height, double unitsPerMm)
    : metafile_(std::make_unique<MetafileDc>(width, height, unitsPerMm)) {
  // deviceContext is a plain pointer into metafile_, which this object owns and must keep as long
  // as the pointer is used.
  deviceContext = metafile_.get();
}

BoundingBox pictureSourceBox(const SectionCursor& cursor, const std::optional<BoundingBox>& window) {
  // A given window is returned as it stands; the cursor's transform is applied to the section's
  // box alone.
  if (window) return *window;
  BoundingBox box;
  sectionNodeBox(cursor.section, &box);
  if (cursor.hasTransform) transformBox(cursor.transform, box, &box);
  return box;
}

BoundingBox widenedPlotBox(const BoundingBox& sourceBox, const Transform2D& placement) {
  BoundingBox box;
  transformBox(placement, sourceBox, &box);
  growBox(box, 1.0f, &box);
  return box;
}

MetafilePlotRef createPlotMetafile(PlotContext* plot, const BoundingBox& sourceBox, Transform2D& placement) {
  if (imageOutputPath().empty()) {
    engineStatus().statusCode.set(status::UIDMIS);
    return nullptr;
  }
  BoundingBox box;
  transformBox(placement, sourceBox, &box);
  // Shifts the placement so that the placed box begins at (1, 1), which leaves room for the margin
  // of 1 added by widenedPlotBox. With xmin 25, ox drops by 24. The caller's placement is changed
  // and must be used for the plot that follows.
  placement.ox -= box.xmin - 1.0f;
  placement.oy -= box.ymin - 1.0f;
  const BoundingBox widened = widenedPlotBox(sourceBox, placement);
  if (plot) plot->clipBox = widened;
  const double width = static_cast<double>(widened.xmax) - widened.xmin;
  const double height = static_cast<double>(widened.ymax) - widened.ymin;
  PlotGlobals& g = plotGlobals();
  g.metafileUnitsPerMm = metafileUnitsForBox(width, height);
  // Sizes that are not finite and positive stop here, before the casts to int32_t below, which
  // need a value in range.
  if (!std::isfinite(width) || !std::isfinite(height) || width <= 0.0 || height <= 0.0) {
    engineStatus().statusCode.set(status::UIDEMF);
    return nullptr;
  }
  g.metafileWidth = static_cast<int32_t>(width * g.metafileUnitsPerMm);
  g.metafileHeight = static_cast<int32_t>(height * g.metafileUnitsPerMm);
  return std::make_shared<MetafilePlot>(g.metafileWidth, g.metafileHeight, g.metafileUnitsPerMm);
}

bool writeMetafileFile(const std::vector<uint8_t>& metafile, const BoundingBox& widenedBox) {
  const std::string& name = imageOutputPath();
  // Without an output path nothing is written, and that counts as success.
  if (name.empty()) return true;
  if (metafile.empty()) return failWrite();
  const PlaceableFrame frame = placeableFrameForBox(static_cast<double>(widenedBox.xmax) - widenedBox.xmin,
                                                    static_cast<double>(widenedBox.ymax) - widenedBox.ymin);
  const auto header = placeableMetafileHeader(frame.right, frame.bottom, frame.unitsPerInch);
  std::vector<uint8_t> file(header.begin(), header.end());
  file.insert(file.end(), metafile.begin(), metafile.end());
  if (!replaceFileWithBytes(name, file.data(), file.size())) return failWrite();
  return true;
}

bool writeBmpFile(const pal::GdiBitmap& bitmap, const std::string& fileName, bool keepInMemory) {
  const size_t count = static_cast<size_t>(std::max(0, bitmap.width)) * static_cast<size_t>(std::max(0, bitmap.height));
  // An empty bitmap, or one with fewer pixels than its size calls for, answers false without
  // setting a status.
  if (count == 0 || bitmap.pixels.size() < count) return false;
  std::vector<uint8_t> indices(count);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = bitmap.pixels[i];  // 0x00RRGGBB
    // Swaps red and blue to get a 0x00BBGGRR colour: 0x00FF8000 becomes 0x000080FF.
    indices[i] = nearestStandardColour(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
  }
  std::vector<uint8_t> file =
      bmpRle4FileImage(bitmap.width, bitmap.height, encodeRle4(indices.data(), bitmap.width, bitmap.height));
  // The picture replaces the block held in memory, and fileName is not used.
  if (keepInMemory) {
    pictureMemory().block = std::move(file);
    return true;
  }
  if (fileName.empty() || !replaceFileWithBytes(fileName, file.data(), file.size())) return failWrite();
  return true;
}

void plotToPicture(PlotContext* plot, const SectionCursor& cursor, const PictureRequest& request,
                   Transform2D& placement, const PlotViewStep& plotView) {
  if (!plot || !plotView) return;
  EngineView* view = currentView();
  // Saves the surface and the view's plot before either is changed below.
  PictureRestore restore{plot, plot->surface, view, view ? view->plot : nullptr};
  if (view) view->plot = plot;
  // A bitmap request goes first, whatever the plot device is.
  if (request.bitmap) {
    plotIntoBitmap(plot, restore.surface, request, placement, plotView);
    return;
  }
  MetafilePlotRef metafile;
  BoundingBox widened;
  // On other devices metafile stays null: the plot runs on the surface already in place and no
  // picture is written at the end.
  if (plotGlobals().plotDevice == kPlotDeviceMetafile) {
    const BoundingBox source = pictureSourceBox(cursor, request.window);
    metafile = createPlotMetafile(plot, source, placement);
    // A status set before this call stops the plot too, not just a failure in createPlotMetafile.
    if (!engineStatus().statusCode.isBlank() || !metafile) return;
    // Computed after createPlotMetafile because that moved the placement; the file header has to
    // match the shifted box.
    widened = widenedPlotBox(source, placement);
    plot->surface = metafile;
  }
  plotGlobals().tileOption = request.tile ? 1 : 0;
  plotView(plot, placement);
  plotGlobals().tileOption = 0;
  if (metafile) writeMetafilePicture(*metafile, widened);
}

}  // namespace engine
