#pragma once
// Picture output of a plot: a plot drawn into a metafile device and written
// as a placeable metafile file, or drawn into a 100 x 100 memory bitmap and
// written as a 16-colour run-length coded BMP file (or kept in the picture
// memory when no file name is given).
//
// Units: a metafile plot is drawn at metafileUnitsPerMm units per
// millimetre, 100 unless the plot's box would leave the metafile's 16-bit
// coordinates, when it is lowered until the box fits. The placeable header
// states the same frame in thousandths of an inch (fewer units per inch for
// a plot beyond 32.767 inches), and the metafile's window extent is its
// drawing area, so readers place the picture at its true size.
//
// The file name is imageOutputPath() (engine/plot/offscreen_image.h). Files
// are written whole or not at all: a file that cannot be written leaves
// "UIFWRT" in the status word and no partial file.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/plot/metafile_dc.h"
#include "engine/plot/screen_plot.h"
#include "pal/gdi/gdi_objects.h"

namespace engine {

struct PlotContext;
struct SectionCursor;

// Metafile units per millimetre for a widened plot box of the size.
double metafileUnitsForBox(double widthMm, double heightMm);

// The frame of the placeable header for a widened plot box of the size.
struct PlaceableFrame {
  int16_t right = 0;
  int16_t bottom = 0;
  uint16_t unitsPerInch = 1000;
};
PlaceableFrame placeableFrameForBox(double widthMm, double heightMm);

// A drawing surface that owns its metafile device.
class MetafilePlot : public CScreenPlot {
 public:
  MetafilePlot(int32_t width, int32_t height, double unitsPerMm);
  MetafileDc& metafile() { return *metafile_; }

 private:
  std::unique_ptr<MetafileDc> metafile_;
};
using MetafilePlotRef = std::shared_ptr<MetafilePlot>;

// The box a picture plots before its placement: the command's window when
// one is given, else the stored box of the cursor's section, brought through
// the cursor's transform when it has one.
BoundingBox pictureSourceBox(const SectionCursor& cursor, const std::optional<BoundingBox>& window);

// The widened plot box of a metafile plot: the source box through the
// placement, widened by 1 on every side.
BoundingBox widenedPlotBox(const BoundingBox& sourceBox, const Transform2D& placement);

// The metafile device of a plot: with no output name "UIDMIS" and null.
// Moves the placement's offset so that the box's lower-left corner lands on
// (1, 1), makes the widened box (0, 0)-(width + 2, height + 2) the plot
// context's clip box, and sets metafileUnitsPerMm, metafileWidth and
// metafileHeight (plotGlobals). "UIDEMF" and null when no device is made.
MetafilePlotRef createPlotMetafile(PlotContext* plot, const BoundingBox& sourceBox, Transform2D& placement);

// Writes the metafile bytes behind a placeable header for the widened box
// to the output file; true with nothing done when there is no output name.
// "UIFWRT" and false when the file cannot be written.
[[nodiscard]] bool writeMetafileFile(const std::vector<uint8_t>& metafile, const BoundingBox& widenedBox);

// Writes a bitmap as a 16-colour run-length coded BMP file, each pixel the
// nearest colour of the standard palette; with keepInMemory the file image
// replaces the picture memory's instead. "UIFWRT" and false when the file
// cannot be written; false without a status for a bitmap with no pixels.
[[nodiscard]] bool writeBmpFile(const pal::GdiBitmap& bitmap, const std::string& fileName, bool keepInMemory);

// What a picture plot is asked for, read from the command by its caller.
struct PictureRequest {
  bool bitmap = false;                // BITMAP
  bool tile = false;                  // TILE
  std::optional<std::string> output;  // OUTput's text
  std::optional<BoundingBox> window;  // WINdow's box
};

// Draws the view's items on the plot context (the view plot in command
// mode), with the placement the picture set up.
using PlotViewStep = std::function<void(PlotContext* plot, Transform2D& placement)>;

// Plots the cursor's section through the plot context and writes the
// picture the device (plotGlobals().plotDevice) and the request ask for: a
// metafile for device 2, a BMP with BITMAP (which plots into the bitmap only:
// its plot command sets device 3). The plot context is made the
// current view's for the plot; both the view's plot context and the plot
// context's surface are put back on every path. Failures stay in the engine
// status word.
void plotToPicture(PlotContext* plot, const SectionCursor& cursor, const PictureRequest& request,
                   Transform2D& placement, const PlotViewStep& plotView);

}  // namespace engine
